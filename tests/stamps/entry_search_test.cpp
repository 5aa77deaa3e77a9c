// Finding entries by each kind of search over a real collection: the hits
// in their order, the end after the last, nothing found, an empty collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "stamps/entry_checks.h"
#include "stamps/entry_search.h"
#include "stamps/entry_steps.h"
#include "stamps/stamp_dictionary.h"
#include "tests/stamps/stamp_core_test.h"

namespace {

// Searches a small stock of entries by catalogue number, Kennung, condition and free text, and
// checks which hits come and in what order. FindFirst and FindNext leave the collection on the
// entry they hit, from where LoadEntry reads it. The remembered position of a hit lets ReturnToHit
// take a search up again after other walks have moved the cursors. That must fail once the entry
// is deleted or the collection has been opened anew.
struct Held {
    uint32_t number;
    const char* kennung;
    char condition;
    const char* kennzeichen;
    const char* bild;
};

class EntrySearchTest : public StampCoreTest {
protected:
    // Opens the collection "B" for every test. A fatal failure here keeps the test's body from
    // running on a collection that is not open.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StampCoreTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(Open(collection_, "B"));
    }

    // Stores the given entries in their order. The assertion returns only from this function, so
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Hold(const std::vector<Held>& held) {
        for (const Held& h : held) {
            StampEntry entry{};
            std::strcpy(entry.katalognummer, std::to_string(h.number).c_str());
            std::strcpy(entry.kennung, h.kennung);
            // The entry starts out zeroed, so one character already makes a terminated text.
            entry.erhaltung[0] = h.condition;
            std::strcpy(entry.kennzeichen, h.kennzeichen);
            // All entries share this price, which is why a text search for "1.5" has to find the
            // whole stock.
            std::strcpy(entry.katalogpreis, "1.50");
            std::strcpy(entry.bild, h.bild);
            ASSERT_EQ(InsertEntry(collection_, entry), kDbOk);
        }
    }

    // Every hit, first and next, as "number kennung".
    std::vector<std::string> Hits(const SearchQuery& query) {
        std::vector<std::string> hits;
        // A failed search also ends the loop, since it looks only at whether something was found.
        for (SearchHit hit = FindFirst(collection_, query); hit.found; hit = FindNext(collection_, query)) {
            StampEntry entry{};
            EXPECT_EQ(LoadEntry(collection_.Handle(), collection_.Main(), entry), kDbOk);
            hits.push_back(std::string(entry.katalognummer) + " " + entry.kennung);
            EXPECT_LT(hits.size(), 100u) << "a search that does not end";
            // A FindNext that stayed on the same entry would run forever. The stock has six
            // entries, so a hundred hits can only mean that.
            if (hits.size() >= 100) break;
        }
        return hits;
    }
};

// Number 12 is held twice with different texts, and 20 twice with the same number, Kennung and
// condition, so that hits with equal keys are covered. "Posthorn" and "postamt" begin alike except
// for the case.
const std::vector<Held> kStock = {
    {10, "Posthorn", '0', "V", "\xF8"},
    {12, "Adler", '3', "T", "/bilder/adler.bmp"},
    {12, "postamt", '1', "", "\xF8"},
    {15, "Pferd", '0', "GA", "\xF8"},
    {20, "Zeppelin", '3', "V", "/bilder/zeppelin.bmp"},
    {20, "Zeppelin", '3', "", "\xF8"},
};

TEST_F(EntrySearchTest, EveryKindFindsItsHitsInOrderAndEnds) {
    ASSERT_NO_FATAL_FAILURE(Hold(kStock));
    // A number that is not held gives the next higher one and ends there: 13 finds 15 but does not
    // run on to 20. "postamt" comes before "Posthorn" because without regard to case 'a' sorts
    // before 'h'. "Posthorn1" is longer than the field and must find nothing, not the entry that
    // matches its first eight characters.
    const struct Case {
        const char* name;
        EntrySearchKind kind;
        uint32_t number;
        const char* text;
        char condition;
        std::vector<std::string> hits;
    } cases[] = {
        {"a number held twice", EntrySearchKind::kCatalogueNumber, 20, "", 0, {"20 Zeppelin", "20 Zeppelin"}},
        {"a number not held gives the next one", EntrySearchKind::kCatalogueNumber, 13, "", 0, {"15 Pferd"}},
        {"a number beyond the largest", EntrySearchKind::kCatalogueNumber, 21, "", 0, {}},
        {"the beginning of a Kennung in any case, in key order",
         EntrySearchKind::kKennung,
         0,
         "POST",
         0,
         {"12 postamt", "10 Posthorn"}},
        {"a Kennung no entry begins with", EntrySearchKind::kKennung, 0, "Brief", 0, {}},
        {"a Kennung longer than the field", EntrySearchKind::kKennung, 0, "Posthorn1", 0, {}},
        {"a condition", EntrySearchKind::kCondition, 0, "", '3', {"12 Adler", "20 Zeppelin", "20 Zeppelin"}},
        {"a condition no entry has", EntrySearchKind::kCondition, 0, "", '8', {}},
        {"a text in the picture's name",
         EntrySearchKind::kText,
         0,
         "ZEPP",
         0,
         {"20 Zeppelin", "20 Zeppelin"}},
        {"a text in Kennzeichen", EntrySearchKind::kText, 0, "ga", 0, {"15 Pferd"}},
        {"a text in a price",
         EntrySearchKind::kText,
         0,
         "1.5",
         0,
         {"10 Posthorn", "12 Adler", "12 postamt", "15 Pferd", "20 Zeppelin", "20 Zeppelin"}},
        {"a text nowhere", EntrySearchKind::kText, 0, "Flugpost", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> hits = Hits(SearchQuery{c.kind, c.number, c.text, c.condition});
        // For a text search only the set of hits is checked, not their order, so they are sorted
        // to match the expected list. The other kinds are compared as they come.
        if (c.kind == EntrySearchKind::kText) std::sort(hits.begin(), hits.end());
        EXPECT_EQ(hits, c.hits);
    }
}

// Finding nothing is not a failure: found is false while failure stays kDbOk, so a caller can tell
// an empty result from a database error.
TEST_F(EntrySearchTest, AnEmptyCollectionHasNoHitOfAnyKind) {
    const EntrySearchKind kinds[] = {EntrySearchKind::kCatalogueNumber, EntrySearchKind::kKennung,
                                     EntrySearchKind::kCondition, EntrySearchKind::kText};
    for (const EntrySearchKind kind : kinds) {
        const SearchQuery query{kind, 1, "A", '0'};
        const SearchHit hit = FindFirst(collection_, query);
        EXPECT_FALSE(hit.found);
        EXPECT_EQ(hit.failure, kDbOk);
    }
}

// A search goes on correctly even if the table was scrolled in between. The hit's position is
// kept, every key is walked to its end, and after ReturnToHit the next hit must be the one that
// follows in the search's own order.
TEST_F(EntrySearchTest, TheNextHitFollowsTheLastOneAfterOtherWalksMovedTheCursors) {
    ASSERT_NO_FATAL_FAILURE(Hold(kStock));
    const struct Case {
        const char* name;
        SearchQuery query;
        const char* second_hit;
    } cases[] = {
        {"a number", {EntrySearchKind::kCatalogueNumber, 20, "", 0}, "20"},
        {"a Kennung", {EntrySearchKind::kKennung, 0, "post", 0}, "10"},
        {"a condition", {EntrySearchKind::kCondition, 0, "", '3'}, "20"},
        {"a text", {EntrySearchKind::kText, 0, "zeppelin", 0}, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FindFirst(collection_, c.query).found);
        // The position tells two entries apart even where their texts are equal, as with the two
        // entries of number 20.
        const uint32_t hit = collection_.Main().position;
        // The table walks every key meanwhile.
        for (const EntryOrder order :
             {EntryOrder::kCatalogueNumber, EntryOrder::kKennung, EntryOrder::kErhaltung}) {
            collection_.SetStepOrder(order);
            ASSERT_EQ(RewindEntries(collection_), kDbOk);
            // The empty body is enough, as only the movement of the cursor to the end of this key
            // matters.
            while (StepEntries(collection_, 1).result == StepResult::kRead) {
            }
        }
        // Without this step FindNext would start from where the walks above left the cursors,
        // which is the end of the entries.
        ASSERT_EQ(ReturnToHit(collection_, c.query, hit), kDbOk);
        EXPECT_EQ(collection_.Main().position, hit);
        ASSERT_TRUE(FindNext(collection_, c.query).found);
        // The number alone would not show that the search moved on: both hits for 20 carry the
        // same number, so the position has to differ as well.
        EXPECT_NE(collection_.Main().position, hit);
        StampEntry entry{};
        ASSERT_EQ(LoadEntry(collection_.Handle(), collection_.Main(), entry), kDbOk);
        EXPECT_STREQ(entry.katalognummer, c.second_hit);
    }
}

// Covers two ways in which a remembered hit loses its meaning. Both must give kDbNotFound, so that
// the caller starts the search afresh.
TEST_F(EntrySearchTest, AHitThatWasDeletedOrACollectionOpenedAnewIsNoPlaceToGoOnFrom) {
    ASSERT_NO_FATAL_FAILURE(Hold(kStock));
    const SearchQuery by_kennung{EntrySearchKind::kKennung, 0, "Zeppelin", 0};
    ASSERT_TRUE(FindFirst(collection_, by_kennung).found);
    const uint32_t hit = collection_.Main().position;
    ASSERT_EQ(DeleteCurrentEntry(collection_), kDbOk);
    // A second entry with the Kennung "Zeppelin" is still there, but the search must not slip to
    // it in place of the deleted one.
    EXPECT_EQ(ReturnToHit(collection_, by_kennung, hit), kDbNotFound);

    const SearchQuery by_text{EntrySearchKind::kText, 0, "Pferd", 0};
    ASSERT_TRUE(FindFirst(collection_, by_text).found);
    const uint32_t text_hit = collection_.Main().position;
    collection_.Close();
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "B"));
    // The entry itself was not touched and the same collection is open again, yet a hit from
    // before the closing does not count any more.
    EXPECT_EQ(ReturnToHit(collection_, by_text, text_hit), kDbNotFound);
}

}  // namespace
