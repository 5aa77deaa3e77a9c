// An open stamp collection in a scratch directory, as the collection
// commands leave it, and a scripted main window to run record commands
// over; the entries are read back with the engine behind the program.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/db.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "records/record_steps.h"
#include "stamps/entry_checks.h"
#include "stamps/stamp_dictionary.h"
#include "tests/support/stamp_collections.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

namespace record_command_testing {

namespace fs = std::filesystem;

// The state of the program at the moment a "Hilfe" button asked for help.
struct HelpRequestSeen {
    // Holds the first message parameter of WM_SHOWHELP, narrowed to int.
    int code = 0;
    CursorShape cursor = CursorShape::kArrow;
    WindowHandle capture = 0;
};

// The list is a static inside an inline function, so every source file that includes this header
// shares the same one. It keeps growing across runs until someone clears it, which SetUp of the
// fixture does before each test.
inline std::vector<HelpRequestSeen>& HelpRequests() {
    static std::vector<HelpRequestSeen> requests;
    return requests;
}

// Cursor and mouse capture are read while the message is being handled, because both may have
// changed again by the time the command returns. The help message still goes on to the default
// procedure like every other message.
inline intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message == WM_SHOWHELP)
        HelpRequests().push_back({static_cast<int>(first), CurrentCursorShape(), MouseCaptureWindow()});
    return DefaultWindowProcedure(window, message, first, second);
}

// The class is registered first because the window is created by the class name. Run calls this
// inside each scripted session, so every command starts over a main window of its own.
inline WindowHandle MakeMainWindow() {
    RegisterWindowClass(WindowClass{"RecordCommandMain", MainProcedure});
    const WindowHandle main = CreateAppWindow(WindowSpec{"RecordCommandMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return main;
}

struct CommandRun {
    // Stays -1 until the session has returned its own code.
    int exit_code = -1;
    std::vector<std::string> transcript;
    std::vector<platform::BoxRecord> boxes;
    // After the command: the cursor and whether a window kept the mouse.
    CursorShape cursor = CursorShape::kArrow;
    WindowHandle capture = 0;
};

// One entry as its texts, the form the tests give and read back.
struct EntryTexts {
    // Number, quantity and prices are kept as text too, so a comparison is exact to the character:
    // "7" and "7.00" are different entries here.
    std::string katalognummer, kennung, erhaltung, menge, kennzeichen;
    std::string katalogpreis, einkaufspreis, verkaufspreis, bild;

    // Compares all nine texts, the picture included. Two entries whose pictures differ but have
    // the same length are unequal even though the printed form below looks alike.
    bool operator==(const EntryTexts&) const = default;
};

// Gives GoogleTest a readable form for failure messages. The picture appears only as its length,
// since its text may hold a byte that does not print: the value "\xF8" shows as "1 bytes".
inline std::ostream& operator<<(std::ostream& out, const EntryTexts& e) {
    return out << e.katalognummer << "/" << e.erhaltung << " [" << e.kennung << "|" << e.menge << "|"
               << e.kennzeichen << "|" << e.katalogpreis << "|" << e.einkaufspreis << "|" << e.verkaufspreis
               << "|" << e.bild.size() << " bytes]";
}

// An entry that automatic numbering makes: every other field empty.
inline EntryTexts NumberedEntry(long katalognummer, int condition) {
    // Kennung, quantity, code and prices stay empty strings from the default construction.
    EntryTexts entry;
    entry.katalognummer = std::to_string(katalognummer);
    // Works for a single digit only: condition 3 gives "3", while 10 would give the character
    // after '9'.
    entry.erhaltung = std::string(1, static_cast<char>('0' + condition));
    // This one byte stands in the picture field of an entry without a picture; Store writes the
    // same value when the given picture is empty.
    entry.bild = "\xF8";
    return entry;
}

// The entry as the engine's record holds it, and back.
inline stamp_collections::Stamp AsStamp(const EntryTexts& e) {
    return {static_cast<uint32_t>(std::stoul(e.katalognummer)),
            e.kennung,
            e.erhaltung,
            e.menge,
            e.kennzeichen,
            e.katalogpreis,
            e.einkaufspreis,
            e.verkaufspreis,
            e.bild};
}
inline EntryTexts AsEntryTexts(const stamp_collections::Stamp& s) {
    return {std::to_string(s.katalognummer),
            s.kennung,
            s.erhaltung,
            s.menge,
            s.kennzeichen,
            s.katalogpreis,
            s.einkaufspreis,
            s.verkaufspreis,
            s.bild};
}

// The entries of the closed pair `base` (the path without extension).
inline std::vector<EntryTexts> ReadEntriesOf(const fs::path& base) {
    std::vector<EntryTexts> entries;
    for (const stamp_collections::Stamp& stamp : stamp_collections::RecordsOf(base.string()))
        entries.push_back(AsEntryTexts(stamp));
    return entries;
}

// Makes the pair `base` with owner data of `list_kind`, as Neu leaves it.
inline void MakeCollection(const fs::path& base, char list_kind) {
    stamp_collections::MakeList(base.string(), stamp_collections::Owner("Europa", "Meier", list_kind), {});
}

// Adds `entries` to the closed pair `base` behind the program's back.
inline void InsertEntries(const fs::path& base, const std::vector<EntryTexts>& entries) {
    stamp_collections::Pair pair(base.string());
    ASSERT_EQ(pair.Status(), kDbOk) << base;
    for (const EntryTexts& entry : entries) ASSERT_NO_FATAL_FAILURE(pair.Insert(AsStamp(entry)));
}

// A fresh engine, the collection SAMMLUNG open as an own stock list, and
// the scratch directory current during the test.
class OpenCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        const fs::path scratch =
            fs::temp_directory_path() / ("velmaro-record-commands-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        root_ = fs::canonical(scratch);
        fs::current_path(root_);
        // Opening a collection writes the profile: a profile of its own,
        // beside the directory whose files the tests list.
        setenv("XDG_CONFIG_HOME", (root_.string() + "-config").c_str(), 1);
        DbShutdown();
        ASSERT_EQ(DbInit(), kDbOk);
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        HelpRequests().clear();
        ASSERT_NO_FATAL_FAILURE(OpenCollection(root_ / "SAMMLUNG"));
    }

    void TearDown() override {
        if (Program().collection.IsOpen()) CloseCollection();
        DbShutdown();
        fs::current_path(previous_);
        fs::remove_all(root_);
        fs::remove_all(root_.string() + "-config");
    }

    // Opens the pair `base` (the path without extension) as the collection.
    void OpenCollection(const fs::path& base) {
        base_ = base;
        const std::string data = DataPath(), index = IndexPath();
        OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
        uint16_t handle = 0;
        ASSERT_EQ(DbOpenPair(kStampDictionaryId, &request, &handle), kDbOk);
        ASSERT_EQ(Program().collection.Take(handle, data, false), kDbOk);
        Program().collection.Owner().list_kind = StoredForm(ListKind::kOwnStock);
    }

    static EngineStatus CloseCollection() { return Program().collection.Close(); }

    // Stores an entry as the entry dialog would, without its confirmation.
    static void Store(const EntryTexts& entry) {
        Program().entry.Clear();
        auto copy = [](char* to, size_t size, const std::string& from) {
            std::strncpy(to, from.c_str(), size - 1);
        };
        copy(Program().entry.katalognummer, sizeof Program().entry.katalognummer, entry.katalognummer);
        copy(Program().entry.kennung, sizeof Program().entry.kennung, entry.kennung);
        copy(Program().entry.erhaltung, sizeof Program().entry.erhaltung, entry.erhaltung);
        copy(Program().entry.menge, sizeof Program().entry.menge, entry.menge);
        copy(Program().entry.kennzeichen, sizeof Program().entry.kennzeichen, entry.kennzeichen);
        copy(Program().entry.katalogpreis, sizeof Program().entry.katalogpreis, entry.katalogpreis);
        copy(Program().entry.einkaufspreis, sizeof Program().entry.einkaufspreis, entry.einkaufspreis);
        copy(Program().entry.verkaufspreis, sizeof Program().entry.verkaufspreis, entry.verkaufspreis);
        copy(Program().entry.bild, sizeof Program().entry.bild, entry.bild.empty() ? "\xF8" : entry.bild);
        ASSERT_EQ(InsertEntry(Program().collection, Program().entry), kDbOk);
    }

    // Runs `command` over a fresh main window under `script`.
    static CommandRun Run(const std::string& script, const std::function<void(WindowHandle)>& command) {
        platform::ScriptedSession session(script);
        CommandRun run;
        run.exit_code = session.Run([&] {
            command(MakeMainWindow());
            // Read inside the session, right after the command returns and while its windows still
            // exist.
            run.cursor = CurrentCursorShape();
            run.capture = MouseCaptureWindow();
            return 0;
        });
        // Transcript and boxes are taken into the result because the session ends with this
        // function.
        run.transcript = session.Host().Transcript();
        run.boxes = session.Host().Boxes();
        return run;
    }

    std::string DataPath() const { return base_.string() + ".ZBK"; }
    std::string IndexPath() const { return base_.string() + ".IDX"; }

    // The entries of the collection as its files hold them: closed, then
    // read through a pair of their own.
    std::vector<EntryTexts> StoredEntries() {
        if (Program().collection.IsOpen()) {
            EXPECT_EQ(CloseCollection(), kDbOk);
        }
        return ReadEntriesOf(base_);
    }

    const ProgramScope program_;
    fs::path previous_;
    fs::path root_;
    // Follows the latest OpenCollection, so StoredEntries reads whichever pair was opened last.
    fs::path base_;
};

}  // namespace record_command_testing
