#!/usr/bin/env bash
# The single list of Debian packages that building, testing, benchmarking and the
# demo need. Installs only what is missing; uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format
  liblua5.4-dev
  libssl-dev
  libcurl4-openssl-dev
  zlib1g-dev
  libzip-dev
  nlohmann-json3-dev
  libglm-dev
  libgmp-dev
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev
  python3
  libasio-dev
  socat
  libprotobuf-dev protobuf-compiler
  nginx-light
  libcpp-httplib-dev tmux
  curl                       # the reference client of the update benchmark
  clang libclang-rt-14-dev   # make fuzz: libFuzzer
  libbullet-dev              # 3D collision queries
  libbox2d-dev               # 2D rays and triggers
  libsndfile1-dev            # audio clips
  libfribidi-dev             # Arabic text ordering
  libcairo2-dev              # snapshots: triangles, images, PNG files
  libpango1.0-dev            # snapshots: text shaping (HarfBuzz), bidi, fonts (fontconfig)
  libjpeg62-turbo-dev        # snapshots: JPEG sprites
  fontconfig                 # finds the fonts below for Pango
  fonts-noto-core            # Latin, Cyrillic, Arabic, Thai faces of the update screen
  fonts-noto-cjk             # Chinese, Japanese, Korean faces
  slurmctld slurmd slurm-client munge  # the swarm's cluster test: a one-node Slurm
  ccache                     # optional: speeds up rebuilds when CMAKE_FLAGS names it
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "installing: ${missing[*]}"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
