#include "stamps/csv_export.h"

#include <array>
#include <charconv>
#include <cstring>
#include <vector>

#include "common/codepages.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"

namespace {

// Pieces of this size go to the writer.
constexpr size_t kPieceBytes = size_t{1} << 16;

// Forms one entry's line from the record in Main(), read in place.  The
// line is written into room that the longest possible line fits, so each
// piece of it is a plain copy; nearly every field is ASCII with nothing to
// quote and goes over after one look per byte.
class EntryLineWriter {
public:
    explicit EntryLineWriter(const CsvDialect& dialect) : dialect_(dialect) {
        plain_.fill(true);
        for (size_t c = 0x80; c < plain_.size(); ++c) plain_[c] = false;
        for (const char c : {dialect.separator, '"', '\r', '\n'})
            plain_[static_cast<unsigned char>(c)] = false;
        for (char code = '0'; code <= '8'; ++code)
            AppendCsvField(conditions_[code - '0'], codepage::Cp1252ToUtf8(ErhaltungDisplayText(code)),
                           dialect.separator);
        room_.resize(LongestLine());
    }

    EngineStatus Append(std::string& piece, StampCollection& collection) {
        at_ = room_.data();
        bool first = true;
        for (const StampField& field : StampFields()) {
            if (!first) *at_++ = dialect_.separator;
            first = false;
            const EngineStatus status = PutValue(collection, field);
            if (status != kDbOk) return status;
        }
        Put(dialect_.line_end);
        piece.append(room_.data(), at_);
        return kDbOk;
    }

private:
    // Every stored character takes at most three bytes (its UTF-8 form, or
    // a doubled quote); each field adds two quotes and a separator; a
    // condition is written as its longest name at most.
    size_t LongestLine() const {
        size_t longest = dialect_.line_end.size();
        for (const std::string& condition : conditions_) longest += condition.size();
        for (const StampField& field : StampFields()) longest += 3 * field.width + 3;
        return longest;
    }

    EngineStatus PutValue(StampCollection& collection, const StampField& field) {
        if (field.kind == StampFieldKind::kNumber) {
            uint32_t number = 0;
            const EngineStatus status = GetEntryNumber(collection.Handle(), collection.Main(), number);
            at_ = std::to_chars(at_, at_ + 10, number).ptr;
            return status;
        }
        std::string_view text;
        const EngineStatus status = ViewEntryText(collection.Handle(), collection.Main(), field.id, text);
        if (status != kDbOk) return status;
        switch (field.kind) {
            case StampFieldKind::kCondition:
                if (text.empty()) break;
                if (IsConditionCode(text[0])) {
                    Put(conditions_[text[0] - '0']);
                } else {
                    PutText(ErhaltungDisplayText(text[0]));
                }
                break;
            case StampFieldKind::kQuantity: {
                const size_t first = text.find_first_not_of(' ');
                if (first != std::string_view::npos)
                    Put(text.substr(first, text.find_last_not_of(' ') - first + 1));
                break;
            }
            case StampFieldKind::kPrice:
                for (const char c : text) *at_++ = c == '.' ? dialect_.decimal : c;
                break;
            case StampFieldKind::kPicture:
                if (text != NoPictureMarker) PutText(text);
                break;
            case StampFieldKind::kNumber:
            case StampFieldKind::kText:
            case StampFieldKind::kMarks:
                PutText(text);
                break;
        }
        return kDbOk;
    }

    void Put(std::string_view bytes) {
        std::memcpy(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }

    // A CP1252 text as a UTF-8 field: copied as it is checked, and formed
    // again when a byte asks for more.
    void PutText(std::string_view cp1252) {
        char* out = at_;
        for (const char c : cp1252) {
            if (!plain_[static_cast<unsigned char>(c)]) {
                PutUnusualText(cp1252);
                return;
            }
            *out++ = c;
        }
        at_ = out;
    }

    void PutUnusualText(std::string_view cp1252) {
        std::string field;
        AppendCp1252CsvField(field, cp1252, dialect_.separator);
        Put(field);
    }

    CsvDialect dialect_;
    std::array<bool, 256> plain_{};
    std::array<std::string, kConditionCodes> conditions_;  // by code, as fields
    std::vector<char> room_;
    char* at_ = nullptr;
};

}  // namespace

void AppendCp1252CsvField(std::string& line, std::string_view cp1252, char separator) {
    // CP1252 bytes below 0x80 are the same in UTF-8.
    bool ascii = true;
    for (const char c : cp1252) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        AppendCsvField(line, cp1252, separator);
    } else {
        AppendCsvField(line, codepage::Cp1252ToUtf8(cp1252), separator);
    }
}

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
    EntryLineWriter line(dialect);
    for (;;) {
        const EntryStep step = StepEntries(collection, 1);
        if (step.result == StepResult::kEndOfFile) break;
        if (step.result == StepResult::kUnreadable) {
            run.failure = step.failure;
            break;
        }
        run.failure = line.Append(piece, collection);
        if (run.failure != kDbOk) break;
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
