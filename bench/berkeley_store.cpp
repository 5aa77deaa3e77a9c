// Berkeley DB 5.3 without an environment: a primary btree with record
// numbers, keyed by (catalogue number, sequence) big-endian so that record
// number k is the k-th record in catalogue-number order, and three secondary
// btrees with sorted duplicates for the three keys.  Each database has its
// own file and the library's default cache.  Its fsync is replaced by a no-op
// so that closing flushes to the file as the others do, without a sync.
#include <db.h>

#include <cstring>

#include "bench/store.h"

namespace bench {
namespace {

// Keeps fixed-length records in a primary btree and lets the library maintain the lookup btrees
// through associate, so the insert and delete code touches the primary alone. Keys and records
// travel through memory the store supplies, described by DBT values. The read methods share the
// members keyBytes_ and bytes_, and each get overwrites them. Every walk or lookup opens a
// short-lived cursor on the primary. Create must come first, because it sets the directory and
// opens the handles that the other calls use.
constexpr size_t kPrimaryKeyLength = 8;

// Fills from the last byte backwards, taking the low eight bits each turn, so 0x01020304 is stored
// as 01 02 03 04. The btree compares keys bytewise by default, and only this layout makes that
// order agree with numeric order.
void PutBigEndian(uint8_t* out, uint32_t value) {
    for (int i = 3; i >= 0; --i, value >>= 8) out[i] = static_cast<uint8_t>(value);
}

// The sequence keeps records with equal numbers distinct: number 5, sequence 7 gives 00 00 00 05
// 00 00 00 07.
void PrimaryKey(uint8_t* out, uint32_t number, uint32_t sequence) {
    PutBigEndian(out, number);
    PutBigEndian(out + 4, sequence);
}

DBT Memory(void* data, uint32_t size, uint32_t capacity) {
    DBT d;
    std::memset(&d, 0, sizeof d);
    d.data = data;
    d.size = size;
    d.ulen = capacity;
    // The library copies results into this memory instead of allocating; an item longer than ulen
    // makes the call fail rather than overrun the buffer.
    d.flags = DB_DBT_USERMEM;
    return d;
}

// Secondary keys point into the primary key or the record: nothing to free.
int NumberKey(DB*, const DBT* key, const DBT*, DBT* result) {
    std::memset(result, 0, sizeof *result);
    result->data = key->data;  // the big-endian number leads the primary key
    // Leaves the sequence out, so records that share a number become duplicates under one
    // secondary key.
    result->size = 4;
    return 0;
}

int KennungKey(DB*, const DBT*, const DBT* data, DBT* result) {
    std::memset(result, 0, sizeof *result);
    result->data = static_cast<uint8_t*>(data->data) + kKennungOffset;
    result->size = kKennungSize;
    return 0;
}

int ErhaltungKey(DB*, const DBT*, const DBT* data, DBT* result) {
    std::memset(result, 0, sizeof *result);
    result->data = static_cast<uint8_t*>(data->data) + kErhaltungOffset;
    result->size = kErhaltungSize;
    return 0;
}

int KennungOrder(DB*, const DBT* a, const DBT* b) {
    return CompareKennung(static_cast<const uint8_t*>(a->data), a->size, static_cast<const uint8_t*>(b->data),
                          b->size);
}

int NoSync(int) { return 0; }

// A null order leaves the library's bytewise comparison in place, because OpenDatabase then skips
// set_bt_compare.
struct Secondary {
    const char* file;
    int (*key)(DB*, const DBT*, const DBT*, DBT*);
    int (*order)(DB*, const DBT*, const DBT*);
};

// The position here is also the index into secondary_, so a new row enlarges that array and the
// loops over it.
constexpr Secondary kSecondaries[] = {
    {"katalognummer.db", NumberKey, nullptr},
    {"kennung.db", KennungKey, KennungOrder},
    {"erhaltung.db", ErhaltungKey, nullptr},
};
constexpr size_t kSecondaryCount = std::size(kSecondaries);

class BerkeleyStore : public Store {
public:
    ~BerkeleyStore() override {
        // The handle is null before Create and after Close, which keeps the destructor from
        // closing twice.
        if (primary_) CloseAll();
    }

    std::string Name() const override { return "bdb"; }

    void Create(const std::string& directory) override {
        directory_ = directory;
        // This setting holds for the whole process, not just for this store.
        Check("db_env_set_func_fsync", db_env_set_func_fsync(NoSync));
        Open();
    }

    void Insert(const std::vector<RecordBytes>& records, uint32_t firstSequence) override {
        uint8_t keyBytes[kPrimaryKeyLength];
        uint32_t sequence = firstSequence;
        for (const RecordBytes& r : records) {
            // Callers must pass a firstSequence above those already used: a put with flags 0
            // replaces a record whose number and sequence are both the same.
            PrimaryKey(keyBytes, Katalognummer(r.data()), sequence++);
            DBT key = Memory(keyBytes, kPrimaryKeyLength, kPrimaryKeyLength);
            DBT data = Memory(const_cast<uint8_t*>(r.data()), kRecordLength, kRecordLength);
            Check("put", primary_->put(primary_, nullptr, &key, &data, 0));
        }
    }

    Digest Scan() override {
        Digest digest;
        Cursor cursor(*this);
        DBT key = Memory(keyBytes_, 0, kPrimaryKeyLength), data = Memory(bytes_, 0, kRecordLength);
        int rc;
        while ((rc = cursor.c->get(cursor.c, &key, &data, DB_NEXT)) == 0) digest.Add(bytes_);
        if (rc != DB_NOTFOUND) Check("cursor next", rc);
        return digest;
    }

    Digest Find(const std::vector<uint32_t>& values) override {
        Digest digest;
        Cursor cursor(*this);
        for (uint32_t v : values) {
            // Sequence 0 is the lowest key for v, so the cursor lands on the first record of that
            // number or, if there is none, of the next higher one. With numbers 3 and 8 stored, 5
            // finds 8; 9 finds nothing and adds nothing to the digest.
            PrimaryKey(keyBytes_, v, 0);
            DBT key = Memory(keyBytes_, kPrimaryKeyLength, kPrimaryKeyLength),
                data = Memory(bytes_, 0, kRecordLength);
            int rc = cursor.c->get(cursor.c, &key, &data, DB_SET_RANGE);
            if (rc == DB_NOTFOUND) continue;
            Check("cursor set range", rc);
            digest.Add(bytes_);
        }
        return digest;
    }

    Digest ReadRanks(const std::vector<uint32_t>& ranks) override {
        Digest digest;
        Cursor cursor(*this);
        for (uint32_t k : ranks) {
            db_recno_t recno = k;
            // DB_SET_RECNO takes a native integer from the key memory, then writes the record's
            // real key over it. Hence four bytes go in, but the capacity must be eight. Ranks
            // start at 1, and one past the end fails in Check.
            std::memcpy(keyBytes_, &recno, sizeof recno);
            DBT key = Memory(keyBytes_, sizeof recno, kPrimaryKeyLength),
                data = Memory(bytes_, 0, kRecordLength);
            Check("cursor set recno", cursor.c->get(cursor.c, &key, &data, DB_SET_RECNO));
            digest.Add(bytes_);
        }
        return digest;
    }

    // The record number of the last record.
    uint64_t Count() override {
        Cursor cursor(*this);
        DBT key = Memory(keyBytes_, 0, kPrimaryKeyLength), data = Memory(bytes_, 0, kRecordLength);
        int rc = cursor.c->get(cursor.c, &key, &data, DB_LAST);
        if (rc == DB_NOTFOUND) return 0;
        Check("cursor last", rc);
        db_recno_t recno = 0;
        // With DB_GET_RECNO the record number comes back in the data item, not in the key.
        DBT number = Memory(&recno, 0, sizeof recno);
        Check("cursor get recno", cursor.c->get(cursor.c, &key, &number, DB_GET_RECNO));
        return recno;
    }

    // Deleting through the primary cursor removes the secondary entries too.
    uint64_t DeleteEverySecond() override {
        uint64_t deleted = 0;
        Cursor cursor(*this);
        DBT key = Memory(keyBytes_, 0, kPrimaryKeyLength), data = Memory(bytes_, 0, kRecordLength);
        int rc;
        // After a delete the cursor keeps its place, so DB_NEXT moves on to the following record.
        // The ordinal counts visited records, deleted ones included: of five, the second and
        // fourth go and 2 is returned.
        for (uint64_t ordinal = 1; (rc = cursor.c->get(cursor.c, &key, &data, DB_NEXT)) == 0; ++ordinal) {
            if (ordinal % 2 != 0) continue;
            Check("cursor del", cursor.c->del(cursor.c, 0));
            ++deleted;
        }
        if (rc != DB_NOTFOUND) Check("cursor next", rc);
        return deleted;
    }

    void Reopen() override {
        CloseAll();
        Open();
    }

    void Close() override { CloseAll(); }

    std::vector<std::string> Files() const override {
        std::vector<std::string> files{directory_ + "/stamps.db"};
        for (const Secondary& s : kSecondaries) files.push_back(directory_ + "/" + s.file);
        return files;
    }

private:
    // Ties the cursor to the method's scope, so it is closed before CloseAll can close the
    // database under it.
    struct Cursor {
        explicit Cursor(BerkeleyStore& store) : owner(store) {
            owner.Check("cursor", owner.primary_->cursor(owner.primary_, nullptr, &c, 0));
        }
        ~Cursor() { c->close(c); }
        BerkeleyStore& owner;
        DBC* c = nullptr;
    };

    DB* OpenDatabase(const std::string& file, uint32_t flags, int (*order)(DB*, const DBT*, const DBT*)) {
        DB* db = nullptr;
        Check("db_create", db_create(&db, nullptr, 0));
        // Flags and comparison must be set before open; the library rejects them on an open
        // handle.
        Check("set_flags", db->set_flags(db, flags));
        if (order) Check("set_bt_compare", db->set_bt_compare(db, order));
        Check("open " + file,
              db->open(db, nullptr, (directory_ + "/" + file).c_str(), nullptr, DB_BTREE, DB_CREATE, 0644));
        return db;
    }

    void Open() {
        // DB_RECNUM makes the tree maintain record counts, which ReadRanks and Count rely on.
        primary_ = OpenDatabase("stamps.db", DB_RECNUM, nullptr);
        for (size_t i = 0; i < kSecondaryCount; ++i) {
            secondary_[i] = OpenDatabase(kSecondaries[i].file, DB_DUPSORT, kSecondaries[i].order);
            // Without DB_CREATE here, associate does not fill a secondary from existing primary
            // records. After Reopen the secondary files must therefore already match the primary.
            Check("associate", primary_->associate(primary_, nullptr, secondary_[i], kSecondaries[i].key, 0));
        }
    }

    void CloseAll() {
        // The secondaries refer to the primary, so they are closed before it.
        for (DB*& s : secondary_) {
            Check("close secondary", s->close(s, 0));
            s = nullptr;
        }
        Check("close", primary_->close(primary_, 0));
        primary_ = nullptr;
    }

    void Check(const std::string& what, int rc) const {
        if (rc != 0) Fail(Name(), what + ": " + db_strerror(rc), rc);
    }

    std::string directory_;
    DB* primary_ = nullptr;
    DB* secondary_[kSecondaryCount] = {};
    uint8_t keyBytes_[kPrimaryKeyLength] = {};
    uint8_t bytes_[kRecordLength] = {};
};

}  // namespace

std::unique_ptr<Store> MakeBerkeleyStore() { return std::make_unique<BerkeleyStore>(); }

}  // namespace bench
