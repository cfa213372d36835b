// The page's worker: the WebAssembly module runs here, so that the page never
// freezes while a large control file is read. It keeps the chosen files in
// the module's file system between runs.
//
// Messages in:  {type: 'files', files: [{name, bytes}]}
//               {type: 'run', id, args}
// Messages out: {type: 'ready'} | {type: 'failed', message}
//               {type: 'result', id, text, json, ms}

import { runArgs, writeFiles } from './engine.js';

/* global importScripts, createVcost */
importScripts('vcost_web.js');

let mod = null;
const pending = [];

// Runs the tool with every fault listed (--all-faults), the form's
// arguments after the option.
function run({ id, args }) {
  const started = performance.now();
  const result = runArgs(mod, ['--all-faults', ...args]);
  const ms = performance.now() - started;
  self.postMessage({ type: 'result', id, text: result.text, json: result.json, ms });
}

function handle(message) {
  if (message.type === 'files') {
    writeFiles(mod, message.files);
    self.postMessage({ type: 'files-written', id: message.id });
  } else if (message.type === 'run') {
    try {
      run(message);
    } catch (e) {
      self.postMessage({ type: 'failed', id: message.id, message: String(e && e.message ? e.message : e) });
    }
  }
}

self.onmessage = (event) => {
  if (mod === null) pending.push(event.data);
  else handle(event.data);
};

createVcost().then(
  (m) => {
    mod = m;
    self.postMessage({ type: 'ready' });
    while (pending.length > 0) handle(pending.shift());
  },
  (e) => self.postMessage({ type: 'failed', message: `The WebAssembly module did not load: ${e}` }),
);
