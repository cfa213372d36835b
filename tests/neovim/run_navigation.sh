#!/usr/bin/env bash
# Opens a case's control file in a headless Neovim whose built-in LSP client
# runs the given language server, and checks the outline, a jump to a
# definition and the references it gets (tests/neovim/lsp_navigation.lua).
# Usage: tests/neovim/run_navigation.sh CASE_FOLDER -- SERVER_COMMAND [ARG...]
#   e.g. tests/neovim/run_navigation.sh tests/neovim/cases/navigation -- build/vcost_mx --lsp
# The case folder is copied to a scratch folder first, so the files it names
# are found beside the control file and nothing is written into the tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 3 ] || [ "$2" != "--" ]; then
  echo "usage: $0 CASE_FOLDER -- SERVER_COMMAND [ARG...]" >&2
  exit 2
fi
case_dir=$1
shift 2
# The server starts in the case's scratch folder: a relative program name
# is taken from here.
program=$1
shift
case $program in
  */*) [ "${program#/}" != "$program" ] || program="$PWD/$program" ;;
esac
set -- "$program" "$@"
command -v nvim >/dev/null 2>&1 || { echo "nvim not found: install Debian's package neovim" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$case_dir"/. "$work"/
export VCOST_NVIM_CASE="$work"
VCOST_NVIM_SERVER=$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1:]))' "$@")
export VCOST_NVIM_SERVER
export HOME="$work"  # no user configuration, no shada, no swap files of the user's
timeout 120 nvim --headless -u NONE -i NONE -n --noplugin -c "luafile $here/lsp_navigation.lua" </dev/null
