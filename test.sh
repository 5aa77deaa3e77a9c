#!/usr/bin/env bash
# Sets up, checks the formatting, builds (Release, warnings as errors) and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/check-format.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMARO_WERROR=ON
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
