// Starts `vcost_mx --lsp` for VORN control files. Everything else is the
// server's and the language client's: the client hands the server the
// settings section vcost_mx (runtime, agents, rate, itnOverride, path) in
// initializationOptions, and again through its configuration synchronisation
// (workspace/didChangeConfiguration) at start and on every change.
'use strict';

const path = require('path');
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const settings = vscode.workspace.getConfiguration('vcost_mx');
  // vcost_mx.path, or the program this package bundles in bin/.
  const command =
    (settings.get('path') || '').trim() ||
    context.asAbsolutePath(path.join('bin', process.platform === 'win32' ? 'vcost_mx.exe' : 'vcost_mx'));
  const server = { command, args: ['--lsp'], transport: TransportKind.stdio };
  client = new LanguageClient('vcost_mx', 'vcost_mx', { run: server, debug: server }, {
    // The control files, and the text files a control file names that the
    // server reads: observation data files and the abandonment schedule
    // (named *.dat in practice) and external observation data files (*.csv).
    // The server reads a named file from the editor's text where it is open,
    // so an unsaved edit there shows at once in the control file's findings.
    // A selector cannot follow the names inside a control file; these kinds
    // cover the files it reads without handing the server every document.
    // Any named file outside them (or not open) is read from disk as saved.
    // Templates, instruction and model files are named but never read.
    documentSelector: [
      { scheme: 'file', language: 'vorn' },
      { scheme: 'file', pattern: '**/*.{[cC][sS][vV],[dD][aA][tT]}' },
    ],
    initializationOptions: () => ({ vcost_mx: vscode.workspace.getConfiguration('vcost_mx') }),
    synchronize: { configurationSection: 'vcost_mx' },
  });
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
