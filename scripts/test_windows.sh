#!/usr/bin/env bash
# Cross-builds vcost_mx for Windows with warnings as errors and runs the whole
# suite (unit tests, every end-to-end case and the Windows cases) against the
# Windows executables under Wine. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
command -v wine >/dev/null 2>&1 || need+=(wine)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}
./scripts/build_windows.sh -DVCOST_WERROR=ON -DVCOST_BUILD_TESTS=ON

# A Wine prefix of the build's own, made once; no window, no downloads.
export WINEPREFIX="$PWD/build-win/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1 || true
# One Wine server for the whole run rather than one started per test, and
# its services up before the first test: a program started while they start
# can stall. A test that stalls all the same, or whose program Wine fails to
# start (seen once in several runs of the suite: a failure after 0.03 s with no
# output at all, where the test takes 0.4 s), is run again, up to three times
# in all. A wrong output is wrong every time and still fails; the Linux and
# sanitizer runs of the same tests repeat nothing.
wineserver -p >/dev/null 2>&1 || true
wine build-win/vcost_mx.exe >/dev/null 2>&1 || true
ctest --test-dir build-win --output-on-failure -j"$(nproc)" --no-tests=error --repeat until-pass:3

# The zip as a user gets it: unpacked, the bundled example run from its
# examples folder prints the report that the Linux build prints, with CR LF.
(cd build-win && cpack -G ZIP >/dev/null)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
command -v unzip >/dev/null 2>&1 || ./scripts/apt_install.sh unzip
unzip -q "build-win/vcost_mx-$(sed -n 's/^project(vcost_mx VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-win64.zip" -d "$unpacked"
top=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d)
for f in vcost_mx.exe README.md vcost_mx.txt examples/estimation.vrn docs/faults.md; do
  [ -f "$top/$f" ] || { echo "the Windows zip lacks $f"; exit 1; }
done
# Its program is stripped (by cpack, with MinGW-w64's strip): no symbol
# table, no debugging sections.
x86_64-w64-mingw32-objdump -t -h "$top/vcost_mx.exe" > "$unpacked/headers"
if ! grep -qx 'no symbols' "$unpacked/headers" || grep -q ' \.debug_' "$unpacked/headers"; then
  echo "the Windows zip holds a program that is not stripped"
  exit 1
fi
(cd "$top/examples" && wine ../vcost_mx.exe estimation 10 8 0.5) | sed 's/\r$//' > "$unpacked/report"
if ! cmp -s "$unpacked/report" tests/cases/example_estimation/expected; then
  echo "the unpacked Windows zip does not print the example's report"
  diff "$unpacked/report" tests/cases/example_estimation/expected || true
  exit 1
fi
echo "Windows zip: unpacked, its program stripped, and ran the bundled example"
wineserver -k >/dev/null 2>&1 || true  # leave no Wine process behind
