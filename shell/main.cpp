// velmaro [SAMMLUNG.ZBK]: the program on the Qt backend.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/qt/qt_backend.h"
#include "shell/csv_command_line.h"
#include "shell/program.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kVersion = "Velmaro 1.1";
constexpr std::string_view kUsage =
    "Aufruf: velmaro [SAMMLUNG.ZBK]\n"
    "Velmaro verwaltet Briefmarkensammlungen. Mit einem Dateinamen wird diese\n"
    "Sammlung beim Start ge\xC3\xB6"
    "ffnet.\n"
    "  --help     diese Hilfe\n"
    "  --version  die Version\n"
    "  --export-csv SAMMLUNG.ZBK DATEI.csv [--international]\n"
    "             schreibt die Sammlung als CSV-Datei (ohne --international: f\xC3\xBCr eine\n"
    "             deutsche Tabellenkalkulation, mit Semikolon und Dezimalkomma)\n"
    "  --import-csv DATEI.csv SAMMLUNG.ZBK [--skip-invalid]\n"
    "             \xC3\xBC"
    "bernimmt die Zeilen einer CSV-Datei in die Sammlung (legt sie an,\n"
    "             wenn es sie nicht gibt); mit einer fehlerhaften Zeile nichts, au\xC3\x9F"
    "er\n"
    "             mit --skip-invalid\n";

// A variable that is set but empty counts as not set. QT_QPA_PLATFORM is enough alone, because Qt
// can be told there to use a platform plugin that needs neither X11 nor Wayland. Just the
// environment is looked at, so a display that is named but does not answer still passes.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

// The kernel's link names the running binary whatever directory it was started from. Where the
// link cannot be read, the current directory stands in; the error goes into an object, so a failed
// lookup does not throw.
fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : program.parent_path();
}

// Beside the program in the build folder, or in share/velmaro of an
// installed program.
std::string ProgramFilesDirectory() {
    const fs::path folder = ProgramFolder();
    const fs::path installed = folder.parent_path() / "share" / "velmaro";
    std::error_code error;
    // For /usr/bin/velmaro the folder is /usr/bin and the installed one /usr/share/velmaro. The
    // title picture decides between them; an error in the lookup counts as not found and leaves
    // the program's own folder.
    const fs::path chosen = fs::exists(installed / "titel.rle", error) ? installed : folder;
    std::string name;
    return ProgramNameOf(chosen.string(), name) ? name : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the display check, so an exchange also runs where there is no display. No value
    // means that the arguments are left to the loop below.
    if (const std::optional<int> exchanged = RunCsvCommandLine(std::span<char* const>(argv + 1, argv + argc)))
        return *exchanged;
    ProgramStart start;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (argument == "--version") {
            std::cout << kVersion << '\n';
            return 0;
        }
        // An unknown option and a second file name both end here: start.collection is already
        // filled once a first name was taken.
        if (argument.starts_with('-') || !start.collection.empty()) {
            std::cerr << kUsage;
            return 2;
        }
        if (!ProgramNameOf(argument, start.collection)) {
            std::cerr << "velmaro: Der Dateiname " << argument
                      << " enth\xC3\xA4lt Zeichen, die Velmaro nicht darstellen kann.\n";
            return 1;
        }
    }
    if (!HasDisplay()) {
        std::cerr << "Velmaro braucht eine grafische Oberfl\xC3\xA4"
                     "che (X11 oder Wayland), "
                     "aber weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.\n";
        return 1;
    }
    start.files_directory = ProgramFilesDirectory();
    // An empty name does not stop the program; it goes on after this warning.
    if (start.files_directory.empty()) {
        std::cerr << "velmaro: Der Ordner des Programms hat einen Namen, den Velmaro nicht darstellen "
                     "kann; Titelbild und Hilfe fehlen.\n";
    }
    UseQtBackend(argc, argv);
    const ProgramScope program;
    return VelmaroMain(start);
}
