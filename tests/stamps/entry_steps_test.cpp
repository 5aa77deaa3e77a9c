// The entry steps over a real collection, without a window: what is stored
// reads back field for field, the ends of the file, and a change that fails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_dictionary.h"
#include "tests/stamps/stamp_core_test.h"

namespace {

// Stores entries in a real collection through the entry steps and checks which record the step
// cursor stands on afterwards. EntryStepsTest opens the pair BESTAND before each test and reads
// the current record through Loaded. EntryOrderTest builds on it with six entries that its three
// keys sort differently, and remembers where each record lies. The steps of a test all move one
// cursor of the collection, so the expectations depend on the position the previous call left and
// can't be reordered freely.
StampEntry Entry(const char* number, const char* kennung) {
    StampEntry entry{};
    std::strcpy(entry.katalognummer, number);
    std::strcpy(entry.kennung, kennung);
    std::strcpy(entry.erhaltung, "1");
    std::strcpy(entry.menge, "12");
    std::strcpy(entry.katalogpreis, "123456.00");
    std::strcpy(entry.einkaufspreis, "3.5");
    std::strcpy(entry.verkaufspreis, ".00");
    std::strcpy(entry.kennzeichen, "GVX");
    std::strcpy(entry.bild, NoPictureMarker);
    return entry;
}

class EntryStepsTest : public StampCoreTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp only returns from that function, so the wrapper is
        // what stops this one before it opens a collection on an engine that did not start.
        ASSERT_NO_FATAL_FAILURE(StampCoreTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(Open(collection_, "BESTAND"));
    }

    // Reads the record under the step cursor without moving it. The load is checked with EXPECT
    // because ASSERT needs a function returning void; after a failed load the comparison in the
    // caller still runs.
    std::string Loaded() {
        StampEntry entry{};
        EXPECT_EQ(LoadEntry(collection_.Handle(), collection_.Main(), entry), kDbOk);
        return entry.katalognummer;
    }
};

TEST_F(EntryStepsTest, AStoredEntryReadsBackFieldForField) {
    const StampEntry stored = Entry("4711", "Posthorn");
    ASSERT_EQ(InsertEntry(collection_, stored), kDbOk);
    // Rewinding puts the cursor before the first entry, so a step of 1 reads the first entry and
    // not the second.
    ASSERT_EQ(RewindEntries(collection_), kDbOk);
    ASSERT_EQ(StepEntries(collection_, 1).result, StepResult::kRead);
    StampEntry loaded{};
    ASSERT_EQ(LoadEntry(collection_.Handle(), collection_.Main(), loaded), kDbOk);
    for (const StampField& field : StampFields())
        EXPECT_STREQ(FieldText(loaded, field), FieldText(stored, field)) << field.name;
}

TEST_F(EntryStepsTest, SteppingPastEitherEndComesBackToTheNearestEntry) {
    for (const char* number : {"1", "2", "3"}) ASSERT_EQ(InsertEntry(collection_, Entry(number, "")), kDbOk);
    ASSERT_EQ(RewindEntries(collection_), kDbOk);
    // Counted from before the first entry, three steps land on the third.
    ASSERT_EQ(StepEntries(collection_, 3).result, StepResult::kRead);
    EXPECT_EQ(Loaded(), "3");
    const EntryStep past_end = StepEntries(collection_, 1);
    EXPECT_EQ(past_end.result, StepResult::kEndOfFile);
    // Reaching the end is reported in the result alone; the failure field stays kDbOk, which tells
    // it from an engine error.
    EXPECT_EQ(past_end.failure, kDbOk);
    // A step of 0 reads the entry the cursor already stands on, which shows where the cursor was
    // left.
    EXPECT_EQ(StepEntries(collection_, 0).result, StepResult::kRead) << "the cursor is back on 3";
    EXPECT_EQ(Loaded(), "3");
    // From entry 3 only two steps back are possible. The step of -5 reports the end of the file
    // and leaves the cursor on entry 1.
    EXPECT_EQ(StepEntries(collection_, -5).result, StepResult::kEndOfFile);
    EXPECT_EQ(StepEntries(collection_, 0).result, StepResult::kRead);
    EXPECT_EQ(Loaded(), "1");
    long count = 0;
    ASSERT_EQ(CountEntries(collection_, count), kDbOk);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(CollectionEmpty(collection_));
}

TEST_F(EntryStepsTest, AFailedChangeKeepsTheStoredRecordAsTheNextBeforeImage) {
    ASSERT_EQ(InsertEntry(collection_, Entry("7", "alt")), kDbOk);
    // The entry is written through a writable pair first; the pair must then be closed so that it
    // can be opened again for reading only.
    ASSERT_EQ(collection_.Close(), kDbOk);
    uint16_t handle = 0;
    ASSERT_EQ(OpenExistingPair(Data("BESTAND"), Index("BESTAND"), true, &handle).status, kDbOk);
    ASSERT_EQ(collection_.Take(handle, "BESTAND.ZBK", true), kDbOk);
    ASSERT_EQ(RewindEntries(collection_), kDbOk);
    ASSERT_EQ(StepEntries(collection_, 1).result, StepResult::kRead);

    EXPECT_NE(UpdateEntry(collection_, Entry("8", "neu")), kDbOk) << "a pair opened for reading";
    // Loaded again without a step in between: the record buffer must show "7" and "alt" as stored,
    // not the "8" and "neu" of the refused update.
    StampEntry held{};
    ASSERT_EQ(LoadEntry(collection_.Handle(), collection_.Main(), held), kDbOk);
    EXPECT_STREQ(held.katalognummer, "7");
    EXPECT_STREQ(held.kennung, "alt");
}

}  // namespace

// --- the step order and places in it ------------------------------------------

class EntryOrderTest : public EntryStepsTest {
protected:
    // Entries whose three keys order them differently; Kennungen equal but
    // for their letter case, and empty ones, share a place in their key.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EntryStepsTest::SetUp());
        const struct {
            const char* number;
            const char* kennung;
            const char* erhaltung;
        } held[] = {{"30", "adler", "2"}, {"10", "Zeppelin", "0"}, {"20", "ADLER", "1"},
                    {"40", "", "0"},      {"50", "Adler", "2"},    {"60", "", "1"}};
        for (const auto& h : held) {
            // Entry sets Erhaltung "1" for every entry, so the value of the table is copied over
            // it before the insert.
            StampEntry entry = Entry(h.number, h.kennung);
            std::strcpy(entry.erhaltung, h.erhaltung);
            ASSERT_EQ(InsertEntry(collection_, entry), kDbOk);
            // After an insert the main buffer carries the position of the new record. It is
            // collected here, so positions_[i] belongs to held[i].
            positions_.push_back(collection_.Main().position);
        }
    }

    // Rewinds and collects the catalogue numbers until a step reads nothing more. As the step past
    // the end returns to the last entry, the cursor stands on the last number collected.
    std::vector<std::string> Walk() {
        std::vector<std::string> numbers;
        EXPECT_EQ(RewindEntries(collection_), kDbOk);
        while (StepEntries(collection_, 1).result == StepResult::kRead) numbers.push_back(Loaded());
        return numbers;
    }

    // In the order of insertion, which is not the order of any of the three keys.
    std::vector<uint32_t> positions_;
};

TEST_F(EntryOrderTest, TheStepsWalkTheChosenOrderAndTellTheirPlaceInIt) {
    using Numbers = std::vector<std::string>;
    EXPECT_EQ(Walk(), (Numbers{"10", "20", "30", "40", "50", "60"}));
    collection_.SetStepOrder(EntryOrder::kErhaltung);
    EXPECT_EQ(Walk(), (Numbers{"10", "40", "20", "60", "30", "50"}));
    collection_.SetStepOrder(EntryOrder::kKennung);
    // The empty Kennungen of 40 and 60 come first. "adler", "ADLER" and "Adler" count as equal and
    // follow as they were inserted, 30, 20, 50, and "Zeppelin" of 10 closes the walk.
    EXPECT_EQ(Walk(), (Numbers{"40", "60", "30", "20", "50", "10"}));

    // Ordinals count from 1 in the order chosen last, here by Kennung, so the fourth entry is 20
    // and not 40.
    ASSERT_EQ(StepToOrdinal(collection_, 4).result, StepResult::kRead);
    EXPECT_EQ(Loaded(), "20");
    EntryPlace place;
    ASSERT_EQ(PlaceOfStepCursor(collection_, place), kDbOk);
    EXPECT_EQ(place.ordinal, 4u);
    EXPECT_EQ(place.count, 6u);
    // Beyond the last entry is the end, and the cursor is back on the last.
    EXPECT_EQ(StepToOrdinal(collection_, 7).result, StepResult::kEndOfFile);
    // The last entry by Kennung is "Zeppelin", number 10, although 60 is the largest number.
    EXPECT_EQ(Loaded(), "10");
    ASSERT_EQ(PlaceOfStepCursor(collection_, place), kDbOk);
    EXPECT_EQ(place.ordinal, 6u);

    // A collection taken anew walks catalogue numbers again.
    collection_.Close();
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "BESTAND"));
    EXPECT_EQ(collection_.StepOrder(), EntryOrder::kCatalogueNumber);
}

TEST_F(EntryOrderTest, ACursorIsPutOnTheVeryRecordAmongEqualValues) {
    const EntryOrder orders[] = {EntryOrder::kCatalogueNumber, EntryOrder::kKennung, EntryOrder::kErhaltung};
    for (const EntryOrder order : orders) {
        collection_.SetStepOrder(order);
        for (size_t i = 0; i < positions_.size(); ++i) {
            // The trace number joins both loops: the tens give the order, the last digit the index
            // into positions_.
            SCOPED_TRACE(static_cast<int>(order) * 10 + static_cast<int>(i));
            // The key value alone can't tell the records 0, 2 and 4 apart under kKennung, since
            // their Kennungen are equal but for case; the position decides which one is meant.
            ASSERT_EQ(PlaceCursorOnRecord(collection_, order, positions_[i]), kDbOk);
            const std::string placed = Loaded();
            // The step cursor is that cursor: one step on and back is the record again.
            if (StepEntries(collection_, 1).result == StepResult::kRead) {
                // Only a step that read an entry has to be undone. From the last entry of the
                // order the step meets the end and the cursor has already come back by itself.
                ASSERT_EQ(StepEntries(collection_, -1).result, StepResult::kRead);
            }
            EXPECT_EQ(collection_.Main().position, positions_[i]);
            EXPECT_EQ(Loaded(), placed);
        }
    }
    // A deleted record has no entry left to stand on.
    ASSERT_EQ(PlaceCursorOnRecord(collection_, EntryOrder::kKennung, positions_[4]), kDbOk);
    ASSERT_EQ(DeleteCurrentEntry(collection_), kDbOk);
    // Record 4 was "Adler", and records 0 and 2 still hold an equal Kennung. kDbNotFound shows
    // that a neighbour with the same value is not taken in its place.
    EXPECT_EQ(PlaceCursorOnRecord(collection_, EntryOrder::kKennung, positions_[4]), kDbNotFound);
}
