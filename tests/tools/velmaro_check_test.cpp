// velmaro-check: what it says about a collection, and the program's exit
// status, backups and repair from the command line.
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "tests/engine/host_conditions.h"
#include "tests/engine/robust_support.h"
#include "tools/velmaro-check/collection_check.h"
#include "tools/velmaro-check/collection_names.h"

namespace enginetest {
namespace {

// Check calls the check inside the test process and looks at its result and text; RunTool starts
// the real program and looks at exit status and output. Both work on dataPath_ and indexPath_, so
// a test can point them at other files by changing these paths.
class VelmaroCheckTest : public FilePairTest {
protected:
    // A pair of `count` records; with `leftOpen` the files are as a killed
    // program leaves them: copied while open, after more inserts.
    void MakePair(int count, bool leftOpen) {
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        // Numbers run from 1 to `count`, one insert each, so record i lies in slot i - 1. The
        // tests that damage a slot by its offset rely on this order.
        for (int i = 1; i <= count; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1')), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        if (!leftOpen) return;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        // Adds the numbers 101 to 103. With a `count` of 600 these exist already, so the inserts
        // must also succeed for a number that is there twice.
        for (int i = 1; i <= 3; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(100 + i, "K", '1')), kDbOk);
        // Both files are read before the close. Closing brings the stored end of data up to date,
        // and the three late records would then no longer lie behind it.
        const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
        ASSERT_EQ(DbClose(handle), kDbOk);
        // Puts the earlier bytes back over the properly closed files. Data and index have to come
        // from the same moment, or they would contradict each other in more than the stale end of
        // data.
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
        // The order of the redirections matters: standard error follows standard output into
        // out.txt only because 2>&1 comes after it. The arguments go through the shell unquoted,
        // so paths must not contain spaces.
        const std::string command =
            std::string(VELMARO_CHECK_PROGRAM) + " " + arguments + " > " + dir_.File("out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> output = ReadFileBytes(dir_.File("out.txt"));
        output_.assign(output.begin(), output.end());
        // system returns a wait status, not the exit code itself; -1 stands for a shell that did
        // not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Every record the program's walk in file order delivers, on a read-only open.
    size_t RecordsTheProgramReads() {
        OpenRequest request{};
        // Opened read-only, so that counting leaves the files as the test made them and can be
        // done both before and after a repair.
        request.modeMask = request.modeValues = kFileReadOnly | kOpenMustExist | kOpenAcceptMarked;
        uint16_t handle = 0;
        const EngineStatus status = OpenCollection("SAMMLUNG", &handle, &request);
        // An open may report a check-value error and still give a handle, in which case the
        // records are counted all the same. Without a handle the count is 0.
        EXPECT_TRUE(status == kDbOk || status == kDbCheckValueError) << status;
        const size_t count = handle != 0 ? RecordsOf(handle).size() : 0;
        if (handle != 0) DbClose(handle);
        return count;
    }

    // Output of the latest RunTool call, standard error included; each call replaces it. The tests
    // also print it when an expectation fails.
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
    // MakePair(7, true) leaves ten records in the data file while its header still ends after the
    // seventh, hence the three.
    EXPECT_NE(text.find("3 Datensätze stehen hinter dem gespeicherten Datenende"), std::string::npos) << text;
    EXPECT_NE(text.find("velmaro-check --repair"), std::string::npos) << text;
}

TEST_F(VelmaroCheckTest, ACollectionOpenInTheProgramIsInUse) {
    MakePair(2, false);
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    std::string text;
    // The collection is held by this very process, so the check has to notice a holder even when
    // it runs in the same one.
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
    // No .bak file shows that the tool gave up before its first step, not only before the repair
    // itself.
    EXPECT_FALSE(std::filesystem::exists(dataPath_ + ".bak")) << "nothing is backed up or repaired";
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    DbClose(handle);
}

TEST_F(VelmaroCheckTest, AMissingFileIsNamed) {
    // No pair is made here; the paths are turned to names that were never written.
    dataPath_ = dir_.File("FEHLT.ZBK");
    indexPath_ = dir_.File("FEHLT.IDX");
    std::string text;
    EXPECT_EQ(Check(text), CheckResult::Unreadable);
    EXPECT_NE(text.find("gibt es nicht"), std::string::npos) << text;
}

TEST_F(VelmaroCheckTest, TheIndexNameChangesOnlyTheLastExtensionAndFollowsTheCaseOnDisk) {
    std::filesystem::create_directory(dir_.File("alt.v2"));
    // The directory name has a dot of its own: replacing from the first dot on would give alt.IDX.
    // No index file exists yet, so the capitals of .ZBK carry over to .IDX.
    EXPECT_EQ(IndexPathFor(dir_.File("alt.v2/DEUTSCH.ZBK")), dir_.File("alt.v2/DEUTSCH.IDX"));
    WriteFileBytes(dir_.File("alt.v2/klein.idx"), {});
    EXPECT_EQ(IndexPathFor(dir_.File("alt.v2/klein.zbk")), dir_.File("alt.v2/klein.idx"));
}

TEST_F(VelmaroCheckTest, TheProgramChecksWithoutWritingThenRepairsAfterABackup) {
    MakePair(5, true);
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    EXPECT_EQ(RunTool(dataPath_), 1) << output_;
    // A damaged collection gives exit status 1 although the check itself ran through, so the
    // unchanged bytes are what shows that checking does not repair.
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "the check wrote to the data file";
    EXPECT_EQ(ReadFileBytes(indexPath_), index);

    EXPECT_EQ(RunTool("--repair " + dataPath_), 0) << output_;
    // The backups must equal the bytes from before the repair, which shows that they were taken
    // first.
    EXPECT_EQ(ReadFileBytes(dataPath_ + ".bak"), data);
    EXPECT_EQ(ReadFileBytes(indexPath_ + ".bak"), index);
    // 5 records from before the stored end and the 3 behind it make 8.
    EXPECT_NE(output_.find("Wiederhergestellt: 8 Datensätze, davon 3 hinter dem alten Datenende"),
              std::string::npos)
        << output_;
    // The second check runs on the repaired files and must now end with 0, so the repair leaves
    // nothing the tool itself would still object to.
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

// Stores `v` with its lowest byte first: 1536, which is 0x600, becomes 00 06 00 00. The vector
// must already reach to at + 4.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets into the data file. A slot is a 6-byte record header and 130 record bytes, so slot n
// starts at 512 + n * 136. The flags at 52 and the entry at 76 + 60 = 136 lie before the first
// slot, in the file header.
constexpr size_t kFirstSlot = 512, kSlot = 136, kFileFlags = 52, kKennungEntry = 76 + 20 * 3;

// One damaged header field or slot: what the check says about it, and that
// the repair brings every record back.
struct ToolDamage {
    // Also becomes part of the test's name, where gtest takes only letters, digits and
    // underscores.
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* said;
};

// Found by gtest through the argument's type; without it a parameter would be printed as its raw
// bytes.
void PrintTo(const ToolDamage& d, std::ostream* out) { *out << d.name; }

// The first five cases change the file header, the last the status byte of slot 3, at 512 + 3 *
// 136 + 4 = 924. The counts in the texts belong to the 12 records that the test below makes.
const ToolDamage kToolDamages[] = {
    {"DataStart512To1536", [](std::vector<uint8_t>& d) { Put32(d, 8, 1536); },
     "Der Dateikopf der Datendatei widerspricht dem Index"},
    {"VariableLengthFlag", [](std::vector<uint8_t>& d) { d[kFileFlags] |= 0x02; },
     "Der Dateikopf der Datendatei widerspricht dem Index"},
    {"CheckValueFlag", [](std::vector<uint8_t>& d) { d[kFileFlags] |= 0x04; },
     "12 von 12 Datensätzen lassen sich nicht lesen (Fehler 53252)."},
    {"CipherFlag", [](std::vector<uint8_t>& d) { d[kFileFlags] |= 0x08; },
     "Index und Datensätze passen nicht zusammen."},
    {"FieldIdInTheEntryTable", [](std::vector<uint8_t>& d) { d[kKennungEntry] ^= 0x10; },
     "Der Dateikopf der Datendatei widerspricht dem Index"},
    {"LockBitInASlot", [](std::vector<uint8_t>& d) { d[kFirstSlot + 3 * kSlot + 4] |= 0x20; },
     "1 Datensatz ist seit einem Abbruch gesperrt"},
};

class DamagedCollection : public VelmaroCheckTest, public ::testing::WithParamInterface<ToolDamage> {};

TEST_P(DamagedCollection, IsNamedByTheCheckAndRepairedWithEveryRecord) {
    MakePair(12, false);
    std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    // Only the data file is damaged. The index stays as it was, which gives the check something to
    // compare with and the repair a second source.
    GetParam().damage(data);
    WriteFileBytes(dataPath_, data);
    std::string text;
    EXPECT_EQ(Check(text), CheckResult::Damaged);
    EXPECT_NE(text.find(GetParam().said), std::string::npos) << text;

    EXPECT_EQ(RunTool("--repair " + dataPath_), 0) << output_;
    EXPECT_NE(output_.find("Wiederhergestellt: 12 Datensätze"), std::string::npos) << output_;
    // The backup holds the damaged bytes, not the repaired ones, so the state before the repair
    // can be brought back.
    EXPECT_EQ(ReadFileBytes(dataPath_ + ".bak"), data);
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    EXPECT_EQ(RecordsOf(handle).size(), 12u);
    DbClose(handle);
}

INSTANTIATE_TEST_SUITE_P(Tool, DamagedCollection, ::testing::ValuesIn(kToolDamages),
                         [](const ::testing::TestParamInfo<ToolDamage>& info) { return info.param.name; });

TEST_F(VelmaroCheckTest, ARefusedRepairChangesNothingAndASecondKeepsTheFirstBackup) {
    MakePair(6, false);
    std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    data[kKennungEntry] ^= 0x10;  // the field id, in both headers: nothing says which is right
    index[kKennungEntry] ^= 0x10;
    WriteFileBytes(dataPath_, data);
    WriteFileBytes(indexPath_, index);
    // Both attempts start from the same bytes, since a refused repair writes nothing back. The
    // second one finds the .bak files of the first in place.
    for (const char* attempt : {"first", "second"}) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(RunTool("--repair " + dataPath_), 1) << output_;
        EXPECT_NE(output_.find("Die Sammlung wurde nicht verändert."), std::string::npos) << output_;
        EXPECT_EQ(ReadFileBytes(dataPath_), data);
        EXPECT_EQ(ReadFileBytes(indexPath_), index);
        EXPECT_EQ(ReadFileBytes(dataPath_ + ".bak"), data);
        EXPECT_EQ(ReadFileBytes(indexPath_ + ".bak"), index);
    }
    // output_ now holds the second attempt's output. As both backups have the same content, only
    // the name .bak2 tells that the first was not written over.
    EXPECT_NE(output_.find("Gesichert: " + dataPath_ + ".bak2"), std::string::npos) << output_;
    EXPECT_EQ(ReadFileBytes(dataPath_ + ".bak2"), data);
}

// The records the program reads, counted before and after a repair from the
// command line: collections left open whose records the program reads in full.
struct ReadableCollection {
    const char* name;
    int count;
    uint16_t madeWithFlags;  // of the data file entry the pair is created from
    size_t strayByte;        // offset of a byte written into the data file, 0 for none
};

void PrintTo(const ReadableCollection& c, std::ostream* out) { *out << c.name; }

// In the second case the byte is at 512 + 3 * 136 + 1 = 921, inside the record header of slot 3,
// in a file made without check values. The record must still count as readable.
const ReadableCollection kReadableCollections[] = {
    {"CheckValues", 600, kFileCheckValue, 0},
    {"StrayByteInTheCheckWord", 12, 0, kFirstSlot + 3 * kSlot + 1},
};

class ReadableCollections : public VelmaroCheckTest,
                            public ::testing::WithParamInterface<ReadableCollection> {};

TEST_P(ReadableCollections, LoseNoRecordInTheRepair) {
    const ReadableCollection& c = GetParam();
    // The flag is set only while the pair is made. It goes back to 0 so that the counts below open
    // the files with the usual dictionary, whatever they were made with.
    dictionary_[0].flags = c.madeWithFlags;
    MakePair(c.count, true);
    dictionary_[0].flags = 0;
    if (c.strayByte != 0) {
        std::vector<uint8_t> data = ReadFileBytes(dataPath_);
        data[c.strayByte] = 0x5A;
        WriteFileBytes(dataPath_, data);
    }
    const size_t before = RecordsTheProgramReads();
    // The three late inserts lie behind the stored end of data, so the program does not see them
    // yet: 600 are read before the repair and 603 after it, or 12 and then 15.
    ASSERT_EQ(before, static_cast<size_t>(c.count));
    EXPECT_EQ(RunTool("--repair " + dataPath_), 0) << output_;
    const size_t all = before + 3;  // with those behind the stale end of data
    EXPECT_NE(output_.find("Wiederhergestellt: " + RecordCountText(all)), std::string::npos) << output_;
    EXPECT_EQ(RecordsTheProgramReads(), all);
}

INSTANTIATE_TEST_SUITE_P(Tool, ReadableCollections, ::testing::ValuesIn(kReadableCollections),
                         [](const ::testing::TestParamInfo<ReadableCollection>& info) {
                             return info.param.name;
                         });

// A record whose check value no longer fits its bytes cannot be kept in the
// collection: it goes to the side file as stored, and the report names it.
TEST_F(VelmaroCheckTest, ARecordThatDoesNotReadIsSetAsideAndNamed) {
    dictionary_[0].flags = kFileCheckValue;
    MakePair(12, true);
    dictionary_[0].flags = 0;
    std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    // Slot 5 holds the sixth record and starts at 512 + 5 * 136 = 1192. The flipped bit is in byte
    // 20 of the record, at 1218, so the stored check value no longer fits.
    const size_t damaged = kFirstSlot + 5 * kSlot;
    data[damaged + 6 + 20] ^= 0x01;
    WriteFileBytes(dataPath_, data);
    EXPECT_EQ(RunTool("--repair " + dataPath_), 0) << output_;
    // The last dot is the full stop of the sentence; the file itself is called .rest.
    EXPECT_NE(output_.find("1 Datensatz ließ sich nicht lesen oder nicht in den Index aufnehmen und steht "
                           "jetzt in der Datei " +
                           dataPath_ + ".rest."),
              std::string::npos)
        << output_;
    // The side file holds the bare record bytes, without the 6-byte record header and with the
    // flipped bit still in them.
    EXPECT_EQ(
        ReadFileBytes(dataPath_ + ".rest"),
        std::vector<uint8_t>(data.begin() + damaged + 6, data.begin() + damaged + 6 + kStampRecordBytes));
    // 12 records and the 3 late ones, less the one set aside.
    EXPECT_EQ(RecordsTheProgramReads(), 14u);
}

TEST_F(VelmaroCheckTest, ARepairThatWouldLoseRecordsIsRefusedWithTheReason) {
    dictionary_[0].flags = kFileVariableLength;  // read by the file's flags, not the stamp layout
    MakePair(12, false);
    dictionary_[0].flags = 0;
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    EXPECT_EQ(RunTool("--repair " + dataPath_), 1) << output_;
    // The tool compares what can be read now with what the repair would keep, and refuses with
    // status 1 when records would be lost.
    EXPECT_NE(output_.find("verloren, die sich jetzt lesen lassen"), std::string::npos) << output_;
    EXPECT_NE(output_.find("Die Sammlung wurde nicht verändert."), std::string::npos) << output_;
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
}

// A full disk, for real: the collection on a small file system of its own.
class FullDisk : public VelmaroCheckTest {
protected:
    void SetUp() override {
        VelmaroCheckTest::SetUp();
        mount_.emplace(dir_.File("klein"), "512k");
        // A skip in SetUp also skips the test body, but TearDown still runs, so it has to cope
        // with a directory that was never filled.
        if (!mount_->mounted()) GTEST_SKIP() << "mounting a tmpfs needs privileges";
        // The pair is made outside the small file system and then copied in. From here on the
        // changed paths make RunTool and the comparisons use the copies.
        MakePair(300, false);
        const std::string inside = dir_.File("klein/SAMMLUNG.ZBK");
        CopyFile(dataPath_, inside);
        CopyFile(indexPath_, dir_.File("klein/SAMMLUNG.IDX"));
        dataPath_ = inside;
        indexPath_ = dir_.File("klein/SAMMLUNG.IDX");
        std::vector<uint8_t> data = ReadFileBytes(dataPath_);
        // Sets the lock bit of slot 3, so that the repair has something to do.
        data[kFirstSlot + 3 * kSlot + 4] |= 0x20;
        WriteFileBytes(dataPath_, data);
    }
    void TearDown() override {
        // remove returns false for a missing file and does not throw, so tests that never called
        // LeaveFree pass here as well.
        std::filesystem::remove(dir_.File("klein/FUELLUNG"));
        mount_.reset();
        VelmaroCheckTest::TearDown();
    }

    // Fills the file system up to `left` free bytes.
    void LeaveFree(uint64_t left) {
        struct statvfs info {};
        ASSERT_EQ(::statvfs(dir_.File("klein").c_str(), &info), 0);
        const uint64_t free = static_cast<uint64_t>(info.f_bavail) * info.f_bsize;
        // Both values are unsigned: with less free than `left`, the subtraction below would wrap
        // to a huge size.
        ASSERT_GT(free, left);
        WriteFileBytes(dir_.File("klein/FUELLUNG"), std::vector<uint8_t>(free - left, 0x55));
    }

    // Names in a set, as directory_iterator gives no fixed order; two listings can then be
    // compared directly.
    std::set<std::string> FilesThere() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.File("klein")))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::optional<ScratchMount> mount_;
};

TEST_F(FullDisk, ABackupThatDoesNotFitLeavesNoCutCopyAndNoChange) {
    CopyFile(dataPath_, dataPath_ + ".bak");  // from an earlier attempt
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    // The existing .bak makes the tool look for a further name, and half the size of the data file
    // is too little room for that copy.
    LeaveFree(data.size() / 2);
    const std::set<std::string> files = FilesThere();
    EXPECT_EQ(RunTool("--repair " + dataPath_), 1) << output_;
    EXPECT_NE(output_.find("Es wurde nichts verändert."), std::string::npos) << output_;
    // The listing was taken after the disk was filled, so a cut-off copy would show up as an
    // additional name.
    EXPECT_EQ(FilesThere(), files);
    EXPECT_EQ(ReadFileBytes(dataPath_ + ".bak"), data);
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
}

// Wherever the disk runs full, in either backup or in the repair, the
// message names the full disk and both files stay as they were.
class FullDiskAt : public FullDisk, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullDiskAt, IsNamedAndChangesNothing) {
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    const std::string where = GetParam();
    // The 300 slots alone take 40800 bytes, so 8 KiB stop the first backup. The second amount
    // holds the data copy but only half of the index copy. The third holds both copies and leaves
    // half a data file for the repair.
    LeaveFree(where == "DataBackup"    ? 8 * 1024
              : where == "IndexBackup" ? data.size() + index.size() / 2
                                       : data.size() + index.size() + data.size() / 2);
    EXPECT_EQ(RunTool("--repair " + dataPath_), 1) << output_;
    EXPECT_NE(output_.find("ist fehlgeschlagen: Der Datenträger ist voll."), std::string::npos) << output_;
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
    // Backups that were completed may stay; what must be gone are the repair's work files, whose
    // names end in ~.
    for (const std::string& name : FilesThere())
        EXPECT_NE(name.back(), '~') << "work file " << name << " left";
}

INSTANTIATE_TEST_SUITE_P(Tool, FullDiskAt, ::testing::Values("DataBackup", "IndexBackup", "Repair"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(FullDisk, ARepairThatDoesNotFitChangesNothing) {
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    LeaveFree(data.size() + index.size() + data.size() / 2);  // the backups fit, the repair does not
    EXPECT_EQ(RunTool("--repair " + dataPath_), 1) << output_;
    EXPECT_NE(output_.find("Der Datenträger ist voll."), std::string::npos) << output_;
    EXPECT_NE(output_.find("Die Sammlung wurde nicht verändert."), std::string::npos) << output_;
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
    EXPECT_EQ(ReadFileBytes(dataPath_ + ".bak"), data);
    // The exact listing, filling included: both backups were finished and kept, and the failed
    // repair left no file of its own.
    EXPECT_EQ(FilesThere(), (std::set<std::string>{"SAMMLUNG.ZBK", "SAMMLUNG.IDX", "SAMMLUNG.ZBK.bak",
                                                   "SAMMLUNG.IDX.bak", "FUELLUNG"}));
}

}  // namespace
}  // namespace enginetest
