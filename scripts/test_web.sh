#!/usr/bin/env bash
# Builds the web page with warnings as errors and tests it against the Linux
# build of vcost_mx (build-native-web/, a release build of its own):
#  - the number syntax's unit tests compiled to WebAssembly, run in Node.js:
#    the web build's conversions (its own floating-point <charconv>) read
#    every number as the other builds do;
#  - every end-to-end case of tests/cases through the WebAssembly module in
#    Node.js: the text byte for byte as expected, the JSON as the Linux
#    build prints it; and the module's answer to which names are control
#    files';
#  - the page's checks of its fields against the tool in the WebAssembly
#    module: what the page takes the tool reads as the same number, what the
#    page refuses the tool refuses or reads otherwise (a decimal comma);
#  - the page's count of lines and columns and its making of a fix's edits,
#    in Node.js, against the tool's rule (a column is a UTF-8 sequence);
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

export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
gtest=/usr/src/googletest/googletest
em++ -std=c++20 -O2 -fwasm-exceptions -Isrc/platform/web -Isrc -isystem build-web/host-include \
  -I"$gtest/include" -I"$gtest" "$gtest/src/gtest-all.cc" "$gtest/src/gtest_main.cc" tests/text/numbers_test.cpp \
  build-web/libvcost_core.a -sALLOW_MEMORY_GROWTH=1 -o build-web/numbers_test.js
# Node.js's fetch does not read files: the module loads its .wasm from disk without it.
node --no-experimental-fetch build-web/numbers_test.js --gtest_brief=1

node web/tests/cases.mjs build-web/site tests/cases build-native-web/vcost_mx
node web/tests/engine.test.mjs build-web/site
node web/tests/fields.test.mjs build-web/site examples
node web/tests/columns.test.mjs
node web/tests/page.test.mjs build-web/site build-native-web/vcost_mx . build-web/screenshots
