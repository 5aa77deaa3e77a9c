/*
 * Checks how a data file and its index are created, opened, refused and closed as one pair, down
 * to the bytes on disk. The tests go through the fixture's OpenCollection and DbClose and read the
 * files back by dataPath_ and indexPath_. A typical test makes a sound pair, closes it, damages or
 * removes one file, and then looks at the status, the handle and the bytes of the next open. The
 * close has to come before the damage, since an open file carries a mark at header offset 54 that
 * the close clears.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/le_bytes.h"
#include "engine/frame/crypto.h"
#include "engine/frame/data_end.h"
#include "engine/frame/fileformat.h"
#include "engine/frame/frame.h"
#include "engine/host/sysfile.h"
#include "engine/records/filepairs.h"
#include "tests/engine/robust_support.h"
#include "tests/engine/test_support.h"
#include "tests/support/other_program.h"

namespace {

using enginetest::FilePairTest;
using enginetest::Le16;
using enginetest::Le32;
using enginetest::ReadFileBytes;
using enginetest::WriteFileBytes;

// A time of closing that no close today would stamp.
constexpr uint32_t kLongAgo = 0x14210000;

// The growth unit of a file depends on the file system it lies on, so the expected size is worked
// out at run time. The file must already exist.
uint32_t BlockSizeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return static_cast<uint32_t>(st.st_blksize);
}

// Rounds up by whole division: 1024 with a unit of 4096 gives 5119 / 4096 = 1 unit and so 4096,
// while a unit of 512 leaves 1024 as it is. The unit must not be zero.
uint32_t RoundUp(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

// Takes the entries as they lie in memory for their form on disk. This holds only while a
// DictEntry is exactly 20 bytes without padding; with another size the copy would cut entries or
// mix them up.
std::vector<uint8_t> EntryBytes(std::vector<DictEntry> entries) {
    std::vector<uint8_t> bytes(entries.size() * 20);
    std::memcpy(bytes.data(), entries.data(), bytes.size());
    return bytes;
}

// Checks every header byte that is not a time stamp against the values the
// format fixes, and the filler behind the end of data.
void ExpectClosedHeader(const std::vector<uint8_t>& file, uint32_t allocated, uint16_t unitSize,
                        uint16_t flags, const std::vector<uint8_t>& entryTable) {
    // The number of entries follows from the table: 220 bytes make 11 entries. The header stores
    // both the byte length, at 24, and the count, at 56.
    uint16_t n = static_cast<uint16_t>(entryTable.size() / 20);
    // Fatal, because the checks below index into the file without looking at its size. A fatal
    // check in a helper leaves only the helper, and the calling test goes on.
    ASSERT_EQ(file.size(), allocated);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4),
              (std::vector<uint8_t>{0x4D, 0x46, 0x1A, 0xEC}));
    EXPECT_EQ(Le32(file, 4), allocated);
    EXPECT_EQ(Le32(file, 8), 512u);
    EXPECT_EQ(Le16(file, 20), 0x302A);
    EXPECT_EQ(Le16(file, 22), 76);
    EXPECT_EQ(Le16(file, 24), 20 * n);
    EXPECT_EQ(Le16(file, 26), 0);
    EXPECT_EQ(Le32(file, 28), 512u);
    uint8_t check[8];
    MakePasswordCheck(check, "");
    EXPECT_EQ(std::memcmp(file.data() + 32, check, 8), 0);
    EXPECT_EQ(Le16(file, 40), 2);
    EXPECT_EQ(Le16(file, 42), unitSize);
    EXPECT_EQ(Le32(file, 44), 0u);
    EXPECT_EQ(Le32(file, 48), 0u);
    EXPECT_EQ(Le16(file, 52), flags);
    EXPECT_EQ(Le16(file, 54), 0) << "open mark cleared by the close";
    EXPECT_EQ(Le16(file, 56), n);
    for (size_t i = 58; i < 76; ++i) EXPECT_EQ(file[i], 0) << "reserved byte " << i;
    // The entry table follows directly on the 76 header bytes. With 11 entries it ends at 76 + 220
    // = 296, and the rest up to 512 must be zero.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 76, file.begin() + 76 + entryTable.size()), entryTable);
    for (size_t i = 76 + entryTable.size(); i < 512; ++i) ASSERT_EQ(file[i], 0) << "unused header byte " << i;
    // Filler: zeros with the banner at offset 10 of each chunk.
    const std::string banner = kFillerBanner;
    // Chunks are counted from the end of the 512 header bytes, and the last one may be shorter.
    // The banner takes offsets 10 to 39, that is 30 characters, and a chunk of 40 bytes or fewer
    // stays all zero.
    for (uint32_t chunk = 512; chunk < allocated; chunk += kFillerChunk) {
        uint32_t length = std::min<uint32_t>(kFillerChunk, allocated - chunk);
        for (uint32_t i = 0; i < length; ++i) {
            uint8_t expected = (length > 40 && i >= 10 && i < 40) ? static_cast<uint8_t>(banner[i - 10]) : 0;
            ASSERT_EQ(file[chunk + i], expected) << "filler byte " << chunk + i;
        }
    }
}

TEST_F(FilePairTest, NewPairHasTheFixedHeaderBytes) {
    uint16_t handle = 0;
    // Taken before the open and again after the close, so that the two time stamps in the header
    // can be bounded without knowing their exact values.
    uint32_t before = DbNow(nullptr);
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    ASSERT_NE(handle, 0);
    uint32_t allocated = RoundUp(1024, BlockSizeOf(dataPath_));

    auto openData = ReadFileBytes(dataPath_);
    EXPECT_GE(openData.size(), allocated) << "created at the data start rounded up to the growth unit, "
                                             "with room taken ahead while open";
    // The header gives the allocated size without the room taken ahead, so the file on disk may be
    // longer than its header says until the close trims it.
    EXPECT_EQ(Le32(openData, 4), allocated);
    EXPECT_EQ(Le16(openData, 54), 0x8000) << "the open mark is on disk while open";
    EXPECT_EQ(Le32(openData, 28), 512u);
    EXPECT_EQ(Le16(ReadFileBytes(indexPath_), 54), 0x8000);

    ASSERT_EQ(DbClose(handle), kDbOk);
    uint32_t after = DbNow(nullptr);
    auto data = ReadFileBytes(dataPath_);
    auto index = ReadFileBytes(indexPath_);

    // The third number of a field is its length and the seventh its offset in the record. From 262
    // on the fields join up without gaps: 4 + 8 = 12, 12 + 3 = 15, and so on to 60 + 70 = 130, the
    // unit size expected below. A changed length therefore moves the offsets behind it.
    std::vector<DictEntry> dataTable = {
        {259, 30, 130, 0, 0, 1, 0, 0, 0},    {260, 31, 1, 1, 0, 0, 0, 0, 0},
        {261, 6, 4, 7, 4, 0, 0, 0, 0},       {262, 19, 8, 0x27, 8, 0, 4, 0, 0},
        {263, 19, 3, 0x27, 3, 0, 12, 0, 0},  {264, 19, 8, 0x22, 0, 0, 15, 0, 0},
        {268, 19, 7, 0x22, 0, 0, 23, 0, 0},  {265, 19, 10, 0x22, 0, 0, 30, 0, 0},
        {266, 19, 10, 0x22, 0, 0, 40, 0, 0}, {267, 19, 10, 0x22, 0, 0, 50, 0, 0},
        {269, 16, 70, 0x22, 0, 0, 60, 0, 0}};
    // The last three rows repeat the data file's rows for 261, 262 and 263, at the same positions
    // 2 to 4. The reopening test relies on those positions when it looks at dataEntry.
    std::vector<DictEntry> indexTable = {{0x7001, 6, 4, 0x11, 4, 0, 0, 0, 0},
                                         {0x7002, 4, 2, 0x11, 2, 0, 0, 0, 0},
                                         {261, 6, 4, 7, 4, 0, 0, 0, 0},
                                         {262, 19, 8, 0x27, 8, 0, 4, 0, 0},
                                         {263, 19, 3, 0x27, 3, 0, 12, 0, 0}};
    ExpectClosedHeader(data, allocated, 130, 0x0000, EntryBytes(dataTable));
    // The index differs from the data file in its unit size of 512 and in the flag word, which is
    // 1 instead of 0.
    ExpectClosedHeader(index, allocated, 512, 0x0001, EntryBytes(indexTable));
    for (const auto* file : {&data, &index}) {
        EXPECT_GE(Le32(*file, 12), before);
        EXPECT_LE(Le32(*file, 16), after);
        EXPECT_LE(Le32(*file, 12), Le32(*file, 16));
    }
}

TEST_F(FilePairTest, ReopeningAClosedPairKeepsItsHeader) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("S", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    auto data = ReadFileBytes(dataPath_);
    OpenRequest request{};
    ASSERT_EQ(OpenCollection("S", &handle, &request), kDbOk);
    EXPECT_EQ(request.dataStatus, 0);
    EXPECT_EQ(request.indexStatus, 0);
    FileControlBlock* fcb = ControlBlockOf(handle);
    ASSERT_NE(fcb, nullptr);
    EXPECT_EQ(fcb->unitSize(), 130);
    // The index takes the handle right after that of the data file; the close through handle + 1
    // further down builds on this.
    EXPECT_EQ(fcb->partner, handle + 1);
    EXPECT_EQ(ControlBlockOf(fcb->partner)->keyCursors[2].dataEntry, 2) << "key 261 is built from entry 2";
    EXPECT_EQ(ControlBlockOf(fcb->partner)->keyCursors[4].dataEntry, 4);
    ASSERT_EQ(DbClose(handle + 1), kDbOk) << "closing either file closes both";
    EXPECT_EQ(ControlBlockOf(handle), nullptr);
    // The slot was already freed through the partner, so a second close is answered with an error.
    EXPECT_EQ(DbClose(handle), kDbIllegalParameter);
}

// A file that cannot be opened stays exactly as it was.
struct OpenFailure {
    const char* name;
    // Runs on the path of the closed data file; the index stays sound in these cases.
    void (*damage)(const std::string& data);
    const char* password;
    uint16_t modeMask, modeValues;
    EngineStatus expected;
};

// Joins the fixture that supplies the directory and the paths with the table row that each run
// gets from GetParam.
class OpenFailures : public FilePairTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, LeaveTheFileUnchanged) {
    const OpenFailure& c = GetParam();
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("F", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    c.damage(dataPath_);
    // Read after the damage, since the damaged state is what the refused open has to preserve.
    auto before = ReadFileBytes(dataPath_);
    auto indexBefore = ReadFileBytes(indexPath_);
    OpenRequest request{};
    request.password = c.password;
    request.modeMask = c.modeMask;
    request.modeValues = c.modeValues;
    EXPECT_EQ(OpenCollection("F", &handle, &request), c.expected);
    // The variable still held the number from the first open, so a zero shows that the refused
    // open cleared it.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(ReadFileBytes(dataPath_), before);
    EXPECT_EQ(ReadFileBytes(indexPath_), indexBefore);
    // Looks through the whole slot table, because a refused open could also leave a control block
    // behind that no handle points to.
    for (uint16_t h = 1; h <= g_engine.slotCount; ++h)
        EXPECT_EQ(ControlBlockOf(h), nullptr) << "handle " << h;
}

void NoDamage(const std::string&) {}
// Changes only the last of the four signature bytes, from EC to ED, so a check that stops after
// three bytes would miss it. A later test uses this on the index as well.
void WrongSignature(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    bytes[3] = 0xED;
    WriteFileBytes(path, bytes);
}
// Byte 55 is the high byte of the word at 54. As a clean close left that word at zero, setting it
// to 0x80 gives 0x8000, the mark of an open file.
void MarkOpen(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    bytes[55] = 0x80;
    WriteFileBytes(path, bytes);
}
// 40 bytes keep the signature but end inside the 76-byte header, so the open fails while reading
// and not over the format.
void CutShort(const std::string& path) { std::filesystem::resize_file(path, 40); }
// Sets the count to 0x7FFF, or 32767 entries. At 20 bytes each they would take 655340 bytes, far
// more than the 512 that the header area offers.
void BadEntryCount(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    bytes[56] = 0xFF;
    bytes[57] = 0x7F;
    WriteFileBytes(path, bytes);
}

// The name of a row becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FilePairs, OpenFailures,
    ::testing::Values(OpenFailure{"WrongSignature", WrongSignature, nullptr, 0, 0, kDbWrongFormat},
                      OpenFailure{"WrongPassword", NoDamage, "geheim", 0, 0, kDbRejected},
                      OpenFailure{"MarkedOpen", MarkOpen, nullptr, 0, 0, kDbCheckValueError},
                      OpenFailure{"ShorterThanItsHeader", CutShort, nullptr, 0, 0, kSysShortTransfer},
                      OpenFailure{"ImpossibleEntryCount", BadEntryCount, nullptr, 0, 0, kDbWrongFormat}),
    [](const auto& info) { return info.param.name; });

TEST_F(FilePairTest, AMarkedFileOpensWhenTheOpenerAcceptsIt) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("M", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    MarkOpen(dataPath_);
    OpenRequest request{};
    request.modeMask = request.modeValues = kOpenAcceptMarked;
    // The same status is a refusal in the MarkedOpen case above and a warning here. Only the
    // handle tells them apart: zero there, usable here, and then it has to be closed.
    EXPECT_EQ(OpenCollection("M", &handle, &request), kDbCheckValueError);
    EXPECT_EQ(request.dataStatus, kDbCheckValueError);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(DbClose(handle), kDbOk);
    EXPECT_EQ(Le16(ReadFileBytes(dataPath_), 54), 0);
}

TEST_F(FilePairTest, MissingFileWithMustExistIsNotCreated) {
    OpenRequest request{};
    request.modeMask = request.modeValues = kOpenMustExist;
    // Starts at 5 so that the zero expected below can only come from the refused open.
    uint16_t handle = 5;
    EXPECT_EQ(OpenCollection("NEU", &handle, &request), kDbNotFound);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(std::filesystem::exists(dataPath_));
    EXPECT_FALSE(std::filesystem::exists(indexPath_));
}

TEST_F(FilePairTest, AFileHeldByAnotherProgramIsNeitherOpenedNorReplaced) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("H", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    // Killed and reaped when the test ends, however it ends.
    testing_program::OtherProgramHolding other(dir_.File("H"));
    ASSERT_TRUE(other.Holding());
    // Proves that the other program really has the file open; without it the refusal below could
    // have some other cause.
    ASSERT_EQ(Le16(ReadFileBytes(dataPath_), 54), 0x8000) << "the other program's open mark";
    auto held = ReadFileBytes(dataPath_);
    // Only the refusal is required here, not a particular error.
    EXPECT_NE(OpenCollection("H", &handle), kDbOk);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(ReadFileBytes(dataPath_), held);
}

TEST_F(FilePairTest, OnlyTheIndexMissingCreatesItAndWarns) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("I", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    std::filesystem::remove(indexPath_);
    OpenRequest request{};
    // A warning, not a failure: the pair is open and must be closed. The result matches
    // dataStatus, as it also does when only the data file is missing; there the result is kDbOk
    // and the hint stands in indexStatus alone.
    EXPECT_EQ(OpenCollection("I", &handle, &request), kDbCheckValueError);
    EXPECT_EQ(request.dataStatus, kDbCheckValueError);
    EXPECT_EQ(request.indexStatus, 0);
    ASSERT_NE(handle, 0);
    EXPECT_NE(ControlBlockOf(handle)->partner, 0) << "both files are open and linked";
    EXPECT_TRUE(std::filesystem::exists(indexPath_));
    EXPECT_EQ(DbClose(handle), kDbOk);
}

// An index that is not the data file's own: an older copy of it, or that of
// another collection of the same dictionary. Used, it would hide records.
TEST_F(FilePairTest, AnIndexWhoseKeysDoNotCountTheRecordsIsRefusedAsTheIndexsFault) {
    // In each row the two numbers differ, because the count is what shows that the index belongs
    // to another state of the data. In the first row an index with keys for 2 records meets a data
    // file with 5.
    const struct {
        const char* name;
        int recordsWithOldIndex;
        int recordsNow;
    } cases[] = {{"older copy", 2, 5}, {"emptied copy", 0, 3}, {"newer copy", 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one directory, so each one begins by clearing away the pair of the
        // round before. Removing a file that does not exist is no error.
        std::filesystem::remove(dir_.File("V.ZBK"));
        std::filesystem::remove(dir_.File("V.IDX"));
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("V", &handle), kDbOk);
        for (int n = 1; n <= c.recordsWithOldIndex; ++n)
            ASSERT_EQ(
                enginetest::InsertStamp(handle, enginetest::StampRecord(static_cast<uint32_t>(n),
                                                                        enginetest::NumberedKennung(n), '1')),
                kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        // Kept after the close, so the copy is a sound index without an open mark, wrong only for
        // the data file it is paired with later.
        const std::vector<uint8_t> oldIndex = ReadFileBytes(indexPath_);
        ASSERT_EQ(OpenCollection("V", &handle), kDbOk);
        RecordBuffer all{0, nullptr, 0, 0, kAllRecords};
        // With no records stored there is nothing to delete, so the step is skipped for the
        // emptied copy.
        if (c.recordsWithOldIndex != 0) {
            ASSERT_EQ(DbDelete(handle, &all), kDbOk);
        }
        // The new records take numbers from 101 up but reuse the texts of the old ones, so the two
        // sets differ in content as well as in count.
        for (int n = 1; n <= c.recordsNow; ++n)
            ASSERT_EQ(
                enginetest::InsertStamp(handle, enginetest::StampRecord(static_cast<uint32_t>(100 + n),
                                                                        enginetest::NumberedKennung(n), '2')),
                kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        // A time of closing long past: a refused open must not stamp a new one.
        std::vector<uint8_t> data = ReadFileBytes(dataPath_);
        std::vector<uint8_t> index = oldIndex;
        for (std::vector<uint8_t>* file : {&data, &index}) Store32(file->data() + hdr::kClosed, kLongAgo);
        WriteFileBytes(dataPath_, data);
        WriteFileBytes(indexPath_, index);

        OpenRequest request{};
        EXPECT_EQ(OpenCollection("V", &handle, &request), kDbWrongFormat);
        EXPECT_EQ(handle, 0);
        EXPECT_EQ(request.indexStatus, kDbWrongFormat) << "the index is named as the file at fault";
        EXPECT_EQ(ReadFileBytes(dataPath_), data);
        EXPECT_EQ(ReadFileBytes(indexPath_), index);
    }
}

TEST_F(FilePairTest, APairOpenedForCheckingIsNotRefusedForItsCounts) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("M", &handle), kDbOk);
    ASSERT_EQ(enginetest::InsertStamp(handle, enginetest::StampRecord(1, "A", '1')), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    auto data = ReadFileBytes(dataPath_);
    data[54] = 0x00;
    data[55] = 0x80;  // marked open, as after a crash
    // The file holds one record, so clearing the low byte of the count at 48 makes it 0 while the
    // index still has the keys of that record. In an ordinary open such a difference is refused,
    // as the test above shows.
    data[48] = 0;     // and the record count never written
    WriteFileBytes(dataPath_, data);
    OpenRequest request{};
    // Both modes are set together, so this test does not tell which of them lifts the check of the
    // counts.
    request.modeMask = request.modeValues = kFileReadOnly | kOpenAcceptMarked;
    ASSERT_EQ(OpenCollection("M", &handle, &request), kDbCheckValueError);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(DbClose(handle), kDbOk);
}

TEST_F(FilePairTest, AMissingIndexThatMustExistIsNamedAndNotCreated) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("N", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    std::filesystem::remove(indexPath_);
    OpenRequest request{};
    request.modeMask = request.modeValues = kOpenMustExist;
    EXPECT_EQ(OpenCollection("N", &handle, &request), kDbNotFound);
    // The missing file is named in indexStatus, so a caller can tell it from a missing data file,
    // although the returned status is the same.
    EXPECT_EQ(request.indexStatus, kDbNotFound);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(std::filesystem::exists(indexPath_));
    EXPECT_EQ(Le16(ReadFileBytes(dataPath_), 54), 0) << "the data file is closed again";
}

TEST_F(FilePairTest, OnlyTheDataFileMissingCreatesItQuietly) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("D", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    std::filesystem::remove(dataPath_);
    OpenRequest request{};
    EXPECT_EQ(OpenCollection("D", &handle, &request), kDbOk);
    EXPECT_EQ(request.dataStatus, 0);
    // The index was there without its data file, which is reported only here; a caller that looks
    // at the returned status alone sees a plain success.
    EXPECT_EQ(request.indexStatus, kDbCheckValueError);
    EXPECT_EQ(DbClose(handle), kDbOk);
}

TEST_F(FilePairTest, AFailedIndexOpenClosesTheDataFileAgain) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("X", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    // The data file is sound and is opened first, so the failure comes when half of the pair is
    // already open and has to be undone.
    WrongSignature(indexPath_);
    EXPECT_EQ(OpenCollection("X", &handle), kDbWrongFormat);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(Le16(ReadFileBytes(dataPath_), 54), 0) << "the data file is closed, not left locked";
    for (uint16_t h = 1; h <= g_engine.slotCount; ++h) EXPECT_EQ(ControlBlockOf(h), nullptr);
}

// How the index file of a pair is refused, with the status the open returns.
struct RefusedIndex {
    const char* name;
    bool dataExists;                           // the data file was there before
    void (*refuse)(const std::string& index);  // makes the index name unusable
    EngineStatus expected;
};

// 512 bytes are enough for a complete header, so the open fails over the format and not over a
// short read.
void ForeignIndex(const std::string& index) { WriteFileBytes(index, std::vector<uint8_t>(512, 'x')); }
void DirectoryAsIndex(const std::string& index) { std::filesystem::create_directory(index); }

class RefusedIndexTest : public FilePairTest, public ::testing::WithParamInterface<RefusedIndex> {};

// A refused open leaves no file it created, and never deletes one that was there.
TEST_P(RefusedIndexTest, LeavesNoNewDataFileAndKeepsAnOldOne) {
    const RefusedIndex& c = GetParam();
    uint16_t handle = 0;
    std::vector<uint8_t> before;
    if (c.dataExists) {
        ASSERT_EQ(OpenCollection("R", &handle), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        // Makes room for the unusable index; create_directory would fail on a name that a file
        // already holds. It also means the old data file is met without its own index.
        std::filesystem::remove(indexPath_);
        before = ReadFileBytes(dataPath_);
    } else {
        // No open has run in this case, yet the index must be spoilt before the first one, so both
        // paths are built by hand.
        dataPath_ = dir_.File("R.ZBK");
        indexPath_ = dir_.File("R.IDX");
    }
    c.refuse(indexPath_);
    EXPECT_EQ(OpenCollection("R", &handle), c.expected);
    EXPECT_EQ(handle, 0);
    // One check for both rules: a data file made by the refused open must be gone again, and one
    // that was there before must remain.
    ASSERT_EQ(std::filesystem::exists(dataPath_), c.dataExists);
    if (c.dataExists) {
        EXPECT_EQ(ReadFileBytes(dataPath_), before);
    }
    for (uint16_t h = 1; h <= g_engine.slotCount; ++h) EXPECT_EQ(ControlBlockOf(h), nullptr);

    std::filesystem::remove_all(indexPath_);
    // A second open shows that the refusal left neither a lock nor an open mark. With an old data
    // file the index is created anew, which brings the usual warning; otherwise the pair is simply
    // new.
    EXPECT_EQ(OpenCollection("R", &handle), c.dataExists ? kDbCheckValueError : kDbOk)
        << "the name opens once the index is usable";
    EXPECT_EQ(DbClose(handle), kDbOk);
}

// Crosses the two kinds of unusable index with a new and an old data file. The expected status
// depends on the kind of index alone.
INSTANTIATE_TEST_SUITE_P(
    Pairs, RefusedIndexTest,
    ::testing::Values(RefusedIndex{"ForeignNewData", false, ForeignIndex, kDbWrongFormat},
                      RefusedIndex{"DirectoryNewData", false, DirectoryAsIndex, kSysIsDirectory},
                      RefusedIndex{"ForeignOldData", true, ForeignIndex, kDbWrongFormat},
                      RefusedIndex{"DirectoryOldData", true, DirectoryAsIndex, kSysIsDirectory}),
    [](const auto& info) { return info.param.name; });

// A new file whose first header cannot be written is not left behind.
TEST_F(FilePairTest, ACreateWhoseHeaderCannotBeWrittenLeavesNoFile) {
    uint16_t handle = 0;
    SysArmFault(SysCall::Write, 1, false);
    EXPECT_EQ(OpenCollection("W", &handle), kSysInjectedError);
    // Disarmed before anything else touches a file. The check above is not fatal for this reason:
    // leaving the test there would keep the fault armed for the tests that follow.
    SysDisarmFault();
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(std::filesystem::exists(dataPath_));
    EXPECT_FALSE(std::filesystem::exists(indexPath_));
    EXPECT_EQ(OpenCollection("W", &handle), kDbOk);
    EXPECT_EQ(DbClose(handle), kDbOk);
}

TEST_F(FilePairTest, SharedModeIsRefusedAndTheFilesOpenExclusively) {
    OpenRequest request{};
    request.modeMask = request.modeValues = kFileShared;
    uint16_t handle = 0;
    EXPECT_EQ(OpenCollection("SH", &handle, &request), kDbCheckValueError);
    EXPECT_EQ(request.dataStatus, kDbLockedByOther);
    ASSERT_NE(handle, 0);
    // The bit is cleared in the control block, so the request for sharing is dropped and not just
    // reported. The pair stays open in exclusive mode, and the caller learns of it through the
    // warning.
    EXPECT_EQ(ControlBlockOf(handle)->mode & kFileShared, 0);
    RecordBuffer value{};
    EXPECT_EQ(DbReadInfo(handle, &value, 2), kDbOk) << "the pair is usable";
    EXPECT_EQ(value.length, 60);
    EXPECT_EQ(DbClose(handle), kDbOk);
}

TEST_F(FilePairTest, TheExitHookClosesWhatTheProgramLeftOpen) {
    // The process has to end for the hook to run, so the opening is done in a child and the parent
    // inspects the files afterwards.
    pid_t child = fork();
    if (child == 0) {
        uint16_t h = 0;
        _exit(OpenCollection("EXIT", &h) == kDbOk ? 0 : 1);  // no close, no shutdown
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // Set here because the child worked on its own copy of the fixture; what it stored in its
    // members never reaches the parent.
    dataPath_ = dir_.File("EXIT.ZBK");
    EXPECT_EQ(Le16(ReadFileBytes(dataPath_), 54), 0x8000) << "_exit skips the hook";

    child = fork();
    if (child == 0) {
        uint16_t h = 0;
        OpenRequest r{};
        // The first child left the open mark behind, so without this mode the second one would be
        // refused.
        r.modeMask = r.modeValues = kOpenAcceptMarked;
        if (OpenCollection("EXIT", &h, &r) != kDbCheckValueError) _exit(1);
        exit(0);  // runs the at-exit hook
    }
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Le16(ReadFileBytes(dataPath_), 54), 0);
    // The hook has to close both files, although the child held only the handle of the pair.
    EXPECT_EQ(Le16(ReadFileBytes(dir_.File("EXIT.IDX")), 54), 0);
}

TEST_F(FilePairTest, TemporaryNameWhenTheNameIsEmpty) {
    auto cwd = std::filesystem::current_path();
    // The temporary file goes into the current directory, so that is moved to the test's own
    // directory for the open. It is put back before the first fatal check, so a failure cannot
    // leave later tests in the wrong place.
    std::filesystem::current_path(dir_.path());
    OpenRequest request{};
    request.dataName = "";
    uint16_t handle = 0;
    EngineStatus status = DbOpenPair(1, &request, &handle);
    std::filesystem::current_path(cwd);
    ASSERT_EQ(status, kDbOk);
    // Copied into a string, since the control block is gone once the handle is closed.
    std::string name = ControlBlockOf(handle)->name;
    EXPECT_EQ(name.rfind("~TMP~", 0), 0u) << name;
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / name));
    DbClose(handle);
}

// --- a close that changed nothing ----------------------------------------

// A pair of three records whose files were closed long ago: both header
// times of closing and both modification times lie in the past.
class UnchangedCloseTest : public FilePairTest {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("ALT", &handle), kDbOk);
        for (uint32_t n = 1; n <= 3; ++n)
            ASSERT_EQ(
                enginetest::InsertStamp(handle, enginetest::StampRecord(n, "K", '1'), &positions_[n - 1]),
                kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        for (const std::string& path : {dataPath_, indexPath_}) {
            std::vector<uint8_t> bytes = ReadFileBytes(path);
            Store32(bytes.data() + hdr::kClosed, kLongAgo);
            WriteFileBytes(path, bytes);
            // Has to follow the write, which would set the modification time to the present again.
            // The snapshots below are read last and so contain the old time of closing.
            std::filesystem::last_write_time(path, kLongAgoOnDisk);
        }
        data_ = ReadFileBytes(dataPath_);
        index_ = ReadFileBytes(indexPath_);
    }

    // The bytes alone are not enough: a close that wrote the same content again would pass. The
    // modification time shows that nothing was written.
    bool LeftAsFound(const std::string& path, const std::vector<uint8_t>& bytes) {
        return ReadFileBytes(path) == bytes && std::filesystem::last_write_time(path) == kLongAgoOnDisk;
    }

    // Fixed once for each test object, because every call of now() gives another value and the
    // comparison is for equality.
    const std::filesystem::file_time_type kLongAgoOnDisk =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    // Where the three records were stored, filled by SetUp; the change cases use the second entry
    // to delete or update record 2.
    uint32_t positions_[3] = {};
    std::vector<uint8_t> data_, index_;
};

TEST_F(UnchangedCloseTest, APairOnlyReadIsLeftAsItWasFound) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("ALT", &handle), kDbOk);
    // Reads the records through the open handle, so the close follows real access and not just an
    // open.
    EXPECT_EQ(enginetest::RecordsOf(handle).size(), 3u);
    ASSERT_EQ(DbClose(handle), kDbOk);
    EXPECT_TRUE(LeftAsFound(dataPath_, data_));
    EXPECT_TRUE(LeftAsFound(indexPath_, index_));
}

// Each file is judged by itself: a change of the records alone leaves the
// index as it was, and a change that no key sees leaves the index alone.
TEST_F(UnchangedCloseTest, OnlyAChangedFileGetsANewTimeOfClosing) {
    const struct Case {
        const char* change;
        std::function<EngineStatus(uint16_t, const uint32_t*)> make;
        bool indexChanged;
    } cases[] = {
        {"insert",
         [](uint16_t h, const uint32_t*) {
             return enginetest::InsertStamp(h, enginetest::StampRecord(9, "N", '2'));
         },
         true},
        {"delete",
         [](uint16_t h, const uint32_t* at) {
             std::string bytes = enginetest::StampRecord(2, "K", '1');
             RecordBuffer record{0, bytes.data(), kStampRecordLength, 0, at[1]};
             return DbDelete(h, &record);
         },
         true},
        {"update of a field no key holds",
         [](uint16_t h, const uint32_t* at) {
             std::string bytes = enginetest::StampRecord(2, "K", '1');
             // Offset 20 lies in field 264, which covers bytes 15 to 22. The index table holds
             // only 261, 262 and 263, so no key changes and the index must stay untouched.
             bytes[20] = '7';
             RecordBuffer record{0, bytes.data(), kStampRecordLength, 0, at[1]};
             return DbUpdate(h, &record, nullptr);
         },
         false},
        {"owner data",
         [](uint16_t h, const uint32_t*) {
             char owner[214] = "Europa";
             RecordBuffer value{0, owner, sizeof owner, 0, 0};
             return DbWriteInfo(h, &value, 4);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each round starts from the saved bytes again, so the saved positions hold and no change
        // carries over. Here too the modification times are set after the writes.
        WriteFileBytes(dataPath_, data_);
        WriteFileBytes(indexPath_, index_);
        for (const std::string& path : {dataPath_, indexPath_})
            std::filesystem::last_write_time(path, kLongAgoOnDisk);
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("ALT", &handle), kDbOk);
        ASSERT_EQ(c.make(handle, positions_), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        // Expected in all four cases, as each change reaches the data file. Only the index differs
        // from case to case, which the last check reads from indexChanged.
        EXPECT_NE(Le32(ReadFileBytes(dataPath_), hdr::kClosed), kLongAgo);
        EXPECT_NE(std::filesystem::last_write_time(dataPath_), kLongAgoOnDisk);
        EXPECT_EQ(LeftAsFound(indexPath_, index_), !c.indexChanged);
    }
}

}  // namespace
