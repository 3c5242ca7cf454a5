// Starts `tessel lsp` for the three document types and runs `tessel dap`
// for debug sessions of type "tessel". Everything else comes from the tool.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function tesselProgram() {
  return vscode.workspace.getConfiguration('tessel').get('path') || 'tessel';
}

function activate(context) {
  client = new LanguageClient(
    'tessel',
    'Tessel',
    { command: tesselProgram(), args: ['lsp'] },
    {
      documentSelector: [
        { scheme: 'file', language: 'tessel-script' },
        { scheme: 'file', language: 'tessel' },
        { scheme: 'file', language: 'tessel-spend' },
      ],
    });
  client.start();
  context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory('tessel', {
    createDebugAdapterDescriptor() {
      return new vscode.DebugAdapterExecutable(tesselProgram(), ['dap']);
    },
  }));
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
