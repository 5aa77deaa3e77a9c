// Reading entries from a CSV file: the separator and character set taken
// from the file, the columns mapped by their header names, every row
// checked as a typed entry is, and the good rows stored in one go that is
// undone when it fails part-way.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_entry.h"

// Why a row was refused.
enum class CsvProblem {
    kFieldCount,         // more or fewer fields than the header line
    kNoNumber,           // Katalognummer empty
    kNotANumber,         // not digits, or beyond the largest catalogue number
    kNotACondition,      // neither a code 0 to 8 nor a condition's symbol
    kNotAQuantity,       // not digits
    kNotAnAmount,        // not an amount, or more than 6 digits before its decimal sign
    kTooLong,            // longer than its field stores
    kControlCharacter,   // a tab, a line break or another control character
    kNotInCharacterSet,  // a character the record cannot hold
};

struct CsvRejection {
    long line = 0;
    const char* column = "";  // the field's German name; empty for the whole row
    CsvProblem problem = CsvProblem::kFieldCount;
    std::vector<std::string> fields;  // the row as it stood, to be written out for mending
};

// Why a whole file was refused.
enum class CsvFileProblem {
    kNone,
    kEmpty,            // no header line
    kNoKnownColumn,    // the header names no field
    kDuplicateColumn,  // two columns name the same field
};

struct CsvImportPlan {
    CsvFileProblem file_problem = CsvFileProblem::kNone;
    std::string problem_column;                // the duplicated column's header
    std::vector<std::string> header;           // as the file has it (UTF-8 or CP1252 bytes)
    std::vector<std::string> unknown_columns;  // ignored
    std::vector<StampEntry> entries;           // the good rows, in the file's order
    std::vector<CsvRejection> rejected;
    char separator = ';';          // the file's
    bool byte_order_mark = false;  // the file began with one
};

// Reads and checks every row; stores nothing.
CsvImportPlan PlanCsvImport(std::string_view bytes);

// The header and the rejected rows as the file had them, in its separator
// and its character set, for the user to mend and import again.
std::string RejectedRowsCsv(const CsvImportPlan& plan);

struct CsvImportRun {
    long stored = 0;
    EngineStatus failure = kDbOk;       // what stopped it; everything it had stored is removed again
    EngineStatus undo_failure = kDbOk;  // a removal that failed too: the collection keeps entries of the run
};

// `progress`, when given, hears the count stored every kCsvProgressStep entries.
inline constexpr long kCsvProgressStep = 10000;
CsvImportRun StoreCsvEntries(StampCollection& collection, const std::vector<StampEntry>& entries,
                             const std::function<void(long stored)>& progress = {});
