-- Driven by neovim_client_test.sh: opens $TESSEL_TEST_FILE with the
-- editors/neovim snippet loaded, waits for the language server's
-- diagnostics, then asks for a hover and a completion, and writes what
-- came back to $TESSEL_TEST_REPORT, one line each.
local report = {}
local function finish()
  local out = io.open(os.getenv('TESSEL_TEST_REPORT'), 'w')
  out:write(table.concat(report, '\n') .. '\n')
  out:close()
  vim.cmd('qa!')
end

vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('TESSEL_TEST_FILE')))
local buf = vim.api.nvim_get_current_buf()
table.insert(report, 'filetype ' .. vim.bo[buf].filetype)
if not vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20) then
  table.insert(report, 'no diagnostics')
  return finish()
end
local d = vim.diagnostic.get(buf)[1]
table.insert(report, string.format('diagnostic %d:%d-%d %s', d.lnum, d.col, d.end_col, d.message))

local client = vim.lsp.get_active_clients()[1]
local place = { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = 0, character = 3 } }
local hover = client.request_sync('textDocument/hover', place, 5000, buf)
table.insert(report, 'hover ' .. (hover and hover.result and hover.result.contents.value or 'none'))
local completion = client.request_sync('textDocument/completion', place, 5000, buf)
local offered = 0
for _, item in ipairs(completion and completion.result or {}) do
  if item.label == 'OP_CHECKSIG' or item.label == 'CHECKSIG' then
    offered = offered + 1
  end
end
table.insert(report, 'completion offers OP_CHECKSIG and CHECKSIG: ' .. tostring(offered == 2))
finish()
