// Whole-file copies for the repair and the backups: a copy is written under
// a temporary name and takes its real name only when it is complete, so an
// incomplete copy never stands where a complete one is expected.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/db.h"

// Copies the file open in slot `from` into the file `to`, which is created
// or emptied.  `finish`, when given, works on the copy's slot after its
// last byte and before it closes.  On a failure `to` may be left behind.
using CopyFinish = std::function<EngineStatus(uint16_t copy)>;
[[nodiscard]] EngineStatus CopyToNewFile(uint16_t from, const std::string& to, const CopyFinish& finish = {});

[[nodiscard]] EngineStatus Rename(const std::string& from, const std::string& to);

// One copy to be made: `write` fills the file it is given.
struct FileCopy {
    std::function<EngineStatus(const std::string& file)> write;
    std::string target;
};
// The temporary name of a copy for `target`.
std::string TemporaryNameOf(const std::string& target);
// Writes every copy under its temporary name, then renames them onto their
// targets in order.  When a copy or a rename fails, every temporary and
// every target this call renamed is removed again.
[[nodiscard]] EngineStatus MakeAllOrNone(const std::vector<FileCopy>& copies);
