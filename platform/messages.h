// Messages that window and dialog procedures receive, with the meaning of
// their two arguments.
#pragma once

#include "platform/types.h"

// first: 0, second: 0. Answer 0 to go on.
constexpr MessageId kMsgCreate = 1;
// The window is going away; its children are already gone.
constexpr MessageId kMsgDestroy = 2;
// first: non-zero when the window becomes active.
constexpr MessageId kMsgActivate = 6;
// The window should paint its invalid area between BeginPainting and
// EndPainting.
constexpr MessageId kMsgPaint = 15;
// The user asked to close the window; the default destroys it.
constexpr MessageId kMsgClose = 16;
// The window may pick its cursor. Answer non-zero when it did.
constexpr MessageId kMsgSetCursor = 32;
// first: the key (Key in windows.h).
constexpr MessageId kMsgKeyDown = 256;
// Dialogs only, before they show. first: the control that gets the focus
// unless the procedure answers 0 (it then set the focus itself);
// second: the dialog's start parameter.
constexpr MessageId kMsgInitDialog = 272;
// first: command or control id; second: the notification (kNotify...).
constexpr MessageId kMsgCommand = 273;
// first: kSysCommandClose.
constexpr MessageId kMsgSystemCommand = 274;
// A menu is about to open. first: 0.
constexpr MessageId kMsgInitMenu = 278;
// A static control or a check box is about to paint. first: the draw
// context the control paints its text with (set its text colour and
// background there); second: the control's id. Answer a brush to fill the
// control's background, or 0 for the system colours.
constexpr MessageId kMsgControlColour = 281;
// F1 was pressed in the window's open menu, which has closed again.
// first: the command of the highlighted item, 0 when none was highlighted.
constexpr MessageId kMsgMenuHelp = 83;
// A moving key in a list box of the style kStyleWantKeys. first: the key
// (Key in windows.h), second: the list's id. Answer non-zero when the
// dialog moved itself; 0 lets the list move its selection.
constexpr MessageId kMsgListKey = 46;
// second: the point in client pixels, PackPoint.
constexpr MessageId kMsgLeftButtonDown = 513;
// The second press of a double click. second: the point, PackPoint.
constexpr MessageId kMsgLeftButtonDoubleClick = 515;
// A file was dropped on the window. second: its name (CP1252, zero-ended),
// valid while the message is handled.
constexpr MessageId kMsgDropFiles = 563;
// The window may realise its palette in the foreground. Answer non-zero when
// colours changed.
constexpr MessageId kMsgQueryNewPalette = 783;
// Another window realised its palette. first: that window.
constexpr MessageId kMsgPaletteChanged = 785;
// Messages of the program's own start here.
constexpr MessageId kMsgFirstPrivate = 1024;

constexpr uintptr_t kSysCommandClose = 0xF060;
// The command Escape and a dialog's close box send.
constexpr int kCommandCancel = 2;

// Notifications in the second argument of kMsgCommand.
constexpr intptr_t kNotifyClicked = 0;  // button, menu item, Enter or Escape
constexpr intptr_t kNotifyEditGotFocus = 0x100;
constexpr intptr_t kNotifyEditLostFocus = 0x200;
constexpr intptr_t kNotifyEditChanged = 0x300;
constexpr intptr_t kNotifyListSelectionChanged = 0x1001;
constexpr intptr_t kNotifyListDoubleClicked = 0x1002;

constexpr intptr_t PackPoint(Point p) {
    return static_cast<intptr_t>(static_cast<uint16_t>(p.y)) << 16 | static_cast<uint16_t>(p.x);
}
constexpr Point UnpackPoint(intptr_t packed) {
    return Point{static_cast<int16_t>(packed & 0xFFFF), static_cast<int16_t>((packed >> 16) & 0xFFFF)};
}
