-- Tessel in Neovim (0.7 or later): file types, the language server and,
-- with the nvim-dap plugin installed, the debug adapter. Put this file in
-- ~/.config/nvim/plugin/ or load it from init.lua.
local filetypes = { script = 'tessel-script', tsl = 'tessel', spend = 'tessel-spend' }

vim.api.nvim_create_autocmd({ 'BufRead', 'BufNewFile' }, {
  pattern = { '*.script', '*.tsl', '*.spend' },
  callback = function(args)
    vim.bo[args.buf].filetype = filetypes[vim.fn.fnamemodify(args.file, ':e')]
  end,
})

local client_id
vim.api.nvim_create_autocmd('FileType', {
  pattern = { 'tessel-script', 'tessel', 'tessel-spend' },
  callback = function(args)
    vim.bo[args.buf].commentstring = '# %s'
    local config = {
      name = 'tessel',
      cmd = { 'tessel', 'lsp' },
      root_dir = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ':p:h'),
    }
    if vim.lsp.start then
      vim.lsp.start(config, { bufnr = args.buf })
    else
      -- Neovim 0.7: one server for every Tessel buffer.
      client_id = client_id or vim.lsp.start_client(config)
      vim.lsp.buf_attach_client(args.buf, client_id)
    end
  end,
})

local ok, dap = pcall(require, 'dap')
if ok then
  dap.adapters.tessel = { type = 'executable', command = 'tessel', args = { 'dap' } }
  local debug_this_file = {
    { type = 'tessel', request = 'launch', name = 'Debug this file', program = '${file}', stopOnEntry = true },
  }
  dap.configurations['tessel-script'] = debug_this_file
  dap.configurations['tessel'] = debug_this_file
end
