// Collections in folders whose paths are longer than the old 128-character
// buffers: every command works on the files it names, never on a cut name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/output/output_fixture.h"

namespace output_testing {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;
using testing_program::RunProgram;

// Each test runs once per length in the list at the end, with folder_ an absolute path of exactly
// that many characters below the scratch directory. That directory's own path must not be longer,
// since the count of missing characters is unsigned.
class LongPathTest : public OutputTest, public testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        folder_ = Here();
        // Parts of at most 50 characters, each behind its '/', until the folder's
        // path is as long as asked; no part is left to fill a single character,
        // which a '/' alone would take.
        size_t missing = GetParam() - folder_.string().size();
        while (missing > 0) {
            size_t part = std::min<size_t>(missing - 1, 50);
            // With 52 characters missing, a part of 50 and its '/' would leave 1, so the part
            // shrinks to 49 and the next round adds '/' and one 'v'.
            if (missing - (part + 1) == 1) --part;
            folder_ /= std::string(part, 'v');
            missing -= part + 1;
        }
        ASSERT_EQ(folder_.string().size(), GetParam());
        fs::create_directories(folder_);
    }
    // A test may have moved into folder_; this leaves it before scratch_ is destroyed, which
    // happens after TearDown.
    void TearDown() override { fs::current_path(Here()); }

    // Bare names, sorted because a directory iterator promises no order. Subfolders count as one
    // entry and are not entered.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_P(LongPathTest, NewCreatesBothFilesUnderTheirWholeNames) {
    const ProgramRun run = RunProgram("menu 111\ntype 401 \"" + (folder_ / "NEU").string() +
                                      "\"\nclick 1\ntype 1200 \"Europa\"\ntype 1203 \"Meier\"\nclick 1211\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.boxes, IsEmpty());
    EXPECT_THAT(FolderEntries(), ElementsAre("NEU.IDX", "NEU.ZBK"));
}

TEST_P(LongPathTest, OpenExportPrintAndDeleteWorkOnTheChosenFiles) {
    MakeCollection((folder_ / "LISTE").string(), {{7, "Michel", "1", "2", "T", "1.00", "2.00", "3.00"}});
    // LISTE is typed without a folder from here on, so the working directory decides which
    // collection the four runs find.
    fs::current_path(folder_);
    const std::string data = (folder_ / "LISTE.ZBK").string();

    const ProgramRun opened = RunProgram("menu 112\ntype 101 \"LISTE\"\nclick 1\ncaption\n");
    EXPECT_THAT(opened.boxes, IsEmpty());
    EXPECT_THAT(LinesStartingWith(opened, "caption \"LISTE.ZBK, "), testing::Not(IsEmpty()));

    const ProgramRun exported = RunProgram(OutputScript(162, {0}));
    ASSERT_EQ(exported.boxes.size(), 1u);
    EXPECT_EQ(exported.boxes[0].text, "Die Datei " + (folder_ / "LISTE.txt").string() +
                                          " wurde geschrieben:\n1 Datensatz aus " + data + ".");
    EXPECT_EQ(FileBytes(folder_ / "LISTE.txt"), "     7\r\n");

    SetDeviceEntry(scratch_, "Laser,CUPS,Laser");
    const ProgramRun printed = RunWithPrinter(OutputScript(161, {0}));
    ASSERT_EQ(printed.boxes.size(), 1u);
    EXPECT_EQ(printed.boxes[0].text, "1 Datensatz aus " + data + " wurde gedruckt.\nAusgabe: Drucker Laser");
    const std::vector<PrintedLine> lines = PrintedLines(printed);
    ASSERT_FALSE(lines.empty());
    // The last match lying at 0 means the line begins with this header and does not repeat it.
    EXPECT_EQ(lines.front().text.rfind("Datei: " + data + " Seite: 1"), 0u) << lines.front().text;

    const ProgramRun deleted = RunProgram("menu 114\ntype 101 \"LISTE\"\nanswer yes\nclick 1\n");
    EXPECT_THAT(LinesStartingWith(deleted, "box "),
                ElementsAre("box question \"Warnung\" \"Datei " + data + " wirklich löschen?\" -> yes"));
    // The backup made when it was opened outlives the deletion.
    EXPECT_THAT(FolderEntries(), ElementsAre("LISTE.txt", "Sicherungen"));
    // A default-built iterator marks the end, so the distance counts entries. Later runs choose
    // LISTE too, yet two are expected in total.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "Sicherungen"), fs::directory_iterator()), 2);
}

// With 119, "/NEU.ZBK" makes 127 characters, the most a 128-character buffer holds beside its
// terminator, while "/LISTE.ZBK" makes 129. With 126, the folder and its '/' alone reach 127; 200
// is too long by itself.
INSTANTIATE_TEST_SUITE_P(FolderLengths, LongPathTest, testing::Values(119u, 125u, 126u, 200u));

}  // namespace
}  // namespace output_testing
