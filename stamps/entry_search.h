// Finding entries: by catalogue number, by the beginning of the Kennung
// (letter case ignored), by condition, each in its key's order, or by a
// text found in any text field, in the order the entries lie in the file.
#pragma once

#include <cstdint>
#include <string>

#include "engine/db.h"
#include "stamps/entry_order.h"
#include "stamps/stamp_collection.h"

enum class EntrySearchKind { kCatalogueNumber, kKennung, kCondition, kText };

struct SearchQuery {
    EntrySearchKind kind = EntrySearchKind::kCatalogueNumber;
    uint32_t number = 0;  // kCatalogueNumber: that number, or the next one present
    std::string text;     // kKennung: its beginning; kText: a part of a field (CP1252)
    char condition = 0;   // kCondition: the Erhaltung code
};

struct SearchHit {
    bool found = false;  // the collection's Main() holds the entry, its cursor stands on it
    EngineStatus failure = kDbOk;
};

// The first hit of the query.
SearchHit FindFirst(StampCollection& collection, const SearchQuery& query);
// The next hit after the one the cursor stands on, in the same order.
SearchHit FindNext(StampCollection& collection, const SearchQuery& query);

// The key order a query's hits are shown in: its own key's, catalogue
// numbers for a text search.
EntryOrder ShownOrder(EntrySearchKind kind);
// Puts the query's cursor back on the hit at record `position` (Main()
// holds it), so that FindNext goes on from there after other walks moved
// it.  kDbNotFound when the hit is no longer where it was: deleted, or the
// collection opened anew.
EngineStatus ReturnToHit(StampCollection& collection, const SearchQuery& query, uint32_t position);
