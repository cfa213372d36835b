#!/usr/bin/env bash
# Builds vcost_mx with warnings as errors and runs the whole test suite:
# unit tests and end-to-end cases through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVCOST_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
