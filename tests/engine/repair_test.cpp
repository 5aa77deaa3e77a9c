// The read-only open of a pair and the repair of a pair left behind by a
// program that ended without closing it.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/check/repair.h"
#include "engine/host/sysfile.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

// Drives the engine on real files: most tests write a closed pair of stamp records, put it into a
// chosen state, then open it read-only or repair it. The state comes from copying the files while
// they are open, or from changing bytes at slot offsets that were noted when the records were
// inserted. Success is judged by reopening the repaired pair normally and comparing its records
// and owner data, refusal by comparing the files byte for byte. The table-driven suites run one
// test body over several damages, deletions or failing system calls. The pair must be closed
// before its bytes are rewritten, and dictionary flags must be set before the pair is created from
// them.
constexpr uint16_t kReadOnly = kFileReadOnly | kOpenMustExist;
// MakePair writes these bytes and RepairAndRead expects them back, so both must use the same
// length of 214.
const std::string kOwner(214, 'W');

// Shared fixture of the suites below. MakePair comes first in a test, as CrashAfter and the byte
// changes work on the files and positions it leaves.
class RepairTest : public FilePairTest {
protected:
    // A closed pair of `count` records numbered 1..count, with owner data.
    void MakePair(int count) {
        // An ASSERT that fails in this helper ends only the helper, not the test that called it,
        // so the test goes on with an incomplete pair and reports follow-on failures.
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1'), &positions_[i]), kDbOk);
        std::string owner = kOwner;
        RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
        ASSERT_EQ(DbWriteInfo(handle, &info, 4), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
    }

    // The same bits go into mask and values, so each bit the request names is also switched on.
    // `extra` adds options such as kOpenAcceptMarked to the read-only ones.
    EngineStatus OpenReadOnly(uint16_t* handle, uint16_t extra = 0) {
        OpenRequest request{};
        request.modeMask = request.modeValues = static_cast<uint16_t>(kReadOnly | extra);
        return OpenCollection("SAMMLUNG", handle, &request);
    }

    // Runs `work` on the open pair, then leaves the files as a killed
    // program would: copied while still open.
    void CrashAfter(const std::function<void(uint16_t)>& work) {
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        work(handle);
        // The bytes must be taken before DbClose, because closing brings the files into their
        // orderly state. They are written back only after it, so that the close cannot overwrite
        // them and the files are no longer held open.
        const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
        ASSERT_EQ(DbClose(handle), kDbOk);
        WriteFileBytes(dataPath_, data);
        WriteFileBytes(indexPath_, index);
    }

    // Repairs the pair, then proves it sound by a normal open, both checks, the records and the
    // owner data. A `dictionaryId` of 0 repairs without the dictionary. Failures are EXPECTs
    // because ASSERT cannot be used in a function that returns a value.
    RecordSet RepairAndRead(RepairSummary& summary, uint16_t dictionaryId = 0) {
        EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary, dictionaryId), kDbOk);
        uint16_t handle = 0;
        EXPECT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk) << "the repaired pair must open normally";
        IntegrityReport report = CheckPair(handle);
        RecordAccess access;
        CheckRecordAccess(handle, report, access);
        // The message is built only when the expectation fails, so front() is not called on an
        // empty report.
        EXPECT_TRUE(report.empty()) << report.front();
        RecordSet records = RecordsOf(handle);
        // Filled with zero bytes at full length, so a read that delivers fewer than 214 bytes
        // leaves zeros behind and fails the comparison.
        std::string owner(214, '\0');
        RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
        EXPECT_EQ(DbReadInfo(handle, &info, 4), kDbOk);
        EXPECT_EQ(owner, kOwner) << "the owner data is kept";
        DbClose(handle);
        return records;
    }

    // Builds the same records MakePair inserts, so the sets can be compared directly. When `from`
    // is above `to`, as in 1 to 0, the result is the empty set.
    static RecordSet Numbers(int from, int to) {
        RecordSet records;
        for (int i = from; i <= to; ++i) records.insert(StampRecord(i, "K", '1'));
        return records;
    }

    // The names in the collection's directory: a repair leaves no file of its work behind.
    std::set<std::string> FilesThere() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The records the program reads in the data file, opened alone and
    // read-only: every record its walk in file order delivers.
    RecordSet WhatTheProgramReads() {
        OpenRequest request{};
        // Only the data file is named, so the result doesn't depend on the index; a caller may
        // have removed it already.
        request.dataName = dataPath_.c_str();
        request.modeMask = request.modeValues = kReadOnly | kOpenAcceptMarked;
        uint16_t handle = 0;
        const EngineStatus status = DbOpenPair(1, &request, &handle);
        RecordSet records;
        // A marked file accepted by option reports kDbCheckValueError and still hands out a usable
        // handle, so the status alone doesn't decide. If no handle comes back the set stays empty,
        // which the callers' comparisons then show.
        if (status == kDbOk || (status == kDbCheckValueError && handle != 0)) records = RecordsOf(handle);
        if (handle != 0) DbClose(handle);
        return records;
    }

    // Indexed by record number, so entry 0 stays unused and numbers up to 63 fit; the tests store
    // positions up to 40. The value is the slot's byte offset in the data file. Counted from
    // there, byte 4 is the status and, in a fixed-length slot, byte 6 is the first byte of the
    // catalogue number.
    uint32_t positions_[64] = {};
};

TEST_F(RepairTest, ReadOnlyOpenReadsButNeverWrites) {
    MakePair(5);
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    uint16_t handle = 0;
    ASSERT_EQ(OpenReadOnly(&handle), kDbOk);
    EXPECT_EQ(RecordsOf(handle), Numbers(1, 5));
    EXPECT_TRUE(CheckPair(handle).empty());
    EXPECT_EQ(InsertStamp(handle, StampRecord(9, "X", '2')), kDbIoError);
    // A deletion names its record by position alone, in the last field, so the buffer needs no
    // data.
    RecordBuffer doomed{0, nullptr, 0, 0, positions_[2]};
    EXPECT_EQ(DbDelete(handle, &doomed), kDbIoError);
    std::string owner = kOwner;
    RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
    EXPECT_EQ(DbWriteInfo(handle, &info, 4), kDbIoError);
    // Compared while the handle is still open: an open mark would show now, whereas a close might
    // have removed it again.
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "no open mark";
    ASSERT_EQ(DbClose(handle), kDbOk);
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "nothing written at close";
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
}

TEST_F(RepairTest, ReadOnlyOpenCreatesNoMissingFile) {
    uint16_t handle = 0;
    // MakePair was not called, so neither file exists, and kOpenMustExist within kReadOnly has to
    // keep the open from creating them.
    EXPECT_EQ(OpenReadOnly(&handle), kDbNotFound);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(std::filesystem::exists(dataPath_));
    EXPECT_FALSE(std::filesystem::exists(indexPath_));
}

TEST_F(RepairTest, ReadersShareAndKeepWritersOut) {
    MakePair(3);
    uint16_t writer = 0, reader = 0, second = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &writer), kDbOk);
    EXPECT_EQ(OpenReadOnly(&reader), kSysFileInUse) << "a collection open in the program is in use";
    // The writer has to go first, as the same read-only open was refused while it held the pair.
    ASSERT_EQ(DbClose(writer), kDbOk);
    ASSERT_EQ(OpenReadOnly(&reader), kDbOk);
    EXPECT_EQ(OpenReadOnly(&second), kDbOk) << "readers share";
    EXPECT_EQ(OpenCollection("SAMMLUNG", &writer), kSysFileInUse) << "a reader keeps the program out";
    DbClose(second);
    DbClose(reader);
}

TEST_F(RepairTest, ReadOnlyOpenOfAMarkedFileNeedsTheAcceptOption) {
    MakePair(3);
    // Empty work is enough: merely opening the pair for writing leaves the mark in the copied
    // file.
    CrashAfter([](uint16_t) {});
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    uint16_t handle = 0;
    EXPECT_EQ(OpenReadOnly(&handle), kDbCheckValueError);
    EXPECT_EQ(handle, 0);
    OpenRequest request{};
    request.modeMask = request.modeValues = kReadOnly | kOpenAcceptMarked;
    // The status is the same as without the option; what differs is the handle, which is now valid
    // and must be closed. Callers have to look at both.
    EXPECT_EQ(OpenCollection("SAMMLUNG", &handle, &request), kDbCheckValueError);
    EXPECT_EQ(request.dataStatus, kDbCheckValueError);
    ASSERT_NE(handle, 0);
    DbClose(handle);
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
}

TEST_F(RepairTest, RecordsBehindAStaleEndOfDataAreTakenIn) {
    MakePair(4);
    // The closed pair ends behind record 4, and the crash copy keeps that end. Records 5 to 40 are
    // 36 slots beyond it; deleting number 20 leaves 35 records and one free slot, the two counts
    // expected below.
    CrashAfter([&](uint16_t handle) {
        for (int i = 5; i <= 40; ++i)
            ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1'), &positions_[i]), kDbOk);
        RecordBuffer doomed{0, nullptr, 0, 0, positions_[20]};
        ASSERT_EQ(DbDelete(handle, &doomed), kDbOk);
    });
    RepairSummary summary;
    RecordSet expected = Numbers(1, 40);
    // erase needs an iterator to an element, so the record looked up must be in the set; 20 lies
    // within 1 to 40.
    expected.erase(expected.find(StampRecord(20, "K", '1')));
    EXPECT_EQ(RepairAndRead(summary), expected);
    EXPECT_EQ(summary.survey.recordsBeyondEnd, 35u);
    EXPECT_EQ(summary.survey.freeSlots.size(), 1u);
}

// A record cut off the end of the data area stays in the file as spare
// space; it must not come back.
struct Deletion {
    const char* name;
    // The positions are handed in because this table stands outside the fixture and cannot reach
    // its protected member.
    std::function<void(uint16_t, const uint32_t*)> run;
    int first, last;  // the records that stay
};

// GoogleTest finds this by argument type and prints the case name in its output; without it the
// parameter would appear as raw bytes.
void PrintTo(const Deletion& d, std::ostream* out) { *out << d.name; }

class DeletedRecords : public RepairTest, public ::testing::WithParamInterface<Deletion> {};

const Deletion kDeletions[] = {
    {"LastSlot",
     [](uint16_t handle, const uint32_t* positions) {
         // Slot 12 is the last of the twelve, so the deletion shortens the data area instead of
         // leaving a gap inside it.
         RecordBuffer doomed{0, nullptr, 0, 0, positions[12]};
         ASSERT_EQ(DbDelete(handle, &doomed), kDbOk);
     },
     1, 11},
    {"LastSlotsOneByOne",
     [](uint16_t handle, const uint32_t* positions) {
         // Runs backwards so that the slot deleted is the last one each time: 12 down to 7 go, 1
         // to 6 stay. Forwards, the first deletions would leave gaps in the middle.
         for (int i = 12; i > 6; --i) {
             RecordBuffer doomed{0, nullptr, 0, 0, positions[i]};
             ASSERT_EQ(DbDelete(handle, &doomed), kDbOk);
         }
     },
     1, 6},
    {"AllAtOnce",
     [](uint16_t handle, const uint32_t*) {
         RecordBuffer all{0, nullptr, 0, 0, kAllRecords};
         ASSERT_EQ(DbDelete(handle, &all), kDbOk);
     },
     1, 0},
};

TEST_P(DeletedRecords, DoNotComeBack) {
    MakePair(12);
    // The deletions happen after the reopen and before the copy, so the files show them without
    // the orderly close.
    CrashAfter([&](uint16_t handle) { GetParam().run(handle, positions_); });
    RepairSummary summary;
    EXPECT_EQ(RepairAndRead(summary), Numbers(GetParam().first, GetParam().last));
}

INSTANTIATE_TEST_SUITE_P(Repair, DeletedRecords, ::testing::ValuesIn(kDeletions),
                         [](const ::testing::TestParamInfo<Deletion>& info) { return info.param.name; });

TEST_F(RepairTest, AMissingIndexIsBuilt) {
    MakePair(8);
    // With the index gone and no dictionary given, the records have to come from the data file
    // alone.
    std::filesystem::remove(indexPath_);
    RepairSummary summary;
    EXPECT_EQ(RepairAndRead(summary), Numbers(1, 8));
}

TEST_F(RepairTest, AnUnreadableSlotBecomesFreeAndIsCounted) {
    MakePair(6);
    std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    data[positions_[3] + 4] = 0x13;  // status byte
    WriteFileBytes(dataPath_, data);
    RepairSummary summary;
    RecordSet expected = Numbers(1, 6);
    // Record 3 can't be recovered once its status is unreadable, but the damage must cost no more
    // than this one slot.
    expected.erase(expected.find(StampRecord(3, "K", '1')));
    EXPECT_EQ(RepairAndRead(summary), expected);
    EXPECT_EQ(summary.survey.damagedSlots, 1u);
}

// Collections the program reads in full that the repair must keep whole,
// repaired with the stamp layout, which switches neither check values nor
// enciphering on.
struct ReadableCollection {
    const char* name;
    uint16_t madeWithFlags;  // of the data file entry the pair is created from
    // Null where the collection is left undamaged; the test checks for that before calling, since
    // calling an empty std::function throws.
    std::function<void(std::vector<uint8_t>& data, const uint32_t* positions)> damage;
    bool leftOpenAfterMore;  // more records written behind a stale end of data
};

void PrintTo(const ReadableCollection& c, std::ostream* out) { *out << c.name; }

// The stray bytes are put into collections made without flags, where no check values are kept, so
// the program still reads those records and the repair may not drop them.
const ReadableCollection kReadableCollections[] = {
    {"CheckValues", kFileCheckValue, nullptr, false},
    {"CheckValuesLeftOpen", kFileCheckValue, nullptr, true},
    {"CheckValuesAndCipher", kFileCheckValue | kFileEnciphered, nullptr, false},
    {"StrayByteInTheCheckWord", 0, [](std::vector<uint8_t>& d, const uint32_t* p) { d[p[3] + 1] = 0x5A; },
     false},
    {"StrayByteInTheLinkWord", 0, [](std::vector<uint8_t>& d, const uint32_t* p) { d[p[7] + 3] = 0x01; },
     false},
};

class ReadableCollections : public RepairTest, public ::testing::WithParamInterface<ReadableCollection> {};

TEST_P(ReadableCollections, KeepEveryRecordTheProgramReads) {
    const ReadableCollection& c = GetParam();
    // The flags must be set before MakePair, which creates the files from this entry. They are
    // cleared again before the repair, so that the file's own header says one thing and the
    // dictionary another.
    dictionary_[0].flags = c.madeWithFlags;
    MakePair(30);
    if (c.leftOpenAfterMore)
        CrashAfter([&](uint16_t handle) {
            for (int i = 31; i <= 40; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1')), kDbOk);
        });
    dictionary_[0].flags = 0;
    if (c.damage) {
        std::vector<uint8_t> data = ReadFileBytes(dataPath_);
        c.damage(data, positions_);
        WriteFileBytes(dataPath_, data);
    }
    // A pair left open is work enough; otherwise a missing index is.
    if (!c.leftOpenAfterMore) std::filesystem::remove(indexPath_);
    const RecordSet before = WhatTheProgramReads();
    // Confirms the starting point: whatever the damage, the program reads 30 records. For a pair
    // left open that is also 30, as reading stops at the stale end of data, while the repair must
    // then yield all 40.
    ASSERT_EQ(before, Numbers(1, 30));
    RepairSummary summary;
    const RecordSet after = RepairAndRead(summary, 1);
    EXPECT_EQ(after, Numbers(1, c.leftOpenAfterMore ? 40 : 30));
    EXPECT_TRUE(summary.setAside.empty());
    // Reads the data file alone once more, so the repaired file must deliver its records without
    // help from the index.
    EXPECT_EQ(WhatTheProgramReads(), after);
}

INSTANTIATE_TEST_SUITE_P(Repair, ReadableCollections, ::testing::ValuesIn(kReadableCollections),
                         [](const ::testing::TestParamInfo<ReadableCollection>& info) {
                             return info.param.name;
                         });

// A collection of variable-length records reads in the program by its own
// flags; laid out by the stamp dictionary's fixed-length slots its records
// would be lost, so the repair refuses and names them.
TEST_F(RepairTest, ARepairThatWouldLoseReadableRecordsIsRefusedUnchanged) {
    dictionary_[0].flags = kFileVariableLength;
    MakePair(12);
    dictionary_[0].flags = 0;
    // Shows that the records are readable before the repair, as otherwise a refusal could not be
    // put down to their loss.
    ASSERT_EQ(WhatTheProgramReads(), Numbers(1, 12));
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    const std::set<std::string> files = FilesThere();
    RepairSummary summary;
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary, 1), kDbRejected);
    // The refusal has to name the records at stake, yet no side file may be written, since nothing
    // was set aside.
    EXPECT_FALSE(summary.lostRecords.empty());
    EXPECT_TRUE(summary.sideFile.empty());
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
    EXPECT_EQ(FilesThere(), files);
}

TEST_F(RepairTest, ACopyIsExactAndAMissingSourceLeavesNoCopy) {
    MakePair(5);
    const std::string copy = dir_.File("KOPIE");
    ASSERT_EQ(DbCopyFile(dataPath_.c_str(), copy.c_str()), kDbOk);
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(dataPath_));
    const std::string missing = dir_.File("FEHLT"), target = dir_.File("ZIEL");
    EXPECT_EQ(DbCopyFile(missing.c_str(), target.c_str()), kSysFileNotFound);
    // The failed copy must not leave an empty target behind, which a later open could take for a
    // file.
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(DbCopyFile(nullptr, target.c_str()), kDbIllegalParameter);
}

TEST_F(RepairTest, ACollectionInUseIsLeftAlone) {
    MakePair(3);
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    // Read after the open, so the bytes compared are those of the pair in use.
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    RepairSummary summary;
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary), kSysFileInUse);
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    DbClose(handle);
}

TEST_F(RepairTest, AFileThatIsNoCollectionIsRefused) {
    MakePair(3);
    // Only the data file is overwritten. The index stays valid, and it must not be enough to make
    // the repair go ahead.
    WriteFileBytes(dataPath_, std::vector<uint8_t>(2048, 0x41));
    RepairSummary summary;
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary), kDbWrongFormat);
    EXPECT_EQ(ReadFileBytes(dataPath_), std::vector<uint8_t>(2048, 0x41));
}

// Writes `v` with its lowest byte first: 1536 is 0x600 and becomes 00 06 00 00. Nothing checks the
// range, so `b` must hold at least `at` + 4 bytes.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One field of the data file's header or one slot damaged.  With the
// dictionary the repair must bring back every record; without it, it must
// refuse a header whose sources disagree and change nothing.
struct HeaderDamage {
    const char* name;
    std::function<void(std::vector<uint8_t>& data, const uint32_t* positions)> damage;
    // True where the data file and the index disagree and only the dictionary can decide. False
    // where the repair manages without it and corrects no header field.
    bool settledOnlyByTheDictionary;
};

void PrintTo(const HeaderDamage& d, std::ostream* out) { *out << d.name; }

constexpr size_t kFileFlags = 52;
// Entries are 20 bytes long and begin at byte 76, so the entry with index 3 starts at 136. Its
// type is at offset 2 within it, and the index file keeps a copy at the same place.
constexpr size_t kKennungEntry = 76 + 20 * 3;

// All cases but the last change the header. The last changes a slot's status byte, so the header
// sources still agree and the flag is false.
const HeaderDamage kHeaderDamages[] = {
    {"DataStart512To1536", [](std::vector<uint8_t>& d, const uint32_t*) { Put32(d, 8, 1536); }, true},
    {"VariableLengthFlag", [](std::vector<uint8_t>& d, const uint32_t*) { d[kFileFlags] |= 0x02; }, true},
    {"CheckValueFlag", [](std::vector<uint8_t>& d, const uint32_t*) { d[kFileFlags] |= 0x04; }, true},
    {"CipherFlag", [](std::vector<uint8_t>& d, const uint32_t*) { d[kFileFlags] |= 0x08; }, true},
    {"FieldIdInTheEntryTable", [](std::vector<uint8_t>& d, const uint32_t*) { d[kKennungEntry] ^= 0x10; },
     true},
    {"FieldTypeInTheEntryTable", [](std::vector<uint8_t>& d, const uint32_t*) { d[kKennungEntry + 2] = 16; },
     true},
    {"LockBitInASlot", [](std::vector<uint8_t>& d, const uint32_t* p) { d[p[3] + 4] |= 0x20; }, false},
};

class DamagedHeaders : public RepairTest, public ::testing::WithParamInterface<HeaderDamage> {
protected:
    void SetUp() override {
        // The base must be set up before MakePair uses its files. The damage is then done afresh
        // for each test, and data_ keeps the damaged bytes, not the original ones, for the
        // unchanged comparisons.
        RepairTest::SetUp();
        MakePair(12);
        data_ = ReadFileBytes(dataPath_);
        GetParam().damage(data_, positions_);
        WriteFileBytes(dataPath_, data_);
        index_ = ReadFileBytes(indexPath_);
    }
    std::vector<uint8_t> data_, index_;
};

TEST_P(DamagedHeaders, AreFoundByTheCheck) {
    unsigned differing = 0;
    const EngineStatus compared = CompareDataHeader(dataPath_.c_str(), indexPath_.c_str(), 1, differing);
    uint16_t handle = 0;
    IntegrityReport report;
    // Some damage may keep the file from opening at all. The report then stays empty, and the
    // header comparison has to have noticed it; any one of the three signs is enough.
    if (OpenReadOnly(&handle, kOpenAcceptMarked) == kDbOk) {
        report = CheckPair(handle);
        RecordAccess access;
        CheckRecordAccess(handle, report, access);
        DbClose(handle);
    }
    EXPECT_TRUE(compared != kDbOk || differing != 0 || !report.empty()) << "the damage went unnoticed";
}

TEST_P(DamagedHeaders, AreRepairedFromTheDictionaryWithEveryRecord) {
    RepairSummary summary;
    EXPECT_EQ(RepairAndRead(summary, 1), Numbers(1, 12));
    // Both sides are booleans, so this also fails when the repair claims header corrections for
    // damage that lies only in a slot.
    EXPECT_EQ(summary.headerFieldsCorrected != 0, GetParam().settledOnlyByTheDictionary);
    // The exact list rules out side files as well as leftover work files: every record found its
    // place.
    EXPECT_EQ(FilesThere(), (std::set<std::string>{"SAMMLUNG.ZBK", "SAMMLUNG.IDX"}));
}

TEST_P(DamagedHeaders, WithoutTheDictionaryAreRepairedOrRefusedUnchanged) {
    RepairSummary summary;
    // Damage within a slot needs no dictionary, so this case must be repaired in full; the others
    // must be refused with both files as they were.
    if (!GetParam().settledOnlyByTheDictionary) {
        EXPECT_EQ(RepairAndRead(summary), Numbers(1, 12));
        return;
    }
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary), kDbWrongFormat);
    EXPECT_EQ(ReadFileBytes(dataPath_), data_);
    EXPECT_EQ(ReadFileBytes(indexPath_), index_);
    EXPECT_EQ(FilesThere(), (std::set<std::string>{"SAMMLUNG.ZBK", "SAMMLUNG.IDX"}));
}

INSTANTIATE_TEST_SUITE_P(Repair, DamagedHeaders, ::testing::ValuesIn(kHeaderDamages),
                         [](const ::testing::TestParamInfo<HeaderDamage>& info) { return info.param.name; });

TEST_F(RepairTest, AHeaderThatNoSourceConfirmsIsRefusedUnchanged) {
    MakePair(6);
    std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    data[kKennungEntry] ^= 0x10;
    // With the same bit flipped in both files, they agree with each other but contradict the
    // dictionary. Neither side is confirmed by the other, so the repair must not choose.
    index[76 + 20 * 3] ^= 0x10;  // the index's copy of the same entry
    WriteFileBytes(dataPath_, data);
    WriteFileBytes(indexPath_, index);
    RepairSummary summary;
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary, 1), kDbWrongFormat);
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
}

TEST_F(RepairTest, AVariableLengthWalkThatBreaksOffIsRefusedUnchanged) {
    // The flag stays set through the repair, so here the dictionary and the file agree on the
    // layout and the refusal comes from the broken walk itself.
    dictionary_[0].flags = kFileVariableLength;
    MakePair(12);
    std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    // In a variable-length slot these two bytes hold the length that leads to the next slot. With
    // zero there, records 6 to 12 can't be reached by walking on.
    data[positions_[5] + 6] = data[positions_[5] + 7] = 0;  // a slot without a length: where is the next?
    WriteFileBytes(dataPath_, data);
    const std::vector<uint8_t> index = ReadFileBytes(indexPath_);
    RepairSummary summary;
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary, 1), kDbWrongFormat);
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "the file was cut past its records";
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
}

// A write or size change that fails at any point of the repair (a full
// disk) leaves both files as they were and no file of its work behind.
class FailingRepair : public RepairTest, public ::testing::WithParamInterface<SysCall> {};

TEST_P(FailingRepair, ChangesNothing) {
    MakePair(30);
    CrashAfter([&](uint16_t handle) {
        for (int i = 31; i <= 45; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1')), kDbOk);
    });
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    const std::set<std::string> files = FilesThere();
    // Each round lets a later call fail: first call 1, then call 2, and so on. If the repair makes
    // seven such calls, round 8 strikes nothing, the repair succeeds and the loop ends. This
    // covers every call without knowing their number.
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        RepairSummary summary;
        SysArmFault(GetParam(), n, true);
        const EngineStatus status = RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary, 1);
        // Disarmed before anything else runs, so that a fault that has not struck cannot hit the
        // file access that follows.
        SysDisarmFault();
        if (!SysFaultStruck()) {
            EXPECT_EQ(status, kDbOk);
            break;
        }
        EXPECT_NE(status, kDbOk);
        EXPECT_EQ(ReadFileBytes(dataPath_), data);
        EXPECT_EQ(ReadFileBytes(indexPath_), index);
        EXPECT_EQ(FilesThere(), files);
        // Every round relies on the files being unchanged by the one before. After a failed
        // expectation that no longer holds, and going on would only repeat the error or never end.
        if (HasFailure()) break;
    }
    RepairSummary summary;
    // The last round has already repaired the pair, so this also shows that repairing a sound pair
    // again loses nothing.
    EXPECT_EQ(RepairAndRead(summary, 1), Numbers(1, 45));
}

INSTANTIATE_TEST_SUITE_P(Repair, FailingRepair,
                         ::testing::Values(SysCall::Write, SysCall::SetSize, SysCall::Open),
                         [](const ::testing::TestParamInfo<SysCall>& info) {
                             return info.param == SysCall::Write     ? "Write"
                                    : info.param == SysCall::SetSize ? "SetSize"
                                                                     : "Open";
                         });

// A record that a unique key refuses (its value was changed into another
// record's) goes to a side file; the rest of the repair goes on.
TEST_F(RepairTest, ARecordThatNoKeyTakesIsSetAsideAndNamed) {
    // Set before MakePair so that the pair is created with the unique key.
    dictionary_[2].flags = kFlagKey;  // the catalogue number: unique
    MakePair(5);
    std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    data[positions_[4] + 6] = 2;  // record 4 now has catalogue number 2 as well
    WriteFileBytes(dataPath_, data);
    RepairSummary summary;
    RecordSet expected = Numbers(1, 5);
    // Record 2 keeps its key and record 4 is refused for holding the same number, so 1, 2, 3 and 5
    // remain.
    expected.erase(expected.find(StampRecord(4, "K", '1')));
    EXPECT_EQ(RepairAndRead(summary, 1), expected);
    ASSERT_EQ(summary.setAside, std::vector<uint32_t>{positions_[4]});
    EXPECT_EQ(summary.sideFile, dataPath_ + ".rest");
    const std::vector<uint8_t> side = ReadFileBytes(summary.sideFile);
    // The side file holds the record with its changed number, hence 2 and not 4.
    EXPECT_EQ(std::string(side.begin(), side.end()), StampRecord(2, "K", '1')) << "the record as it was read";
    // The refused record's slot is given back as free, so its only copy is now the one in the side
    // file.
    EXPECT_EQ(summary.survey.freeSlots, std::vector<uint32_t>{positions_[4]});

    data = ReadFileBytes(dataPath_);  // a second such record goes beside the first side file
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    ASSERT_EQ(InsertStamp(handle, StampRecord(9, "K", '1'), &positions_[9]), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    data = ReadFileBytes(dataPath_);
    // Record 9 now collides with record 1, which makes the second repair set a record aside too.
    data[positions_[9] + 6] = 1;
    WriteFileBytes(dataPath_, data);
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary, 1), kDbOk);
    EXPECT_EQ(summary.sideFile, dataPath_ + ".rest2");
    // Still the size of one record, so the second repair neither replaced it with nothing nor
    // appended to it.
    EXPECT_EQ(ReadFileBytes(dataPath_ + ".rest").size(), kStampRecordBytes) << "the first side file is kept";
}

}  // namespace
}  // namespace enginetest
