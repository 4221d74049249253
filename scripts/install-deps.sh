#!/usr/bin/env bash
# Installs the Debian packages Tonvale needs to build, test and run, when any is missing.
# Further packages a script needs (the fuzzing compiler, say) can be given as arguments.
set -euo pipefail

packages=(
    g++ cmake ninja-build
    qt6-base-dev libsqlite3-dev libpq-dev postgresql
    libgtest-dev libbenchmark-dev
    libxml2-dev libxml2-utils fonts-dejavu-core poppler-utils
    desktop-file-utils appstream
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
fi
