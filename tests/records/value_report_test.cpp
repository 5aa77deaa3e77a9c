// Value reports: ValueReport over an open collection and the Report menu of
// the real program. Totals are shown only for a walk that read every entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine/host/sysfile.h"
#include "platform/profile.h"
#include "records/record_commands.h"
#include "tests/records/open_collection_fixture.h"
#include "tests/support/program_run.h"
#include "ui/condition_weights_profile.h"
#include "ui/program_state.h"

namespace record_command_testing {
namespace {

using testing::ElementsAre;

// Starts from NumberedEntry and overwrites just what the reports add up. Values are passed as
// stored text with a decimal point, so a test can also hand in text that is no number.
EntryTexts Entry(long number, const std::string& menge, const std::string& katalogpreis,
                 const std::string& einkaufspreis = "", const std::string& verkaufspreis = "") {
    EntryTexts entry = NumberedEntry(number, 0);
    entry.menge = menge;
    entry.katalogpreis = katalogpreis;
    entry.einkaufspreis = einkaufspreis;
    entry.verkaufspreis = verkaufspreis;
    return entry;
}

// Two entries with quantity and catalogue price (2, 1.50) and (3, 10.00).
const std::vector<EntryTexts> kTwoEntries{Entry(1, "2", "1.50", "1.00", "2.00"),
                                          Entry(2, "3", "10.00", "5.5", "12")};

// 2 x 1.50 + 3 x 10.00 = 33.00, and 2 + 3 = 5 pieces. Market and catalogue value agree because
// these entries weigh in at 100 percent.
const char kCatalogueOfTwo[] = "Gesamtwert:\n\nKatalogwert: 33,00\nMarktwert: 33,00\n\nMenge: 5";

class ValueReportTest : public OpenCollectionTest {
protected:
    // The fault is disarmed before the base class cleans up, since a lasting read fault would
    // otherwise still be in force there and in the next test.
    void TearDown() override {
        SysDisarmFault();
        OpenCollectionTest::TearDown();
    }
    // The script is empty because the report is called directly; the returned run holds the boxes,
    // the cursor and the capture that the tests check.
    static CommandRun Report(ReportKind kind) {
        return Run("", [kind](WindowHandle main) { ValueReport(main, kind); });
    }
};

// --- totals --------------------------------------------------------------------------

struct ReportCase {
    // Used as the suffix of the test's name, so it has to be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<EntryTexts> entries;
    ReportKind kind;
    const char* text;  // UTF-8
};

class ValueReportTotalsTest : public ValueReportTest, public testing::WithParamInterface<ReportCase> {};

// Beside the text, this checks the state around the box: the main window is disabled while it is
// shown, and afterwards the arrow cursor is back and no window holds the capture.
TEST_P(ValueReportTotalsTest, ShowsTheWeightedSumsOfItsKind) {
    for (const EntryTexts& entry : GetParam().entries) ASSERT_NO_FATAL_FAILURE(Store(entry));
    const CommandRun run = Report(GetParam().kind);
    EXPECT_EQ(run.exit_code, 0);
    // Must hold before boxes[0] is read, and also rules out a second box.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_EQ(run.boxes[0].caption, "Info (Report)");
    EXPECT_EQ(run.boxes[0].text, GetParam().text);
    EXPECT_FALSE(run.boxes[0].owner_enabled);
    EXPECT_EQ(run.cursor, CursorShape::kArrow);
    EXPECT_EQ(run.capture, 0u);
}

// The totals can be worked out by hand: purchase 2 x 1.00 + 3 x 5.50 = 18.50, sale 2 x 2.00 + 3 x
// 12 = 40.00, and with thousands 1000 x 1234.50 + 234 x 1.00 = 1234734.00. A quantity is read up
// to its first unusable character, so " 4x" counts 4 and, with -1 x 3.00, gives 7.00. Prices
// likewise: "1.2.3" counts as 1.2 and " 1,5" as 1, while "inf", "nan" and "0x10" add nothing. An
// entry with quantity "abc" adds no value but still appears in the number of entries.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueReportTotalsTest,
    testing::Values(
        ReportCase{"CatalogueValue", kTwoEntries, ReportKind::kCatalogueValue, kCatalogueOfTwo},
        ReportCase{"PurchaseValue", kTwoEntries, ReportKind::kPurchaseValue,
                   "Gesamtwert:\n\nEinkaufswert: 18,50\n\nMenge: 5"},
        ReportCase{"SaleValue", kTwoEntries, ReportKind::kSaleValue,
                   "Gesamtwert:\n\nVerkaufswert: 40,00\n\nMenge: 5"},
        ReportCase{"AllValues", kTwoEntries, ReportKind::kAllValues,
                   "Gesamtwerte:\n\nKatalogwert: 33,00\nMarktwert: 33,00\nEinkaufswert: 18,50\nVerkaufswert: "
                   "40,00\nMenge: 5\n\n"
                   "2 Sätze berechnet"},
        ReportCase{"OneEntryIsCountedInTheSingular",
                   {Entry(1, "1", "0.5")},
                   ReportKind::kAllValues,
                   "Gesamtwerte:\n\nKatalogwert: 0,50\nMarktwert: 0,50\nEinkaufswert: 0,00\nVerkaufswert: "
                   "0,00\nMenge: 1\n\n"
                   "1 Satz berechnet"},
        ReportCase{"TotalsGroupTheirThousands",
                   {Entry(1, "1000", "1234.5", "0.01", "99999.99"), Entry(2, "234", "1.00")},
                   ReportKind::kAllValues,
                   "Gesamtwerte:\n\nKatalogwert: 1.234.734,00\nMarktwert: 1.234.734,00\nEinkaufswert: 10,00\n"
                   "Verkaufswert: 99.999.990,00\nMenge: 1.234\n\n2 Sätze berechnet"},
        ReportCase{"AnEmptyOrLetterMengeAddsNothingButCountsAsEntry",
                   {Entry(1, "", "5.00", "5.00", "5.00"), Entry(2, "abc", "5.00", "5.00", "5.00"),
                    Entry(3, "1", "2.00", "", ".00")},
                   ReportKind::kAllValues,
                   "Gesamtwerte:\n\nKatalogwert: 2,00\nMarktwert: 2,00\nEinkaufswert: 0,00\nVerkaufswert: "
                   "0,00\nMenge: 1\n\n"
                   "3 Sätze berechnet"},
        ReportCase{"ANegativeMengeIsSubtracted",
                   {Entry(1, "-1", "3.00"), Entry(2, " 4x", "2.50")},
                   ReportKind::kCatalogueValue,
                   "Gesamtwert:\n\nKatalogwert: 7,00\nMarktwert: 7,00\n\nMenge: 3"},
        ReportCase{"PricesThatAreNoDecimalNumbersCountZero",
                   {Entry(1, "2", "inf", "nan", "0x10"), Entry(2, "2", "1.2.3", " 1,5", "-2")},
                   ReportKind::kAllValues,
                   "Gesamtwerte:\n\nKatalogwert: 2,40\nMarktwert: 2,40\nEinkaufswert: 2,00\nVerkaufswert: "
                   "-4,00\nMenge: 4\n\n"
                   "2 Sätze berechnet"}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// 300 x 9999999 = 2999999700, more than 2147483647, the largest signed 32-bit value. A sum kept in
// such a type would overflow. The empty price leaves the values at zero, so the quantity alone is
// tested.
TEST_F(ValueReportTest, AQuantityBeyondThirtyTwoBitsIsShownInFull) {
    for (long number = 1; number <= 300; ++number)
        ASSERT_NO_FATAL_FAILURE(Store(Entry(number, "9999999", "")));
    const CommandRun run = Report(ReportKind::kCatalogueValue);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "Gesamtwert:\n\nKatalogwert: 0,00\nMarktwert: 0,00\n\nMenge: 2.999.999.700");
}

TEST_F(ValueReportTest, LeavesTheCursorAndTheTextsOnTheLastEntry) {
    // Stored out of order on purpose: the last entry by number is 30, although 20 was stored last.
    for (long number : {30, 10, 20}) ASSERT_NO_FATAL_FAILURE(Store(Entry(number, "1", "1.00")));
    Report(ReportKind::kAllValues);
    EXPECT_STREQ(Program().entry.katalognummer, "30");
    EXPECT_FALSE(StepRecord(0, 1, false)) << "nothing after the last entry";
    // The texts are cleared first, so the 30 below can only come from reading the entry at the
    // cursor again. This also shows that the failed step before it did not move the cursor.
    Program().entry.Clear();
    ASSERT_TRUE(LoadRecordTexts(0));
    EXPECT_STREQ(Program().entry.katalognummer, "30");
}

// --- a walk that cannot read every entry -------------------------------------------------

// The n-th read of the files from the start of the report fails, and every
// later one: the entries after it cannot be read.
class ValueReportReadFaultTest : public ValueReportTest, public testing::WithParamInterface<int> {};

// A partial sum looks just like a correct one, so a walk that breaks off must name how far it came
// and show no totals. Other boxes may come before that message, which is why the last one is
// examined and the rest are only checked for the report's caption.
TEST_P(ValueReportReadFaultTest, SaysHowFarItGotAndShowsNoTotals) {
    constexpr int kEntries = 400;
    for (long number = 1; number <= kEntries; ++number)
        ASSERT_NO_FATAL_FAILURE(Store(Entry(number, "1", "1.00")));
    // Reopened, so that the walk finds no page in the cache.
    ASSERT_EQ(CloseCollection(), kDbOk);
    ASSERT_NO_FATAL_FAILURE(OpenCollection(base_));
    const CommandRun run = Run("", [](WindowHandle main) {
        // Armed inside the callback, directly before the report, so that the reads for opening the
        // collection are not counted. The last argument makes later reads fail too.
        SysArmFault(SysCall::Read, static_cast<uint64_t>(GetParam()), true);
        ValueReport(main, ReportKind::kAllValues);
    });
    // Without this check, a walk needing fewer reads than the parameter would never meet the
    // fault, and the test would say nothing about it.
    ASSERT_TRUE(SysFaultStruck());
    ASSERT_FALSE(run.boxes.empty());
    for (const platform::BoxRecord& box : run.boxes) EXPECT_NE(box.caption, "Info (Report)") << box.text;
    const platform::BoxRecord& last = run.boxes.back();
    EXPECT_EQ(last.kind, "error");
    EXPECT_EQ(last.caption, "Fehler (Datei)");
    // Captures the number of entries that were read; the total of 400 is fixed in the pattern.
    std::smatch match;
    ASSERT_TRUE(std::regex_match(last.text, match,
                                 std::regex("Der Report wurde nach ([0-9]+) von 400 Sätzen abgebrochen\\.\n"
                                            "Die Werte sind unvollständig und werden nicht angezeigt\\.")))
        << last.text;
    // Had all 400 entries been counted, the walk would have been complete and the message wrong.
    EXPECT_LT(std::stol(match[1]), kEntries);
    EXPECT_EQ(run.cursor, CursorShape::kArrow);
    EXPECT_EQ(run.capture, 0u);
}

// The fault strikes at the very first read and at increasing depths, so the walk breaks off both
// at its start and further along.
INSTANTIATE_TEST_SUITE_P(NthRead, ValueReportReadFaultTest, testing::Values(1, 2, 5, 20));

// The real collection is closed before the refused handle takes its place. The failure comes
// before the walk, so the engine's own message is expected as the single box, not the one about an
// aborted report.
TEST_F(ValueReportTest, ACollectionWhoseCountCannotBeReadShowsTheEngineErrorAndNoTotals) {
    ASSERT_NO_FATAL_FAILURE(Store(Entry(1, "1", "1.00")));
    ASSERT_EQ(CloseCollection(), kDbOk);
    Program().collection.Take(0xFFFF, "SAMMLUNG.ZBK", false);  // a handle the engine refuses
    const CommandRun run = Report(ReportKind::kAllValues);
    // Closed before the assertions, because a failing ASSERT would leave the function with the
    // refused handle still in place for the teardown.
    Program().collection.Close();
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[0].text, "Unzulässige Parameter");
    EXPECT_EQ(run.cursor, CursorShape::kArrow);
    EXPECT_EQ(run.capture, 0u);
}

// --- the Report menu in the program -----------------------------------------------------

class ReportProgramTest : public testing::Test {
protected:
    void SetUp() override {
        // Registration is skipped when an earlier test in the same process has already done it, so
        // each test can run alone or after others.
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
        ASSERT_NO_FATAL_FAILURE(MakeCollection("SAMMLUNG", '0'));
    }
    // As a member it is constructed before SetUp makes the collection and destroyed after the test
    // has finished.
    testing_program::ScratchDirectory scratch_{"velmaro-report"};
};

// The items are chosen in the order catalogue, all values, purchase, sale, and the boxes must
// follow in that order. Reading the entries back afterwards proves that reporting changed none of
// them.
TEST_F(ReportProgramTest, EveryReportItemShowsItsKindAndTheCollectionStaysAsItWas) {
    ASSERT_NO_FATAL_FAILURE(InsertEntries("SAMMLUNG", kTwoEntries));
    const testing_program::ProgramRun run = testing_program::RunProgram(
        "menu 112\ntype 101 \"SAMMLUNG\"\nclick 1\nmenu 128\nmenu 127\nmenu 129\nmenu 130\n");
    EXPECT_EQ(run.exit_code, 0);
    // The transcript writes a line break as a backslash and an n, so the texts passed in carry
    // doubled backslashes.
    auto box = [](const std::string& text) {
        return "box information \"Info (Report)\" \"" + text + "\" -> ok";
    };
    EXPECT_THAT(testing_program::LinesStartingWith(run, "box "),
                ElementsAre(box("Gesamtwert:\\n\\nKatalogwert: 33,00\\nMarktwert: 33,00\\n\\nMenge: 5"),
                            box("Gesamtwerte:\\n\\nKatalogwert: 33,00\\nMarktwert: 33,00\\nEinkaufswert: "
                                "18,50\\nVerkaufswert: 40,00\\n"
                                "Menge: 5\\n\\n2 Sätze berechnet"),
                            box("Gesamtwert:\\n\\nEinkaufswert: 18,50\\n\\nMenge: 5"),
                            box("Gesamtwert:\\n\\nVerkaufswert: 40,00\\n\\nMenge: 5")));
    EXPECT_THAT(ReadEntriesOf("SAMMLUNG"), testing::ElementsAreArray(kTwoEntries));
}

// --- the condition weights ---------------------------------------------------------------

// Shares typed into Sonstiges > Bewertung reach the profile, come back from
// it, and weigh the report's market value; here the value is formed from
// the shares and entries as typed.
TEST_F(ReportProgramTest, TypedWeightsAreStoredReadBackAndWeighTheMarketValue) {
    // One share per condition code, with 0 and 150 included to show that nothing and more than the
    // full price are both accepted.
    const int shares[kConditionCodes] = {90, 70, 45, 25, 150, 0, 80, 60, 5};
    std::vector<EntryTexts> entries;
    double market = 0;
    for (int i = 0; i < 12; ++i) {
        EntryTexts entry = Entry(i + 1, std::to_string(i % 4 + 1), std::to_string(10 + i) + ".25");
        // The first nine entries take the conditions 0 to 8, one each; the last three have none
        // and must count at 100 percent.
        entry.erhaltung = i < 9 ? std::string(1, static_cast<char>('0' + i)) : std::string();
        entries.push_back(entry);
        // Entry 0 gives 10.25 x 1 x 90 / 100 = 9.225, entry 11 gives 21.25 x 4 = 85.00. Together
        // the twelve come to 341.70.
        market += (10 + i + 0.25) * (i % 4 + 1) * (i < 9 ? shares[i] : 100) / 100.0;
    }
    ASSERT_NO_FATAL_FAILURE(InsertEntries("SAMMLUNG", entries));
    // The weights are typed and confirmed with 1410 before the collection is opened, so that the
    // report at the end already uses them. The field for a code is 1400 plus the code.
    std::string script = "menu 175\n";
    for (int code = 0; code < kConditionCodes; ++code)
        script += "type " + std::to_string(1400 + code) + " \"" + std::to_string(shares[code]) + "\"\n";
    script += "click 1410\nmenu 112\ntype 101 \"SAMMLUNG\"\nclick 1\nmenu 128\n";
    const testing_program::ProgramRun run = testing_program::RunProgram(script);
    EXPECT_EQ(run.exit_code, 0);

    ConditionWeights typed{};
    for (int code = 0; code < kConditionCodes; ++code)
        typed.percent[static_cast<size_t>(code)] = shares[code];
    EXPECT_EQ(ProfileConditionWeights(), typed);
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", market);
    std::string german = value;
    // Swapping the point for a comma is enough as long as the sum stays below 1000; from there on
    // the report also groups thousands.
    german[german.find('.')] = ',';
    ASSERT_EQ(run.boxes.size(), 1u);
    // The line breaks on both sides make the whole line match, so extra digits before or after the
    // value would fail.
    EXPECT_THAT(run.boxes[0].text, testing::HasSubstr("\nMarktwert: " + german + "\n"));
}

// The second share, 5, is valid, yet it must not be stored either: one bad field holds back the
// whole dialog. The focus goes to the field at fault, 1402, and 1412 then leaves without saving.
TEST_F(ReportProgramTest, AShareThatIsNoneIsNamedAndNothingIsStored) {
    const testing_program::ProgramRun run = testing_program::RunProgram(
        "menu 175\ntype 1402 \"12a\"\ntype 1405 \"5\"\nclick 1410\nfocused\nclick 1412\n");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Fehler (Eingabe)");
    EXPECT_THAT(run.boxes[0].text, testing::HasSubstr("\"(*)\""));
    EXPECT_THAT(run.transcript, testing::Contains("focus BEWERTUNG 1402"));
    EXPECT_EQ(ProfileConditionWeights(), DefaultConditionWeights());
}

// Nine valid shares are written first and one is then overwritten with a word. Code 3 falls back
// to its own preset instead of 4, while the other eight keep what was written, so one bad entry
// does not discard the rest.
TEST_F(ReportProgramTest, AProfileEntryThatIsNoShareGivesThatConditionsPreset) {
    ASSERT_TRUE(WriteProfileConditionWeights(ConditionWeights{{1, 2, 3, 4, 5, 6, 7, 8, 9}}));
    ASSERT_TRUE(WriteProfileString("Bewertung", "Erhaltung3", "viel"));
    ConditionWeights expected{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    expected.percent[3] = DefaultConditionWeights().percent[3];
    EXPECT_EQ(ProfileConditionWeights(), expected);
}

}  // namespace
}  // namespace record_command_testing
