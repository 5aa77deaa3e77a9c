/*
 * Writes collections straight to disk, runs the program under a text script and turns what the
 * session recorded into values a test can compare. OutputTest::SetUp comes first, because the
 * stamp dictionary must be registered before MakeCollection is used. The printer entry goes into
 * the profile before the run that prints. RunWithPrinter then collects transcript and boxes, and
 * PrintedLines and PrintEscapes divide the transcript's "print " entries between them.
 */
#include "tests/output/output_fixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/db.h"
#include "platform/scripted/quoting.h"
#include "platform/scripted/session.h"
#include "shell/program.h"
#include "stamps/stamp_dictionary.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

namespace output_testing {

namespace {

// Column n has the check box 1100 + n, so columns 0 to 7 take 1100 to 1107 and the button follows
// at 1108.
constexpr int kFirstFieldBox = 1100;
constexpr int kRunButton = 1108;

}  // namespace

void MakeCollection(const std::string& base, const std::vector<Stamp>& stamps, uint16_t mode) {
    std::vector<Stamp> without_pictures = stamps;
    // Replaces whatever bild the caller set, in the copy only.
    for (Stamp& stamp : without_pictures) stamp.bild = "\xF8";
    stamp_collections::MakeList(base, stamp_collections::Owner("", "", '0'), without_pictures, mode);
}

std::vector<Stamp> NumberedStamps(int count) {
    std::vector<Stamp> stamps;
    for (int number = 1; number <= count; ++number)
        stamps.push_back(Stamp{static_cast<uint32_t>(number), "K" + std::to_string(number), "1", "2", "T",
                               "1.00", "2.00", "3.00"});
    return stamps;
}

// Rewrites the whole profile, so entries put into that file earlier are lost. The temporary stream
// closes at the end of its statement, which leaves the file complete for the next run.
void SetDeviceEntry(const testing_program::ScratchDirectory& scratch, const std::string& entry) {
    fs::create_directories(scratch.Profile().parent_path());
    std::ofstream(scratch.Profile(), std::ios::binary) << "[windows]\nDevice=" << entry << "\n";
}

testing_program::ProgramRun RunWithPrinter(const std::string& script, const PrinterSetting& printer) {
    platform::ScriptedSession session(script);
    session.Host().PrinterSize() = printer.size;
    session.Host().SetPrinterAvailable(printer.available);
    testing_program::ProgramRun run;
    // The program scope ends with the lambda, before the results are collected and the engine is
    // shut down.
    run.exit_code = session.Run([] {
        const ProgramScope program;
        return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}});
    });
    run.transcript = session.Host().Transcript();
    run.boxes = session.Host().Boxes();
    DbShutdown();
    return run;
}

// OutputScript(162, {0}) checks box 1100 and clicks 1108. Lines in `then` run between that click
// and the final caption, so they must end with a newline. LISTE is looked up from the working
// directory.
std::string OutputScript(int command, const std::vector<int>& columns, const std::string& then) {
    std::string script = "menu " + std::to_string(command) + "\ntype 101 \"LISTE\"\nclick 1\n";
    for (int column : columns) script += "check " + std::to_string(kFirstFieldBox + column) + " 1\n";
    return script + "click " + std::to_string(kRunButton) + "\n" + then + "caption\n";
}

std::vector<int> AllColumns() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

std::ostream& operator<<(std::ostream& out, const PrintedLine& line) {
    return out << "page " << line.page << " x " << line.x << " y " << line.y << " \"" << line.text << "\"";
}

std::vector<PrintedLine> PrintedLines(const testing_program::ProgramRun& run) {
    std::vector<PrintedLine> lines;
    for (const std::string& entry : testing_program::LinesStartingWith(run, "print line ")) {
        std::istringstream in(entry.substr(sizeof "print line " - 1));
        PrintedLine line;
        in >> line.page >> line.x >> line.y;
        std::string rest;
        std::getline(in, rest);
        std::string_view quoted(rest);
        quoted.remove_prefix(1);  // the blank before the text
        // Text that cannot be unquoted becomes "?", so the line still counts.
        line.text = platform::Unquote(quoted).value_or("?");
        lines.push_back(line);
    }
    return lines;
}

// The shorter prefix also matches the text lines, which are dropped here; the others keep their
// full wording.
std::vector<std::string> PrintEscapes(const testing_program::ProgramRun& run) {
    std::vector<std::string> escapes;
    for (const std::string& line : testing_program::LinesStartingWith(run, "print "))
        if (line.rfind("print line ", 0) != 0) escapes.push_back(line);
    return escapes;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void OutputTest::SetUp() {
    // The program registers it at its first start; collections may be made before that.
    if (DbFindDictionary(kStampDictionaryId) == nullptr) {
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
    }
}

}  // namespace output_testing
