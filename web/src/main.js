// The page: files and fields become a command line of vcost_mx, run in the
// worker; the one outcome comes back as its JSON object, with the text the
// command line prints for it, and is shown as it is: the text in a
// preformatted block, the faults and warnings with their lines and entries
// marked in the files and their fixes offered, the planning rows as a chart
// and a table. No figure is computed or formatted here, and nothing is read
// out of the text. A fix mends the page's copy of its file, which the user
// may save.

import { applyEdits } from './columns.js';
import { FIELDS, FORM_FIELDS, ui } from './elements.js';
import { FIELD_RULES, checkField, checkForm } from './fields.js';
import { filesFromDrop, filesFromInput } from './files.js';
import { chosenFile, renderFindings } from './render_findings.js';
import { renderPlanning } from './render_planning.js';
import { renderReport } from './render_report.js';
import { PageState } from './state.js';
import { WorkerClient } from './worker_client.js';

const state = new PageState();
const worker = new WorkerClient('worker.js');

function setStatus(text) {
  ui.status.textContent = text;
}

worker.ready.then(
  () => {
    if (state.runWaiting) setStatus('Estimating…');
  },
  (e) => {
    ui.estimate.disabled = false;
    setStatus(e.message);
  },
);

// ---- files ----------------------------------------------------------------

// Offers `blob` as a download named `name`.
function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function showFiles() {
  ui.fileListWrap.hidden = state.files.size === 0;
  ui.fileList.textContent = '';
  for (const [name, file] of state.files) {
    const li = document.createElement('li');
    li.textContent = `${name} (${file.size.toLocaleString('en')} bytes)`;
    const fixes = state.mended.get(name);
    if (fixes) {
      li.classList.add('mended');
      li.append(`, mended here: ${fixes.join('; ')} `);
      const save = document.createElement('button');
      save.type = 'button';
      save.className = 'save-mended';
      save.textContent = 'Save mended file';
      save.setAttribute('aria-label', `Save the mended ${name}`);
      save.addEventListener('click', () => download(file, name.split('/').pop()));
      li.append(save);
    }
    ui.fileList.append(li);
  }
}

function showControlChoices(preferred) {
  const previous = ui.control.value;
  ui.control.textContent = '';
  const names = state.controlFiles();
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
// module's file system for the runs that follow. A later call replaces one
// still reading its files.
let filesVersion = 0;
async function sendFiles() {
  const version = ++filesVersion;
  const list = [];
  for (const [name, file] of state.files) list.push({ name, bytes: new Uint8Array(await file.arrayBuffer()) });
  if (version !== filesVersion) return;
  await worker.writeFiles(list);
}

async function addFiles(chosen) {
  if (chosen.length === 0) return;
  state.addFiles(chosen);
  showFiles();
  // Which names are control files is the module's to say.
  const names = state.namesToAsk(chosen.map((c) => c.name));
  if (names.length > 0) {
    const status = ui.status.textContent;
    const loading = !worker.isReady;
    if (loading) setStatus('Loading the estimator…');
    try {
      state.learnCaseNames(names, await worker.caseNames(names));
    } catch (e) {
      setStatus(e.message);
      return;
    }
    if (loading) setStatus(status);
  }
  const newest = chosen.map((c) => c.name).filter((name) => state.isControlFile(name)).pop();
  showControlChoices(newest);
  try {
    await sendFiles();
  } catch (e) {
    setStatus(e.message);
    return;
  }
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
  state.clearFiles();
  showFiles();
  showControlChoices(null);
  // A worker that cannot write files has no module: `ready` has said so.
  sendFiles().catch(() => {});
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

// ---- running --------------------------------------------------------------

// The text of each field of the form, by its key in FIELD_RULES.
function fieldValues() {
  return Object.fromEntries(Object.entries(FORM_FIELDS).map(([key, f]) => [key, f.input.value]));
}

// Shows `message` beside the field `key`, and marks it; no message clears both.
function showFieldError(key, message) {
  const { input, error } = FORM_FIELDS[key];
  if (message) input.setAttribute('aria-invalid', 'true');
  else input.removeAttribute('aria-invalid');
  error.textContent = message ?? '';
  error.hidden = !message;
}

function clearInvalid() {
  for (const key of Object.keys(FORM_FIELDS)) showFieldError(key, null);
  for (const input of Object.values(FIELDS)) input.removeAttribute('aria-invalid');
}

// Checks the fields as a form does, before any run: shows every field's
// fault beside it and returns the command line's arguments, or null when
// some field is at fault.
function checkFields(caseName) {
  const { errors, args } = checkForm(fieldValues(), caseName);
  for (const key of Object.keys(FORM_FIELDS)) showFieldError(key, errors[key] ?? null);
  const keys = Object.keys(errors);
  if (keys.length === 0) return args;
  // What is shown is not for these fields: it goes, and so does a run still
  // working for fields as they were.
  state.dropRuns();
  ui.estimate.disabled = false;
  ui.results.hidden = true;
  FORM_FIELDS[keys[0]].input.focus();
  setStatus(keys.length === 1 ? errors[keys[0]] : `${keys.length} fields to mend: ${keys.map((k) => FIELD_RULES[k].label).join(', ')}.`);
  return null;
}

// A field marked at fault is checked again as it is typed in, so that its
// message goes once it is mended. A field is not judged when it is left: a
// message appearing then would move the button being pressed.
for (const [key, { input }] of Object.entries(FORM_FIELDS)) {
  input.addEventListener('input', () => {
    if (input.getAttribute('aria-invalid') !== 'true') return;
    const r = checkField(FIELD_RULES[key], input.value);
    showFieldError(key, r.ok ? null : r.message);
  });
}

async function estimate() {
  clearInvalid();
  if (!ui.control.value) {
    const args = checkFields('');
    if (args) setStatus('Choose the control file (.vrn) and the files it names first.');
    return;
  }
  const caseName = state.caseName(ui.control.value);
  const args = checkFields(caseName);
  if (!args) return;
  const id = state.startRun();
  // How many runs the page has asked for, for the tests.
  window.vcostRunsAsked = (window.vcostRunsAsked ?? 0) + 1;
  const started = performance.now();
  setStatus(worker.isReady ? 'Estimating…' : 'Loading the estimator…');
  ui.estimate.disabled = true;
  let result;
  try {
    result = await worker.run(['--all-faults', ...args]);
  } catch (e) {
    state.endRun();
    if (!state.isLatestRun(id)) return;
    ui.estimate.disabled = false;
    setStatus(e.message);
    return;
  }
  state.endRun();
  if (!state.isLatestRun(id)) return;  // a later run replaces this one
  ui.estimate.disabled = false;
  await showResult(result, { args, caseName });
  if (!state.isLatestRun(id)) return;
  const total = performance.now() - started;
  window.vcostLastRun = { id, runMs: result.ms, totalMs: total };
  ui.results.dataset.run = String(id);
  setStatus(`Done in ${Math.round(total)} ms, in this browser.`);
}

ui.form.addEventListener('submit', (event) => {
  event.preventDefault();
  estimate();
});

// ---- showing the outcome ------------------------------------------------------

async function showResult(result, run) {
  const o = JSON.parse(result.json);
  state.shown = { json: result.json, caseName: run.caseName };
  ui.results.hidden = false;
  ui.results.dataset.outcome = o.outcome;
  // Every fault is listed (--all-faults); a command line the tool does not
  // accept reads no file, and is shown as the form gave it.
  renderReport(o, result.text, o.outcome === 'usage' ? run.args : ['--all-faults', ...run.args]);
  renderPlanning(o);
  await renderFindings(o, state.files, applyFix);
}

ui.saveJson.addEventListener('click', () => {
  if (!state.shown) return;
  download(new Blob([state.shown.json], { type: 'application/json' }), `${state.shown.caseName.split('/').pop()}.vcost.json`);
});

// ---- fixes ----------------------------------------------------------------

// Makes the edits of `fix` in the page's copies of their files, hands the
// mended files to the worker and estimates again. The files on disk are the
// user's: the list of files offers each mended one to save.
async function applyFix(fix) {
  const byFile = new Map();
  for (const edit of fix.edits) {
    const name = chosenFile(state.files, edit.file);
    if (name === undefined) {
      setStatus(`${edit.file} is not among the files chosen: the fix cannot be made.`);
      return;
    }
    if (!byFile.has(name)) byFile.set(name, []);
    byFile.get(name).push(edit);
  }
  for (const button of document.querySelectorAll('button.fix')) button.disabled = true;
  const mended = [];
  try {
    for (const [name, edits] of byFile) {
      const file = state.files.get(name);
      const bytes = applyEdits(new Uint8Array(await file.arrayBuffer()), edits);
      mended.push([name, new File([bytes], file.name, { type: file.type, lastModified: Date.now() })]);
    }
  } catch (e) {
    for (const button of document.querySelectorAll('button.fix')) button.disabled = false;
    setStatus(`The fix cannot be made: ${e.message}.`);
    return;
  }
  for (const [name, file] of mended) state.mendFile(name, file, fix.title);
  showFiles();
  try {
    await sendFiles();
  } catch (e) {
    setStatus(e.message);
    return;
  }
  await estimate();
  if (!state.runWaiting) setStatus(`${fix.title}: made in the page's copy of ${[...byFile.keys()].join(', ')}. ${ui.status.textContent}`);
}
