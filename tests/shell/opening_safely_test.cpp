// The program and the state its collections are left in: ended by the
// system (logout, Ctrl+C), opened from a read-only medium, and read by
// printing and export without being changed.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/host_conditions.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

namespace fs = std::filesystem;
using testing_program::LinesStartingWith;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

const std::string kStored = "box information \"Information (Datei)\" \"Datensatz wurde gespeichert.\" -> ok";

// Creates BESTAND (in `folder`) and opens it for entries; the entry dialog stays open.
std::string CreateAndEnter(const std::string& folder, int entries) {
    std::string script = "menu 111\ntype 401 \"" + folder +
                         "BESTAND\"\nclick 1\ntype 1200 \"Europa\"\nclick 1211\n" + "menu 112\ntype 101 \"" +
                         folder + "BESTAND\"\nclick 1\nmenu 121\n";
    for (int n = 1; n <= entries; ++n)
        script += "type 301 \"" + std::to_string(100 * n) + "\"\ntype 302 \"K\"\ntype 305 \"1\"\nclick 321\n";
    return script;
}

// The stored owner data block of BESTAND, byte for byte.
std::string OwnerBytes() {
    const OwnerDataBlock owner = stamp_collections::OwnerOf("BESTAND");
    return std::string(reinterpret_cast<const char*>(&owner), sizeof owner);
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// velmaro-check's verdict on the collection and what it said.
std::pair<int, std::string> Check(const fs::path& data) {
    const std::string command = std::string(VELMARO_CHECK_PROGRAM) + " " + data.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string said;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

class OpeningSafelyTest : public testing::Test {
protected:
    ScratchDirectory scratch_{"velmaro-safely"};
};

// --- the system ends the program -------------------------------------------

// The scenario runner as its own process, its transcript read line by line.
class ScenarioProcess {
public:
    explicit ScenarioProcess(const fs::path& script) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(VELMARO_SCRIPT_PROGRAM, VELMARO_SCRIPT_PROGRAM, script.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        from_ = out[0];
    }
    ~ScenarioProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (from_ >= 0) close(from_);
    }
    // Reads the transcript until `line` has come `times` times; false on
    // the end of the transcript or after half a minute without news.
    bool AwaitLine(const std::string& line, int times) {
        while (times > 0) {
            const size_t end = pending_.find('\n');
            if (end == std::string::npos) {
                pollfd wait{from_, POLLIN, 0};
                char bytes[512];
                if (poll(&wait, 1, 30000) <= 0) return false;
                const ssize_t got = read(from_, bytes, sizeof bytes);
                if (got <= 0) return false;
                pending_.append(bytes, static_cast<size_t>(got));
                continue;
            }
            times -= pending_.compare(0, end, line) == 0;
            pending_.erase(0, end + 1);
        }
        return true;
    }
    // The child's wait status once it ended.
    int Reap() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int from_ = -1;
    bool reaped_ = false;
    std::string pending_;
};

TEST_F(OpeningSafelyTest, ASignalToEndClosesTheCollectionProperlyWithEveryStoredEntry) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(scratch_.Path() / "BESTAND.ZBK");
        fs::remove(scratch_.Path() / "BESTAND.IDX");
        const fs::path script = scratch_.Path() / "ende.script";
        std::ofstream(script) << CreateAndEnter("", 3) << "wait 60\n";
        ScenarioProcess program(script);
        ASSERT_GT(program.Pid(), 0);
        ASSERT_TRUE(program.AwaitLine(kStored, 3));
        ASSERT_EQ(kill(program.Pid(), signal), 0);
        const int status = program.Reap();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
        const auto [verdict, said] = Check(scratch_.Path() / "BESTAND.ZBK");
        EXPECT_EQ(verdict, 0) << said;
        EXPECT_NE(said.find("3 Datens\xC3\xA4tze"), std::string::npos) << said;
    }
}

// --- a read-only medium ----------------------------------------------------

TEST_F(OpeningSafelyTest, ACollectionOnAReadOnlyMediumOpensForViewingAndRefusesChanges) {
    enginetest::ScratchMount medium(scratch_.Path() / "medium", "1m");
    if (!medium.mounted()) GTEST_SKIP() << "mounting a tmpfs needs privileges";
    RunProgram(CreateAndEnter("medium/", 2) + "click 324\nmenu 115\n");
    ASSERT_TRUE(medium.MakeReadOnly());
    std::ofstream(scratch_.Profile(), std::ios::binary | std::ios::app)
        << "[windows]\nDevice=Laser,CUPS,Laser\n";

    const auto run = RunProgram(
        "menu 112\ntype 101 \"medium/BESTAND\"\nclick 1\ncaption\nmenu 121\nmenu 117\nmenu 170\n"
        "menu 161\ntype 101 \"medium/BESTAND\"\nclick 1\ncheck 1100 1\nclick 1108\nmenu 115\n");
    ASSERT_GE(run.boxes.size(), 4u);
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_NE(run.boxes[0].text.find("schreibgesch\xC3\xBCtzt"), std::string::npos) << run.boxes[0].text;
    EXPECT_NE(std::find(run.transcript.begin(), run.transcript.end(),
                        "caption \"BESTAND.ZBK, Europa, eigene Bestandsliste, \""),
              run.transcript.end());
    for (size_t box = 1; box <= 3; ++box) {
        EXPECT_EQ(run.boxes[box].kind, "error");
        EXPECT_EQ(run.boxes[box].text,
                  "Die Datei ist schreibgesch\xC3\xBCtzt und kann nicht ge\xC3\xA4ndert werden.");
    }
    // Printing opens the collection as Öffnen does, which it then stays:
    // the notice again, and the printout told.
    ASSERT_EQ(run.boxes.size(), 6u);
    EXPECT_EQ(run.boxes[4].text, run.boxes[0].text);
    EXPECT_NE(run.boxes[5].text.find("gedruckt"), std::string::npos) << run.boxes[5].text;
    EXPECT_EQ(LinesStartingWith(run, "print line").size(), 10u)
        << "header, headings, underline, two entries, the footer's five lines";
}

// Printing and export change no entry and no owner data of the collection.
TEST_F(OpeningSafelyTest, PrintingAndExportLeaveTheEntriesAndOwnerDataAsTheyWere) {
    RunProgram(CreateAndEnter("", 2) + "click 324\nmenu 115\n");
    std::ofstream(scratch_.Profile(), std::ios::binary | std::ios::app)
        << "[windows]\nDevice=Laser,CUPS,Laser\n";
    const std::vector<stamp_collections::Stamp> entries = stamp_collections::RecordsOf("BESTAND");
    const std::string owner = OwnerBytes();
    for (const int command : {161, 162}) {
        SCOPED_TRACE(command);
        const auto run = RunProgram("menu " + std::to_string(command) +
                                    "\ntype 101 \"BESTAND\"\nclick 1\ncheck 1100 1\nclick 1108\nmenu 115\n");
        EXPECT_EQ(run.boxes.size(), 1u) << "what was written is told";
        EXPECT_EQ(stamp_collections::RecordsOf("BESTAND"), entries);
        EXPECT_EQ(OwnerBytes(), owner);
    }
    EXPECT_EQ(FileBytes(scratch_.Path() / "BESTAND.txt"), "   100\r\n   200\r\n");
}

}  // namespace
