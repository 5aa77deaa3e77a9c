// CSV export and import in the stamp core: the round trip in both forms, a
// table of awkward and hostile files, and an import undone when it fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/db_check.h"
#include "engine/host/sysfile.h"
#include "stamps/csv_export.h"
#include "stamps/csv_import.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "tests/engine/host_conditions.h"
#include "tests/stamps/stamp_core_test.h"

namespace {

// Runs the CSV export and import of the stamp core against real collections and against file texts
// written out here. Entries are built field by field from texts that must fit their fields,
// stored, exported to a string, parsed by PlanCsvImport into good and rejected rows, and stored
// again by StoreCsvEntries. Two entries are compared as one joined text of their fields. The later
// tests make the storing fail part way and require that the collection then reads as it did
// before.
StampEntry Entry(const char* number, const char* kennung, const char* erhaltung, const char* menge,
                 const char* kennzeichen, const char* katalog, const char* einkauf, const char* verkauf,
                 const char* bild) {
    StampEntry entry{};
    std::strcpy(entry.katalognummer, number);
    std::strcpy(entry.kennung, kennung);
    std::strcpy(entry.erhaltung, erhaltung);
    std::strcpy(entry.menge, menge);
    std::strcpy(entry.kennzeichen, kennzeichen);
    std::strcpy(entry.katalogpreis, katalog);
    std::strcpy(entry.einkaufspreis, einkauf);
    std::strcpy(entry.verkaufspreis, verkauf);
    std::strcpy(entry.bild, bild);
    return entry;
}

// Joins the fields in the order of StampFields, with a bar after each. This is not the order of
// Entry's parameters: Kennzeichen is the fifth argument there but comes after the three prices
// here. The expected texts in the tables below follow this order.
std::string Texts(const StampEntry& entry) {
    std::string texts;
    for (const StampField& field : StampFields()) texts += std::string(FieldText(entry, field)) + "|";
    return texts;
}

class CsvTest : public StampCoreTest {
protected:
    // Reads the whole collection from its start as joined texts, in the collection's current step
    // order. Two results are equal only if the entries also come in the same order.
    std::vector<std::string> Stored(StampCollection& collection) {
        std::vector<std::string> stored;
        EXPECT_EQ(RewindEntries(collection), kDbOk);
        // The step comes before the load, so the first step after rewinding has to land on the
        // first entry. Any other result than kRead, a failure as well as the end, finishes the
        // walk.
        while (StepEntries(collection, 1).result == StepResult::kRead) {
            StampEntry entry{};
            EXPECT_EQ(LoadEntry(collection.Handle(), collection.Main(), entry), kDbOk);
            stored.push_back(Texts(entry));
        }
        return stored;
    }
    std::string Export(CsvForm form) {
        std::string bytes;
        // The export hands out its text in pieces. They are put together in the order they arrive,
        // and returning true tells the export that the piece was taken.
        const CsvExportRun run = ExportCsv(collection_, form, [&](std::string_view piece) {
            bytes += piece;
            return true;
        });
        EXPECT_TRUE(run.Complete());
        return bytes;
    }
};

// Every condition, umlauts and ß, quotes and both separators in texts,
// CP1252's own characters (€, „), empty fields, the largest values.
const std::vector<StampEntry> kAwkward = {
    Entry("0", "", "", "", "", ".00", ".00", ".00", "\xF8"),
    Entry("4294967295",
          "Gr\xFC\xDF"
          "e;,",
          "8", "99999999", "ABCDEFG", "999999.99", "123456.", "0.5", "/bilder/\x80 \x84Marke\x93.bmp"),
    Entry("17", "\"Zitat\"", "0", "1", "GV", "12.50", "3.5", ".5", "\xF8"),
    Entry("17", "\xC4hre", "1", " 3 ", "T", "1.00", "2.", "3.0", "\xF8"),
    Entry("18", "a\"b;c", "2", "", "", ".00", ".00", ".00", "C:;x,y\"z"),
    Entry("19", "Posthorn", "3", "2", "A", ".00", ".00", ".00", "\xF8"),
    Entry("20", "x", "4", "", "", ".00", ".00", ".00", "\xF8"),
    Entry("21", "x", "5", "", "", ".00", ".00", ".00", "\xF8"),
    Entry("22", "x", "6", "", "", ".00", ".00", ".00", "\xF8"),
    Entry("23", "x", "7", "", "", ".00", ".00", ".00", "\xF8"),
    // Every text at its width, each character one that takes the most room.
    Entry("24", "\x80\"\x80\"\x80\"\x80\"", "5", "12345678", "ABCDEFG", "999999.99", "999999.99", "999999.99",
          "\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\""
          "\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\"\x80\""
          "\x80\"\x80\"\x80\""),
};

TEST_F(CsvTest, ARoundTripInEitherFormGivesBackEveryEntryFieldForField) {
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "QUELLE"));
    for (const StampEntry& entry : kAwkward) ASSERT_EQ(InsertEntry(collection_, entry), kDbOk);
    // The entries are read back from the collection and not taken from kAwkward, since the walk
    // need not follow the order of insertion.
    const std::vector<std::string> source = Stored(collection_);
    for (const CsvForm form : {CsvForm::kGerman, CsvForm::kInternational}) {
        SCOPED_TRACE(form == CsvForm::kGerman ? "German" : "international");
        const std::string bytes = Export(form);
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with the UTF-8 mark. The German form has it, the international
        // one does not.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, form == CsvForm::kGerman);
        const CsvImportPlan plan = PlanCsvImport(bytes);
        ASSERT_EQ(plan.file_problem, CsvFileProblem::kNone);
        // The message is formed only when the check fails, and then the list has a first element
        // to show.
        EXPECT_TRUE(plan.rejected.empty())
            << plan.rejected.front().line << " " << plan.rejected.front().column;
        EXPECT_TRUE(plan.unknown_columns.empty());
        const std::string name = form == CsvForm::kGerman ? "ZIEL1" : "ZIEL2";
        // In the second pass this lets go of the collection filled from the German form, before
        // the same member opens the next one.
        second_.Close();
        ASSERT_NO_FATAL_FAILURE(Open(second_, name));
        const CsvImportRun run = StoreCsvEntries(second_, plan.entries);
        EXPECT_EQ(run.failure, kDbOk);
        EXPECT_EQ(run.stored, static_cast<long>(kAwkward.size()));
        std::vector<std::string> expected = source;
        // A quantity is taken without the blanks around it, as typed.
        for (std::string& texts : expected) {
            // One entry was stored with the quantity " 3 ", and the import gives "3". The five
            // characters found are the two bars with the quantity between them, so the bars are
            // put back with the trimmed text.
            const size_t at = texts.find("| 3 |");
            if (at != std::string::npos) texts.replace(at, 5, "|3|");
        }
        EXPECT_EQ(Stored(second_), expected);
    }
}

// Fixes the exact bytes of both forms for one entry. Condition code 3 goes out as its display form
// "o", and the \xF8 that stands in Bild goes out as an empty field.
TEST_F(CsvTest, TheGermanFormIsWhatAGermanSpreadsheetReads) {
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "QUELLE"));
    ASSERT_EQ(InsertEntry(collection_, Entry("5", "a;b", "3", "2", "GV", "12.50", ".00", "3.5", "\xF8")),
              kDbOk);
    // Because the semicolon separates the fields here, "a;b" has to be quoted. Prices get a
    // decimal comma, so ".00" becomes ",00", and lines end in CR LF.
    EXPECT_EQ(
        Export(CsvForm::kGerman),
        "\xEF\xBB\xBF"
        "Katalognummer;Kennung;Erhaltung;Menge;Katalogpreis;Einkaufspreis;Verkaufspreis;Kennzeichen;Bild\r\n"
        "5;\"a;b\";o;2;12,50;,00;3,5;GV;\r\n");
    // The comma separates the fields here, so the same "a;b" needs no quotes. Prices keep their
    // point and lines end in LF alone.
    EXPECT_EQ(
        Export(CsvForm::kInternational),
        "Katalognummer,Kennung,Erhaltung,Menge,Katalogpreis,Einkaufspreis,Verkaufspreis,Kennzeichen,Bild\n"
        "5,a;b,o,2,12.50,.00,3.5,GV,\n");
}

TEST_F(CsvTest, AwkwardAndHostileFilesGiveTheirResults) {
    const struct Case {
        const char* name;
        std::string bytes;
        CsvFileProblem file_problem;
        std::vector<std::string> entries;  // Texts of the good rows
        std::vector<long> rejected_lines;
        std::vector<CsvProblem> problems;
    } cases[] = {
        {"an empty file", "", CsvFileProblem::kEmpty, {}, {}, {}},
        {"a header only", "Katalognummer;Kennung\r\n", CsvFileProblem::kNone, {}, {}, {}},
        {"no known column", "Foo;Bar\n1;2\n", CsvFileProblem::kNoKnownColumn, {}, {}, {}},
        {"a column twice", "Katalognummer;Nummer\n1;2\n", CsvFileProblem::kDuplicateColumn, {}, {}, {}},
        {"a separator and a line break quoted, LF",
         "Katalognummer;Kennung\n7;\"a;\nb\"\n8;c\n",
         CsvFileProblem::kNone,
         {"8|c|||.00|.00|.00||\xF8|"},
         {2},
         {CsvProblem::kControlCharacter}},
        {"CR LF, a missing column left empty, English names in any case",
         "QUANTITY,Catalogue Number,price\r\n3,12,\"1,234.50\"\r\n",
         CsvFileProblem::kNone,
         {"12|||3|1234.50|.00|.00||\xF8|"},
         {},
         {}},
        {"German grouping and a symbol for the condition",
         "Katalognummer;Erhaltung;Katalogpreis\n1;(*);1.234,5\n",
         CsvFileProblem::kNone,
         {"1||2||1234.5|.00|.00||\xF8|"},
         {},
         {}},
        {"a decimal point in a German file, as LibreOffice writes one, and a grouping point",
         "Katalognummer;Katalogpreis;Einkaufspreis\n1;12.5;1.234\n",
         CsvFileProblem::kNone,
         {"1||||12.5|1234.00|.00||\xF8|"},
         {},
         {}},
        {"CP1252 bytes and marks in lower case",
         "Katalognummer;Kennung;Kennzeichen\n1;\xC4hre;gv\n",
         CsvFileProblem::kNone,
         {"1|\xC4hre|||.00|.00|.00|GV|\xF8|"},
         {},
         {}},
        {"UTF-8 with a mark",
         "\xEF\xBB\xBFKatalognummer;Kennung\n1;\xC3\x84hre\n",
         CsvFileProblem::kNone,
         {"1|\xC4hre|||.00|.00|.00||\xF8|"},
         {},
         {}},
        {"rows too long and too short",
         "Katalognummer;Kennung\n1;a;b\n2\n3;c\n",
         CsvFileProblem::kNone,
         {"3|c|||.00|.00|.00||\xF8|"},
         {2, 3},
         {CsvProblem::kFieldCount, CsvProblem::kFieldCount}},
        {"values that do not fit",
         "Katalognummer;Kennung;Erhaltung;Menge;Katalogpreis\n"
         "4294967296;;;;\n;;;;\nx;;;;\n1;neunzeichen;;;\n1;;9;;\n1;;;-1;\n1;;;;1234567\n1;;;;1,2,3\n",
         CsvFileProblem::kNone,
         {},
         {2, 3, 4, 5, 6, 7, 8, 9},
         {CsvProblem::kNotANumber, CsvProblem::kNoNumber, CsvProblem::kNotANumber, CsvProblem::kTooLong,
          CsvProblem::kNotACondition, CsvProblem::kNotAQuantity, CsvProblem::kNotAnAmount,
          CsvProblem::kNotAnAmount}},
        {"a character the record cannot hold",
         "Katalognummer;Kennung\n1;\xE2\x82\xAC\xE2\x9C\x93\n",
         CsvFileProblem::kNone,
         {},
         {2},
         {CsvProblem::kNotInCharacterSet}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImportPlan plan = PlanCsvImport(c.bytes);
        EXPECT_EQ(plan.file_problem, c.file_problem);
        std::vector<std::string> entries;
        for (const StampEntry& entry : plan.entries) entries.push_back(Texts(entry));
        EXPECT_EQ(entries, c.entries);
        std::vector<long> lines;
        std::vector<CsvProblem> problems;
        // Splits each rejection into its line and its problem, keeping their order, so that a
        // failure shows which of the two differs.
        for (const CsvRejection& rejection : plan.rejected) {
            lines.push_back(rejection.line);
            problems.push_back(rejection.problem);
        }
        EXPECT_EQ(lines, c.rejected_lines);
        EXPECT_EQ(problems, c.problems);
    }
}

// Checks that nothing is lost or cut short in a large file: the number of entries must equal the
// number of rows written, and the last row must come through intact.
TEST_F(CsvTest, AFileOfFiftyMegabytesIsReadWhole) {
    std::string bytes = "Katalognummer;Kennung;Erhaltung;Menge;Katalogpreis;Kennzeichen\r\n";
    long rows = 0;
    while (bytes.size() < 50u * 1000 * 1000) {
        // A row takes at most 37 bytes, so the file holds over 1.3 million of them. The remainder
        // keeps the numbers between 1 and 999999, and they start again at 1 after that. The
        // Kennung holds a separator and doubled quotes, so each row also needs the quoting rules.
        bytes += std::to_string(rows % 999999 + 1) + ";\"Zep;\"\"L\"\"\";3;12;1.234,50;GV\r\n";
        ++rows;
    }
    const CsvImportPlan plan = PlanCsvImport(bytes);
    EXPECT_EQ(plan.file_problem, CsvFileProblem::kNone);
    EXPECT_TRUE(plan.rejected.empty());
    // An assertion that stops the test, because back() below needs at least one entry.
    ASSERT_EQ(static_cast<long>(plan.entries.size()), rows);
    // The last row was written when the counter stood at rows - 1. Its doubled quotes come back
    // single, and the grouped "1.234,50" comes back as 1234.50.
    EXPECT_EQ(Texts(plan.entries.back()),
              std::to_string((rows - 1) % 999999 + 1) + "|Zep;\"L\"|3|12|1234.50|.00|.00|GV|\xF8|");
}

TEST_F(CsvTest, TheRejectedRowsGoOutAsTheFileHadThem) {
    const CsvImportPlan plan =
        PlanCsvImport("\xEF\xBB\xBFKatalognummer;Kennung\n1;gut\nx;\"a;b\"\n2;\xC3\xA4\n;leer\n");
    ASSERT_EQ(plan.rejected.size(), 2u);
    EXPECT_EQ(RejectedRowsCsv(plan), "\xEF\xBB\xBFKatalognummer;Kennung\r\nx;\"a;b\"\r\n;leer\r\n");
    // The output must itself be a readable file. The rows were not changed, so they must be
    // refused again, and for their content rather than for a broken header.
    const CsvImportPlan again = PlanCsvImport(RejectedRowsCsv(plan));
    EXPECT_EQ(again.rejected.size(), 2u) << "read back, the same rows are refused";
}

// An import stores all its entries or none. A failed write in the middle must bring back the one
// entry that was there before, and the number stored is then reported as 0.
TEST_F(CsvTest, AnImportThatFailsPartWayLeavesTheCollectionAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "BESTAND"));
    ASSERT_EQ(InsertEntry(collection_, kAwkward[2]), kDbOk);
    const std::vector<std::string> before = Stored(collection_);
    std::vector<StampEntry> entries;
    for (int n = 100; n < 400; ++n)
        entries.push_back(Entry(std::to_string(n).c_str(), "neu", "1", "", "", ".00", ".00", ".00", "\xF8"));
    // Armed only now, so that the insertion and the reading above do not use up the count of
    // writes. The 300 entries give the import enough writes to reach the fault.
    SysArmFault(SysCall::Write, 40, false);
    const CsvImportRun run = StoreCsvEntries(collection_, entries);
    // Disarmed before the collection is read again, so that the checks below do not run with the
    // fault still set.
    SysDisarmFault();
    EXPECT_NE(run.failure, kDbOk);
    // The failure of the import and that of its undoing are reported apart: the first must be set
    // here, the second must not.
    EXPECT_EQ(run.undo_failure, kDbOk);
    EXPECT_EQ(run.stored, 0);
    EXPECT_EQ(Stored(collection_), before);
}

TEST_F(CsvTest, AnImportThatFillsTheDiskIsUndoneAndTheCollectionStaysSound) {
    // A small file system of its own gives a disk that really runs full. It is a local of this
    // test and goes away when the test's body ends.
    enginetest::ScratchMount disk(dir_.path() / "disk", "192k");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs privileges";
    const std::string data = (dir_.path() / "disk" / "B.ZBK").string(),
                      index = (dir_.path() / "disk" / "B.IDX").string();
    uint16_t handle = 0;
    EngineStatus closing = kDbOk;
    // The pair is opened by its full paths, so that both data and index lie on the small disk, and
    // its handle is then passed to collection_.
    ASSERT_EQ(OpenOrCreatePair(data, index, &handle, &closing), kDbOk);
    ASSERT_EQ(collection_.Take(handle, data, false), kDbOk);
    for (const StampEntry& entry : kAwkward) ASSERT_EQ(InsertEntry(collection_, entry), kDbOk);
    const std::vector<std::string> before = Stored(collection_);
    std::vector<StampEntry> entries;
    // 192k shared among 20000 entries leaves less than 10 bytes for each, too little for even
    // their texts, so the disk must fill before the last one.
    for (int n = 0; n < 20000; ++n)
        entries.push_back(
            Entry(std::to_string(1000 + n).c_str(), "neu", "1", "2", "V", "1.00", ".00", ".00", "\xF8"));
    const CsvImportRun run = StoreCsvEntries(collection_, entries);
    // The cause must come through as a full disk, not as some general failure, and undoing must
    // succeed although there is no room left.
    EXPECT_EQ(run.failure, kSysDiskFull);
    EXPECT_EQ(run.undo_failure, kDbOk);
    EXPECT_EQ(run.stored, 0);
    EXPECT_EQ(Stored(collection_), before);
    PairCheck check;
    // Reading the same entries back does not show whether data and index still agree, so the pair
    // is checked as a whole too.
    ASSERT_EQ(DbCheckPair(collection_.Handle(), &check), kDbOk);
    EXPECT_TRUE(check.Sound()) << (check.details.empty() ? "" : check.details.front());
    // Closed here because collection_ belongs to the fixture and outlives the local disk; its
    // files have to be let go while the mount still stands.
    EXPECT_EQ(collection_.Close(), kDbOk);
}

}  // namespace
