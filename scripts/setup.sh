#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test vcost_mx (only
# what is missing), then configures and builds the release binary
# build/vcost_mx alone; scripts/test.sh builds the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVCOST_BUILD_TESTS=OFF
cmake --build build --target vcost_mx -j"$(nproc)"
