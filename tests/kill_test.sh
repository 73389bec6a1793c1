#!/usr/bin/env bash
# Kill test: the game is killed (SIGKILL) at a random moment while it plays, round after round,
# and every preference write that had completed before the kill must be in the store afterwards;
# the store opens without damage and the game starts again on it.
#
#   tests/kill_test.sh [--rounds N] [--seed S] [--build DIR]
#
# Each round plays a scenario that writes a counter (each write is one step, and the game says
# when a step is done) between stretches of random play, and is killed after a random 0.3 to 6
# seconds. A failing round names its seed, which plays it again.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=10 seed=$RANDOM build=build/debug-asan
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
game="$build/app/parkbuilder"
work="$build/kill-test"
rm -rf "$work"; mkdir -p "$work"
export SDL_AUDIODRIVER=dummy
# A killed process leaves no leak report worth reading.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"

write_scenario() {  # write_scenario FILE SEED
  local steps="" i
  for i in $(seq 1 400); do
    steps+="{ \"setPref\": { \"KillWrites\": $i, \"KillText\": \"write $i\" } },"
    steps+="{ \"monkey\": { \"seed\": $(( $2 * 1000 + i )), \"seconds\": 0.5 } },"
  done
  cat > "$1" <<JSON
{ "description": "kill test round", "scene": 0, "frameTime": 0.0333333,
  "prefs": { "LevelOpened": 10 }, "steps": [ ${steps%,} ] }
JSON
}

query() { sqlite3 -readonly "$1/prefs.db" "$2" 2>/dev/null || true; }

failures=0
for round in $(seq 1 "$rounds"); do
  round_seed=$(( seed + round ))
  RANDOM=$round_seed
  data="$work/data-$round" scenario="$work/round-$round.json" log="$work/round-$round.log"
  write_scenario "$scenario" "$round_seed"
  "$game" --headless -v --scenario "$scenario" --data-dir "$data" --fresh-data >"$log" 2>&1 &
  pid=$!
  sleep "$(( RANDOM % 57 / 10 )).$(( RANDOM % 10 + 3 ))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The step before a "done" line is a write; the last such write must be there, or the next.
  done_steps=$(grep -c '^step [0-9]* done$' "$log" || true)
  completed=$(( (done_steps + 1) / 2 ))
  stored=$(query "$data" "SELECT value FROM prefs WHERE key = 'KillWrites'")
  text=$(query "$data" "SELECT value FROM prefs WHERE key = 'KillText'")
  integrity=$(sqlite3 -readonly "$data/prefs.db" "PRAGMA integrity_check" 2>&1 || true)
  problem=""
  if [ "$completed" -eq 0 ] && [ ! -e "$data/prefs.db" ]; then
    echo "kill test round $round: killed before the store was opened"
    continue
  fi
  if [ "$integrity" != "ok" ]; then
    problem="the store is damaged: $integrity"
  elif [ "$completed" -gt 0 ] && ! { [ "$stored" = "$completed" ] || [ "$stored" = "$(( completed + 1 ))" ]; }; then
    problem="$completed writes completed, the store holds KillWrites=$stored"
  elif [ "$completed" -gt 0 ] && [ "$text" != "write $stored" ] && [ "$text" != "write $(( stored + 1 ))" ]; then
    # One step writes KillText, then KillWrites, each its own write: a kill between them is fine.
    problem="KillText is \"$text\" beside KillWrites=$stored"
  elif ls "$data" | grep -q corrupt; then
    problem="the store was moved aside as damaged"
  elif ! "$game" --headless --scene MainMenu --frames 3 --data-dir "$data" >"$log.restart" 2>&1; then
    problem="the game did not start again on the store (see $log.restart)"
  elif grep -q '^error:' "$log.restart"; then
    problem="the restart logged an error: $(grep -m1 '^error:' "$log.restart")"
  fi
  if [ -n "$problem" ]; then
    echo "kill test round $round (seed $round_seed) FAILED: $problem"
    failures=$(( failures + 1 ))
  else
    echo "kill test round $round: killed after $completed completed writes, store holds $stored"
  fi
done
echo "kill test: $(( rounds - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
