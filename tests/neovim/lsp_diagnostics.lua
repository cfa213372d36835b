-- Neovim's built-in LSP client against a language server for a control
-- file: the diagnostics it holds are the expected findings at their lines
-- (and entries, with their codes and severities), a quick fix chosen through
-- the client's code action mends the buffer, and they clear once the buffer
-- is edited to a valid text, without saving.
-- Run by tests/neovim/run.sh, which sets:
--   VCOST_NVIM_SERVER  the server's command line, a JSON list
--   VCOST_NVIM_CASE    a folder holding case.vrn, mended.vrn and expected.json:
--                      {"diagnostics": [{"line": 3, "message": "...", "file": "obs.csv",
--                                        "severity": "warning", "code": "WC01", "columns": [7, 7]}, ...],
--                       "hover": "text the hover on line 1 holds",
--                       "fix": {"line": 4, "title": "Set NPARGP to 3", "preferred": true,
--                               "text": "the line once the fix is applied"}}
--                      Optional: "file", "severity" (else "error"), "code", "related" (the
--                      places the diagnostic relates, in the control file: [{"line": 15,
--                      "message": "..."}]), "columns" (the
--                      first and last character of the entry, from 1; else the range is not
--                      looked at), "hover", "fix" (a quick fix offered on that line of the
--                      control file; applied, the file must read clean), "typing": edits
--                      made one at a time in the buffer, as typing makes them (the client
--                      sends each as a change of a range), each followed by the lines of the
--                      control file's diagnostics it leaves:
--                      [{"from": [line, column], "to": [line, column], "text": "...",
--                        "faults": [line, ...]}, ...], lines and columns (characters) from 1,
--                      "to" (the end of the characters replaced, exclusive) defaulting to "from";
--                      "named_fix": {"file": "obs.csv", "line": 5, "text": "..."}: that line of
--                      a file the control file names is mended in the file's own buffer and
--                      saved; every diagnostic must clear, the control file left as it was.
--   A diagnostic with a code links to the code's entry in the page of faults
--   when the page is installed beside the server (../docs/faults.md).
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
  local original = vim.fn.readfile(control)
  local on_disk = read_file(control)
  -- The page of faults beside the server, whose entries its links name.
  local page = vim.fn.fnamemodify(cmd[1], ":p:h:h") .. "/docs/faults.md"
  local page_lines = vim.fn.filereadable(page) == 1 and vim.fn.readfile(page) or nil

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

  local severities = { error = vim.diagnostic.severity.ERROR, warning = vim.diagnostic.severity.WARN }
  for b, list in pairs(expected_by_buffer) do
    local got = vim.diagnostic.get(b)
    table.sort(got, function(x, y) return x.lnum < y.lnum or (x.lnum == y.lnum and x.message < y.message) end)
    table.sort(list, function(x, y) return x.line < y.line or (x.line == y.line and x.message < y.message) end)
    for i, e in ipairs(list) do
      local d = got[i]
      local where = (e.file or "case.vrn") .. " line " .. e.line
      check(d.lnum == e.line - 1, where .. ": diagnostic on line " .. (d.lnum + 1))
      check(d.message == e.message, where .. ": message " .. vim.inspect(d.message) .. ", expected " .. vim.inspect(e.message))
      check(d.severity == severities[e.severity or "error"], where .. ": severity " .. tostring(d.severity))
      check(d.source == "vcost_mx", where .. ": source " .. tostring(d.source))
      if e.columns then
        -- The client turned the server's UTF-16 range into bytes of the
        -- line; the entry's characters give the bytes it must have found.
        local text = (b == bufnr) and vim.api.nvim_buf_get_lines(b, e.line - 1, e.line, false)[1]
                     or vim.fn.readfile(dir .. "/" .. e.file)[e.line]
        local first = vim.str_byteindex(text, e.columns[1] - 1)
        local last = vim.str_byteindex(text, e.columns[2])
        check(d.col == first and d.end_col == last and d.end_lnum == d.lnum,
              where .. ": bytes " .. d.col .. "-" .. d.end_col .. ", expected " .. first .. "-" .. last)
      end
      if e.related then
        local lsp = d.user_data and d.user_data.lsp or {}
        local got_related = lsp.relatedInformation or {}
        check(#got_related == #e.related, where .. ": " .. #got_related .. " related places, expected " .. #e.related)
        for k, r in ipairs(e.related) do
          local g = got_related[k] or { location = { range = { start = {} } } }
          check(g.location.uri == vim.uri_from_bufnr(bufnr) and g.location.range.start.line == r.line - 1
                and g.message == r.message, where .. ": related place " .. vim.inspect(g))
        end
      end
      if e.code then
        check(d.code == e.code, where .. ": code " .. tostring(d.code) .. ", expected " .. e.code)
        if page_lines then
          local lsp = d.user_data and d.user_data.lsp or {}
          local href = lsp.codeDescription and lsp.codeDescription.href or ""
          local n = tonumber(href:match("faults%.md#L(%d+)$") or "")
          check(n ~= nil and page_lines[n] == "### " .. e.code,
                where .. ": the code's link " .. vim.inspect(href) .. " is not its entry in " .. page)
        end
      end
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

  if expected.typing then
    local function byte(line, column)
      local text = vim.api.nvim_buf_get_lines(bufnr, line - 1, line, false)[1] or ""
      return vim.str_byteindex(text, column - 1)
    end
    for i, step in ipairs(expected.typing) do
      local to = step.to or step.from
      vim.api.nvim_buf_set_text(bufnr, step.from[1] - 1, byte(step.from[1], step.from[2]),
                                to[1] - 1, byte(to[1], to[2]), vim.split(step.text, "\n", true))
      local want = table.concat(step.faults, ",")
      local got
      local function fault_lines()
        local lines = {}
        for _, d in ipairs(vim.diagnostic.get(bufnr)) do table.insert(lines, d.lnum + 1) end
        table.sort(lines)
        got = table.concat(lines, ",")
        return got == want
      end
      if not vim.wait(timeout_ms, fault_lines, 20) then
        check(false, "typing step " .. i .. ": faults on lines {" .. got .. "}, expected {" .. want .. "}; buffer: " ..
              vim.inspect(vim.api.nvim_buf_get_lines(bufnr, 0, -1, false)))
      end
    end
    -- Back to the faulty text, for what follows.
    vim.api.nvim_buf_set_lines(bufnr, 0, -1, false, original)
    wait_for("the diagnostics to come back after typing", all_counts_match)
  end

  local function all_clear()
    for b, _ in pairs(expected_by_buffer) do
      if #vim.diagnostic.get(b) ~= 0 then return false end
    end
    return #vim.diagnostic.get(bufnr) == 0
  end

  if expected.fix then
    -- The quick fix as a user takes it: the cursor on the entry, the code
    -- actions of the client, the one of that title chosen.
    local fix = expected.fix
    local on_line = vim.diagnostic.get(bufnr, { lnum = fix.line - 1 })
    check(#on_line > 0, "no diagnostic on line " .. fix.line .. " to fix")
    vim.api.nvim_win_set_cursor(0, { fix.line, on_line[1] and on_line[1].col or 0 })
    local offered
    local chosen = false
    vim.ui.select = function(items, _, on_choice)
      offered = {}
      for _, item in ipairs(items) do
        local action = item.action or item[2]  -- {client_id, action} before Neovim 0.10
        table.insert(offered, action.title)
        if action.title == fix.title and not chosen then
          chosen = true
          check(action.kind == "quickfix", fix.title .. ": kind " .. tostring(action.kind))
          check(action.isPreferred == fix.preferred, fix.title .. ": isPreferred " .. tostring(action.isPreferred))
          on_choice(item)
          return
        end
      end
      on_choice(nil)
    end
    vim.lsp.buf.code_action()
    wait_for("the code actions on line " .. fix.line, function() return offered ~= nil end)
    check(chosen, "no quick fix " .. vim.inspect(fix.title) .. " among " .. vim.inspect(offered))
    wait_for("the diagnostics to clear after the quick fix", all_clear)
    if fix.text then
      local line = vim.api.nvim_buf_get_lines(bufnr, fix.line - 1, fix.line, false)[1]
      check(line == fix.text, "line " .. fix.line .. " after the fix: " .. vim.inspect(line))
    end
    check(vim.bo[bufnr].modified, "the fix saved the buffer")
    check(read_file(control) == on_disk, "the fix changed the file on disk")
    -- Back to the faulty text, for the edit below.
    vim.api.nvim_buf_set_lines(bufnr, 0, -1, false, original)
    wait_for("the diagnostics to come back", all_counts_match)
  end

  if expected.named_fix then
    local fix = expected.named_fix
    local path = dir .. "/" .. fix.file
    local control_lines = vim.api.nvim_buf_get_lines(bufnr, 0, -1, false)
    local control_modified = vim.bo[bufnr].modified
    vim.cmd("hide edit " .. vim.fn.fnameescape(path))
    local named = vim.api.nvim_get_current_buf()
    check(vim.lsp.buf_attach_client(named, client_id), "the buffer of " .. fix.file .. " could not be attached")
    vim.api.nvim_buf_set_lines(named, fix.line - 1, fix.line, false, { fix.text })
    vim.cmd("silent write")
    wait_for("the diagnostics to clear after " .. fix.file .. " was mended and saved", all_clear)
    check(vim.fn.readfile(path)[fix.line] == fix.text, fix.file .. " was not saved")
    check(vim.deep_equal(vim.api.nvim_buf_get_lines(bufnr, 0, -1, false), control_lines), "the control file's buffer changed")
    check(vim.bo[bufnr].modified == control_modified, "the control file's buffer was saved or changed")
    check(read_file(control) == on_disk, "the control file on disk changed")
    vim.cmd("buffer " .. bufnr)
  end

  -- Mend the text in the buffer only: the server reads the editor's text.
  vim.api.nvim_buf_set_lines(bufnr, 0, -1, false, mended)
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
