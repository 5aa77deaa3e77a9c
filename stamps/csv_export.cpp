#include "stamps/csv_export.h"

#include "common/codepages.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"

namespace {

// Pieces of this size go to the writer.
constexpr size_t kPieceBytes = size_t{1} << 16;

// The text as UTF-8; CP1252 bytes below 0x80 are the same in UTF-8.
void AppendField(std::string& line, std::string_view cp1252, char separator) {
    bool ascii = true;
    for (const char c : cp1252) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        AppendCsvField(line, cp1252, separator);
    } else {
        AppendCsvField(line, codepage::Cp1252ToUtf8(cp1252), separator);
    }
}

// The field as the file holds it, CP1252 still.
void AppendValue(std::string& line, const StampEntry& entry, const StampField& field,
                 const CsvDialect& dialect) {
    const std::string_view text(FieldText(entry, field));
    switch (field.kind) {
        case StampFieldKind::kCondition:
            if (!text.empty()) AppendField(line, ErhaltungDisplayText(text[0]), dialect.separator);
            return;
        case StampFieldKind::kQuantity: {
            const size_t first = text.find_first_not_of(' ');
            if (first != std::string_view::npos)
                line += text.substr(first, text.find_last_not_of(' ') - first + 1);
            return;
        }
        case StampFieldKind::kPrice:
            for (const char c : text) line += c == '.' ? dialect.decimal : c;
            return;
        case StampFieldKind::kPicture:
            if (text != NoPictureMarker) AppendField(line, text, dialect.separator);
            return;
        case StampFieldKind::kNumber:
        case StampFieldKind::kText:
        case StampFieldKind::kMarks:
            AppendField(line, text, dialect.separator);
            return;
    }
}

void AppendEntryLine(std::string& line, const StampEntry& entry, const CsvDialect& dialect) {
    bool first = true;
    for (const StampField& field : StampFields()) {
        if (!first) line += dialect.separator;
        first = false;
        AppendValue(line, entry, field, dialect);
    }
    line += dialect.line_end;
}

}  // namespace

std::string CsvHeaderLine(CsvForm form) {
    const CsvDialect dialect = DialectOf(form);
    std::string line;
    for (const StampField& field : StampFields()) {
        if (!line.empty()) line += dialect.separator;
        line += field.name;
    }
    line += dialect.line_end;
    return line;
}

CsvExportRun ExportCsv(StampCollection& collection, CsvForm form,
                       const std::function<bool(std::string_view)>& write,
                       const std::function<void(long written, long held)>& progress) {
    CsvExportRun run;
    run.failure = CountEntries(collection, run.held);
    if (run.failure != kDbOk) return run;
    run.failure = RewindEntries(collection);
    if (run.failure != kDbOk) return run;
    const CsvDialect dialect = DialectOf(form);
    std::string piece;
    piece.reserve(kPieceBytes + 1024);
    if (dialect.byte_order_mark) piece += kUtf8ByteOrderMark;
    piece += CsvHeaderLine(form);
    StampEntry entry{};
    for (;;) {
        const EntryStep step = StepEntries(collection, 1);
        if (step.result == StepResult::kEndOfFile) break;
        if (step.result == StepResult::kUnreadable) {
            run.failure = step.failure;
            break;
        }
        entry.Clear();
        run.failure = LoadEntry(collection.Handle(), collection.Main(), entry);
        if (run.failure != kDbOk) break;
        AppendEntryLine(piece, entry, dialect);
        ++run.written;
        if (piece.size() >= kPieceBytes) {
            if (!write(piece)) {
                run.write_failed = true;
                return run;
            }
            piece.clear();
            if (progress) progress(run.written, run.held);
        }
    }
    if (!write(piece)) run.write_failed = true;
    return run;
}
