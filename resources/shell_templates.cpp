/*
 * Holds the main menu as nested constant arrays, together with the about box. Submenus are defined
 * before the menu that refers to them, from the innermost up to kMainMenu, which MainMenu hands
 * out. An item carries either a command number or a submenu with command 0, and an item without
 * text separates groups.
 */
#include "resources/shell_templates.h"

#include "ui/commands.h"

namespace {

using namespace command;

// Every underlined letter is unique within its menu and within the menu
// bar. Datei keeps "z" and "k" free for an item still to come.
constexpr MenuItem kDateiMenu[] = {
    {"&Neu", kNew, {}, 'N'},
    {"&\xD6"
     "ffnen",
     kOpen,
     {},
     'O'},
    {"&L\xF6"
     "schen",
     kDelete},
    {"&Sicherung zur\xFC"
     "ckholen...",
     kRestoreBackup},
    {"N&ummerierung", kNumbering},
    {nullptr, 0},
    // The collections opened last; the program gives them their names.
    {"&1", kRecentFirst},
    {"&2", kRecentFirst + 1},
    {"&3", kRecentFirst + 2},
    {"&4", kRecentFirst + 3},
    {nullptr, 0},
    {"&Ende", kEnd, {}, 'Q'},
    {nullptr, 0},
    {"&\xDC"
     "ber Velmaro...",
     kAbout},
};
// The Datei menu spells out four places for recent collections. If the count changes, the build
// stops here until the menu has been given as many items.
static_assert(kRecentCount == 4);

// "Suchen" underlines its "u" because "Satzweise" already has the "S".
constexpr MenuItem kBearbeitenMenu[] = {
    {"&Eingeben", kEnter},
    {"&Satzweise", kEditOneByOne},
    {"&Tabelle", kTable},
    {nullptr, 0},
    {"S&uchen...", kSearch, {}, 'F'},
    {"&Weitersuchen", kSearchNext, {}, 0, 3},
    {"&Fehlende Nummern...", kMissingNumbers},
};

constexpr MenuItem kReportMenu[] = {
    {"&alle Werte", kReportAll},
    {"&Katalogwert", kReportCatalogue},
    {"&Einkaufswert", kReportPurchase},
    {"&Verkaufswert", kReportSale},
    {"&\xDC"
     "bersicht",
     kOverview},
};

constexpr MenuItem kBoerseMenu[] = {
    {"&Listenvergleich", kCompareLists},
    {"&Tauschvorschlag...", kTradeProposal},
};

// The names come in pairs with the same first letter, so the second of each pair underlines its
// second letter.
constexpr MenuItem kListenMenu[] = {
    {"&Angebotsliste - Verkauf", kOfferSaleList},
    {"A&ngebotsliste - Tausch", kOfferExchangeList},
    {"&Suchliste - Tausch", kSearchExchangeList},
    {"S&uchliste - Ankauf", kSearchPurchaseList},
};

constexpr MenuItem kDruckMenu[] = {
    {"&Drucken", kPrint, {}, 'P'},
    {"Daten&export", kExport},
    {"&CSV-Export...", kCsvExport},
    {"CSV-&Import...", kCsvImport},
};

constexpr MenuItem kDatenbankMenu[] = {
    {"Listendaten &schreiben", kWriteOwnerData},
    {"Listendaten &lesen", kReadOwnerData},
    {"&Dateidaten", kFileInformation},
};

constexpr MenuItem kGrafikMenu[] = {
    {"&Schalter", kGraphicsSwitch},
    {"&Bildwerte", kPictureInformation},
};

constexpr MenuItem kSonstigesMenu[] = {
    {"&Datenbank", 0, kDatenbankMenu},
    {"&Grafik", 0, kGrafikMenu},
    {"&Bewertung...", kConditionWeights},
};

constexpr MenuItem kHilfeMenu[] = {
    {"&Information", kHelpInformation},
    {"&\xDC"
     "bersicht",
     kHelpContents},
};

// "Börse" and "Druck/Export" underline a later letter, since "B" belongs to Bearbeiten and "D" to
// Datei.
constexpr MenuItem kMainMenu[] = {
    {"&Datei", 0, kDateiMenu},
    {"&Bearbeiten", 0, kBearbeitenMenu},
    {"&Report", 0, kReportMenu},
    {"B&\xF6"
     "rse",
     0, kBoerseMenu},
    {"&Listen", 0, kListenMenu},
    {"Druck/E&xport", 0, kDruckMenu},
    {"&Sonstiges", 0, kSonstigesMenu},
    {"&Hilfe", 0, kHilfeMenu},
};

// The labels share the id -1, so they cannot be told apart by id; a text that has to change at run
// time needs an id of its own. They span the full 144 units of the box, which centres their text
// in it.
constexpr ControlTemplate kAboutControls[] = {
    {-1, ControlKind::kLabel, "Velmaro", 0, 14, 144, 8, kStyleCentred},
    {-1, ControlKind::kLabel, "Version 1.1", 0, 34, 144, 8, kStyleCentred},
    {1, ControlKind::kDefaultButton, "OK", 53, 59, 32, 14},
};

}  // namespace

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const MenuItem> MainMenu() { return kMainMenu; }

// The title is split after \xDC because the "b" of "ber" is a hex digit and would be read as part
// of the escape.
const DialogTemplate kAboutBoxTemplate{"AboutBox",
                                       "\xDC"
                                       "ber Velmaro",
                                       22,
                                       17,
                                       144,
                                       75,
                                       kDialogSystemMenu,
                                       kAboutControls};
