// The peer of the program's runs: a SQLite table `stamp` with the entries
// of a collection, filled in one transaction with the journal and syncing
// off (as in engine-bench), indexed by catalogue number.
#pragma once

#include <sqlite3.h>

#include <string>

#include "stamps/stamp_entry.h"

enum class SqliteColumns {
    kAsStored,  // every field a text as the record holds it
    kNumeric,   // Menge an integer and the prices reals, as a sum wants them
};

class SqliteStamps {
public:
    // Creates the table in a new database file at `path`.
    SqliteStamps(const std::string& path, SqliteColumns columns);
    ~SqliteStamps();
    SqliteStamps(const SqliteStamps&) = delete;
    SqliteStamps& operator=(const SqliteStamps&) = delete;

    void Add(const StampEntry& entry);
    // Ends the filling transaction.
    void Commit();
    sqlite3* Db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// Ends the bench with exit code 2 when a SQLite call did not give `expected`.
void CheckSqlite(sqlite3* db, const char* step, int result, int expected = SQLITE_OK);
