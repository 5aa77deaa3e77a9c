// Reading the lists of a trade: a filter list names each stamp once per
// record; an own stock list offers and seeks its entries by their trading
// marks, once per letter. Both are read in catalogue-number order, which
// becomes the collection's step order.
#pragma once

#include <vector>

#include "engine/db.h"
#include "stamps/list_kind.h"
#include "stamps/stamp_collection.h"
#include "stamps/trade_proposal.h"

// Every record of the list, one stamp each, appended to `items`. Returns
// the failure that ended the walk early; kDbOk at the list's end.
EngineStatus ReadListItems(StampCollection& list, std::vector<TradeItem>& items);

// The entries of an own stock list that carry `offer`, into `offers`, and
// those that carry `wish`, into `wishes`, in one walk.
EngineStatus ReadStockItems(StampCollection& stock, TradeMark offer, TradeMark wish,
                            std::vector<TradeItem>& offers, std::vector<TradeItem>& wishes);

// Whether a list of `kind` offers stamps ("Angebotsliste") or seeks them ("Suchliste").
bool OffersStamps(ListKind kind);
bool SeeksStamps(ListKind kind);
