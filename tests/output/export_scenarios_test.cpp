// Druck/Export, Datenexport as a collector uses it: the real program on the
// scripted backend writes the text file beside the collection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "tests/output/output_fixture.h"

namespace output_testing {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

// Each test makes a collection in the scratch folder, runs the export through the real menu and
// dialog, and checks the text file, the message boxes and what else lies in the folder. The
// failing cases put an earlier export in place first, since a broken run has to leave it byte for
// byte as it was. LeftOver and ExpectFailureNotice hold the checks these cases share, and
// FileSizeLimit and the damaged records bring about the failures.
constexpr int kExport = 162;

class ExportTest : public OutputTest {
protected:
    fs::path ExportFile() const { return Here() / "LISTE.txt"; }

    // Everything in the folder but the collection, the export and the profile.
    std::vector<std::string> LeftOver() const {
        std::vector<std::string> names;
        // Only the top level is listed, and names are compared without regard to type. A working
        // file left under another name shows up here, while a directory called LISTE.txt does not.
        for (const auto& entry : fs::directory_iterator(Here())) {
            const std::string name = entry.path().filename().string();
            if (name != "LISTE.ZBK" && name != "LISTE.IDX" && name != "LISTE.txt" && name != "config")
                names.push_back(name);
        }
        return names;
    }

    void ExpectFailureNotice(const ProgramRun& run, const std::string& text) {
        // Stops the helper before boxes[0] is read when no box was shown; it does not stop the
        // calling test.
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].kind, "information");
        EXPECT_EQ(run.boxes[0].caption, "Hinweis");
        EXPECT_EQ(run.boxes[0].text, text);
        EXPECT_FALSE(run.boxes[0].owner_enabled);
    }
};

TEST_F(ExportTest, CatalogueNumberAndKennungGoBesideTheCollectionRightAndLeftAligned) {
    fs::create_directory("SAMMLUNG");
    // The higher number is stored first, so the expected order shows that the export sorts. The
    // collection lies in a subfolder, so the text file has to follow it there rather than land in
    // the current folder.
    MakeCollection("SAMMLUNG/DEUTSCH", {{123, "Michel", "1", "5", "T", "1.00", "2.00", "3.00"},
                                        {45,
                                         "Sch\xE4"
                                         "fer",
                                         "", "", "", "", "", ""}});
    const ProgramRun run = RunWithPrinter(
        "menu 162\ntype 101 \"SAMMLUNG/DEUTSCH\"\nclick 1\ncheck 1100 1\ncheck 1101 1\nclick "
        "1108\ncaption\n");
    EXPECT_EQ(run.exit_code, 0);
    // CP1252 as stored, CR LF line ends, catalogue-number order.
    EXPECT_EQ(FileBytes(Here() / "SAMMLUNG" / "DEUTSCH.txt"),
              "    45 Sch\xE4"
              "fer\r\n   123 Michel \r\n");
    // What was written is told, and the collection stays open.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_EQ(run.boxes[0].caption, "Information (Datei)");
    // Box texts are compared as UTF-8, while the exported file keeps one byte for each umlaut.
    EXPECT_EQ(run.boxes[0].text, "Die Datei " + (Here() / "SAMMLUNG" / "DEUTSCH.txt").string() +
                                     " wurde geschrieben:\n2 Datensätze aus " +
                                     (Here() / "SAMMLUNG" / "DEUTSCH.ZBK").string() + ".");
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"DEUTSCH.ZBK, , eigene Bestandsliste, \"");
}

TEST_F(ExportTest, AllColumnsKeepTheirPlacesWhateverTheErhaltung) {
    // The four records try a known Erhaltung code, none, the unknown 9, which prints as blanks,
    // and 5, whose text fills the column to its last place. A price of .00 is printed, but an
    // empty price stays blank.
    MakeCollection("LISTE", {{1, "A", "3", "10", "V", "1.00", "2.50", "12.00"},
                             {2, "B", "", "1", "T", ".00", ".00", ".00"},
                             {3, "C", "9", "", "", "", "", ""},
                             {4, "D", "5", "", "", "", "", ""}});
    const ProgramRun run = RunWithPrinter(OutputScript(kExport, AllColumns()));
    EXPECT_EQ(FileBytes(ExportFile()),
              "     1 A       o               10      1.00      2.50     12.00 V     \r\n"
              "     2 B                        1       .00       .00       .00 T     \r\n"
              "     3 C                                                              \r\n"
              "     4 D       Briefst\xFC"
              "ck                                             \r\n");
}

TEST_F(ExportTest, NoColumnTickedAsksForOneAndAnEmptyCollectionGivesAnEmptyFile) {
    MakeCollection("LISTE", NumberedStamps(3));
    const ProgramRun refused = RunWithPrinter(OutputScript(kExport, {}, "click 1109\n"));
    ASSERT_EQ(refused.boxes.size(), 1u);
    EXPECT_EQ(refused.boxes[0].text, "Kreuzen Sie mindestens ein Datenfeld an.");
    // A refusal must leave no file at all, unlike the export of an empty collection below, which
    // writes one of 0 bytes.
    EXPECT_FALSE(fs::exists(ExportFile()));

    // Both halves of the pair go, so the empty collection does not start from the three records.
    fs::remove("LISTE.ZBK");
    fs::remove("LISTE.IDX");
    MakeCollection("LISTE", {});
    const ProgramRun empty = RunWithPrinter(OutputScript(kExport, AllColumns()));
    // file_size throws when the file is missing, so its existence is asserted first.
    ASSERT_TRUE(fs::exists(ExportFile()));
    EXPECT_EQ(fs::file_size(ExportFile()), 0u);
    ASSERT_EQ(empty.boxes.size(), 1u);
    EXPECT_THAT(empty.boxes[0].text,
                testing::EndsWith(":\n0 Datensätze aus " + (Here() / "LISTE.ZBK").string() + "."));
}

TEST_F(ExportTest, ExportingAgainReplacesTheFileAndLeavesNothingElse) {
    MakeCollection("LISTE", NumberedStamps(2));
    // The old text is longer than the 16 bytes of the new export, so a file that was overwritten
    // but not shortened would show its tail.
    std::ofstream(ExportFile(), std::ios::binary) << "an older and much longer export of this collection\r\n";
    // These rights, 0640, differ from the 0644 a new file gets under the common umask 022, so the
    // comparison shows whether the replaced file's rights were carried over.
    fs::permissions(ExportFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ProgramRun run = RunWithPrinter(OutputScript(kExport, {0}));
    EXPECT_EQ(run.boxes.size(), 1u) << "the export that was written";
    EXPECT_EQ(FileBytes(ExportFile()), "     1\r\n     2\r\n");
    EXPECT_EQ(fs::status(ExportFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_THAT(LeftOver(), IsEmpty());
}

TEST_F(ExportTest, AnExportPathThatCannotBeOpenedIsNamedAndLeftAsItWas) {
    MakeCollection("LISTE", NumberedStamps(2));
    // A directory under the export's name makes opening it as a file fail, whatever rights the
    // user running the test has. The file inside shows that the directory was not cleared away.
    fs::create_directory(ExportFile());
    std::ofstream(ExportFile() / "inside") << "kept";
    const ProgramRun run = RunWithPrinter(OutputScript(kExport, {0}));
    ExpectFailureNotice(run, "Die Datei " + ExportFile().string() + " konnte nicht eröffnet werden.");
    EXPECT_EQ(FileBytes(ExportFile() / "inside"), "kept");
    EXPECT_THAT(LeftOver(), IsEmpty());
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"LISTE.ZBK, , eigene Bestandsliste, \"");
}

// The file size limit makes the writes fail part way, as a full disk would.
class FileSizeLimit {
public:
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
    // limit fails with an error the program can report.
    explicit FileSizeLimit(rlim_t bytes) : previous_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal handling returns; in the reverse order a large
        // write in between could end the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_signal_);
    }

private:
    rlimit previous_{};
    void (*previous_signal_)(int);
};

TEST_F(ExportTest, AnExportThatCannotBeWrittenWholeLeavesThePreviousFileUntouched) {
    MakeCollection("LISTE", NumberedStamps(300));
    const std::string previous = "the previous export\r\n";
    std::ofstream(ExportFile(), std::ios::binary) << previous;
    ProgramRun run;
    {
        // The limit covers the program run alone, after the collection is made and before the
        // results are read. A line with all columns takes at least 72 bytes, so 300 records need
        // 21,600 or more and cannot fit into 4096.
        const FileSizeLimit limit(4096);
        run = RunWithPrinter(OutputScript(kExport, AllColumns()));
    }
    ExpectFailureNotice(
        run, "Die Datei " + ExportFile().string() +
                 " konnte nicht vollständig geschrieben werden.\nDie bisherige Datei bleibt erhalten.");
    EXPECT_EQ(FileBytes(ExportFile()), previous);
    EXPECT_THAT(LeftOver(), IsEmpty());
}

// --- a record that cannot be read ------------------------------------------------------

struct UnreadableCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // File mode the collection is made with; the check value case needs kFileCheckValue, the
    // locked record no mode bits.
    uint16_t mode;
    testing_program::RecordDamage damage;
    const char* engine_error;  // UTF-8
};

const UnreadableCase kUnreadableCases[] = {
    {"LockedRecord", 0, testing_program::RecordDamage::kLockBit, "Datensatz ist gesperrt"},
    {"WrongCheckValue", kFileCheckValue, testing_program::RecordDamage::kCheckValue,
     "Datensatz-Prüfwertfehler"},
};

class ExportUnreadableTest : public ExportTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(ExportUnreadableTest, SaysWhereItStoppedAndKeepsThePreviousExport) {
    MakeCollection("LISTE", NumberedStamps(600), GetParam().mode);
    if (GetParam().mode & kFileCheckValue) testing_program::KeepCheckValues("LISTE");
    // 299 records come before the damaged one and others follow it, so the count in the notice
    // shows that the export stopped there and did not skip the record.
    testing_program::DamageRecord("LISTE", 299, GetParam().damage);
    const std::string previous = "the previous, complete export\r\n";
    std::ofstream(ExportFile(), std::ios::binary) << previous;
    const ProgramRun run = RunWithPrinter(OutputScript(kExport, AllColumns()));
    // Two boxes are due in this order: the engine's own error first, then the notice of how far
    // the export came.
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[0].text, GetParam().engine_error);
    EXPECT_EQ(run.boxes[1].kind, "information");
    EXPECT_EQ(run.boxes[1].caption, "Hinweis");
    EXPECT_EQ(run.boxes[1].text, "Der Export wurde nach 299 von 600 Sätzen abgebrochen.\nDie Datei " +
                                     ExportFile().string() + " bleibt unverändert.");
    // The records read before the damage must not reach the export file, not even as a shorter
    // list.
    EXPECT_EQ(FileBytes(ExportFile()), previous);
    EXPECT_THAT(LeftOver(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Damage, ExportUnreadableTest, testing::ValuesIn(kUnreadableCases),
                         [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace output_testing
