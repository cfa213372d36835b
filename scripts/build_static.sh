#!/usr/bin/env bash
# Builds the statically linked Linux program (VCOST_STATIC), the one the
# .tar.gz and the Linux VS Code package hold: it loads no library at run time,
# so it starts on any x86-64 Linux, old C and C++ libraries included. Only the
# program is built, in a build folder of its own (build-static/ unless
# --build-dir is given), installing what is missing first.
# `cd build-static && cpack` then makes the .tar.gz, its program stripped.
# Usage: scripts/build_static.sh [--build-dir FOLDER] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-static
if [ "${1-}" = --build-dir ]; then
  dir=${2:?}
  shift 2
fi
need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v make >/dev/null 2>&1 || need+=(make)
# g++ brings the static C and C++ libraries (libc6-dev, libstdc++-dev).
command -v g++ >/dev/null 2>&1 || need+=(g++)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVCOST_STATIC=ON -DVCOST_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)" --target vcost_mx
echo "built $dir/vcost_mx"
