#!/usr/bin/env bash
# Opens a case's control file in a headless Neovim whose built-in LSP client
# runs the given language server, and checks what the editor gets: the
# diagnostics it holds (tests/neovim/lsp_diagnostics.lua), or with
# `--check navigation` the outline, a jump to a definition and the
# references (tests/neovim/lsp_navigation.lua).
# Usage: tests/neovim/run.sh [--check diagnostics|navigation] CASE_FOLDER -- SERVER_COMMAND [ARG...]
#   e.g. tests/neovim/run.sh tests/neovim/cases/fake -- build-lsp/tests/vcost_fake_lsp_server
# The case folder is copied to a scratch folder first, so the files it names
# are found beside the control file and nothing is written into the tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=diagnostics
if [ "${1:-}" = "--check" ]; then
  check=${2:-}
  shift 2 || true
fi
if [ $# -lt 3 ] || [ "$2" != "--" ] || [ ! -f "$here/lsp_$check.lua" ]; then
  echo "usage: $0 [--check diagnostics|navigation] CASE_FOLDER -- SERVER_COMMAND [ARG...]" >&2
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
timeout 120 nvim --headless -u NONE -i NONE -n --noplugin -c "luafile $here/lsp_$check.lua" </dev/null
