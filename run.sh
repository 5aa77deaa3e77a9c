#!/usr/bin/env bash
# Sets up, builds (Release) and starts Velmaro.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [ -x build/velmaro ]; then
  exec build/velmaro "$@"
fi
echo "Built the engine, the window layer and the scenario runner (build/tools/velmaro-script/velmaro-script)."
echo "The program velmaro itself arrives with its main window and menu."
