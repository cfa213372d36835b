#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test vcost_mx
# (only what is missing), then configures and builds the release binary.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
