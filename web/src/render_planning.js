// The planning rows of a report: the curve (chart.js), the marked pools
// beside it and the table, every figure as the JSON row gives it printed.

import { agentsText, drawPlanningChart } from './chart.js';
import { ui } from './elements.js';

// At most this many rows go into the table; the marked rows always do.
const TABLE_ROWS = 1000;

// The table's columns, in order: the row's figures as vcost_mx prints them.
const COLUMNS = [
  'agents_text',
  'cost_without_starter_text',
  'cost_with_starter_text',
  'elapsed_minutes_without_starter_text',
  'elapsed_minutes_with_starter_text',
  'idle_agents_jacobian_before_switch_text',
  'idle_agents_jacobian_after_switch_text',
  'marks_text',
];

// `o`: an outcome's JSON object, whose planning rows are shown where it has
// them (a report with --agents).
export function renderPlanning(o) {
  const rows = o.outcome === 'report' ? o.planning : null;
  ui.planningBlock.hidden = !rows;
  if (!rows) return;

  const { marks } = drawPlanningChart(ui.chart, rows);
  ui.marks.textContent = '';
  for (const mark of marks) {
    const li = document.createElement('li');
    li.dataset.mark = mark.key;
    li.dataset.agents = String(mark.row.agents);
    const row = mark.row;
    li.textContent = `${mark.label}: ${agentsText(row.agents, row.agents_text)}, cost ${row.cost_without_starter_text} without mx starter, ${row.elapsed_minutes_without_starter_text} minutes`;
    ui.marks.append(li);
  }

  ui.planningBody.textContent = '';
  const fragment = document.createDocumentFragment();
  const markedRows = [];
  rows.forEach((row, i) => {
    const markedRow = row.cheapest || row.fastest || row.fewest_agents_within_10_percent_of_fastest;
    if (i >= TABLE_ROWS && !markedRow) return;
    const tr = document.createElement('tr');
    if (markedRow) {
      tr.className = 'marked';
      markedRows.push(tr);
    }
    COLUMNS.forEach((key, k) => {
      const cell = document.createElement(k === 0 ? 'th' : 'td');
      if (k === 0) cell.scope = 'row';
      cell.textContent = row[key];
      tr.append(cell);
    });
    fragment.append(tr);
  });
  ui.planningBody.append(fragment);
  if (rows.length > TABLE_ROWS) {
    const tr = document.createElement('tr');
    const td = document.createElement('td');
    td.colSpan = COLUMNS.length;
    td.textContent = `The first ${TABLE_ROWS} of ${rows.length} rows and the marked rows; the saved JSON holds them all.`;
    tr.append(td);
    ui.planningBody.append(tr);
  }
  keepInView(markedRows);
}

// The marked rows stay in the table's view however far it is scrolled: a
// marked row above the view stands under the heading, below it at the
// bottom, each in the order of the table, none over another. Their places
// are measured again when the table's width changes (a row's height may).
let markedNow = [];
const resized = new ResizeObserver(() => placeMarkedRows(markedNow));
resized.observe(ui.planningBody.parentElement);

function keepInView(rows) {
  markedNow = rows;
  placeMarkedRows(rows);
}

function placeMarkedRows(rows) {
  const head = ui.planningBody.parentElement.tHead.getBoundingClientRect().height;
  const heights = rows.map((tr) => tr.getBoundingClientRect().height);
  let above = head;
  let below = heights.reduce((a, b) => a + b, 0);
  rows.forEach((tr, k) => {
    below -= heights[k];
    for (const cell of tr.children) {
      cell.style.top = `${above}px`;
      cell.style.bottom = `${below}px`;
    }
    above += heights[k];
  });
}
