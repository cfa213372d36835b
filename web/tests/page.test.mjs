// The page in headless Chromium, driven by Playwright, against the site
// served locally. Every figure is checked against the Linux build of
// vcost_mx run on the same files:
//
//  - each bundled example gives the report byte for byte as the case's
//    expected output (tests/cases/example_*), and with a planning range the
//    saved JSON equals what `vcost_mx --json --agents` prints;
//  - a control file with faults lists each with its code and line, and the
//    file view marks those lines;
//  - the warnings are listed with their codes and lines, each code links to
//    its entry in the documentation beside the page, the entries at fault are
//    marked in their lines (by characters, whatever JavaScript counts) without
//    moving a column, and a fix mends the page's copy of the file, estimates
//    again and offers the mended file to save;
//  - the planning curve draws, with the cheapest, the fastest and the fewest
//    agents within 10 % of the fastest marked where the rows say;
//  - a file that cannot be costed shows the message;
//  - each field is checked before any run: a field at fault is marked, its
//    message beside it, and nothing runs;
//  - a second file picked after the first replaces its results;
//  - the page shows the version the tool prints, and offers each example's
//    control file alone as one.
//
// A screenshot of each state goes to the screenshot folder.
//
//   node web/tests/page.test.mjs <site> <native vcost_mx> <repository> <screenshot folder>

import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [siteDir, nativeBinary, repo, shotDir] = process.argv.slice(2).map((p) => path.resolve(p));
mkdirSync(shotDir, { recursive: true });

// ---- the Linux build's output -----------------------------------------------

function native(args, cwd) {
  return execFileSync(nativeBinary, args, { cwd, encoding: 'utf8' });
}

// ---- serving the site -------------------------------------------------------

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function serve(dir) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir], {
    stdio: 'ignore',
  });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(url)).ok) return { server, url };
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error(`the site did not come up at ${url}`);
}

// ---- checks -----------------------------------------------------------------

const failures = [];
function check(ok, what) {
  if (ok) {
    console.log(`ok    ${what}`);
  } else {
    console.log(`FAIL  ${what}`);
    failures.push(what);
  }
}

function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) ++i;
  return `first difference at character ${i}: expected ${JSON.stringify(a.slice(i, i + 40))}, page ${JSON.stringify(b.slice(i, i + 40))}`;
}

function checkSame(expected, actual, what) {
  check(expected === actual, what);
  if (expected !== actual) console.log(`      ${firstDifference(expected, actual)}`);
}

// ---- driving the page -------------------------------------------------------

async function lastRunId(page) {
  return page.evaluate(() => (window.vcostLastRun ? window.vcostLastRun.id : 0));
}

// Does `action` and waits until the page shows the result of a new run.
async function afterRun(page, action) {
  const before = await lastRunId(page);
  await action();
  await page.waitForFunction((n) => window.vcostLastRun && window.vcostLastRun.id > n, before, { timeout: 60000 });
  return page.evaluate(() => window.vcostLastRun);
}

async function fill(page, { runtime, agents, rate, itn = '', from = '', to = '' }) {
  await page.getByLabel('Run time', { exact: true }).fill(runtime);
  await page.getByLabel('Agents', { exact: true }).fill(agents);
  await page.getByLabel('Rate', { exact: true }).fill(rate);
  await page.getByLabel('Iterations', { exact: true }).fill(itn);
  await page.getByLabel('Plan agents from', { exact: true }).fill(from);
  await page.getByLabel('to', { exact: true }).fill(to);
}

async function pickFiles(page, paths) {
  return afterRun(page, () => page.setInputFiles('#files', paths));
}

async function removeFiles(page) {
  if (await page.isVisible('#clear-files')) await page.click('#clear-files');
}

async function estimate(page) {
  return afterRun(page, () => page.getByRole('button', { name: 'Estimate' }).click());
}

async function reportText(page) {
  return page.$eval('#report', (pre) => pre.textContent);
}

async function saveJson(page, dir) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-json')]);
  const file = path.join(dir, download.suggestedFilename());
  await download.saveAs(file);
  return readFileSync(file, 'utf8');
}

function readArgs(caseDir) {
  return readFileSync(path.join(caseDir, 'args'), 'utf8').split('\n').filter((l) => l !== '');
}

// ---- the tests --------------------------------------------------------------

const examples = path.join(repo, 'examples');
const casesDir = path.join(repo, 'tests/cases');
const EXAMPLES = [
  { name: 'estimation', files: ['estimation.vrn'] },
  { name: 'regularisation', files: ['regularisation.vrn'] },
  { name: 'pareto', files: ['pareto.vrn'] },
  { name: 'external', files: ['external.vrn', 'external_obs.csv'] },
];
const PLAN = { from: '1', to: '40' };

async function testExamples(page, downloads) {
  for (const example of EXAMPLES) {
    const caseDir = path.join(casesDir, `example_${example.name}`);
    const [casename, runtime, agents, rate, itn = ''] = readArgs(caseDir);
    const expected = readFileSync(path.join(caseDir, 'expected'), 'utf8');
    await removeFiles(page);
    await fill(page, { runtime, agents, rate, itn });
    await pickFiles(page, example.files.map((f) => path.join(examples, f)));
    // The control file comes first among the example's files; no other is one.
    checkSame(example.files[0], (await page.$$eval('#control option', (os) => os.map((o) => o.value))).join(', '),
      `${example.name}: the control file alone is offered as one`);
    checkSame(expected, await reportText(page), `${example.name}: the report is the Linux build's, byte for byte`);
    checkSame(['vcost_mx', '--all-faults', casename, runtime, agents, rate, ...(itn ? [itn] : [])].join(' '),
      await page.$eval('#command', (c) => c.textContent), `${example.name}: the command line shown is the run's`);

    // With a planning range the report stays as it is, and the planning
    // rows and the saved object are the Linux build's.
    await fill(page, { runtime, agents, rate, itn, ...PLAN });
    await estimate(page);
    checkSame(expected, await reportText(page), `${example.name}: with a planning range the report is unchanged`);
    const planArgs = ['--agents', `${PLAN.from}:${PLAN.to}`, casename, runtime, agents, rate, ...(itn ? [itn] : [])];
    const nativeJson = native(['--json', '--all-faults', ...planArgs], examples);
    checkSame(nativeJson, await saveJson(page, downloads), `${example.name}: the saved JSON is what vcost_mx --json prints`);
    const nativeText = native(planArgs, examples);
    const nativeRows = nativeText
      .slice(nativeText.indexOf('\n Planning table ('))
      .split('\n')
      .filter((l) => /^\s+\d+\s/.test(l))
      .map((l) => l.trim().split(/\s+/).slice(0, 7).join(' ') + ' | ' + l.replace(/^\s*(\S+\s+){6}\S+/, '').trim());
    const pageRows = await page.$$eval('#planning tbody tr', (trs) =>
      trs.map((tr) => {
        const cells = [...tr.children].map((c) => c.textContent);
        return `${cells.slice(0, 7).join(' ')} | ${cells[7]}`;
      }),
    );
    checkSame(nativeRows.join('\n'), pageRows.join('\n'), `${example.name}: the planning table holds the Linux build's figures and marks`);
    await page.screenshot({ path: path.join(shotDir, `report-${example.name}.png`), fullPage: true });
  }
}

async function testChart(page) {
  // The last example's planning curve is on the page; uPlot draws it in a
  // frame of its own.
  await page.waitForSelector('#chart .uplot[data-marks]', { timeout: 10000 }).catch(() => {});
  const state = await page.evaluate(() => {
    const root = document.querySelector('#chart .uplot');
    const canvas = root && root.querySelector('canvas');
    if (!canvas) return null;
    const ctx = canvas.getContext('2d');
    const ratio = canvas.width / canvas.getBoundingClientRect().width;
    const marks = JSON.parse(root.dataset.marks || '[]');
    const inked = (x, y) => {
      const [r, g, b, a] = ctx.getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data;
      return a > 0 && r + g + b < 200;
    };
    // The ring of each mark: some pixel of its circle is drawn dark.
    const ringed = marks.map((m) => {
      for (let k = 0; k < 16; ++k) {
        const t = (k / 16) * 2 * Math.PI;
        if (inked(m.x + m.radius * Math.cos(t), m.y + m.radius * Math.sin(t))) return true;
      }
      return false;
    });
    let drawn = 0;
    const data = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 3; i < data.length; i += 4) if (data[i] > 0) ++drawn;
    const listed = [...document.querySelectorAll('#marks li')].map((li) => ({ key: li.dataset.mark, agents: Number(li.dataset.agents) }));
    return { marks, ringed, drawn, listed };
  });
  check(state !== null, 'chart: a canvas is drawn');
  if (!state) return;
  check(state.drawn > 5000, 'chart: the curves are drawn');
  // The last example on the page is the external one.
  const json = JSON.parse(native(['--json', '--agents', `${PLAN.from}:${PLAN.to}`, 'external', '10', '8', '0.5'], examples));
  const want = [
    ['cheapest', json.planning.find((r) => r.cheapest).agents],
    ['fastest', json.planning.find((r) => r.fastest).agents],
    ['near', json.planning.find((r) => r.fewest_agents_within_10_percent_of_fastest).agents],
  ];
  for (const [key, agents] of want) {
    const mark = state.marks.findIndex((m) => m.key === key);
    check(mark >= 0 && state.marks[mark].agents === agents, `chart: ${key} is marked at ${agents} agents`);
    check(mark >= 0 && state.ringed[mark], `chart: the ${key} mark is drawn on the curve`);
    check(state.listed.some((l) => l.key === key && l.agents === agents), `chart: ${key} (${agents} agents) is listed beside the chart`);
  }
  const chart = await page.$('#planning-block');
  await chart.screenshot({ path: path.join(shotDir, 'planning-curve.png') });
}

// The chart over a wide range, where the marks sit close: the labels of
// the marks never overlap one another nor cover another mark's ring, and
// stay in the plot; the agents' ticks are whole numbers; the money axis says
// its unit and starts at 0, and so does the time axis; the legend shows each
// curve's style, both elapsed-time curves among them; the marked rows of the
// table are in its view however it is scrolled. A single count puts every
// mark on one point: "1 agent".
async function chartState(page) {
  await page.waitForSelector('#chart .uplot[data-marks]', { timeout: 10000 });
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
    };
    const root = document.querySelector('#chart .uplot');
    const canvas = root.querySelector('canvas').getBoundingClientRect();
    const labels = [...root.querySelectorAll('.chart-mark-label')].filter((l) => !l.hidden).map((l) => ({ key: l.dataset.mark, text: l.textContent, ...box(l) }));
    const marks = JSON.parse(root.dataset.marks).map((m) => ({ ...m, x: canvas.left + m.x, y: canvas.top + m.y }));
    const legend = [...document.querySelectorAll('#chart .chart-legend li')].map((li) => ({
      series: li.dataset.series,
      text: li.textContent.trim(),
      dash: li.querySelector('line')?.getAttribute('stroke-dasharray') ?? null,
      visible: li.getBoundingClientRect().height > 0,
    }));
    const listed = [...document.querySelectorAll('#marks li')].map((li) => ({ key: li.dataset.mark, agents: Number(li.dataset.agents), text: li.textContent }));
    return { labels, marks, plot: box(root.querySelector('.u-over')), axes: JSON.parse(root.dataset.axes), legend, listed };
  });
}

function overlaps(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

function checkChart(name, state) {
  check(state.labels.length === state.marks.length && state.marks.length > 0, `${name}: each mark has its label (${state.labels.length} of ${state.marks.length})`);
  const crossing = [];
  state.labels.forEach((a, i) => state.labels.slice(i + 1).forEach((b) => overlaps(a, b) && crossing.push(`${a.key}/${b.key}`)));
  check(crossing.length === 0, `${name}: no two labels of the marks overlap${crossing.length ? `: ${crossing.join(', ')} ${JSON.stringify(state.labels)}` : ''}`);
  const covering = [];
  for (const l of state.labels) {
    for (const m of state.marks) {
      if (m.key === l.key) continue;
      const ring = { left: m.x - m.radius, right: m.x + m.radius, top: m.y - m.radius, bottom: m.y + m.radius };
      if (overlaps(l, ring)) covering.push(`${l.key} over ${m.key}`);
    }
  }
  check(covering.length === 0, `${name}: no label covers another mark's ring${covering.length ? `: ${covering.join(', ')}` : ''}`);
  const outside = state.labels.filter((l) => l.left < state.plot.left - 0.5 || l.right > state.plot.right + 0.5 || l.top < state.plot.top - 0.5 || l.bottom > state.plot.bottom + 0.5);
  check(outside.length === 0, `${name}: the labels stay in the plot${outside.length ? `: ${outside.map((l) => l.key).join(', ')}` : ''}`);
  for (const l of state.labels) {
    const mark = state.marks.find((m) => m.key === l.key);
    const want = mark.agents === 1 ? '(1 agent)' : `(${mark.agents} agents)`;
    check(l.text.endsWith(want), `${name}: the ${l.key} label says ${want}: “${l.text}”`);
  }
  for (const li of state.listed) {
    const want = li.agents === 1 ? ': 1 agent,' : `: ${li.agents} agents,`;
    check(li.text.includes(want), `${name}: the ${li.key} mark is listed with “${want}”: “${li.text}”`);
  }
  const [agents, cost, minutes] = state.axes;
  check(agents.ticks.length > 0 && agents.ticks.every((t) => Number.isInteger(t)), `${name}: the agents' ticks are whole numbers: ${agents.texts.join(' ')}`);
  check(/dollars/.test(cost.label), `${name}: the money axis says its unit: “${cost.label}”`);
  check(cost.min === 0 && cost.ticks[0] === 0 && cost.texts[0] === '$0', `${name}: the money axis starts at $0: ${cost.texts.join(' ')}`);
  check(/minutes/.test(minutes.label) && minutes.min === 0, `${name}: the time axis says its unit and starts at 0: “${minutes.label}” from ${minutes.min}`);
  checkSame(
    'cost_without_starter - | cost_with_starter 6 4 | elapsed_minutes_without_starter - | elapsed_minutes_with_starter 6 4',
    state.legend.map((l) => `${l.series} ${l.dash ?? '-'}`).join(' | '),
    `${name}: the legend shows each curve, both elapsed times among them, those with an mx starter dashed`,
  );
  check(state.legend.every((l) => l.visible && l.text !== ''), `${name}: the legend is shown, each curve named`);
}

// The marked rows of the planning table, wherever it is scrolled: each
// within the table's view, under its heading, none over another.
async function checkMarkedRowsInView(page, name) {
  for (const where of ['top', 'middle', 'bottom']) {
    const state = await page.evaluate((where) => {
      const wrap = document.querySelector('.table-wrap');
      const max = wrap.scrollHeight - wrap.clientHeight;
      wrap.scrollTop = where === 'top' ? 0 : where === 'middle' ? max / 2 : max;
      // The view inside the border; the heading's cells are what stays in it.
      const view = wrap.getBoundingClientRect().top + wrap.clientTop;
      const head = wrap.querySelector('thead th').getBoundingClientRect();
      const rows = [...wrap.querySelectorAll('tbody tr.marked')].map((tr) => {
        const r = tr.firstElementChild.getBoundingClientRect();
        return { agents: tr.firstElementChild.textContent, top: r.top, bottom: r.bottom };
      });
      return { scrollable: max > 0, viewTop: head.bottom, viewBottom: view + wrap.clientHeight, headTop: head.top - view, rows };
    }, where);
    const outside = state.rows.filter((r) => r.top < state.viewTop - 0.5 || r.bottom > state.viewBottom + 0.5);
    const stacked = state.rows.every((r, i) => i === 0 || r.top >= state.rows[i - 1].bottom - 0.5);
    check(state.scrollable && state.rows.length > 0, `${name}: the table scrolls, with marked rows`);
    check(outside.length === 0 && stacked && state.headTop > -0.5,
      `${name}: scrolled to the ${where}, the marked rows (${state.rows.map((r) => r.agents).join(', ')}) are in view under the heading${outside.length ? `; not: ${outside.map((r) => r.agents).join(', ')}` : ''}`);
  }
  await page.evaluate(() => {
    document.querySelector('.table-wrap').scrollTop = 0;
  });
}

async function testWideChart(page) {
  for (const example of EXAMPLES) {
    const name = `chart 1-300 ${example.name}`;
    await removeFiles(page);
    await fill(page, { ...GOOD, from: '1', to: '300' });
    await pickFiles(page, example.files.map((f) => path.join(examples, f)));
    checkChart(name, await chartState(page));
    await checkMarkedRowsInView(page, name);
    await page.locator('#planning-block').screenshot({ path: path.join(shotDir, `chart-1-300-${example.name}.png`) });
  }
  // One count: every mark on one point, and it is one agent.
  await fill(page, { ...GOOD, from: '1', to: '1' });
  await estimate(page);
  checkChart('chart of 1 agent', await chartState(page));
  await page.locator('#planning-block').screenshot({ path: path.join(shotDir, 'chart-1-agent.png') });
}

// The file view of a fault on a file's last line: the view ends with that
// line (the empty text after the last line feed is no line), with no empty
// line under it; the marked line's columns stand where those of the
// unmarked lines around it do.
async function testFileView(page) {
  const name = 'file view';
  const dir = path.join(repo, 'web/tests/files');
  const file = path.join(dir, 'last_line.vrn');
  const args = ['last_line', '10', '4', '0.5'];
  const o = JSON.parse(native(['--json', '--all-faults', ...args], dir));
  const lines = readFileSync(file, 'utf8').split('\n');
  check(lines.at(-1) === '' && o.error?.line === lines.length - 1, `${name}: the fixture ends with a line feed and the Linux build's fault is on its last line`);
  await removeFiles(page);
  await fill(page, { runtime: '10', agents: '4', rate: '0.5' });
  await pickFiles(page, [file]);
  const view = await page.evaluate(() => {
    const pre = document.querySelector('#file-views pre.lines');
    const rows = [...pre.querySelectorAll('.line')];
    const last = rows.at(-1).getBoundingClientRect();
    const style = getComputedStyle(pre);
    const contentBottom = pre.getBoundingClientRect().bottom - parseFloat(style.paddingBottom) - parseFloat(style.borderBottomWidth);
    // Where the character `i` of a row's text stands.
    const xOf = (row, i) => {
      const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (i < node.length) {
          const r = document.createRange();
          r.setStart(node, i);
          r.setEnd(node, i + 1);
          return r.getBoundingClientRect().left;
        }
        i -= node.length;
      }
      return null;
    };
    const marked = pre.querySelector('mark.line');
    const plain = [...pre.querySelectorAll('span.line')];
    const width = Math.min(marked.textContent.length, ...plain.map((p) => p.textContent.length)) - 1;
    const shifts = [];
    for (const p of plain) for (let i = 0; i < width; ++i) shifts.push(Math.abs(xOf(marked, i) - xOf(p, i)));
    return {
      lines: rows.map((r) => Number(r.dataset.line)),
      marked: Number(marked.dataset.line),
      below: contentBottom - last.bottom,
      lineHeight: last.height,
      shift: Math.max(...shifts),
      columns: width,
    };
  });
  checkSame(String(o.error.line), String(view.lines.at(-1)), `${name}: the view ends with the file's last line (${view.lines.join(', ')})`);
  checkSame(String(o.error.line), String(view.marked), `${name}: the last line is the one marked`);
  check(Math.abs(view.below) < 1, `${name}: no empty line under the last line (${view.below.toFixed(1)} px under it, a line is ${view.lineHeight.toFixed(1)} px)`);
  check(view.columns > 5 && view.shift < 0.5, `${name}: the marked line's ${view.columns} columns stand where the unmarked lines' do (off by ${view.shift.toFixed(2)} px at most)`);
  await page.locator('#findings').screenshot({ path: path.join(shotDir, 'file-view-last-line.png') });
}

// Files with faults: each fault's line listed and marked in the file view.
// two_faults.vrn has a fault on two parameter lines: the page lists every
// fault (--all-faults), so both are listed.
const FAULTY = [
  { name: 'groups_header_expected', dir: path.join(casesDir, 'groups_header_expected') },
  { name: 'obs_data_unknown_group', dir: path.join(casesDir, 'obs_data_unknown_group') },
  { name: 'two_faults', dir: path.join(repo, 'web/tests/files'), args: ['two_faults', '10', '4', '0.5'] },
];

async function testFaults(page) {
  for (const { name, dir, args } of FAULTY) {
    const [casename, runtime, agents, rate] = args ?? readArgs(dir);
    const o = JSON.parse(native(['--json', '--all-faults', casename, runtime, agents, rate], dir));
    const faults = o.faults && o.faults.length > 0 ? o.faults : [o.error];
    await removeFiles(page);
    await fill(page, { runtime, agents, rate });
    await pickFiles(page, [path.join(dir, `${casename}.vrn`)]);
    const shown = await listed(page, '#faults');
    const marked = await page.$$eval('#file-views mark', (ms) => ms.map((m) => Number(m.dataset.line)));
    check(shown.length === faults.length, `${name}: ${faults.length} fault(s) listed`);
    faults.forEach((f, i) => {
      checkSame(f.message, shown[i]?.message, `${name}: fault ${i + 1} reads as the Linux build's message`);
      checkSame(f.code, shown[i]?.code, `${name}: fault ${i + 1} shows its code`);
      if (f.line !== null) {
        check((shown[i]?.where ?? '').startsWith(`line ${f.line} of `), `${name}: fault ${i + 1} names line ${f.line}`);
        check(marked.includes(f.line), `${name}: line ${f.line} is marked in the file view`);
      }
    });
    const text = native(['--all-faults', casename, runtime, agents, rate], dir);
    checkSame(text, await reportText(page), `${name}: the error text is the Linux build's`);
  }
  await page.screenshot({ path: path.join(shotDir, 'faults.png'), fullPage: true });
}

// ---- findings: codes, marked entries, fixes ------------------------------------

// The findings listed under `list` (#faults, #warnings): each one's code,
// its link, where it lies, its message and its fixes' titles.
async function listed(page, list) {
  return page.$$eval(`${list} li`, (lis) =>
    lis.map((li) => ({
      code: li.querySelector('a.code')?.textContent ?? null,
      href: li.querySelector('a.code')?.getAttribute('href') ?? null,
      where: li.querySelector('.where')?.textContent ?? null,
      message: li.querySelector('.message')?.textContent ?? null,
      fixes: [...li.querySelectorAll('button.fix')].map((b) => b.textContent),
    })),
  );
}

// The lines of a file as the tool numbers them, each as its characters.
function fileLines(file) {
  return readFileSync(file, 'utf8').split('\n').map((l) => Array.from(l.replace(/\r$/, '')));
}

// Every finding of `o` listed under `list` as the Linux build gives it, its
// code linked to its entry in the documentation, its line marked and the
// entry at fault (its columns) marked in that line.
async function checkFindings(page, name, list, findings, lines) {
  const shown = await listed(page, list);
  check(shown.length === findings.length, `${name}: ${list}: ${findings.length} listed`);
  for (const [i, f] of findings.entries()) {
    const what = `${name}: ${f.code} on line ${f.line}`;
    checkSame(f.message, shown[i]?.message, `${what} reads as the Linux build's message`);
    checkSame(f.code, shown[i]?.code, `${what} shows its code`);
    checkSame(`docs/faults.html#${f.code.toLowerCase()}`, shown[i]?.href, `${what} links to its entry in the documentation`);
    checkSame(`line ${f.line} of ${f.file}`, shown[i]?.where, `${what} names its line`);
    checkSame(f.fixes.map((x) => x.title).join(' | '), (shown[i]?.fixes ?? []).join(' | '), `${what} offers the fixes the Linux build gives`);
    const row = await page.$(`#file-views mark.line[data-line="${f.line}"]`);
    check(row !== null, `${what}: the line is marked`);
    if (!row || !f.columns) continue;
    const [first, last] = f.columns;
    const entries = await row.$$eval('.entry', (es) => es.map((e) => ({ columns: e.dataset.columns, text: e.textContent })));
    const want = lines[f.line - 1].slice(first - 1, last).join('');
    check(entries.some((e) => e.columns === `${first}-${last}` && e.text === want),
      `${what}: columns ${first}-${last} (“${want}”) are marked in the line${entries.length ? `, marked: ${JSON.stringify(entries)}` : ''}`);
  }
}

// Each code link leads to a heading of the documentation beside the page
// whose anchor it names.
async function checkDocsLinks(page, name) {
  const missing = await page.$$eval('a.code', async (links) => {
    const pages = new Map();
    const out = [];
    for (const a of links) {
      const url = new URL(a.getAttribute('href'), document.baseURI);
      const key = url.pathname;
      if (!pages.has(key)) {
        const response = await fetch(url.pathname);
        pages.set(key, response.ok ? new DOMParser().parseFromString(await response.text(), 'text/html') : null);
      }
      const doc = pages.get(key);
      const target = doc && doc.getElementById(url.hash.slice(1));
      if (!target || target.textContent !== a.textContent) out.push(a.getAttribute('href'));
    }
    return out;
  });
  check(missing.length === 0, `${name}: every code links to its heading in the documentation${missing.length ? `; not: ${missing.join(', ')}` : ''}`);
}

// The entry marked in `line` starts where the column starts in the lines
// around it: no mark moves a character.
async function checkAligned(page, name, line, column) {
  const offset = await page.evaluate(
    ({ line, column }) => {
      const row = document.querySelector(`#file-views mark.line[data-line="${line}"]`);
      const entry = row?.querySelector('.entry');
      const plain = row?.parentElement.querySelector('span.line');
      if (!entry || !plain) return null;
      const at = (node, i) => {
        const r = document.createRange();
        r.setStart(node, i);
        r.setEnd(node, i + 1);
        return r.getBoundingClientRect();
      };
      // An unmarked line's first character and its width: the numbers before
      // each line have the same width.
      const first = at(plain.firstChild, 0);
      const expected = first.left + (8 + column - 1) * first.width;
      return { left: entry.getBoundingClientRect().left - expected, start: at(row.firstChild, 0).left - first.left };
    },
    { line, column },
  );
  check(offset !== null && Math.abs(offset.left) < 0.5 && Math.abs(offset.start) < 0.5,
    `${name}: the marked entry and its line stand in the columns of the lines around them${offset ? ` (off by ${offset.left.toFixed(2)} px, line by ${offset.start.toFixed(2)} px)` : ''}`);
}

// A file with a count that its section does not bear out: the warning and
// the fault it causes are listed, the code leads to the documentation, and
// the counts fix mends the file: the estimate reads clean and the mended
// file can be saved.
async function testWrongCount(page, context, downloads) {
  const name = 'wrong count';
  const dir = path.join(repo, 'web/tests/files');
  const file = path.join(dir, 'wrong_count.vrn');
  const args = ['wrong_count', '10', '4', '0.5'];
  const o = JSON.parse(native(['--json', '--all-faults', ...args], dir));
  check(o.warnings.some((w) => w.message === 'NPARGP is 2 on line 4; the parameter groups section holds 3 lines.'
    && w.fixes.some((f) => f.title === 'Set NPARGP to 3')), `${name}: the Linux build warns of NPARGP and offers its fix`);
  await removeFiles(page);
  await fill(page, { runtime: '10', agents: '4', rate: '0.5' });
  await pickFiles(page, [file]);
  const lines = fileLines(file);
  await checkFindings(page, name, '#faults', o.faults, lines);
  await checkFindings(page, name, '#warnings', o.warnings, lines);
  await checkDocsLinks(page, name);
  const warning = o.warnings.find((w) => w.code === 'WC01');
  if (warning?.columns) await checkAligned(page, name, warning.line, warning.columns[0]);
  const weight = await page.$eval('#file-views mark.line', (m) => [m, m.querySelector('.entry') ?? m].map((e) => getComputedStyle(e).fontWeight));
  const plainWeight = await page.$eval('#file-views pre.lines', (p) => getComputedStyle(p).fontWeight);
  check(weight.every((w) => w === plainWeight), `${name}: marks are not in bold type`);
  await page.screenshot({ path: path.join(shotDir, 'warning-wrong-count.png'), fullPage: true });

  // The code's link opens its entry in the documentation.
  const link = page.locator('#warnings a.code', { hasText: 'WC01' });
  const [docs] = await Promise.all([context.waitForEvent('page'), link.click()]);
  await docs.waitForLoadState();
  check(docs.url().endsWith('/docs/faults.html#wc01'), `${name}: the link opens the documentation at #wc01`);
  checkSame('WC01', await docs.$eval(':target', (e) => e.textContent).catch(() => null), `${name}: the documentation's WC01 heading is the one shown`);
  await docs.screenshot({ path: path.join(shotDir, 'docs-wc01.png') });
  await docs.close();

  // The fix: the page's copy is mended, the estimate reads clean.
  const mended = readFileSync(file, 'utf8').replace('\n2 3 2 0 1\n', '\n2 3 3 0 1\n');
  const mendedDir = mkdtempSync(path.join(os.tmpdir(), 'vcost-web-mended-'));
  writeFileSync(path.join(mendedDir, 'wrong_count.vrn'), mended);
  const expected = native(['--all-faults', ...args], mendedDir);
  const after = JSON.parse(native(['--json', '--all-faults', ...args], mendedDir));
  check(after.outcome === 'report' && after.warnings.length === 0, `${name}: the mended file reads clean in the Linux build`);
  await afterRun(page, () => page.getByRole('button', { name: 'Set NPARGP to 3', exact: true }).click());
  check(await page.isHidden('#findings'), `${name}: after the fix nothing is found`);
  checkSame(expected, await reportText(page), `${name}: after the fix the report is the Linux build's for the mended file`);
  checkSame('report', await page.$eval('#results', (r) => r.dataset.outcome), `${name}: after the fix the estimate is shown`);
  const item = await page.$eval('#file-list li.mended', (li) => li.textContent).catch(() => '');
  check(item.includes('wrong_count.vrn') && item.includes('Set NPARGP to 3'), `${name}: the file list says the file was mended, and how`);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#file-list button.save-mended')]);
  const saved = path.join(downloads, `saved-${download.suggestedFilename()}`);
  await download.saveAs(saved);
  checkSame('wrong_count.vrn', download.suggestedFilename(), `${name}: the mended file is saved under its name`);
  checkSame(mended, readFileSync(saved, 'utf8'), `${name}: the saved file is the file with line 4 mended, every other byte kept`);
  await page.screenshot({ path: path.join(shotDir, 'warning-fixed.png'), fullPage: true });
  rmSync(mendedDir, { recursive: true, force: true });
}

// A file whose entries stand after characters that JavaScript counts twice
// (😀 is two UTF-16 units, one column): the names given twice are marked at
// their columns, and a near-miss word ("lgo") has its fault's entry marked
// and its fix applied at the right characters.
async function testNearMiss(page) {
  const name = 'near miss';
  const dir = path.join(repo, 'web/tests/files');
  const file = path.join(dir, 'near_miss.vrn');
  const args = ['near_miss', '10', '4', '0.5'];
  const o = JSON.parse(native(['--json', '--all-faults', ...args], dir));
  await removeFiles(page);
  await fill(page, { runtime: '10', agents: '4', rate: '0.5' });
  await pickFiles(page, [file]);
  const lines = fileLines(file);
  await checkFindings(page, name, '#faults', o.faults, lines);
  await checkFindings(page, name, '#warnings', o.warnings, lines);
  check(o.warnings.some((w) => w.line === 19 && w.columns?.[1] === 3), `${name}: the Linux build gives the name given twice its columns`);
  await page.screenshot({ path: path.join(shotDir, 'near-miss.png'), fullPage: true });

  const fault = o.faults.find((f) => f.line === 14);
  const fix = fault?.fixes.find((f) => f.title === 'Change "lgo" to "log"');
  if (!fault?.columns || !fix) {
    // Faults are given their columns, and near-miss fixes with them, as the
    // readers come to it; until this one has them the page is checked above
    // to show what the object holds (the line marked, no fix offered).
    console.log(`note  ${name}: the Linux build gives the "lgo" fault ${fault?.columns ? 'no near-miss fix' : 'no columns'} yet: its mark and fix are not checked`);
    return;
  }
  const mended = readFileSync(file, 'utf8').replace('pé😀 lgo factor', 'pé😀 log factor');
  const mendedDir = mkdtempSync(path.join(os.tmpdir(), 'vcost-web-mended-'));
  writeFileSync(path.join(mendedDir, 'near_miss.vrn'), mended);
  // The report as the run without options prints it: the page lists the
  // warnings (the names given twice stay) apart from the report.
  const expected = native(args, mendedDir);
  await afterRun(page, () => page.getByRole('button', { name: fix.title, exact: true }).click());
  checkSame(expected, await reportText(page), `${name}: after the fix the report is the Linux build's for the mended file`);
  check(await page.isHidden('#faults-block'), `${name}: after the fix no fault is listed`);
  await page.screenshot({ path: path.join(shotDir, 'near-miss-fixed.png'), fullPage: true });
  rmSync(mendedDir, { recursive: true, force: true });
}

async function testNotCosted(page) {
  const name = 'param_file_parameters_not_costed';
  const caseDir = path.join(casesDir, name);
  const [casename, runtime, agents, rate] = readArgs(caseDir);
  const o = JSON.parse(native(['--json', casename, runtime, agents, rate], caseDir));
  await removeFiles(page);
  await fill(page, { runtime, agents, rate, ...PLAN });
  await pickFiles(page, [path.join(caseDir, `${casename}.vrn`)]);
  check(await page.isVisible('#not-costed'), `${name}: the not-costed message is shown`);
  checkSame(o.error.message, await page.$eval('#not-costed-message', (p) => p.textContent), `${name}: it is the Linux build's message`);
  check(!(await page.isVisible('#planning-block')), `${name}: no planning curve`);
  await page.screenshot({ path: path.join(shotDir, 'not-costed.png'), fullPage: true });
}

// Each field is checked on its own before any run: a field that is not one
// number in its range is marked (aria-invalid), the message beside it names
// it, and no run starts; the fields around it stay unmarked. The runs asked
// for are counted by the page.
const FIELD_ERRORS = [
  { field: 'Rate', id: 'rate', value: '0,5', message: 'Rate: use a decimal point: 0.5' },
  { field: 'Run time', id: 'runtime', value: '2,5', message: 'Run time: use a decimal point: 2.5' },
  { field: 'Rate', id: 'rate', value: 'cheap', message: 'Rate: a number of at least 0, not “cheap”' },
  { field: 'Rate', id: 'rate', value: '-0.5', message: 'Rate: a number of at least 0' },
  { field: 'Run time', id: 'runtime', value: '0', message: 'Run time: a number greater than 0' },
  { field: 'Run time', id: 'runtime', value: '', message: 'Run time: a number greater than 0 is needed' },
  { field: 'Run time', id: 'runtime', value: '1 0', message: 'Run time: one number only, a number greater than 0' },
  { field: 'Agents', id: 'agents', value: '2.5', message: 'Agents: a whole number of at least 1' },
  { field: 'Agents', id: 'agents', value: '0', message: 'Agents: a whole number of at least 1' },
  { field: 'Agents', id: 'agents', value: '1,000', message: 'Agents: a whole number of at least 1, written without a comma' },
  { field: 'Iterations', id: 'itn', value: '-1', message: 'Iterations: a whole number of at least 0, or nothing' },
  { field: 'Iterations', id: 'itn', value: '4,5', message: 'Iterations: a whole number of at least 0, or nothing, written without a comma' },
  { field: 'to', id: 'plan-to', value: '3', from: '10', message: 'Plan agents to: not less than the first count, 10' },
  { field: 'Plan agents from', id: 'plan-from', value: 'one', message: 'Plan agents from: a whole number of at least 1, or nothing, not “one”' },
];
const GOOD = { runtime: '10', agents: '8', rate: '0.5', itn: '', from: '1', to: '40' };

async function fieldState(page) {
  return page.$$eval('.fields input', (inputs) =>
    inputs.map((input) => {
      const error = document.getElementById(`${input.id}-error`);
      return {
        id: input.id,
        invalid: input.getAttribute('aria-invalid') === 'true',
        message: error && !error.hidden ? error.textContent : null,
        // The message is what the field is described by.
        described: (input.getAttribute('aria-describedby') ?? '').split(' ').includes(`${input.id}-error`),
        visible: error ? error.getBoundingClientRect().height > 0 : false,
      };
    }),
  );
}

async function runsAsked(page) {
  return page.evaluate(() => window.vcostRunsAsked ?? 0);
}

async function testFieldErrors(page) {
  await removeFiles(page);
  await fill(page, GOOD);
  await pickFiles(page, [path.join(examples, 'estimation.vrn')]);
  for (const [n, c] of FIELD_ERRORS.entries()) {
    const what = `field ${c.field} “${c.value}”`;
    await fill(page, GOOD);
    // A range's end is judged against its start.
    if (c.from !== undefined) await page.getByLabel('Plan agents from', { exact: true }).fill(c.from);
    await page.getByLabel(c.field, { exact: true }).fill(c.value);
    const asked = await runsAsked(page);
    const shownBefore = await lastRunId(page);
    await page.getByRole('button', { name: 'Estimate' }).click();
    await page.waitForTimeout(150);
    const fields = await fieldState(page);
    const mine = fields.find((f) => f.id === c.id);
    checkSame(c.message, mine?.message ?? '(none)', `${what}: the message beside the field`);
    check(mine?.invalid && mine.described && mine.visible, `${what}: the field is marked invalid and described by its message`);
    const others = fields.filter((f) => f.id !== c.id && (f.invalid || f.message));
    check(others.length === 0, `${what}: no other field is marked${others.length ? `: ${others.map((f) => f.id).join(', ')}` : ''}`);
    check((await runsAsked(page)) === asked && (await lastRunId(page)) === shownBefore, `${what}: no run is started`);
    checkSame(c.message, await page.$eval('#status', (s) => s.textContent), `${what}: the status says it too`);
    check(await page.isHidden('#results'), `${what}: no result is shown for the fields as they are`);
    check(await page.evaluate((id) => document.activeElement?.id === id, c.id), `${what}: the field has the focus`);
    await page.locator('#form').screenshot({ path: path.join(shotDir, `field-error-${String(n + 1).padStart(2, '0')}-${c.id}.png`) });
  }

  // Two fields at fault: both are marked, and the status names both.
  await fill(page, { ...GOOD, runtime: '2,5', rate: '0,5' });
  await page.getByRole('button', { name: 'Estimate' }).click();
  await page.waitForTimeout(150);
  const both = (await fieldState(page)).filter((f) => f.invalid).map((f) => f.id);
  checkSame('runtime rate', both.join(' '), 'two fields at fault are both marked');
  checkSame('2 fields to mend: Run time, Rate.', await page.$eval('#status', (s) => s.textContent), 'the status names both');
  await page.locator('#form').screenshot({ path: path.join(shotDir, 'field-error-two-fields.png') });

  // Mended as it is typed: the message goes, and the estimate runs with
  // the number the field shows.
  await page.getByLabel('Run time', { exact: true }).fill('2.5');
  const afterTyping = (await fieldState(page)).filter((f) => f.invalid).map((f) => f.id);
  checkSame('rate', afterTyping.join(' '), 'a field mended as it is typed loses its mark; the other keeps its own');
  await page.getByLabel('Rate', { exact: true }).fill('0.5');
  await estimate(page);
  checkSame('vcost_mx --all-faults --agents 1:40 estimation 2.5 8 0.5', await page.$eval('#command', (c) => c.textContent), 'once mended, the run is the one the fields show');
  const expected = native(['estimation', '2.5', '8', '0.5'], examples);
  checkSame(expected, await reportText(page), 'once mended, the report is the Linux build\'s');
}

async function testReplace(page) {
  // A faulty file first, then a good one: nothing of the first stays.
  const faulty = path.join(casesDir, 'groups_header_expected');
  await removeFiles(page);
  await fill(page, { runtime: '10', agents: '8', rate: '0.5', ...PLAN });
  await pickFiles(page, [path.join(faulty, 'case.vrn')]);
  check(await page.isVisible('#faults-block'), 'replace: the faults of the first file are shown');
  await pickFiles(page, [path.join(examples, 'pareto.vrn')]);
  check(!(await page.isVisible('#faults-block')), 'replace: the second file\'s results replace the faults');
  check((await page.$eval('#control', (s) => s.value)) === 'pareto.vrn', 'replace: the file picked last is the control file');
  const expected = readFileSync(path.join(casesDir, 'example_pareto/expected'), 'utf8');
  checkSame(expected, await reportText(page), 'replace: the report is the second file\'s');
  check(await page.isVisible('#planning-block'), 'replace: the second file\'s planning curve is drawn');
  // And a second good file replaces the first one's report and curve.
  await pickFiles(page, [path.join(examples, 'estimation.vrn')]);
  checkSame(readFileSync(path.join(casesDir, 'example_estimation/expected'), 'utf8'), await reportText(page), 'replace: a third file\'s report replaces the second\'s');
  await page.screenshot({ path: path.join(shotDir, 'replaced.png'), fullPage: true });
}

// ---- main -------------------------------------------------------------------

const { server, url } = await serve(siteDir);
const downloads = mkdtempSync(path.join(os.tmpdir(), 'vcost-web-'));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
});
try {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1200, height: 900 } });
  const page = await context.newPage();
  const offsite = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(url) && !request.url().startsWith('blob:') && !request.url().startsWith('data:')) offsite.push(request.url());
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(url);
  await page.screenshot({ path: path.join(shotDir, 'start.png'), fullPage: true });
  const { version } = JSON.parse(native(['--json', '--help'], repo));
  checkSame(version, await page.$eval('header .version', (e) => e.textContent), 'the heading shows the tool\'s version');
  checkSame(`vcost_mx ${version}, compiled to WebAssembly. Works offline once loaded.`,
    await page.$eval('footer', (e) => e.textContent), 'the footer shows the tool\'s version');

  await testExamples(page, downloads);
  await testChart(page);
  await testWideChart(page);
  await testFaults(page);
  await testWrongCount(page, context, downloads);
  await testNearMiss(page);
  await testFileView(page);
  await testNotCosted(page);
  await testFieldErrors(page);
  await testReplace(page);

  check(offsite.length === 0, `nothing is fetched from another host${offsite.length ? `: ${offsite.join(', ')}` : ''}`);
  check(errors.length === 0, `no errors in the page${errors.length ? `: ${errors.join('; ')}` : ''}`);
} finally {
  await browser.close();
  server.kill();
  rmSync(downloads, { recursive: true, force: true });
}
console.log(failures.length === 0 ? 'all page checks passed' : `${failures.length} page check(s) failed`);
process.exit(failures.length === 0 ? 0 : 1);
