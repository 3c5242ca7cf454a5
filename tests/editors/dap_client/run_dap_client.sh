#!/bin/sh
# Installs the debug adapter test client from its lock file into WORK and
# drives TESSEL's debug adapter with it.
#   run_dap_client.sh TESSEL WORK
set -eu
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$2"
cp "$here/package.json" "$here/package-lock.json" "$here/dap_client_test.js" "$2/"
cd "$2"
npm ci --no-audit --no-fund --loglevel=error >/dev/null
exec node dap_client_test.js "$1"
