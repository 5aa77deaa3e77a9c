// The entry steps over a real collection, without a window: what is stored
// reads back field for field, the ends of the file, and a change that fails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_dictionary.h"
#include "tests/stamps/stamp_core_test.h"

namespace {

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
        ASSERT_NO_FATAL_FAILURE(StampCoreTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(Open(collection_, "BESTAND"));
    }

    std::string Loaded() {
        StampEntry entry{};
        EXPECT_EQ(LoadEntry(collection_.Handle(), collection_.Main(), entry), kDbOk);
        return entry.katalognummer;
    }
};

TEST_F(EntryStepsTest, AStoredEntryReadsBackFieldForField) {
    const StampEntry stored = Entry("4711", "Posthorn");
    ASSERT_EQ(InsertEntry(collection_, stored), kDbOk);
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
    ASSERT_EQ(StepEntries(collection_, 3).result, StepResult::kRead);
    EXPECT_EQ(Loaded(), "3");
    const EntryStep past_end = StepEntries(collection_, 1);
    EXPECT_EQ(past_end.result, StepResult::kEndOfFile);
    EXPECT_EQ(past_end.failure, kDbOk);
    EXPECT_EQ(StepEntries(collection_, 0).result, StepResult::kRead) << "the cursor is back on 3";
    EXPECT_EQ(Loaded(), "3");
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
    ASSERT_EQ(collection_.Close(), kDbOk);
    uint16_t handle = 0;
    ASSERT_EQ(OpenExistingPair(Data("BESTAND"), Index("BESTAND"), true, &handle).status, kDbOk);
    ASSERT_EQ(collection_.Take(handle, "BESTAND.ZBK", true), kDbOk);
    ASSERT_EQ(RewindEntries(collection_), kDbOk);
    ASSERT_EQ(StepEntries(collection_, 1).result, StepResult::kRead);

    EXPECT_NE(UpdateEntry(collection_, Entry("8", "neu")), kDbOk) << "a pair opened for reading";
    StampEntry held{};
    ASSERT_EQ(LoadEntry(collection_.Handle(), collection_.Main(), held), kDbOk);
    EXPECT_STREQ(held.katalognummer, "7");
    EXPECT_STREQ(held.kennung, "alt");
}

}  // namespace
