/*
 * Gives a scenario test a fresh working directory and profile, and runs the application once
 * inside the test's own process. A ScratchDirectory has to exist before RunProgram is called,
 * since it sets the current directory and XDG_CONFIG_HOME for the whole process. RunProgram copies
 * the transcript and the boxes out of the session, which ends with the call.
 */
#include "tests/support/program_run.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/db.h"
#include "platform/scripted/session.h"
#include "shell/program.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

namespace testing_program {

ScratchDirectory::ScratchDirectory(const std::string& name)
    : path_(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))),
      previous_(fs::current_path()) {
    // Clears what an earlier process with the same pid may have left.
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::current_path(path_);
    setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code overloads keep a failed cleanup from throwing out of the destructor, which
    // would end the process.
    std::error_code error;
    fs::current_path(previous_, error);
    fs::remove_all(path_, error);
}

fs::path ScratchDirectory::Profile() const { return path_ / "config" / "velmaro" / "win.ini"; }

ProgramRun RunProgram(const std::string& script, const std::string& collection, const Rect& screen) {
    platform::ScriptedSession session(script);
    session.Host().SetScreenArea(screen);
    ProgramRun run;
    // Each run is a program of its own, as a process would be.
    run.exit_code = session.Run([&] {
        const ProgramScope program;
        return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, collection});
    });
    run.transcript = session.Host().Transcript();
    run.boxes = session.Host().Boxes();
    DbShutdown();
    return run;
}

std::vector<std::string> LinesStartingWith(const ProgramRun& run, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : run.transcript) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

}  // namespace testing_program
