// Host calls and allocations failing under the engine: every operation of
// the program is run with the n-th read, write, size change, open or
// allocation failing, once or from then on, for every n the operation
// reaches.  The operation must answer with a status, and the pair must
// afterwards either be consistent and hold the records the reported status
// promises, or be found damaged and be repaired to exactly them.
#include <functional>
#include <optional>
#include <string>

#include "engine/check/repair.h"
#include "engine/frame/frame.h"
#include "engine/host/memory.h"
#include "engine/host/sysfile.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

constexpr int kTemplateRecords = 120;  // two tree levels in every key
const std::string kOwnerBefore(214, 'O');
const std::string kOwnerAfter(214, 'N');

std::string TemplateRecord(int i) {
    return StampRecord(static_cast<uint32_t>(i * 7919 % 1000), NumberedKennung(i % 13),
                       static_cast<char>('0' + i % 9));
}

// The pair a case works on, and what each outcome must leave.
struct Work {
    std::string dataPath, indexPath;
    uint16_t handle = 0;
    uint32_t middle = 0;  // a record in the middle of the data area
    uint32_t last = 0;    // the record in the last slot
    EngineStatus status = kDbOk;
    RecordSet before, after;
    std::string ownerAfter = kOwnerBefore;
};

EngineStatus OpenWork(Work& w) {
    OpenRequest request{};
    request.dataName = w.dataPath.c_str();
    request.indexName = w.indexPath.c_str();
    return DbOpenPair(1, &request, &w.handle);
}

std::string Without(RecordSet& records, uint32_t position, uint16_t handle) {
    std::string bytes(kStampRecordBytes, '\0');
    RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, position};
    EXPECT_EQ(DbReadAt(handle, &record), kDbOk);
    records.erase(records.find(bytes));
    return bytes;
}

struct OperationCase {
    const char* name;
    std::function<void(Work&)> prepare;  // runs without a fault, the pair open
    std::function<void(Work&)> act;      // runs with the fault armed
};

const OperationCase kOperations[] = {
    {"Insert", nullptr,
     [](Work& w) {
         w.after.insert(StampRecord(500, "NEU", '3'));
         w.status = InsertStamp(w.handle, StampRecord(500, "NEU", '3'));
     }},
    {"Update", [](Work& w) { Without(w.after, w.middle, w.handle); },
     [](Work& w) {
         std::string bytes = StampRecord(1, "GEAENDERT", '8');
         w.after.insert(bytes);
         RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, w.middle};
         w.status = DbUpdate(w.handle, &record, nullptr);
     }},
    {"DeleteMiddle", [](Work& w) { Without(w.after, w.middle, w.handle); },
     [](Work& w) {
         RecordBuffer record{0, nullptr, 0, 0, w.middle};
         w.status = DbDelete(w.handle, &record);
     }},
    {"DeleteLast", [](Work& w) { Without(w.after, w.last, w.handle); },
     [](Work& w) {
         RecordBuffer record{0, nullptr, 0, 0, w.last};
         w.status = DbDelete(w.handle, &record);
     }},
    {"WriteOwnerData", nullptr,
     [](Work& w) {
         w.ownerAfter = kOwnerAfter;
         std::string owner = kOwnerAfter;
         RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
         w.status = DbWriteInfo(w.handle, &info, 4);
     }},
    {"Close",
     [](Work& w) {
         w.after.insert(StampRecord(501, "VORHER", '1'));
         ASSERT_EQ(InsertStamp(w.handle, StampRecord(501, "VORHER", '1')), kDbOk);
         w.before = w.after;  // the insert reported success before the close
     },
     [](Work& w) {
         w.status = DbClose(w.handle);
         w.handle = 0;
     }},
    {"Open",
     [](Work& w) {
         DbClose(w.handle);
         w.handle = 0;
     },
     [](Work& w) {
         w.status = OpenWork(w);
         if (w.status != kDbOk) {
             EXPECT_EQ(w.handle, 0);
             w.status = kDbOk;  // a refused open changes nothing
         }
     }},
};

void PrintTo(const OperationCase& operation, std::ostream* out) { *out << operation.name; }

// A host call of one kind failing, or (without a call) an allocation of
// the engine's memory layer.
struct FaultMode {
    std::optional<SysCall> call;
    bool persistent;

    void Arm(uint64_t n) const {
        if (call)
            SysArmFault(*call, n, persistent);
        else
            MemArmFault(n, persistent);
    }
    std::string Name() const {
        return (call ? "call kind " + std::to_string(static_cast<int>(*call)) : std::string("allocation")) +
               (persistent ? ", failing from " : ", failing at ");
    }
    // Failing reads, opens and allocations change no byte, so they must not damage.
    bool ChangesNothing() const { return !call || *call == SysCall::Read || *call == SysCall::Open; }
};

void DisarmFaults() {
    SysDisarmFault();
    MemDisarmFault();
}

const FaultMode kModes[] = {
    {SysCall::Read, false}, {SysCall::Read, true},     {SysCall::Write, false},
    {SysCall::Write, true}, {SysCall::SetSize, false}, {SysCall::SetSize, true},
    {SysCall::Open, false}, {std::nullopt, false},     {std::nullopt, true},
};

class FaultTest : public FilePairTest, public ::testing::WithParamInterface<OperationCase> {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("VORLAGE", &handle), kDbOk);
        for (int i = 0; i < kTemplateRecords; ++i) {
            uint32_t position = 0;
            ASSERT_EQ(InsertStamp(handle, TemplateRecord(i), &position), kDbOk);
            if (i == kTemplateRecords / 2) middle_ = position;
            last_ = position;
        }
        std::string owner = kOwnerBefore;
        RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
        ASSERT_EQ(DbWriteInfo(handle, &info, 4), kDbOk);
        records_ = RecordsOf(handle);
        ASSERT_EQ(DbClose(handle), kDbOk);
        templateData_ = dataPath_;
        templateIndex_ = indexPath_;
    }
    void TearDown() override {
        DisarmFaults();
        FilePairTest::TearDown();
    }

    // Runs the case with the n-th call failing; false once the operation
    // no longer reaches n calls of that kind.
    bool RunWithFault(const OperationCase& operation, const FaultMode& mode, uint64_t n) {
        Work w;
        w.dataPath = dir_.File("S.ZBK");
        w.indexPath = dir_.File("S.IDX");
        CopyFile(templateData_, w.dataPath);
        CopyFile(templateIndex_, w.indexPath);
        w.middle = middle_;
        w.last = last_;
        w.before = w.after = records_;
        EXPECT_EQ(OpenWork(w), kDbOk);
        if (operation.prepare) operation.prepare(w);
        mode.Arm(n);
        operation.act(w);
        if (!mode.persistent) DisarmFaults();  // a passing fault: the rest runs sound
        if (w.handle != 0) DbClose(w.handle);
        DisarmFaults();
        const bool struck = mode.call ? SysFaultStruck() : MemFaultStruck();
        Verify(w, struck, mode.ChangesNothing());
        return struck;
    }

    void Verify(const Work& w, bool struck, bool mustStayConsistent) {
        const bool succeeded = w.status == kDbOk;
        EXPECT_TRUE(struck || succeeded) << "status " << w.status << " without a fault";
        Work again;
        again.dataPath = w.dataPath;
        again.indexPath = w.indexPath;
        EngineStatus opened = OpenWork(again);
        IntegrityReport report;
        if (opened == kDbOk) report = CheckPair(again.handle);
        if (opened != kDbOk || !report.empty()) {
            EXPECT_TRUE(struck && !mustStayConsistent)
                << "damaged: " << (report.empty() ? "open status " + std::to_string(opened) : report.front());
            if (again.handle != 0) DbClose(again.handle);
            RepairSummary summary;
            ASSERT_EQ(RepairPair(w.dataPath.c_str(), w.indexPath.c_str(), summary), kDbOk);
            ASSERT_EQ(OpenWork(again), kDbOk);
            report = CheckPair(again.handle);
            EXPECT_TRUE(report.empty()) << "after the repair: " << report.front();
        }
        const RecordSet records = RecordsOf(again.handle);
        if (succeeded)
            EXPECT_TRUE(records == w.after) << "a change reported done is missing";
        else
            EXPECT_TRUE(records == w.before || records == w.after)
                << "records neither as before nor as after";
        std::string owner(214, '\0');
        RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
        ASSERT_EQ(DbReadInfo(again.handle, &info, 4), kDbOk);
        owner.resize(info.length);
        if (succeeded)
            EXPECT_EQ(owner, w.ownerAfter);
        else
            EXPECT_TRUE(owner == kOwnerBefore || owner == w.ownerAfter);
        DbClose(again.handle);
    }

    uint32_t middle_ = 0, last_ = 0;
    RecordSet records_;
    std::string templateData_, templateIndex_;
};

TEST_P(FaultTest, EveryFailingHostCallLeavesTheReportedRecordsOrARepairablePair) {
    constexpr uint64_t kMostCalls = 2000;  // far above what one operation makes
    for (const FaultMode& mode : kModes) {
        for (uint64_t n = 1; n < kMostCalls; ++n) {
            bool struck;
            {
                SCOPED_TRACE(mode.Name() + std::to_string(n));
                struck = RunWithFault(GetParam(), mode, n);
            }
            if (HasFailure()) return;  // the first failing call tells enough
            if (!struck) break;
        }
    }
}

// Index pages go to disk at close, where no status can tell of a lost one:
// the index then stays marked open, so the next open refuses to trust it.
TEST_F(FilePairTest, AnIndexPageLostAtCloseIsReportedAndLeavesTheIndexMarkedOpen) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("VERLUST", &handle), kDbOk);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(InsertStamp(handle, TemplateRecord(i)), kDbOk);
    SysArmFault(SysCall::Write, 1, false);
    EXPECT_EQ(DbClose(handle), kDbIoError);
    EXPECT_EQ(ControlBlockOf(handle), nullptr) << "the pair is released all the same";
    SysDisarmFault();
    ASSERT_TRUE(SysFaultStruck());
    EXPECT_EQ(OpenCollection("VERLUST", &handle), kDbCheckValueError);
    EXPECT_EQ(handle, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

}  // namespace
}  // namespace enginetest
