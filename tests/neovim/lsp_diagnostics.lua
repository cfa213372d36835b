-- Neovim's built-in LSP client against a language server for a control
-- file: the diagnostics it holds are the expected faults at their lines, and
-- they clear once the buffer is edited to a valid text, without saving.
-- Run by tests/neovim/run.sh, which sets:
--   VCOST_NVIM_SERVER  the server's command line, a JSON list
--   VCOST_NVIM_CASE    a folder holding case.vrn, mended.vrn and expected.json:
--                      {"diagnostics": [{"line": 3, "message": "...", "file": "obs.csv"}, ...],
--                       "hover": "text the hover on line 1 holds"}  ("file" and "hover" optional)
-- Ends Neovim with status 0 when every check holds, 1 otherwise.
-- Written for Neovim 0.7 (vim.lsp.start_client, vim.diagnostic).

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
  local mended = vim.fn.readfile(dir .. "/mended.vrn")
  local on_disk = read_file(control)

  vim.cmd("edit " .. vim.fn.fnameescape(control))
  local bufnr = vim.api.nvim_get_current_buf()
  vim.bo[bufnr].filetype = "vorn"

  local exit_code
  local client_id = vim.lsp.start_client({
    name = "vcost_mx",
    cmd = cmd,
    root_dir = dir,
    init_options = { vcost_mx = { runtime = 10, agents = 8, rate = 0.5 } },
    on_exit = function(code) exit_code = code end,
  })
  if not check(client_id ~= nil, "the server did not start: " .. table.concat(cmd, " ")) then return end
  check(vim.lsp.buf_attach_client(bufnr, client_id), "the buffer could not be attached")

  -- The buffers the expected diagnostics stand in: the control file's, or
  -- that of the file a fault names (made by the client, unloaded).
  local function buffer_of(file)
    if file == nil then return bufnr end
    return vim.uri_to_bufnr(vim.uri_from_fname(dir .. "/" .. file))
  end
  local expected_by_buffer = {}
  for _, e in ipairs(expected.diagnostics) do
    local b = buffer_of(e.file)
    expected_by_buffer[b] = expected_by_buffer[b] or {}
    table.insert(expected_by_buffer[b], e)
  end
  local function all_counts_match()
    for b, list in pairs(expected_by_buffer) do
      if #vim.diagnostic.get(b) ~= #list then return false end
    end
    return #vim.diagnostic.get(bufnr) == #(expected_by_buffer[bufnr] or {})
  end
  wait_for("the diagnostics of " .. #expected.diagnostics .. " faults", all_counts_match)

  for b, list in pairs(expected_by_buffer) do
    local got = vim.diagnostic.get(b)
    table.sort(got, function(x, y) return x.lnum < y.lnum or (x.lnum == y.lnum and x.message < y.message) end)
    table.sort(list, function(x, y) return x.line < y.line or (x.line == y.line and x.message < y.message) end)
    for i, e in ipairs(list) do
      local d = got[i]
      local where = (e.file or "case.vrn") .. " line " .. e.line
      check(d.lnum == e.line - 1, where .. ": diagnostic on line " .. (d.lnum + 1))
      check(d.message == e.message, where .. ": message " .. vim.inspect(d.message) .. ", expected " .. vim.inspect(e.message))
      check(d.severity == vim.diagnostic.severity.ERROR, where .. ": severity " .. tostring(d.severity))
      check(d.source == "vcost_mx", where .. ": source " .. tostring(d.source))
    end
  end

  if expected.hover then
    local client = vim.lsp.get_client_by_id(client_id)
    local reply = client.request_sync("textDocument/hover", {
      textDocument = { uri = vim.uri_from_bufnr(bufnr) },
      position = { line = 0, character = 0 },
    }, timeout_ms, bufnr)
    local value = reply and reply.result and reply.result.contents and reply.result.contents.value or ""
    check(value:find(expected.hover, 1, true) ~= nil, "hover " .. vim.inspect(value) .. " lacks " .. vim.inspect(expected.hover))
  end

  -- Mend the text in the buffer only: the server reads the editor's text.
  vim.api.nvim_buf_set_lines(bufnr, 0, -1, false, mended)
  local function all_clear()
    for b, _ in pairs(expected_by_buffer) do
      if #vim.diagnostic.get(b) ~= 0 then return false end
    end
    return #vim.diagnostic.get(bufnr) == 0
  end
  wait_for("the diagnostics to clear after the edit", all_clear)
  check(vim.bo[bufnr].modified, "the buffer was saved")
  check(read_file(control) == on_disk, "the file on disk changed")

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
