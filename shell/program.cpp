#include "shell/program.h"
#include "output/overview_dialog.h"
#include "resources/valuation_templates.h"

#include <cstdio>

#include "collections/collection_files.h"
#include "common/codepages.h"
#include "engine/db.h"
#include "platform/end_requests.h"
#include "platform/help.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "records/record_window_classes.h"
#include "resources/shell_templates.h"
#include "shell/main_window.h"
#include "shell/window_placement.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/profile_failure.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

constexpr const char* kMainWindowClass = "Velmaro";
// The application workspace colour of the system the program was made for.
constexpr Colour kWorkspaceColour = RgbColour(128, 128, 128);
// Profile values are read into this many characters.
constexpr int kProfileValueSize = 40;

bool RegisterWindowClasses() {
    // As before, only the last registration decides.
    static_cast<void>(RegisterRecordWindowClasses());
    const WindowClass classes[] = {
        {kMainWindowClass, MAINWNDPROC, CursorShape::kArrow, kWorkspaceColour, MainMenu()},
        {overview_dialog::kChartClass, UEBERSICHTPROC},
    };
    bool registered = false;
    for (const WindowClass& window_class : classes) registered = RegisterWindowClass(window_class);
    return registered;
}

// Adds a profile entry only when it is missing; existing values are kept.
// False when the entry was missing and could not be written.
bool AddProfileEntryIfMissing(const char* section, const char* entry, const char* value) {
    if (!ProfileString(section, entry, "").empty()) return true;
    return WriteProfileString(section, entry, value);
}

bool StartInstance(const ProgramStart& start) {
    bool profile_written = AddProfileEntryIfMissing("extensions", "bmp", "showdib.exe ^.bmp");
    profile_written = AddProfileEntryIfMissing("extensions", "dib", "showdib.exe ^.dib") && profile_written;
    Program().title_picture_path = start.files_directory + "/titel.rle";
    Program().demo_picture_path = start.files_directory + "/demo.rle";
    Program().help_file_path = start.files_directory + "/hilfe.hlp";
    Program().graphics_on = true;
    SetHelpWindowTexts(HelpWindowTexts{texts::kHelpBack, texts::kHelpForward, texts::kHelpFind});

    const WindowHandle main = CreateAppWindow(WindowSpec{kMainWindowClass, texts::kMainCaption, kWindowMain});
    if (main == 0) return false;
    ShowPlaced(main, StartingPlacement());
    UpdateNow(main);
    InvalidateArea(main, nullptr, true);
    SendToWindow(main, WM_LOADTITLE, 0, 0);
    if (!profile_written) TellProfileNotWritten(main);

    // Registered at most once: the engine keeps it across a restart.
    if (DbInit() == kDbOk && DbFindDictionary(kStampDictionaryId) == nullptr) {
        DbRegisterDictionary(StampDictionary(), kStampDictionaryId);
    }
    return true;
}

// A logout or Ctrl+C: every open collection is closed properly (its
// headers written, its open mark cleared) before the program ends.
void CloseFilesOnEndRequest() { DbShutdown(); }

}  // namespace

int VelmaroMain(const ProgramStart& start) {
    if (!RegisterWindowClasses()) return 0;
    if (!StartInstance(start)) return 0;
    WatchEndRequests(CloseFilesOnEndRequest);
    if (!start.collection.empty()) OpenNamedCollection(start.collection.c_str());
    return RunMessageLoop();
}
