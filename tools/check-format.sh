#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the repository differs from
# what clang-format makes of it with the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
differing=()
while IFS= read -r file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#differing[@]} -gt 0 ]; then
  echo "These files differ from .clang-format (run clang-format -i on them):"
  printf '  %s\n' "${differing[@]}"
  exit 1
fi
