#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, which also builds the fuzz targets from the same objects), runs the short forms of the
# fuzz targets (60 s each, two at a time) and of the kill test (10 rounds), then checks every
# scene file and runs every test (unit tests and scenarios, the monkey among them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug-asan >/dev/null
cmake --build build/debug-asan -j"$(nproc)"
export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
./scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-60}" --jobs 2
./tests/kill_test.sh --rounds "${KILL_ROUNDS:-10}"
ctest --test-dir build/debug-asan --output-on-failure -j"$(nproc)"
