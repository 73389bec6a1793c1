#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, play and test. Safe to run again:
# it only asks apt for what is missing. clang comes with its sanitizer runtimes (libclang-rt), which
# a new machine does not get with it when recommended packages are left out.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libimgui-dev libstb-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev
  libgl-dev libopengl-dev libegl-dev libgles-dev libgl1-mesa-dri mesa-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core glslang-tools
  clang libclang-rt-14-dev libfuzzer-14-dev sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
