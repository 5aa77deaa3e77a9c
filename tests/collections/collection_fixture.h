// The scratch directory, engine and scripted main window the collection
// and owner data tests share, and the engine-level helpers that make and
// inspect collections behind the program's back.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/db.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "stamps/stamp_dictionary.h"
#include "tests/support/stamp_collections.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

namespace collection_testing {

namespace fs = std::filesystem;

constexpr uint16_t kInfoHeader = 2;
constexpr uint16_t kInfoUserData = 4;
constexpr size_t kHeaderInfoLength = 60;

inline std::vector<int>& HelpCodes() {
    static std::vector<int> codes;
    return codes;
}

inline intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message == WM_SHOWHELP) HelpCodes().push_back(static_cast<int>(first));
    return DefaultWindowProcedure(window, message, first, second);
}

inline WindowHandle MakeMainWindow() {
    RegisterWindowClass(WindowClass{"CollectionMain", MainProcedure});
    const WindowHandle main = CreateAppWindow(WindowSpec{"CollectionMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return main;
}

// What a command left behind once its script ran.
struct CommandRun {
    int exit_code = -1;
    bool finished = false;  // the command returned before the script ended
    std::string caption;    // the main window's caption after the command (CP1252)
    std::vector<std::string> transcript;
    std::vector<platform::BoxRecord> boxes;

    bool Saw(const std::string& line) const {
        for (const std::string& l : transcript)
            if (l == line) return true;
        return false;
    }
    int Count(const std::string& line) const {
        int count = 0;
        for (const std::string& l : transcript) count += l == line;
        return count;
    }
};

// A scratch directory that is the current one during the test, a fresh
// engine with dictionary 1, and no collection open.
class CollectionFilesTest : public ::testing::Test {
protected:
    // A handle the engine has never given out: every call with it fails.
    static constexpr uint16_t kHandleOfNoFile = 0xFFFF;

    void SetUp() override {
        previous_ = fs::current_path();
        const fs::path scratch =
            fs::temp_directory_path() / ("velmaro-collections-" + std::to_string(getpid()) + "-" +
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
        HelpCodes().clear();
    }

    void TearDown() override {
        CloseLeftOpen();
        DbShutdown();
        fs::current_path(previous_);
        fs::remove_all(root_);
        fs::remove_all(root_.string() + "-config");
    }

    // Closes the collection a command left open, without a window.
    static void CloseLeftOpen() { EXPECT_EQ(Program().collection.Close(), kDbOk); }

    // Runs `command` over a fresh main window under `script`.
    CommandRun Run(const std::string& script, const std::function<void()>& command) {
        platform::ScriptedSession session(script);
        CommandRun run;
        run.exit_code = session.Run([&] {
            MakeMainWindow();
            command();
            run.finished = true;
            char caption[256];
            WindowCaption(MainWindow(), caption, sizeof caption);
            run.caption = caption;
            return 0;
        });
        run.transcript = session.Host().Transcript();
        run.boxes = session.Host().Boxes();
        return run;
    }

    // Opens a pair behind the program's back; `base` is the path without extension.
    static uint16_t OpenPairDirectly(const std::string& base, EngineStatus expected = kDbOk) {
        const std::string data = base + ".ZBK", index = base + ".IDX";
        OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
        uint16_t handle = 0;
        EXPECT_EQ(DbOpenPair(kStampDictionaryId, &request, &handle), expected) << base;
        return handle;
    }

    // Creates the pair `base` with an owner data block of the given kind.
    static void MakeCollection(const std::string& base, char list_kind, const char* sammelgebiet = "",
                               const char* nachname = "") {
        stamp_collections::MakeList(base, stamp_collections::Owner(sammelgebiet, nachname, list_kind), {});
    }

    using StoredArea = stamp_collections::StoredOwnerData;
    static StoredArea ReadStoredArea(const std::string& base) {
        return stamp_collections::StoredOwnerOf(base);
    }

    std::string Path(const std::string& inside) const { return (root_ / inside).string(); }

    const ProgramScope program_;
    fs::path previous_;
    fs::path root_;
};

}  // namespace collection_testing
