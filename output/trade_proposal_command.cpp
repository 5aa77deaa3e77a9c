// Choosing and reading the four lists of a trade proposal. Each list is
// opened on its own, its kind checked, its stamps read and the list closed
// again before the next is chosen.
#include <optional>
#include <string>
#include <vector>

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "collections/own_stock_list.h"
#include "common/format_text.h"
#include "output/trade_proposal.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "stamps/trade_reading.h"
#include "ui/condition_weights_profile.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// The stamps of one chosen list and what its owner data say.
struct ChosenList {
    std::string name;              // CP1252
    std::optional<ListKind> kind;  // none for a header whose kind names none
    std::string owner;
};

bool ChooseList(const char* title, std::string& name) {
    FileBoxCancelled = false;
    FileBoxMode = kFileBoxComparison;
    return ShowFileBox(MainWindow(), title, kFileBoxFlags, texts::kCollectionPattern, name) != 0 &&
           !FileBoxCancelled;
}

// Opens the chosen file and reads its kind; false, shown, when it cannot
// be opened or its owner data not be read. The collection stays open.
bool OpenChosen(const std::string& name, ChosenList& list) {
    const WindowHandle main_window = MainWindow();
    if (!OpenCollectionOf(main_window, name.c_str()) || !ReadOwnerData(main_window)) return false;
    const OwnerDataBlock& owner = Program().collection.Owner();
    list.name = name;
    list.kind = ListKindOf(owner.list_kind);
    list.owner = OwnerName(owner);
    return true;
}

bool Refuse(const char* text, const std::string& name) {
    ShowErrorBox(MainWindow(), FormatText(text, name.c_str()), texts::kCaptionFileError);
    return false;
}

bool ReadFailed(EngineStatus status) {
    if (status == kDbOk) return false;
    ShowEngineError(MainWindow(), status);
    return true;
}

// The partner's list of offers or of wishes into `items`.
bool ReadPartnerList(const char* title, bool offers, ChosenList& list, std::vector<TradeItem>& items) {
    std::string name;
    if (!ChooseList(title, name) || !OpenChosen(name, list)) return false;
    if (!list.kind || (offers ? !OffersStamps(*list.kind) : !SeeksStamps(*list.kind)))
        return Refuse(offers ? texts::kTradeNeedsOfferList : texts::kTradeNeedsSearchList, name);
    const LongRunCursor busy(MainWindow());
    return !ReadFailed(ReadListItems(Program().collection, items));
}

// The own side: a stock list offers and seeks by the marks that answer the
// partner's lists; an offer list is followed by the own search list.
bool ReadOwnSide(ListKind partner_offers, ListKind partner_wishes, std::vector<TradeItem>& offers,
                 std::vector<TradeItem>& wishes, std::string& own_name) {
    ChosenList own;
    if (!ChooseList(texts::kTradeOwnOffersTitle, own_name) || !OpenChosen(own_name, own)) return false;
    if (own.kind == ListKind::kOwnStock) {
        const LongRunCursor busy(MainWindow());
        return !ReadFailed(ReadStockItems(Program().collection, *AnsweringMark(partner_wishes),
                                          *AnsweringMark(partner_offers), offers, wishes));
    }
    if (!own.kind || !OffersStamps(*own.kind)) return Refuse(texts::kTradeNeedsOwnOffers, own_name);
    {
        const LongRunCursor busy(MainWindow());
        if (ReadFailed(ReadListItems(Program().collection, offers))) return false;
    }
    CloseCollection();
    ChosenList own_wishes;
    return ReadPartnerList(texts::kTradeOwnWishesTitle, false, own_wishes, wishes);
}

// The CSV file beside the own list, named after the partner's offer list.
std::string CsvNameFor(const std::string& own_name, const std::string& partner_list) {
    const size_t own_folder = own_name.find_last_of("/\\");
    std::string base = partner_list.substr(partner_list.find_last_of("/\\") + 1);
    base = base.substr(0, base.rfind('.'));
    const std::string folder =
        own_folder == std::string::npos ? std::string() : own_name.substr(0, own_folder + 1);
    return folder + FormatText(texts::kTradeCsvName, base.c_str());
}

bool ReadTrade(TradeSession& session) {
    std::vector<TradeItem> partner_offers, partner_wishes, own_offers, own_wishes;
    ChosenList offers_list, wishes_list;
    if (!ReadPartnerList(texts::kTradePartnerOffersTitle, true, offers_list, partner_offers)) return false;
    CloseCollection();
    if (!ReadPartnerList(texts::kTradePartnerWishesTitle, false, wishes_list, partner_wishes)) return false;
    CloseCollection();
    std::string own_name;
    if (!ReadOwnSide(*offers_list.kind, *wishes_list.kind, own_offers, own_wishes, own_name)) return false;
    CloseCollection();
    session.proposal =
        ProposeTrade({partner_offers, partner_wishes, own_offers, own_wishes}, ProfileConditionWeights());
    session.partner = offers_list.owner;
    session.partner_list = offers_list.name;
    session.csv_name = CsvNameFor(own_name, offers_list.name);
    return true;
}

}  // namespace

void TradeProposalCommand() {
    SetWindowCaption(MainWindow(), texts::kMainCaption);
    if (Program().collection.IsOpen()) CloseCollection();
    TradeSession session;
    if (ReadTrade(session)) RunTradeDialog(MainWindow(), session);
    CloseOwnCollection();
}
