#!/usr/bin/env bash
# Builds vcost_mx as a static web page in build-web/site/: index.html, the
# WebAssembly module and its loader, the page's script and worker (bundled
# with esbuild, uPlot included), its styles, and the documentation of faults
# that the page's codes link to (docs/faults.md rendered to
# docs/faults.html). Any static file server serves the folder as it is:
# python3 -m http.server --directory build-web/site
#
# Installs what is missing first: Debian's emscripten, fast_float and
# nlohmann-json headers, Node.js and npm, and Chromium for the page's tests;
# the page's npm packages come from the npm registry, as web/package-lock.json
# pins them. Further arguments go to CMake (scripts/test_web.sh passes
# -DVCOST_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v emcmake >/dev/null 2>&1 || need+=(emscripten)
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v make >/dev/null 2>&1 || need+=(make)
[ -f /usr/include/fast_float/fast_float.h ] || need+=(libfast-float-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
command -v node >/dev/null 2>&1 || need+=(nodejs)
command -v npm >/dev/null 2>&1 || need+=(npm)
command -v python3 >/dev/null 2>&1 || need+=(python3)
[ -x /usr/bin/chromium ] || need+=(chromium)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}

# Debian's emscripten runs its JavaScript tools with node and finds their
# modules (acorn) among Debian's, which a Node.js from elsewhere does not
# search by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build-web -j"$jobs"

(cd web && npm ci --no-audit --no-fund --loglevel=error)
rm -rf build-web/site
node web/build.mjs build-web build-web/site
