// Damaged files: bytes changed and files cut at chosen places.  Every open,
// step, find, insert and delete must answer with a status (the sanitizer
// build catches reads outside a buffer, the test's time limit an endless
// loop), the damage must be reported by the open or the integrity check,
// and a repair that succeeds must leave a consistent pair.
#include <functional>
#include <string>
#include <vector>

#include "engine/check/repair.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

// Builds one healthy pair per test, keeps the bytes of both files as a PairImage and lets a case
// spoil a copy of them. The spoilt files go through three passes: a normal open, a read-only open
// and a repair. Findings must report the damage wherever an open succeeds, and Walk then drives
// the engine's calls over it. After a successful repair the same two helpers must find nothing
// wrong, before and after further changes.
constexpr int kRecords = 150;  // two tree levels in every key
constexpr size_t kDataStart = 512;
// Slot i starts at 512 + 136 * i and has its status byte 4 further on: slot 3 starts at 920, its
// status is at 924.
constexpr size_t kSlot = 136;
// The cases use this offset for the entry table of both files. Entries are 20 bytes long, so entry
// 3 starts at 76 + 60 = 136.
constexpr size_t kIndexEntries = 76;

// The bytes of both files and where things lie in them.
struct PairImage {
    std::vector<uint8_t> data, index;
    // Key 0 is described by entry 2, so its root position is read at 76 + 40 + 16 = 132.
    size_t RootOf(int key) const { return Le32(index, kIndexEntries + 20 * (2 + key) + 16); }  // key 0: 261
    size_t FirstFreeSlot() const { return Le32(data, 44); }
    // The slot table starts 8 bytes into the node, two bytes a slot. A slot holds an offset within
    // the node, and the child's position lies 8 bytes before it: if slot 1, at node + 10, holds
    // 480, child 1 is read at node + 472. Child 0 sits in the last four bytes of the 512-byte
    // node.
    size_t Child(size_t node, int i) const {  // child 0 of an interior node, or child i by its slot
        if (i == 0) return Le32(index, node + 512 - 4);
        return Le32(index, node + Le16(index, node + 8 + 2 * i) - 8);
    }
};

// Writes through a raw pointer without a bounds check: the four bytes from `at` on must lie inside
// the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { Store32(b.data() + at, v); }
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { Store16(b.data() + at, v); }

struct DamageCase {
    const char* name;
    std::function<void(PairImage&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// Each case starts from a fresh copy of the healthy image, so damages don't add up. Tree positions
// are looked up in the image instead of being fixed. A new case must hit something that the open
// or Findings notices, or the test fails.
const DamageCase kCases[] = {
    // data file header and entry table
    {"DataSignature", [](PairImage& p) { p.data[1] ^= 0xFF; }},
    {"DataEndBeyondTheFile",
     [](PairImage& p) { Put32(p.data, 28, static_cast<uint32_t>(p.data.size() + kSlot)); }},
    {"DataEndInsideASlot", [](PairImage& p) { Put32(p.data, 28, Le32(p.data, 28) - kSlot / 2); }},
    {"DataEndBeforeTheStart", [](PairImage& p) { Put32(p.data, 28, 100); }},
    {"RecordCountTooHigh", [](PairImage& p) { Put32(p.data, 48, Le32(p.data, 48) + 5); }},
    {"RecordLengthZero", [](PairImage& p) { Put16(p.data, 42, 0); }},
    {"EntryCountHuge", [](PairImage& p) { Put16(p.data, 56, 0xFFF0); }},
    {"FieldOffsetOutsideTheRecord", [](PairImage& p) { Put16(p.data, kIndexEntries + 20 * 3 + 12, 500); }},
    {"RecordSizeInEntryZero", [](PairImage& p) { Put16(p.data, kIndexEntries + 4, 0); }},
    {"TwoFieldsOneId", [](PairImage& p) { Put16(p.data, kIndexEntries + 20 * 4, 261); }},
    {"KeyLengthBelowItsNumber", [](PairImage& p) { Put16(p.data, kIndexEntries + 20 * 2 + 8, 1); }},
    {"DataStartMovedTo1536", [](PairImage& p) { Put32(p.data, 8, 1536); }},
    {"VariableLengthFlag", [](PairImage& p) { p.data[52] |= 0x02; }},
    {"CheckValueFlag", [](PairImage& p) { p.data[52] |= 0x04; }},
    {"CipherFlag", [](PairImage& p) { p.data[52] |= 0x08; }},
    {"FieldIdChanged", [](PairImage& p) { p.data[kIndexEntries + 20 * 3] ^= 0x10; }},
    // record headers and the free chain
    {"RecordMarkedDeleted", [](PairImage& p) { p.data[kDataStart + 3 * kSlot + 4] = 0; }},
    {"RecordStatusGarbage", [](PairImage& p) { p.data[kDataStart + 5 * kSlot + 4] = 0x13; }},
    {"RecordLockedForGood", [](PairImage& p) { p.data[kDataStart + 5 * kSlot + 4] |= 0x20; }},
    {"FreeChainNamesARecord", [](PairImage& p) { Put32(p.data, 44, kDataStart + 2 * kSlot); }},
    {"FreeChainOffTheSlots", [](PairImage& p) { Put32(p.data, 44, kDataStart + 7); }},
    {"FreeChainCycle",
     [](PairImage& p) { Put32(p.data, p.FirstFreeSlot(), static_cast<uint32_t>(p.FirstFreeSlot())); }},
    {"DataCutInARecord", [](PairImage& p) { p.data.resize(kDataStart + 40 * kSlot + 50); }},
    {"DataCutInTheHeader", [](PairImage& p) { p.data.resize(40); }},
    // index header and entry table
    {"IndexNodeSizeOdd", [](PairImage& p) { Put16(p.index, 42, 700); }},
    {"IndexKeyTypeChanged", [](PairImage& p) { Put16(p.index, kIndexEntries + 20 * 2 + 2, kTypeText); }},
    {"IndexKeyLengthZero", [](PairImage& p) { Put16(p.index, kIndexEntries + 20 * 4 + 8, 0); }},
    {"IndexKeyLengthShort", [](PairImage& p) { Put16(p.index, kIndexEntries + 20 * 2 + 8, 2); }},
    {"RootOutsideTheFile", [](PairImage& p) { Put32(p.index, kIndexEntries + 20 * 2 + 16, 0x7FFFFE00); }},
    {"RootOffTheNodes", [](PairImage& p) { Put32(p.index, kIndexEntries + 20 * 2 + 16, 700); }},
    {"TwoKeysShareARoot",
     [](PairImage& p) { Put32(p.index, kIndexEntries + 20 * 3 + 16, static_cast<uint32_t>(p.RootOf(0))); }},
    {"FreeNodeChainIntoATree", [](PairImage& p) { Put32(p.index, 44, static_cast<uint32_t>(p.RootOf(1))); }},
    {"IndexCutInANode", [](PairImage& p) { p.index.resize(Le32(p.index, 28) - 300); }},
    // nodes: counts, slot tables, child positions, cycles
    {"NodeCountHuge", [](PairImage& p) { Put16(p.index, p.RootOf(0), 0xFFFF); }},
    {"NodeCountOneMore",
     [](PairImage& p) {
         // The leaf now claims one entry more than were stored in it, so its last counted slot was
         // never set for an entry.
         Put16(p.index, p.Child(p.RootOf(0), 0), Le16(p.index, p.Child(p.RootOf(0), 0)) + 1);
     }},
    {"NodeOverheadWrong", [](PairImage& p) { p.index[p.RootOf(0) + 2] = 4; }},
    {"NodeFlagFixedInAVariableKey", [](PairImage& p) { p.index[p.Child(p.RootOf(0), 0) + 3] &= 0xFD; }},
    {"NumberKeyOneByteLong",
     [](PairImage& p) {  // the lowest entry of a leaf, cut to one byte
         const size_t leaf = p.Child(p.RootOf(0), 0);
         const size_t n = Le16(p.index, leaf);
         // Slot n belongs to the last of n entries, and entries fill the node from its end
         // downwards. Moving its offset up by 3 therefore takes three bytes off the front of a
         // four-byte key.
         Put16(p.index, leaf + 8 + 2 * n, Le16(p.index, leaf + 8 + 2 * n) + 3);
     }},
    {"SlotsOutOfOrder", [](PairImage& p) { Put16(p.index, p.Child(p.RootOf(0), 1) + 10, 600); }},
    {"SlotZeroWrong", [](PairImage& p) { Put16(p.index, p.RootOf(2) + 8, 100); }},
    {"ChildIsItsParent",
     [](PairImage& p) { Put32(p.index, p.RootOf(0) + 512 - 4, static_cast<uint32_t>(p.RootOf(0))); }},
    {"ChildOutsideTheFile", [](PairImage& p) { Put32(p.index, p.RootOf(0) + 512 - 4, 0x10000000); }},
    {"TwoChildrenOneNode",
     [](PairImage& p) {
         const size_t root = p.RootOf(0);
         // root + 10 is slot 1, so this overwrites the place Child(root, 1) reads, and both
         // children lead to the same node.
         Put32(p.index, root + Le16(p.index, root + 10) - 8, static_cast<uint32_t>(p.Child(root, 0)));
     }},
    {"SubtreeCountWrong", [](PairImage& p) { Put32(p.index, p.RootOf(0) + 512 - 8, 9999); }},
    {"SubtreeCountHuge", [](PairImage& p) { Put32(p.index, p.RootOf(1) + 512 - 8, 0xFFFFFFF0); }},
    {"LeafParentWrong", [](PairImage& p) { Put32(p.index, p.Child(p.RootOf(0), 0) + 4, 512); }},
    {"KeyBytesChanged", [](PairImage& p) { p.index[p.Child(p.RootOf(1), 0) + 505] ^= 0x5A; }},
    {"RecordPositionInKeyWrong",
     [](PairImage& p) { Put32(p.index, p.Child(p.RootOf(0), 0) + 508, 0x00FFFFFF); }},
};

class DamageTest : public FilePairTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // Leaves 140 records, a chain of free slots and a catalogue key with an interior root, because
    // the cases address all of these.
    void SetUp() override {
        FilePairTest::SetUp();
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("HEIL", &handle), kDbOk);
        std::vector<uint32_t> positions;
        for (int i = 0; i < kRecords; ++i) {
            uint32_t position = 0;
            // 37 and 211 have no common factor, so the 150 numbers are all different but not
            // inserted in order: 0, 37, 74 and so on, with i = 6 giving 11. The Kennung has only
            // 17 values, so each occurs 8 or 9 times.
            ASSERT_EQ(InsertStamp(handle,
                                  StampRecord(static_cast<uint32_t>(i * 37 % 211), NumberedKennung(i % 17),
                                              static_cast<char>('0' + i % 9)),
                                  &position),
                      kDbOk);
            positions.push_back(position);
        }
        // Deletes ten records, i = 10, 13 up to 37, so that the free chain cases have a chain to
        // spoil.
        for (int i = 10; i < 40; i += 3) {
            RecordBuffer doomed{0, nullptr, 0, 0, positions[i]};
            ASSERT_EQ(DbDelete(handle, &doomed), kDbOk);
        }
        ASSERT_TRUE(CheckPair(handle).empty());
        ASSERT_EQ(DbClose(handle), kDbOk);
        image_.data = ReadFileBytes(dataPath_);
        image_.index = ReadFileBytes(indexPath_);
        ASSERT_NE(image_.RootOf(0), 0u);
        // Cases that call Child on this root would take key bytes for positions if it were a leaf.
        ASSERT_TRUE(image_.index[image_.RootOf(0) + 3] & 0x04) << "the catalogue key needs an interior root";
    }

    // Steps, finds, inserts and deletes; each answers with some status.
    static void Walk(uint16_t handle) {
        std::string bytes(kStampRecordBytes, '\0');
        RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, 0};
        for (uint16_t id : {kDataEntryId, kCatalogueKeyId, kKennungKeyId}) {
            DbRewind(handle, id);
            // The limit of 300 steps ends the loop even if a damaged chain or tree leads round in
            // a circle.
            for (int i = 0; i < 2 * kRecords && DbStep(handle, id, &record, 1) == kDbOk; ++i) {
            }
            for (int i = 0; i < 20 && DbStep(handle, id, &record, -1) == kDbOk; ++i) {
            }
            // 7 is neither of the two directions used above; the call only has to return.
            DbStep(handle, id, &record, 7);
        }
        // 0 and 37 were inserted, as i = 0 and 1. 100 would need i = 208, and 0xFFFFFFFF lies
        // above the highest number, 210.
        for (uint32_t number : {0u, 37u, 100u, 0xFFFFFFFFu}) {
            uint8_t found[16] = {};
            RecordBuffer value{0, &number, 4, 0, 0}, result{0, found, sizeof found, 0, 0};
            if (DbFind(handle, kCatalogueKeyId, &result, &value) <= kDbWildcardNotFound &&
                result.position != 0) {
                // This position comes out of the possibly damaged index, so the read and the
                // delete must cope with whatever it names.
                record.position = result.position;
                DbReadAt(handle, &record);
                RecordBuffer doomed{0, nullptr, 0, 0, result.position};
                DbDelete(handle, &doomed);
            }
        }
        // 5 and 150 are already taken, by i = 137 and 101, while 999 is new.
        for (uint32_t number : {5u, 150u, 999u}) InsertStamp(handle, StampRecord(number, "NEU", '2'));
        record.position = kDataStart + 4 * kSlot;
        if (DbReadAt(handle, &record) == kDbOk) DbUpdate(handle, &record, nullptr);
        uint8_t owner[300];
        RecordBuffer info{0, owner, sizeof owner, 0, 0};
        DbReadInfo(handle, &info, 4);
    }

    EngineStatus OpenDamaged(uint16_t* handle) {
        OpenRequest request{};
        request.modeMask = request.modeValues = kOpenMustExist | kOpenAcceptMarked;
        return OpenCollection("HEIL", handle, &request);
    }

    // The integrity checks and a read of every record as the program does.
    static IntegrityReport Findings(uint16_t handle) {
        // Both checks get the same report, so callers need to look at one result only.
        IntegrityReport report = CheckPair(handle);
        RecordAccess access;
        CheckRecordAccess(handle, report, access);
        return report;
    }

    PairImage image_;
};

TEST_P(DamageTest, IsReportedAndNeverObeyed) {
    PairImage damaged = image_;
    GetParam().damage(damaged);
    // Written again before the read-only pass, because Walk inserts, updates and deletes in this
    // one.
    WriteFileBytes(dataPath_, damaged.data);
    WriteFileBytes(indexPath_, damaged.index);

    uint16_t handle = 0;
    EngineStatus opened = OpenDamaged(&handle);
    if (opened == kDbOk) {
        EXPECT_FALSE(Findings(handle).empty()) << "the damage went unnoticed";
        // Comes after Findings, since its changes would otherwise blur what the damage itself
        // caused.
        Walk(handle);
        CheckPair(handle);
        DbClose(handle);
    } else {
        // A refused open must leave the caller's handle at 0.
        EXPECT_EQ(handle, 0);
    }

    // The same files read-only: the check tool's view.
    WriteFileBytes(dataPath_, damaged.data);
    WriteFileBytes(indexPath_, damaged.index);
    OpenRequest readOnly{};
    readOnly.modeMask = readOnly.modeValues = kOpenMustExist | kOpenAcceptMarked | kFileReadOnly;
    if (OpenCollection("HEIL", &handle, &readOnly) == kDbOk) {
        EXPECT_FALSE(Findings(handle).empty());
        Walk(handle);
        DbClose(handle);
    }
    // Walk attempted its inserts, updates and deletes here too, so equal bytes show that none of
    // them got through to the files.
    EXPECT_EQ(ReadFileBytes(dataPath_), damaged.data) << "a read-only open wrote";
    EXPECT_EQ(ReadFileBytes(indexPath_), damaged.index) << "a read-only open wrote";

    RepairSummary summary;
    // Starts from the damaged bytes that the read-only pass had to leave untouched. Refusing is a
    // valid answer, but then both files must still be the same byte for byte.
    if (RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary, 1) == kDbOk) {
        ASSERT_EQ(OpenCollection("HEIL", &handle), kDbOk);
        IntegrityReport report = Findings(handle);
        EXPECT_TRUE(report.empty()) << "after the repair: " << report.front();
        // The repaired pair must also stand further changes: free chains and trees that only look
        // right would show up in the second Findings.
        Walk(handle);
        EXPECT_TRUE(Findings(handle).empty());
        DbClose(handle);
    } else {
        EXPECT_EQ(ReadFileBytes(dataPath_), damaged.data) << "a refused repair wrote";
        EXPECT_EQ(ReadFileBytes(indexPath_), damaged.index) << "a refused repair wrote";
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace enginetest
