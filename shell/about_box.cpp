/*
 * Runs the about box modally and closes it on its button or on Escape.
 */
#include "shell/about_box.h"

#include "platform/windows.h"
#include "resources/shell_templates.h"

intptr_t ABOUT(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    // Returning 1 leaves the initial focus to the dialog manager.
    if (message == kMsgInitDialog) return 1;
    // 1 is the button "weiter"; 2 is the command Escape sends.
    if (message == kMsgCommand && (first == 1 || first == 2)) {
        EndModalDialog(dialog, static_cast<int>(first));
        return 1;
    }
    return 0;
}

void RunAboutBox(WindowHandle owner) { RunModalDialog(owner, kAboutBoxTemplate, ABOUT, 0); }
