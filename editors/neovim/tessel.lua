-- Tessel in Neovim (0.8 or later): file types, the language server and,
-- with nvim-dap installed, the debug adapter. Put this file in
-- ~/.config/nvim/plugin/ or require it from init.lua.
vim.filetype.add({ extension = { script = 'tessel-script', tsl = 'tessel', spend = 'tessel-spend' } })

vim.api.nvim_create_autocmd('FileType', {
  pattern = { 'tessel-script', 'tessel', 'tessel-spend' },
  callback = function(args)
    vim.bo[args.buf].commentstring = '# %s'
    vim.lsp.start({
      name = 'tessel',
      cmd = { 'tessel', 'lsp' },
      root_dir = vim.fs.dirname(vim.api.nvim_buf_get_name(args.buf)),
    })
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
