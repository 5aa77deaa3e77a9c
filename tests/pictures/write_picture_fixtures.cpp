// write-picture-fixtures DIR: the fixture files of every picture format,
// damaged copies included, into DIR.
#include <cstdio>
#include <exception>

#include "tests/pictures/picture_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-picture-fixtures DIR\n");
        return 2;
    }
    try {
        picture_fixtures::WriteAll(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write-picture-fixtures: %s\n", e.what());
        return 1;
    }
    return 0;
}
