/*
 * Registers a window class, opens one maximised window and runs the message loop until destroying
 * that window posts the quit that ends it.
 */
#include "tools/velmaro-script/minimal_program.h"

#include "platform/windows.h"

namespace {

intptr_t BareMainWindowProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message == kMsgDestroy) {
        PostQuit(0);
        return 0;
    }
    return DefaultWindowProcedure(window, message, first, second);
}

// The class is registered before the window is created, and both calls must name it by the same
// string.
int BareProgram() {
    if (!RegisterWindowClass(WindowClass{"VelmaroMain", BareMainWindowProcedure})) return 0;
    const WindowHandle main = CreateAppWindow(WindowSpec{"VelmaroMain", "VELMARO", kWindowMain});
    if (main == 0) return 0;
    ShowMaximised(main);
    UpdateNow(main);
    return RunMessageLoop();
}

}  // namespace

platform::ProgramEntry ScriptedProgram() { return BareProgram; }
