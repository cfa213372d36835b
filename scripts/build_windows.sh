#!/usr/bin/env bash
# Cross-builds the Windows executable build-win/vcost_mx.exe (and its tests,
# unless -DVCOST_BUILD_TESTS=OFF is given) with MinGW-w64, installing what is
# missing first. `cd build-win && cpack` then makes the zip. With --target,
# only that target is built (--target vcost_mx: the program alone, as the VS
# Code package needs it), whatever the build folder is configured for.
# Usage: scripts/build_windows.sh [--target TARGET] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
target=()
if [ "${1-}" = --target ]; then
  target=(--target "${2:?}")
  shift 2
fi
need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v make >/dev/null 2>&1 || need+=(make)
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64-posix)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
# The zip holds the manual page as plain text, made with groff.
command -v groff >/dev/null 2>&1 || need+=(groff-base)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build-win -j"$(nproc)" ${target[@]+"${target[@]}"}
echo "built build-win/vcost_mx.exe"
