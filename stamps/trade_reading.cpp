/*
 * Reads collections into the item lists that the trade matching works on. WalkRecords steps
 * through a collection from its start and calls back for each record, and ReadItem copies the
 * needed fields out of the collection's shared main buffer. The first failure, whether of a step
 * or of a callback, ends the walk and is returned.
 */
#include "stamps/trade_reading.h"

#include <algorithm>
#include <string_view>

#include "stamps/entry_steps.h"
#include "stamps/stamp_dictionary.h"

namespace {

// The texts of the current record that a trade reads. A text that does not
// read is an engine failure of the walk, not an empty field.
EngineStatus ReadItem(StampCollection& collection, TradeItem& item) {
    RecordBuffer& record = collection.Main();
    // Lets the engine write the number straight into the item, without a detour through text.
    RecordBuffer number{0, &item.number, sizeof item.number, 0, 0};
    EngineStatus status = DbGetField(collection.Handle(), field::kKatalognummer, &record, &number);
    // Zeroed because the copies below run even after a failure; texts not reached are then empty.
    StampEntry texts{};
    if (status == kDbOk) status = GetEntryText(collection.Handle(), record, field::kKennung, texts.kennung);
    if (status == kDbOk)
        status = GetEntryText(collection.Handle(), record, field::kErhaltung, texts.erhaltung);
    if (status == kDbOk)
        status = GetEntryText(collection.Handle(), record, field::kKatalogpreis, texts.katalogpreis);
    item.kennung = texts.kennung;
    item.erhaltung = texts.erhaltung;
    item.katalogpreis = texts.katalogpreis;
    return status;
}

// Walks the collection from its start; `take` handles each record in Main().
template <typename Take>
EngineStatus WalkRecords(StampCollection& collection, Take take) {
    // The matching merges the lists by catalogue number.
    collection.SetStepOrder(EntryOrder::kCatalogueNumber);
    EngineStatus status = RewindEntries(collection);
    while (status == kDbOk) {
        const EntryStep step = StepEntries(collection, 1);
        if (step.result == StepResult::kEndOfFile) return kDbOk;
        if (step.result == StepResult::kUnreadable) return step.failure;
        // A status other than kDbOk leaves the loop and becomes the result of the walk.
        status = take();
    }
    return status;
}

long LettersIn(std::string_view marks, TradeMark mark) {
    return static_cast<long>(std::count(marks.begin(), marks.end(), Letter(mark)));
}

}  // namespace

EngineStatus ReadListItems(StampCollection& list, std::vector<TradeItem>& items) {
    long held = 0;
    // The count only saves reallocations, so its failure is ignored and the walk reports its own.
    if (CountEntries(list, held) == kDbOk) items.reserve(items.size() + static_cast<size_t>(held));
    return WalkRecords(list, [&] {
        TradeItem item;
        item.quantity = 1;
        const EngineStatus status = ReadItem(list, item);
        // Appended before the status is looked at, so after a failure the last item may be
        // incomplete.
        items.push_back(std::move(item));
        return status;
    });
}

EngineStatus ReadStockItems(StampCollection& stock, TradeMark offer, TradeMark wish,
                            std::vector<TradeItem>& offers, std::vector<TradeItem>& wishes) {
    return WalkRecords(stock, [&] {
        char marks[sizeof StampEntry{}.kennzeichen] = {};
        EngineStatus status = GetEntryText(stock.Handle(), stock.Main(), field::kKennzeichen, marks);
        const long offered = LettersIn(marks, offer), wished = LettersIn(marks, wish);
        // An entry with neither mark is passed over with kDbOk, which lets the walk go on; a
        // failed read of the marks ends it.
        if (status != kDbOk || (offered == 0 && wished == 0)) return status;
        TradeItem item;
        status = ReadItem(stock, item);
        if (offered > 0) {
            // An entry may go into both lists: two offer letters and one wish letter give quantity
            // 2 in offers and 1 in wishes. This has to be a copy, since the item is still needed
            // for the wish below.
            offers.push_back(item);
            offers.back().quantity = offered;
        }
        if (wished > 0) {
            item.quantity = wished;
            wishes.push_back(std::move(item));
        }
        return status;
    });
}

bool OffersStamps(ListKind kind) {
    return kind == ListKind::kOfferForSale || kind == ListKind::kOfferForExchange;
}
bool SeeksStamps(ListKind kind) {
    return kind == ListKind::kWantedInExchange || kind == ListKind::kWantedToBuy;
}
