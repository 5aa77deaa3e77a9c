// Writing a collection as CSV: a header line with the German field names,
// then every entry in catalogue-number order, every field, RFC 4180 quoting.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/db.h"
#include "stamps/csv_form.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_entry.h"

// Appends a text of the collection (CP1252) as one field in UTF-8.
void AppendCp1252CsvField(std::string& line, std::string_view cp1252, char separator);

// The header line, with its line end.
std::string CsvHeaderLine(CsvForm form);

struct CsvExportRun {
    long written = 0;              // entries written
    long held = 0;                 // entries the collection holds
    EngineStatus failure = kDbOk;  // an entry that could not be read, or the count
    bool write_failed = false;     // `write` refused bytes
    bool Complete() const { return failure == kDbOk && !write_failed && written == held; }
};

// Hands the file's bytes to `write` in pieces: texts as UTF-8, Erhaltung
// as the table shows it, amounts with the form's decimal sign, the
// picture's path empty for none; byte-order mark first for
// the German form; stops at the first failure.  `progress`, when given,
// hears the counts written and held after each piece.
CsvExportRun ExportCsv(StampCollection& collection, CsvForm form,
                       const std::function<bool(std::string_view)>& write,
                       const std::function<void(long written, long held)>& progress = {});
