// The faults of an outcome: each with the line and file it names, and the
// chosen files with those lines marked among the lines around them.

import { ui } from './elements.js';

const CONTEXT_LINES = 3;

function unquote(name) {
  return name.length >= 2 && name.startsWith('"') && name.endsWith('"') ? name.slice(1, -1) : name;
}

// `o`: an outcome's JSON object, whose faults are shown where it has them
// (open_failure, control_file_error); `files`: the chosen files by name.
export async function renderFaults(o, files) {
  const faulty = o.outcome === 'control_file_error' || o.outcome === 'open_failure';
  ui.faultsBlock.hidden = !faulty;
  ui.faults.textContent = '';
  ui.fileViews.textContent = '';
  if (!faulty) return;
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
  for (const [name, marks] of byFile) ui.fileViews.append(await fileView(files, name, marks));
}

// The lines of a chosen file around the marked ones, numbered, the marked
// lines highlighted.
async function fileView(files, name, marks) {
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
