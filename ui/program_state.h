// The program-wide state of the main window that the shell, the record
// dialogs, the collection commands and the picture display share.
#pragma once

#include <string>

#include "platform/messages.h"
#include "platform/types.h"
#include "stamps/entry_search.h"
#include "stamps/list_columns.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_entry.h"

// What the program works on.  Dialog and window procedures are called by
// the window system without a context of their own, so they reach it
// through Program().
//
// The only other state that outlives a call is what one dialog or window
// class keeps between the window system's calls into it, file-level in the
// file that owns it and nowhere else:
// - records/entry_dialog.cpp, records/editing_dialog.cpp: the reference
//   window shown beside Erhaltung or Kennzeichen; the editing dialog also
//   the entry it shows and whether its own picture is drawn.
// - records/reference_windows.cpp: the colour the next reference window
//   paints with, read by the window class when it paints.
// - collections/file_box.cpp: the running file selection box (its mode,
//   pattern, typed name) and whether the user cancelled it.
// - collections/create_dialog.cpp, pictures/picture_box.cpp: the file
//   pattern each dialog keeps for later uses, and the create dialog's
//   directory chosen with a single click.
// - collections/filter_lists.cpp: the kind of list the filter dialog makes.
// - collections/restore_backup.cpp: the backups the restore dialog lists.
// - output/abort_dialog.cpp: whether the user stopped the printout, which
//   the printer's abort procedure reports.
// - output/trade_proposal_dialog.cpp: the trade proposal the dialog shows,
//   from which the user takes lines out.
// - output/overview_dialog.cpp: the figures the chart dialog draws.
// - pictures/picture_state.cpp: the one loaded picture and its palette,
//   which the main window's palette messages and every picture area draw.
// - pictures/picture_control.cpp: the entry picture whose refusal the user
//   was shown, so that the next paintings do not show it again, and the
//   messages a painting kept for after it.
struct ProgramState {
    // The open collection: at most one at a time.
    StampCollection collection;
    // The filter list being written, or the foreign list being compared and
    // marked, beside the open collection.
    StampCollection target;
    // The current entry as text, which the dialogs, reports, lists,
    // printouts and exports read and write.
    StampEntry entry{};
    // Full path of the last file chosen in the file selection box (CP1252).
    std::string chosen_path;

    // The three program files, built at start-up from the folder that holds
    // them beside the program (CP1252).
    std::string title_picture_path;
    std::string demo_picture_path;
    std::string help_file_path;
    // Pictures are loaded and shown automatically; on at start-up, switched
    // by the graphics switch dialog.
    bool graphics_on = false;
    // Context-help mode: the help cursor shows and the next click asks for help.
    bool help_mode = false;
    // Set by a dialog that changed the shown picture, so that the main window
    // loads its title picture again after the dialog.
    bool title_reload_pending = false;
    // The brush a record or file dialog paints its controls' background
    // with; created by the menu command before the dialog, deleted after it.
    Brush edit_brush = 0;
    // The directory the create dialog lists (CP1252), shared with the
    // picture box, which empties it whenever it opens.
    std::string remembered_directory;
    // The picture chosen in the picture box since it was last opened, and
    // its full path, never longer than an entry's picture field holds.
    bool picture_chosen = false;
    std::string chosen_picture;
    // The path of the picture to load next (CP1252).
    std::string shown_picture;

    // Set by the table while it runs the editing dialog: the editing dialog
    // then starts at the entry the table put the cursor before.
    bool edit_from_table = false;
    // The last search that found an entry, the record of its last hit (0:
    // none) and the collection searched: Weitersuchen goes on from there.
    SearchQuery search{};
    uint32_t search_hit = 0;
    std::string search_collection;
    // Why the record under the catalogue-number cursor is not the current
    // record since the last step (see EntryStep); kDbOk when it is.
    EngineStatus unreadable_record = kDbOk;

    // The collection chosen for printing or export (full path, CP1252), the
    // columns ticked for it, and the export file's name: that path with the
    // extension ".txt".
    std::string print_export_name;
    FieldFlags field_selection{};
    std::string export_name;

    // The user has been told that the profile cannot be written; a run
    // tells it once.
    bool profile_failure_told = false;
};

// The state the innermost ProgramScope made; the program's own one while
// none is made.
ProgramState& Program();

// Makes a fresh ProgramState the one Program() returns for the life of the
// object (the program around its message loop, a test around its case).
class ProgramScope {
public:
    ProgramScope();
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

private:
    ProgramState state_;
    ProgramState* outer_;
};

// The colours of the edit brush: entry, owner data, filter and creation;
// editing, print and export; the table.
inline constexpr Colour kEditCyan = RgbColour(0, 255, 255);
inline constexpr Colour kEditYellow = RgbColour(255, 255, 0);
inline constexpr Colour kEditBlue = RgbColour(0, 0, 255);

// Holds the edit brush in one colour for the life of the object: around a dialog.
// A scope inside another (the table running the editing dialog) puts the
// outer brush back when it ends.
class EditBrushScope {
public:
    explicit EditBrushScope(Colour colour);
    ~EditBrushScope();
    EditBrushScope(const EditBrushScope&) = delete;
    EditBrushScope& operator=(const EditBrushScope&) = delete;

private:
    Brush outer_;
};

// Private messages of the main window.
// first: a help code (see the help code table in the main window).
inline constexpr MessageId WM_SHOWHELP = kMsgFirstPrivate + 2;
// Loads the title picture and repaints the window's picture area.
inline constexpr MessageId WM_LOADTITLE = kMsgFirstPrivate + 3;
// Posted to a picture area by its own painting: shows the picture
// messages the painting kept.
inline constexpr MessageId WM_TELLPICTURE = kMsgFirstPrivate + 4;

// Help codes that dialogs send with WM_SHOWHELP.
namespace help_code {
inline constexpr int kCreateFile = 1;
inline constexpr int kFileBoxOpenOrPrint = 2;
inline constexpr int kFileBoxDelete = 3;
inline constexpr int kRecordEntry = 4;
inline constexpr int kPictureBox = 5;
inline constexpr int kRecordEditing = 6;
inline constexpr int kTable = 7;
inline constexpr int kFilterList = 8;
inline constexpr int kFieldSelection = 10;
inline constexpr int kNumbering = 11;
inline constexpr int kOwnerData = 12;
inline constexpr int kGraphicsSwitch = 13;
inline constexpr int kFileBoxComparison = 14;
inline constexpr int kRestoreBackup = 15;
inline constexpr int kCsvExchange = 16;
inline constexpr int kSearch = 17;
inline constexpr int kMissingNumbers = 18;
inline constexpr int kConditionWeights = 19;
inline constexpr int kTradeProposal = 20;
inline constexpr int kOverview = 21;
}  // namespace help_code

// Sends a help request of a dialog's "Hilfe" button to the main window.
void RequestHelp(int code);
