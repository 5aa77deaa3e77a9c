// The program-wide state of the main window that the shell, the record
// dialogs, the collection commands and the picture display share.
#pragma once

#include <string>

#include "platform/messages.h"
#include "platform/types.h"

// The three program files, built at start-up from the folder that holds
// them beside the program (CP1252).
extern std::string TitlePicturePath;
extern std::string DemoPicturePath;
extern std::string HelpFilePath;

// Pictures are loaded and shown automatically; on at start-up, switched by
// the graphics switch dialog.
extern bool GraphicsOn;
// Context-help mode: the help cursor shows and the next click asks for help.
extern bool HelpMode;
// Set by a dialog that changed ShownPicture, so that the main window loads
// its title picture again after the dialog.
extern bool TitleReloadPending;
// The brush a record or file dialog paints its controls' background with;
// created by the menu command before the dialog, deleted after it.
extern Brush EditBrush;

// The colours of EditBrush: entry, owner data, filter and creation; editing,
// print and export; the table.
inline constexpr Colour kEditCyan = RgbColour(0, 255, 255);
inline constexpr Colour kEditYellow = RgbColour(255, 255, 0);
inline constexpr Colour kEditBlue = RgbColour(0, 0, 255);

// Holds EditBrush in one colour for the life of the object: around a dialog.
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
// first: a help code 1-15 (see the help code table in the main window).
inline constexpr MessageId WM_SHOWHELP = kMsgFirstPrivate + 2;
// Loads the title picture and repaints the window's picture area.
inline constexpr MessageId WM_LOADTITLE = kMsgFirstPrivate + 3;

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
}  // namespace help_code

// Sends a help request of a dialog's "Hilfe" button to the main window.
void RequestHelp(int code);

// The directory the create dialog lists (CP1252), shared with the picture
// box, which empties it whenever it opens.
extern std::string RememberedDirectory;
