// Every end-to-end case of tests/cases run through the WebAssembly module in
// Node.js, its folder copied into the module's in-memory file system: the
// text must equal the case's expected output byte for byte, as the Linux
// build's does. With a native binary given, the JSON object of the same
// command line with --json must equal the binary's as well.
//
//   node web/tests/cases.mjs <site folder> <cases folder> [native vcost_mx]

import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, lstatSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { runTool } from '../src/engine.js';

const [siteDir, casesDir, nativeBinary] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const createVcost = require(path.resolve(siteDir, 'vcost_web.js'));
const mod = await createVcost({ wasmBinary: readFileSync(path.join(siteDir, 'vcost_web.wasm')) });

// The arguments of a case: one a line, as bytes (some are not UTF-8).
function readArgs(file) {
  if (!existsSync(file)) return [];
  const bytes = readFileSync(file);
  const args = [];
  let start = 0;
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === 0x0a) {
      args.push(bytes.subarray(start, i));
      start = i + 1;
    }
  }
  if (start < bytes.length) args.push(bytes.subarray(start));
  return args;
}

// The files and folders under `dir`, with names relative to it.
function collect(dir, prefix = '', out = { files: [], dirs: [] }) {
  for (const name of readdirSync(dir)) {
    const full = path.join(dir, name);
    const rel = prefix === '' ? name : `${prefix}/${name}`;
    const st = lstatSync(full);
    if (st.isDirectory()) {
      out.dirs.push(rel);
      collect(full, rel, out);
    } else if (st.isFile()) {
      out.files.push({ name: rel, bytes: readFileSync(full) });
    }
  }
  return out;
}

// The options that stand before the case name (--agents takes the
// argument after it).
function leadingOptions(args) {
  const options = [];
  for (let i = 0; i < args.length; ++i) {
    const a = Buffer.from(args[i]).toString('latin1');
    if (!a.startsWith('--')) break;
    options.push(a);
    if (a === '--agents') ++i;
  }
  return options;
}

let failed = 0;
let count = 0;
for (const name of readdirSync(casesDir).sort()) {
  const dir = path.join(casesDir, name);
  if (!existsSync(path.join(dir, 'expected'))) continue;
  const args = readArgs(path.join(dir, 'args'));
  // A command given alone (--version) belongs to the command-line program,
  // not to the engine the page runs.
  if (args.length === 1 && Buffer.from(args[0]).toString('latin1') === '--version') continue;
  ++count;
  const expected = readFileSync(path.join(dir, 'expected'));
  let workdir = dir;
  if (existsSync(path.join(dir, 'workdir'))) {
    workdir = path.join(dir, readFileSync(path.join(dir, 'workdir'), 'utf8').trim());
  }
  const tree = collect(workdir);
  const run = runTool(mod, { ...tree, args });
  // The command line prints the JSON object when --json is among the
  // options before the case name (after it, the command line is refused).
  const json = leadingOptions(args).includes('--json');
  const printed = json ? Buffer.from(run.json, 'utf8') : Buffer.from(run.textBytes);
  if (Buffer.compare(printed, expected) !== 0) {
    ++failed;
    console.error(`${name}: the text differs from expected\n--- expected\n${expected}--- page\n${printed}---`);
    continue;
  }
  if (nativeBinary) {
    // xargs hands the arguments over as the bytes they are (some are not UTF-8).
    const jsonArgs = [Buffer.from('--json'), ...args];
    const argsFile = path.resolve(dir, 'args');
    const native = existsSync(argsFile)
      ? execFileSync('xargs', ['-d', '\\n', '-a', argsFile, path.resolve(nativeBinary), '--json'], { cwd: workdir })
      : execFileSync(path.resolve(nativeBinary), ['--json'], { cwd: workdir });
    const page = runTool(mod, { ...tree, args: jsonArgs });
    if (Buffer.compare(Buffer.from(page.json, 'utf8'), native) !== 0) {
      ++failed;
      console.error(`${name}: the JSON differs from the native build's\n--- native\n${native}--- page\n${page.json}---`);
    }
  }
}
console.log(`${count - failed} of ${count} cases as the Linux build prints them`);
process.exit(failed === 0 ? 0 : 1);
