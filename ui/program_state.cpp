/*
 * Keeps the current program state and edit brush as nested scopes, each remembering what it
 * replaced and putting it back at its end.
 */
#include "ui/program_state.h"

#include "platform/graphics.h"
#include "platform/windows.h"

namespace {

ProgramState* g_current = nullptr;

}  // namespace

ProgramState& Program() {
    static ProgramState standing;
    return g_current ? *g_current : standing;
}

// Scopes must end in reverse order of creation, or g_current would point to a destroyed state.
ProgramScope::ProgramScope() : outer_(g_current) { g_current = &state_; }

ProgramScope::~ProgramScope() { g_current = outer_; }

void RequestHelp(int code) { SendToWindow(MainWindow(), WM_SHOWHELP, static_cast<uintptr_t>(code), 0); }

EditBrushScope::EditBrushScope(Colour colour) : outer_(Program().edit_brush) {
    Program().edit_brush = MakeSolidBrush(colour);
}

EditBrushScope::~EditBrushScope() {
    DeleteBrush(Program().edit_brush);
    Program().edit_brush = outer_;
}
