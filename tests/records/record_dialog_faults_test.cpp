// A store, change or deletion that the disk refuses: the user is told, the
// form keeps what was typed, and the collection keeps every record it had.
// The failures come from the engine's fault seam for host calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "engine/host/sysfile.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "records/record_window_classes.h"
#include "stamps/stamp_dictionary.h"
#include "tests/records/record_program_fixture.h"
#include "tests/support/stamp_collections.h"
#include "tools/velmaro-check/collection_check.h"
#include "ui/program_state.h"

namespace {

namespace fs = std::filesystem;
using record_program_testing::NumberOnlyEntry;
using stamp_collections::Stamp;
using testing::ElementsAre;

// One transcript line: kind of box, title, text and the answer given. The ä is written as its two
// UTF-8 bytes; the escape ends there because the g that follows is no hex digit.
const std::string kDiskError =
    "box error \"Dateifehler\" \"Ein-/Ausgabefehler des Datentr\xC3\xA4gers.\" -> ok";

intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return DefaultWindowProcedure(window, message, first, second);
}

// The collection BESTAND with 5 and 12, opened as the collection commands
// leave it.
class RecordDialogFaultTest : public testing::Test {
protected:
    // The engine is shut down before it is started, so a test does not depend on what an earlier
    // one left in the process. The collection must lie on disk before the pair is opened.
    void SetUp() override {
        fs::create_directories(dir_);
        DbShutdown();
        ASSERT_EQ(DbInit(), kDbOk);
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        stamp_collections::MakeList(Base(), stamp_collections::Owner("Europa", "Meier", '0'),
                                    {NumberOnlyEntry(5), NumberOnlyEntry(12)});
        const std::string data = Base() + ".ZBK", index = Base() + ".IDX";
        // The request holds bare pointers into data and index, so both strings have to live until
        // DbOpenPair has returned.
        OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
        uint16_t handle = 0;
        ASSERT_EQ(DbOpenPair(kStampDictionaryId, &request, &handle), kDbOk);
        ASSERT_EQ(Program().collection.Take(handle, data, false), kDbOk);
    }
    // The fault is disarmed first, because closing may write and must not be refused here. Tests
    // that called StoredAfterClosing close a second time, so Close has to answer kDbOk for a
    // collection already closed.
    void TearDown() override {
        SysDisarmFault();
        CloseCollection();
        DbShutdown();
        fs::remove_all(dir_);
    }

    const ProgramScope program_;

    std::string Base() const { return (dir_ / "BESTAND").string(); }

    static void CloseCollection() { EXPECT_EQ(Program().collection.Close(), kDbOk); }

    // Runs the dialog under `script` with the n-th write (from the start of
    // the dialog) failing, and every later one too when `persistent`.
    std::vector<std::string> RunWithFailingWrite(void (*dialog)(WindowHandle), const std::string& script,
                                                 bool persistent) {
        platform::ScriptedSession session(script);
        // Armed only now, after SetUp has made and opened the collection, so those writes do not
        // count and the 1 hits the first write that follows.
        SysArmFault(SysCall::Write, 1, persistent);
        // The dialog is called directly with a bare main window as its owner, so no menu command
        // and no opening dialog appear in the transcript.
        session.Run([&] {
            RegisterWindowClass(WindowClass{"FaultMain", MainProcedure});
            RegisterRecordWindowClasses();
            const WindowHandle main = CreateAppWindow(WindowSpec{"FaultMain", "VELMARO", kWindowMain});
            ShowMaximised(main);
            dialog(main);
            return 0;
        });
        // Without this check a script that never came to a write would prove nothing about refused
        // ones.
        EXPECT_TRUE(SysFaultStruck());
        SysDisarmFault();
        return session.Host().Transcript();
    }

    // What the collection holds once closed; velmaro-check must find it in order.
    std::vector<Stamp> StoredAfterClosing() {
        // Closing comes first, so that the check and RecordsOf judge the files as the program
        // finally leaves them.
        CloseCollection();
        std::ostringstream report;
        EXPECT_EQ(CheckCollection(Base() + ".ZBK", Base() + ".IDX", report), CheckResult::Consistent)
            << report.str();
        return stamp_collections::RecordsOf(Base());
    }

    // The process id keeps test programs that run at the same time apart. Tests within one process
    // use the same path in turn, each removing it in TearDown.
    fs::path dir_ = fs::temp_directory_path() / ("velmaro-dialog-faults-" + std::to_string(getpid()));
};

TEST_F(RecordDialogFaultTest, AFailedInsertKeepsTheTypedEntryInTheForm) {
    const std::vector<std::string> transcript = RunWithFailingWrite(
        RunEntryDialog,
        "type 301 \"40\"\ntype 302 \"Eule\"\ntype 312 \"12,5\"\nclick 321\ndump 301\ndump 302\ndump 312\n"
        "click 324\n",
        true);
    // The three dumps follow the error box and still show the typed texts, where a successful
    // store would have emptied the form.
    EXPECT_THAT(transcript,
                ElementsAre("dialog EINGEBEN \"Daten eingeben...\"", kDiskError, "text 301 \"40\"",
                            "text 302 \"Eule\"", "text 312 \"12,5\"", "end EINGEBEN 0"));
    EXPECT_THAT(StoredAfterClosing(), ElementsAre(NumberOnlyEntry(5), NumberOnlyEntry(12)));
}

TEST_F(RecordDialogFaultTest, AFailedChangeKeepsTheFormAndTheNextStoreStartsFromTheStoredEntry) {
    // The catalogue number is a key: a second try from a wrong before-image
    // would leave the old key behind.
    const std::vector<std::string> transcript = RunWithFailingWrite(
        RunEditingDialog,
        "type 301 \"6\"\ntype 307 \"9\"\nclick 321\ndump 301\ndump 307\nclick 321\nclick 324\n", false);
    EXPECT_THAT(
        transcript,
        ElementsAre("dialog BEARBEITEN \"Daten bearbeiten...\"", kDiskError, "text 301 \"6\"",
                    "text 307 \"9\"",
                    "box information \"Information (Datei)\" \"Datensatz wurde ge\xC3\xA4ndert.\" -> ok",
                    "end BEARBEITEN 0"));
    // Entry 5 has become 6 and still sorts before 12. A key 5 left in the index is what the
    // consistency check in StoredAfterClosing is there to notice.
    Stamp changed = NumberOnlyEntry(6);
    changed.menge = "9";
    EXPECT_THAT(StoredAfterClosing(), ElementsAre(changed, NumberOnlyEntry(12)));
}

TEST_F(RecordDialogFaultTest, AFailedDeletionKeepsTheEntryShownAndStored) {
    const std::vector<std::string> transcript = RunWithFailingWrite(
        RunEditingDialog, "answer yes\nclick 331\ndump 301\nclick 329\ndump 301\nclick 324\n", true);
    // After the refused deletion 301 still shows 5, and the step with 329 reaches 12, so the
    // dialog has also kept its place in the catalogue order.
    EXPECT_THAT(transcript,
                ElementsAre("dialog BEARBEITEN \"Daten bearbeiten...\"",
                            "box question \"Warnung\" \"Soll dieser Datensatz wirklich gel\xC3\xB6"
                            "scht werden?\" -> yes",
                            kDiskError, "text 301 \"5\"", "text 301 \"12\"", "end BEARBEITEN 0"));
    EXPECT_THAT(StoredAfterClosing(), ElementsAre(NumberOnlyEntry(5), NumberOnlyEntry(12)));
}

}  // namespace
