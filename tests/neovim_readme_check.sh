#!/usr/bin/env bash
# The README's Neovim setup, as printed there, in a headless Neovim: its Lua
# block is the whole init.lua, and the program it starts is the vcost_mx found
# on PATH (here only the given one). Opening the bundled estimation example
# attaches the client; K on the first line shows the hover with both costs
# (so the init_options reached the server), and the keys of the other
# features are mapped in the control file's buffer. Opening a control file
# with a fault shows it as a diagnostic on its line.
# Usage: neovim_readme_check.sh PROJECT_FOLDER PROGRAM
set -euo pipefail
project=$(cd "$1" && pwd)
program=$(realpath "$2")
command -v nvim >/dev/null 2>&1 || { echo "nvim not found: install Debian's package neovim" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/case"
ln -s "$program" "$work/bin/vcost_mx"
cp "$project/examples/estimation.vrn" "$work/case/"
# The example with the group of parameter hk3 misspelt.
sed 's/^\(hk3 .*\) hk /\1 hx /' "$project/examples/estimation.vrn" >"$work/case/faulty.vrn"
grep -q ' hx ' "$work/case/faulty.vrn" || { echo "FAILED: the faulty copy of the example was not made"; exit 1; }
# The first Lua block after the Neovim heading.
awk '/^\*\*Neovim\*\*/ { seen = 1 } seen && /^```lua$/ { inside = 1; next } inside && /^```$/ { exit } inside' \
  "$project/README.md" >"$work/init.lua"
[ -s "$work/init.lua" ] || { echo "FAILED: no Lua block after the README's Neovim heading"; exit 1; }

cat >"$work/check.lua" <<'EOF'
local failures = {}
local function fail(what) table.insert(failures, what) end
local function finish()
  for _, f in ipairs(failures) do io.stdout:write("FAILED: " .. f .. "\n") end
  if #failures == 0 then io.stdout:write("the README's Neovim setup: ok\n") end
  vim.cmd(#failures == 0 and "qall!" or "cquit!")
end

vim.cmd("edit estimation.vrn")
-- Attached, and on_attach has run once the server answered.
local function keys_mapped() return vim.fn.maparg("K", "n", false, true).buffer == 1 end
if not vim.wait(20000, function() return #vim.lsp.buf_get_clients(0) > 0 and keys_mapped() end, 50) then
  fail("no language client attached to estimation.vrn, or K is not mapped in its buffer")
  return finish()
end
-- The features' keys, mapped in this buffer alone.
for _, key in ipairs({ "K", "gra", "gO", "gd", "grr" }) do
  local map = vim.fn.maparg(key, "n", false, true)
  if map.buffer ~= 1 then fail(key .. " is not mapped in the control file's buffer") end
end
-- K on the first line: the server's hover with both costs.
vim.api.nvim_win_set_cursor(0, { 1, 0 })
local hover, float
vim.api.nvim_feedkeys("K", "x", false)
vim.wait(20000, function()
  for _, win in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(win).relative ~= "" then
      float = win
      hover = table.concat(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(win), 0, -1, false), "\n")
      return true
    end
  end
  return false
end, 50)
if float then vim.api.nvim_win_close(float, true) end
if not hover then
  fail("K on the first line showed no hover")
elseif not hover:find("Estimated cost without mx starter file: $1350.00", 1, true) then
  fail("the hover does not show the cost of the README's settings:\n" .. hover)
end

vim.cmd("edit faulty.vrn")
local found
vim.wait(20000, function()
  found = vim.diagnostic.get(0)
  return #found > 0
end, 50)
if #found == 0 then
  fail("no diagnostic in faulty.vrn")
elseif not (found[1].message:find('Unknown parameter group "hx"', 1, true) and found[1].lnum == 17) then
  fail("faulty.vrn's diagnostic is not the unknown group on line 18: " .. found[1].message)
end
finish()
EOF
cd "$work/case"
HOME=$work PATH="$work/bin:/usr/bin:/bin" timeout 120 \
  nvim --headless -u "$work/init.lua" -i NONE -n -c "luafile $work/check.lua" </dev/null
