// Quoted texts of scripts and transcripts: "..." with the escapes \n, \t,
// \" and \\.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Quote(std::string_view text);
// Reads a quoted text at the start of `input` and removes it from there;
// nothing when it is not a well-formed quoted text.
std::optional<std::string> Unquote(std::string_view& input);

}  // namespace platform
