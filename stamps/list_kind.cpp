/*
 * Turns a stored list character into a kind, and a kind into the rules that go with it: its name,
 * the marks that select and answer entries, and the fields a filtered entry keeps. An answering
 * mark is found in two steps, first the opposite kind and then that kind's selecting mark, so both
 * questions share one mapping. No state is kept between calls.
 */
#include "stamps/list_kind.h"

#include <cstring>
#include <iterator>

#include "stamps/entry_checks.h"
#include "stamps/stamp_entry.h"

namespace {

// In the order of the stored characters '0' to '4'.
constexpr const char* kNames[] = {
    "eigene Bestandsliste", "Angebotsliste-Verkauf", "Angebotsliste-Tausch",
    "Suchliste-Tausch",     "Suchliste-Ankauf",
};

// The filter list that answers `kind`.
std::optional<ListKind> AnsweringKind(ListKind kind) {
    switch (kind) {
        case ListKind::kOfferForSale:
            return ListKind::kWantedToBuy;
        case ListKind::kOfferForExchange:
            return ListKind::kWantedInExchange;
        case ListKind::kWantedInExchange:
            return ListKind::kOfferForExchange;
        case ListKind::kWantedToBuy:
            return ListKind::kOfferForSale;
        case ListKind::kOwnStock:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ListKind> ListKindOf(char stored) {
    // The upper bound follows the name table: five names admit '0' to '4', and '5' gives none. A
    // new kind therefore needs its name added here in step, or its character is refused.
    if (stored < '0' || stored >= '0' + static_cast<int>(std::size(kNames))) return std::nullopt;
    return static_cast<ListKind>(stored);
}

const char* ListKindName(char stored) {
    const std::optional<ListKind> kind = ListKindOf(stored);
    return kind ? kNames[StoredForm(*kind) - '0'] : "";
}

std::optional<TradeMark> SelectingMark(ListKind kind) {
    switch (kind) {
        case ListKind::kOfferForSale:
            return TradeMark::kOfferForSale;
        case ListKind::kOfferForExchange:
            return TradeMark::kOfferForExchange;
        case ListKind::kWantedInExchange:
            return TradeMark::kWantedInExchange;
        case ListKind::kWantedToBuy:
            return TradeMark::kWantedToBuy;
        case ListKind::kOwnStock:
            break;
    }
    return std::nullopt;
}

std::optional<TradeMark> AnsweringMark(ListKind kind) {
    const std::optional<ListKind> answer = AnsweringKind(kind);
    // For a foreign kOfferForSale the opposite kind is kWantedToBuy, whose selecting mark is 'A'.
    // An own stock list stops at the first step.
    return answer ? SelectingMark(*answer) : std::nullopt;
}

bool ShowsPurchasePrice(ListKind kind) { return kind == ListKind::kWantedToBuy; }
bool ShowsSalePrice(ListKind kind) { return kind == ListKind::kOfferForSale; }

StampEntry FilterListEntry(const StampEntry& entry, ListKind kind) {
    StampEntry filtered = entry;
    if (!ShowsPurchasePrice(kind)) std::memset(filtered.einkaufspreis, 0, sizeof filtered.einkaufspreis);
    if (!ShowsSalePrice(kind)) std::memset(filtered.verkaufspreis, 0, sizeof filtered.verkaufspreis);
    // The whole field is cleared before its short text is written, so nothing of a longer old
    // text, such as the owner's picture path, stays behind the new terminating zero.
    std::memset(filtered.menge, 0, sizeof filtered.menge);
    std::memset(filtered.kennzeichen, 0, sizeof filtered.kennzeichen);
    std::memset(filtered.bild, 0, sizeof filtered.bild);
    filtered.menge[0] = ' ';
    filtered.kennzeichen[0] = ' ';
    std::strcpy(filtered.bild, NoPictureMarker);
    return filtered;
}
