// A program killed in the middle of its work: a child process runs an
// automatic-numbering-like loop and reports every operation before it starts
// and after it returned 0; it is killed with SIGKILL at a random moment.
// The repair must then leave a pair that opens normally and holds exactly
// the reported records, give or take the one operation in flight.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/check/repair.h"
#include "engine/frame/fileformat.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

// Pits a forked child that changes a pair without end against a parent that keeps the books. The
// pair is created and closed before the fork; the child then sends a Message on both sides of each
// change. The parent replays finished changes through Apply, kills the child, empties the pipe and
// repairs the pair. The records read back must match the replayed set.
enum class Op : uint32_t { Insert, Update, Delete };

struct Message {
    uint32_t done;  // 0: about to start, 1: returned 0
    Op op;
    uint32_t number, newNumber;
};
// POSIX writes up to PIPE_BUF bytes to a pipe in one piece, so the kill leaves a whole message or
// none, and the parent's equally long reads stay in step.
static_assert(sizeof(Message) <= PIPE_BUF, "one write is one message");

// The bytes depend on the number alone, so the parent can rebuild a record it knows only from a
// message. For 10 the last argument is '1'.
std::string Numbered(uint32_t number) {
    return StampRecord(number, "AUTO", static_cast<char>('0' + number % 9));
}

struct CrashCase {
    const char* name;
    unsigned seed;
    bool mixed;  // updates and deletes besides inserts
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

// The child: no test framework, only the engine and the pipe.
[[noreturn]] void RunNumbering(const std::string& data, const std::string& index, const CrashCase& c,
                               int out) {
    // Each failure has its own exit code, 2 to 7, which the parent prints. _exit skips the exit
    // handlers and stdio buffers inherited from the test process.
    if (DbInit() != kDbOk) _exit(2);
    OpenRequest request{};
    request.dataName = data.c_str();
    request.indexName = index.c_str();
    uint16_t handle = 0;
    if (DbOpenPair(1, &request, &handle) != kDbOk) _exit(3);
    std::mt19937 random(c.seed);
    std::vector<std::pair<uint32_t, uint32_t>> live;  // number, position
    auto say = [&](const Message& m) {
        if (write(out, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
    };
    for (uint32_t next = 1;; ++next) {
        // 0 and 1 insert, 2 updates, 3 deletes. An empty list forces an insert, which also keeps
        // the modulo by live.size() below from dividing by zero.
        const unsigned pick = c.mixed && !live.empty() ? random() % 4 : 0;
        if (pick <= 1) {
            Message m{0, Op::Insert, next, 0};
            say(m);
            uint32_t position = 0;
            if (InsertStamp(handle, Numbered(next), &position) != kDbOk) _exit(5);
            live.emplace_back(next, position);
            m.done = 1;
            say(m);
        } else {
            const size_t k = random() % live.size();
            auto [number, position] = live[k];
            if (pick == 2) {
                Message m{0, Op::Update, number, number + 1000000};
                say(m);
                std::string bytes = Numbered(number + 1000000);
                RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, position};
                if (DbUpdate(handle, &record, nullptr) != kDbOk) _exit(6);
                // Later operations go on using the old position; only the number changes. Inserts
                // count up from 1, so in a run this short 1000007, made from 7, meets no other
                // number.
                live[k].first = number + 1000000;
                m.done = 1;
                say(m);
            } else {
                Message m{0, Op::Delete, number, 0};
                say(m);
                RecordBuffer record{0, nullptr, 0, 0, position};
                if (DbDelete(handle, &record) != kDbOk) _exit(7);
                live.erase(live.begin() + static_cast<long>(k));
                m.done = 1;
                say(m);
            }
        }
    }
}

// Update and delete need the old record in the set, since erase must not be given find's end
// iterator. Applying the messages in the order sent ensures that.
void Apply(RecordSet& records, const Message& m) {
    switch (m.op) {
        case Op::Insert:
            records.insert(Numbered(m.number));
            break;
        case Op::Update:
            records.erase(records.find(Numbered(m.number)));
            records.insert(Numbered(m.newNumber));
            break;
        case Op::Delete:
            records.erase(records.find(Numbered(m.number)));
            break;
    }
}

class CrashTest : public FilePairTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashTest, RepairKeepsExactlyTheReportedRecords) {
    const CrashCase& c = GetParam();
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("NUMMERN", &handle), kDbOk);
    std::string owner(214, 'E');
    RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
    ASSERT_EQ(DbWriteInfo(handle, &info, 4), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);  // the child must be the only holder

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        RunNumbering(dataPath_, indexPath_, c, channel[1]);
    }
    // With a write end still open in the parent, the read loop after the kill would never see end
    // of file and would wait forever.
    close(channel[1]);
    std::mt19937 random(c.seed * 7919u);
    const unsigned killAfter = 20 + random() % 400;  // operations reported done
    RecordSet expected;
    Message inFlight{};
    bool open = false;
    unsigned done = 0;
    Message m;
    // The child does one operation at a time, so one inFlight is enough. If open is still true
    // after the last message, that change may have reached the files or not.
    auto receive = [&]() {
        if (m.done == 0) {
            inFlight = m;
            open = true;
        } else {
            Apply(expected, m);
            open = false;
            ++done;
        }
    };
    while (done < killAfter && read(channel[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) receive();
    // The child runs on for up to 2999 microseconds, so the kill can fall inside an operation.
    usleep(random() % 3000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
    while (read(channel[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) receive();
    close(channel[0]);

    RepairSummary summary;
    ASSERT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary), kDbOk);
    ASSERT_EQ(OpenCollection("NUMMERN", &handle), kDbOk);
    IntegrityReport report = CheckPair(handle);
    EXPECT_TRUE(report.empty()) << report.front();
    const RecordSet records = RecordsOf(handle);
    // For an update in flight, the old record or the new one is accepted, but not both and not
    // neither.
    RecordSet withInFlight = expected;
    if (open) Apply(withInFlight, inFlight);
    EXPECT_TRUE(records == expected || (open && records == withInFlight))
        << records.size() << " records after the repair, " << expected.size() << " reported";
    std::string kept(214, '\0');
    RecordBuffer keptInfo{0, kept.data(), static_cast<uint16_t>(kept.size()), 0, 0};
    ASSERT_EQ(DbReadInfo(handle, &keptInfo, 4), kDbOk);
    EXPECT_EQ(kept, owner);
    EXPECT_EQ(DbClose(handle), kDbOk);
    // The killed program left the room its files had taken ahead; the
    // repaired files are again exactly as long as their headers say.
    for (const std::string* path : {&dataPath_, &indexPath_}) {
        const std::vector<uint8_t> bytes = ReadFileBytes(*path);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(bytes.size(), Le32(bytes, hdr::kAllocatedSize)) << *path;
    }
}

// Insert-only cases draw nothing from the child's generator, so their seeds vary only the moment
// of the kill; in mixed cases the seed also picks operations and records.
const CrashCase kCrashes[] = {
    {"InsertsSeed1", 1, false}, {"InsertsSeed2", 2, false}, {"InsertsSeed3", 3, false},
    {"InsertsSeed4", 4, false}, {"MixedSeed5", 5, true},    {"MixedSeed6", 6, true},
    {"MixedSeed7", 7, true},    {"MixedSeed8", 8, true},
};

INSTANTIATE_TEST_SUITE_P(Kills, CrashTest, ::testing::ValuesIn(kCrashes),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

}  // namespace
}  // namespace enginetest
