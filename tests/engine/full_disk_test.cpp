// Changes that cannot be finished: a full disk, or a write or size change
// that fails in the middle of an insertion, update or deletion that splits
// or merges index nodes.  The pair must afterwards be consistent and hold
// exactly the acknowledged records, each found under every key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/btree/node.h"
#include "engine/frame/cache.h"
#include "engine/frame/frame.h"
#include "engine/host/sysfile.h"
#include "tests/engine/host_conditions.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

constexpr uint16_t kErhaltungKeyId = field::kErhaltung;
constexpr uint16_t kKeyIds[] = {kCatalogueKeyId, kKennungKeyId, kErhaltungKeyId};

// A record in the middle of every key's order.
std::string MiddleRecord(int i) {
    return StampRecord(static_cast<uint32_t>(1000 + i * 7919 % 100000), NumberedKennung(i),
                       static_cast<char>('A' + i % 5));
}

// The record with key `key` (0, 1, 2 as in kKeyIds) set to the lowest or
// highest value of any record here.
std::string AtEdge(std::string record, int key, bool high) {
    switch (key) {
        case 0: {
            const uint32_t number = high ? 0xFFFFFFFF : 0;
            std::memcpy(record.data(), &number, sizeof number);
            break;
        }
        case 1:
            record.replace(4, 8, high ? std::string(8, 'Z') : std::string("0\0\0\0\0\0\0\0", 8));
            break;
        default:
            record[12] = high ? 'z' : '0';
    }
    return record;
}

// The value a record gives key `keyId`, as DbFind takes it.
std::string KeyValueOf(const std::string& record, uint16_t keyId) {
    if (keyId == kCatalogueKeyId) return record.substr(0, 4);
    const std::string field = keyId == kKennungKeyId ? record.substr(4, 8) : record.substr(12, 3);
    return field.substr(0, field.find('\0'));
}

using Acknowledged = std::map<uint32_t, std::string>;  // position -> record

// A pair in `directory` and the records it acknowledged.
class KeptRecordsTest : public FilePairTest {
protected:
    EngineStatus Open(const std::filesystem::path& directory) {
        dataPath_ = (directory / "FULL.ZBK").string();
        indexPath_ = (directory / "FULL.IDX").string();
        OpenRequest request{};
        request.dataName = dataPath_.c_str();
        request.indexName = indexPath_.c_str();
        return DbOpenPair(1, &request, &handle_);
    }
    void Close() {
        DbClose(handle_);
        handle_ = 0;
    }

    EngineStatus Insert(const std::string& bytes) {
        uint32_t position = 0;
        const EngineStatus status = InsertStamp(handle_, bytes, &position);
        if (status == kDbOk) records_[position] = bytes;
        return status;
    }
    EngineStatus Update(uint32_t position, const std::string& bytes) {
        std::string copy = bytes;
        RecordBuffer record{0, copy.data(), kStampRecordBytes, 0, position};
        const EngineStatus status = DbUpdate(handle_, &record, nullptr);
        if (status == kDbOk) records_[position] = bytes;
        return status;
    }
    EngineStatus Delete(uint32_t position) {
        RecordBuffer record{0, nullptr, 0, 0, position};
        const EngineStatus status = DbDelete(handle_, &record);
        if (status == kDbOk) records_.erase(position);
        return status;
    }
    // The position of the first or last record in the order of `keyId`.
    uint32_t EdgeRecord(uint16_t keyId, bool high) {
        std::string bytes(kStampRecordBytes, '\0');
        RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, 0};
        EXPECT_EQ(DbRewind(handle_, keyId), kDbOk);
        EXPECT_EQ(DbStep(handle_, keyId, &record, high ? -1 : 1), kDbOk);
        return record.position;
    }
    // Nodes of the index in use or free: a split or merge changes these.
    std::pair<uint32_t, uint32_t> IndexShape() {
        const FileControlBlock* index = ControlBlockOf(ControlBlockOf(handle_)->partner);
        return {index->endOfData(), index->freeChain()};
    }

    // The pair is consistent and holds exactly the acknowledged records,
    // each reached by a walk of every key and found by its value.
    void ExpectKept(const std::string& after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(CheckPair(handle_), IntegrityReport{});
        RecordSet expected;
        for (const auto& [position, bytes] : records_) expected.insert(bytes);
        EXPECT_EQ(RecordsOf(handle_), expected);
        for (uint16_t keyId : kKeyIds) {
            SCOPED_TRACE(keyId);
            EXPECT_EQ(WalkOf(keyId), expected);
            for (const auto& [position, bytes] : records_) {
                std::string value = KeyValueOf(bytes, keyId);
                RecordBuffer search{0, value.data(), static_cast<uint16_t>(value.size()), 0, 0};
                RecordBuffer found{};
                EXPECT_EQ(DbFind(handle_, keyId, &found, &search), kDbOk) << "record at " << position;
            }
        }
    }

    uint16_t handle_ = 0;
    Acknowledged records_;

private:
    RecordSet WalkOf(uint16_t keyId) {
        RecordSet reached;
        std::string bytes(kStampRecordBytes, '\0');
        if (DbRewind(handle_, keyId) != kDbOk) return reached;
        for (size_t i = 0; i <= records_.size(); ++i) {
            RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, 0};
            const EngineStatus status = DbStep(handle_, keyId, &record, 1);
            if (status != kDbOk) {
                EXPECT_EQ(status, kDbNotFound);
                break;
            }
            reached.insert(bytes);
        }
        return reached;
    }
};

// A file system that is full after a few hundred records: a small tmpfs
// when the test may mount one, else growth failing from then on.
class FullDiskTest : public KeptRecordsTest {
protected:
    void SetUp() override {
        KeptRecordsTest::SetUp();
        mount_.emplace(dir_.path() / "small", "128k");
        directory_ = mount_->mounted() ? dir_.path() / "small" : dir_.path();
        expectedFailure_ = mount_->mounted() ? kSysDiskFull : kSysInjectedError;
    }
    void TearDown() override {
        SysDisarmFault();
        if (handle_ != 0) Close();
        mount_.reset();
        KeptRecordsTest::TearDown();
    }

    // Inserts records until one is refused for want of room.
    void Fill() {
        for (int i = 0; i < 5000; ++i) {
            if (!mount_->mounted() && i == 400) SysArmFault(SysCall::SetSize, 1, true);
            const EngineStatus status = Insert(MiddleRecord(i));
            if (status == kDbOk) continue;
            EXPECT_EQ(status, expectedFailure_) << std::hex << status;
            return;
        }
        FAIL() << "the disk never became full";
    }
    // A change at the full disk either succeeds or is refused for want of room.
    void ExpectDone(EngineStatus status) {
        EXPECT_TRUE(status == kDbOk || status == expectedFailure_) << std::hex << status;
        if (status != kDbOk) ++refused_;
    }

    std::optional<ScratchMount> mount_;
    std::filesystem::path directory_;
    EngineStatus expectedFailure_ = kSysDiskFull;
    int refused_ = 0;
};

TEST_F(FullDiskTest, ChangesAtTheEdgeOfEveryKeyKeepEveryRecordFindable) {
    ASSERT_EQ(Open(directory_), kDbOk);
    ASSERT_NO_FATAL_FAILURE(Fill());
    ExpectKept("filled");
    int next = 5000;
    for (int key = 0; key < 3; ++key) {
        for (bool high : {false, true}) {
            const std::string where = "key " + std::to_string(key) + (high ? " high" : " low");
            // A deletion frees a slot, so that the insertion after it needs
            // room in the index only.
            ExpectDone(Delete(EdgeRecord(kKeyIds[key], high)));
            ExpectKept(where + ": deleted");
            ExpectDone(Insert(AtEdge(MiddleRecord(next++), key, high)));
            ExpectKept(where + ": inserted");
            ExpectDone(Insert(AtEdge(MiddleRecord(next++), key, high)));
            ExpectKept(where + ": inserted again");
            const uint32_t position = EdgeRecord(kKeyIds[key], !high);
            ExpectDone(Update(position, AtEdge(MiddleRecord(next++), key, high)));
            ExpectKept(where + ": updated");
        }
    }
    EXPECT_GT(refused_, 0) << "the changes never met the full disk";
}

// Fails the n-th host call of one kind during one change that splits or
// merges index nodes, for every n the change reaches.
enum class ChangeKind { Insert, Update, Delete };
struct FaultCase {
    const char* name;
    SysCall call;
    ChangeKind change;
};

class FaultInSplitTest : public KeptRecordsTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // Change number i of the kind under test, applied when acknowledged.
    EngineStatus Change(int i) {
        switch (GetParam().change) {
            case ChangeKind::Insert:
                return Insert(MiddleRecord(1000 + i));
            case ChangeKind::Update:
                return Update(std::next(records_.begin(), i % records_.size())->first,
                              MiddleRecord(2000 + i));
            default:
                return Delete(std::next(records_.begin(), (i * 37) % records_.size())->first);
        }
    }
    // Levels of every key's tree.
    std::vector<unsigned> Heights() {
        const uint16_t indexHandle = ControlBlockOf(handle_)->partner;
        FileControlBlock* index = ControlBlockOf(indexHandle);
        std::vector<unsigned> heights;
        for (uint16_t k = 2; k < index->entryCount(); ++k) {
            unsigned height = 0;
            for (uint32_t at = index->entries()[k].root; at != 0 && height < 10; ++height) {
                PageRef page;
                page.position = at;
                EXPECT_EQ(FetchPage(indexHandle, kFetchLeastRecent, page), kDbOk);
                const Node node(page.data, index->unitSize());
                at = node.interior() ? node.child(0) : 0;
            }
            heights.push_back(height);
        }
        return heights;
    }
    struct Shape {
        std::pair<uint32_t, uint32_t> nodes;
        std::vector<unsigned> heights;
    };
    Shape ShapeNow() { return {IndexShape(), Heights()}; }
    // Whether the change just made split or merged nodes as the case needs:
    // an insertion must split a leaf and its interior parent, which makes a
    // tree of three levels, so that the failure can strike between the two.
    bool SplitAsWanted(const Shape& before) {
        const Shape after = ShapeNow();
        if (GetParam().change != ChangeKind::Insert) return after.nodes != before.nodes;
        for (size_t k = 0; k < after.heights.size(); ++k)
            if (after.heights[k] == 3 && before.heights[k] == 2) return true;
        return false;
    }
    // A new pair: the records to change, then changes 0..count-1.
    void Build(int count) {
        if (handle_ != 0) Close();
        std::error_code ignored;
        std::filesystem::remove(dataPath_, ignored);
        std::filesystem::remove(indexPath_, ignored);
        records_.clear();
        ASSERT_EQ(Open(dir_.path()), kDbOk);
        const int records = GetParam().change == ChangeKind::Insert ? 0 : 300;
        for (int i = 0; i < records; ++i) ASSERT_EQ(Insert(MiddleRecord(i)), kDbOk);
        for (int i = 0; i < count; ++i) ASSERT_EQ(Change(i), kDbOk);
    }
    // Keeps the pair as it is now, for every attempt to start from.
    void Save() {
        Close();
        CopyFile(dataPath_, dir_.File("SAVED.ZBK"));
        CopyFile(indexPath_, dir_.File("SAVED.IDX"));
        ASSERT_EQ(Open(dir_.path()), kDbOk);
        saved_ = records_;
    }
    void Restore() {
        Close();
        CopyFile(dir_.File("SAVED.ZBK"), dataPath_);
        CopyFile(dir_.File("SAVED.IDX"), indexPath_);
        ASSERT_EQ(Open(dir_.path()), kDbOk);
        records_ = saved_;
    }
    void TearDown() override {
        SysDisarmFault();
        if (handle_ != 0) Close();
        KeptRecordsTest::TearDown();
    }

    Acknowledged saved_;
};

TEST_P(FaultInSplitTest, LeavesExactlyTheAcknowledgedRecords) {
    ASSERT_NO_FATAL_FAILURE(Build(0));
    // The first change that splits or merges as wanted is the one to fail.
    int change = 0;
    for (;; ++change) {
        ASSERT_LT(change, 5000) << "no change split or merged as wanted";
        const Shape shape = ShapeNow();
        ASSERT_EQ(Change(change), kDbOk);
        if (SplitAsWanted(shape)) break;
    }
    ASSERT_NO_FATAL_FAILURE(Build(change));
    ASSERT_NO_FATAL_FAILURE(Save());
    bool struck = true;
    for (uint64_t n = 1; struck; ++n) {
        ASSERT_LT(n, 1000u);
        ASSERT_NO_FATAL_FAILURE(Restore());
        SysArmFault(GetParam().call, n, false);
        const EngineStatus status = Change(change);
        struck = SysFaultStruck();
        SysDisarmFault();
        if (struck) {
            EXPECT_NE(status, kDbOk) << "call " << n << " failed unreported";
        }
        ExpectKept("failing call " + std::to_string(n));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCall, FaultInSplitTest,
    ::testing::Values(FaultCase{"WriteInInsert", SysCall::Write, ChangeKind::Insert},
                      FaultCase{"SizeChangeInInsert", SysCall::SetSize, ChangeKind::Insert},
                      FaultCase{"WriteInUpdate", SysCall::Write, ChangeKind::Update},
                      FaultCase{"SizeChangeInUpdate", SysCall::SetSize, ChangeKind::Update},
                      FaultCase{"WriteInDelete", SysCall::Write, ChangeKind::Delete},
                      FaultCase{"SizeChangeInDelete", SysCall::SetSize, ChangeKind::Delete}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
