// The findings of an outcome: the faults, and the warnings (what the file
// does not break but a careful modeller wants to know). Each is listed with
// its code, linked to the code's entry in the documentation of faults, the
// line and file it names, its message and a button for each fix it offers;
// the chosen files follow with those lines marked among the lines around
// them, and in each marked line the entry at fault.

import { lineCharacters, lineSpans } from './columns.js';
import { ui } from './elements.js';

const CONTEXT_LINES = 3;

// The documentation of faults, rendered beside the page when it is built:
// each code's entry has the code in lower case for its anchor.
export function docsLink(code) {
  return `docs/faults.html#${code.toLowerCase()}`;
}

function unquote(name) {
  return name.length >= 2 && name.startsWith('"') && name.endsWith('"') ? name.slice(1, -1) : name;
}

// The chosen file a finding or an edit names (`name` as the message shows
// it), or undefined.
export function chosenFile(files, name) {
  const plain = unquote(name);
  return files.has(plain) ? plain : files.has(plain.replace(/^\.\//, '')) ? plain.replace(/^\.\//, '') : undefined;
}

// `o`: an outcome's JSON object; `files`: the chosen files by name; `onFix`:
// called with a fix when its button is pressed.
export async function renderFindings(o, files, onFix) {
  const faulty = o.outcome === 'control_file_error' || o.outcome === 'open_failure';
  const faults = !faulty ? [] : Array.isArray(o.faults) && o.faults.length > 0 ? o.faults : [o.error];
  const warnings = Array.isArray(o.warnings) ? o.warnings : [];
  ui.findings.hidden = faults.length === 0 && warnings.length === 0;
  ui.faultsBlock.hidden = faults.length === 0;
  ui.warningsBlock.hidden = warnings.length === 0;
  ui.faults.textContent = '';
  ui.warnings.textContent = '';
  ui.fileViews.textContent = '';
  if (ui.findings.hidden) return;
  ui.faultsHeading.textContent = faults.length === 1 ? 'Fault' : `Faults (${faults.length}${o.faults_truncated ? ', the first of more' : ''})`;
  ui.warningsHeading.textContent = warnings.length === 1 ? 'Warning' : `Warnings (${warnings.length})`;

  // The marks of each file, by line: [{kind, columns, message, anchor}].
  const byFile = new Map();
  const anchors = new Map();
  const place = (finding, kind) => {
    if (finding.line === null || finding.line === undefined) return null;
    const name = finding.file === null || finding.file === undefined ? o.inputs?.control_file : unquote(finding.file);
    if (!byFile.has(name)) byFile.set(name, new Map());
    const lines = byFile.get(name);
    if (!lines.has(finding.line)) lines.set(finding.line, []);
    const key = `${name}\n${finding.line}`;
    if (!anchors.has(key)) anchors.set(key, `finding-line-${anchors.size + 1}`);
    const anchor = anchors.get(key);
    lines.get(finding.line).push({ kind, columns: finding.columns ?? null, message: finding.message, anchor });
    return { name, anchor };
  };
  for (const fault of faults) ui.faults.append(findingItem(fault, place(fault, 'fault'), onFix));
  for (const warning of warnings) ui.warnings.append(findingItem(warning, place(warning, 'warning'), onFix));
  for (const [name, lines] of byFile) ui.fileViews.append(await fileView(files, name, lines));
}

// One finding of the list: its code (a link to its documentation), where it
// lies, its message, and its fixes.
function findingItem(finding, placed, onFix) {
  const li = document.createElement('li');
  if (finding.code) {
    const code = document.createElement('a');
    code.className = 'code';
    code.href = docsLink(finding.code);
    code.target = '_blank';
    code.rel = 'noopener';
    code.title = `What ${finding.code} means and how to mend it`;
    code.textContent = finding.code;
    li.append(code, ' ');
  }
  if (placed) {
    const where = document.createElement('a');
    where.href = `#${placed.anchor}`;
    where.className = 'where';
    where.textContent = `line ${finding.line}${placed.name ? ` of ${placed.name}` : ''}`;
    li.append(where, ': ');
  }
  const message = document.createElement('span');
  message.className = 'message';
  message.textContent = finding.message;
  li.append(message);
  const fixes = Array.isArray(finding.fixes) ? finding.fixes : [];
  if (fixes.length > 0) {
    const group = document.createElement('div');
    group.className = 'fixes';
    group.setAttribute('role', 'group');
    group.setAttribute('aria-label', 'Fixes');
    for (const fix of fixes) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = fix.preferred ? 'fix preferred' : 'fix';
      button.textContent = fix.title;
      button.addEventListener('click', () => onFix(fix));
      group.append(button);
    }
    li.append(group);
  }
  return li;
}

// The kind each column of a line is marked with ('fault' over 'warning'),
// from the columns of the findings on it; null where none marks it.
function columnKinds(count, marks) {
  const kinds = new Array(count).fill(null);
  for (const m of marks) {
    if (!m.columns) continue;
    const [first, last] = m.columns;
    for (let c = Math.max(first, 1); c <= Math.min(last, count); ++c) {
      if (kinds[c - 1] !== 'fault') kinds[c - 1] = m.kind;
    }
  }
  return kinds;
}

// A line's text with the entries at fault in spans of their own. The spans
// change no character's width, so the columns of every line stay aligned.
function lineContent(row, bytes, marks) {
  const { lead, characters } = lineCharacters(bytes);
  row.append(lead);
  const kinds = columnKinds(characters.length, marks);
  let c = 0;
  while (c < characters.length) {
    let end = c + 1;
    while (end < characters.length && kinds[end] === kinds[c]) ++end;
    const text = characters.slice(c, end).join('');
    if (kinds[c] === null) {
      row.append(text);
    } else {
      const entry = document.createElement('span');
      entry.className = `entry ${kinds[c]}`;
      entry.dataset.columns = `${c + 1}-${end}`;
      entry.textContent = text;
      row.append(entry);
    }
    c = end;
  }
}

// The lines of a chosen file around the marked ones, numbered, the marked
// lines highlighted. `lines`: the marks of each line.
async function fileView(files, name, lines) {
  const section = document.createElement('section');
  section.className = 'file-view';
  const heading = document.createElement('h4');
  heading.textContent = name;
  section.append(heading);
  const chosen = chosenFile(files, name);
  if (chosen === undefined) {
    const p = document.createElement('p');
    p.textContent = 'This file is not among the files chosen.';
    section.append(p);
    return section;
  }
  const bytes = new Uint8Array(await files.get(chosen).arrayBuffer());
  const spans = lineSpans(bytes);
  // The empty text after a file's last line feed is no line of the file to
  // show (unless a finding names it).
  const count = spans.length > 1 && spans[spans.length - 1].start === bytes.length ? spans.length - 1 : spans.length;
  const shown = new Set();
  for (const line of lines.keys()) {
    for (let n = line - CONTEXT_LINES; n <= line + CONTEXT_LINES; ++n) if (n >= 1 && n <= count) shown.add(n);
    if (line >= 1 && line <= spans.length) shown.add(line);
  }
  const pre = document.createElement('pre');
  pre.className = 'lines';
  let previous = 0;
  for (const n of [...shown].sort((a, b) => a - b)) {
    if (previous !== 0 && n !== previous + 1) pre.append(document.createTextNode('      …\n'));
    previous = n;
    const marks = lines.get(n);
    const row = document.createElement(marks ? 'mark' : 'span');
    row.className = 'line';
    row.dataset.line = String(n);
    if (marks) {
      row.id = marks[0].anchor;
      row.classList.add(marks.some((m) => m.kind === 'fault') ? 'fault' : 'warning');
      row.title = marks.map((m) => m.message).join('\n');
    }
    row.append(`${String(n).padStart(6)}  `);
    lineContent(row, bytes.subarray(spans[n - 1].start, spans[n - 1].end), marks ?? []);
    row.append('\n');
    pre.append(row);
  }
  for (const line of lines.keys()) {
    if (line > spans.length) {
      const p = document.createElement('p');
      p.textContent = `Line ${line} is past the end of the file (${count} lines).`;
      section.append(p);
    }
  }
  section.append(pre);
  return section;
}
