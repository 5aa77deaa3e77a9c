#include "ui/program_state.h"

#include "platform/graphics.h"
#include "platform/windows.h"

std::string TitlePicturePath;
std::string DemoPicturePath;
std::string HelpFilePath;
bool GraphicsOn = false;
bool HelpMode = false;
bool TitleReloadPending = false;
Brush EditBrush = 0;
std::string RememberedDirectory;

namespace {

ProgramState* g_current = nullptr;

}  // namespace

ProgramState& Program() {
    static ProgramState standing;
    return g_current ? *g_current : standing;
}

ProgramScope::ProgramScope() : outer_(g_current) { g_current = &state_; }

ProgramScope::~ProgramScope() { g_current = outer_; }

void RequestHelp(int code) { SendToWindow(MainWindow(), WM_SHOWHELP, static_cast<uintptr_t>(code), 0); }

EditBrushScope::EditBrushScope(Colour colour) : outer_(EditBrush) { EditBrush = MakeSolidBrush(colour); }

EditBrushScope::~EditBrushScope() {
    DeleteBrush(EditBrush);
    EditBrush = outer_;
}
