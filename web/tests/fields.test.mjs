// The page's checks of its fields (src/fields.js) against the tool itself,
// run in the WebAssembly module on an example control file: every text the
// page takes, the tool takes as the same number; every text in the tool's
// number syntax that the page refuses, the tool refuses too (the ranges, the
// 32-bit whole numbers, the planned counts, the command line's length); and
// a text with a comma or a blank, which the page refuses, is not read by the
// tool as the number it shows. A few texts the tool reads are refused by the
// page on purpose; they are listed apart.
//
//   node web/tests/fields.test.mjs <site folder> <examples folder>

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { runTool } from '../src/engine.js';
import { ARGUMENT_WIDTH, FIELD_RULES, checkField, checkForm } from '../src/fields.js';

const [siteDir, examplesDir] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const createVcost = require(path.resolve(siteDir, 'vcost_web.js'));
const mod = await createVcost({ wasmBinary: readFileSync(path.join(siteDir, 'vcost_web.wasm')) });
const files = [{ name: 'estimation.vrn', bytes: readFileSync(path.join(examplesDir, 'estimation.vrn')) }];

const DEFAULTS = { runtime: '10', agents: '8', rate: '0.5', itn: '', planFrom: '', planTo: '' };
// The name of each field's argument in a usage outcome, and of its value
// among the outcome's inputs.
const ARGUMENT = { runtime: 'runtime', agents: 'agents', rate: 'rate', itn: 'itn_override', planFrom: '--agents', planTo: '--agents' };

// The form's fields as the tool's positional arguments and --agents, as
// typed (trimmed), whatever the page makes of them.
function toolArgs(v) {
  const args = [];
  if (v.planFrom.trim() !== '' || v.planTo.trim() !== '') args.push('--agents', `${v.planFrom.trim()}:${v.planTo.trim()}`);
  args.push('estimation', v.runtime.trim(), v.agents.trim(), v.rate.trim());
  if (v.itn.trim() !== '') args.push(v.itn.trim());
  return args;
}

function tool(values) {
  return JSON.parse(runTool(mod, { files, args: toolArgs(values) }).json);
}

// What the tool read for the field `key`: its value, or the planned counts'
// ends; undefined when its command line was not accepted.
function toolValue(o, key) {
  if (o.outcome === 'usage') return undefined;
  const planned = o.planning;
  if (key === 'planFrom') return planned ? planned[0].agents : null;
  if (key === 'planTo') return planned ? planned[planned.length - 1].agents : null;
  return o.inputs[ARGUMENT[key]];
}

const zeros = (n) => '0'.repeat(n);
// [field, text, whether the page takes it]: texts in the plain syntax, at
// the edges of each range.
const PLAIN = [
  ['runtime', '10', true], ['runtime', '0.5', true], ['runtime', '.5', true], ['runtime', '5.', true],
  ['runtime', '+2', true], ['runtime', '1e3', true], ['runtime', '2.5E-2', true], ['runtime', '1e308', true],
  ['runtime', '4.9e-324', true], ['runtime', '0', false], ['runtime', '-0', false], ['runtime', '-1', false],
  ['runtime', '1e-9999', false], ['runtime', '1e309', false], ['runtime', '1e10000', false], ['runtime', '', false],
  ['agents', '1', true], ['agents', '+8', true], ['agents', '08', true], ['agents', '2147483647', true],
  ['agents', '0', false], ['agents', '-3', false], ['agents', '2147483648', false], ['agents', '8.0', false],
  ['agents', '1e1', false], ['agents', '', false],
  ['rate', '0', true], ['rate', '-0', true], ['rate', '0.5', true], ['rate', '1e-9999', true],
  ['rate', `0.${zeros(ARGUMENT_WIDTH - 3)}5`, true],
  ['rate', '-0.01', false], ['rate', '1e-10000', false], ['rate', '1e400', false], ['rate', '', false],
  ['itn', '', true], ['itn', '0', true], ['itn', '12', true], ['itn', '2147483647', true],
  ['itn', '-1', false], ['itn', '3.5', false], ['itn', '2147483648', false],
];
// [from, to, whether the page takes them]
const PLANS = [
  ['', '', true], ['1', '40', true], ['5', '5', true], ['1', '100000', true], ['7', '100006', true],
  ['3', '1', false], ['0', '5', false], ['1', '100001', false], ['1', '', false], ['', '4', false], ['1.5', '4', false],
];
// Texts the tool reads in a way the page does not: split at a comma or a
// blank, or cut at the command line's length. [field, text, the page's message]
const SPLIT = [
  ['rate', '0,5', 'Rate: use a decimal point: 0.5'],
  ['runtime', '2,5', 'Run time: use a decimal point: 2.5'],
  ['runtime', '1 0', 'Run time: one number only, a number greater than 0'],
  ['agents', '1,000', 'Agents: a whole number of at least 1, written without a comma'],
  ['itn', '2,5', 'Iterations: a whole number of at least 0, or nothing, written without a comma'],
  ['rate', '1,5,2', 'Rate: a number of at least 0, written without a comma'],
  ['rate', 'cheap', 'Rate: a number of at least 0, not “cheap”'],
  ['rate', `0.${zeros(ARGUMENT_WIDTH - 2)}5`, `Rate: at most ${ARGUMENT_WIDTH} characters`],
];
// Texts the tool reads as a number that the page refuses: the exponent
// letters and forms of the control file's numbers are no form's.
const NARROWER = [['runtime', '1d3'], ['runtime', '1q3'], ['runtime', '1+3'], ['rate', '1e'], ['runtime', 'inf']];

let failed = 0;
let count = 0;
function check(ok, what) {
  ++count;
  if (!ok) {
    ++failed;
    console.error(`FAIL  ${what}`);
  }
}

for (const [key, text, takes] of PLAIN) {
  const values = { ...DEFAULTS, [key]: text };
  const page = checkField(FIELD_RULES[key], text);
  const got = toolValue(tool(values), key);
  const what = `${FIELD_RULES[key].label} ${JSON.stringify(text.length > 20 ? `${text.slice(0, 8)}…(${text.length})` : text)}`;
  check(page.ok === takes, `${what}: the page ${takes ? 'takes' : 'refuses'} it${page.ok ? '' : ` (${page.message})`}`);
  check((got !== undefined) === takes, `${what}: the tool ${takes ? 'takes' : 'refuses'} it too`);
  if (page.ok && got !== undefined) check(Object.is(got ?? null, page.value) || got === page.value, `${what}: the tool reads ${got}, the page ${page.value}`);
}

for (const [from, to, takes] of PLANS) {
  const values = { ...DEFAULTS, planFrom: from, planTo: to };
  const { errors, args } = checkForm(values, 'estimation');
  const o = tool(values);
  const what = `Plan agents ${JSON.stringify(from)} to ${JSON.stringify(to)}`;
  check((args !== null) === takes, `${what}: the page ${takes ? 'takes' : 'refuses'} it ${JSON.stringify(errors)}`);
  check((o.outcome !== 'usage') === takes, `${what}: the tool ${takes ? 'takes' : 'refuses'} it too`);
  if (args && o.outcome !== 'usage') {
    check(JSON.stringify(args) === JSON.stringify(toolArgs(values)), `${what}: the page's command line is the form's`);
    const planned = o.planning;
    check(from === '' ? !planned : planned[0].agents === Number(from) && planned.at(-1).agents === Number(to), `${what}: the tool plans those counts`);
  }
}

for (const [key, text, message] of SPLIT) {
  const values = { ...DEFAULTS, [key]: text };
  const page = checkField(FIELD_RULES[key], text);
  const got = toolValue(tool(values), key);
  const what = `${FIELD_RULES[key].label} ${JSON.stringify(text)}`;
  check(!page.ok && page.message === message, `${what}: the page says “${message}”, not “${page.message}”`);
  check(got === undefined || got !== Number(text.replace(',', '.')), `${what}: the tool does not read the number shown (it reads ${got})`);
}

for (const [key, text] of NARROWER) {
  check(!checkField(FIELD_RULES[key], text).ok, `${FIELD_RULES[key].label} ${JSON.stringify(text)}: the page refuses it`);
}

// The command line's length: the figures are checked with the control
// file's name, which may take most of it.
{
  const long = 'n'.repeat(250);
  const values = { ...DEFAULTS, rate: `0.${zeros(60)}5` };
  const page = checkForm(values, long);
  const o = JSON.parse(runTool(mod, { files: [{ name: `${long}.vrn`, bytes: files[0].bytes }], args: [long, '10', '8', values.rate] }).json);
  check(page.args === null && /^Rate: too long/.test(page.errors.rate ?? ''), `a long control file's name leaves no room for the rate: ${JSON.stringify(page.errors)}`);
  check(o.outcome === 'usage' || o.inputs.rate !== Number(values.rate), 'the tool does not read that rate');
  const short = checkForm(DEFAULTS, long);
  const fits = JSON.parse(runTool(mod, { files: [{ name: `${long}.vrn`, bytes: files[0].bytes }], args: short.args ?? [] }).json);
  check(short.args !== null && fits.outcome !== 'usage' && fits.inputs.rate === 0.5, 'with short figures the long name fits, and the tool reads them');
}

console.log(`${count - failed} of ${count} checks of the form's fields agree with the tool`);
process.exit(failed === 0 ? 0 : 1);
