#!/usr/bin/env bash
# Frame rate of every view in bench/views.json on two cores of software GL, as a cheap phone or
# a laptop without a GPU driver would draw it: 1280 x 720 in a window under Xvfb, then offscreen
# with glFinish per frame. The game and its X server share the two cores.
#
#   bench/render_views.sh [--only TEXT] [--render-scale 100|75|50|auto] [--frames N]
#
# BENCH_CORES picks the two cores (default 0,1); BUILD the build folder (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
cores="${BENCH_CORES:-0,1}"
views="${BUILD:-build/release}/bench/parkbuilder_views"
if [[ ! -x "$views" ]]; then
    echo "build it first: cmake --preset release && cmake --build build/release" >&2
    exit 2
fi
export LP_NUM_THREADS=2 GALLIUM_DRIVER=llvmpipe LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
echo "cores $cores of $(nproc); load: $(uptime | sed 's/.*load average/load average/')"
taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x720x24" \
    env SDL_VIDEODRIVER=x11 "$views" "$@"
echo
taskset -c "$cores" env SDL_VIDEODRIVER=offscreen "$views" "$@"
