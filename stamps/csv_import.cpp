/*
 * Turns the bytes of a CSV file into checked stamp entries and stores them, taking them out again
 * when one fails. PlanCsvImport settles the columns, the character set and the decimal sign first,
 * since these govern how PutValue forms each field of the rows that follow. Good rows become
 * entries; the others become rejections that keep their fields as read, from which RejectedRowsCsv
 * writes a file to mend. The collection is touched only by StoreCsvEntries, which takes entries
 * that are already in their stored form.
 */
#include "stamps/csv_import.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "common/codepages.h"
#include "stamps/csv_form.h"
#include "stamps/csv_reader.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"

namespace {

constexpr size_t kNoColumn = static_cast<size_t>(-1);

// Other names a column of each field may have, beside the German one.
struct ColumnNames {
    uint16_t id;
    // Places left over are null, and FieldOfColumn skips them.
    std::array<const char*, 6> others;
};
// Matched by id, so the order of the rows is free.
constexpr ColumnNames kOtherNames[] = {
    {field::kKatalognummer, {"catalogue number", "catalog number", "number", "nummer", "kat-nr"}},
    {field::kKennung, {"identifier", "description", "beschreibung", nullptr, nullptr}},
    {field::kErhaltung, {"condition", "zustand", nullptr, nullptr, nullptr}},
    {field::kMenge, {"quantity", "qty", "anzahl", nullptr, nullptr}},
    {field::kKatalogpreis,
     {"catalogue price", "catalog price", "price", "catalogue value", "katalogwert", "preis"}},
    {field::kEinkaufspreis, {"purchase price", "cost", "einkaufswert", nullptr, nullptr}},
    {field::kVerkaufspreis, {"sale price", "selling price", "verkaufswert", nullptr, nullptr}},
    {field::kKennzeichen, {"mark", "marks", "trading mark", nullptr, nullptr}},
    {field::kBild, {"picture", "image", nullptr, nullptr, nullptr}},
};

// Takes blanks and tabs off both ends only; a text of nothing else becomes empty.
std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

bool SameName(std::string_view a, std::string_view b) { return codepage::SameIgnoringCase(a, b); }

// The German name and the other names count alike, whatever their case. Null means that no field
// has this name. PlanCsvImport compares the returned pointers to find two columns for one field,
// so they must point to the listed fields, not to copies.
const StampField* FieldOfColumn(std::string_view header) {
    const std::string name = Trimmed(header);
    for (const StampField& field : StampFields()) {
        if (SameName(name, field.name)) return &field;
        for (const ColumnNames& names : kOtherNames) {
            if (names.id != field.id) continue;
            for (const char* other : names.others)
                if (other != nullptr && SameName(name, other)) return &field;
        }
    }
    return nullptr;
}

// True for an empty text too: callers that need at least one digit must test for that themselves.
bool AllDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Which of comma and point is an amount's decimal sign: the later one when
// it has both; the one it has once, unless that one is followed by three
// digits and is not the file's decimal sign (then it groups thousands, as
// in "1.234" of a German file); none when the one it has stands more often.
char DecimalSignOf(std::string_view text, char file_decimal) {
    const size_t comma = text.rfind(','), point = text.rfind('.');
    // "1.234,56" gives the comma, "1,234.56" the point.
    if (comma != std::string_view::npos && point != std::string_view::npos) return comma > point ? ',' : '.';
    const char sign = comma != std::string_view::npos ? ',' : point != std::string_view::npos ? '.' : 0;
    // A sign that repeats can only group, as in "1.234.567".
    if (sign == 0 || text.find(sign) != text.rfind(sign)) return 0;
    const size_t after = text.size() - text.find(sign) - 1;
    // With ',' as the file's sign, "1.234" gives none and is read as 1234, while "1.23" gives the
    // point and "1,234" the comma.
    return after == 3 && sign != file_decimal ? 0 : sign;
}

// An amount as a spreadsheet writes it, with comma or point as its
// decimal sign and the other grouping thousands: the stored form, digits
// and a point (".00" added when it has no decimals).
std::optional<std::string> StoredAmount(std::string_view text, char file_decimal) {
    const char decimal = DecimalSignOf(text, file_decimal);
    // Without a decimal sign, the sign the text does have is the grouping one; when it has
    // neither, the point chosen here matches nothing.
    const char grouping = decimal == ','   ? '.'
                          : decimal == '.' ? ','
                                           : (text.find(',') != std::string_view::npos ? ',' : '.');
    const size_t mark = decimal == 0 ? std::string_view::npos : text.find(decimal);
    const std::string_view whole = text.substr(0, mark);
    const std::string_view decimals =
        mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
    // Groups of three after the first, when grouped at all.
    const size_t first_group = whole.find(grouping);
    // Grouping needs digits before it, so ".234" is refused when its point groups.
    if (first_group == 0) return std::nullopt;
    // Behind each grouping sign there must be 3, 7, 11 and so on characters: three digits, plus
    // four for each further group with its sign. "1.234.567" has 7 and then 3 and passes;
    // "1.23.456" has 6, and 6 % 4 is 2, so it is refused.
    for (size_t at = first_group; at != std::string_view::npos; at = whole.find(grouping, at + 1))
        if (whole.size() - at - 1 < 3 || (whole.size() - at - 1) % 4 != 3) return std::nullopt;
    std::string digits;
    for (const char c : whole)
        if (c != grouping) digits += c;
    // Also refuses a minus or currency sign, a grouping sign among the decimals, and a lone ","
    // that has no digits on either side.
    if (!AllDigits(digits) || !AllDigits(decimals) || (digits.empty() && decimals.empty()))
        return std::nullopt;
    // "1.234,56" becomes "1234.56", and ",5" becomes ".5".
    std::string stored = digits;
    stored += '.';
    stored.append(mark == std::string_view::npos ? std::string_view("00") : decimals);
    // Room for 15 characters and the closing zero. The amount is returned from this buffer because
    // NormalisePrice is handed it to work on.
    char check[16] = {};
    if (stored.size() >= sizeof check) return std::nullopt;
    stored.copy(check, stored.size());
    if (NormalisePrice(check) != PriceCheck::kValid) return std::nullopt;
    return std::string(check);
}

// Expects CP1252, the character set of the display texts, so PutValue converts first. A single
// code digit is taken as it is; otherwise the text must equal a display text, ignoring case.
std::optional<char> ConditionCode(std::string_view text) {
    if (text.size() == 1 && IsConditionCode(text[0])) return text[0];
    for (char code = '0'; code <= '8'; ++code)
        if (SameName(text, ErhaltungDisplayText(code))) return code;
    return std::nullopt;
}

struct RowReader {
    // In the file's order, so that an index here is also the index of the field in a row.
    std::vector<const StampField*> columns;  // per column, null for one ignored
    bool utf8 = false;
    char decimal = ',';
};

// The value of one field into the entry; a problem when it does not fit.
std::optional<CsvProblem> PutValue(const RowReader& reader, const StampField& field, std::string_view raw,
                                   StampEntry& entry) {
    // Trimming and conversion come before the checks, so that these see the bytes to be stored and
    // the width is counted in CP1252 bytes: an umlaut takes two bytes in UTF-8 but one here.
    std::string text = Trimmed(raw);
    if (reader.utf8) {
        const std::optional<std::string> converted = codepage::Utf8ToCp1252Exact(text);
        if (!converted) return CsvProblem::kNotInCharacterSet;
        text = *converted;
    }
    // A C string ends at its first zero byte, so one inside the text has to be looked for
    // separately.
    if (HasControlCharacter(text.c_str()) || text.find('\0') != std::string::npos)
        return CsvProblem::kControlCharacter;
    switch (field.kind) {
        case StampFieldKind::kNumber:
            if (text.empty()) return CsvProblem::kNoNumber;
            // The length test stands before the conversion: ten digits always fit std::stoull,
            // which would throw on a number too large for it.
            if (!AllDigits(text) || text.size() > 10 || std::stoull(text) > UINT32_MAX)
                return CsvProblem::kNotANumber;
            // Leading zeros go, so "0042" is stored as "42". They do count towards the ten digits
            // above.
            text = std::to_string(std::stoull(text));
            break;
        case StampFieldKind::kCondition:
            if (!text.empty()) {
                const std::optional<char> code = ConditionCode(text);
                if (!code) return CsvProblem::kNotACondition;
                text = std::string(1, *code);
            }
            break;
        case StampFieldKind::kQuantity:
            // An empty quantity passes and is stored empty.
            if (!AllDigits(text)) return CsvProblem::kNotAQuantity;
            break;
        case StampFieldKind::kPrice:
            if (text.empty()) {
                text = ".00";
            } else {
                const std::optional<std::string> amount = StoredAmount(text, reader.decimal);
                if (!amount) return CsvProblem::kNotAnAmount;
                text = *amount;
            }
            break;
        case StampFieldKind::kMarks:
            UpperCaseMarks(text.data());
            break;
        case StampFieldKind::kPicture:
            if (text.empty()) text.assign(1, NoPictureMarker[0]);
            break;
        case StampFieldKind::kText:
            break;
    }
    // Measured on the stored form, not the typed one: a condition's long name has become one
    // character by now, and an amount has lost its grouping signs.
    if (text.size() > field.width) return CsvProblem::kTooLong;
    char* target = FieldText(entry, field);
    // Clears the whole field first, so that nothing of the default from EmptyEntry, such as ".00",
    // stays behind a shorter text.
    std::fill(target, target + field.size, '\0');
    text.copy(target, text.size());
    return std::nullopt;
}

// An entry with nothing given: what the entry dialog stores for empty fields.
StampEntry EmptyEntry() {
    // All other fields stay empty, the catalogue number among them; PlanCsvImport relies on that
    // to notice an entry that never got one.
    StampEntry entry{};
    for (const StampField& field : StampFields()) {
        if (field.kind == StampFieldKind::kPrice) std::strcpy(FieldText(entry, field), ".00");
        if (field.kind == StampFieldKind::kPicture) std::strcpy(FieldText(entry, field), NoPictureMarker);
    }
    return entry;
}

}  // namespace

CsvImportPlan PlanCsvImport(std::string_view bytes) {
    CsvImportPlan plan;
    const char separator = DetectSeparator(bytes);
    plan.separator = separator;
    plan.byte_order_mark = bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
    CsvReader reader(bytes, separator);
    long line = 0;
    if (!reader.NextRecord(plan.header, line)) {
        plan.file_problem = CsvFileProblem::kEmpty;
        return plan;
    }
    RowReader rows;
    rows.utf8 = LooksLikeUtf8(bytes);
    // A comma that separates fields leaves the point as the decimal sign; with any other separator
    // the comma is assumed. DecimalSignOf needs this only for a lone sign followed by three
    // digits.
    rows.decimal = separator == ',' ? '.' : ',';
    bool known = false;
    for (const std::string& header : plan.header) {
        const StampField* field = FieldOfColumn(header);
        for (const StampField* taken : rows.columns) {
            // Unknown columns are null and are left out of the comparison, so several of them may
            // share a name.
            if (field != nullptr && taken == field) {
                plan.file_problem = CsvFileProblem::kDuplicateColumn;
                plan.problem_column = header;
                return plan;
            }
        }
        if (field == nullptr) plan.unknown_columns.push_back(header);
        known = known || field != nullptr;
        // Null is kept as well; leaving it out would shift every later column against the fields
        // of its row.
        rows.columns.push_back(field);
    }
    if (!known) {
        plan.file_problem = CsvFileProblem::kNoKnownColumn;
        return plan;
    }
    std::vector<std::string> fields;
    while (reader.NextRecord(fields, line)) {
        // Must come before the loop below, which uses a field's index to look up its column.
        if (fields.size() != rows.columns.size()) {
            plan.rejected.push_back(CsvRejection{line, "", CsvProblem::kFieldCount, fields});
            continue;
        }
        // Starts afresh for each row, so that columns the file lacks get their defaults and not
        // the values of the row before.
        StampEntry entry = EmptyEntry();
        std::optional<CsvRejection> rejection;
        // Stops at the first problem, so a row is rejected once, with its leftmost faulty column.
        for (size_t column = 0; column < fields.size() && !rejection; ++column) {
            const StampField* field = rows.columns[column];
            if (field == nullptr) continue;
            if (const std::optional<CsvProblem> problem = PutValue(rows, *field, fields[column], entry))
                rejection = CsvRejection{line, field->name, *problem, fields};
        }
        if (rejection) {
            // Reached when the file has no column for the number: PutValue already refuses an
            // empty one. Every row that gets this far is then rejected.
            plan.rejected.push_back(std::move(*rejection));
        } else if (std::string_view(entry.katalognummer).empty()) {
            plan.rejected.push_back(CsvRejection{line, "Katalognummer", CsvProblem::kNoNumber, fields});
        } else {
            plan.entries.push_back(entry);
        }
    }
    return plan;
}

std::string RejectedRowsCsv(const CsvImportPlan& plan) {
    // The mark goes first again, where PlanCsvImport looks for it.
    std::string csv(plan.byte_order_mark ? kUtf8ByteOrderMark : std::string_view());
    const auto append_row = [&](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) csv += plan.separator;
            // The fields were never converted, so they go back in the file's own character set;
            // only the quoting is formed anew.
            AppendCsvField(csv, fields[i], plan.separator);
        }
        csv += "\r\n";
    };
    append_row(plan.header);
    for (const CsvRejection& rejection : plan.rejected) append_row(rejection.fields);
    return csv;
}

CsvImportRun StoreCsvEntries(StampCollection& collection, const std::vector<StampEntry>& entries,
                             const std::function<void(long stored)>& progress) {
    CsvImportRun run;
    std::vector<uint32_t> added;
    // Reserved up front, so that noting a position cannot run out of memory after its entry is
    // already stored.
    added.reserve(entries.size());
    for (const StampEntry& entry : entries) {
        run.failure = InsertEntry(collection, entry);
        if (run.failure != kDbOk) break;
        // Read before the next insert moves Main() on; the undo below has only these positions to
        // find its records by.
        added.push_back(collection.Main().position);
        // Reports at 10000, 20000 and so on, not at the end: a run of 25000 entries is heard
        // twice.
        if (++run.stored % kCsvProgressStep == 0 && progress) progress(run.stored);
    }
    if (run.failure == kDbOk) return run;
    // Undone newest first, so that the collection is as it was.
    for (auto position = added.rbegin(); position != added.rend(); ++position) {
        // Without the record's bytes the engine reads the stored record for its keys.
        RecordBuffer stored{0, nullptr, 0, 0, *position};
        const EngineStatus removed = DbDelete(collection.Handle(), &stored);
        // Keeps the first failure and goes on, so that as many entries as possible are removed.
        if (removed != kDbOk && run.undo_failure == kDbOk) run.undo_failure = removed;
    }
    // Zero even after a failed removal; undo_failure alone tells that entries remain.
    run.stored = 0;
    return run;
}
