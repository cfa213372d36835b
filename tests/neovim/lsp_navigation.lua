-- Neovim's built-in LSP client against the language server, for navigation
-- in a control file: the outline it gets (document symbols), a jump to a
-- definition made as a user makes it (the cursor on a name after a character
-- of two bytes, vim.lsp.buf.definition), and the references of that name.
-- Run by tests/neovim/run.sh --check navigation, which sets:
--   VCOST_NVIM_SERVER  the server's command line, a JSON list
--   VCOST_NVIM_CASE    a folder holding case.vrn and expected.json:
--                      {"sections": ["* control data", ...],          the top-level symbols
--                       "children": {"* parameter groups": ["hk", ...]}, names under a section
--                       "definition": {"line": 17, "after": "1000.0  ", "to": [12, 1]},
--                          the cursor put on line 17 just after the text "after" jumps to
--                          line 12, character 1 (from 1)
--                       "references": 7}                              places of that name, its definition included
-- Ends Neovim with status 0 when every check holds, 1 otherwise.
-- Written for Neovim 0.7 (vim.lsp.start_client, vim.lsp.buf.definition).

local timeout_ms = tonumber(vim.env.VCOST_NVIM_TIMEOUT_MS or "20000")

local function finish(status, text)
  io.stdout:write(text .. "\n")
  io.stdout:flush()
  if status == 0 then
    vim.cmd("qall!")
  else
    vim.cmd("cquit " .. status)
  end
end

local failures = {}
local function check(ok, what)
  if not ok then table.insert(failures, what) end
  return ok
end

local function wait_for(what, predicate)
  if not vim.wait(timeout_ms, predicate, 20) then
    table.insert(failures, "timed out waiting for " .. what)
    finish(1, "FAIL\n  " .. table.concat(failures, "\n  "))
  end
end

local function read_file(path)
  local f = assert(io.open(path, "rb"))
  local text = f:read("*a")
  f:close()
  return text
end

local ok, err = pcall(function()
  local cmd = vim.fn.json_decode(vim.env.VCOST_NVIM_SERVER)
  local dir = vim.env.VCOST_NVIM_CASE
  local control = dir .. "/case.vrn"
  local expected = vim.fn.json_decode(read_file(dir .. "/expected.json"))

  vim.cmd("edit " .. vim.fn.fnameescape(control))
  local bufnr = vim.api.nvim_get_current_buf()
  vim.bo[bufnr].filetype = "vorn"

  local exit_code
  local client_id = vim.lsp.start_client({
    name = "vcost_mx",
    cmd = cmd,
    root_dir = dir,
    on_exit = function(code) exit_code = code end,
  })
  if not check(client_id ~= nil, "the server did not start: " .. table.concat(cmd, " ")) then return end
  check(vim.lsp.buf_attach_client(bufnr, client_id), "the buffer could not be attached")
  local client = vim.lsp.get_client_by_id(client_id)
  wait_for("the server to initialize", function() return client.initialized end)
  local caps = client.server_capabilities or client.resolved_capabilities
  check(caps.documentSymbolProvider or caps.document_symbol, "no documentSymbolProvider")
  check(caps.definitionProvider or caps.goto_definition, "no definitionProvider")

  local uri = vim.uri_from_bufnr(bufnr)
  local reply = client.request_sync("textDocument/documentSymbol", { textDocument = { uri = uri } }, timeout_ms, bufnr)
  local symbols = reply and reply.result or {}
  local names = {}
  local by_name = {}
  for _, s in ipairs(symbols) do
    table.insert(names, s.name)
    by_name[s.name] = s
  end
  check(vim.deep_equal(names, expected.sections), "sections " .. vim.inspect(names))
  for section, children in pairs(expected.children) do
    local got = {}
    for _, c in ipairs((by_name[section] or {}).children or {}) do table.insert(got, c.name) end
    check(vim.deep_equal(got, children), section .. ": children " .. vim.inspect(got))
  end

  -- The jump as a user makes it: the client turns the cursor's bytes into
  -- the server's UTF-16 position and the answer back into bytes.
  local d = expected.definition
  local text = vim.api.nvim_buf_get_lines(bufnr, d.line - 1, d.line, false)[1]
  local at = text:find(d.after, 1, true)
  check(at ~= nil, "line " .. d.line .. " holds no " .. vim.inspect(d.after))
  local col = at - 1 + #d.after
  vim.api.nvim_win_set_cursor(0, { d.line, col })
  local position = vim.lsp.util.make_position_params()
  vim.lsp.buf.definition()
  wait_for("the jump to line " .. d.to[1], function() return vim.api.nvim_win_get_cursor(0)[1] == d.to[1] end)
  local cursor = vim.api.nvim_win_get_cursor(0)
  check(cursor[2] == d.to[2] - 1, "the jump landed on byte " .. cursor[2])

  position.context = { includeDeclaration = true }
  local refs = client.request_sync("textDocument/references", position, timeout_ms, bufnr)
  local places = refs and refs.result or {}
  check(#places == expected.references, #places .. " references, expected " .. expected.references)

  vim.lsp.stop_client(client_id)
  wait_for("the server to end", function() return exit_code ~= nil end)
  check(exit_code == 0, "the server ended with status " .. tostring(exit_code) .. " after shutdown and exit")
end)

if not ok then table.insert(failures, "error: " .. tostring(err)) end
if #failures > 0 then
  finish(1, "FAIL\n  " .. table.concat(failures, "\n  "))
else
  finish(0, "ok")
end
