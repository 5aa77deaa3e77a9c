// The Qt 6 backend: the real program's windows, painting, printing and help.
#pragma once

// Creates the application object and makes the Qt backend the one in use.
// Call once, before anything of windows.h or graphics.h.
void UseQtBackend(int& argc, char** argv);
