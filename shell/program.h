// The program's entry point: window classes, the instance start-up and the
// message loop. Both the real program (velmaro) and the scenario runner
// (velmaro-script) run it, on the Qt and the scripted backend.
#pragma once

#include <string>

struct ProgramStart {
    // The folder that holds titel.rle, demo.rle and hilfe.hlp (CP1252).
    std::string files_directory;
    // A collection to open at start (CP1252), empty for none.
    std::string collection;
};

// Runs the program on the state Program() names (the caller makes a
// ProgramScope around it); returns its exit code (0 also when it cannot
// start).
int VelmaroMain(const ProgramStart& start);
