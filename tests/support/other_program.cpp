/*
 * Forks a child that opens the pair through the engine and reports the outcome as one byte over a
 * pipe. The constructor waits for that byte, so Holding() is settled once the object exists.
 */
#include "tests/support/other_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/db.h"
#include "records/stamp_dictionary.h"

namespace testing_program {

OtherProgramHolding::OtherProgramHolding(const std::string& base) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        const std::string data = base + ".ZBK", index = base + ".IDX";
        OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
        uint16_t handle = 0;
        const char answer = DbOpenPair(kStampDictionaryId, &request, &handle) == kDbOk ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        // Sleeps with the pair open until the destructor kills it; the child never returns into
        // the test.
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies unanswered ends the read instead of
    // blocking it.
    close(ready[1]);
    char answer = 'n';
    if (pid_ > 0 && read(ready[0], &answer, 1) == 1) holding_ = answer == 'y';
    close(ready[0]);
}

OtherProgramHolding::~OtherProgramHolding() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

}  // namespace testing_program
