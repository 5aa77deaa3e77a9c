// The record dialogs: entry EINGEBEN, editing BEARBEITEN and the table
// TABELLE.
#pragma once

#include "platform/templates.h"

// The form the entry and editing dialogs share: the same controls under
// the same ids, so that one reading of the fields serves both.
namespace record_form {
inline constexpr int kKatalognummer = 301;
inline constexpr int kKennung = 302;
inline constexpr int kErhaltung = 305;
inline constexpr int kMenge = 307;
inline constexpr int kKennzeichen = 310;
inline constexpr int kKatalogpreis = 312;
inline constexpr int kEinkaufspreis = 314;
inline constexpr int kVerkaufspreis = 317;
inline constexpr int kPicture = 320;
inline constexpr int kStore = 321;
inline constexpr int kCancel = 324;
inline constexpr int kHelp = 326;
inline constexpr int kGraphics = 328;
// Editing only.
inline constexpr int kNext = 329;
inline constexpr int kPrevious = 330;
inline constexpr int kDelete = 331;
}  // namespace record_form

namespace table_dialog {
inline constexpr int kList = 600;
inline constexpr int kLineBack = 601;
inline constexpr int kLineForward = 604;
inline constexpr int kPageBack = 606;
inline constexpr int kPageForward = 607;
inline constexpr int kEdit = 608;
inline constexpr int kHelp = 609;
inline constexpr int kEnd = 612;
// The order the table shows, one box each, in the order of EntryOrder.
inline constexpr int kFirstOrder = 621;
inline constexpr int kOrderCount = 3;
inline constexpr int kPosition = 624;  // "Eintrag n von m"
inline constexpr int kJumpTo = 626;
inline constexpr int kJump = 627;
// Distance of the list's tab stops in dialog units.
inline constexpr int kTabStopDistance = 40;
}  // namespace table_dialog

extern const DialogTemplate EINGEBEN;
extern const DialogTemplate BEARBEITEN;
extern const DialogTemplate TABELLE;
