// A run of a program on the scripted backend: the window system is reset,
// the script's actions drive the program, and the transcript is kept.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

#include "platform/scripted/scripted_host.h"

namespace platform {

// The program's entry point: registers its classes, creates its main window
// and runs the message loop; returns the exit code.
using ProgramEntry = int (*)();

class ScriptedSession {
public:
    explicit ScriptedSession(std::string_view script, std::ostream* echo = nullptr);
    ~ScriptedSession();
    ScriptedSession(const ScriptedSession&) = delete;
    ScriptedSession& operator=(const ScriptedSession&) = delete;

    // Runs the program until it returns (its result), the script ends (0) or
    // an action cannot be applied (2).
    int Run(const std::function<int()>& program);
    ScriptedHost& Host() { return *host_; }

private:
    std::unique_ptr<ScriptedHost> host_;
};

// The scenario runner: runs `entry` under `script` and writes the
// transcript to `out`; returns the exit code.
int RunScript(std::string_view script, std::ostream& out, ProgramEntry entry);

}  // namespace platform
