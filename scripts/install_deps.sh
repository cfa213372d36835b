#!/usr/bin/env bash
# Installs what building and testing vcost_mx needs, only what is missing.
set -euo pipefail
need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v make >/dev/null 2>&1 || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
"$(dirname "$0")/apt_install.sh" ${need[@]+"${need[@]}"}
