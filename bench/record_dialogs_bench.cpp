// record-dialogs-bench [N] [--dir PATH]
//
// Times the table and the editing dialog over a collection of N entries
// (default 100000) on the scripted backend, beside the engine's own walk
// over the same entries:
// - table: TABELLEDLG opens and pages forward to the last page;
// - editing: AUSGEBENDLG opens on the first entry and steps forward to the
//   last, one "weiter" at a time;
// - engine: a DbStep walk that reads every record and gets its nine fields.
// The files live in a fresh folder under the temporary directory (or PATH),
// removed at the end. Exit status 1 when a dialog ends on the wrong entry.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/db.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "records/record_window_classes.h"
#include "stamps/stamp_dictionary.h"
#include "ui/program_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Exit status 2 marks a run that could not be carried out, which keeps it apart from status 1, a
// dialog that ended on the wrong entry. Since this never returns, callers need no path for going
// on after a failure.
[[noreturn]] void Fail(const char* what, long code) {
    std::fprintf(stderr, "record-dialogs-bench: %s failed (%ld)\n", what, code);
    std::exit(2);
}

void Check(const char* what, EngineStatus status) {
    if (status != kDbOk) Fail(what, status);
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes into the collection's shared Main() record, not into the file; nothing is stored until
// DbInsert runs.
void PutText(uint16_t id, const char* text) {
    RecordBuffer value{0, const_cast<char*>(text), 0, 0, 0};
    Check("DbPutField", DbPutField(Program().collection.Handle(), id, &Program().collection.Main(), &value));
}

// Entries 1..count with every field filled, opened as the program's collection.
void OpenCollectionOf(const fs::path& base, uint32_t count) {
    // Named strings rather than temporaries, because the request holds only their c_str() pointers
    // and they must live until DbOpenPair has returned.
    const std::string data = base.string() + ".ZBK", index = base.string() + ".IDX";
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
    uint16_t handle = 0;
    Check("DbOpenPair", DbOpenPair(kStampDictionaryId, &request, &handle));
    // From here on the handle is reached through Program().collection, which is where the dialogs'
    // entries come from and what main closes at the end.
    Check("DbAllocBuffer", Program().collection.Take(handle, data, false));
    for (uint32_t number = 1; number <= count; ++number) {
        // The number goes in as four binary bytes with its size given, unlike the text fields,
        // which PutText passes with length 0.
        RecordBuffer value{0, &number, sizeof number, 0, 0};
        Check("DbPutField", DbPutField(Program().collection.Handle(), field::kKatalognummer,
                                       &Program().collection.Main(), &value));
        PutText(field::kKennung, "Posthorn");
        PutText(field::kErhaltung, "3");
        PutText(field::kMenge, "12");
        PutText(field::kKennzeichen, "VT");
        PutText(field::kKatalogpreis, "3.00");
        PutText(field::kEinkaufspreis, ".00");
        PutText(field::kVerkaufspreis, "123.50");
        PutText(field::kBild, "\xF8");
        // One record buffer serves every entry. That works because all nine fields are put again
        // before each insert, so nothing of the previous entry is left in it.
        Check("DbInsert", DbInsert(Program().collection.Handle(), &Program().collection.Main()));
    }
}

intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return DefaultWindowProcedure(window, message, first, second);
}

// Runs `dialog` under `script`; the seconds it took and the last transcript line.
double TimeDialog(void (*dialog)(WindowHandle), const std::string& script, std::string& last_line) {
    platform::ScriptedSession session(script);
    double seconds = 0;
    const int exit_code = session.Run([&] {
        RegisterWindowClass(WindowClass{"BenchMain", MainProcedure});
        RegisterRecordWindowClasses();
        const WindowHandle main = CreateAppWindow(WindowSpec{"BenchMain", "VELMARO", kWindowMain});
        ShowMaximised(main);
        // The clock starts once the classes are registered and the main window is up, so only the
        // dialog's own run is counted.
        const Clock::time_point start = Clock::now();
        dialog(main);
        seconds = SecondsSince(start);
        return 0;
    });
    if (exit_code != 0) Fail("the scripted run", exit_code);
    const std::vector<std::string>& transcript = session.Host().Transcript();
    const size_t lines = transcript.size();
    // The scripts end with a dump and then a click; the click takes the last transcript line, so
    // the dump's last line is the one before it. A transcript of fewer than two lines gives an
    // empty text, which matches neither expected result and is reported as wrong.
    last_line = lines >= 2 ? transcript[lines - 2] : std::string();
    return seconds;
}

std::string Repeated(const char* action, uint32_t times) {
    std::string script;
    // Reserving first avoids regrowing a long script: 99999 steps of the 10 characters in "click
    // 329\n" make 999990 bytes.
    script.reserve(std::strlen(action) * times);
    for (uint32_t i = 0; i < times; ++i) script += action;
    return script;
}

double EngineWalk(uint32_t count) {
    char text[80];
    uint32_t number = 0, read = 0;
    const Clock::time_point start = Clock::now();
    Check("DbRewind", DbRewind(Program().collection.Handle(), field::kKatalognummer));
    // Any status but kDbOk ends the loop, the end of the entries and an error alike; the count
    // compared after the loop tells a full walk from one cut short.
    while (DbStep(Program().collection.Handle(), field::kKatalognummer, &Program().collection.Main(), 1) ==
           kDbOk) {
        RecordBuffer value{0, &number, sizeof number, 0, 0};
        Check("DbGetField", DbGetField(Program().collection.Handle(), field::kKatalognummer,
                                       &Program().collection.Main(), &value));
        // These eight texts and the number above make the nine fields. Each text overwrites the
        // last, as only the cost of fetching is wanted.
        for (uint16_t id :
             {field::kKennung, field::kErhaltung, field::kMenge, field::kKennzeichen, field::kKatalogpreis,
              field::kEinkaufspreis, field::kVerkaufspreis, field::kBild}) {
            RecordBuffer field_value{0, text, 0, 0, 0};
            Check("DbGetField",
                  DbGetField(Program().collection.Handle(), id, &Program().collection.Main(), &field_value));
        }
        ++read;
    }
    if (read != count) Fail("the engine's walk", read);
    return SecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t count = 100000;
    fs::path dir = fs::temp_directory_path() / ("velmaro-dialogs-bench-" + std::to_string(getpid()));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            // A folder of its own is made below PATH, so the remove_all at the end leaves PATH and
            // whatever else it holds in place.
            dir = fs::path(argv[++i]) / ("velmaro-dialogs-bench-" + std::to_string(getpid()));
        } else {
            // Anything else counts as N. Text that is no number, or a final --dir without a path,
            // becomes 0 and is refused by the minimum below.
            count = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        }
    }
    // With 20 entries (20 - 1) / 19 gives one click, so the table pages forward at least once.
    if (count < 20) Fail("a collection of at least 20 entries", count);
    fs::create_directories(dir);
    Check("DbInit", DbInit());
    if (DbRegisterDictionary(StampDictionary(), kStampDictionaryId) != 1) Fail("DbRegisterDictionary", 0);
    OpenCollectionOf(dir / "BESTAND", count);

    bool wrong = false;
    // The first page shows 19 entries; each page forward 19 more.
    const uint32_t pages = (count - 1) / 19;
    std::printf("%u entries\n", count);
    const double engine = EngineWalk(count);
    std::string table_last;
    const double table_seconds =
        TimeDialog(RunTableDialog, Repeated("click 607\n", pages) + "dump 600\nclick 612\n", table_last);
    // The transcript writes a tab as a backslash and a t, hence the doubled backslash. Ending the
    // prefix with it makes the whole number match, so 10000 is not taken for 100000.
    const std::string expected_table_last = "  \"" + std::to_string(count) + "\\t";
    if (table_last.rfind(expected_table_last, 0) != 0) {
        std::fprintf(stderr, "WRONG RESULT table: last line %s\n", table_last.c_str());
        // A wrong result is only noted here, so the other dialog is still timed, the figures are
        // printed and the folder is removed before status 1 is returned.
        wrong = true;
    }
    std::string editing_last;
    // The dialog opens on entry 1, so count - 1 steps reach the last one.
    const double editing_seconds = TimeDialog(
        RunEditingDialog, Repeated("click 329\n", count - 1) + "dump 301\nclick 324\n", editing_last);
    if (editing_last != "text 301 \"" + std::to_string(count) + "\"") {
        std::fprintf(stderr, "WRONG RESULT editing: %s\n", editing_last.c_str());
        wrong = true;
    }
    std::printf("engine walk, nine fields each:   %8.3f s  %10.0f entries/s\n", engine, count / engine);
    std::printf("table, open and page to the end: %8.3f s  %10.0f entries/s  %5.2fx the engine walk\n",
                table_seconds, count / table_seconds, table_seconds / engine);
    std::printf("editing, weiter to the last:     %8.3f s  %10.0f entries/s  %5.2fx the engine walk\n",
                editing_seconds, count / editing_seconds, editing_seconds / engine);

    // The collection is closed while the engine is still up, and both come before the files are
    // deleted.
    Check("DbClose", Program().collection.Close());
    DbShutdown();
    fs::remove_all(dir);
    return wrong ? 1 : 0;
}
