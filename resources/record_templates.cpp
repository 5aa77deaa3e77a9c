/*
 * Lays out the entry form, the editing form and the table as constant arrays, with one row per
 * control for its id, kind, text, place and size. The templates at the end join each array to a
 * name, a title and a dialog size. The two forms use the same ids for the fields they share, so
 * code that goes by id can serve both, although the positions differ slightly. A field added to
 * one form usually needs its twin in the other.
 */
#include "resources/record_templates.h"

namespace {

using namespace record_form;
using K = ControlKind;

// Both forms name this class for their kPicture control, so one kind of window shows the picture
// in either dialog.
constexpr const char* kPictureClass = "Bild";

// A label stands just before the field it names, and the picture keeps the left side: it ends at 6
// + 99 = 105, while the nearest label starts at 119. Rows that move left of 105 and above 145
// would cover it.
constexpr ControlTemplate kEntryControls[] = {
    {300, K::kLabel, "Katalognummer:", 121, 17, 56, 9},
    {kKatalognummer, K::kEdit, nullptr, 184, 15, 29, 12},
    {303, K::kLabel, "Kennung:", 227, 17, 32, 9},
    {kKennung, K::kEdit, nullptr, 264, 15, 33, 12},
    {304, K::kLabel, "Erhaltung:", 119, 36, 35, 8},
    {kErhaltung, K::kEdit, nullptr, 184, 34, 10, 12},
    {311, K::kLabel, "Menge:", 227, 36, 31, 11},
    {kMenge, K::kEdit, nullptr, 263, 34, 33, 12},
    {306, K::kLabel, "Kennzeichen:", 119, 56, 47, 8},
    {kKennzeichen, K::kEdit, nullptr, 184, 54, 29, 12},
    {308, K::kLabel, "Katalogpreis:", 143, 92, 47, 8},
    {kKatalogpreis, K::kEdit, nullptr, 206, 90, 41, 12},
    {323, K::kLabel, "Einkaufspreis:", 143, 113, 49, 8},
    {kEinkaufspreis, K::kEdit, nullptr, 206, 111, 41, 12},
    {325, K::kLabel, "Verkaufspreis:", 143, 135, 51, 8},
    {kVerkaufspreis, K::kEdit, nullptr, 206, 133, 41, 12},
    // Enter stores the typed entry from any field.
    {kStore, K::kDefaultButton, "speichern", 20, 182, 53, 14},
    {kCancel, K::kPushButton, "abbrechen", 92, 182, 53, 14},
    {kHelp, K::kPushButton, "Hilfe", 162, 182, 53, 14},
    {kGraphics, K::kPushButton, "Grafik", 230, 182, 53, 14},
    {kPicture, K::kWindow, nullptr, 6, 17, 99, 128, 0, kPictureClass},
};

// Unlike the entry form, this one has no default button, and it adds the three buttons with
// "Editing only" ids. The button row is nearly full: the last one ends at 266 + 43 = 309 of 313
// units. "zurück" is split after \xFC because a hex escape takes in every hex digit that follows,
// and the "c" would become part of it.
constexpr ControlTemplate kEditingControls[] = {
    {300, K::kLabel, "Katalognummer:", 121, 17, 54, 9},
    {kKatalognummer, K::kEdit, nullptr, 181, 15, 28, 12},
    {303, K::kLabel, "Kennung:", 219, 17, 32, 9},
    {kKennung, K::kEdit, nullptr, 262, 15, 33, 12},
    {304, K::kLabel, "Erhaltung:", 121, 38, 35, 8},
    {kErhaltung, K::kEdit, nullptr, 181, 36, 10, 12},
    {311, K::kLabel, "Menge:", 219, 38, 26, 11},
    {kMenge, K::kEdit, nullptr, 263, 36, 33, 12},
    {306, K::kLabel, "Kennzeichen:", 121, 59, 47, 8},
    {kKennzeichen, K::kEdit, nullptr, 180, 57, 29, 12},
    {308, K::kLabel, "Katalogpreis:", 146, 89, 47, 8},
    {kKatalogpreis, K::kEdit, nullptr, 210, 87, 39, 12},
    {323, K::kLabel, "Einkaufspreis:", 145, 110, 49, 8},
    {kEinkaufspreis, K::kEdit, nullptr, 210, 108, 39, 12},
    {325, K::kLabel, "Verkaufspreis:", 145, 132, 51, 8},
    {kVerkaufspreis, K::kEdit, nullptr, 209, 130, 39, 12},
    // The buttons in the tab order of their places, left to right.
    {kNext, K::kPushButton, "weiter", 4, 181, 41, 14},
    {kPrevious, K::kPushButton,
     "zur\xFC"
     "ck",
     47, 181, 41, 14},
    {kDelete, K::kPushButton,
     "l\xF6"
     "schen",
     90, 181, 41, 14},
    {kStore, K::kPushButton, "speichern", 133, 181, 42, 14},
    {kCancel, K::kPushButton, "abbrechen", 177, 181, 42, 14},
    {kHelp, K::kPushButton, "Hilfe", 221, 181, 43, 14},
    {kGraphics, K::kPushButton, "Grafik", 266, 181, 43, 14},
    {kPicture, K::kWindow, nullptr, 12, 17, 99, 128, 0, kPictureClass},
};

// The order boxes have the ids 621, 622 and 623, and kPosition follows at 624, so a fourth box
// would need new ids. The line and page buttons have the same "<" and ">" texts; only the frames
// titled "Zeile" and "Seite" tell them apart. The heading is a single label spaced with blanks, so
// it has to be adjusted by hand when the list's tab stops change.
constexpr ControlTemplate kTableControls[] = {
    {table_dialog::kList, K::kListBox, nullptr, 2, 13, 310, 153,
     kStyleNotify | kStyleScrollBar | kStyleTabStops | kStyleWantKeys},
    {table_dialog::kLineBack, K::kPushButton, "<", 9, 182, 33, 14},
    {table_dialog::kLineForward, K::kPushButton, ">", 46, 182, 32, 14},
    {table_dialog::kPageBack, K::kPushButton, "<", 95, 182, 33, 14},
    {table_dialog::kPageForward, K::kPushButton, ">", 132, 182, 33, 14},
    // Enter opens the highlighted line, as a double click does.
    {table_dialog::kEdit, K::kDefaultButton, "bearbeiten", 176, 182, 41, 14},
    {table_dialog::kHelp, K::kPushButton, "Hilfe", 221, 182, 40, 14},
    {610, K::kBlackFrame, nullptr, 1, 1, 311, 12},
    {611, K::kLabel,
     "Katalog-Nr. Kennung     Erhaltung       Menge         Kat-Wert      EK-Preis      VK-Preis    Kennz.",
     6, 3, 304, 8},
    {table_dialog::kEnd, K::kPushButton, "Ende", 265, 182, 40, 14},
    {110, K::kBlackFrame, nullptr, 5, 168, 78, 34},
    {111, K::kBlackFrame, nullptr, 91, 168, 78, 34},
    {112, K::kLabel, "Zeile", 37, 170, 16, 8},
    {113, K::kLabel, "Seite", 121, 170, 16, 8},
    {114, K::kBlackFrame, nullptr, 172, 168, 136, 34},
    {115, K::kLabel, "Funktionen", 223, 170, 38, 8},
    {620, K::kLabel, "Ordnung:", 7, 208, 34, 8},
    {table_dialog::kFirstOrder + 0, K::kAutoCheckBox, "Katalognummer", 44, 206, 64, 12},
    {table_dialog::kFirstOrder + 1, K::kAutoCheckBox, "Kennung", 112, 206, 44, 12},
    {table_dialog::kFirstOrder + 2, K::kAutoCheckBox, "Erhaltung", 160, 206, 48, 12},
    {table_dialog::kPosition, K::kLabel, nullptr, 7, 224, 150, 8},
    {625, K::kLabel, "Gehe zu Eintrag:", 160, 224, 62, 8},
    {table_dialog::kJumpTo, K::kEdit, nullptr, 222, 222, 40, 12},
    {table_dialog::kJump, K::kPushButton, "springen", 265, 221, 40, 14},
};

}  // namespace

// A const object at namespace scope stays private to its source file unless it was declared extern
// before. The included header does that for these three templates, which lets other files link to
// them.
const DialogTemplate EINGEBEN{"EINGEBEN",        "Daten eingeben...", 5, 10, 313, 208,
                              kDialogSystemMenu, kEntryControls};
const DialogTemplate BEARBEITEN{"BEARBEITEN",      "Daten bearbeiten...", 6, 12, 313, 206,
                                kDialogSystemMenu, kEditingControls};
// The height of 240 takes in the jump row at the bottom, whose button ends at 221 + 14 = 235.
const DialogTemplate TABELLE{"TABELLE", "Tabelle", 5, 11, 313, 240, kDialogSystemMenu, kTableControls};
