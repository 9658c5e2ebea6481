#!/usr/bin/env bash
# Installs the Debian packages the build needs, once: packages already present are left alone, so running it
# again is quick and changes nothing. Non-interactive; uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-droid-fallback fonts-noto-color-emoji
  libsdl2-mixer-dev libsdl2-image-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
  libboost-dev libssl-dev libmsgpack-cxx-dev
  libtomlplusplus-dev libcli11-dev libspdlog-dev
  libdbus-1-dev dbus-daemon
  libbox2d-dev
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libglm-dev libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
  gnuplot-nox
  libhiredis-dev redis-server
  liburing-dev
)
# What scripts/package.sh needs beside: the man pages, dpkg-shlibdeps, and the checks of the packages.
if [ "${1:-}" = "--packaging" ]; then
  packages+=(help2man dpkg-dev fakeroot file appstream desktop-file-utils lintian)
fi
# A real window on a machine without a display, and a picture of it: Xvfb, xwd and ImageMagick.
if [ "${1:-}" = "--window" ]; then
  packages+=(xvfb x11-apps imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
