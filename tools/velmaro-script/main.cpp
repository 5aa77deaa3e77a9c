// velmaro-script SCRIPT: runs the program on the scripted backend under the
// script's user actions and prints the transcript on standard output.
// Exit code 0 when the script ends or the program quits, 2 when an action
// cannot be applied, 1 when the script cannot be read.
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/scripted/session.h"
#include "tools/velmaro-script/minimal_program.h"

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
    return platform::RunScript(script.str(), std::cout, ScriptedProgram());
}
