// The owner data block, the dialog DATEIDATEN and the displays of the owner
// data and the file facts, on real collections through the scripted backend.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "collections/collection_files.h"
#include "platform/core/window_system.h"
#include "tests/collections/collection_fixture.h"
#include "ui/program_state.h"

namespace {

using namespace collection_testing;

// One constant serves the brush given to the dialog and the colours expected of it, so the two
// cannot drift apart.
constexpr Colour kCyan = RgbColour(0, 255, 255);

// Turns the whole block into a string of its full size, zero bytes included. Comparing two such
// strings also finds leftovers behind a terminator, which a comparison as C strings would miss.
std::string Block(const OwnerDataBlock& block) {
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

// The single box a command showed.
platform::BoxRecord OnlyBox(const CommandRun& run) {
    // Reports a wrong count without leaving the function, as ASSERT cannot be used in one that
    // returns a value. Without a box an empty record is returned, so the caller's own checks still
    // run.
    EXPECT_EQ(run.boxes.size(), 1u);
    return run.boxes.empty() ? platform::BoxRecord{} : run.boxes.back();
}

// Starts each test with a collection DATEN of kind '3' that has "Vorher" as its Sammelgebiet and
// "Alt" as its Nachname. A write by the dialog shows as a change of these values and of the kind
// to '0'.
class OwnerDataTest : public CollectionFilesTest {
protected:
    void SetUp() override {
        CollectionFilesTest::SetUp();
        MakeCollection(Path("DATEN"), '3', "Vorher", "Alt");
    }

    // Opens DATEN and runs the dialog under `script`.
    CommandRun RunDialog(const std::string& script) {
        return Run(script, [] {
            OpenNamedCollection("DATEN");
            // A failing ASSERT leaves the lambda alone, not the test. The dialog is then not
            // opened, and the checks in the test go on with the run it gets back.
            ASSERT_TRUE(Program().collection.IsOpen());
            Program().edit_brush = MakeSolidBrush(kCyan);
            RunOwnerDataDialog(MainWindow());
            // The brush is needed while the dialog runs. Resetting the handle afterwards keeps the
            // shared program state from pointing to a deleted brush in later tests.
            DeleteBrush(Program().edit_brush);
            Program().edit_brush = 0;
            CloseCollection();
        });
    }
};

// --- the dialog -------------------------------------------------------------

TEST_F(OwnerDataTest, SavingStoresEachFieldInItsPlaceCutToItsLength) {
    // The id in front tells the fields apart, and with it each text has 44 characters, more than
    // the longest field takes. A text stored in the wrong place or cut at the wrong length changes
    // the block.
    const std::string long_text(40, 'x');
    std::string script;
    for (int id = 1200; id <= 1208; ++id)
        script += "type " + std::to_string(id) + " \"" + std::to_string(id) + long_text + "\"\n";
    const CommandRun run = RunDialog(script + "click 1211\n");
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.Saw("end DATEIDATEN 0"));
    EXPECT_TRUE(run.boxes.empty());

    OwnerDataBlock expected{};
    // Copies the first characters without a terminator, because the block starts out as zeros and
    // the rest of each field stays so. For 1201 with 7 characters the field holds "1201xxx".
    const auto fill = [&](char* field, int id, size_t characters) {
        std::memcpy(field, (std::to_string(id) + long_text).c_str(), characters);
    };
    fill(expected.sammelgebiet, 1200, 35);
    fill(expected.anrede, 1201, 7);
    fill(expected.vorname, 1202, 15);
    fill(expected.nachname, 1203, 25);
    fill(expected.strasse, 1204, 25);
    fill(expected.postleitzahl, 1205, 6);
    fill(expected.ort, 1206, 25);
    fill(expected.land, 1207, 20);
    fill(expected.telefon, 1208, 25);
    // The collection was made with kind '3'; saving in the dialog turns it into an own stock list.
    expected.list_kind = '0';
    const StoredArea area = ReadStoredArea(Path("DATEN"));
    EXPECT_EQ(area.length, 214);
    EXPECT_EQ(Block(area.block), Block(expected));
    // The block in memory has to match as well, so the program goes on with the data it has just
    // stored.
    EXPECT_EQ(Block(Program().collection.Owner()), Block(expected));
}

TEST_F(OwnerDataTest, WeiterWritesLikeSpeichernAndMakesAnOwnStockList) {
    // The collection is made anew for each button, so the second round starts from kind '3' and
    // "Vorher" again and cannot pass on what the first one wrote.
    for (const char* button : {"1211", "1210"}) {
        SCOPED_TRACE(button);
        MakeCollection(Path("DATEN"), '3', "Vorher", "Alt");
        const CommandRun run =
            RunDialog(std::string("type 1200 \"Briefmarken der Welt\"\nclick ") + button + "\n");
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(run.Saw("end DATEIDATEN 0"));
        // The other fields keep what the dialog showed of the stored block.
        OwnerDataBlock expected{};
        std::strcpy(expected.sammelgebiet, "Briefmarken der Welt");
        std::strcpy(expected.nachname, "Alt");
        expected.list_kind = '0';
        const StoredArea area = ReadStoredArea(Path("DATEN"));
        EXPECT_EQ(area.length, 214);
        EXPECT_EQ(Block(area.block), Block(expected));
    }
}

TEST_F(OwnerDataTest, ItOpensShowingTheStoredOwnerDataToBeChanged) {
    // The dumps come before any typing, so they show what the dialog itself filled in. Field 1208
    // is empty because DATEN was made without a telephone number.
    const CommandRun run = RunDialog("dump 1200\ndump 1203\ndump 1208\nkey ESCAPE\n");
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.Saw("text 1200 \"Vorher\""));
    EXPECT_TRUE(run.Saw("text 1203 \"Alt\""));
    EXPECT_TRUE(run.Saw("text 1208 \"\""));
}

TEST_F(OwnerDataTest, EscapeLeavesWithoutWritingAndEnterWritesLikeSpeichern) {
    // The round with ESCAPE has to come first: it expects the stored values still to be "Vorher"
    // and '3', which the round with ENTER then overwrites. The focus is set to an edit field so
    // that the keys do not act on a focused button.
    const CommandRun left = RunDialog("type 1200 \"Europa\"\nfocus 1203\nkey ESCAPE\n");
    ASSERT_TRUE(left.finished);
    EXPECT_TRUE(left.Saw("end DATEIDATEN 0"));
    EXPECT_STREQ(ReadStoredArea(Path("DATEN")).block.sammelgebiet, "Vorher");
    EXPECT_EQ(ReadStoredArea(Path("DATEN")).block.list_kind, '3') << "a filter list stays one";

    const CommandRun written = RunDialog("type 1200 \"Europa\"\nfocus 1203\nkey ENTER\n");
    ASSERT_TRUE(written.finished);
    EXPECT_STREQ(ReadStoredArea(Path("DATEN")).block.sammelgebiet, "Europa");
    EXPECT_EQ(ReadStoredArea(Path("DATEN")).block.list_kind, '0');
}

TEST_F(OwnerDataTest, HelpSendsCode12AndKeepsTheDialogOpen) {
    // The second click has to reach the same dialog after the help call. A single end line then
    // shows that help did not close it and that saving did.
    const CommandRun run = RunDialog("click 1209\nclick 1211\n");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(HelpCodes(), std::vector<int>{12});
    EXPECT_EQ(run.Count("end DATEIDATEN 0"), 1);
}

TEST_F(OwnerDataTest, AFailedWriteIsReportedAndTheDialogEndsAnyway) {
    const CommandRun run = Run("type 1200 \"Europa\"\nclick 1211\n", [] {
        // Gives the collection a handle behind which there is no file, so it counts as taken over
        // but the write fails. RunDialog is not used here, because it would open the real DATEN.
        Program().collection.Take(kHandleOfNoFile, "DATEN.ZBK", false);
        RunOwnerDataDialog(MainWindow());
        Program().collection.Close();
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(OnlyBox(run).caption, "Dateifehler");
    EXPECT_TRUE(run.Saw("end DATEIDATEN 0"));
}

TEST_F(OwnerDataTest, TheDialogIsCyanWithBlackLabelTexts) {
    // With an empty script nothing closes the dialog, so it is still there after Run returns and
    // its windows can be examined. That is why the brush is deleted at the end of the test and not
    // inside the lambda.
    platform::ScriptedSession session("");
    session.Run([] {
        MakeMainWindow();
        OpenNamedCollection("DATEN");
        Program().edit_brush = MakeSolidBrush(kCyan);
        RunOwnerDataDialog(MainWindow());
        return 0;
    });
    const platform::WindowObject* dialog = platform::TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FocusedWindow(), ControlHandle(dialog->handle, 1200));
    // Inside the frame only the client area shows.
    const dib::Image frame = session.Host().Snapshot(*platform::Find(ControlHandle(dialog->handle, 120)));
    // Masks out the top byte of the pixel, so that the three colour bytes alone are compared.
    EXPECT_EQ(frame.At(10, 10) & 0xFFFFFF, kCyan);
    const platform::ControlColours label =
        platform::AskControlColours(*platform::Find(ControlHandle(dialog->handle, 100)));
    EXPECT_EQ(label.text, RgbColour(0, 0, 0));
    EXPECT_EQ(label.background, kCyan);
    EXPECT_TRUE(label.has_brush);
    EXPECT_EQ(label.brush, kCyan);
    DeleteBrush(Program().edit_brush);
    Program().edit_brush = 0;
}

// --- reading and showing ----------------------------------------------------

TEST_F(OwnerDataTest, ReadingTakesAsMuchOfTheAreaAsTheBlockHolds) {
    // The four lengths cover no area at all, one shorter than the block, one of exactly its 214
    // bytes and one that is longer, of which the last two bytes are dropped.
    const struct {
        uint16_t stored;  // length of the area another program wrote
        size_t taken;     // bytes of it the block gets
    } cases[] = {{0, 0}, {100, 100}, {214, 214}, {216, 214}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string area(c.stored, '\0');
        // Fills the area with the letters A to Z over and over, so that a byte taken from a
        // shifted place shows in the comparison.
        for (size_t i = 0; i < area.size(); ++i) area[i] = static_cast<char>('A' + i % 26);
        const uint16_t handle = OpenPairDirectly(Path("FREMD"));
        RecordBuffer value{0, area.data(), c.stored, 0, 0};
        ASSERT_EQ(DbWriteInfo(handle, &value, kInfoUserData), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);

        // Fills the block with 'z' beforehand, so that bytes the read leaves alone are noticed.
        // With 100 stored bytes the block has to hold those 100 followed by 114 zeros.
        std::memset(&Program().collection.Owner(), 'z', sizeof Program().collection.Owner());
        bool read = false;
        const CommandRun run = Run("", [&] {
            Program().collection.Take(OpenPairDirectly(Path("FREMD")), "FREMD.ZBK", false);
            read = ReadOwnerData(MainWindow());
            EXPECT_EQ(Program().collection.Close(), kDbOk);
        });
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(read);
        EXPECT_TRUE(run.boxes.empty());
        EXPECT_EQ(Block(Program().collection.Owner()),
                  area.substr(0, c.taken) + std::string(214 - c.taken, '\0'));
    }
}

TEST_F(OwnerDataTest, AFailedReadIsReportedAndLeavesTheBlockEmpty) {
    std::memset(&Program().collection.Owner(), 'z', sizeof Program().collection.Owner());
    // Starts with the opposite of the expected result, so the check below fails if the call never
    // sets it.
    bool read = true;
    const CommandRun run = Run("", [&] {
        Program().collection.Take(kHandleOfNoFile, "DATEN.ZBK", false);
        read = ReadOwnerData(MainWindow());
        Program().collection.Close();
    });
    EXPECT_FALSE(read);
    EXPECT_EQ(OnlyBox(run).caption, "Dateifehler");
    EXPECT_EQ(Block(Program().collection.Owner()), std::string(214, '\0'));
}

TEST_F(OwnerDataTest, ListKindsHaveTheirDisplayNames) {
    // Besides the five valid kinds, the table tries '/' and '5', the characters directly before
    // '0' and after '4', as well as a zero byte and a letter. Each of them has an empty name.
    const struct {
        char kind;
        const char* name;
    } cases[] = {
        {'0', "eigene Bestandsliste"},
        {'1', "Angebotsliste-Verkauf"},
        {'2', "Angebotsliste-Tausch"},
        {'3', "Suchliste-Tausch"},
        {'4', "Suchliste-Ankauf"},
        {'5', ""},
        {'\0', ""},
        {'/', ""},
        {'A', ""},
    };
    // Prints the kind as a number, because a zero byte would not be readable in a failure message.
    for (const auto& c : cases) EXPECT_STREQ(ListKindName(c.kind), c.name) << static_cast<int>(c.kind);
}

TEST_F(OwnerDataTest, TheOwnerDataShowAllLabelsAndLineBreaksEvenWhenEmpty) {
    OwnerDataBlock full{};
    std::strcpy(full.sammelgebiet, "Europa");
    std::strcpy(full.anrede, "Herr");
    std::strcpy(full.vorname, "Hans");
    std::strcpy(full.nachname, "M\xFCller");
    std::strcpy(full.strasse, "Hauptstr. 1");
    std::strcpy(full.postleitzahl, "12345");
    std::strcpy(full.ort, "Berlin");
    std::strcpy(full.land, "Deutschland");
    std::strcpy(full.telefon, "030 123");
    // A field a foreign file left unterminated stays in its own place.
    OwnerDataBlock unterminated{};
    // Fills all 37 bytes and leaves no terminator. Read as a plain C string the field would run on
    // past its end; the expected text stops after 37 letters and has "Frau" in its own line.
    std::memset(unterminated.sammelgebiet, 'S', sizeof unterminated.sammelgebiet);
    std::strcpy(unterminated.anrede, "Frau");
    const struct {
        OwnerDataBlock block;
        std::string text;  // UTF-8
    } cases[] = {
        {OwnerDataBlock{}, "Sammelgebiet: \n\nAbsender:\n\n\n \n\n \n\n\n\nTelefon: "},
        {full,
         "Sammelgebiet: Europa\n\nAbsender:\n\nHerr\nHans M\xC3\xBCller\nHauptstr. 1\n12345 "
         "Berlin\n\nDeutschland\n\n"
         "Telefon: 030 123"},
        {unterminated,
         "Sammelgebiet: " + std::string(37, 'S') + "\n\nAbsender:\n\nFrau\n \n\n \n\n\n\nTelefon: "},
    };
    for (const auto& c : cases) {
        // Puts the block straight into the program state, so the display is tested without a file.
        // The ü is the single byte FC in the block and has to arrive in the box as the UTF-8 bytes
        // C3 BC.
        Program().collection.Owner() = c.block;
        const CommandRun run = Run("", ShowOwnerData);
        ASSERT_TRUE(run.finished);
        const platform::BoxRecord box = OnlyBox(run);
        EXPECT_EQ(box.kind, "information");
        EXPECT_EQ(box.caption, "Information (Datei)");
        EXPECT_EQ(box.text, c.text);
        EXPECT_NE(box.owner, 0u);
        // The box has an owner window, and that window is disabled while the box is open.
        EXPECT_FALSE(box.owner_enabled);
    }
}

TEST_F(OwnerDataTest, TheOwnerDataShownAfterOpeningAreTheStoredOnes) {
    const CommandRun run = Run("", [] {
        OpenNamedCollection("DATEN");
        ShowOwnerData();
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(OnlyBox(run).text, "Sammelgebiet: Vorher\n\nAbsender:\n\n\n Alt\n\n \n\n\n\nTelefon: ");
}

// --- file information -------------------------------------------------------

class FileInfoTest : public CollectionFilesTest {
protected:
    // Sets the creation time stamp in the data file header of `base`.
    static void SetCreated(const std::string& base, uint32_t time_value) {
        // Reads the whole header, changes the four bytes from offset 12 and writes it back, so the
        // other entries keep their values. The lowest byte goes first: 762868800, hexadecimal
        // 2D787440, is stored as 40 74 78 2D.
        const uint16_t handle = OpenPairDirectly(base);
        uint8_t info[kHeaderInfoLength];
        RecordBuffer value{0, info, sizeof info, 0, 0};
        ASSERT_EQ(DbReadInfo(handle, &value, kInfoHeader), kDbOk);
        for (int i = 0; i < 4; ++i) info[12 + i] = static_cast<uint8_t>(time_value >> (8 * i));
        ASSERT_EQ(DbWriteInfo(handle, &value, kInfoHeader), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
    }

    static void InsertRecords(const std::string& base, int count) {
        const uint16_t handle = OpenPairDirectly(base);
        RecordBuffer record{};
        ASSERT_EQ(DbAllocBuffer(handle, field::kDataFile, &record), kDbOk);
        // One buffer serves for all records; before each insert just the number is put in anew,
        // running from 1 to count.
        for (uint32_t number = 1; number <= static_cast<uint32_t>(count); ++number) {
            RecordBuffer value{0, &number, sizeof number, 0, 0};
            ASSERT_EQ(DbPutField(handle, field::kKatalognummer, &record, &value), kDbOk);
            ASSERT_EQ(DbInsert(handle, &record), kDbOk);
        }
        DbFreeBuffer(&record);
        ASSERT_EQ(DbClose(handle), kDbOk);
    }

    // Opens INFO through the program, unlike the two helpers above, which use the engine directly
    // and have closed the file again by then.
    std::string ShownInfo() {
        const CommandRun run = Run("", [] {
            OpenNamedCollection("INFO");
            ShowFileInfo();
            CloseCollection();
        });
        EXPECT_TRUE(run.finished);
        const platform::BoxRecord box = OnlyBox(run);
        EXPECT_EQ(box.kind, "information");
        EXPECT_EQ(box.caption, "Information (Datei)");
        return box.text;
    }
};

TEST_F(FileInfoTest, ANewCollectionShowsNoRecordsAndTheHeaderSizeAsItsSize) {
    MakeCollection(Path("INFO"), '0');
    SetCreated(Path("INFO"), 762868800);  // 5 March 1994, 12:00 UTC
    // The literal is split after the ß because an "e" following \x9F would be read as a further
    // hexadecimal digit.
    EXPECT_EQ(ShownInfo(),
              "Dateigr\xC3\xB6\xC3\x9F"
              "e: 512 Bytes\nDatens\xC3\xA4tze: 0\nErstellt am: 5.3.1994\nVorspann: 512 Bytes");
}

TEST_F(FileInfoTest, TheCreationDateIsTheEnginesLocalDateWithoutLeadingZeros) {
    const struct {
        uint32_t time_value;
        const char* date;
    } cases[] = {
        {1006516800, "23.11.2001"},
        {946683000, "1.1.2000"},  // 31 December 1999, 23:30 UTC: already the new year an hour east
    };
    MakeCollection(Path("INFO"), '0');
    for (const auto& c : cases) {
        SetCreated(Path("INFO"), c.time_value);
        // The label in front and the line break behind tie the date at both ends, so a leading
        // zero or anything added after the year fails.
        EXPECT_NE(ShownInfo().find(std::string("Erstellt am: ") + c.date + "\n"), std::string::npos)
            << c.date;
    }
}

TEST_F(FileInfoTest, RecordsCountAndGrowTheSize) {
    MakeCollection(Path("INFO"), '0');
    InsertRecords(Path("INFO"), 5);
    const std::string text = ShownInfo();
    // Each record takes its 130 bytes behind a 6-byte header; the size is
    // grouped and has its unit.
    EXPECT_EQ(text.substr(0, text.find("\nErstellt")),
              "Dateigr\xC3\xB6\xC3\x9F"
              "e: 1.192 Bytes\nDatens\xC3\xA4tze: 5");
    EXPECT_EQ(text.substr(text.rfind('\n')), "\nVorspann: 512 Bytes");
}

TEST_F(FileInfoTest, WithoutAnOpenCollectionAWarningIsShown) {
    const CommandRun run = Run("", ShowFileInfo);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_EQ(run.boxes[0].caption, "Warnung (Datei)");
    EXPECT_EQ(run.boxes[0].text,
              "Es wurde noch keine ZBK-Datei ge\xC3\xB6"
              "ffnet.");
}

// A failed read does not stop the display: the error box comes first and the information box
// follows, with zeros even in the date, which reads 0.0.0.
TEST_F(FileInfoTest, AHeaderThatCannotBeReadIsReportedAndShownAsZeros) {
    const CommandRun run = Run("", [] {
        Program().collection.Take(kHandleOfNoFile, "DATEN.ZBK", false);
        ShowFileInfo();
        Program().collection.Close();
    });
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[1].text,
              "Dateigr\xC3\xB6\xC3\x9F"
              "e: 0 Bytes\nDatens\xC3\xA4tze: 0\nErstellt am: 0.0.0\nVorspann: 0 Bytes");
}

}  // namespace
