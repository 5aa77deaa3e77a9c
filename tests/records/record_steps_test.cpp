// The stamp record's checks and shared steps, driven through the scripted
// backend on a real collection.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/db.h"
#include "platform/messages.h"
#include "platform/scripted/session.h"
#include "platform/templates.h"
#include "platform/windows.h"
#include "records/record_steps.h"
#include "stamps/entry_checks.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

namespace {

// The scripts press these buttons by literal number, "click 321" to store and "click 324" to
// close, so changing an id here means changing the scripts too.
constexpr int kStore = 321, kClose = 324;

// ReadAndCheckRecordTexts finds the fields by these ids: as the tests below show, 301 feeds
// katalognummer, 302 kennung, 305 erhaltung, 312 katalogpreis, 314 einkaufspreis and 317
// verkaufspreis. Scripts type into the same numbers, and the refusal cases expect the focus on
// them.
constexpr ControlTemplate kFieldControls[] = {
    {301, ControlKind::kEdit, nullptr, 10, 10, 60, 12},
    {302, ControlKind::kEdit, nullptr, 10, 25, 60, 12},
    {305, ControlKind::kEdit, nullptr, 10, 40, 60, 12},
    {307, ControlKind::kEdit, nullptr, 10, 55, 60, 12},
    {310, ControlKind::kEdit, nullptr, 10, 70, 60, 12},
    {312, ControlKind::kEdit, nullptr, 10, 85, 60, 12},
    {314, ControlKind::kEdit, nullptr, 10, 100, 60, 12},
    {317, ControlKind::kEdit, nullptr, 10, 115, 60, 12},
    {kStore, ControlKind::kPushButton, "speichern", 10, 135, 42, 14},
    {kClose, ControlKind::kPushButton, "abbrechen", 60, 135, 42, 14},
};
const DialogTemplate kFieldDialog{"FELDER", "Daten eingeben...", 5, 10, 200, 160, 0, kFieldControls};

// Storing leaves the dialog open, so a script can look at controls after a refusal and has to
// click 324 itself to end the modal loop.
intptr_t EntryProcedure(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    if (message == kMsgInitDialog) return 1;
    if (message != kMsgCommand) return 0;
    // The order matters: the check fills Program().entry from the controls, and the store then
    // works from that entry. A refused field makes the check return false, and the store is
    // skipped.
    if (first == kStore && ReadAndCheckRecordTexts(dialog)) StoreNewRecord(dialog);
    if (first == kClose) EndModalDialog(dialog, 0);
    return 1;
}

intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return DefaultWindowProcedure(window, message, first, second);
}

// Called from inside a session's Run, once per session. The class has to be registered first
// because the window is created by its name.
WindowHandle MakeMainWindow() {
    RegisterWindowClass(WindowClass{"RecordMain", MainProcedure});
    WindowHandle main = CreateAppWindow(WindowSpec{"RecordMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return main;
}

// An open stamp collection in a scratch directory, as the collection
// commands leave it.
class RecordStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; tests within one process
        // reuse the path, which TearDown removes each time.
        dir_ = std::filesystem::temp_directory_path() / ("velmaro-records-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Shutting down first gives each test a fresh engine, whatever ran before it in the same
        // process, so the dictionary can be registered again.
        DbShutdown();
        ASSERT_EQ(DbInit(), kDbOk);
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        std::string data = (dir_ / "SAMMLUNG.ZBK").string(), index = (dir_ / "SAMMLUNG.IDX").string();
        // The request only points into data and index, so both strings have to stay alive and
        // unchanged until DbOpenPair returns.
        OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
        uint16_t handle = 0;
        ASSERT_EQ(DbOpenPair(kStampDictionaryId, &request, &handle), kDbOk);
        // From here on the steps under test reach the file through Program().collection, and
        // TearDown closes it there.
        ASSERT_EQ(Program().collection.Take(handle, data, false), kDbOk);
    }
    // Goes from the inside out: the collection is closed while the engine still runs, and the
    // files are deleted only after both have let go of them.
    void TearDown() override {
        Program().collection.Close();
        DbShutdown();
        std::filesystem::remove_all(dir_);
    }

    // Runs the field dialog under `script` and returns the boxes shown.
    std::vector<platform::BoxRecord> RunEntry(const std::string& script) {
        // The closing click is glued straight onto the script, so a non-empty script must end with
        // a newline. Without that click nothing in the script would end the modal dialog.
        platform::ScriptedSession session(script + "click 324\n");
        EXPECT_EQ(session.Run([] {
            RunModalDialog(MakeMainWindow(), kFieldDialog, EntryProcedure, 0);
            return 0;
        }),
                  0);
        return session.Host().Boxes();
    }

    // Stores an entry without the dialog.
    void Store(const char* number, const char* kennung = "") {
        // Clearing first keeps fields of an earlier entry out of this one, since only three of
        // them are set below.
        Program().entry.Clear();
        std::strcpy(Program().entry.katalognummer, number);
        std::strcpy(Program().entry.kennung, kennung);
        std::strcpy(Program().entry.bild, NoPictureMarker);
        ASSERT_EQ(InsertEntry(Program().collection, Program().entry), kDbOk);
    }

    // Expects a current record, reached with RewindRecords and StepRecord. The entry is cleared
    // first, so what it holds afterwards came from the record; the other fields stay there for the
    // test to look at.
    std::string LoadedNumber() {
        Program().entry.Clear();
        EXPECT_TRUE(LoadRecordTexts(0));
        return Program().entry.katalognummer;
    }

    // As a member it is built before SetUp and destroyed after TearDown, both of which use
    // Program().
    const ProgramScope program_;
    std::filesystem::path dir_;
};

// Follows each value from typing to reading back: "0012" becomes "12", "3" becomes "3.00", "3,5"
// becomes "3.5" and an empty price ".00", while the condition "08" keeps its leading zero.
TEST_F(RecordStepsTest, ATypedEntryIsCheckedNormalisedAndStored) {
    auto boxes = RunEntry(
        "type 301 \"0012\"\ntype 302 \"Posthorn\"\ntype 305 \"08\"\ntype 307 \"3\"\ntype 310 \"V\"\n"
        "type 312 \"3\"\ntype 314 \"3,5\"\ntype 317 \"\"\nclick 321\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "information");
    EXPECT_EQ(boxes[0].caption, "Information (Datei)");
    EXPECT_EQ(boxes[0].text, "Datensatz wurde gespeichert.");
    EXPECT_FALSE(boxes[0].owner_enabled) << "the owner is disabled while the box is shown";

    // Rewinding stands before the first record, so a step of 1 is needed to land on it.
    ASSERT_TRUE(RewindRecords(0));
    ASSERT_TRUE(StepRecord(0, 1, true));
    EXPECT_EQ(LoadedNumber(), "12");
    EXPECT_STREQ(Program().entry.kennung, "Posthorn")
        << "a field that takes more gives what the record stores";
    EXPECT_STREQ(Program().entry.erhaltung, "08");
    EXPECT_STREQ(Program().entry.katalogpreis, "3.00");
    EXPECT_STREQ(Program().entry.einkaufspreis, "3.5");
    EXPECT_STREQ(Program().entry.verkaufspreis, ".00");
    EXPECT_STREQ(Program().entry.bild, "\xF8") << "no picture chosen";
    // The record holds the number in binary with its low byte first; as text it would start with
    // the character '1', which is 49.
    EXPECT_EQ(static_cast<uint8_t*>(Program().collection.Main().data)[0], 12);
}

struct InputErrorCase {
    const char* name;
    const char* script;
    const char* text;  // UTF-8
    int control;
};

// A global because the dialog procedure is a plain function and cannot capture anything. It is
// reset before each run, so 0 means that no refusal was seen.
int g_focusAfterRefusal = 0;

// The entry procedure that also notes where the focus went after a refusal.
intptr_t CheckingProcedure(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    // The store click ends here: the input is only checked, and StoreNewRecord is not called even
    // when the check passes.
    if (message == kMsgCommand && first == kStore) {
        if (!ReadAndCheckRecordTexts(dialog)) g_focusAfterRefusal = ControlId(FocusedWindow());
        return 1;
    }
    return EntryProcedure(dialog, message, first, second);
}

class InputErrors : public RecordStepsTest, public ::testing::WithParamInterface<InputErrorCase> {};

TEST_P(InputErrors, TheFirstFailingFieldIsReportedEmptiedAndFocused) {
    const InputErrorCase& c = GetParam();
    std::string control = std::to_string(c.control);
    std::ostringstream transcript;
    // The dump runs after the refusal and before the dialog closes, so the transcript shows the
    // field as the check left it. For control 305 the line looked for is: text 305 "".
    platform::ScriptedSession session(std::string(c.script) + "click 321\ndump " + control + "\nclick 324\n",
                                      &transcript);
    g_focusAfterRefusal = 0;
    session.Run([] {
        RunModalDialog(MakeMainWindow(), kFieldDialog, CheckingProcedure, 0);
        return 0;
    });
    auto boxes = session.Host().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "error");
    EXPECT_EQ(boxes[0].caption, "Fehler (Eingabe)");
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_NE(transcript.str().find("text " + control + " \"\"\n"), std::string::npos) << transcript.str();
    EXPECT_EQ(g_focusAfterRefusal, c.control);
    EXPECT_TRUE(CollectionEmpty(Program().collection)) << "nothing is stored";
}

const char* kCatalogueError =
    "Eingabefehler im Feld \"Katalognummer\".\nVerwenden Sie nur die Ziffern 0 bis 9.";
const char* kConditionError =
    "Eingabefehler im Feld \"Erhaltung\".\nVerwenden Sie nur die Ziffern 0 bis 8 (die Kennziffern der "
    "Erhaltung).";
const char* kPriceError =
    "Eingabefehler im Feld \"Katalogpreis\".\nVerwenden Sie nur die Ziffern 0 bis 9\nund ein Komma oder "
    "einen Punkt.";
const char* kPurchasePriceError =
    "Eingabefehler im Feld \"Einkaufspreis\".\nVerwenden Sie nur die Ziffern 0 bis 9\nund ein Komma oder "
    "einen Punkt.";
const char* kSalePriceError =
    "Eingabefehler im Feld \"Verkaufspreis\".\nVerwenden Sie nur die Ziffern 0 bis 9\nund ein Komma oder "
    "einen Punkt.";

// ConditionNine sits just above the allowed range of 0 to 8. LettersInNumber has two bad fields,
// 301 and 312, and expects a single box for 301, which shows that checking stops at the first
// failure.
INSTANTIATE_TEST_SUITE_P(
    Records, InputErrors,
    ::testing::Values(InputErrorCase{"ConditionNine", "type 305 \"9\"\n", kConditionError, 305},
                      InputErrorCase{"LettersInNumber", "type 301 \"12a\"\ntype 312 \"x\"\n", kCatalogueError,
                                     301},
                      InputErrorCase{"BlankInPrice", "type 312 \"1 2\"\n", kPriceError, 312},
                      InputErrorCase{"PurchasePrice", "type 314 \"3-\"\n", kPurchasePriceError, 314},
                      InputErrorCase{"SalePrice", "type 317 \"3e\"\n", kSalePriceError, 317}),
    [](const auto& info) { return info.param.name; });

// The entry takes a field's text before judging it, so the refused "9" is still there although the
// control was emptied. Field 312 comes after the failure and is not read, so its "4" never
// arrives.
TEST_F(RecordStepsTest, FieldsReadBeforeTheErrorKeepTheirText) {
    RunEntry("type 301 \"5\"\ntype 305 \"9\"\ntype 312 \"4\"\nclick 321\n");
    EXPECT_STREQ(Program().entry.katalognummer, "5");
    EXPECT_STREQ(Program().entry.erhaltung, "9");
    EXPECT_STREQ(Program().entry.katalogpreis, "") << "the rest stays cleared";
}

TEST_F(RecordStepsTest, AnEmptyNumberStoresZero) {
    Store("");
    ASSERT_TRUE(RewindRecords(0));
    ASSERT_TRUE(StepRecord(0, 1, false));
    EXPECT_EQ(LoadedNumber(), "0");
}

// Records are stored as 30, 10, 20 but stepped through by number. The path is 10, refused step
// back, 10, two forward to 30, refused step on, 30.
TEST_F(RecordStepsTest, SteppingPastEitherEndWarnsAndStaysOnTheEndRecord) {
    Store("30");
    Store("10");
    Store("20");
    platform::ScriptedSession session("");
    session.Run([&] {
        WindowHandle main = MakeMainWindow();
        EXPECT_TRUE(RewindRecords(main));
        EXPECT_TRUE(StepRecord(main, 1, true));
        EXPECT_EQ(LoadedNumber(), "10");
        EXPECT_FALSE(StepRecord(main, -1, true));
        EXPECT_EQ(LoadedNumber(), "10") << "back on the first record";
        // Landing on 30 from here proves that the refused step really restored the position: two
        // steps from 10 pass 20 and end on 30.
        EXPECT_TRUE(StepRecord(main, 2, true));
        EXPECT_FALSE(StepRecord(main, 1, true));
        EXPECT_EQ(LoadedNumber(), "30") << "back on the last record";
        // With false as the last argument a step past the end still fails but shows no box, which
        // is why only two are counted below.
        EXPECT_FALSE(StepRecord(main, 5, false));
        return 0;
    });
    auto boxes = session.Host().Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Sie befinden sich am Anfang der Datei.");
    EXPECT_EQ(boxes[1].text, "Sie befinden sich am Ende der Datei.");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "Warnung (Datei)");
        EXPECT_EQ(box.kind, "error");
    }
}

TEST_F(RecordStepsTest, DeletingTheOnlyRecordEmptiesTheCollection) {
    Store("7");
    ASSERT_TRUE(RewindRecords(0));
    ASSERT_TRUE(StepRecord(0, 1, false));
    platform::ScriptedSession session("");
    // Starts as Failed so that the test cannot pass if the lambda is never run.
    DeleteOutcome outcome = DeleteOutcome::Failed;
    session.Run([&] {
        outcome = DeleteCurrentRecord(MakeMainWindow());
        return 0;
    });
    EXPECT_EQ(outcome, DeleteOutcome::CollectionEmptied);
    ASSERT_EQ(session.Host().Boxes().size(), 1u);
    EXPECT_EQ(session.Host().Boxes()[0].text, "Datensatz wurde gelöscht.");
    EXPECT_TRUE(CollectionEmpty(Program().collection));
}

TEST_F(RecordStepsTest, DeletingInTheMiddleLeavesAStepPossible) {
    Store("1");
    Store("2");
    Store("3");
    ASSERT_TRUE(RewindRecords(0));
    ASSERT_TRUE(StepRecord(0, 2, false));
    platform::ScriptedSession session("");
    DeleteOutcome outcome = DeleteOutcome::Failed;
    session.Run([&] {
        outcome = DeleteCurrentRecord(MakeMainWindow());
        return 0;
    });
    EXPECT_EQ(outcome, DeleteOutcome::RecordsRemain);
    EXPECT_FALSE(CollectionEmpty(Program().collection));
    // Asked with kAllRecords, the engine returns the number of records in position: three stored
    // less one deleted gives 2.
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    ASSERT_EQ(DbReadAt(Program().collection.Handle(), &count), kDbOk);
    EXPECT_EQ(count.position, 2u);
}

// No step lies between the two calls: the new record is the current one after storing, so the
// change hits it. One record with number 6 at the end shows that it was replaced, not added to.
TEST_F(RecordStepsTest, StoresAndChangesAreConfirmed) {
    platform::ScriptedSession session("");
    session.Run([&] {
        WindowHandle main = MakeMainWindow();
        Program().entry.Clear();
        std::strcpy(Program().entry.katalognummer, "5");
        StoreNewRecord(main);
        std::strcpy(Program().entry.katalognummer, "6");
        StoreChangedRecord(main);
        return 0;
    });
    auto boxes = session.Host().Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Datensatz wurde gespeichert.");
    EXPECT_EQ(boxes[1].text, "Datensatz wurde geändert.");
    ASSERT_TRUE(RewindRecords(0));
    ASSERT_TRUE(StepRecord(0, 1, false));
    EXPECT_EQ(LoadedNumber(), "6");
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    ASSERT_EQ(DbReadAt(Program().collection.Handle(), &count), kDbOk);
    EXPECT_EQ(count.position, 1u);
}

TEST_F(RecordStepsTest, AChosenPictureIsStoredWithTheEntry) {
    // The dialog has no control for the picture; the choice travels through the program state and
    // has to be set before the store click.
    Program().picture_chosen = true;
    Program().chosen_picture = "/bilder/posthorn.bmp";
    RunEntry("type 301 \"1\"\nclick 321\n");
    ASSERT_TRUE(RewindRecords(0));
    ASSERT_TRUE(StepRecord(0, 1, false));
    // Called for its side effect: it reloads the entry, so bild below comes from the record and
    // not from what the dialog left behind.
    LoadedNumber();
    EXPECT_STREQ(Program().entry.bild, "/bilder/posthorn.bmp");
}

// A failed count must not look like zero records, or an unreadable file would be treated as an
// empty one. The second check shows that a readable collection without records does report empty.
TEST_F(RecordStepsTest, ACountThatCannotBeReadIsNotTakenForAnEmptyCollection) {
    StampCollection unopened;  // names no file: the count cannot be read
    EXPECT_FALSE(CollectionEmpty(unopened));
    EXPECT_TRUE(CollectionEmpty(Program().collection));
}

TEST_F(RecordStepsTest, EngineFailuresAreShownWithTheirText) {
    // Closed behind the back of Program().collection, which keeps the old handle. The store then
    // fails in the engine, and a single box with the engine's error text appears in place of the
    // confirmation.
    DbClose(Program().collection.Handle());  // the handle no longer names a file
    platform::ScriptedSession session("");
    session.Run([&] {
        std::strcpy(Program().entry.katalognummer, "1");
        StoreNewRecord(MakeMainWindow());
        return 0;
    });
    ASSERT_EQ(session.Host().Boxes().size(), 1u);
    EXPECT_EQ(session.Host().Boxes()[0].caption, "Dateifehler");
    EXPECT_EQ(session.Host().Boxes()[0].text, "Unzulässige Parameter");
}

}  // namespace
