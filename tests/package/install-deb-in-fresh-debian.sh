#!/usr/bin/env bash
# Installs the game's .deb into a brand-new minimal Debian 12 root and plays the installed game
# there: the headless demo (level 1 from a first start), the scene check, and a few frames in an
# offscreen window (the GL libraries). It proves that the package and the dependencies it names
# are all a fresh machine needs. Needs root (chroot and mounts), debootstrap and the network
# (apt fetches the dependencies), so it is not one of the ctest entries.
#
#   tests/package/install-deb-in-fresh-debian.sh [PACKAGE.deb]
#
# Without a package it builds one first (release preset, then cpack). The bare Debian root is
# kept as a tarball in $PARKBUILDER_DEBIAN_CACHE (default /var/cache/parkbuilder) for next time.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -ne 0 ]; then
  echo "needs root: it builds a Debian root with debootstrap and chroots into it" >&2
  exit 2
fi

deb="${1:-}"
if [ -z "$deb" ]; then
  cmake --preset release >/dev/null
  cmake --build build/release -j"$(nproc)"
  cpack --preset release >/dev/null
  deb=$(ls -t build/release/animal-park-builder_*.deb | head -n1)
fi
[ -f "$deb" ] || { echo "no package at $deb" >&2; exit 2; }
deb=$(realpath "$deb")

command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror="${mirror:-http://deb.debian.org/debian}"
cache="${PARKBUILDER_DEBIAN_CACHE:-/var/cache/parkbuilder}"
base="$cache/debian12-minbase.tar"
root=$(mktemp -d /tmp/parkbuilder-debian12.XXXX)

cleanup() {
  for m in dev/pts dev proc sys; do umount -l "$root/$m" 2>/dev/null || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

if [ -s "$base" ]; then
  tar -C "$root" -xf "$base"
else
  echo "making a minimal Debian 12 root (debootstrap, a few minutes)"
  mkdir -p "$cache"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { echo "debootstrap failed: see $cache/debootstrap.log" >&2; exit 1; }
  tar -C "$root" -cf "$base" .
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"

# Everything inside runs with a clean environment, as a fresh login would.
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

install -m 644 "$deb" "$root/tmp/"
echo "installing $(basename "$deb") with apt"
inside apt-get update -qq
inside env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null

failures=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
check "the game is on the PATH" inside sh -c 'command -v parkbuilder'
check "a menu entry" test -f "$root/usr/share/applications/animal-park-builder.desktop"
check "the icon at 48x48 and 256x256" test -f \
  "$root/usr/share/icons/hicolor/48x48/apps/animal-park-builder.png" -a -f \
  "$root/usr/share/icons/hicolor/256x256/apps/animal-park-builder.png"
check "every scene and prefab loads" inside parkbuilder --check-scenes
demo() {
  inside env SDL_AUDIODRIVER=dummy parkbuilder --headless | tee "$root/tmp/demo.txt"
  grep -q "passed" "$root/tmp/demo.txt"
}
check "the headless demo plays level 1 through" demo
window() {
  inside env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen parkbuilder --frames 30 \
    --data-dir /tmp/player --screenshot /tmp/window.png >/dev/null 2>&1
  test -s "$root/tmp/window.png"
}
check "a window draws (offscreen)" window

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the package installs and plays on a fresh Debian 12"
