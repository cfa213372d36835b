// The page: files and fields become a command line of vcost_mx, run in the
// worker; the one outcome comes back as the text the command line prints and
// its JSON object, and is shown as it is: the text in a preformatted block,
// the faults with their lines marked in the files, the planning rows as a
// chart and a table. No figure is computed or formatted here.

import { drawPlanningChart } from './chart.js';
import { filesFromDrop, filesFromInput } from './files.js';

const $ = (selector) => document.querySelector(selector);

const ui = {
  form: $('#form'),
  drop: $('#drop'),
  filesInput: $('#files'),
  folderInput: $('#folder'),
  fileListWrap: $('#file-list-wrap'),
  fileList: $('#file-list'),
  control: $('#control'),
  clearFiles: $('#clear-files'),
  runtime: $('#runtime'),
  agents: $('#agents'),
  rate: $('#rate'),
  itn: $('#itn'),
  planFrom: $('#plan-from'),
  planTo: $('#plan-to'),
  estimate: $('#estimate'),
  status: $('#status'),
  results: $('#results'),
  command: $('#command'),
  usage: $('#usage'),
  usageProblem: $('#usage-problem'),
  notCosted: $('#not-costed'),
  notCostedMessage: $('#not-costed-message'),
  faultsBlock: $('#faults-block'),
  faultsHeading: $('#faults-heading'),
  faults: $('#faults'),
  fileViews: $('#file-views'),
  report: $('#report'),
  planningBlock: $('#planning-block'),
  marks: $('#marks'),
  chart: $('#chart'),
  planningBody: $('#planning tbody'),
  saveJson: $('#save-json'),
};

const FIELDS = {
  runtime: ui.runtime,
  agents: ui.agents,
  rate: ui.rate,
  itn_override: ui.itn,
  '--agents': ui.planFrom,
};

// The chosen files by name (relative to the working folder), in the order chosen.
const files = new Map();
let lastResult = null;
let runCount = 0;
let filesVersion = 0;
let workerReady = false;
// Runs asked for and not yet answered, by id: their arguments and start.
const pendingRuns = new Map();

const worker = new Worker('worker.js');

function setStatus(text) {
  ui.status.textContent = text;
}

// ---- files ----------------------------------------------------------------

function isControlFile(name) {
  return /\.vrn$/i.test(name);
}

function showFiles() {
  ui.fileListWrap.hidden = files.size === 0;
  ui.fileList.textContent = '';
  for (const [name, file] of files) {
    const li = document.createElement('li');
    li.textContent = `${name} (${file.size.toLocaleString('en')} bytes)`;
    ui.fileList.append(li);
  }
}

function showControlChoices(preferred) {
  const previous = ui.control.value;
  ui.control.textContent = '';
  const names = [...files.keys()].filter(isControlFile);
  for (const name of names) {
    const option = document.createElement('option');
    option.value = name;
    option.textContent = name;
    ui.control.append(option);
  }
  if (preferred && names.includes(preferred)) ui.control.value = preferred;
  else if (names.includes(previous)) ui.control.value = previous;
}

// Hands every chosen file to the worker, which writes them into the
// module's file system for the runs that follow.
async function sendFiles() {
  const version = ++filesVersion;
  const list = [];
  for (const [name, file] of files) list.push({ name, bytes: new Uint8Array(await file.arrayBuffer()) });
  if (version !== filesVersion) return;
  worker.postMessage({ type: 'files', files: list }, list.map((f) => f.bytes.buffer));
}

async function addFiles(chosen) {
  if (chosen.length === 0) return;
  let newest = null;
  for (const { name, file } of chosen) {
    files.delete(name);  // a file chosen again moves to the end
    files.set(name, file);
    if (isControlFile(name)) newest = name;
  }
  showFiles();
  showControlChoices(newest);
  await sendFiles();
  if (ui.control.value) estimate();
}

ui.filesInput.addEventListener('change', async () => {
  await addFiles(filesFromInput(ui.filesInput));
  ui.filesInput.value = '';
});
ui.folderInput.addEventListener('change', async () => {
  await addFiles(filesFromInput(ui.folderInput));
  ui.folderInput.value = '';
});
ui.clearFiles.addEventListener('click', () => {
  files.clear();
  showFiles();
  showControlChoices(null);
  sendFiles();
  ui.results.hidden = true;
});
ui.control.addEventListener('change', () => estimate());

// Files may be dropped anywhere on the page.
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  ui.drop.classList.add('dragging');
});
document.addEventListener('dragleave', (event) => {
  if (event.target === document.documentElement || event.target === ui.drop) ui.drop.classList.remove('dragging');
});
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  ui.drop.classList.remove('dragging');
  await addFiles(await filesFromDrop(event.dataTransfer));
});

// ---- the command line -------------------------------------------------------

function caseName(controlFile) {
  return controlFile.replace(/\.vrn$/i, '');
}

function commandArgs() {
  const args = [];
  const from = ui.planFrom.value.trim();
  const to = ui.planTo.value.trim();
  if (from !== '' || to !== '') args.push('--agents', `${from}:${to}`);
  args.push(caseName(ui.control.value), ui.runtime.value.trim(), ui.agents.value.trim(), ui.rate.value.trim());
  const itn = ui.itn.value.trim();
  if (itn !== '') args.push(itn);
  return args;
}

function shellWord(word) {
  return /^[A-Za-z0-9_.:,\/+-]+$/.test(word) ? word : `'${word.replace(/'/g, "'\\''")}'`;
}

// ---- running --------------------------------------------------------------

function clearInvalid() {
  for (const input of Object.values(FIELDS)) input.removeAttribute('aria-invalid');
  ui.planTo.removeAttribute('aria-invalid');
}

function estimate() {
  clearInvalid();
  if (!ui.control.value) {
    setStatus('Choose the control file (.vrn) and the files it names first.');
    return;
  }
  // Only presence is checked here: the values are the tool's to judge.
  for (const input of [ui.runtime, ui.agents, ui.rate]) {
    if (input.value.trim() === '') {
      input.setAttribute('aria-invalid', 'true');
      input.focus();
      setStatus(`${input.labels[0].textContent} is needed.`);
      return;
    }
  }
  const id = ++runCount;
  const args = commandArgs();
  const started = performance.now();
  pendingRuns.set(id, { args, started, controlFile: ui.control.value });
  setStatus(workerReady ? 'Estimating…' : 'Loading the estimator…');
  ui.estimate.disabled = true;
  worker.postMessage({ type: 'run', id, args });
}

ui.form.addEventListener('submit', (event) => {
  event.preventDefault();
  estimate();
});

worker.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'ready') {
    workerReady = true;
    if (pendingRuns.size > 0) setStatus('Estimating…');
    return;
  }
  if (message.type === 'failed') {
    ui.estimate.disabled = false;
    setStatus(message.message);
    return;
  }
  if (message.type !== 'result') return;
  const run = pendingRuns.get(message.id);
  pendingRuns.delete(message.id);
  if (message.id !== runCount || !run) return;  // a later run replaces this one
  ui.estimate.disabled = false;
  showResult(message, run).then(() => {
    if (message.id !== runCount) return;
    const total = performance.now() - run.started;
    window.vcostLastRun = { id: message.id, runMs: message.ms, totalMs: total };
    ui.results.dataset.run = String(message.id);
    setStatus(`Done in ${Math.round(total)} ms, in this browser.`);
  });
};

// ---- showing the outcome ------------------------------------------------------

function show(element, on) {
  element.hidden = !on;
}

// The text the command line prints, and where its planning table begins.
const PLANNING_TABLE = '\n Planning table (';

function unquote(name) {
  return name.length >= 2 && name.startsWith('"') && name.endsWith('"') ? name.slice(1, -1) : name;
}

async function showResult(message, run) {
  const o = JSON.parse(message.json);
  lastResult = { json: message.json, caseName: caseName(run.controlFile) };
  ui.results.hidden = false;
  ui.results.dataset.outcome = o.outcome;
  // The worker lists every fault (--all-faults); a command line the tool
  // does not accept reads no file, and is shown as the form gave it.
  ui.command.textContent = ['vcost_mx', ...(o.outcome === 'usage' ? [] : ['--all-faults']), ...run.args]
    .map(shellWord)
    .join(' ');

  const text = message.text;
  const tableAt = o.outcome === 'report' && o.planning ? text.lastIndexOf(PLANNING_TABLE) : -1;
  ui.report.textContent = tableAt >= 0 ? text.slice(0, tableAt) : text;

  show(ui.usage, o.outcome === 'usage');
  show(ui.notCosted, o.outcome === 'not_costed');
  show(ui.faultsBlock, o.outcome === 'control_file_error' || o.outcome === 'open_failure');
  show(ui.planningBlock, tableAt >= 0);
  ui.faults.textContent = '';
  ui.fileViews.textContent = '';

  if (o.outcome === 'usage') showUsage(o.usage);
  if (o.outcome === 'not_costed') ui.notCostedMessage.textContent = o.error.message;
  if (o.outcome === 'control_file_error' || o.outcome === 'open_failure') await showFaults(o, message);
  if (tableAt >= 0) showPlanning(o.planning, text.slice(tableAt));
}

function showUsage(usage) {
  const input = FIELDS[usage.argument];
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    if (usage.argument === '--agents') ui.planTo.setAttribute('aria-invalid', 'true');
  }
  const label = input ? input.labels[0].textContent : null;
  const value = usage.value === null ? '' : ` (“${usage.value}”)`;
  ui.usageProblem.textContent = label
    ? `The value of ${usage.argument === '--agents' ? 'Plan agents from … to' : label}${value} is not accepted; the text below says what the tool takes.`
    : 'The command line is not accepted; the text below says what the tool takes.';
}

async function showFaults(o, message) {
  const list = Array.isArray(o.faults) && o.faults.length > 0 ? o.faults : [o.error];
  ui.faultsHeading.textContent = list.length === 1 ? 'Fault' : `Faults (${list.length}${o.faults_truncated ? ', the first of more' : ''})`;
  const byFile = new Map();
  list.forEach((fault, index) => {
    const li = document.createElement('li');
    const file = fault.file === null || fault.file === undefined ? null : unquote(fault.file);
    if (fault.line !== null && fault.line !== undefined) {
      const where = document.createElement('a');
      const anchor = `fault-${index}`;
      where.href = `#${anchor}`;
      where.className = 'where';
      where.textContent = `line ${fault.line}${file ? ` of ${file}` : ''}`;
      li.append(where, ': ');
      const key = file ?? o.inputs?.control_file;
      if (!byFile.has(key)) byFile.set(key, []);
      byFile.get(key).push({ line: fault.line, anchor, message: fault.message });
    }
    li.append(fault.message);
    ui.faults.append(li);
  });
  for (const [name, marks] of byFile) ui.fileViews.append(await fileView(name, marks));
}

const CONTEXT_LINES = 3;

// The lines of a chosen file around the marked ones, numbered, the marked
// lines highlighted.
async function fileView(name, marks) {
  const section = document.createElement('section');
  section.className = 'file-view';
  const heading = document.createElement('h4');
  heading.textContent = name;
  section.append(heading);
  const file = files.get(name) ?? files.get(name.replace(/^\.\//, ''));
  if (!file) {
    const p = document.createElement('p');
    p.textContent = 'This file is not among the files chosen.';
    section.append(p);
    return section;
  }
  const lines = (await file.text()).split('\n');
  const marked = new Map();
  for (const m of marks) {
    if (!marked.has(m.line)) marked.set(m.line, []);
    marked.get(m.line).push(m);
  }
  const shown = new Set();
  for (const line of marked.keys()) {
    for (let n = line - CONTEXT_LINES; n <= line + CONTEXT_LINES; ++n) if (n >= 1 && n <= lines.length) shown.add(n);
  }
  const pre = document.createElement('pre');
  pre.className = 'lines';
  let previous = 0;
  for (const n of [...shown].sort((a, b) => a - b)) {
    if (previous !== 0 && n !== previous + 1) pre.append(document.createTextNode('      …\n'));
    previous = n;
    const row = document.createElement(marked.has(n) ? 'mark' : 'span');
    row.className = 'line';
    row.dataset.line = String(n);
    if (marked.has(n)) {
      row.id = marked.get(n)[0].anchor;
      row.title = marked.get(n).map((m) => m.message).join('\n');
    }
    row.textContent = `${String(n).padStart(6)}  ${lines[n - 1].replace(/\r$/, '')}\n`;
    pre.append(row);
  }
  for (const line of marked.keys()) {
    if (line > lines.length) {
      const p = document.createElement('p');
      p.textContent = `Line ${line} is past the end of the file (${lines.length} lines).`;
      section.append(p);
    }
  }
  section.append(pre);
  return section;
}

// At most this many rows go into the table; the marked rows always do.
const TABLE_ROWS = 1000;

function showPlanning(rows, tableText) {
  // The figures as the command line prints them: the table's rows, in the
  // order of the JSON rows.
  const lines = tableText.split('\n');
  const head = lines.findIndex((l) => l.trimStart().startsWith('agents'));
  const rowLines = lines.slice(head + 2).filter((l) => l.trim() !== '');

  const { marks } = drawPlanningChart(ui.chart, rows);
  ui.marks.textContent = '';
  for (const mark of marks) {
    const li = document.createElement('li');
    li.dataset.mark = mark.key;
    li.dataset.agents = String(mark.row.agents);
    const fields = (rowLines[rows.indexOf(mark.row)] ?? '').trim().split(/\s+/);
    li.textContent = `${mark.label}: ${mark.row.agents} agents, cost ${fields[1] ?? ''} without mx starter, ${fields[3] ?? ''} minutes`;
    ui.marks.append(li);
  }

  ui.planningBody.textContent = '';
  const fragment = document.createDocumentFragment();
  rows.forEach((row, i) => {
    const markedRow = row.cheapest || row.fastest || row.fewest_agents_within_10_percent_of_fastest;
    if (i >= TABLE_ROWS && !markedRow) return;
    const tr = document.createElement('tr');
    if (markedRow) tr.className = 'marked';
    const fields = (rowLines[i] ?? '').trim().split(/\s+/);
    const words = (rowLines[i] ?? '').replace(/^\s*(\S+\s+){6}\S+/, '').trim();
    for (let k = 0; k < 7; ++k) {
      const cell = document.createElement(k === 0 ? 'th' : 'td');
      if (k === 0) cell.scope = 'row';
      cell.textContent = fields[k] ?? '';
      tr.append(cell);
    }
    const td = document.createElement('td');
    td.textContent = words;
    tr.append(td);
    fragment.append(tr);
  });
  ui.planningBody.append(fragment);
  if (rows.length > TABLE_ROWS) {
    const tr = document.createElement('tr');
    const td = document.createElement('td');
    td.colSpan = 8;
    td.textContent = `The first ${TABLE_ROWS} of ${rows.length} rows and the marked rows; the saved JSON holds them all.`;
    tr.append(td);
    ui.planningBody.append(tr);
  }
}

ui.saveJson.addEventListener('click', () => {
  if (!lastResult) return;
  const url = URL.createObjectURL(new Blob([lastResult.json], { type: 'application/json' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = `${lastResult.caseName.split('/').pop()}.vcost.json`;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
});
