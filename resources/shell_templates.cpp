#include "resources/shell_templates.h"

#include "ui/commands.h"

namespace {

using namespace command;

constexpr MenuItem kDateiMenu[] = {
    {"&Neu", kNew},
    {"&\xD6"
     "ffnen",
     kOpen},
    {"&L\xF6"
     "schen",
     kDelete},
    {"&Sicherung zur\xFC"
     "ckholen...",
     kRestoreBackup},
    {"&Numerierung", kNumbering},
    {nullptr, 0},
    {"&Ende", kEnd},
    {nullptr, 0},
    {"&\xDC"
     "ber Velmaro...",
     kAbout},
};

constexpr MenuItem kBearbeitenMenu[] = {
    {"&Eingeben", kEnter},
    {"&Satzweise", kEditOneByOne},
    {"&Tabelle", kTable},
};

constexpr MenuItem kReportMenu[] = {
    {"&alle Werte", kReportAll},
    {"&Katalogwert", kReportCatalogue},
    {"&Einkaufswert", kReportPurchase},
    {"&Verkauswert", kReportSale},
};

constexpr MenuItem kBoerseMenu[] = {
    {"&Listenvergleich", kCompareLists},
};

constexpr MenuItem kListenMenu[] = {
    {"&Angebotsliste - Verkauf", kOfferSaleList},
    {"A&ngebotsliste - Tausch", kOfferExchangeList},
    {"&Suchliste - Tausch", kSearchExchangeList},
    {"S&uchliste - Ankauf", kSearchPurchaseList},
};

constexpr MenuItem kDruckMenu[] = {
    {"&Drucken", kPrint},
    {"Daten&export", kExport},
    {"&CSV-Export...", kCsvExport},
    {"CSV-&Import...", kCsvImport},
};

constexpr MenuItem kDatenbankMenu[] = {
    {"Listendaten &schreiben", kWriteOwnerData},
    {"Listendaten &lesen", kReadOwnerData},
    {"&Dateidaten ", kFileInformation},
};

constexpr MenuItem kGrafikMenu[] = {
    {"&Schalter", kGraphicsSwitch},
    {"&Bildwerte", kPictureInformation},
};

constexpr MenuItem kSonstigesMenu[] = {
    {"&Datenbank", 0, kDatenbankMenu},
    {"&GRAFIK", 0, kGrafikMenu},
};

constexpr MenuItem kHilfeMenu[] = {
    {"&Information", kHelpInformation},
    {"&\xDC"
     "bersicht",
     kHelpContents},
};

constexpr MenuItem kMainMenu[] = {
    {"&Datei", 0, kDateiMenu},
    {"&Bearbeiten", 0, kBearbeitenMenu},
    {"&Report", 0, kReportMenu},
    {"B&\xF6"
     "rse",
     0, kBoerseMenu},
    {"&Listen", 0, kListenMenu},
    {"D&ruck/Export", 0, kDruckMenu},
    {"&Sonstiges", 0, kSonstigesMenu},
    {"&Hilfe", 0, kHilfeMenu},
};

constexpr ControlTemplate kAboutControls[] = {
    {-1, ControlKind::kLabel, "Velmaro", 0, 14, 144, 8, kStyleCentred},
    {-1, ControlKind::kLabel, "Version 1.1", 0, 34, 144, 8, kStyleCentred},
    {1, ControlKind::kDefaultButton, "weiter", 53, 59, 32, 14},
};

}  // namespace

std::span<const MenuItem> MainMenu() { return kMainMenu; }

const DialogTemplate kAboutBoxTemplate{"AboutBox",
                                       "\xDC"
                                       "ber Velmaro",
                                       22,
                                       17,
                                       144,
                                       75,
                                       0,
                                       kAboutControls};
