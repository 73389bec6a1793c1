#!/usr/bin/env bash
# Long monkey runs: tests/scenarios/monkey.json played with other seeds and for longer.
#
#   tests/monkey.sh [--seeds FIRST-LAST] [--seconds S] [--jobs J] [--build DIR]
#
# Each seed plays S seconds of the game (default an hour) under the sanitizer build. A failing
# seed is printed with its log; the same seed plays the same presses again:
#   tests/monkey.sh --seeds 17-17 --seconds 3600
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=1-4 seconds=3600 jobs=2 build=build/debug-asan
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
work="$build/monkey"
mkdir -p "$work"
export SDL_AUDIODRIVER=dummy

play_seed() {
  local seed=$1 scenario="$work/monkey-$1.json" log="$work/monkey-$1.log"
  sed -e "s/\"seed\": [0-9]*/\"seed\": $seed/" -e "s/\"seconds\": [0-9.]*/\"seconds\": $seconds/" \
    tests/scenarios/monkey.json > "$scenario"
  if "$build/app/parkbuilder" --headless --scenario "$scenario" >"$log" 2>&1; then
    echo "monkey seed $seed: $seconds s played ($(grep -o '[0-9]* frames' "$log"))"
  else
    echo "monkey seed $seed FAILED (exit $?):"; tail -30 "$log"; return 1
  fi
}

first=${seeds%-*} last=${seeds#*-}
failed=0 pids=()
for seed in $(seq "$first" "$last"); do
  play_seed "$seed" & pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=$((failed + 1)); pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
runs=$((last - first + 1))
echo "monkey: $runs runs of $seconds s ($(awk "BEGIN { printf \"%.1f\", $runs * $seconds / 3600 }") h of play), $failed failed"
[ "$failed" -eq 0 ]
