// The page's worker: the WebAssembly module runs here, so that the page never
// freezes while a large control file is read. It keeps the chosen files in
// the module's file system between runs.
//
// Requests (each answered by one message with its id, in the order asked):
//   {type: 'case-names', id, names}          -> value: [case name or null]
//   {type: 'files', id, files: [{name, bytes}]} -> value: null
//   {type: 'run', id, args}                  -> value: {text, json, ms}
// Answers: {type: 'answer', id, value} | {type: 'failed', id, message}
// Once, unasked: {type: 'ready'}, or {type: 'failed', message} when the
// module cannot be loaded.

import { caseNameOf, runArgs, writeFiles } from './engine.js';

/* global importScripts, createVcost */
importScripts('vcost_web.js');

let mod = null;
const pending = [];

function answer(message) {
  switch (message.type) {
    case 'case-names':
      return message.names.map((name) => caseNameOf(mod, name));
    case 'files':
      writeFiles(mod, message.files);
      return null;
    case 'run': {
      const started = performance.now();
      const { textWithoutPlanning, json } = runArgs(mod, message.args);
      return { text: textWithoutPlanning, json, ms: performance.now() - started };
    }
    default:
      throw new Error(`Unknown request ${message.type}`);
  }
}

function handle(message) {
  try {
    self.postMessage({ type: 'answer', id: message.id, value: answer(message) });
  } catch (e) {
    self.postMessage({ type: 'failed', id: message.id, message: String(e && e.message ? e.message : e) });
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
