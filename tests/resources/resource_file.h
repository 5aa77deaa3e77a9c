// Reads one of the program's resource files from the source tree.
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

inline std::optional<std::string> ReadResourceFile(const std::string& name) {
    std::ifstream file(std::string(VELMARO_RESOURCES_DIR) + "/" + name, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
