#!/usr/bin/env bash
# Installs the given Debian packages (through sudo when not root); does
# nothing when none is given.
set -euo pipefail
[ $# -eq 0 ] && exit 0
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
$sudo_cmd apt-get update
$sudo_cmd apt-get install -y --no-install-recommends "$@"
