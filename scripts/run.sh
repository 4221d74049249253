#!/usr/bin/env bash
# Installs what is missing, builds Tonvale, installs it with its reference data under
# $TONVALE_PREFIX (default ~/.local) and starts it. Arguments go to the program:
# "scripts/run.sh Pad" opens the tablet layout.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
prefix="${TONVALE_PREFIX:-$HOME/.local}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DTONVALE_BUILD_TESTS=OFF -DTONVALE_BUILD_BENCHMARKS=OFF
cmake --build build/release
cmake --install build/release
exec "$prefix/bin/tonvale" "$@"
