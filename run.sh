#!/usr/bin/env bash
# Sets up, builds (Release) and starts Velmaro; arguments go to the program
# (a collection to open, --help, --version).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
exec build/velmaro "$@"
