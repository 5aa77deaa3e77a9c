// A whole exchange between two collectors, as one run of the program: each
// makes an offer and a search list from his stock list, and each compares
// the other's two lists with his own stock. The marks the program writes
// must be exactly the matches found here by hand from the records made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/collections/velmaro_check_status.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

using stamp_collections::CheckExitStatus;
using stamp_collections::MakeList;
using stamp_collections::Owner;
using stamp_collections::OwnerOf;
using stamp_collections::RecordsOf;
using stamp_collections::Stamp;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

// A stock list of `count` stamps, each (number, Kennung, Erhaltung) once,
// with trade marks drawn from a fixed sequence. Kennungen differing only in
// letter case are different stamps.
std::vector<Stamp> StockList(uint32_t seed, int count) {
    const char* kennungen[] = {"a", "A"};
    const char* erhaltungen[] = {"0", "1"};
    const char* marks[] = {"", "A", "G", "V", "T", "AV", "GT", "VV", "x", "TA", "G"};
    std::set<std::tuple<uint32_t, std::string, std::string>> seen;
    std::vector<Stamp> stamps;
    std::mt19937 generator(seed);  // the same sequence on every compiler
    const auto next = [&generator](uint32_t range) { return static_cast<uint32_t>(generator() % range); };
    while (static_cast<int>(stamps.size()) < count) {
        Stamp s{1 + next(12), kennungen[next(2)], erhaltungen[next(2)], "1", marks[next(11)], "3.00", "1.00",
                "4.00",       "/bilder/x.bmp"};
        if (!seen.insert({s.katalognummer, s.kennung, s.erhaltung}).second) continue;
        stamps.push_back(s);
    }
    return stamps;
}

// A foreign record as compared: the stamp and its mark afterwards.
using Entry = std::tuple<uint32_t, std::string, std::string, std::string>;

// What the comparison of the list of `kind` made from `other` with `own`
// must leave, worked out from the trade marks' meaning.
std::vector<Entry> ExpectedMarks(const std::vector<Stamp>& other, char kind, const std::vector<Stamp>& own) {
    const std::map<char, char> selecting = {{'1', 'V'}, {'2', 'T'}, {'3', 'G'}, {'4', 'A'}};
    // Offered for sale meets sought to buy; offered for exchange meets sought in exchange.
    const std::map<char, char> answering = {{'1', 'A'}, {'2', 'G'}, {'3', 'T'}, {'4', 'V'}};
    std::vector<Entry> entries;
    for (const Stamp& s : other) {
        for (char letter : s.kennzeichen) {
            if (letter != selecting.at(kind)) continue;
            bool met = false;
            for (const Stamp& o : own)
                met = met || (o.katalognummer == s.katalognummer && o.kennung == s.kennung &&
                              o.erhaltung == s.erhaltung &&
                              o.kennzeichen.find(answering.at(kind)) != std::string::npos);
            entries.emplace_back(s.katalognummer, s.kennung, s.erhaltung, met ? "*" : " ");
        }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<Entry> StoredMarks(const std::string& base) {
    std::vector<Entry> entries;
    for (const Stamp& s : RecordsOf(base))
        entries.emplace_back(s.katalognummer, s.kennung, s.erhaltung, s.kennzeichen);
    std::sort(entries.begin(), entries.end());
    return entries;
}

long MarkedIn(const std::vector<Entry>& entries) {
    return std::count_if(entries.begin(), entries.end(),
                         [](const Entry& e) { return std::get<3>(e) == "*"; });
}

std::string Filter(int menu, const std::string& source, const std::string& target) {
    return "menu " + std::to_string(menu) + "\ntype 101 \"" + source + "\"\nclick 1\ntype 1301 \"" + target +
           "\"\nclick 1306\n";
}
std::string Compare(const std::string& own, const std::string& foreign) {
    return "menu 140\ntype 101 \"" + own + "\"\nclick 1\ntype 101 \"" + foreign + "\"\nclick 1\n";
}

TEST(ExchangeTest, EachCollectorFindsExactlyTheStampsThatMeetHisOffersAndWishes) {
    ScratchDirectory scratch("velmaro-exchange");
    if (DbFindDictionary(kStampDictionaryId) == nullptr) {
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
    }
    const std::vector<Stamp> anna = StockList(7, 36), bernd = StockList(11, 36);
    MakeList("ANNA", Owner("Europa", "Albers", '0'), anna);
    MakeList("BERND", Owner("Europa", "Brandt", '0'), bernd);

    // Anna offers for sale and seeks in exchange; Bernd offers for exchange
    // and seeks to buy. Then each compares the other's lists.
    const ProgramRun run = RunProgram(Filter(150, "ANNA", "A_VERK") + Filter(152, "ANNA", "A_SUCHT") +
                                      Filter(151, "BERND", "B_TAUSCH") + Filter(153, "BERND", "B_KAUFT") +
                                      Compare("ANNA", "B_TAUSCH") + Compare("ANNA", "B_KAUFT") +
                                      Compare("BERND", "A_VERK") + Compare("BERND", "A_SUCHT"));
    ASSERT_EQ(run.exit_code, 0);

    const struct {
        const char* list;
        const std::vector<Stamp>* maker;
        char kind;
        const std::vector<Stamp>* comparer;
    } lists[] = {
        {"A_VERK", &anna, '1', &bernd},
        {"A_SUCHT", &anna, '3', &bernd},
        {"B_TAUSCH", &bernd, '2', &anna},
        {"B_KAUFT", &bernd, '4', &anna},
    };
    std::map<std::string, std::vector<Entry>> expected;
    long total_marked = 0;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        expected[l.list] = ExpectedMarks(*l.maker, l.kind, *l.comparer);
        EXPECT_EQ(StoredMarks(l.list), expected[l.list]);
        EXPECT_EQ(OwnerOf(l.list).list_kind, l.kind);
        EXPECT_EQ(CheckExitStatus(l.list), 0);
        total_marked += MarkedIn(expected[l.list]);
    }
    // The sequence must hold matches in every direction for the test to mean something.
    for (const auto& [list, entries] : expected) EXPECT_GT(MarkedIn(entries), 0) << list;
    EXPECT_GT(total_marked, 4);

    const auto records = [](long count, const char* one, const char* other) {
        return std::to_string(count) + (count == 1 ? one : other);
    };
    const auto counted = [&](const char* list) {
        return "box information \"Hinweis\" \"" +
               records(static_cast<long>(expected[list].size()), " Satz verglichen", " Sätze verglichen") +
               "\\n" + records(MarkedIn(expected[list]), " Satz gekennzeichnet", " Sätze gekennzeichnet") +
               "\" -> ok";
    };
    const auto transferred = [&](const char* list) {
        return "box information \"Hinweis\" \"" +
               records(static_cast<long>(expected[list].size()), " Satz übertragen.", " Sätze übertragen.") +
               "\" -> ok";
    };
    EXPECT_THAT(LinesStartingWith(run, "box "),
                testing::ElementsAre(transferred("A_VERK"), transferred("A_SUCHT"), transferred("B_TAUSCH"),
                                     transferred("B_KAUFT"), counted("B_TAUSCH"), counted("B_KAUFT"),
                                     counted("A_VERK"), counted("A_SUCHT")));
    // The stock lists were only read (equal numbers stay in the order they were made).
    std::vector<Stamp> anna_sorted = anna, bernd_sorted = bernd;
    const auto by_key = [](const Stamp& x, const Stamp& y) { return x.katalognummer < y.katalognummer; };
    std::stable_sort(anna_sorted.begin(), anna_sorted.end(), by_key);
    std::stable_sort(bernd_sorted.begin(), bernd_sorted.end(), by_key);
    EXPECT_EQ(RecordsOf("ANNA"), anna_sorted);
    EXPECT_EQ(RecordsOf("BERND"), bernd_sorted);
}

}  // namespace
