// Copies of whole pairs through the engine: of an open pair as its open
// found it, and a pair replaced by copies of another.  Each copy is
// complete or absent, and a refused or failed call changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/db_check.h"
#include "engine/host/sysfile.h"
#include "tests/engine/host_conditions.h"
#include "tests/engine/robust_support.h"
#include "tests/support/other_program.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Holds the complete bytes of both files, so the defaulted comparison is equal only if neither
// file differs in a single byte, headers included.
struct PairFiles {
    std::vector<uint8_t> data, index;
    bool operator==(const PairFiles&) const = default;
};

PairFiles FilesOf(const std::string& base) {
    return {ReadFileBytes(base + ".ZBK"), ReadFileBytes(base + ".IDX")};
}

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    EXPECT_EQ(DbFileStamp(path.c_str(), &stamp), kDbOk) << path;
    return stamp;
}

// A directory iterator gives no fixed order, so the names go into a set. Comparing whole sets also
// catches temporary files that a call left behind.
std::set<std::string> NamesIn(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// The pair SAMMLUNG of `count` records, last changed long ago.
class PairCopiesTest : public FilePairTest {
protected:
    // Builds a closed pair with records numbered 1 to count. The ASSERT macros leave just this
    // helper, so a test that calls it runs on after a failure here.
    void MakePair(const std::string& name, int count) {
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection(name, &handle), kDbOk);
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(InsertStamp(handle, StampRecord(static_cast<uint32_t>(i), NumberedKennung(i), '1')),
                      kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        // Backdating both files by 30 days makes their stamps differ clearly from those of
        // anything written during the test. A copy that took the current time would then fail the
        // stamp comparisons.
        for (const std::string& path : {dataPath_, indexPath_})
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    }
    void SetUp() override {
        FilePairTest::SetUp();
        MakePair("SAMMLUNG", 2000);
        base_ = dir_.File("SAMMLUNG");
    }

    // Mask and values are set to the same bits, so each option is both selected and switched on.
    // The request borrows the character pointers of the two local strings, which must therefore
    // live until DbOpenPair has returned.
    uint16_t OpenPair(const std::string& base, uint16_t options = 0) {
        const std::string data = base + ".ZBK", index = base + ".IDX";
        OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
        request.modeMask = request.modeValues = static_cast<uint16_t>(kOpenMustExist | options);
        uint16_t handle = 0;
        EXPECT_EQ(DbOpenPair(1, &request, &handle), kDbOk) << base;
        return handle;
    }
    // Opens the pair through a handle of its own and closes it again, so the count comes from what
    // the files hold and not from a handle the test already has open.
    size_t RecordCount(const std::string& base) {
        const uint16_t handle = OpenPair(base, kFileReadOnly);
        const size_t count = RecordsOf(handle).size();
        EXPECT_EQ(DbClose(handle), kDbOk);
        return count;
    }
    // Both arguments are base paths without extension. The engine call takes three pairs of paths
    // in this order: the pair to be replaced, the source of the replacements, and the place for
    // the kept copies.
    EngineStatus Replace(const std::string& from, const std::string& kept) {
        return DbReplacePair((base_ + ".ZBK").c_str(), (base_ + ".IDX").c_str(), (from + ".ZBK").c_str(),
                             (from + ".IDX").c_str(), (kept + ".ZBK").c_str(), (kept + ".IDX").c_str());
    }

    // Path of the pair without its extension. Replace works on whatever pair this names, so a test
    // can redirect it to another medium.
    std::string base_;
};

TEST_F(PairCopiesTest, ACopyOfTheOpenPairIsThePairAsItsOpenFoundIt) {
    // Bytes and stamps are taken before the open, because the open itself changes the files. They
    // are what the copy has to reproduce.
    const PairFiles before = FilesOf(base_);
    const FileStamp data = StampOf(base_ + ".ZBK"), index = StampOf(base_ + ".IDX");
    const uint16_t handle = OpenPair(base_);
    // If the open left the bytes alone, a plain copy of the current files would pass as well and
    // the comparison with the copy below would show nothing.
    ASSERT_NE(FilesOf(base_), before) << "the open marks the files";
    FileStamp opened[2];
    ASSERT_EQ(DbOpenedStamps(handle, &opened[0], &opened[1]), kDbOk);
    EXPECT_EQ(opened[0], data);
    EXPECT_EQ(opened[1], index);

    const std::string copy = dir_.File("KOPIE");
    ASSERT_EQ(DbCopyOpenPair(handle, (copy + ".ZBK").c_str(), (copy + ".IDX").c_str()), kDbOk);
    EXPECT_EQ(FilesOf(copy), before);
    EXPECT_EQ(StampOf(copy + ".ZBK"), data);
    EXPECT_EQ(StampOf(copy + ".IDX"), index);
    EXPECT_EQ(NamesIn(dir_.path()),
              (std::set<std::string>{"SAMMLUNG.ZBK", "SAMMLUNG.IDX", "KOPIE.ZBK", "KOPIE.IDX"}));
    EXPECT_EQ(RecordCount(copy), 2000u) << "the copy opens without a warning";
    EXPECT_EQ(DbClose(handle), kDbOk);
}

TEST_F(PairCopiesTest, ACopyIsRefusedOfAPairThatMayHoldChangesOnlyInMemory) {
    // The second case changes nothing, yet it is refused too: a read-only open is reason enough by
    // itself.
    const struct {
        const char* name;
        uint16_t options;
        bool change;
    } cases[] = {{"changed since it was opened", 0, true}, {"opened only for reading", kFileReadOnly, false}};
    const std::string copy = dir_.File("KOPIE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t handle = OpenPair(base_, c.options);
        if (c.change) {
            ASSERT_EQ(InsertStamp(handle, StampRecord(9999, "NEU", '2')), kDbOk);
        }
        EXPECT_EQ(DbCopyOpenPair(handle, (copy + ".ZBK").c_str(), (copy + ".IDX").c_str()),
                  kDbIllegalParameter);
        EXPECT_EQ(DbClose(handle), kDbOk);
        EXPECT_EQ(NamesIn(dir_.path()), (std::set<std::string>{"SAMMLUNG.ZBK", "SAMMLUNG.IDX"}));
    }
}

// The index copy fits, the data copy does not: neither is left.
TEST_F(PairCopiesTest, ACopyThatDoesNotFitLeavesNoCopyAndThePairAsItWas) {
    // Both copies together need the index size plus the data size, so the room falls short by half
    // the data file. With an index of 100 units and data of 300, there is room for 250 of the 400
    // needed.
    const uint64_t room = fs::file_size(base_ + ".IDX") + fs::file_size(base_ + ".ZBK") / 2;
    ScratchMount medium(dir_.path() / "klein", std::to_string(room));
    if (!medium.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    const PairFiles before = FilesOf(base_);
    const uint16_t handle = OpenPair(base_);
    const fs::path copy = dir_.path() / "klein" / "KOPIE";
    EXPECT_EQ(DbCopyOpenPair(handle, (copy.string() + ".ZBK").c_str(), (copy.string() + ".IDX").c_str()),
              kSysDiskFull);
    EXPECT_TRUE(NamesIn(dir_.path() / "klein").empty());
    // The failed copy must leave the handle usable, so the records are read through it before it
    // is closed.
    EXPECT_EQ(RecordsOf(handle).size(), 2000u);
    EXPECT_EQ(DbClose(handle), kDbOk);
    // Compared after the close, since an open pair differs on disk from a closed one. Equality
    // also shows that opening and closing without a change brings back the same bytes.
    EXPECT_EQ(FilesOf(base_), before);
}

TEST_F(PairCopiesTest, AReplacedPairHoldsTheCopiesAndWhatItHeldBeforeIsKept) {
    const PairFiles before = FilesOf(base_);
    const FileStamp data = StampOf(base_ + ".ZBK"), index = StampOf(base_ + ".IDX");
    MakePair("QUELLE", 5);
    const std::string source = dir_.File("QUELLE"), kept = dir_.File("VORHER");
    ASSERT_EQ(Replace(source, kept), kDbOk);
    EXPECT_EQ(FilesOf(base_), FilesOf(source));
    EXPECT_EQ(FilesOf(kept), before);
    EXPECT_EQ(StampOf(kept + ".ZBK"), data);
    EXPECT_EQ(StampOf(kept + ".IDX"), index);
    EXPECT_EQ(RecordCount(base_), 5u);
    // Six names are the three pairs SAMMLUNG, QUELLE and VORHER with two files each.
    EXPECT_EQ(NamesIn(dir_.path()).size(), 6u) << "no temporary file is left";
}

TEST_F(PairCopiesTest, APairThatIsGoneIsMadeFromTheCopiesAndNothingIsKept) {
    MakePair("QUELLE", 5);
    fs::remove(base_ + ".ZBK");
    fs::remove(base_ + ".IDX");
    ASSERT_EQ(Replace(dir_.File("QUELLE"), dir_.File("VORHER")), kDbOk);
    EXPECT_EQ(RecordCount(base_), 5u);
    // With no old pair there is nothing to keep, so the paths given for the kept copies must stay
    // unused and the call must still succeed.
    EXPECT_FALSE(fs::exists(dir_.File("VORHER.ZBK")));
    EXPECT_FALSE(fs::exists(dir_.File("VORHER.IDX")));
}

TEST_F(PairCopiesTest, APairAnotherProgramHoldsIsNotReplaced) {
    MakePair("QUELLE", 5);
    testing_program::OtherProgramHolding other(base_);
    ASSERT_TRUE(other.Holding());
    // Bytes and names are recorded once the other program has its hold, so that whatever it did to
    // get there is not counted against the refused call.
    const PairFiles before = FilesOf(base_);
    const std::set<std::string> names = NamesIn(dir_.path());
    EXPECT_EQ(Replace(dir_.File("QUELLE"), dir_.File("VORHER")), kSysFileInUse);
    EXPECT_EQ(FilesOf(base_), before);
    EXPECT_EQ(NamesIn(dir_.path()), names);
}

// The replacements are written beside the pair, on a medium with room for
// less than them: the pair stays, and so does nothing of the call.
TEST_F(PairCopiesTest, AReplacementThatDoesNotFitChangesNothing) {
    const fs::path medium_path = dir_.path() / "klein";
    // The room is one and a half times the data file and must first take the pair itself. With
    // data of 300 units and an index of 80, the pair uses 380 of 450 and leaves 70, far too little
    // for replacements of the same size.
    ScratchMount medium(medium_path, std::to_string(fs::file_size(base_ + ".ZBK") * 3 / 2));
    if (!medium.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    for (const char* extension : {".ZBK", ".IDX"})
        fs::copy_file(base_ + extension, medium_path / (std::string("SAMMLUNG") + extension));
    // From here on Replace and FilesOf work on the pair in the small medium. The source and the
    // kept copies stay in the outer directory, so it is the replacements that run out of room.
    base_ = (medium_path / "SAMMLUNG").string();
    const PairFiles before = FilesOf(base_);
    MakePair("QUELLE", 2000);
    const std::string kept = dir_.File("VORHER");
    EXPECT_EQ(Replace(dir_.File("QUELLE"), kept), kSysDiskFull);
    EXPECT_EQ(FilesOf(base_), before);
    EXPECT_EQ(NamesIn(medium_path), (std::set<std::string>{"SAMMLUNG.ZBK", "SAMMLUNG.IDX"}));
    EXPECT_FALSE(fs::exists(kept + ".ZBK"));
    EXPECT_FALSE(fs::exists(kept + ".IDX"));
}

// A rename that fails at any point of a replacement: until the index took
// its place nothing changed and nothing is left; after it, the old data
// file stays beside the new index (the repair rebuilds the index from it),
// and the kept copies hold the pair as it was.
TEST_F(PairCopiesTest, ARenameThatFailsLeavesThePairOrItsDataFileAndTheKeptCopies) {
    MakePair("QUELLE", 5);
    const PairFiles before = FilesOf(base_);
    const std::set<std::string> names = NamesIn(dir_.path());
    const std::string kept = dir_.File("VORHER");
    // Each round lets the n-th rename fail. The loop ends with the first n that is larger than the
    // number of renames in the call, since then the fault does not strike.
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE("failing rename " + std::to_string(n));
        SysArmFault(SysCall::Rename, n, false);
        const EngineStatus status = Replace(dir_.File("QUELLE"), kept);
        // The result is read before disarming, and the fault is disarmed before the checks, so
        // that an unused fault cannot reach into later work.
        const bool struck = SysFaultStruck();
        SysDisarmFault();
        if (!struck) {
            EXPECT_EQ(status, kDbOk);
            EXPECT_EQ(n, 5u) << "two kept copies and two replacements are renamed";
            break;
        }
        EXPECT_EQ(status, kSysInjectedError);
        // Renames 1 and 2 put the kept copies in place, 3 the index and 4 the data file. Failing
        // the fourth therefore leaves the new index beside the old data file.
        const bool indexReplaced = n == 4;
        EXPECT_EQ(ReadFileBytes(base_ + ".ZBK"), before.data);
        EXPECT_EQ(ReadFileBytes(base_ + ".IDX") == before.index, !indexReplaced);
        if (!indexReplaced) {
            EXPECT_EQ(NamesIn(dir_.path()), names);
            continue;
        }
        EXPECT_EQ(FilesOf(kept), before);
        // Removing the kept copies and writing the old index back restores the starting state, on
        // which the name check and the next round depend.
        fs::remove(kept + ".ZBK");
        fs::remove(kept + ".IDX");
        EXPECT_EQ(NamesIn(dir_.path()), names) << "no temporary file is left";
        WriteFileBytes(base_ + ".IDX", before.index);
    }
}

}  // namespace
}  // namespace enginetest
