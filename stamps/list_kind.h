// The kinds of list a collection file can be, kept as one character in its
// owner data, and the trading marks that make and answer filter lists.
#pragma once

#include <optional>

enum class ListKind : char {
    kOwnStock = '0',
    kOfferForSale = '1',
    kOfferForExchange = '2',
    kWantedInExchange = '3',
    kWantedToBuy = '4',
};

// The letters of Kennzeichen.
enum class TradeMark : char {
    kWantedToBuy = 'A',
    kWantedInExchange = 'G',
    kOfferForSale = 'V',
    kOfferForExchange = 'T',
};

// The kind a stored character names; none for a character outside '0'-'4'.
std::optional<ListKind> ListKindOf(char stored);
inline char StoredForm(ListKind kind) { return static_cast<char>(kind); }
inline char Letter(TradeMark mark) { return static_cast<char>(mark); }

// The display name of the kind a stored character names; empty for one
// that names none.
const char* ListKindName(char stored);

// The trading mark that puts an entry into a filter list of `kind`; none for
// the own stock list.
std::optional<TradeMark> SelectingMark(ListKind kind);
// The trading mark of an own entry that answers a foreign list of `kind`:
// an offer for sale meets a wish to buy, an offer for exchange a wish to
// exchange, and back; none for an own stock list.
std::optional<TradeMark> AnsweringMark(ListKind kind);

// What a filter list of `kind` passes on of an entry's prices: an offer for
// sale its asking price, a wish to buy the price offered, the exchange lists
// neither.
bool ShowsPurchasePrice(ListKind kind);
bool ShowsSalePrice(ListKind kind);

struct StampEntry;
// The entry as a filter list of `kind` carries it: the prices the kind
// hides emptied, Menge and Kennzeichen a blank, and no picture, whose path
// stays with the owner.
StampEntry FilterListEntry(const StampEntry& entry, ListKind kind);
