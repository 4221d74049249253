#!/usr/bin/env bash
# Installs what is missing, builds Tonvale with its tests and benchmarks, and runs every test,
# those of the database backend against a throwaway PostgreSQL server (scripts/with-postgres.sh),
# which they then require. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test
TONVALE_REQUIRE_TEST_DATABASE=1 scripts/with-postgres.sh \
    ctest --test-dir build/test --output-on-failure -j "$(nproc)"
