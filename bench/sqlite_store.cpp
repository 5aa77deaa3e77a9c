// SQLite 3: one table with the record and its three key columns, one index
// per key; no journal, no syncs, one transaction per phase.
#include <sqlite3.h>

#include <cstring>

#include "bench/store.h"

namespace bench {
namespace {

// katalognummer is no primary key, so duplicate numbers are accepted and each row gets an implicit
// rowid. An index keeps equal keys in rowid order, here the insertion order, so a walk along
// stamp_katalognummer gives ties the order the expected digests assume.
constexpr const char* kSchema =
    "CREATE TABLE stamp(katalognummer INTEGER NOT NULL, kennung TEXT NOT NULL COLLATE NOCASE,"
    " erhaltung TEXT NOT NULL COLLATE NOCASE, record BLOB NOT NULL);"
    "CREATE INDEX stamp_katalognummer ON stamp(katalognummer);"
    "CREATE INDEX stamp_kennung ON stamp(kennung);"
    "CREATE INDEX stamp_erhaltung ON stamp(erhaltung);";

// A full field has no terminator, so the search stops at size: "AB" in 8 bytes gives 2, eight
// letters give 8.
size_t TextLength(const uint8_t* field, size_t size) {
    const void* zero = std::memchr(field, 0, size);
    return zero ? static_cast<const uint8_t*>(zero) - field : size;
}

class SqliteStore : public Store {
public:
    ~SqliteStore() override { sqlite3_close(db_); }

    std::string Name() const override { return "sqlite"; }

    void Create(const std::string& directory) override {
        path_ = directory + "/bench.sqlite";
        Open();
        // A table left in the file by an earlier run makes CREATE TABLE fail and ends the program.
        Exec(kSchema);
    }

    void Insert(const std::vector<RecordBytes>& records, uint32_t) override {
        Exec("BEGIN");
        Statement insert(*this, "INSERT INTO stamp VALUES(?1, ?2, ?3, ?4)");
        for (const RecordBytes& r : records) {
            const uint8_t* p = r.data();
            sqlite3_bind_int64(insert.s, 1, Katalognummer(p));
            // With SQLITE_STATIC SQLite keeps the pointer and makes no copy. That works because
            // records outlives the loop and all four parameters are bound anew before each step.
            sqlite3_bind_text(insert.s, 2, reinterpret_cast<const char*>(p + kKennungOffset),
                              static_cast<int>(TextLength(p + kKennungOffset, kKennungSize)), SQLITE_STATIC);
            sqlite3_bind_text(insert.s, 3, reinterpret_cast<const char*>(p + kErhaltungOffset),
                              static_cast<int>(TextLength(p + kErhaltungOffset, kErhaltungSize)),
                              SQLITE_STATIC);
            sqlite3_bind_blob(insert.s, 4, p, kRecordLength, SQLITE_STATIC);
            insert.StepDone();
        }
        insert.Finish();
        Exec("COMMIT");
    }

    Digest Scan() override {
        Digest digest;
        Exec("BEGIN");
        Statement scan(*this, "SELECT record FROM stamp ORDER BY katalognummer");
        while (scan.StepRow()) digest.Add(scan.Record(bytes_));
        scan.Finish();
        Exec("COMMIT");
        return digest;
    }

    Digest Find(const std::vector<uint32_t>& values) override {
        Digest digest;
        Exec("BEGIN");
        Statement find(*this,
                       "SELECT record FROM stamp WHERE katalognummer >= ?1 ORDER BY katalognummer LIMIT 1");
        for (uint32_t v : values) {
            sqlite3_bind_int64(find.s, 1, v);
            // With numbers 5 and 9 the value 7 finds 9; the value 10 finds no row and adds nothing
            // to the digest, just as in Expect.
            if (find.StepRow()) digest.Add(find.Record(bytes_));
            // A stepped statement must be reset before its parameter can be bound again.
            find.Reset();
        }
        find.Finish();
        Exec("COMMIT");
        return digest;
    }

    Digest ReadRanks(const std::vector<uint32_t>& ranks) override {
        Digest digest;
        Exec("BEGIN");
        Statement read(*this, "SELECT record FROM stamp ORDER BY katalognummer LIMIT 1 OFFSET ?1");
        for (uint32_t k : ranks) {
            // OFFSET counts the rows to skip, so rank 1 binds 0. A rank of 0 would wrap to
            // 4294967295, find no row and end in Fail. SQLite walks over the skipped entries, so
            // the cost grows with k.
            sqlite3_bind_int64(read.s, 1, k - 1);
            if (!read.StepRow()) Fail(Name(), "no k-th row", k);
            digest.Add(read.Record(bytes_));
            read.Reset();
        }
        read.Finish();
        Exec("COMMIT");
        return digest;
    }

    uint64_t Count() override {
        Exec("BEGIN");
        Statement count(*this, "SELECT count(*) FROM stamp");
        if (!count.StepRow()) Fail(Name(), "count", 0);
        uint64_t n = static_cast<uint64_t>(sqlite3_column_int64(count.s, 0));
        count.Finish();
        Exec("COMMIT");
        return n;
    }

    // SQLite cannot delete under a running scan of the same index, so the
    // scan collects the row ids first.
    uint64_t DeleteEverySecond() override {
        Exec("BEGIN");
        std::vector<int64_t> doomed;
        Statement scan(*this, "SELECT rowid FROM stamp ORDER BY katalognummer");
        // Ordinals start at 1: of five rows the second and fourth are collected, and the method
        // returns 2.
        for (uint64_t ordinal = 1; scan.StepRow(); ++ordinal)
            if (ordinal % 2 == 0) doomed.push_back(sqlite3_column_int64(scan.s, 0));
        scan.Finish();
        Statement erase(*this, "DELETE FROM stamp WHERE rowid = ?1");
        for (int64_t rowid : doomed) {
            sqlite3_bind_int64(erase.s, 1, rowid);
            erase.StepDone();
        }
        erase.Finish();
        Exec("COMMIT");
        return doomed.size();
    }

    void Reopen() override {
        Close();
        Open();
    }

    void Close() override {
        // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is left, so each phase
        // must have finalised its own. Nulling db_ afterwards makes the destructor's close a
        // no-op.
        if (int rc = sqlite3_close(db_); rc != SQLITE_OK) Fail(Name(), "sqlite3_close", rc);
        db_ = nullptr;
    }

    std::vector<std::string> Files() const override { return {path_}; }

private:
    // A prepared statement that is finalised on every path.
    struct Statement {
        Statement(SqliteStore& store, const char* sql) : owner(store) {
            if (int rc = sqlite3_prepare_v2(owner.db_, sql, -1, &s, nullptr); rc != SQLITE_OK)
                owner.Failed("prepare", rc);
        }
        ~Statement() { sqlite3_finalize(s); }
        bool StepRow() {
            int rc = sqlite3_step(s);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) owner.Failed("step", rc);
            return rc == SQLITE_ROW;
        }
        void StepDone() {
            if (int rc = sqlite3_step(s); rc != SQLITE_DONE) owner.Failed("step", rc);
            Reset();
        }
        void Reset() { sqlite3_reset(s); }
        // Lets a phase drop its statement before COMMIT instead of at the end of the scope. With s
        // null, the destructor's sqlite3_finalize does nothing rather than free it twice.
        void Finish() {
            sqlite3_finalize(s);
            s = nullptr;
        }
        // Copies the record column into the caller's buffer.
        const uint8_t* Record(uint8_t* into) {
            // Checked before the copy, which would read past the end of a shorter blob. The caller
            // gets its own bytes because SQLite's pointer is valid only until the next step, reset
            // or finalise.
            if (sqlite3_column_bytes(s, 0) != static_cast<int>(kRecordLength))
                owner.Failed("record length", 0);
            std::memcpy(into, sqlite3_column_blob(s, 0), kRecordLength);
            return into;
        }
        SqliteStore& owner;
        sqlite3_stmt* s = nullptr;
    };

    void Open() {
        if (int rc =
                sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            rc != SQLITE_OK)
            Failed("open", rc);
        // Both settings belong to the connection and not to the file, so Reopen needs them again.
        // Without a journal a transaction cannot be rolled back.
        Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
    }

    void Exec(const char* sql) {
        if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) Failed(sql, rc);
    }

    [[noreturn]] void Failed(const std::string& what, int rc) const {
        Fail(Name(), what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)), rc);
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    uint8_t bytes_[kRecordLength] = {};
};

}  // namespace

std::unique_ptr<Store> MakeSqliteStore() { return std::make_unique<SqliteStore>(); }

}  // namespace bench
