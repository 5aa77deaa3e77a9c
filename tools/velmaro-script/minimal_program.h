// The program the scenario runner runs. Until the shell's entry point and
// main window procedure exist, it is a bare main window on the platform
// layer: its menu commands do nothing, closing it ends the run.
#pragma once

#include "platform/scripted/session.h"

// The registration point: the shell's entry point takes this place.
platform::ProgramEntry ScriptedProgram();
