#include "stamps/csv_export.h"

#include "common/codepages.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"

namespace {

// Pieces of this size go to the writer.
constexpr size_t kPieceBytes = size_t{1} << 16;

void AppendField(std::string& line, std::string_view text, char separator) {
    const bool quoted = text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos;
    if (!quoted) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

std::string FieldValue(const StampEntry& entry, const StampField& field, const CsvDialect& dialect) {
    const std::string_view text(FieldText(entry, field));
    switch (field.kind) {
        case StampFieldKind::kCondition:
            return text.empty() ? std::string() : std::string(ErhaltungDisplayText(text[0]));
        case StampFieldKind::kQuantity: {
            const size_t first = text.find_first_not_of(' ');
            if (first == std::string_view::npos) return {};
            return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
        }
        case StampFieldKind::kPrice: {
            std::string amount(text);
            for (char& c : amount)
                if (c == '.') c = dialect.decimal;
            return amount;
        }
        case StampFieldKind::kPicture:
            return text == NoPictureMarker ? std::string() : codepage::Cp1252ToUtf8(text);
        case StampFieldKind::kNumber:
        case StampFieldKind::kText:
        case StampFieldKind::kMarks:
            break;
    }
    return codepage::Cp1252ToUtf8(text);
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

std::string CsvEntryLine(const StampEntry& entry, CsvForm form) {
    const CsvDialect dialect = DialectOf(form);
    std::string line;
    bool first = true;
    for (const StampField& field : StampFields()) {
        if (!first) line += dialect.separator;
        first = false;
        AppendField(line, FieldValue(entry, field, dialect), dialect.separator);
    }
    line += dialect.line_end;
    return line;
}

CsvExportRun ExportCsv(StampCollection& collection, CsvForm form,
                       const std::function<bool(std::string_view)>& write) {
    CsvExportRun run;
    run.failure = CountEntries(collection, run.held);
    if (run.failure != kDbOk) return run;
    run.failure = RewindEntries(collection);
    if (run.failure != kDbOk) return run;
    std::string piece;
    if (DialectOf(form).byte_order_mark) piece += kUtf8ByteOrderMark;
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
        piece += CsvEntryLine(entry, form);
        ++run.written;
        if (piece.size() >= kPieceBytes) {
            if (!write(piece)) {
                run.write_failed = true;
                return run;
            }
            piece.clear();
        }
    }
    if (!write(piece)) run.write_failed = true;
    return run;
}
