// velmaro-script SCRIPT: runs the program on the scripted backend under the
// script's user actions and prints the transcript on standard output.
// Exit code 0 when the script ends or the program quits, 2 when an action
// cannot be applied, 1 when the script cannot be read.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/files.h"
#include "platform/scripted/session.h"
#include "shell/program.h"
#include "ui/program_state.h"

namespace {

// The program files lie beside the scenario runner in the build tree.
std::string ProgramFilesDirectory(const char* self) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder =
        error ? std::filesystem::absolute(self, error).parent_path() : program.parent_path();
    std::string name;
    return ProgramNameOf(folder.string(), name) ? name : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velmaro-script SCRIPT\n";
        return 1;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "velmaro-script: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream script;
    script << file.rdbuf();
    const ProgramStart start{ProgramFilesDirectory(argv[0]), {}};
    platform::ScriptedSession session(script.str(), &std::cout);
    return session.Run([&start] {
        const ProgramScope program;
        return VelmaroMain(start);
    });
}
