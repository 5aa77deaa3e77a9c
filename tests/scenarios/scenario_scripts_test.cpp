// The scenario scripts beside this file: each NAME.script runs with the
// scenario runner velmaro-script in an empty scratch directory, with a
// profile of its own, and its transcript must equal NAME.expected byte for
// byte. "$SCRATCH" in an expected transcript stands for that directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> ScenarioScripts() {
    std::vector<fs::path> scripts;
    for (const fs::directory_entry& entry : fs::directory_iterator(VELMARO_SCENARIOS_DIR))
        if (entry.path().extension() == ".script") scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

struct RunnerOutput {
    int exit_code = -1;
    std::string transcript;
};

// Runs the scenario runner on `script` in the current directory.
RunnerOutput RunScenarioRunner(const fs::path& script) {
    const std::string command = std::string("'") + VELMARO_SCRIPT_PROGRAM + "' '" + script.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    RunnerOutput output;
    if (!pipe) return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output.transcript += buffer;
    const int status = pclose(pipe);
    output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// Puts the placeholder in place of every mention of `directory`.
std::string WithPlaceholder(std::string text, const std::string& directory) {
    const std::string placeholder = "$SCRATCH";
    for (size_t at = text.find(directory); at != std::string::npos; at = text.find(directory, at)) {
        text.replace(at, directory.size(), placeholder);
        at += placeholder.size();
    }
    return text;
}

TEST(ScenarioScriptsTest, EachScriptGivesItsExpectedTranscript) {
    const std::vector<fs::path> scripts = ScenarioScripts();
    ASSERT_FALSE(scripts.empty()) << VELMARO_SCENARIOS_DIR;
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.filename().string());
        const testing_program::ScratchDirectory scratch("velmaro-scenario-" + script.stem().string());
        const RunnerOutput output = RunScenarioRunner(script);
        EXPECT_EQ(output.exit_code, 0);
        fs::path expected = script;
        expected.replace_extension(".expected");
        ASSERT_TRUE(fs::is_regular_file(expected));
        EXPECT_EQ(WithPlaceholder(output.transcript, fs::canonical(scratch.Path()).string()),
                  FileText(expected));
    }
}

}  // namespace
