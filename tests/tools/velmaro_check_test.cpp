// velmaro-check: what it says about a collection, and the program's exit
// status, backups and repair from the command line.
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/engine/robust_support.h"
#include "tools/velmaro-check/collection_check.h"
#include "tools/velmaro-check/collection_names.h"

namespace enginetest {
namespace {

class VelmaroCheckTest : public CollectionTest {
protected:
    // A pair of `count` records; with `leftOpen` the files are as a killed
    // program leaves them: copied while open, after more inserts.
    void MakePair(int count, bool leftOpen) {
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        for (int i = 1; i <= count; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1')), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        if (!leftOpen) return;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        for (int i = 1; i <= 3; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(100 + i, "K", '1')), kDbOk);
        const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
        ASSERT_EQ(DbClose(handle), kDbOk);
        WriteFileBytes(dataPath_, data);
        WriteFileBytes(indexPath_, index);
    }

    CheckResult Check(std::string& text) {
        std::ostringstream out;
        CheckResult result = CheckCollection(dataPath_, indexPath_, out);
        text = out.str();
        return result;
    }

    int RunTool(const std::string& arguments) {
        const std::string command =
            std::string(VELMARO_CHECK_PROGRAM) + " " + arguments + " > " + dir_.File("out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> output = ReadFileBytes(dir_.File("out.txt"));
        output_.assign(output.begin(), output.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output_;
};

TEST_F(VelmaroCheckTest, AConsistentCollectionIsReportedInOrder) {
    MakePair(7, false);
    std::string text;
    EXPECT_EQ(Check(text), CheckResult::Consistent);
    EXPECT_NE(text.find("Die Sammlung ist in Ordnung: 7 Datensätze."), std::string::npos) << text;
}

TEST_F(VelmaroCheckTest, ACrashedCollectionIsExplainedWithTheWayBack) {
    MakePair(7, true);
    std::string text;
    EXPECT_EQ(Check(text), CheckResult::Damaged);
    EXPECT_NE(text.find("nicht ordnungsgemäß geschlossen"), std::string::npos) << text;
    EXPECT_NE(text.find("3 Datensätze stehen hinter dem gespeicherten Datenende"), std::string::npos) << text;
    EXPECT_NE(text.find("velmaro-check --repair"), std::string::npos) << text;
}

TEST_F(VelmaroCheckTest, ACollectionOpenInTheProgramIsInUse) {
    MakePair(2, false);
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    std::string text;
    EXPECT_EQ(Check(text), CheckResult::InUse);
    EXPECT_NE(text.find("gerade geöffnet"), std::string::npos) << text;
    DbClose(handle);
}

TEST_F(VelmaroCheckTest, TheProgramLeavesACollectionInUseAlone) {
    MakePair(2, false);
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    EXPECT_EQ(RunTool("--repair " + dataPath_), 1) << output_;
    EXPECT_NE(output_.find("gerade geöffnet"), std::string::npos) << output_;
    EXPECT_FALSE(std::filesystem::exists(dataPath_ + ".bak")) << "nothing is backed up or repaired";
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    DbClose(handle);
}

TEST_F(VelmaroCheckTest, AMissingFileIsNamed) {
    dataPath_ = dir_.File("FEHLT.ZBK");
    indexPath_ = dir_.File("FEHLT.IDX");
    std::string text;
    EXPECT_EQ(Check(text), CheckResult::Unreadable);
    EXPECT_NE(text.find("gibt es nicht"), std::string::npos) << text;
}

TEST_F(VelmaroCheckTest, TheIndexNameChangesOnlyTheLastExtensionAndFollowsTheCaseOnDisk) {
    std::filesystem::create_directory(dir_.File("alt.v2"));
    EXPECT_EQ(IndexPathFor(dir_.File("alt.v2/DEUTSCH.ZBK")), dir_.File("alt.v2/DEUTSCH.IDX"));
    WriteFileBytes(dir_.File("alt.v2/klein.idx"), {});
    EXPECT_EQ(IndexPathFor(dir_.File("alt.v2/klein.zbk")), dir_.File("alt.v2/klein.idx"));
}

TEST_F(VelmaroCheckTest, TheProgramChecksWithoutWritingThenRepairsAfterABackup) {
    MakePair(5, true);
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    EXPECT_EQ(RunTool(dataPath_), 1) << output_;
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "the check wrote to the data file";
    EXPECT_EQ(ReadFileBytes(indexPath_), index);

    EXPECT_EQ(RunTool("--repair " + dataPath_), 0) << output_;
    EXPECT_EQ(ReadFileBytes(dataPath_ + ".bak"), data);
    EXPECT_EQ(ReadFileBytes(indexPath_ + ".bak"), index);
    EXPECT_NE(output_.find("Wiederhergestellt: 8 Datensätze, davon 3 hinter dem alten Datenende"),
              std::string::npos)
        << output_;
    EXPECT_EQ(RunTool(dataPath_), 0) << output_;
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    EXPECT_EQ(RecordsOf(handle).size(), 8u);
    DbClose(handle);
}

TEST_F(VelmaroCheckTest, TheProgramRefusesWrongArguments) {
    EXPECT_EQ(RunTool(""), 1);
    EXPECT_EQ(RunTool("--repair"), 1);
    EXPECT_EQ(RunTool("--weg A.ZBK"), 1);
}

}  // namespace
}  // namespace enginetest
