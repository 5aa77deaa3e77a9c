#include "stamps/entry_search.h"

#include <string_view>

#include "common/codepages.h"
#include "stamps/entry_steps.h"
#include "stamps/record_text_match.h"
#include "stamps/stamp_dictionary.h"
#include "stamps/stamp_entry.h"

namespace {

uint16_t OrderOf(EntrySearchKind kind) {
    return kind == EntrySearchKind::kText ? field::kDataFile : OrderKey(ShownOrder(kind));
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && codepage::SameIgnoringCase(text.substr(0, start.size()), start);
}

// Whether the entry in Main() is a key search's hit; `number` is the number
// the first hit of a catalogue-number search found.
bool Matches(StampCollection& collection, const SearchQuery& query, uint32_t number, EngineStatus& failure) {
    StampEntry entry{};
    failure = LoadEntry(collection.Handle(), collection.Main(), entry);
    if (failure != kDbOk) return false;
    switch (query.kind) {
        case EntrySearchKind::kCatalogueNumber:
            return std::to_string(number) == entry.katalognummer;
        case EntrySearchKind::kKennung:
            return StartsWithIgnoringCase(entry.kennung, query.text);
        case EntrySearchKind::kCondition:
            return entry.erhaltung[0] == query.condition && entry.erhaltung[0] != '\0';
        case EntrySearchKind::kText:
            break;
    }
    return false;
}

uint32_t CurrentNumber(StampCollection& collection) {
    uint32_t number = 0;
    RecordBuffer value{0, &number, sizeof number, 0, 0};
    static_cast<void>(DbGetField(collection.Handle(), field::kKatalognummer, &collection.Main(), &value));
    return number;
}

// Steps on in the query's order until a hit, the end, or a failure.  A key
// search ends at the first entry past its hits: they follow each other.
SearchHit StepToHit(StampCollection& collection, const SearchQuery& query, uint32_t number,
                    int32_t first_step) {
    const uint16_t order = OrderOf(query.kind);
    const bool text = query.kind == EntrySearchKind::kText;
    RecordTextMatch text_match(text ? query.text : std::string());
    for (int32_t step = first_step;; step = 1) {
        const EngineStatus status = DbStep(collection.Handle(), order, &collection.Main(), step);
        if (status == kDbNotFound) return SearchHit{};
        if (status != kDbOk) return SearchHit{false, status};
        EngineStatus failure = kDbOk;
        const bool hit = text ? text_match.Matches(collection.Handle(), collection.Main(), failure)
                              : Matches(collection, query, number, failure);
        if (hit) return SearchHit{true, kDbOk};
        if (failure != kDbOk) return SearchHit{false, failure};
        if (query.kind != EntrySearchKind::kText) return SearchHit{};
    }
}

}  // namespace

SearchHit FindFirst(StampCollection& collection, const SearchQuery& query) {
    if (query.kind == EntrySearchKind::kText) {
        const EngineStatus rewound = DbRewind(collection.Handle(), field::kDataFile);
        if (rewound != kDbOk) return SearchHit{false, rewound};
        return StepToHit(collection, query, 0, 1);
    }
    const char condition[2] = {query.condition, '\0'};
    RecordBuffer value{};
    if (query.kind == EntrySearchKind::kCatalogueNumber) {
        value = RecordBuffer{0, const_cast<uint32_t*>(&query.number), sizeof query.number, 0, 0};
    } else if (query.kind == EntrySearchKind::kKennung) {
        // No Kennung begins with a text longer than the field.
        if (query.text.empty() || query.text.size() >= sizeof StampEntry{}.kennung) return SearchHit{};
        value = RecordBuffer{0, const_cast<char*>(query.text.data()),
                             static_cast<uint16_t>(query.text.size()), 0, 0};
    } else {
        value = RecordBuffer{0, const_cast<char*>(condition), 1, 0, 0};
    }
    RecordBuffer found{};
    const EngineStatus status = DbFind(collection.Handle(), OrderOf(query.kind), &found, &value);
    if (status == kDbNotFound) return SearchHit{};
    if (status != kDbOk && status != kDbWildcardNotFound) return SearchHit{false, status};
    // The cursor stands on the entry found; its record is read by position.
    collection.Main().position = found.position;
    const EngineStatus read = DbReadAt(collection.Handle(), &collection.Main());
    if (read != kDbOk) return SearchHit{false, read};
    // That number, or the next one present.
    if (query.kind == EntrySearchKind::kCatalogueNumber) return SearchHit{true, kDbOk};
    EngineStatus failure = kDbOk;
    const bool hit = Matches(collection, query, 0, failure);
    return SearchHit{hit, failure};
}

EntryOrder ShownOrder(EntrySearchKind kind) {
    switch (kind) {
        case EntrySearchKind::kKennung:
            return EntryOrder::kKennung;
        case EntrySearchKind::kCondition:
            return EntryOrder::kErhaltung;
        case EntrySearchKind::kCatalogueNumber:
        case EntrySearchKind::kText:
            break;
    }
    return EntryOrder::kCatalogueNumber;
}

EngineStatus ReturnToHit(StampCollection& collection, const SearchQuery& query, uint32_t position) {
    if (query.kind != EntrySearchKind::kText)
        return PlaceCursorOnRecord(collection, ShownOrder(query.kind), position);
    // No key walk moves the file-order cursor; a step of 0 reads the record
    // under it, the first one when the collection was opened anew.
    const EngineStatus status = DbStep(collection.Handle(), field::kDataFile, &collection.Main(), 0);
    if (status != kDbOk) return status;
    return collection.Main().position == position ? kDbOk : kDbNotFound;
}

SearchHit FindNext(StampCollection& collection, const SearchQuery& query) {
    const uint32_t number = query.kind == EntrySearchKind::kCatalogueNumber ? CurrentNumber(collection) : 0;
    return StepToHit(collection, query, number, 1);
}
