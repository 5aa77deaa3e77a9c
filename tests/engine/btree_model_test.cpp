// Random inserts, deletes, steps, finds and ordinal positioning mirrored in
// a sorted model, checked after every operation against the model and with
// the index integrity check; the file is closed and reopened between rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/engine/btree_support.h"

namespace {

using enginetest::IndexFileTest;
using enginetest::KeySpec;

// Applies random operations to a B-tree index and to a sorted vector, and compares the two after
// each one. SetUp restarts the engine with the case's buffer count, seeds the generator and fills
// a pool of keys. RunRound then draws the operations; each Do method runs one on the index,
// predicts its status and updates model_ and cursor_ to match. Those two members are the whole
// expected state, so a change to one method's prediction affects all later checks. The seed is
// fixed for each case, so a failing sequence repeats.
enum class KeyKind { LongFixedText, VariableText, Number };

struct ModelCase {
    const char* name;
    KeySpec spec;
    KeyKind kind;
    unsigned distinctKeys;  // size of the pool keys are drawn from
    uint16_t bufferCount;
    unsigned seed;
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

struct ModelEntry {
    std::string key;    // as the engine holds it
    std::string order;  // bytes whose plain order is the key's order
    uint32_t position;
};

// The cursor as the model expects it.
struct ModelCursor {
    // OnEntry means an entry has been read; OrdinalOnly means a place was set by number and
    // nothing read yet. The ordinal counts from 1 and matters for these two kinds only.
    enum Kind { None, OnEntry, OrdinalOnly, BeforeFirst, AfterLast } kind = None;
    uint32_t ordinal = 0;
};

class BTreeModel : public IndexFileTest, public ::testing::WithParamInterface<ModelCase> {
protected:
    void SetUp() override {
        IndexFileTest::SetUp();
        const ModelCase& c = GetParam();
        // The engine is shut down and started again around the setting so that it starts with this
        // case's buffer count. The index is opened only after that.
        DbShutdown();
        DbSettings().bufferCount = c.bufferCount;
        ASSERT_EQ(DbInit(), kDbOk);
        random_.seed(c.seed);
        MakePool(c);
        OpenIndex(c.spec);
    }

    void MakePool(const ModelCase& c) {
        for (unsigned i = 0; i < c.distinctKeys; ++i) {
            ModelEntry entry;
            switch (c.kind) {
                case KeyKind::LongFixedText:
                    // The filler is the field length less six digits, 94 characters for a length
                    // of 100, so the keys differ only in their leading number.
                    entry.key = enginetest::Decimal(i, 6) + std::string(c.spec.length - 6, 'x');
                    entry.order = entry.key;
                    break;
                case KeyKind::VariableText: {
                    // Lengths run from 1 to the field length over four letters, which gives many
                    // shared prefixes. The same key can be drawn twice, so the pool may hold fewer
                    // distinct keys than its size.
                    const size_t length = 1 + random_() % c.spec.length;
                    for (size_t k = 0; k < length; ++k) entry.key += static_cast<char>('a' + random_() % 4);
                    entry.order = entry.key;
                    break;
                }
                case KeyKind::Number: {
                    const uint32_t value = static_cast<uint32_t>(random_());
                    entry.key.resize(4);
                    entry.order.resize(4);
                    for (int b = 0; b < 4; ++b) {
                        // The key is stored low byte first and the order high byte first. The
                        // value 258 gives key bytes 02 01 00 00 and order bytes 00 00 01 02;
                        // comparing key bytes directly would put 256 before 1.
                        entry.key[b] = static_cast<char>(value >> (8 * b));
                        entry.order[3 - b] = static_cast<char>(value >> (8 * b));
                    }
                    break;
                }
            }
            pool_.push_back(entry);
        }
    }

    bool Duplicates() const { return (GetParam().spec.flags & kFlagDuplicates) != 0; }
    // Positions break ties only in a key with duplicates. In a unique key two entries with equal
    // order are equivalent, which is how DoInsert recognises a clash.
    bool Before(const ModelEntry& a, const ModelEntry& b) const {
        if (a.order != b.order) return a.order < b.order;
        return Duplicates() && a.position < b.position;
    }
    // Gives the zero-based index of the first entry not before the probe, or the model's size if
    // there is none. The matching ordinal is one higher.
    size_t LowerBound(const ModelEntry& probe) const {
        return static_cast<size_t>(
            std::lower_bound(model_.begin(), model_.end(), probe,
                             [this](const ModelEntry& a, const ModelEntry& b) { return Before(a, b); }) -
            model_.begin());
    }
    // Returns a copy whose position has no meaning until the caller sets it.
    ModelEntry Pick() { return pool_[random_() % pool_.size()]; }

    void DoInsert() {
        ModelEntry entry = Pick();
        // Positions rise by 130 from 642, so each is unique and a new duplicate sorts behind its
        // equals. A rejected insert uses one up too.
        entry.position = nextPosition_ += 130;
        size_t at = LowerBound(entry);
        const bool clash = !Duplicates() && at < model_.size() && model_[at].order == entry.order;
        ASSERT_EQ(Insert(entry.key, entry.position), clash ? kDbRejected : kDbOk);
        // A rejected insert must leave the cursor where it was.
        if (clash) return;
        model_.insert(model_.begin() + static_cast<long>(at), entry);
        cursor_ = {ModelCursor::OnEntry, static_cast<uint32_t>(at + 1)};
    }

    void DoDelete() {
        // Deletes of an absent entry also run on a filled tree. The key itself may be present
        // there, so this checks that a wrong position alone prevents the deletion, even in a
        // unique key.
        if (model_.empty() || random_() % 5 == 0) {
            ModelEntry absent = Pick();
            absent.position = 7;  // no entry has this position
            ASSERT_EQ(Delete(absent.key, absent.position), kDbNotFound);
            return;
        }
        const size_t at = random_() % model_.size();
        ASSERT_EQ(Delete(model_[at].key, model_[at].position), kDbOk);
        model_.erase(model_.begin() + static_cast<long>(at));
        // Otherwise the cursor keeps its ordinal, whatever was deleted. With ten entries and the
        // cursor at 5, deleting entry 2 leaves it at 5, now the former sixth entry.
        if (model_.empty()) cursor_ = {};
    }

    void DoStep() {
        // Steps range from -5 to 5, zero included.
        const int32_t count = static_cast<int32_t>(random_() % 11) - 5;
        const EngineStatus status = Step(count);
        if (model_.empty()) {
            ASSERT_EQ(status, kDbNotFound);
            return;
        }
        int64_t start;
        if (cursor_.kind == ModelCursor::OnEntry || cursor_.kind == ModelCursor::OrdinalOnly) {
            start = cursor_.ordinal;
        } else if (count == 0 || (cursor_.kind == ModelCursor::AfterLast && count > 0) ||
                   (cursor_.kind == ModelCursor::BeforeFirst && count < 0)) {
            ASSERT_EQ(status, kDbNotFound);
            return;
        } else {
            // Without a current entry, a forward step counts from 0 and a backward step from one
            // past the end. With ten entries, -2 starts at 11 and reaches 9.
            start = count > 0 ? 0 : static_cast<int64_t>(model_.size()) + 1;
        }
        const int64_t target = start + count;
        if (target < 1 || target > static_cast<int64_t>(model_.size())) {
            ASSERT_EQ(status, kDbNotFound) << "step " << count << " to " << target;
            // A failed step still moves the cursor off the end it crossed: -5 from ordinal 3 gives
            // -2, thus BeforeFirst.
            cursor_.kind = target < 1 ? ModelCursor::BeforeFirst : ModelCursor::AfterLast;
            return;
        }
        ASSERT_EQ(status, kDbOk) << "step " << count << " to " << target;
        cursor_ = {ModelCursor::OnEntry, static_cast<uint32_t>(target)};
        ExpectFound(model_[target - 1]);
    }

    void DoFind() {
        ModelEntry probe = Pick();
        // Position 0 is below every assigned position, so the search expects the first of several
        // equal keys.
        probe.position = 0;
        const size_t at = LowerBound(probe);
        const EngineStatus status = Search(SearchKind::Find, probe.key);
        if (at == model_.size()) {
            ASSERT_EQ(status, kDbNotFound);
            cursor_ = {};
            return;
        }
        // An absent key still lands on the next greater entry, and the status tells that apart
        // from an exact match. Only a probe behind the last entry leaves no cursor.
        ASSERT_EQ(status, model_[at].order == probe.order ? kDbOk : kDbWildcardNotFound);
        cursor_ = {ModelCursor::OnEntry, static_cast<uint32_t>(at + 1)};
        ExpectFound(model_[at]);
    }

    void DoOrdinal() {
        if (model_.empty()) return;
        const uint32_t ordinal = 1 + static_cast<uint32_t>(random_() % model_.size());
        RequestBlock request = Request();
        ASSERT_EQ(SetCursorOrdinal(request, ordinal, nullptr), kDbOk);
        cursor_ = {ModelCursor::OrdinalOnly, ordinal};
        // Checked here because the following Step(0) reads the entry and ends this state before
        // RunRound looks at the cursor.
        ExpectCursor();
        ASSERT_EQ(Step(0), kDbOk);
        cursor_.kind = ModelCursor::OnEntry;
        ExpectFound(model_[ordinal - 1]);
    }

    void ExpectFound(const ModelEntry& entry) {
        ASSERT_EQ(foundPosition_, entry.position);
        ASSERT_EQ(foundKey_, entry.key);
    }

    void ExpectCursor() {
        // The node bit is masked out since the model knows nothing of nodes.
        const uint16_t state = Cursor().state & static_cast<uint16_t>(~kCursorNode);
        switch (cursor_.kind) {
            case ModelCursor::None:
                ASSERT_EQ(state, 0);
                break;
            case ModelCursor::OnEntry:
                ASSERT_EQ(state, kCursorOrdinal | kCursorOnEntry);
                ASSERT_EQ(Cursor().ordinal, cursor_.ordinal);
                break;
            case ModelCursor::OrdinalOnly:
                ASSERT_EQ(state, kCursorOrdinal);
                ASSERT_EQ(Cursor().ordinal, cursor_.ordinal);
                break;
            case ModelCursor::BeforeFirst:
                ASSERT_EQ(state, kCursorBeforeFirst);
                break;
            case ModelCursor::AfterLast:
                ASSERT_EQ(state, kCursorAfterLast);
                break;
        }
    }

    // Steps through the whole key and compares it with the model.
    void ExpectWholeKey() {
        RequestBlock request = Request();
        // Ordinal 0 places the cursor before the first entry, so the first step reads entry 1.
        ASSERT_EQ(SetCursorOrdinal(request, 0, nullptr), kDbOk);
        for (const ModelEntry& entry : model_) {
            ASSERT_EQ(Step(1), kDbOk);
            ExpectFound(entry);
        }
        ASSERT_EQ(Step(1), kDbNotFound);
        cursor_ = model_.empty() ? ModelCursor{} : ModelCursor{ModelCursor::AfterLast, 0};
    }

    void RunRound(unsigned operations, unsigned insertShare) {
        for (unsigned i = 0; i < operations; ++i) {
            // Inserts take the given share and deletes the rest up to 75. A share of 60 means 15
            // percent deletes, a share of 5 means 70; steps, finds and ordinals keep 10, 10 and 5.
            const unsigned r = random_() % 100;
            if (r < insertShare)
                DoInsert();
            else if (r < 75)
                DoDelete();
            else if (r < 85)
                DoStep();
            else if (r < 95)
                DoFind();
            else
                DoOrdinal();
            // A fatal assertion returns only from the method it is in, so the round has to stop
            // itself before comparing further.
            if (HasFatalFailure()) return;
            ExpectCursor();
            ASSERT_EQ(Total(), model_.size());
            IntegrityReport report = Integrity();
            ASSERT_TRUE(report.empty()) << "after operation " << i << ": " << report.front();
            if (HasFatalFailure()) return;
        }
        ExpectWholeKey();
    }

    std::mt19937 random_;
    std::vector<ModelEntry> pool_;
    std::vector<ModelEntry> model_;  // sorted in key order
    ModelCursor cursor_;
    uint32_t nextPosition_ = 512;
};

TEST_P(BTreeModel, RandomOperationsMatchTheModel) {
    // Grow, churn, then shrink to empty; reopen the file between rounds.
    const unsigned shares[] = {60, 45, 45, 20, 5};
    for (unsigned share : shares) {
        SCOPED_TRACE(share);
        RunRound(900, share);
        if (HasFatalFailure()) return;
        Close();
        ASSERT_EQ(Reopen(), kDbOk);
        cursor_ = {};
        // Walking the key after reopening shows that the changes reached the file and not just the
        // buffers.
        ExpectWholeKey();
        if (HasFatalFailure()) return;
    }
    while (!model_.empty()) {
        ASSERT_EQ(Delete(model_.back().key, model_.back().position), kDbOk);
        model_.pop_back();
    }
    // An emptied tree has no root, and every node it ever used must be in the free chain.
    EXPECT_EQ(Root(), 0u);
    EXPECT_EQ(FreeChainLength(), NodeCount());
    EXPECT_TRUE(Integrity().empty());
}

// Pool size steers the case: 40 or 60 keys with duplicates give long runs of equal keys, while in
// a unique key the pool limits how large the tree can grow.
const ModelCase kModelCases[] = {
    {"LongFixedUnique", {kTypeText, 100, kFlagKey}, KeyKind::LongFixedText, 900, 32, 11},
    {"LongFixedDuplicatesSmallCache",
     {kTypeText, 100, kFlagKey | kFlagDuplicates},
     KeyKind::LongFixedText,
     60,
     10,
     12},
    {"VariableTextDuplicates",
     {kTypeText, 150, kFlagKey | kFlagVariableKey | kFlagDuplicates},
     KeyKind::VariableText,
     500,
     32,
     13},
    {"VariableTextUnique",
     {kTypeText, 120, kFlagKey | kFlagVariableKey},
     KeyKind::VariableText,
     1500,
     32,
     14},
    {"NumberUnique", {kTypeUInt32, 4, kFlagKey}, KeyKind::Number, 3000, 32, 15},
    {"NumberDuplicates", {kTypeUInt32, 4, kFlagKey | kFlagDuplicates}, KeyKind::Number, 40, 32, 16},
};

INSTANTIATE_TEST_SUITE_P(Keys, BTreeModel, ::testing::ValuesIn(kModelCases),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

}  // namespace
