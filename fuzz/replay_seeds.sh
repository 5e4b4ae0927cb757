#!/usr/bin/env bash
# Runs a libFuzzer program once on every seed of a folder, under the limits a fuzzing run sets:
#   replay_seeds.sh PROGRAM FOLDER
set -euo pipefail
program=$1
folder=$2
mapfile -t seeds < <(find "$folder" -type f | LC_ALL=C sort)
if ((${#seeds[@]} == 0)); then
  echo "no inputs under $folder" >&2
  exit 1
fi
# Standard input is empty: a fuzzed file name such as /dev/stdin must not wait for a terminal.
"$program" -rss_limit_mb=2048 -malloc_limit_mb=1024 "${seeds[@]}" </dev/null
echo "$(basename "$program"): ${#seeds[@]} inputs replayed"
