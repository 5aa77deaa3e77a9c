// Reading a whole file into memory, for the files a user hands the program.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

// False when the file cannot be opened or read to its end.
inline bool ReadWholeFile(const std::string& disk_name, std::string& bytes) {
    std::ifstream in(disk_name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
