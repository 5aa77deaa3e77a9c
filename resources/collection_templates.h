// The create dialog ANLEGEN and the owner data dialog DATEIDATEN.
#pragma once

#include "platform/templates.h"

namespace create_dialog {
inline constexpr int kCreate = 1;  // default button "anlegen"
inline constexpr int kCancel = 2;
inline constexpr int kName = 401;
inline constexpr int kDirectoryPath = 403;  // shows the current directory
inline constexpr int kDirectories = 406;
inline constexpr int kHelp = 520;
}  // namespace create_dialog

namespace owner_data_dialog {
// The nine edit fields, in the order of the owner data block.
inline constexpr int kSammelgebiet = 1200;
inline constexpr int kAnrede = 1201;
inline constexpr int kVorname = 1202;
inline constexpr int kNachname = 1203;
inline constexpr int kStrasse = 1204;
inline constexpr int kPostleitzahl = 1205;
inline constexpr int kOrt = 1206;
inline constexpr int kLand = 1207;
inline constexpr int kTelefon = 1208;
inline constexpr int kHelp = 1209;
inline constexpr int kContinue = 1210;
inline constexpr int kSave = 1211;
}  // namespace owner_data_dialog

extern const DialogTemplate ANLEGEN;
extern const DialogTemplate DATEIDATEN;
