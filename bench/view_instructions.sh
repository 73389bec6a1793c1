#!/usr/bin/env bash
# Instructions a frame of every view in bench/views.json costs in software GL, counted by
# valgrind's callgrind: the same figure on a quiet machine and a busy one, so two builds compare
# even when the wall clock cannot. "2-core" is the game's thread plus half of the rasteriser's
# two workers: what a frame takes on two cores of its own (the workers share out the pixels).
#
#   bench/view_instructions.sh [--only TEXT] [--render-scale 100|75|50] [--frames N]
#
# BUILD picks the build folder (default build/release); BENCH_JOBS how many views are counted at
# once (default 4; each runs about a hundred times slower than the game).
set -euo pipefail
cd "$(dirname "$0")/.."
views="$(realpath "${BUILD:-build/release}/bench/parkbuilder_views")"
only="" scale=100 frames=3
while [[ $# -gt 0 ]]; do
    case "$1" in
        --only) only="$2"; shift 2 ;;
        --render-scale) scale="$2"; shift 2 ;;
        --frames) frames="$2"; shift 2 ;;
        *) echo "usage: $0 [--only TEXT] [--render-scale 100|75|50] [--frames N]" >&2; exit 2 ;;
    esac
done
command -v valgrind > /dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=2 GALLIUM_DRIVER=llvmpipe LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=offscreen views work scale frames
"$views" --list --only "$only" > "$work/list"
cut -f1 "$work/list" | xargs -P "${BENCH_JOBS:-4}" -I{} sh -c \
    'valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
        --callgrind-out-file="$work/cg.{}.%p" "$views" --one {} --frames "$frames" --warm-up 3 \
        --render-scale "$scale" > /dev/null 2>&1' || true  # a view that fails shows 0
echo "instructions a frame (millions), render scale $scale %, $frames frames a view"
printf '| %-28s | %9s | %9s | %9s |\n' view main workers 2-core
printf '|%s|%s|%s|%s|\n' ------------------------------ ----------- ----------- -----------
while IFS=$'\t' read -r index name; do
    # Thread 1 is the game's own; the others are the rasteriser's (and the audio's, idle).
    read -r main others < <(awk '/^totals:/ { if (FILENAME ~ /-01$/) m += $2; else o += $2 }
        END { print m + 0, o + 0 }' "$work"/cg."$index".*-*)
    awk -v n="$name" -v m="$main" -v o="$others" -v f="$frames" 'BEGIN {
        printf "| %-28s | %9.1f | %9.1f | %9.1f |\n", n, m / f / 1e6, o / f / 1e6, (m + o / 2) / f / 1e6 }'
done < "$work/list"
