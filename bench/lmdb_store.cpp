// LMDB: a main database of records keyed by sequence, and three
// duplicate-sorted index databases mapping a key value to sequences, all in
// one file.  No syncs (MDB_NOSYNC); one write transaction per phase.
#include <lmdb.h>

#include <cstring>
#include <utility>

#include "bench/store.h"

namespace bench {
namespace {

// Stores each record once under its sequence, while the index databases hold only sequences, so
// reading through an index needs a second lookup in ReadRecord. The library does not link the
// databases: Insert and DeleteEverySecond have to change all four themselves, inside one
// transaction, so that they take effect together. The walks and lookups go through a cursor on the
// number index, declared after its transaction and therefore closed before it. Create opens the
// environment that the other operations need.
constexpr unsigned kIndexFlags = MDB_DUPSORT | MDB_DUPFIXED | MDB_INTEGERDUP | MDB_CREATE;

// Wraps the pointer without copying, so the bytes must stay valid and unchanged until the call
// that uses them returns.
MDB_val Value(const void* data, size_t size) { return MDB_val{size, const_cast<void*>(data)}; }

int KennungOrder(const MDB_val* a, const MDB_val* b) {
    return CompareKennung(static_cast<const uint8_t*>(a->mv_data), a->mv_size,
                          static_cast<const uint8_t*>(b->mv_data), b->mv_size);
}

class LmdbStore : public Store {
public:
    // The map size is the upper limit for the whole database file; a write that needs more fails
    // with MDB_MAP_FULL.
    explicit LmdbStore(size_t mapSize) : mapSize_(mapSize) {}
    ~LmdbStore() override {
        if (env_) mdb_env_close(env_);
    }

    std::string Name() const override { return "lmdb"; }

    void Create(const std::string& directory) override {
        path_ = directory + "/bench.mdb";
        Open();
    }

    void Insert(const std::vector<RecordBytes>& records, uint32_t firstSequence) override {
        Transaction txn(*this, 0);
        uint32_t sequence = firstSequence;
        for (const RecordBytes& r : records) {
            const uint8_t* p = r.data();
            uint32_t number = Katalognummer(p);
            MDB_val seq = Value(&sequence, sizeof sequence);
            MDB_val record = Value(p, kRecordLength);
            // Flags 0 replaces a record with the same sequence but would leave its old index
            // entries behind, so firstSequence must lie above those in use.
            Check("put record", mdb_put(txn.t, main_, &seq, &record, 0));
            MDB_val key = Value(&number, sizeof number);
            Check("put number", mdb_put(txn.t, number_, &key, &seq, 0));
            key = Value(p + kKennungOffset, kKennungSize);
            Check("put kennung", mdb_put(txn.t, kennung_, &key, &seq, 0));
            key = Value(p + kErhaltungOffset, kErhaltungSize);
            Check("put erhaltung", mdb_put(txn.t, erhaltung_, &key, &seq, 0));
            // Must come last: seq points at this variable, and all four puts read the value
            // through it.
            ++sequence;
        }
        txn.Commit();
    }

    Digest Scan() override {
        Digest digest;
        Transaction txn(*this, MDB_RDONLY);
        // MDB_NEXT visits the duplicates of a key as well, so records come in order of number and,
        // within one number, of sequence.
        Cursor cursor(*this, txn, number_);
        MDB_val key, seq;
        int rc;
        for (MDB_cursor_op op = MDB_FIRST; (rc = mdb_cursor_get(cursor.c, &key, &seq, op)) == 0;
             op = MDB_NEXT)
            digest.Add(ReadRecord(txn, seq));
        if (rc != MDB_NOTFOUND) Check("cursor next", rc);
        return digest;
    }

    Digest Find(const std::vector<uint32_t>& values) override {
        Digest digest;
        Transaction txn(*this, MDB_RDONLY);
        Cursor cursor(*this, txn, number_);
        for (uint32_t v : values) {
            MDB_val key = Value(&v, sizeof v), seq;
            // Finds the first key not below v and its lowest sequence: with numbers 3 and 8
            // stored, 5 gives 8. A value above the last number adds nothing to the digest.
            int rc = mdb_cursor_get(cursor.c, &key, &seq, MDB_SET_RANGE);
            if (rc == MDB_NOTFOUND) continue;
            Check("cursor set range", rc);
            digest.Add(ReadRecord(txn, seq));
        }
        return digest;
    }

    // LMDB keeps no counts per page: the k-th entry is reached by walking.
    Digest ReadRanks(const std::vector<uint32_t>& ranks) override {
        Digest digest;
        Transaction txn(*this, MDB_RDONLY);
        Cursor cursor(*this, txn, number_);
        // Each rank starts again at the first entry and takes k - 1 steps, so rank 3 takes two and
        // the ranks need no order. A rank beyond the last entry fails in Check.
        for (uint32_t k : ranks) {
            MDB_val key, seq;
            Check("cursor first", mdb_cursor_get(cursor.c, &key, &seq, MDB_FIRST));
            for (uint32_t i = 1; i < k; ++i)
                Check("cursor next", mdb_cursor_get(cursor.c, &key, &seq, MDB_NEXT));
            digest.Add(ReadRecord(txn, seq));
        }
        return digest;
    }

    uint64_t Count() override {
        Transaction txn(*this, MDB_RDONLY);
        MDB_stat stat;
        // The main database has one entry per record, so its entry count is the answer without a
        // walk.
        Check("stat", mdb_stat(txn.t, main_, &stat));
        return stat.ms_entries;
    }

    // The walk collects the doomed (number, sequence) pairs first: after
    // mdb_cursor_del in a duplicate-sorted database the cursor's next step
    // may pass over an entry.
    uint64_t DeleteEverySecond() override {
        Transaction txn(*this, 0);
        std::vector<std::pair<uint32_t, uint32_t>> doomed;
        {
            // The enclosing block closes this cursor before Commit. LMDB frees the cursors of a
            // write transaction when it ends, so closing one afterwards would touch freed memory.
            Cursor cursor(*this, txn, number_);
            MDB_val key, seq;
            int rc;
            uint64_t ordinal = 1;
            for (MDB_cursor_op op = MDB_FIRST; (rc = mdb_cursor_get(cursor.c, &key, &seq, op)) == 0;
                 op = MDB_NEXT, ++ordinal) {
                if (ordinal % 2 != 0) continue;
                uint32_t number, sequence;
                // Key and seq point into database pages that the deletes below may change, so the
                // values are copied out.
                std::memcpy(&number, key.mv_data, sizeof number);
                std::memcpy(&sequence, seq.mv_data, sizeof sequence);
                doomed.emplace_back(number, sequence);
            }
            if (rc != MDB_NOTFOUND) Check("cursor next", rc);
        }
        for (auto [number, sequence] : doomed) {
            MDB_val seq = Value(&sequence, sizeof sequence);
            // The record must be read before anything is deleted, since its fields are the keys of
            // two index entries. The copy stays usable while the pages change.
            const uint8_t* record = ReadRecord(txn, seq);
            MDB_val key = Value(&number, sizeof number);
            // Passing seq removes just this pair; a null pointer would remove every sequence
            // stored under the number.
            Check("del number", mdb_del(txn.t, number_, &key, &seq));
            key = Value(record + kKennungOffset, kKennungSize);
            Check("del kennung", mdb_del(txn.t, kennung_, &key, &seq));
            key = Value(record + kErhaltungOffset, kErhaltungSize);
            Check("del erhaltung", mdb_del(txn.t, erhaltung_, &key, &seq));
            Check("del record", mdb_del(txn.t, main_, &seq, nullptr));
        }
        txn.Commit();
        return doomed.size();
    }

    void Reopen() override {
        Close();
        Open();
    }

    void Close() override {
        // Closing also ends the validity of the database handles, so Open fetches them again. No
        // transaction may still be active.
        mdb_env_close(env_);
        env_ = nullptr;
    }

    std::vector<std::string> Files() const override { return {path_, path_ + "-lock"}; }

private:
    // A transaction that goes out of scope without Commit is aborted, which discards its writes;
    // for the read methods this simply ends the snapshot.
    struct Transaction {
        Transaction(LmdbStore& store, unsigned flags) : owner(store) {
            owner.Check("txn begin", mdb_txn_begin(owner.env_, nullptr, flags, &t));
        }
        ~Transaction() {
            if (t) mdb_txn_abort(t);
        }
        void Commit() {
            int rc = mdb_txn_commit(t);
            // The commit frees the handle even when it fails, so it is cleared before Check;
            // otherwise the destructor could abort a freed transaction.
            t = nullptr;
            owner.Check("commit", rc);
        }
        LmdbStore& owner;
        MDB_txn* t = nullptr;
    };

    struct Cursor {
        Cursor(LmdbStore& store, Transaction& txn, MDB_dbi dbi) {
            store.Check("cursor open", mdb_cursor_open(txn.t, dbi, &c));
        }
        ~Cursor() { mdb_cursor_close(c); }
        MDB_cursor* c = nullptr;
    };

    // Copies the record of a sequence into the caller's buffer.
    const uint8_t* ReadRecord(Transaction& txn, MDB_val seq) {
        MDB_val record;
        Check("get record", mdb_get(txn.t, main_, &seq, &record));
        if (record.mv_size != kRecordLength) Fail(Name(), "record length", static_cast<long>(record.mv_size));
        // The library's pointer is good only until the next write or the end of the transaction.
        // The copy in bytes_ lasts until the next ReadRecord.
        std::memcpy(bytes_, record.mv_data, kRecordLength);
        return bytes_;
    }

    void Open() {
        Check("env create", mdb_env_create(&env_));
        Check("set mapsize", mdb_env_set_mapsize(env_, mapSize_));
        // Covers the four named databases opened below. This limit must be set before
        // mdb_env_open.
        Check("set maxdbs", mdb_env_set_maxdbs(env_, 4));
        Check("env open", mdb_env_open(env_, path_.c_str(), MDB_NOSUBDIR | MDB_NOSYNC, 0644));
        // Creating databases needs a write transaction, and later transactions can use the handles
        // only once this one has committed.
        Transaction txn(*this, 0);
        Check("open main", mdb_dbi_open(txn.t, "records", MDB_INTEGERKEY | MDB_CREATE, &main_));
        // MDB_INTEGERKEY compares these keys as native integers, so no big-endian form is needed.
        // The other two indexes have byte fields as keys and go without it.
        Check("open number", mdb_dbi_open(txn.t, "katalognummer", kIndexFlags | MDB_INTEGERKEY, &number_));
        Check("open kennung", mdb_dbi_open(txn.t, "kennung", kIndexFlags, &kennung_));
        // The file does not record the comparison function, so it is set at each opening, before
        // the first access to this database.
        Check("kennung order", mdb_set_compare(txn.t, kennung_, KennungOrder));
        Check("open erhaltung", mdb_dbi_open(txn.t, "erhaltung", kIndexFlags, &erhaltung_));
        txn.Commit();
    }

    void Check(const std::string& what, int rc) const {
        if (rc != 0) Fail(Name(), what + ": " + mdb_strerror(rc), rc);
    }

    size_t mapSize_;
    std::string path_;
    MDB_env* env_ = nullptr;
    MDB_dbi main_ = 0, number_ = 0, kennung_ = 0, erhaltung_ = 0;
    uint8_t bytes_[kRecordLength] = {};
};

}  // namespace

std::unique_ptr<Store> MakeLmdbStore(size_t mapSize) { return std::make_unique<LmdbStore>(mapSize); }

}  // namespace bench
