// Collection files: naming, creating, opening, closing and deleting the
// pair of a data file (.ZBK) and an index file (.IDX), and the main
// window's caption that names the open collection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

// Writes `extension` (with its dot) over the name's last component from its
// first '.', or at its end when it has none; a dot in a directory part is
// left alone.
void ReplaceExtension(std::string& name, std::string_view extension);

inline constexpr char kDataExtension[] = ".ZBK";
inline constexpr char kIndexExtension[] = ".IDX";

// The two files a typed name stands for, in the name's folder.
struct PairNames {
    std::string data;
    std::string index;
};
PairNames PairNamesOf(std::string_view name);
// The index file beside the data file `data_name`.
std::string IndexNameOf(std::string_view data_name);

// Creates the pair, runs the owner data dialog on it and closes it again;
// no collection is open afterwards.
void CreateCollection(WindowHandle owner, const char* data_name, const char* index_name);
// Opens a pair of the stamp dictionary, creating a file that does not
// exist; names are resolved on disk without regard to letter case. Reports
// a failure, after which nothing stays open.
bool OpenStampPair(WindowHandle owner, const char* data_name, const char* index_name, uint16_t* handle);
// Opens an existing pair of the stamp dictionary to be changed, never
// creating a file: a missing or foreign index and a pair left marked open
// are offered for repair as for OpenCollection. Reports a failure, after
// which nothing stays open.
bool OpenExistingStampPair(WindowHandle owner, const char* data_name, const char* index_name,
                           uint16_t* handle);
// Opens the existing pair and allocates both record buffers; true
// when open. A pair on a read-only medium (or of read-only files) opens for
// reading, which the user is told. A missing or foreign index and a pair
// left marked open are offered for repair (collections/pair_repair.h).
bool OpenCollection(WindowHandle owner, const char* data_name, const char* index_name);
// The same for the pair whose data file is `data_name`.
bool OpenCollectionOf(WindowHandle owner, const char* data_name);
void CloseCollection();
// The caption "%s%s, %s, %s, %s" of the open collection from its data file
// name and its owner data.
void SetCollectionCaption(const char* data_name);

// Menu Datei: Neu (the dialog ANLEGEN), Öffnen and Löschen.
void CreateCommand();
void OpenCommand();
void DeleteCommand();
// What Öffnen does once Program().chosen_path names an existing data file: opens it,
// reads its owner data and names it in the caption.
void OpenChosenCollection();
// Opens the collection named on the command line, dropped on the window or
// chosen among the last ones opened, as Öffnen would.
void OpenNamedCollection(const char* name);
// A file dropped on the main window: a collection file (.ZBK, any letter
// case) is opened as Öffnen would; any other file is passed over.
void OpenDroppedCollection(const char* name);

intptr_t ANLEGENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
