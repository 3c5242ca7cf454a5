#!/usr/bin/env bash
# A real editor as the language server's client: headless Neovim with the
# snippet of editors/neovim opens a script with an error, and shows the
# diagnostic, a hover and a completion that tessel lsp sent.
#   neovim_client_test.sh SOURCE_DIR TESSEL_PROGRAM_DIR
set -euo pipefail
source_dir=$1
export PATH="$2:$PATH"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '1 OP_DUP FOO\nOP_CHECKSIG\n' >"$scratch/broken.script"
export TESSEL_TEST_FILE="$scratch/broken.script" TESSEL_TEST_REPORT="$scratch/report" HOME="$scratch"
timeout 60 nvim --headless -u NONE -i NONE -n \
  -c "luafile $source_dir/editors/neovim/tessel.lua" -c "luafile $source_dir/tests/editors/neovim_client.lua"
expected="filetype tessel-script
diagnostic 0:9-12 Error parsing script: 1 OP_DUP FOO
hover OP_DUP (0x76): x -> x x
completion offers OP_CHECKSIG and CHECKSIG: true"
if [ "$(cat "$scratch/report")" != "$expected" ]; then
  echo "Neovim reported:"; cat "$scratch/report"
  echo "expected:"; echo "$expected"
  exit 1
fi
