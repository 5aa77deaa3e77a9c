/*
 * Forks a child that opens the pair, stores the entries asked for and answers with one byte over a
 * pipe. The constructor blocks on that byte, so the outcome is settled when it returns. The child
 * then sleeps in pause until the destructor kills it.
 */
#include "tests/support/other_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "engine/db.h"
#include "stamps/stamp_dictionary.h"

namespace testing_program {

namespace {

// Stamp `number` with Kennung "K" and Erhaltung '1'; the other fields empty.
bool StoreEntries(uint16_t handle, uint32_t entries) {
    for (uint32_t number = 1; number <= entries; ++number) {
        uint8_t bytes[kStampRecordLength] = {};
        std::memcpy(bytes, &number, sizeof number);
        bytes[4] = 'K';
        bytes[12] = '1';
        RecordBuffer record{0, bytes, kStampRecordLength, 0, 0};
        if (DbInsert(handle, &record) != kDbOk) return false;
    }
    return true;
}

}  // namespace

OtherProgramHolding::OtherProgramHolding(const std::string& base, uint32_t entries) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        const std::string data = base + ".ZBK", index = base + ".IDX";
        OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
        uint16_t handle = 0;
        const bool opened = DbOpenPair(kStampDictionaryId, &request, &handle) == kDbOk;
        const char answer = opened && StoreEntries(handle, entries) ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's write end still open, a child that dies before answering would leave the
    // read below waiting for good instead of at end of file.
    close(ready[1]);
    char answer = 'n';
    if (pid_ > 0 && read(ready[0], &answer, 1) == 1) holding_ = answer == 'y';
    close(ready[0]);
}

OtherProgramHolding::~OtherProgramHolding() {
    if (pid_ <= 0) return;
    // SIGKILL cannot be handled, so the child does not get to close the pair.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

}  // namespace testing_program
