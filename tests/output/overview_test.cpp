// Report > Übersicht in the real program: the chart drawn into its dialog
// (as the scripted backend records the window) and its printout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "tests/output/output_fixture.h"
#include "tests/support/snapshot.h"

namespace output_testing {
namespace {

using snapshot_testing::Pixel;
using snapshot_testing::ReadSnapshot;
using testing::HasSubstr;
using testing_program::ProgramRun;

constexpr char kOpen[] = "menu 112\ntype 101 \"LISTE\"\nclick 1\n";
constexpr Pixel kWhite{255, 255, 255}, kConditionBar{0, 96, 192}, kBandBar{0, 144, 72};

class OverviewTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        ASSERT_TRUE(WriteProfileString("Bewertung", "Erhaltung3", "50"));
        // ** at 100,00 and o at 100,00 counted half: bars of full and half length.
        MakeCollection("LISTE",
                       {{10, "", "0", "1", "", "100.00", "", ""}, {30, "", "3", "1", "", "100.00", "", ""}});
    }
};

// Where a bar ends in the row whose top is `y`: the first pixel of the
// background behind its start.
int BarEnd(const snapshot_testing::Snapshot& shot, int y, const Pixel& colour) {
    constexpr int kBarLeft = 192;
    int x = kBarLeft;
    while (x < shot.width && shot.At(x, y + 8) == colour) ++x;
    return x - kBarLeft;
}

TEST_F(OverviewTest, DrawsEachPartsBarsInProportionToTheirMarketValue) {
    const ProgramRun run =
        RunWithPrinter(std::string(kOpen) + "menu 131\nsnapshot 1600 \"chart.ppm\"\nclick 1602\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.transcript, testing::Contains("dialog UEBERSICHT \"Übersicht der Sammlung\""));
    const auto shot = ReadSnapshot("chart.ppm");
    EXPECT_EQ(shot.At(0, 0), kWhite);
    // Conditions: rows of 18 pixels from 24; ** first, o the fourth.
    EXPECT_EQ(BarEnd(shot, 24, kConditionBar), 200);
    EXPECT_EQ(BarEnd(shot, 24 + 18, kConditionBar), 0);
    EXPECT_EQ(BarEnd(shot, 24 + 3 * 18, kConditionBar), 100);
    // Numbers 10 to 30 in bands three wide: 10-12 holds the **, 28-30 the o.
    EXPECT_EQ(BarEnd(shot, 232, kBandBar), 200);
    EXPECT_EQ(BarEnd(shot, 232 + 18, kBandBar), 0);
    EXPECT_EQ(BarEnd(shot, 232 + 6 * 18, kBandBar), 100);
    EXPECT_EQ(BarEnd(shot, 232 + 7 * 18, kBandBar), 0) << "seven bands only";
}

TEST_F(OverviewTest, PrintsTheFiguresAsLabelsWithTheirBars) {
    const ProgramRun run = RunWithPrinter(std::string(kOpen) + "menu 131\nclick 1601\n");
    ASSERT_EQ(run.exit_code, 0);
    std::vector<std::string> texts;
    for (const PrintedLine& line : PrintedLines(run)) texts.push_back(line.text);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_THAT(texts[0], HasSubstr("LISTE.ZBK"));
    EXPECT_EQ(texts[1], "Übersicht der Sammlung");
    // A label of 23 characters, a bar of 24, the figures.
    const auto row = [](std::string label, std::string bar, const std::string& figures) {
        label.resize(23, ' ');
        bar.resize(24, ' ');
        return label + " " + bar + " " + figures;
    };
    const std::string full(24, '#'), half(12, '#');
    const std::vector<std::string> expected{
        "Marktwert nach Erhaltung",       row("**", full, "1 Eintrag, 100,00"),
        row("*", "", "0 Einträge, 0,00"), row("o", half, "1 Eintrag, 50,00"),
        "Marktwert nach Katalognummern",  row("10 - 12", full, "100,00"),
        row("28 - 30", half, "50,00")};
    EXPECT_THAT(texts, testing::IsSupersetOf(expected));
    EXPECT_THAT(testing_program::LinesStartingWith(run, "box "),
                testing::Contains(HasSubstr("Die Übersicht wurde gedruckt.")));
}

TEST_F(OverviewTest, IsRefusedAsTheReportsAreForAFilterListAndAnEmptyCollection) {
    MakeCollection("LEER", {});
    stamp_collections::MakeList("FILTER", stamp_collections::Owner("", "", '2'),
                                {{1, "", "0", " ", " ", "1.00", "", ""}});
    const ProgramRun run = RunWithPrinter(
        "menu 131\nmenu 112\ntype 101 \"LEER\"\nclick 1\nmenu 131\n"
        "menu 112\ntype 101 \"FILTER\"\nclick 1\nmenu 131\n");
    ASSERT_EQ(run.exit_code, 0);
    std::vector<std::string> refusals;
    for (const auto& box : run.boxes) refusals.push_back(box.text);
    EXPECT_THAT(refusals, testing::ElementsAre(HasSubstr("noch keine"), "Die Datei ist noch leer.",
                                               HasSubstr("Filterdateien")));
    EXPECT_THAT(run.transcript, testing::Not(testing::Contains(HasSubstr("UEBERSICHT"))));
}

}  // namespace
}  // namespace output_testing
