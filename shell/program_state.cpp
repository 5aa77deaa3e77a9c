/*
 * Holds the shared state, passes help requests to the main window and nests EditBrush colours like
 * a stack.
 */
#include "shell/program_state.h"

#include "platform/graphics.h"
#include "platform/windows.h"

char TitlePicturePath[kProgramPathSize] = {};
char DemoPicturePath[kProgramPathSize] = {};
char HelpFilePath[kProgramPathSize] = {};
bool GraphicsOn = false;
bool HelpMode = false;
bool TitleReloadPending = false;
Brush EditBrush = 0;
char RememberedDirectory[kProgramPathSize] = {};

void RequestHelp(int code) { SendToWindow(MainWindow(), WM_SHOWHELP, static_cast<uintptr_t>(code), 0); }

EditBrushScope::EditBrushScope(Colour colour) : outer_(EditBrush) { EditBrush = MakeSolidBrush(colour); }

EditBrushScope::~EditBrushScope() {
    // Deleted before the outer handle overwrites it; nested scopes must end innermost first.
    DeleteBrush(EditBrush);
    EditBrush = outer_;
}
