// The window classes the record dialogs' templates name as controls: the
// picture area and the two code reference windows.
#pragma once

// Registers them; false when one could not be registered.
bool RegisterRecordWindowClasses();
