// Collections with stamps made behind the program's back, the program run
// on the scripted backend with its recording printer, and the printed lines
// read back from the transcript: what the print and export tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scripted/scripted_host.h"
#include "tests/support/program_run.h"
#include "tests/support/record_damage.h"
#include "tests/support/stamp_collections.h"

namespace output_testing {

using stamp_collections::Stamp;

// Creates the pair `base`.ZBK/.IDX as an own stock list holding `stamps`,
// each without a picture; `mode` holds file options for the new data file
// (kFileCheckValue).
void MakeCollection(const std::string& base, const std::vector<Stamp>& stamps, uint16_t mode = 0);

// `count` stamps numbered 1, 2, ... with a Kennung "K<number>".
std::vector<Stamp> NumberedStamps(int count);

// The profile's [windows] Device entry; the scripted printer records
// whatever driver and device it names.
void SetDeviceEntry(const testing_program::ScratchDirectory& scratch, const std::string& entry);

struct PrinterSetting {
    platform::ScriptedPrinterSize size;
    bool available = true;
};

// Runs the program under `script` with the printer as given.
testing_program::ProgramRun RunWithPrinter(const std::string& script, const PrinterSetting& printer = {});

// Chooses LISTE in the file box of `command`, ticks `columns` (0-7) and
// presses the field dialog's first button.
std::string OutputScript(int command, const std::vector<int>& columns, const std::string& then = "");
std::vector<int> AllColumns();

struct PrintedLine {
    int page = 0;
    int x = 0;
    int y = 0;
    std::string text;  // UTF-8
    bool operator==(const PrintedLine&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PrintedLine& line);
std::vector<PrintedLine> PrintedLines(const testing_program::ProgramRun& run);
// The escapes in their order: start, newframe, end, abort.
std::vector<std::string> PrintEscapes(const testing_program::ProgramRun& run);

std::string FileBytes(const std::filesystem::path& path);

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::filesystem::path Here() const { return std::filesystem::canonical(scratch_.Path()); }

    testing_program::ScratchDirectory scratch_{"velmaro-output"};
};

}  // namespace output_testing
