// The one table of a stamp entry's fields against the dictionary the
// collection files are made from, and the list kinds with their marks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "stamps/list_kind.h"
#include "stamps/stamp_dictionary.h"
#include "stamps/stamp_entry.h"

namespace {

// Compares the table of entry fields with the stamp dictionary in both directions, and the list
// kinds with their stored characters, names, marks and prices. DictionaryEntry looks an id up by
// walking the dictionary to the closing entry with id 0, and returns null for an id it does not
// hold. The field test checks every table row against that lookup and then counts the dictionary's
// record fields to find any the table lacks.
const DictEntry* DictionaryEntry(uint16_t id) {
    for (const DictEntry* entry = StampDictionary(); entry->id != 0; ++entry) {
        if (entry->id == id) return entry;
    }
    return nullptr;
}

TEST(StampFields, EveryRecordFieldOnceWithTheWidthTheDictionaryStores) {
    std::set<uint16_t> seen;
    for (const StampField& field : StampFields()) {
        const DictEntry* entry = DictionaryEntry(field.id);
        ASSERT_NE(entry, nullptr) << field.name;
        // insert reports false in second when the id is already in the set, which is how a
        // repeated field shows.
        EXPECT_TRUE(seen.insert(field.id).second) << field.name << " twice";
        // A number is stored as a 32-bit integer but kept as text in the entry, so its text width
        // has no counterpart in the dictionary and only the type is compared.
        if (field.kind == StampFieldKind::kNumber) {
            EXPECT_EQ(entry->type, kTypeUInt32) << field.name;
        } else {
            EXPECT_EQ(entry->size, field.width) << field.name;
            EXPECT_GE(field.size, field.width + 1u) << field.name << ": no room for the zero";
        }
    }
    // The dictionary also lists the data file and the index files, which are no record fields and
    // are left out of the count. As every id seen was found in the dictionary, equal totals mean
    // that nothing is missing.
    size_t fields_in_record = 0;
    for (const DictEntry* entry = StampDictionary(); entry->id != 0; ++entry)
        fields_in_record += entry->type != kTypeDataFile && entry->type != kTypeIndexFile;
    EXPECT_EQ(seen.size(), fields_in_record) << "a record field the table leaves out";
}

TEST(StampFields, ReachTheirOwnBuffersOfTheEntry) {
    StampEntry entry{};
    entry.Clear();
    // Writes the first three letters of each field's name into the buffer FieldText returns. copy
    // adds no closing zero, so the texts end there only because the buffers were zero before.
    for (const StampField& field : StampFields()) std::string(field.name).copy(FieldText(entry, field), 3);
    EXPECT_EQ(std::string(entry.katalognummer), "Kat");
    EXPECT_EQ(std::string(entry.kennung), "Ken");
    EXPECT_EQ(std::string(entry.erhaltung), "Erh");
    EXPECT_EQ(std::string(entry.menge), "Men");
    EXPECT_EQ(std::string(entry.katalogpreis), "Kat");
    EXPECT_EQ(std::string(entry.einkaufspreis), "Ein");
    EXPECT_EQ(std::string(entry.verkaufspreis), "Ver");
    EXPECT_EQ(std::string(entry.kennzeichen), "Ken");
    EXPECT_EQ(std::string(entry.bild), "Bil");
}

TEST(ListKinds, StoredFormsNamesAndMarks) {
    struct Case {
        char stored;
        const char* name;
        char selecting;  // 0: none
        char answering;
    } cases[] = {
        {'0', "eigene Bestandsliste", 0, 0},     {'1', "Angebotsliste-Verkauf", 'V', 'A'},
        {'2', "Angebotsliste-Tausch", 'T', 'G'}, {'3', "Suchliste-Tausch", 'G', 'T'},
        {'4', "Suchliste-Ankauf", 'A', 'V'},
    };
    for (const Case& c : cases) {
        const std::optional<ListKind> kind = ListKindOf(c.stored);
        ASSERT_TRUE(kind) << c.stored;
        EXPECT_EQ(StoredForm(*kind), c.stored);
        EXPECT_STREQ(ListKindName(c.stored), c.name);
        const std::optional<TradeMark> selecting = SelectingMark(*kind);
        // A kind without a mark gives an empty optional, turned into 0 to match the table. The
        // marks mirror each other: a sale list selects 'V' and is answered by 'A', a purchase list
        // the reverse.
        EXPECT_EQ(selecting ? Letter(*selecting) : 0, c.selecting) << c.stored;
        const std::optional<TradeMark> answering = AnsweringMark(*kind);
        EXPECT_EQ(answering ? Letter(*answering) : 0, c.answering) << c.stored;
    }
    // '/' and '5' are the characters directly before '0' and after '4', the ends of the valid
    // range.
    for (const char other : {'5', '/', ' ', '\0'}) {
        EXPECT_FALSE(ListKindOf(other)) << static_cast<int>(other);
        // An unknown kind has an empty name, not a null pointer, so it can be printed without a
        // check.
        EXPECT_STREQ(ListKindName(other), "");
    }
}

TEST(ListKinds, AFilterListPassesOnOnlyThePriceItsKindShows) {
    EXPECT_TRUE(ShowsSalePrice(ListKind::kOfferForSale));
    EXPECT_FALSE(ShowsPurchasePrice(ListKind::kOfferForSale));
    EXPECT_TRUE(ShowsPurchasePrice(ListKind::kWantedToBuy));
    EXPECT_FALSE(ShowsSalePrice(ListKind::kWantedToBuy));
    // Both exchange kinds show neither price.
    for (const ListKind exchange : {ListKind::kOfferForExchange, ListKind::kWantedInExchange}) {
        EXPECT_FALSE(ShowsSalePrice(exchange));
        EXPECT_FALSE(ShowsPurchasePrice(exchange));
    }
}

}  // namespace
