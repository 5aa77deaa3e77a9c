/*
 * Installs a scripted host for a session's lifetime and turns the exception that ends a script
 * into an exit code.
 */
#include "platform/scripted/session.h"

#include "platform/core/end_request_watch.h"
#include "platform/core/window_system.h"

namespace platform {

ScriptedSession::ScriptedSession(std::string_view script, std::ostream* echo)
    : host_(std::make_unique<ScriptedHost>(ParseScript(script), echo)) {
    ResetWindowSystem();
    InstallHost(host_.get());
}

ScriptedSession::~ScriptedSession() {
    StopWatchingEndRequests();
    // Reset while the host is still installed and alive; host_ is freed only after this body.
    ResetWindowSystem();
    InstallHost(nullptr);
}

int ScriptedSession::Run(const std::function<int()>& program) {
    // Only ScriptStopped is caught; other exceptions reach the caller.
    try {
        return program();
    } catch (const ScriptStopped& stopped) {
        return stopped.exit_code;
    }
}

int RunScript(std::string_view script, std::ostream& out, ProgramEntry entry) {
    ScriptedSession session(script, &out);
    return session.Run(entry);
}

}  // namespace platform
