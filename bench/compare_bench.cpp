// compare-bench: the list comparison of the menu Börse on a large stock.
//   compare-bench [FOREIGN [STOCK]] [--dir PATH]
// Builds an own stock list of STOCK records (default 1 000 000) and a foreign
// offer list of FOREIGN records (default 100 000) with the engine, then runs
// the real program on the scripted backend through menu command 140 and
// times it; for scale, the same lookups and marks made with bare engine
// calls. The marks are checked against the number worked out from the
// records made. A tool, not a test.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/db.h"
#include "platform/scripted/session.h"
#include "records/owner_data.h"
#include "shell/program.h"
#include "stamps/stamp_dictionary.h"

namespace fs = std::filesystem;

namespace {

// The info slot under which SetKind stores the owner data block of a list.
constexpr uint16_t kInfoUserData = 4;
constexpr uint32_t kConditionsPerNumber = 3;  // own records per catalogue number: Erhaltung 0, 1, 2
constexpr uint32_t kForeignConditions = 4;    // a foreign Erhaltung 3 is never held

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Exit code 2 keeps a failed step apart from the 1 that main returns for a wrong number of marks.
[[noreturn]] void Fail(const char* what, EngineStatus status) {
    std::fprintf(stderr, "%s failed: 0x%04X\n", what, status);
    std::exit(2);
}
void Check(const char* what, EngineStatus status) {
    if (status != kDbOk) Fail(what, status);
}

// The own record of number n and condition e wants to buy when this holds.
bool OwnWantsToBuy(uint32_t n, uint32_t e) { return (n + e) % 4 == 0; }

// Holds one open pair and one record buffer from construction to destruction, so a scope decides
// how long a list stays open.
class Pair {
public:
    // Bare names such as "EIGEN" resolve against the working directory, so main must change into
    // the bench folder before the first Pair is made. The request points into data_ and index_,
    // which are set before this body runs.
    explicit Pair(const std::string& base) : data_(base + ".ZBK"), index_(base + ".IDX") {
        OpenRequest request{data_.c_str(), index_.c_str(), 0, nullptr, 0, 0, 0, 0};
        Check("DbOpenPair", DbOpenPair(kStampDictionaryId, &request, &handle_));
        Check("DbAllocBuffer", DbAllocBuffer(handle_, field::kDataFile, &record_));
    }
    // The buffer goes back before the handle it was allocated for is closed. A failing close ends
    // the whole bench through Check.
    ~Pair() {
        DbFreeBuffer(&record_);
        Check("DbClose", DbClose(handle_));
    }
    // Writes the list's owner data with everything but the name and the kind zeroed. MakeLists
    // passes '0' for the own stock and '1' for the foreign offer list.
    void SetKind(char kind) {
        OwnerDataBlock block{};
        std::strcpy(block.sammelgebiet, "Bench");
        block.list_kind = kind;
        RecordBuffer value{0, &block, sizeof block, 0, 0};
        Check("DbWriteInfo", DbWriteInfo(handle_, &value, kInfoUserData));
    }
    // Fills the same buffer for every record. Each call sets the same five fields again, so no
    // value of these fields is carried over from the record before.
    void Insert(uint32_t number, char erhaltung, const char* kennzeichen) {
        Put(field::kKatalognummer, &number, sizeof number);
        Put(field::kKennung, "k", 1);
        Put(field::kErhaltung, &erhaltung, 1);
        Put(field::kKennzeichen, kennzeichen, std::strlen(kennzeichen));
        Put(field::kBild, "\xF8", 1);
        Check("DbInsert", DbInsert(handle_, &record_));
    }
    uint16_t Handle() const { return handle_; }
    RecordBuffer& Record() { return record_; }

private:
    // RecordBuffer takes a non-const pointer and a 16-bit length, hence the two casts.
    void Put(uint16_t id, const void* data, size_t length) {
        RecordBuffer value{0, const_cast<void*>(data), static_cast<uint16_t>(length), 0, 0};
        Check("DbPutField", DbPutField(handle_, id, &record_, &value));
    }
    std::string data_, index_;
    uint16_t handle_ = 0;
    RecordBuffer record_{};
};

// Shuts down first, so it can be called whatever state the engine was left in.
// DbRegisterDictionary is compared with 1 rather than passed to Check, because its result is not a
// status.
void StartEngine() {
    DbShutdown();
    Check("DbInit", DbInit());
    if (DbRegisterDictionary(StampDictionary(), kStampDictionaryId) != 1) Fail("DbRegisterDictionary", 0);
}

// Returns the number of foreign records the comparison must mark.
long MakeLists(uint32_t foreign_count, uint32_t stock_count) {
    // Rounds up, so that a last, incomplete number is counted too: 1000000 records give 333334
    // numbers, the last of which has only Erhaltung 0.
    const uint32_t numbers = (stock_count + kConditionsPerNumber - 1) / kConditionsPerNumber;
    {
        Pair own("EIGEN");
        own.SetKind('0');
        uint32_t made = 0;
        // Numbers ascend and each runs through its conditions before the next begins, so the
        // record of n and e is the one at index (n - 1) * 3 + e, counted from 0. The test for
        // `held` below depends on this order.
        for (uint32_t n = 1; n <= numbers; ++n)
            for (uint32_t e = 0; e < kConditionsPerNumber && made < stock_count; ++e, ++made)
                own.Insert(n, static_cast<char>('0' + e), OwnWantsToBuy(n, e) ? "A" : "T");
    }
    long expected = 0;
    Pair foreign("FREMD");
    foreign.SetKind('1');
    // The fixed seed gives the same foreign list, and so the same expected count, on each run with
    // the same arguments.
    std::mt19937 generator(20240501);
    for (uint32_t i = 0; i < foreign_count; ++i) {
        const uint32_t n = 1 + generator() % numbers;
        const uint32_t e = generator() % kForeignConditions;
        // Tells from the numbers alone whether the own list has this record. With 1000000 records,
        // n = 333334 and e = 0 give index 999999, which is held; e = 1 gives 1000000, which is
        // not.
        const bool held = e < kConditionsPerNumber && (n - 1) * kConditionsPerNumber + e < stock_count;
        // Adds 0 or 1. A foreign pair of number and condition drawn twice counts twice, since each
        // foreign record gets its own mark.
        expected += held && OwnWantsToBuy(n, e);
        // The blank Kennzeichen is the field that EngineComparison later overwrites with its mark.
        foreign.Insert(n, static_cast<char>('0' + e), " ");
    }
    return expected;
}

struct ProgramFigures {
    double seconds = 0;
    std::string result;  // the count message
};

// Plays a script through a whole program session and gathers the texts of its message boxes. Each
// text is followed by a space, so the text compared in main must end with one too.
ProgramFigures RunProgram(const std::string& script) {
    platform::ScriptedSession session(script);
    const Clock::time_point start = Clock::now();
    session.Run([] { return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}}); });
    // The clock is read here, before the engine is shut down and the messages are gathered, so
    // neither counts.
    ProgramFigures figures{Seconds(start), {}};
    DbShutdown();
    for (const platform::BoxRecord& box : session.Host().Boxes()) figures.result += box.text + " ";
    return figures;
}

// The view ends at the first zero byte, so padded texts compare by their content. For the binary
// catalogue number this length means nothing (256 begins with a zero byte on a little-endian
// machine), so callers take only data() and copy four bytes.
std::string_view FieldView(uint16_t handle, RecordBuffer& record, uint16_t id) {
    RecordBuffer value{0, nullptr, 0, 0, 0};
    Check("DbGetField", DbGetField(handle, id, &record, &value));
    const char* text = static_cast<const char*>(value.data);
    return std::string_view(text, strnlen(text, value.length));
}

// The same walk, lookups, steps and marks with bare engine calls.
long EngineComparison() {
    // RunProgram has shut the engine down, so it must be started again before the pairs open.
    StartEngine();
    Pair own("EIGEN"), foreign("FREMD");
    RecordBuffer before{};
    Check("DbAllocBuffer", DbAllocBuffer(foreign.Handle(), field::kDataFile, &before));
    long marked = 0;
    Check("DbRewind", DbRewind(foreign.Handle(), field::kKatalognummer));
    EngineStatus status;
    while ((status = DbStep(foreign.Handle(), field::kKatalognummer, &foreign.Record(), 1)) == kDbOk) {
        status = DbFindRelated(own.Handle(), field::kKatalognummer, &own.Record(), &foreign.Record());
        // Both statuses mean that the own list has no match to look at; any other status but
        // success ends the bench.
        if (status == kDbNotFound || status == kDbWildcardNotFound) continue;
        Check("DbFindRelated", status);
        uint32_t number;
        std::memcpy(&number, FieldView(foreign.Handle(), foreign.Record(), field::kKatalognummer).data(), 4);
        const std::string erhaltung(FieldView(foreign.Handle(), foreign.Record(), field::kErhaltung));
        bool found = true;
        // Steps on through the own records of the same number until the Erhaltung agrees. For a
        // foreign Erhaltung 3 this can end only at another number or at a step that yields no
        // record, and then found turns false.
        while (FieldView(own.Handle(), own.Record(), field::kErhaltung) != erhaltung) {
            status = DbStep(own.Handle(), field::kKatalognummer, &own.Record(), 1);
            uint32_t own_number = 0;
            if (status == kDbOk)
                std::memcpy(&own_number, FieldView(own.Handle(), own.Record(), field::kKatalognummer).data(),
                            4);
            if (status != kDbOk || own_number != number) {
                found = false;
                break;
            }
        }
        // Only an own record with 'A' in its Kennzeichen, the value MakeLists gives where
        // OwnWantsToBuy holds, leads to a mark. The foreign record's present Kennzeichen is not
        // looked at, so marks already set by the program run do not change the count.
        if (!found ||
            FieldView(own.Handle(), own.Record(), field::kKennzeichen).find('A') == std::string_view::npos)
            continue;
        // Keeps the record as it was read, because DbUpdate is given both the new and the earlier
        // state. This has to come before DbPutField changes the record; the position is copied
        // separately, as it lies outside the data bytes.
        std::memcpy(before.data, foreign.Record().data, kStampRecordLength);
        before.position = foreign.Record().position;
        RecordBuffer mark{0, const_cast<char*>("*"), 0, 0, 0};
        Check("DbPutField", DbPutField(foreign.Handle(), field::kKennzeichen, &foreign.Record(), &mark));
        Check("DbUpdate", DbUpdate(foreign.Handle(), &foreign.Record(), &before));
        ++marked;
    }
    // The loop condition sets status last, so this sees the result of the walk over the foreign
    // list and not that of a lookup. Not found is its normal end.
    if (status != kDbNotFound) Fail("DbStep", status);
    DbFreeBuffer(&before);
    return marked;
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t foreign_count = 100000, stock_count = 1000000;
    std::string directory;
    int position = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            directory = argv[++i];
        } else if (position++ == 0) {
            foreign_count = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        } else {
            stock_count = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        }
    }
    // Remembered before the name is filled in: only a folder the bench chose itself is removed at
    // the end, while one given with --dir stays, lists included.
    const bool own_directory = directory.empty();
    if (own_directory)
        directory = (fs::temp_directory_path() / ("compare-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(directory);
    fs::current_path(directory);
    // Points programs that follow the XDG convention to a configuration folder inside the bench
    // folder, replacing any value already set.
    setenv("XDG_CONFIG_HOME", (fs::path(directory) / "config").c_str(), 1);

    StartEngine();
    Clock::time_point start = Clock::now();
    const long expected = MakeLists(foreign_count, stock_count);
    std::printf("lists made: %u own, %u foreign records in %.2f s\n", stock_count, foreign_count,
                Seconds(start));
    DbShutdown();

    // A short session as the baseline; its time is taken off the comparison's as start-up.
    const ProgramFigures idle = RunProgram("menu 116\nclick 1\n");
    // The own list is named first, the foreign one second.
    const ProgramFigures run =
        RunProgram("menu 140\ntype 101 \"EIGEN\"\nclick 1\ntype 101 \"FREMD\"\nclick 1\n");
    char wanted[128];
    // The counts are padded to eight places, so 100000 is preceded by two spaces. The closing
    // space is the one RunProgram adds after a box.
    std::snprintf(wanted, sizeof wanted, "%8ld S\xC3\xA4tze verglichen\n%8ld S\xC3\xA4tze gekennzeichnet ",
                  static_cast<long>(foreign_count), expected);
    // The whole text must agree, so an additional message box also counts as a wrong result.
    const bool right = run.result == wanted;
    const double program = run.seconds - idle.seconds;
    std::printf("program, menu 140: %.3f s (start-up %.3f s taken off), %.0f foreign records/s -> %s\n",
                program, idle.seconds, foreign_count / program, right ? "right" : "WRONG RESULT");
    if (!right) std::printf("  message: %s\n  wanted:  %s\n", run.result.c_str(), wanted);

    start = Clock::now();
    // The time includes starting the engine and opening and closing both pairs, as the pairs are
    // closed before the function returns.
    const long engine_marked = EngineComparison();
    const double engine = Seconds(start);
    DbShutdown();
    std::printf("bare engine calls: %.3f s, %ld marked; program / engine = %.2f\n", engine, engine_marked,
                program / engine);

    // Leaves the bench folder, so that the working directory is not inside what is removed next.
    fs::current_path("/");
    if (own_directory) fs::remove_all(directory);
    // Success needs the right count from both the program and the bare calls; the speed has no say
    // in it.
    return right && engine_marked == expected ? 0 : 1;
}
