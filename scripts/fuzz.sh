#!/usr/bin/env bash
# Runs the libFuzzer targets of a sanitizer build, each on a corpus seeded from the shipped files.
#
#   scripts/fuzz.sh [--seconds N | --runs N] [--jobs J] [--build DIR] [TARGET...]
#
# --seconds N   each target runs N seconds (the CI form: 60)
# --runs N      each target runs N executions (the long form: 10000000)
# --jobs J      targets run J at a time (default 2)
# A crash, leak or sanitizer report stops that target, leaves the input in BUILD/fuzz/crashes/
# and makes the script exit 1. The last line of each target's log says how many runs it made.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60 runs=0 jobs=2 build=build/debug-asan
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; seconds=0; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_scene fuzz_scenario fuzz_data_files fuzz_store)

work="$build/fuzz"
mkdir -p "$work/crashes"

# Shipped files up to the input size limit; larger ones would only be cut short.
max_len=16384
seed() {  # seed TARGET FILE...
  local dir="$work/seeds/$1"; shift
  rm -rf "$dir"; mkdir -p "$dir"
  for f in "$@"; do
    [ "$(stat -c %s "$f")" -le $max_len ] && cp "$f" "$dir/$(echo "$f" | tr / _)"
  done
  return 0
}
seed fuzz_scene assets/scenes/*.json assets/levels/*.json tests/scenes/*.json \
  $(find assets/prefabs -name '*.json')
seed fuzz_scenario tests/scenarios/*.json assets/demo/*.json
seed fuzz_data_files assets/settings/*.json assets/sounds/*.json assets/materials/*.json \
  assets/textures/*.json assets/animations/*.json assets/timelines/*.json
printf '[{"title":"YOUR DAILY REWARD IS READY","text":"CLICK HERE TO CLAIM","due":"2026-12-24T10:00:00","silent":false}]\n' \
  > "$work/seeds/fuzz_data_files/notifications.json"
# The store's seed is a store the game itself wrote.
store_seed="$work/seeds/fuzz_store"
rm -rf "$store_seed" "$work/store-data"; mkdir -p "$store_seed"
SDL_AUDIODRIVER=dummy "$build/app/parkbuilder" --headless --scene MainMenu --frames 5 \
  --data-dir "$work/store-data" >/dev/null 2>&1
cp "$work/store-data/prefs.db" "$store_seed/prefs.db"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_target() {
  local target=$1 corpus="$work/corpus/$1" log="$work/$1.log"
  mkdir -p "$corpus"
  local limit=(-max_total_time="$seconds")
  [ "$runs" -gt 0 ] && limit=(-runs="$runs")
  if "$build/fuzz/$target" "${limit[@]}" -max_len=$max_len -rss_limit_mb=4096 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/crashes/$target-" \
      "$corpus" "$work/seeds/$target" >"$log" 2>&1; then
    echo "$target: $(grep -o 'number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*') runs in $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | grep -o 'in [0-9]* second' | grep -o '[0-9]*' || echo "$seconds") s"
  else
    echo "$target FAILED; see $log and $work/crashes/"; tail -40 "$log"; return 1
  fi
}

status=0
pids=()
for target in "${targets[@]}"; do
  run_target "$target" & pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1; pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
