// Starts `vcost_mx --lsp` for VORN control files and hands it the run
// settings (runtime, agents, rate, itn_override) from the user's settings.
'use strict';

const fs = require('fs');
const path = require('path');
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function config() {
  return vscode.workspace.getConfiguration('vcost_mx');
}

// The run settings as the server reads them: null where unset.
function runSettings() {
  const c = config();
  const value = (name) => {
    const v = c.get(name);
    return v === undefined ? null : v;
  };
  return { runtime: value('runtime'), agents: value('agents'), rate: value('rate'), itn_override: value('itn_override') };
}

// vcost_mx.path, or the program bundled in bin/.
function serverCommand(context) {
  const configured = (config().get('path') || '').trim();
  if (configured) return configured;
  const bundled = context.asAbsolutePath(path.join('bin', process.platform === 'win32' ? 'vcost_mx.exe' : 'vcost_mx'));
  if (process.platform !== 'win32') {
    // An unpacked .vsix need not keep the executable bit.
    try {
      fs.chmodSync(bundled, 0o755);
    } catch (e) {
      // Reported below when the program does not start.
    }
  }
  return bundled;
}

async function startClient(context) {
  const command = serverCommand(context);
  if (path.isAbsolute(command) && !fs.existsSync(command)) {
    vscode.window.showErrorMessage(`vcost_mx: ${command} does not exist; set vcost_mx.path to the vcost_mx program.`);
    return;
  }
  const executable = { command, args: ['--lsp'], transport: TransportKind.stdio };
  client = new LanguageClient(
    'vcost_mx',
    'vcost_mx',
    { run: executable, debug: executable },
    {
      // Control files, and observation data files open beside them: the
      // server reads the editor's text of both.
      documentSelector: [
        { scheme: 'file', language: 'vorn' },
        { scheme: 'file', pattern: '**/*.csv' },
      ],
      initializationOptions: { vcost_mx: runSettings() },
      synchronize: { configurationSection: 'vcost_mx' },
    },
  );
  try {
    await client.start();
  } catch (e) {
    vscode.window.showErrorMessage(`vcost_mx: the language server did not start (${command}): ${e.message || e}`);
  }
}

async function stopClient() {
  if (!client) return;
  const c = client;
  client = undefined;
  try {
    await c.stop();
  } catch (e) {
    // Already ended.
  }
}

async function activate(context) {
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      // A new program means a new server; other settings reach the running
      // one through workspace/didChangeConfiguration.
      if (event.affectsConfiguration('vcost_mx.path')) {
        await stopClient();
        await startClient(context);
      }
    }),
  );
  await startClient(context);
}

function deactivate() {
  return stopClient();
}

module.exports = { activate, deactivate };
