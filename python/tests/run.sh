#!/usr/bin/env bash
# Tests the Python package as a user gets it: makes the wheels
# (scripts/build_wheels.sh, which builds the programs only when missing),
# installs the Linux wheel into a fresh virtual environment with no package
# index, and runs the tests with pytest there. The environment sees Debian's
# pytest, pandas and matplotlib (--system-site-packages), never the source
# folder's module.
# Usage: python/tests/run.sh [pytest options...]
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/build_wheels.sh
venv=build-wheels/venv
rm -rf "$venv"
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/python" -m pip install --quiet --no-index build-wheels/vcost_mx-*-py3-none-manylinux*.whl
cd python/tests
VCOST_MX_SOURCE=$OLDPWD VCOST_MX_WHEELS=$OLDPWD/build-wheels MPLBACKEND=Agg \
  "$OLDPWD/$venv/bin/python" -m pytest -q -p no:cacheprovider "$@"
