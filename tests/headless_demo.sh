#!/usr/bin/env bash
# The play command on a machine without a display: the demo plays the levels from a first start
# and ends on its table. Passes when the demo passed and the table says every level 1..LEVELS won.
#
#   tests/headless_demo.sh PARKBUILDER LEVELS
set -euo pipefail
binary=$1 levels=$2
out=$(SDL_AUDIODRIVER=dummy "$binary" --headless) || { echo "$out"; echo "the demo failed"; exit 1; }
echo "$out"
for level in $(seq 1 "$levels"); do
  if ! grep -Eq "^ +$level  won " <<<"$out"; then
    echo "the demo's table has no won row for level $level"
    exit 1
  fi
done
