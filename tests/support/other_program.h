// Another program that holds a stamp collection open, as a second copy of
// Velmaro would: a child process that opens the pair with the engine and
// keeps it until the object goes, when it is killed and reaped whatever the
// test did.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace testing_program {

class OtherProgramHolding {
public:
    // `base`: the pair's path without extension (.ZBK and .IDX are added).
    // The child first stores `entries` stamps, numbered from 1, and is
    // holding once they are acknowledged.
    explicit OtherProgramHolding(const std::string& base, uint32_t entries = 0);
    ~OtherProgramHolding();
    OtherProgramHolding(const OtherProgramHolding&) = delete;
    OtherProgramHolding& operator=(const OtherProgramHolding&) = delete;

    // True once the child has the pair open.
    bool Holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

}  // namespace testing_program
