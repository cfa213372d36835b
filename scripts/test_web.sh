#!/usr/bin/env bash
# Builds the web page with warnings as errors and tests it against the Linux
# build of vcost_mx (build-native-web/, a release build of its own):
#  - every end-to-end case of tests/cases through the WebAssembly module in
#    Node.js: the text byte for byte as expected, the JSON as the Linux
#    build prints it;
#  - the page in headless Chromium (Debian's), driven by Playwright, served
#    by python3 -m http.server; screenshots of each state land in
#    build-web/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build_web.sh -DVCOST_WERROR=ON
./scripts/install_deps.sh

jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
cmake -S . -B build-native-web -DCMAKE_BUILD_TYPE=Release -DVCOST_BUILD_TESTS=OFF
cmake --build build-native-web -j"$jobs"

node web/tests/cases.mjs build-web/site tests/cases build-native-web/vcost_mx
node web/tests/page.test.mjs build-web/site build-native-web/vcost_mx . build-web/screenshots
