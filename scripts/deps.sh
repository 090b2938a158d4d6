#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing.
# Idempotent: does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libstb-dev
  libfontconfig-dev fonts-dejavu-core
  libavformat-dev libavcodec-dev libswscale-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev libspdlog-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxtst-dev
  xvfb xauth libgl1-mesa-dri
  # a second compiler and standard library (`make libcxx`): one replay, one race with both
  clang libc++-dev libc++abi-dev
  # The package and its checks: `make package`, the metainfo, the desktop entry, the manual.
  dpkg-dev file appstream desktop-file-utils man-db groff-base
  gettext
  # the check of the include graph between the engine's modules
  python3
  # online races: UDP with reliable and unreliable channels
  libenet-dev
  # the online race's test over a network of its own (delay on tap devices, loss by rule)
  iproute2 vde2 nftables
)
# `deps.sh fuzz`: also the compiler and runtime of the libFuzzer harnesses (`make fuzz`).
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "deps.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "deps.sh: missing packages; run as root:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
