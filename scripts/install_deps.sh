#!/usr/bin/env bash
# Installs what building and testing vcost_mx needs, only what is missing.
set -euo pipefail
need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v make >/dev/null 2>&1 || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
# The JSON output's schema test validates with Debian's python3-jsonschema.
/usr/bin/python3 -c 'import jsonschema' >/dev/null 2>&1 || need+=(python3 python3-jsonschema)
# examples/choose_agents.sh reads the JSON output with jq; its test runs it.
command -v jq >/dev/null 2>&1 || need+=(jq)
# The packages test asks `file` whether the .tar.gz's program is statically
# linked, and watches it start its reading thread with strace.
command -v file >/dev/null 2>&1 || need+=(file)
command -v strace >/dev/null 2>&1 || need+=(strace)
"$(dirname "$0")/apt_install.sh" ${need[@]+"${need[@]}"}
