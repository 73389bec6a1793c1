#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# checks every scene file and runs every test (unit tests and scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug-asan >/dev/null
cmake --build build/debug-asan -j"$(nproc)"
export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build/debug-asan --output-on-failure -j"$(nproc)"
