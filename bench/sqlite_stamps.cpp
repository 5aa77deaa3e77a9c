/*
 * Builds a SQLite table of stamp entries: the constructor leaves a transaction open and an INSERT
 * prepared, Add runs that statement once per entry, and Commit ends the transaction. A SQLite call
 * that fails a check ends the program.
 */
#include "bench/sqlite_stamps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void CheckSqlite(sqlite3* db, const char* step, int result, int expected) {
    if (result == expected) return;
    std::fprintf(stderr, "SQLite: %s failed (%d: %s)\n", step, result,
                 db ? sqlite3_errmsg(db) : "no database");
    std::exit(2);
}

SqliteStamps::SqliteStamps(const std::string& path, SqliteColumns columns) {
    CheckSqlite(db_, "sqlite3_open", sqlite3_open(path.c_str(), &db_));
    const std::string number = columns == SqliteColumns::kNumeric ? "INTEGER" : "TEXT";
    const std::string price = columns == SqliteColumns::kNumeric ? "REAL" : "TEXT";
    std::string schema = "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; ";
    schema.append("CREATE TABLE stamp(katalognummer INTEGER, kennung TEXT, erhaltung TEXT, menge ")
        .append(number)
        .append(", kennzeichen TEXT, katalogpreis ")
        .append(price)
        .append(", einkaufspreis ")
        .append(price)
        .append(", verkaufspreis ")
        .append(price)
        .append(", bild TEXT); CREATE INDEX stamp_number ON stamp(katalognummer); BEGIN;");
    CheckSqlite(db_, "CREATE TABLE", sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, nullptr));
    CheckSqlite(
        db_, "prepare INSERT",
        sqlite3_prepare_v2(db_, "INSERT INTO stamp VALUES(?,?,?,?,?,?,?,?,?)", -1, &insert_, nullptr));
}

SqliteStamps::~SqliteStamps() {
    // Finalized first, since sqlite3_close refuses a connection that still has statements.
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

void SqliteStamps::Add(const StampEntry& e) {
    sqlite3_bind_int64(insert_, 1, std::atoll(e.katalognummer));
    const char* const texts[] = {e.kennung,      e.erhaltung,     e.menge,         e.kennzeichen,
                                 e.katalogpreis, e.einkaufspreis, e.verkaufspreis, e.bild};
    // SQLITE_STATIC makes no copy, which suffices because the step below runs while `e` is alive.
    // With kNumeric, column affinity stores "12.50" as 12.5, but an empty price stays an empty
    // text.
    for (int i = 0; i < 8; ++i) sqlite3_bind_text(insert_, i + 2, texts[i], -1, SQLITE_STATIC);
    CheckSqlite(db_, "INSERT", sqlite3_step(insert_), SQLITE_DONE);
    // Without the reset, the next Add could not bind new values.
    sqlite3_reset(insert_);
}

void SqliteStamps::Commit() {
    CheckSqlite(db_, "COMMIT", sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr));
}
