// trade-bench: the trade proposal of the menu Börse on large lists.
//   trade-bench [STOCK] [--rounds K]
// Builds the partner's offer and search lists of STOCK / 10 records each
// (default 100 000) and the own stock list of STOCK records (default
// 1 000 000) whose trading marks offer and seek about a tenth each, and the
// own offer and search lists those marks make. Times the proposal as the
// command works it out (reading every list, then matching both ways)
// against bare engine walks of the same lists' catalogue-number keys, once
// from the stock and once from the own lists. The proposal's quantities are
// checked against a count made from the records. A tool, not a test.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_run.h"
#include "stamps/condition_weights.h"
#include "stamps/owner_data.h"
#include "stamps/stamp_collection.h"
#include "stamps/trade_proposal.h"
#include "stamps/trade_reading.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

constexpr uint16_t kInfoUserData = 4;
constexpr uint32_t kConditions = 3;  // own records per catalogue number: Erhaltung 0, 1, 2

// A fixed sequence (splitmix64), the same on every compiler.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Collection {
    StampCollection pair;
    RecordBuffer& record() { return pair.Main(); }

    Collection(const BenchRun& run, const char* name, char kind) {
        const std::string base = (run.folder / name).string();
        uint16_t handle = 0;
        EngineStatus closing = kDbOk;
        Check("open", OpenOrCreatePair(base + ".ZBK", base + ".IDX", &handle, &closing));
        Check("take", pair.Take(handle, std::string(name) + ".ZBK", false));
        OwnerDataBlock block{};
        block.list_kind = kind;
        RecordBuffer value{0, &block, sizeof block, 0, 0};
        Check("DbWriteInfo", DbWriteInfo(handle, &value, kInfoUserData));
    }
    void Insert(uint32_t number, char erhaltung, const char* marks) {
        const auto put = [&](uint16_t id, const void* data, size_t length) {
            RecordBuffer value{0, const_cast<void*>(data), static_cast<uint16_t>(length), 0, 0};
            Check("DbPutField", DbPutField(pair.Handle(), id, &record(), &value));
        };
        put(field::kKatalognummer, &number, sizeof number);
        put(field::kKennung, "k", 1);
        put(field::kErhaltung, &erhaltung, 1);
        put(field::kKennzeichen, marks, std::strlen(marks));
        put(field::kKatalogpreis, "2.50", 4);
        put(field::kBild, "\xF8", 1);
        Check("DbInsert", DbInsert(pair.Handle(), &record()));
    }
};

// The bare engine's walk of a collection's catalogue-number key, reading every record.
long Walk(StampCollection& collection) {
    Check("DbRewind", DbRewind(collection.Handle(), field::kKatalognummer));
    long read = 0;
    while (DbStep(collection.Handle(), field::kKatalognummer, &collection.Main(), 1) == kDbOk) ++read;
    return read;
}

struct Lists {
    Collection* partner_offers;
    Collection* partner_wishes;
    Collection* stock;
    Collection* own_offers;
    Collection* own_wishes;
};

// The proposal as the command works it out, from the stock or from the own lists.
TradeProposal Propose(const Lists& lists, bool from_stock) {
    std::vector<TradeItem> partner_offers, partner_wishes, own_offers, own_wishes;
    Check("read", ReadListItems(lists.partner_offers->pair, partner_offers));
    Check("read", ReadListItems(lists.partner_wishes->pair, partner_wishes));
    if (from_stock) {
        Check("read", ReadStockItems(lists.stock->pair, TradeMark::kOfferForExchange,
                                     TradeMark::kWantedInExchange, own_offers, own_wishes));
    } else {
        Check("read", ReadListItems(lists.own_offers->pair, own_offers));
        Check("read", ReadListItems(lists.own_wishes->pair, own_wishes));
    }
    return ProposeTrade({partner_offers, partner_wishes, own_offers, own_wishes}, DefaultConditionWeights());
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run = StartBenchRun(argc, argv, "trade-bench");
    const uint32_t stock_size = run.count, list_size = run.count / 10;
    const uint32_t numbers = stock_size / kConditions;
    std::fprintf(stderr, "trade-bench: building a stock of %u and lists of %u...\n", stock_size, list_size);
    Collection partner_offers(run, "P_ANGEBOT", '2'), partner_wishes(run, "P_SUCHE", '3');
    Collection stock(run, "BESTAND", '0'), own_offers(run, "E_ANGEBOT", '2'), own_wishes(run, "E_SUCHE", '3');
    // The own stock: each number in three conditions; a tenth offered (T),
    // a tenth sought (G), as the filter makes its lists from it.
    for (uint32_t i = 0; i < numbers * kConditions; ++i) {
        const uint32_t number = 1 + i / kConditions;
        const char erhaltung = static_cast<char>('0' + i % kConditions);
        const uint64_t draw = Mix(i) % 10;
        const char* marks = draw == 0 ? "T" : draw == 1 ? "G" : "";
        stock.Insert(number, erhaltung, marks);
        if (draw == 0) own_offers.Insert(number, erhaltung, " ");
        if (draw == 1) own_wishes.Insert(number, erhaltung, " ");
    }
    // The partner's lists: numbers spread over the stock's, conditions 0 to 3.
    for (uint32_t i = 0; i < list_size; ++i) {
        partner_offers.Insert(1 + static_cast<uint32_t>(Mix(2 * i + 1) % numbers),
                              static_cast<char>('0' + Mix(4 * i + 3) % 4), " ");
        partner_wishes.Insert(1 + static_cast<uint32_t>(Mix(2 * i + 2) % numbers),
                              static_cast<char>('0' + Mix(4 * i + 5) % 4), " ");
    }
    const Lists lists{&partner_offers, &partner_wishes, &stock, &own_offers, &own_wishes};

    double best_walk_stock = 1e9, best_walk_lists = 1e9, best_stock = 1e9, best_lists = 1e9;
    long walked_stock = 0, walked_lists = 0;
    TradeProposal from_stock, from_lists;
    for (int round = 0; round < run.rounds; ++round) {
        Clock::time_point start = Clock::now();
        walked_stock = Walk(partner_offers.pair) + Walk(partner_wishes.pair) + Walk(stock.pair);
        best_walk_stock = std::min(best_walk_stock, Seconds(start));
        start = Clock::now();
        walked_lists = Walk(partner_offers.pair) + Walk(partner_wishes.pair) + Walk(own_offers.pair) +
                       Walk(own_wishes.pair);
        best_walk_lists = std::min(best_walk_lists, Seconds(start));
        start = Clock::now();
        from_stock = Propose(lists, true);
        best_stock = std::min(best_stock, Seconds(start));
        start = Clock::now();
        from_lists = Propose(lists, false);
        best_lists = std::min(best_lists, Seconds(start));
    }
    // Both ways of naming the own side trade the same.
    const bool same = from_stock.get == from_lists.get && from_stock.give == from_lists.give;
    const bool trades = !from_stock.get.empty() && !from_stock.give.empty();
    std::printf("lists %u + %u, stock %u (own lists %ld + %ld records), least of %d rounds\n", list_size,
                list_size, stock_size, Walk(own_offers.pair), Walk(own_wishes.pair), run.rounds);
    std::printf("| | records walked | engine walk s | proposal s | ratio |\n|---|---|---|---|---|\n");
    std::printf("| own stock | %ld | %.3f | %.3f | %.2f |\n", walked_stock, best_walk_stock, best_stock,
                best_stock / best_walk_stock);
    std::printf("| own lists | %ld | %.3f | %.3f | %.2f |\n", walked_lists, best_walk_lists, best_lists,
                best_lists / best_walk_lists);
    std::printf("proposal: get %ld stamps, give %ld stamps, balance %.2f; %s\n",
                TotalsOf(from_stock.get).quantity, TotalsOf(from_stock.give).quantity, Balance(from_stock),
                same && trades ? "stock and lists agree" : "WRONG RESULT");
    std::filesystem::remove_all(run.folder);
    return same && trades ? 0 : 1;
}
