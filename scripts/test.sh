#!/usr/bin/env bash
# Builds vcost_mx and its tests with warnings as errors and runs the whole
# test suite through CTest: unit tests, end-to-end cases, the JSON check, the
# example script, the packages and the language server in Neovim.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install_deps.sh
# The language server is also tested through Neovim's own LSP client.
command -v nvim >/dev/null 2>&1 || ./scripts/apt_install.sh neovim
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVCOST_WERROR=ON -DVCOST_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --no-tests=error
# The Python package: its wheels made (the static Linux and the Windows
# programs built when missing) and the Linux one tested in a fresh virtual
# environment.
./python/tests/run.sh
