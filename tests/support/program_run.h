// Runs the real program on the scripted backend in a scratch directory
// with a profile of its own, for scenario tests of the application.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scripted/scripted_host.h"

namespace testing_program {

// A scratch directory that is current while the object lives, with
// XDG_CONFIG_HOME pointing into it; removed again afterwards.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Profile() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

struct ProgramRun {
    int exit_code = 0;
    std::vector<std::string> transcript;
    std::vector<platform::BoxRecord> boxes;
};

// Runs VelmaroMain with the program files of resources/ under `script`;
// `collection` is the command line's collection (CP1252), if any; the
// screen is a VGA one unless `screen` gives another. Shuts the engine down
// afterwards, as leaving the program does.
inline constexpr Rect kVgaScreen{0, 0, 640, 480};
ProgramRun RunProgram(const std::string& script, const std::string& collection = {},
                      const Rect& screen = kVgaScreen);

// The transcript lines that start with `prefix`.
std::vector<std::string> LinesStartingWith(const ProgramRun& run, const std::string& prefix);

}  // namespace testing_program
