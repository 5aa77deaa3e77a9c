// Our engine, through its public interface only, on the application's
// dictionary.  Catalogue-number order is key 261.
#include <cstring>

#include "bench/store.h"
#include "engine/db.h"
#include "stamps/stamp_dictionary.h"

namespace bench {
namespace {

// Carries out the benchmark phases as calls on one open data and index pair, whose handle is kept
// in handle_. Create must come first, since it sets the file names, starts the engine and opens
// the pair; the other phases then work on that handle. Records pass through one shared buffer,
// bytes_, which record_ points to, so a read replaces the previous record and must be digested
// before the next. A status that a phase does not expect goes to Fail with the name of the call.
class VelmaroStore : public Store {
public:
    explicit VelmaroStore(uint16_t bufferCount) : bufferCount_(bufferCount) {}
    ~VelmaroStore() override { DbShutdown(); }

    std::string Name() const override {
        return bufferCount_ == EngineSettings{}.bufferCount ? "velmaro"
                                                            : "velmaro/" + std::to_string(bufferCount_);
    }

    void Create(const std::string& directory) override {
        dataName_ = directory + "/BENCH.ZBK";
        indexName_ = directory + "/BENCH.IDX";
        // The engine is shut down before its settings are replaced, and they start from fresh
        // defaults, so nothing set for an earlier store carries over into DbInit.
        DbShutdown();
        DbSettings() = EngineSettings{};
        DbSettings().bufferCount = bufferCount_;
        Check("DbInit", DbInit());
        if (DbRegisterDictionary(StampDictionary(), kStampDictionaryId) != 1)
            Fail(Name(), "DbRegisterDictionary", 0);
        Open();
    }

    void Insert(const std::vector<RecordBytes>& records, uint32_t) override {
        for (const RecordBytes& r : records) {
            // record_ already points at bytes_, so filling the buffer is all the insert needs.
            std::memcpy(bytes_, r.data(), kRecordLength);
            Check("DbInsert", DbInsert(handle_, &record_));
        }
    }

    Digest Scan() override {
        Digest digest;
        Check("DbRewind", DbRewind(handle_, field::kKatalognummer));
        EngineStatus status;
        while ((status = DbStep(handle_, field::kKatalognummer, &record_, 1)) == kDbOk) digest.Add(bytes_);
        // Running off the end of the key is the normal way out of the loop; another status means
        // the scan broke off early.
        if (status != kDbNotFound) Fail(Name(), "DbStep", status);
        return digest;
    }

    Digest Find(const std::vector<uint32_t>& values) override {
        Digest digest;
        for (uint32_t v : values) {
            RecordBuffer value{0, &v, sizeof v, 0, 0};
            // The lookup gets no room for data and is used only for the position; the whole record
            // is then read from there into bytes_.
            RecordBuffer found{0, nullptr, 0, 0, 0};
            EngineStatus status = DbFind(handle_, field::kKatalognummer, &found, &value);
            if (status == kDbNotFound) continue;
            if (status != kDbOk && status != kDbWildcardNotFound) Fail(Name(), "DbFind", status);
            record_.position = found.position;
            Check("DbReadAt", DbReadAt(handle_, &record_));
            digest.Add(bytes_);
        }
        return digest;
    }

    // The subtree counts let one step of k reach the k-th entry directly.
    Digest ReadRanks(const std::vector<uint32_t>& ranks) override {
        Digest digest;
        for (uint32_t k : ranks) {
            // Rewinding for each rank makes the step count from the start: for ranks 3 and 5, the
            // second step would otherwise land on entry 8.
            Check("DbRewind", DbRewind(handle_, field::kKatalognummer));
            Check("DbStep", DbStep(handle_, field::kKatalognummer, &record_, static_cast<int32_t>(k)));
            digest.Add(bytes_);
        }
        return digest;
    }

    uint64_t Count() override {
        RecordBuffer count{0, bytes_, 0, 0, kAllRecords};
        Check("DbReadAt", DbReadAt(handle_, &count));
        return count.position;
    }

    // A deleted entry's successor takes its ordinal, so the cursor stays put
    // and the next step of one passes over the record that stays.
    uint64_t DeleteEverySecond() override {
        uint64_t deleted = 0;
        Check("DbRewind", DbRewind(handle_, field::kKatalognummer));
        EngineStatus status = DbStep(handle_, field::kKatalognummer, &record_, 1);
        // With records 1 to 5, the first step reaches 1, then 2 is deleted, the next step reaches
        // 4, which is deleted too, and the one after finds nothing: 1, 3 and 5 stay and the result
        // is 2. An empty store skips the loop through the left-hand test.
        while (status == kDbOk && (status = DbStep(handle_, field::kKatalognummer, &record_, 1)) == kDbOk) {
            Check("DbDelete", DbDelete(handle_, &record_));
            ++deleted;
        }
        if (status != kDbNotFound) Fail(Name(), "DbStep", status);
        return deleted;
    }

    void Reopen() override {
        Check("DbClose", DbClose(handle_));
        Open();
    }

    void Close() override {
        Check("DbClose", DbClose(handle_));
        DbShutdown();
    }

    std::vector<std::string> Files() const override { return {dataName_, indexName_}; }

private:
    void Open() {
        OpenRequest request{};
        request.dataName = dataName_.c_str();
        request.indexName = indexName_.c_str();
        Check("DbOpenPair", DbOpenPair(kStampDictionaryId, &request, &handle_));
    }

    void Check(const char* what, EngineStatus status) const {
        if (status != kDbOk) Fail(Name(), what, status);
    }

    uint16_t bufferCount_;
    std::string dataName_, indexName_;
    uint16_t handle_ = 0;
    uint8_t bytes_[kStampRecordLength] = {};
    RecordBuffer record_{0, bytes_, kStampRecordLength, 0, 0};
};

static_assert(kStampRecordLength == kRecordLength);

}  // namespace

std::unique_ptr<Store> MakeVelmaroStore(uint16_t bufferCount) {
    return std::make_unique<VelmaroStore>(bufferCount);
}

}  // namespace bench
