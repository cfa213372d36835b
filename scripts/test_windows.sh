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
./scripts/build_windows.sh -DVCOST_WERROR=ON

# A Wine prefix of the build's own, made once; no window, no downloads.
export WINEPREFIX="$PWD/build-win/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1 || true
ctest --test-dir build-win --output-on-failure -j"$(nproc)"
wineserver -k >/dev/null 2>&1 || true  # leave no Wine process behind
