#!/usr/bin/env bash
# Builds vcost_mx and its tests with warnings as errors and runs the whole
# test suite through CTest: unit tests, end-to-end cases, the JSON check, the
# example script and the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVCOST_WERROR=ON -DVCOST_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --no-tests=error
