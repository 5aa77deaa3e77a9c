// Whether velmaro-check finds a collection in order; the test program
// names the checker in VELMARO_CHECK_PROGRAM.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace stamp_collections {

// velmaro-check's exit status for the pair `base`: 0 when it finds nothing.
inline int CheckExitStatus(const std::string& base) {
    const std::string command = std::string(VELMARO_CHECK_PROGRAM) + " '" + base + ".ZBK' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace stamp_collections
