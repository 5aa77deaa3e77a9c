// The menu commands as a collector uses them: each scenario runs the real
// program on the scripted backend in a scratch directory and checks the
// transcript, the message boxes and the files the commands leave on disk.
// Collections are prepared and read back behind the program's back with
// the engine, before and after a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stamps/amount_texts.h"

#include "engine/db.h"
#include "engine/host/sysfile.h"
#include "platform/scripted/session.h"
#include "records/owner_data.h"
#include "shell/program.h"
#include "stamps/stamp_dictionary.h"
#include "tests/engine/host_conditions.h"
#include "tests/support/other_program.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"
#include "ui/program_state.h"

namespace {

using testing_program::OtherProgramHolding;

namespace fs = std::filesystem;
using stamp_collections::Owner;
using stamp_collections::Pair;
using stamp_collections::StoredOwnerData;
using stamp_collections::StoredOwnerOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

// Drives the program's menu commands with scripts and checks the transcript, the message boxes and
// the files that remain. Collections are made, changed and read back directly through the engine,
// before and after a run, so the checks do not depend on the program's own display. Small helpers
// build the script text for opening and creating a collection, and the fixture supplies the
// scratch folder and the stamp dictionary. Most tests use RunProgram; the two about closing at the
// end start the session themselves, because the engine must not be shut down before they have
// looked at the result.
constexpr uint16_t kInfoHeader = 2;
// SetCreated reads and writes back this many header bytes as one block; the four bytes of the time
// stamp, from offset 12 to 15, lie within it.
constexpr size_t kHeaderInfoLength = 60;
constexpr size_t kCreatedOffset = 12;

// Refusal R1, as the transcript shows it.
const std::string kNoCollectionBox =
    "box error \"Hinweis\" \"Es wurde noch keine ZBK-Datei geöffnet.\\nÖffnen Sie zunächst eine mit Velmaro "
    "angelegte Datei.\" -> ok";

std::string FileBytes(const fs::path& path) {
    // A missing file reads as an empty string, so a comparison with bytes taken earlier also
    // notices a file that has vanished.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// --- collections behind the program's back ------------------------------------

void MakeCollection(const std::string& base, const OwnerDataBlock& block) {
    stamp_collections::MakeList(base, block, {});
}

// Gives the data file the creation time stamp `created`.
void SetCreated(const std::string& base, std::chrono::sys_seconds created) {
    Pair pair(base);
    ASSERT_EQ(pair.Status(), kDbOk) << base;
    uint8_t header[kHeaderInfoLength];
    // Points at the local array, so the engine call fills header directly and the later write
    // sends the same bytes back.
    RecordBuffer value{0, header, sizeof header, 0, 0};
    ASSERT_EQ(DbReadInfo(pair.Handle(), &value, kInfoHeader), kDbOk);
    // The stamp has 32 bits and counts seconds since 1970, as sys_seconds does.
    const auto seconds = static_cast<uint32_t>(created.time_since_epoch().count());
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01. The other header bytes go back as
    // they were read.
    for (int i = 0; i < 4; ++i) header[kCreatedOffset + i] = static_cast<uint8_t>(seconds >> (8 * i));
    ASSERT_EQ(DbWriteInfo(pair.Handle(), &value, kInfoHeader), kDbOk);
}

void InsertStamp(const std::string& base, uint32_t katalognummer) {
    Pair pair(base);
    ASSERT_EQ(pair.Status(), kDbOk) << base;
    // The buffer is allocated by the engine, filled, inserted and then freed, in that order; it
    // starts zeroed. Apart from katalognummer no field is set, as the tests need just an entry
    // that exists.
    RecordBuffer record{};
    ASSERT_EQ(DbAllocBuffer(pair.Handle(), field::kDataFile, &record), kDbOk);
    RecordBuffer number{0, &katalognummer, sizeof katalognummer, 0, 0};
    // EXPECT rather than ASSERT from here on, so that a failure still reaches the call that frees
    // the buffer.
    EXPECT_EQ(DbPutField(pair.Handle(), field::kKatalognummer, &record, &number), kDbOk);
    EXPECT_EQ(DbInsert(pair.Handle(), &record), kDbOk);
    DbFreeBuffer(&record);
}

// --- scripts -----------------------------------------------------------------

std::string OpenScript(const std::string& typed) { return "menu 112\ntype 101 \"" + typed + "\"\nclick 1\n"; }

// Builds the whole path through Neu: the name goes into field 401, click 1 leads on to the owner
// data, fields 1200 and 1203 take the area and the surname, and click 1211 finishes. The texts are
// put between quotes unchanged, so they must not contain a quote themselves.
std::string CreateScript(const std::string& typed, const std::string& sammelgebiet,
                         const std::string& nachname) {
    return "menu 111\ntype 401 \"" + typed + "\"\nclick 1\ntype 1200 \"" + sammelgebiet + "\"\ntype 1203 \"" +
           nachname + "\"\nclick 1211\n";
}

std::string LastCaption(const ProgramRun& run) {
    const std::vector<std::string> captions = LinesStartingWith(run, "caption ");
    // Without any caption line the result is empty, which fails a comparison instead of reading
    // the back of an empty list.
    return captions.empty() ? std::string() : captions.back();
}

// Gives each test a scratch folder of its own. Tests use plain names such as LISTE.ZBK in it, and
// Here() where the program shows a full path.
class MenuScenarioTest : public testing::Test {
protected:
    void SetUp() override {
        // The program registers it at its first start; collections may be
        // made before that.
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            // Registration has to come before the first MakeCollection, and an earlier test in
            // this process may already have done it.
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
    }

    // Resolves symbolic links, since message texts with a path are compared exactly.
    fs::path Here() const { return fs::canonical(scratch_.Path()); }

    ScratchDirectory scratch_{"velmaro-menu"};
};

// --- Datei, Neu -------------------------------------------------------------

TEST_F(MenuScenarioTest, NewCreatesThePairUnderTheZbkNameAndStoresTheOwnerData) {
    // The typed extension .DAT must be replaced by .ZBK. The closing menu 171 shows that Neu makes
    // the pair but does not open it.
    const ProgramRun run =
        RunProgram(CreateScript("LISTE.DAT", "Deutschland", "Meier") + "caption\nmenu 171\n");
    EXPECT_EQ(run.exit_code, 0);
    // The owner data dialog opens inside the first one and ends before it, hence the order of the
    // two end lines.
    EXPECT_THAT(run.transcript,
                ElementsAre("caption \"VELMARO\"", "dialog ANLEGEN \"Datei anlegen\"",
                            "dialog DATEIDATEN \"Dateidaten eingeben...\"", "end DATEIDATEN 0",
                            "end ANLEGEN 1", "caption \"VELMARO\"", kNoCollectionBox));
    EXPECT_TRUE(fs::is_regular_file("LISTE.ZBK"));
    EXPECT_TRUE(fs::is_regular_file("LISTE.IDX"));
    EXPECT_FALSE(fs::exists("LISTE.DAT"));

    const StoredOwnerData stored = StoredOwnerOf("LISTE");
    EXPECT_EQ(stored.length, sizeof(OwnerDataBlock));
    const OwnerDataBlock expected = Owner("Deutschland", "Meier", '0');
    // Compares every byte of the block, including those behind the end of each text, so leftovers
    // in unused space fail as well.
    EXPECT_EQ(std::memcmp(&stored.block, &expected, sizeof expected), 0)
        << stored.block.sammelgebiet << "/" << stored.block.nachname << "/" << stored.block.list_kind;
}

TEST_F(MenuScenarioTest, NewLeftWithoutOwnerDataStillMakesAnOwnStockList) {
    // ESCAPE leaves the owner data dialog without entries. The list is then opened and the dialog
    // called again to show what was stored.
    const ProgramRun run = RunProgram("menu 111\ntype 401 \"LEER\"\nclick 1\nkey ESCAPE\n" +
                                      OpenScript("LEER") + "menu 170\ndump 1200\nkey ESCAPE\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "end DATEIDATEN"),
                ElementsAre("end DATEIDATEN 0", "end DATEIDATEN 0"));
    // Area and surname are empty but their commas stay, and the kind is still the own stock list.
    EXPECT_EQ(LastCaption(run), "caption \"LEER.ZBK, , eigene Bestandsliste, \"");
    EXPECT_THAT(LinesStartingWith(run, "text 1200"), ElementsAre("text 1200 \"\""));
    const StoredOwnerData stored = StoredOwnerOf("LEER");
    EXPECT_EQ(stored.length, sizeof(OwnerDataBlock));
    EXPECT_EQ(stored.block.list_kind, '0');
}

TEST_F(MenuScenarioTest, NewRefusesAnEmptyNameAndKeepsTheDialogOpenForHilfeAndAbbrechen) {
    // Click 1 with no name brings the message, click 520 the help page and click 2 the end; the
    // later two work only if the dialog stayed open after the refusal.
    const ProgramRun run = RunProgram("menu 111\nclick 1\nclick 520\nclick 2\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.transcript, ElementsAre("caption \"VELMARO\"", "dialog ANLEGEN \"Datei anlegen\"",
                                            "box error \"\" \"Es wurde kein Dateiname eingegeben.\" -> ok",
                                            "help 9101", "end ANLEGEN 2"));
    EXPECT_THAT(LinesStartingWith(run, "dialog DATEIDATEN"), testing::IsEmpty());
    // Lists the folder itself, so a file under an unexpected name would be found too.
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(Here()))
        entries.push_back(entry.path().filename().string());
    EXPECT_THAT(entries, ElementsAre("config"));  // the profile's folder, nothing else
}

// --- Datei, Öffnen ------------------------------------------------------------

TEST_F(MenuScenarioTest, OpenFindsAPairMadeByNewUnderItsLowerCaseName) {
    // Creating and opening are separate runs, so the second has nothing to go by but the files on
    // disk.
    ASSERT_EQ(RunProgram(CreateScript("LISTE", "Deutschland", "Meier")).exit_code, 0);
    const ProgramRun run = RunProgram(OpenScript("liste") + "menu 171\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(LastCaption(run), "caption \"LISTE.ZBK, Deutschland, eigene Bestandsliste, Meier\"");
    // Empty fields leave their blanks and line breaks in the text: the blank before Meier is the
    // one that follows an empty first name.
    EXPECT_THAT(
        LinesStartingWith(run, "box "),
        ElementsAre("box information \"Information (Datei)\" \"Sammelgebiet: Deutschland\\n\\nAbsender:"
                    "\\n\\n\\n Meier\\n\\n \\n\\n\\n\\nTelefon: \" -> ok"));
}

TEST_F(MenuScenarioTest, OpenNamesAFilterFilesKindInTheCaption) {
    // List kind '3' appears in the caption as Suchliste-Tausch, where '0' gives eigene
    // Bestandsliste.
    MakeCollection("SUCHE", Owner("Europa", "Schulz", '3'));
    const ProgramRun run = RunProgram(OpenScript("SUCHE"));
    EXPECT_EQ(LastCaption(run), "caption \"SUCHE.ZBK, Europa, Suchliste-Tausch, Schulz\"");
    EXPECT_TRUE(run.boxes.empty());
}

TEST_F(MenuScenarioTest, OpenClosesTheOpenCollectionEvenWhenTheBoxIsThenCancelled) {
    MakeCollection("ERSTE", Owner("Europa", "Meier", '0'));
    // The box is cancelled with click 2. The script then asks for the caption and uses menu 171,
    // which both show that ERSTE is no longer open.
    const ProgramRun run = RunProgram(OpenScript("ERSTE") + "menu 112\nclick 2\ncaption\nmenu 171\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(
        LinesStartingWith(run, "caption "),
        ElementsAre("caption \"VELMARO\"", "caption \"ERSTE.ZBK, Europa, eigene Bestandsliste, Meier\"",
                    "caption \"VELMARO\"", "caption \"VELMARO\"", "caption \"VELMARO\""));
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kNoCollectionBox));
}

TEST_F(MenuScenarioTest, OpenRefusesACollectionThatAnotherProgramHoldsAndLeavesItAsItIs) {
    MakeCollection("BELEGT", Owner("Europa", "Meier", '0'));
    // The other program must hold the pair until the last check, so the object lives to the end of
    // the test.
    OtherProgramHolding other((Here() / "BELEGT").string());
    ASSERT_TRUE(other.Holding());
    // Taken while the other program already holds the pair, so that anything its opening wrote is
    // not blamed on the run below.
    const std::string data = FileBytes("BELEGT.ZBK"), index = FileBytes("BELEGT.IDX");

    const ProgramRun run = RunProgram(OpenScript("BELEGT") + "menu 171\n");
    EXPECT_EQ(run.exit_code, 0);
    // The second box comes from menu 171: after the refusal no collection is open.
    EXPECT_THAT(
        LinesStartingWith(run, "box "),
        ElementsAre("box error \"Dateifehler\" \"Die Datei wird von einem anderen Programm benutzt.\" -> ok",
                    kNoCollectionBox));
    EXPECT_EQ(LastCaption(run), "caption \"VELMARO\"");
    EXPECT_EQ(FileBytes("BELEGT.ZBK"), data);
    EXPECT_EQ(FileBytes("BELEGT.IDX"), index);
}

TEST_F(MenuScenarioTest, OpenReportsADamagedCollectionAndTheProgramGoesOn) {
    const std::string wrong_format = "Falsches Dateiformat oder Datei verschlüsselt";
    // Each case names the byte to damage and the message it must lead to.
    const struct {
        size_t place;
        std::string text;
    } cases[] = {
        {0, wrong_format},  // the signature
        {3, wrong_format},
        // The entry count: the entry table it names runs past the file.
        {56, "Es konnten nicht alle Daten gelesen oder geschrieben werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        // Every round starts from a sound pair, so exactly one byte is wrong.
        MakeCollection("KAPUTT", Owner("Europa", "Meier", '0'));
        std::string damaged = FileBytes("KAPUTT.ZBK");
        // XOR with 0xFF flips all eight bits, so the byte differs from the old one whatever its
        // value was: 0x00 becomes 0xFF.
        damaged[c.place] = static_cast<char>(damaged[c.place] ^ 0xFF);
        std::ofstream("KAPUTT.ZBK", std::ios::binary) << damaged;

        // Opening and closing the about box after the error shows that the program still takes
        // commands.
        const ProgramRun run = RunProgram(OpenScript("KAPUTT") + "menu 116\nclick 1\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "box "),
                    ElementsAre("box error \"Dateifehler\" \"" + c.text + "\" -> ok"));
        EXPECT_EQ(LastCaption(run), "caption \"VELMARO\"");
        EXPECT_THAT(LinesStartingWith(run, "end AboutBox"), ElementsAre("end AboutBox 1"));
        // The refused file must be left byte for byte as it was, with no attempt at a repair.
        EXPECT_EQ(FileBytes("KAPUTT.ZBK"), damaged);
        fs::remove("KAPUTT.ZBK");
        fs::remove("KAPUTT.IDX");
    }
}

// --- Datei, Löschen -----------------------------------------------------------

TEST_F(MenuScenarioTest, DeleteRemovesBothFilesOnlyOnYes) {
    const std::string question =
        "box question \"Warnung\" \"Datei " + (Here() / "ALT.ZBK").string() + " wirklich löschen?\" -> ";
    const struct {
        const char* actions;  // in the file box; list line 0 is ALT.ZBK, the only match
        // One expected message for each answer; cancelling the file box asks no question, so that
        // list is empty.
        std::vector<std::string> boxes;
        bool deleted;
    } cases[] = {
        {"select 102 0\nanswer no\nclick 1\n", {question + "no"}, false},
        {"select 102 0\nanswer yes\nclick 1\n", {question + "yes"}, true},
        {"click 2\n", {}, false},
    };
    // The script sets the answer before click 1, because the question appears while that click is
    // still being handled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        MakeCollection("ALT", Owner("Europa", "Meier", '0'));
        const ProgramRun run = RunProgram(std::string("menu 114\n") + c.actions);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAreArray(c.boxes));
        // Both files share one fate: a .ZBK or .IDX left alone would fail one of these two checks.
        EXPECT_EQ(fs::exists("ALT.ZBK"), !c.deleted);
        EXPECT_EQ(fs::exists("ALT.IDX"), !c.deleted);
    }
}

TEST_F(MenuScenarioTest, DeleteRefusesACollectionThatAnotherProgramHoldsAndLeavesBothFiles) {
    MakeCollection("BELEGT", Owner("Europa", "Meier", '0'));
    // The entry has to be stored before the other program takes hold of the pair.
    InsertStamp("BELEGT", 1);
    OtherProgramHolding other((Here() / "BELEGT").string());
    ASSERT_TRUE(other.Holding());
    const std::string data = FileBytes("BELEGT.ZBK"), index = FileBytes("BELEGT.IDX");

    const ProgramRun run = RunProgram("menu 114\ntype 101 \"BELEGT\"\nanswer yes\nclick 1\n");
    EXPECT_EQ(run.exit_code, 0);
    // The question comes first and is answered yes; only the deletion itself meets the other
    // program.
    EXPECT_THAT(
        LinesStartingWith(run, "box "),
        ElementsAre(
            "box question \"Warnung\" \"Datei " + (Here() / "BELEGT.ZBK").string() +
                " wirklich löschen?\" -> yes",
            "box error \"Dateifehler\" \"Die Datei wird von einem anderen Programm benutzt.\" -> ok"));
    EXPECT_EQ(FileBytes("BELEGT.ZBK"), data);
    EXPECT_EQ(FileBytes("BELEGT.IDX"), index);
}

TEST_F(MenuScenarioTest, DeleteOnAReadOnlyMediumSaysSoAndLeavesBothFiles) {
    enginetest::ScratchMount medium(Here() / "CD", "1m");
    // Mounting needs rights that not every machine grants, so the test is skipped there rather
    // than failed.
    if (!medium.mounted()) GTEST_SKIP() << "no file system can be mounted here";
    MakeCollection("CD/ALT", Owner("Europa", "Meier", '0'));
    // Must follow MakeCollection, which could not write to the medium afterwards.
    ASSERT_TRUE(medium.MakeReadOnly());

    const ProgramRun run = RunProgram("menu 114\ntype 101 \"CD/ALT\"\nanswer yes\nclick 1\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre("box question \"Warnung\" \"Datei " + (Here() / "CD" / "ALT.ZBK").string() +
                                " wirklich löschen?\" -> yes",
                            "box error \"Dateifehler\" \"Der Datenträger ist schreibgeschützt.\" -> ok"));
    EXPECT_TRUE(fs::exists("CD/ALT.ZBK"));
    EXPECT_TRUE(fs::exists("CD/ALT.IDX"));
}

// --- Sonstiges, Datenbank -----------------------------------------------------

TEST_F(MenuScenarioTest, ReadOwnerDataShowsTheStoredBlockWithAllLabels) {
    // Every text field is filled, so a label or line that is dropped or out of order changes the
    // message.
    OwnerDataBlock block = Owner("Briefmarken Europa", "Meier", '0');
    std::strcpy(block.anrede, "Herr");
    std::strcpy(block.vorname, "Karl");
    // Split before the e, which is a hex digit and would be taken into the escape \xDF. The escape
    // in Köln needs no split, because l is not a hex digit.
    std::strcpy(block.strasse,
                "Hauptstra\xDF"
                "e 5");
    std::strcpy(block.postleitzahl, "12345");
    std::strcpy(block.ort, "K\xF6ln");
    std::strcpy(block.land, "Deutschland");
    std::strcpy(block.telefon, "0221 123456");
    MakeCollection("VOLL", block);

    const ProgramRun run = RunProgram(OpenScript("VOLL") + "menu 171\n");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_EQ(run.boxes[0].caption, "Information (Datei)");
    // The block holds CP1252 bytes while the message is UTF-8, so this also checks the conversion
    // of ß and ö.
    EXPECT_EQ(
        run.boxes[0].text,
        "Sammelgebiet: Briefmarken Europa\n\nAbsender:\n\nHerr\nKarl Meier\nHauptstraße 5\n12345 Köln\n\n"
        "Deutschland\n\nTelefon: 0221 123456");
}

TEST_F(MenuScenarioTest, WriteOwnerDataMakesAFilterFileAnOwnStockListAndRenamesTheCaption) {
    MakeCollection("SUCHE", Owner("Europa", "Schulz", '3'));
    // Changes two owner fields of an open filter file; menu 171 then reads the stored block back
    // within the same run.
    const ProgramRun run = RunProgram(
        OpenScript("SUCHE") + "menu 170\ntype 1200 \"Asien\"\ntype 1203 \"Krause\"\nclick 1211\nmenu 171\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "caption "),
                ElementsAre("caption \"VELMARO\"", "caption \"SUCHE.ZBK, Europa, Suchliste-Tausch, Schulz\"",
                            "caption \"SUCHE.ZBK, Asien, eigene Bestandsliste, Krause\""));
    EXPECT_THAT(LinesStartingWith(run, "end DATEIDATEN"), ElementsAre("end DATEIDATEN 0"));
    ASSERT_EQ(run.boxes.size(), 1u);
    // Looks at the first line of the message alone, the part up to the first line break.
    EXPECT_EQ(run.boxes[0].text.substr(0, run.boxes[0].text.find('\n')), "Sammelgebiet: Asien");

    const StoredOwnerData stored = StoredOwnerOf("SUCHE");
    const OwnerDataBlock expected = Owner("Asien", "Krause", '0');
    // Beyond the two new texts the kind must have changed from '3' to '0'; Owner sets it in the
    // expected block.
    EXPECT_EQ(std::memcmp(&stored.block, &expected, sizeof expected), 0);
}

TEST_F(MenuScenarioTest, FileInformationOfANewCollectionShowsNoRecordsAndTheCreationDate) {
    ASSERT_EQ(RunProgram(CreateScript("NEU", "Europa", "Meier")).exit_code, 0);
    using namespace std::chrono;
    // Noon UTC keeps the date at 5 March for local times from twelve hours behind UTC to just
    // under twelve hours ahead, so the machine's time zone seldom matters.
    SetCreated("NEU", sys_days{year{2026} / March / 5} + hours{12});

    const ProgramRun run = RunProgram(OpenScript("NEU") + "menu 172\n");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_EQ(run.boxes[0].caption, "Information (Datei)");
    // An empty collection is its header: size and header size agree.
    EXPECT_EQ(run.boxes[0].text,
              "Dateigröße: 512 Bytes\nDatensätze: 0\nErstellt am: 5.3.2026\nVorspann: 512 Bytes");
}

TEST_F(MenuScenarioTest, FileInformationWithoutACollectionWarns) {
    const ProgramRun run = RunProgram("menu 172\n");
    // The caption and the text differ from the box that menu 171 shows in the same situation.
    EXPECT_THAT(
        run.transcript,
        ElementsAre("box error \"Warnung (Datei)\" \"Es wurde noch keine ZBK-Datei geöffnet.\" -> ok"));
}

// --- Bearbeiten and Report: the refusals of an open collection -------------------

TEST_F(MenuScenarioTest, AnEmptyCollectionRefusesBrowsingAndReports) {
    MakeCollection("LEER", Owner("Europa", "Meier", '0'));
    const ProgramRun run =
        RunProgram(OpenScript("LEER") + "menu 122\nmenu 123\nmenu 127\nmenu 128\nmenu 129\nmenu 130\n");
    EXPECT_EQ(run.exit_code, 0);
    // Browsing and reports give the same text under different captions, so the two expected boxes
    // are kept apart.
    const std::string for_browsing = "box error \"Hinweis\" \"Die Datei ist noch leer.\" -> ok";
    const std::string for_reports = "box error \"Fehler (Datei)\" \"Die Datei ist noch leer.\" -> ok";
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre(for_browsing, for_browsing, for_reports, for_reports, for_reports, for_reports));
    // The one dialog is the file box that opened the collection; none of the six commands got as
    // far as a dialog.
    EXPECT_THAT(LinesStartingWith(run, "dialog "), ElementsAre("dialog DlgOpenBox \"Datei öffnen\""));
}

TEST_F(MenuScenarioTest, AReportOnAFilterFileIsRefusedAndItsKindStays) {
    MakeCollection("ANGEBOT", Owner("Europa", "Meier", '1'));
    // With an entry in the list, the refusal cannot be the one for an empty file, which the test
    // before this covers.
    InsertStamp("ANGEBOT", 4711);
    const ProgramRun run = RunProgram(OpenScript("ANGEBOT") + "menu 127\nmenu 128\nmenu 129\nmenu 130\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::string refusal =
        "box error \"Hinweis\" \"Filterdateien können nicht berechnet werden.\" -> ok";
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(refusal, refusal, refusal, refusal));
    EXPECT_EQ(LastCaption(run), "caption \"ANGEBOT.ZBK, Europa, Angebotsliste-Verkauf, Meier\"");
    // Read from disk after the run, since the caption shows just what the program holds in memory.
    EXPECT_EQ(StoredOwnerOf("ANGEBOT").block.list_kind, '1');
}

// --- Sonstiges, GRAFIK ----------------------------------------------------------

TEST_F(MenuScenarioTest, TheSchalterItemIsCheckedWhileGraphicsAreOn) {
    // Click 1121 switches graphics off and 1120 switches them on again. Click 1123 in between
    // leaves the dialog without a change, so the third state must equal the second.
    const ProgramRun run = RunProgram(
        "menustate 173\nmenu 173\nclick 1121\nmenustate 173\nmenu 173\ndump 1122\nclick 1123\nmenustate 173\n"
        "menu 173\nclick 1120\nmenustate 173\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "menu "),
                ElementsAre("menu 173 \"&Schalter\" checked", "menu 173 \"&Schalter\"",
                            "menu 173 \"&Schalter\"", "menu 173 \"&Schalter\" checked"));
    EXPECT_THAT(LinesStartingWith(run, "text "), ElementsAre("text 1122 \"ausgeschaltet\""));
}

// The size of titel.rle as the picture information groups it.
std::string TitleFileBytes() {
    // Read from the file at run time, so the expected text follows when the picture is replaced by
    // one of another size.
    return GroupedCount(static_cast<int64_t>(std::filesystem::file_size(VELMARO_RESOURCES_DIR "/titel.rle")));
}

TEST_F(MenuScenarioTest, PictureInformationAfterStartNamesTheTitlePicture) {
    const ProgramRun run = RunProgram("menu 174\n");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_EQ(run.boxes[0].caption, "Information - Bild");
    // VELMARO_RESOURCES_DIR is a string literal and joins its neighbours at compile time; the size
    // is added at run time.
    EXPECT_EQ(run.boxes[0].text,
              "Name: " VELMARO_RESOURCES_DIR
              "/titel.rle\nFormat: BMP (RLE)\nBildbreite: 640 Pixel\nBildhöhe: 480 Pixel\nFarbtiefe: 8 "
              "Bit\nDateigröße: " +
                  std::string(TitleFileBytes()) + " Bytes\nGezeigt: 640 x 480 Pixel");
}

// --- Datei, Ende and context help ---------------------------------------------------

TEST_F(MenuScenarioTest, EndWithAnOpenCollectionClosesItProperly) {
    MakeCollection("OFFEN", Owner("Europa", "Meier", '0'));
    // Run without RunProgram, whose engine shutdown afterwards would close
    // the collection whatever Ende did.
    platform::ScriptedSession session(OpenScript("OFFEN") + "menu 115\nmenu 116\n");
    // ProgramScope lives inside the function that runs, so the program's state is gone before the
    // pair is examined.
    const ProgramRun run{session.Run([] {
                             const ProgramScope program;
                             return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}});
                         }),
                         session.Host().Transcript(), session.Host().Boxes()};
    EXPECT_EQ(run.exit_code, 0);
    // The program ended at Ende: the about box was never reached.
    EXPECT_THAT(LinesStartingWith(run, "dialog "), ElementsAre("dialog DlgOpenBox \"Datei öffnen\""));
    EXPECT_THAT(LinesStartingWith(run, "help "), ElementsAre("help quit"));
    {
        // Checked before anything else could close it: no open mark is left.
        Pair pair("OFFEN");
        // A collection that was not closed properly opens with kDbCheckValueError instead, as the
        // next test shows.
        EXPECT_EQ(pair.Status(), kDbOk);
    }
    // Done by hand here, after the check, because RunProgram did not do it.
    DbShutdown();
}

// A close that the disk refuses at Ende or at the window's close box is
// told, and the collection keeps the mark that offers the repair next time.
TEST_F(MenuScenarioTest, ACloseTheDiskRefusesAtTheEndIsTold) {
    // The program state outlives the run, so that what the run left open
    // is closed only after the writes are counted.
    const auto run = [](const std::string& script, uint64_t& writes) {
        // Declared before the session and outside the function it runs, so it is destroyed when
        // the lambda returns, after the writes have been counted.
        const ProgramScope program;
        platform::ScriptedSession session(script);
        const uint64_t before = SysCounters().writes;
        ProgramRun outcome{session.Run([] {
                               return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, "OFFEN.ZBK"});
                           }),
                           session.Host().Transcript(), session.Host().Boxes()};
        // The difference covers this run alone; the engine's counter goes on from whatever earlier
        // work left in it.
        writes = SysCounters().writes - before;
        return outcome;
    };
    for (const char* ending : {"menu 115\n", "quit\n"}) {
        SCOPED_TRACE(ending);
        // The round before left its pair with the open mark, so both files are removed before a
        // new pair is made.
        for (const char* file : {"OFFEN.ZBK", "OFFEN.IDX"}) fs::remove(file);
        MakeCollection("OFFEN", Owner("Europa", "Meier", '0'));
        // The writes the start and the open make, counted on a run that
        // ends with the collection still open.
        uint64_t opening = 0, ending_writes = 0;
        // This script ends without a closing command, so the count holds the start and the opening
        // but none of the writes of a close.
        run("caption\n", opening);
        // Closes what the counting run left open, so that the pair can be made again and the next
        // run starts from the same state.
        DbShutdown();
        MakeCollection("OFFEN", Owner("Europa", "Meier", '0'));

        // The first write after the opening is the one to fail: if the start and the opening took
        // 7 writes, the eighth is refused, and that belongs to the close.
        SysArmFault(SysCall::Write, opening + 1, true);
        const ProgramRun ended = run(ending, ending_writes);
        // Asked before the fault is disarmed, so that the answer still belongs to this run.
        const bool struck = SysFaultStruck();
        SysDisarmFault();
        DbShutdown();
        // Without this check the test could not tell a handled fault from one that was never
        // reached.
        EXPECT_TRUE(struck);
        // The program still ends with 0; the failure is told in the box, not in the exit code.
        EXPECT_EQ(ended.exit_code, 0);
        EXPECT_THAT(
            LinesStartingWith(ended, "box "),
            ElementsAre("box error \"Dateifehler\" \"Ein-/Ausgabefehler des Datentr\xC3\xA4gers.\" -> ok"));
        Pair pair("OFFEN");
        // The mark is still set, because the close that should have removed it could not write.
        EXPECT_EQ(pair.Status(), kDbCheckValueError);
    }
}

TEST_F(MenuScenarioTest, F1OnAMenuItemShowsThatCommandsPageAndRunsNothing) {
    struct Case {
        int command;
        const char* help;
    };
    // Several commands share a page: 163 and 164 both lead to 9510, and 115 and 201 both to 9000.
    const Case cases[] = {{111, "help 9101"}, {112, "help 9102"}, {121, "help 9201"}, {123, "help 9204"},
                          {130, "help 9600"}, {152, "help 9400"}, {161, "help 9500"}, {172, "help 9560"},
                          {173, "help 9570"}, {163, "help 9510"}, {164, "help 9510"}, {115, "help 9000"},
                          {201, "help 9000"}};
    for (const Case& c : cases) {
        // A click afterwards is an ordinary click: no help mode was entered.
        const ProgramRun run = RunProgram("menuhelp " + std::to_string(c.command) + "\nlclick\n");
        EXPECT_EQ(run.exit_code, 0);
        // The help line is the whole transcript, so neither the command nor the click afterwards
        // opened a dialog, a box or another page.
        EXPECT_THAT(run.transcript, ElementsAre(c.help)) << c.command;
    }
}

}  // namespace
