#!/usr/bin/env bash
# Compiles all public headers of the engine in one translation unit with clang in C++20:
#   check_headers_clang.sh CLANGXX INCLUDE_DIR
set -euo pipefail
clangxx=$1
include=$2
for header in "$include"/velk/*.h; do
  printf '#include "velk/%s"\n' "$(basename "$header")"
done | "$clangxx" -std=c++20 -fsyntax-only -Wall -Wextra -x c++ -I "$include" -
