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
# The Python package's wheels are made with Debian's python3-build (setuptools,
# wheel) and tested with python3-pytest in a virtual environment (python3-venv);
# its table and plot with python3-pandas and python3-matplotlib.
/usr/bin/python3 -c 'import build, setuptools, wheel' >/dev/null 2>&1 || need+=(python3-build python3-setuptools python3-wheel)
/usr/bin/python3 -c 'import pytest' >/dev/null 2>&1 || need+=(python3-pytest)
/usr/bin/python3 -c 'import ensurepip, venv' >/dev/null 2>&1 || need+=(python3-venv)
/usr/bin/python3 -c 'import pandas' >/dev/null 2>&1 || need+=(python3-pandas)
/usr/bin/python3 -c 'import matplotlib' >/dev/null 2>&1 || need+=(python3-matplotlib)
"$(dirname "$0")/apt_install.sh" ${need[@]+"${need[@]}"}
