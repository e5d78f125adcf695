#!/usr/bin/env bash
# Installs the Debian packages Tonmarra needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libfluidsynth-dev fluid-soundfont-gm
  libsdl2-dev
  abcmidi
  fonts-liberation2
  libgtest-dev libbenchmark-dev
  xdg-utils
  libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev
  librtmidi-dev
  jackd2 fluidsynth pulseaudio
  xvfb xauth openbox
  appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks about real-time limits; tests run it without them.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_cmd[@]}" debconf-set-selections
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
