// Random record operations on a stamp collection, mirrored in a plain model
// and checked against it after every operation, with the whole-file
// integrity checks after every few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/check/integrity.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::FilePairTest;

constexpr uint16_t kKatalognummer = field::kKatalognummer, kKennung = field::kKennung,
                   kErhaltung = field::kErhaltung;

// What the model remembers of a record. The position is not part of it, as it serves as the key of
// the model map.
struct Stamp {
    uint32_t number;
    std::string kennung;  // upper-case letters: their order is the byte order
    std::string erhaltung;
};

// Runs the same operations on the engine and on a map from record position to stamp. The map is
// changed after the engine call has succeeded, and record_ is the one buffer through which records
// pass in both directions.
class RecordModelTest : public FilePairTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        // The test parameter seeds the generator, so a failing run can be repeated with the same
        // sequence of operations.
        random_.seed(GetParam());
        Reopen();
    }
    void TearDown() override {
        DbFreeBuffer(&record_);
        FilePairTest::TearDown();
    }

    // On the first call the handle is zero and the collection is just opened. Later calls free the
    // buffer and close the pair first. The model is left as it is, so a comparison afterwards
    // shows whether the closed files held everything.
    void Reopen() {
        if (handle_ != 0) {
            DbFreeBuffer(&record_);
            ASSERT_EQ(DbClose(handle_), kDbOk);
        }
        ASSERT_EQ(OpenCollection("MODEL", &handle_), kDbOk);
        ASSERT_EQ(DbAllocBuffer(handle_, 0, &record_), kDbOk);
    }

    // The ranges are small on purpose of collisions: 400 numbers, 9 values of erhaltung, and 1 + 4
    // + 16 + 64 = 85 texts of up to three letters from A to D. A collection of more than 400
    // records must repeat numbers, which exercises the order among equal keys.
    Stamp RandomStamp() {
        Stamp s;
        s.number = std::uniform_int_distribution<uint32_t>(1, 400)(random_);
        int letters = std::uniform_int_distribution<int>(0, 3)(random_);
        for (int i = 0; i < letters; ++i) s.kennung += static_cast<char>('A' + random_() % 4);
        s.erhaltung = std::string(1, static_cast<char>('0' + random_() % 9));
        return s;
    }

    void Put(const Stamp& s) {
        // Clearing the whole record keeps bytes of the previous stamp out of the fields that are
        // not set here.
        std::memset(record_.data, 0, 130);
        uint32_t number = s.number;
        RecordBuffer value{0, &number, 4, 0, 0};
        ASSERT_EQ(DbPutField(handle_, kKatalognummer, &record_, &value), kDbOk);
        value = RecordBuffer{0, const_cast<char*>(s.kennung.c_str()), 0, 0, 0};
        ASSERT_EQ(DbPutField(handle_, kKennung, &record_, &value), kDbOk);
        value = RecordBuffer{0, const_cast<char*>(s.erhaltung.c_str()), 0, 0, 0};
        ASSERT_EQ(DbPutField(handle_, kErhaltung, &record_, &value), kDbOk);
    }

    Stamp Get() {
        Stamp s;
        std::memcpy(&s.number, record_.data, 4);
        // Room for the eight characters of the longest text field read here and the terminator
        // that DbGetField adds.
        char text[9];
        RecordBuffer value{0, text, 0, 0, 0};
        EXPECT_EQ(DbGetField(handle_, kKennung, &record_, &value), kDbOk);
        s.kennung = text;
        value.data = text;
        EXPECT_EQ(DbGetField(handle_, kErhaltung, &record_, &value), kDbOk);
        s.erhaltung = text;
        return s;
    }

    // Needs a model that is not empty, because the remainder by a size of zero is undefined. The
    // main loop inserts whenever the model is empty.
    uint32_t RandomPosition() {
        auto it = model_.begin();
        std::advance(it, random_() % model_.size());
        return it->first;
    }

    // (catalogue number, position) in key order.
    std::vector<std::pair<uint32_t, uint32_t>> NumberOrder() const {
        std::vector<std::pair<uint32_t, uint32_t>> order;
        for (const auto& [position, s] : model_) order.emplace_back(s.number, position);
        // Pairs sort by number first and by position second, which is the order the index keeps
        // among records with equal numbers.
        std::sort(order.begin(), order.end());
        return order;
    }

    void Insert() {
        Stamp s = RandomStamp();
        Put(s);
        ASSERT_EQ(DbInsert(handle_, &record_), kDbOk);
        ASSERT_EQ(model_.count(record_.position), 0u) << "a slot in use was given out again";
        model_[record_.position] = s;
    }

    void Update() {
        uint32_t position = RandomPosition();
        Stamp s = RandomStamp();
        Put(s);
        // The position selects the record to overwrite. Without this line the buffer would still
        // name the record of the previous operation.
        record_.position = position;
        ASSERT_EQ(DbUpdate(handle_, &record_, nullptr), kDbOk);
        model_[position] = s;
    }

    void Delete() {
        uint32_t position = RandomPosition();
        RecordBuffer victim{0, nullptr, 0, 0, position};
        ASSERT_EQ(DbDelete(handle_, &victim), kDbOk);
        model_.erase(position);
    }

    // The k-th record from either end, reached by one step from no position.
    void StepToOrdinal() {
        auto order = NumberOrder();
        ASSERT_EQ(DbRewind(handle_, kKatalognummer), kDbOk);
        if (order.empty()) {
            EXPECT_EQ(DbStep(handle_, kKatalognummer, &record_, 1), kDbNotFound);
            return;
        }
        int32_t k = static_cast<int32_t>(random_() % order.size()) + 1;
        bool fromEnd = random_() % 2;
        // After a rewind, k counts from the first record and -k from the last. With 5 records and
        // k = 2 the expected index is 1 from the front and 5 - 2 = 3 from the end.
        ASSERT_EQ(DbStep(handle_, kKatalognummer, &record_, fromEnd ? -k : k), kDbOk);
        size_t index = fromEnd ? order.size() - k : k - 1;
        EXPECT_EQ(record_.position, order[index].second);
        EXPECT_EQ(Get().number, order[index].first);
        // A second step of -2 to 2 starts from the record just reached. Zero must give the same
        // record again, and a target outside the order must be reported as not found.
        int32_t further = static_cast<int32_t>(random_() % 5) - 2;
        int64_t target = static_cast<int64_t>(index) + further;
        EngineStatus status = DbStep(handle_, kKatalognummer, &record_, further);
        if (target < 0 || target >= static_cast<int64_t>(order.size())) {
            EXPECT_EQ(status, kDbNotFound);
        } else {
            ASSERT_EQ(status, kDbOk);
            EXPECT_EQ(record_.position, order[target].second);
        }
    }

    void Find() {
        auto order = NumberOrder();
        // Values from 0 to 410 reach past both ends of the stored range 1 to 400, so searches
        // below the first key and above the last one occur too.
        uint32_t value = std::uniform_int_distribution<uint32_t>(0, 410)(random_);
        RecordBuffer search{0, &value, 4, 0, 0};
        uint32_t key = 0;
        RecordBuffer found{0, &key, 4, 0, 0};
        EngineStatus status = DbFind(handle_, kKatalognummer, &found, &search);
        // Position 0 is below any record position, so the bound is the first entry whose number is
        // equal to or greater than the value, and among equal numbers the one with the lowest
        // position.
        auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(value, 0u));
        if (it == order.end()) {
            EXPECT_EQ(status, kDbNotFound);
            EXPECT_EQ(found.position, 0u);
            return;
        }
        EXPECT_EQ(status, it->first == value ? kDbOk : kDbWildcardNotFound);
        EXPECT_EQ(found.position, it->second);
        EXPECT_EQ(key, it->first);
    }

    // Every key walked in full, both ways, against the model.
    void CompareAllKeys() {
        // Reading with this special position returns the number of records in the position field
        // instead of a record.
        RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
        ASSERT_EQ(DbReadAt(handle_, &count), kDbOk);
        ASSERT_EQ(count.position, model_.size());
        using Entry = std::tuple<std::string, uint32_t, uint32_t>;  // text value, number, position
        auto expected = [&](uint16_t key) {
            std::vector<Entry> order;
            for (const auto& [position, s] : model_) {
                // The part of the entry that does not belong to the key gets a constant value, so
                // sorting falls through to the position for equal keys.
                std::string text = key == kKennung ? s.kennung : key == kErhaltung ? s.erhaltung : "";
                order.emplace_back(text, key == kKatalognummer ? s.number : 0, position);
            }
            std::sort(order.begin(), order.end());
            return order;
        };
        for (uint16_t key : {kKatalognummer, kKennung, kErhaltung}) {
            auto order = expected(key);
            ASSERT_EQ(DbRewind(handle_, key), kDbOk);
            for (const Entry& e : order) {
                ASSERT_EQ(DbStep(handle_, key, &record_, 1), kDbOk) << key;
                ASSERT_EQ(record_.position, std::get<2>(e)) << key;
            }
            // This step leaves the cursor behind the last record, which is why the first step back
            // in the loop below must return the last record and not the one before it.
            EXPECT_EQ(DbStep(handle_, key, &record_, 1), kDbNotFound);
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                ASSERT_EQ(DbStep(handle_, key, &record_, -1), kDbOk) << key;
                ASSERT_EQ(record_.position, std::get<2>(*it)) << key;
            }
        }
        // The walks compare positions alone. Reading each record by position then checks that its
        // contents match too.
        for (const auto& [position, s] : model_) {
            record_.position = position;
            ASSERT_EQ(DbReadAt(handle_, &record_), kDbOk);
            Stamp read = Get();
            ASSERT_EQ(std::tie(read.number, read.kennung, read.erhaltung),
                      std::tie(s.number, s.kennung, s.erhaltung));
        }
    }

    void CheckIntegrity() {
        IntegrityReport report;
        EXPECT_TRUE(CheckIndexFile(handle_, report));
        EXPECT_TRUE(CheckDataFile(handle_, report));
        EXPECT_TRUE(CheckPairKeys(handle_, report));
        for (const std::string& finding : report) ADD_FAILURE() << finding;
    }

    std::mt19937 random_;
    uint16_t handle_ = 0;
    RecordBuffer record_{};
    std::map<uint32_t, Stamp> model_;  // by record position
};

TEST_P(RecordModelTest, RandomOperationsMatchTheModel) {
    constexpr int kRounds = 4, kOperations = 2000;
    size_t largest = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int op = 0; op < kOperations; ++op) {
            unsigned choice = random_() % 100;
            // Grow in the first rounds, shrink towards empty in the last.
            unsigned insertShare = round < 2 ? 50 : 15;
            if (model_.empty() || choice < insertShare)
                Insert();
            else if (choice < insertShare + 20)
                Update();
            else if (choice < insertShare + 45)
                Delete();
            else if (choice < insertShare + 60)
                StepToOrdinal();
            else
                Find();
            // An ASSERT in a helper ends just that helper. Stopping here keeps one mismatch
            // between model and files from causing a flood of later failures.
            if (HasFatalFailure() || HasFailure()) FAIL() << "round " << round << " operation " << op;
            largest = std::max(largest, model_.size());
            if (op % 250 == 0) {
                CompareAllKeys();
                CheckIntegrity();
            }
        }
        CompareAllKeys();
        CheckIntegrity();
        // The comparison after reopening works on what the close has written, not on state held in
        // memory.
        Reopen();
        CompareAllKeys();
    }
    EXPECT_GT(largest, 600u) << "the collection grew large enough to need interior nodes";
    while (!model_.empty()) Delete();
    CompareAllKeys();
    CheckIntegrity();
}

INSTANTIATE_TEST_SUITE_P(Records, RecordModelTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
