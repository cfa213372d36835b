// The planning curve: cost without and with an mx starter file (left axis,
// in dollars, as the report gives them) and elapsed time without and with
// one (right axis, minutes) against the number of agents, from the rows of
// the run's JSON object, with the cheapest, the fastest and the fewest
// agents within 10 % of the fastest marked on it. Drawn with uPlot, bundled
// into the page; the legend and the marks' labels are elements of the page
// over the canvas, each label placed where no other covers it.

import uPlot from 'uplot';

// A curve's colour says what it measures, its dash whether an mx starter
// file is used.
const DASH_WITH = [6, 4];
const SERIES = [
  { key: 'cost_without_starter', label: 'cost without mx starter', scale: 'cost', stroke: '#1f5fa8', dash: null },
  { key: 'cost_with_starter', label: 'cost with mx starter', scale: 'cost', stroke: '#1f5fa8', dash: DASH_WITH },
  { key: 'elapsed_minutes_without_starter', label: 'elapsed time without mx starter', scale: 'minutes', stroke: '#c2571a', dash: null },
  { key: 'elapsed_minutes_with_starter', label: 'elapsed time with mx starter', scale: 'minutes', stroke: '#c2571a', dash: DASH_WITH },
];
const MARK_INK = '#111';
const RING = 6;  // the ring's radius, CSS pixels
const GAP = 4;  // between a label and what it must not touch

// Ticks of the agents' axis fall on whole numbers only.
const WHOLE_INCRS = [1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 20000, 25000, 50000, 100000];

// "1 agent", "8 agents": `n` agents, the count written as `text`.
export function agentsText(n, text = String(n)) {
  return `${text} agent${n === 1 ? '' : 's'}`;
}

// The marks of the rows: [{key, label, row, series}], cheapest first; the
// series is the index in SERIES of the curve the mark stands on.
function planningMarks(rows) {
  const marks = [];
  const find = (key) => rows.find((r) => r[key]);
  const cheapest = find('cheapest');
  const fastest = find('fastest');
  const near = find('fewest_agents_within_10_percent_of_fastest');
  if (cheapest) marks.push({ key: 'cheapest', label: 'cheapest', row: cheapest, series: 0 });
  if (fastest) marks.push({ key: 'fastest', label: 'fastest', row: fastest, series: 2 });
  if (near) marks.push({ key: 'near', label: 'fewest agents within 10% of fastest', row: near, series: 2 });
  return marks;
}

function intersects(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a curve, drawn through `xs` and `ys` (CSS pixels in the plot
// area, xs rising; a null y breaks it), passes through `rect`.
function crosses(xs, ys, rect) {
  let lo = 0;
  let hi = xs.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (xs[mid] < rect.left) lo = mid + 1;
    else hi = mid;
  }
  for (let i = Math.max(lo - 1, 0); i + 1 < xs.length && xs[i] <= rect.right; ++i) {
    if (ys[i] === null || ys[i + 1] === null) continue;
    const [x1, x2, y1, y2] = [xs[i], xs[i + 1], ys[i], ys[i + 1]];
    const a = Math.max(x1, rect.left);
    const b = Math.min(x2, rect.right);
    if (a > b) continue;
    const at = (x) => (x2 === x1 ? y1 : y1 + ((y2 - y1) * (x - x1)) / (x2 - x1));
    const [top, bottom] = [Math.min(at(a), at(b)), Math.max(at(a), at(b))];
    if (top <= rect.bottom && bottom >= rect.top) return true;
  }
  return false;
}

// Where each label goes ({left, top, right, bottom}, CSS pixels in the plot
// area), given its mark's point and its size: beside its point where there
// is room, or else a step further up or down, never over another label or
// another mark's ring, and inside the plot area where it fits; off the
// curves where it can be.
function placeLabels(points, sizes, area, curves) {
  const rings = points.map((p) => ({ left: p.x - RING - GAP, right: p.x + RING + GAP, top: p.y - RING - GAP, bottom: p.y + RING + GAP }));
  const placed = [];
  points.forEach((p, i) => {
    const { width, height } = sizes[i];
    const step = height + GAP;
    const candidates = [];
    for (let k = 0; k <= Math.ceil(area.height / step) + 1; ++k) {
      for (const dy of k === 0 ? [0] : [-k * step, k * step]) {
        for (const right of [true, false]) {
          const left = right ? p.x + RING + GAP : p.x - RING - GAP - width;
          const top = p.y - height - RING / 2 + dy;
          candidates.push({ left, top, right: left + width, bottom: top + height });
        }
      }
    }
    const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= area.width && r.bottom <= area.height;
    const free = (r) => !placed.some((q) => intersects(r, q)) && !rings.some((q, j) => j !== i && intersects(r, q));
    const clear = (r) => !curves.some((c) => crosses(c.xs, c.ys, r));
    const rect = candidates.find((r) => inside(r) && free(r) && clear(r)) ?? candidates.find((r) => inside(r) && free(r)) ?? candidates.find(free) ?? candidates[0];
    placed.push(rect);
  });
  return placed;
}

// Draws the marks: a ring on the marked point of its curve, and its label
// beside it (a line leads to a label set a step away).
function markPlugin(marks) {
  let labels = [];
  return {
    hooks: {
      draw: [
        (u) => {
          const { ctx } = u;
          const ratio = uPlot.pxRatio;
          if (labels.length === 0) {
            labels = marks.map((mark) => {
              const label = document.createElement('div');
              label.className = 'chart-mark-label';
              label.dataset.mark = mark.key;
              label.textContent = `${mark.label} (${agentsText(mark.row.agents)})`;
              u.over.append(label);
              return label;
            });
          }
          const shown = [];
          for (const [i, mark] of marks.entries()) {
            const value = mark.row[SERIES[mark.series].key];
            if (value === null || value === undefined) {
              labels[i].hidden = true;
              continue;
            }
            labels[i].hidden = false;
            shown.push({ i, mark, x: u.valToPos(mark.row.agents, 'x'), y: u.valToPos(value, SERIES[mark.series].scale) });
          }
          const area = { width: u.bbox.width / ratio, height: u.bbox.height / ratio };
          const xs = u.data[0].map((v) => u.valToPos(v, 'x'));
          const curves = SERIES.map((c, k) => ({ xs, ys: u.data[k + 1].map((v) => (v === null ? null : u.valToPos(v, c.scale))) }));
          const sizes = shown.map((s) => ({ width: labels[s.i].offsetWidth, height: labels[s.i].offsetHeight }));
          const rects = placeLabels(shown, sizes, area, curves);
          const left = u.bbox.left / ratio;
          const top = u.bbox.top / ratio;
          ctx.save();
          // The curves' dashes are no part of the rings.
          ctx.setLineDash([]);
          ctx.lineWidth = 2 * ratio;
          ctx.strokeStyle = MARK_INK;
          const drawn = [];
          shown.forEach((s, k) => {
            const rect = rects[k];
            // A label away from its ring has a line to it.
            const nearX = Math.max(rect.left, Math.min(s.x, rect.right));
            const nearY = Math.max(rect.top, Math.min(s.y, rect.bottom));
            if (Math.hypot(nearX - s.x, nearY - s.y) > RING + 2 * GAP) {
              ctx.lineWidth = 1 * ratio;
              ctx.beginPath();
              ctx.moveTo((left + s.x) * ratio, (top + s.y) * ratio);
              ctx.lineTo((left + nearX) * ratio, (top + nearY) * ratio);
              ctx.stroke();
              ctx.lineWidth = 2 * ratio;
            }
            ctx.fillStyle = '#fff';
            ctx.beginPath();
            ctx.arc((left + s.x) * ratio, (top + s.y) * ratio, RING * ratio, 0, 2 * Math.PI);
            ctx.fill();
            ctx.stroke();
            const label = labels[s.i];
            label.style.left = `${rect.left}px`;
            label.style.top = `${rect.top}px`;
            drawn.push({ key: s.mark.key, agents: s.mark.row.agents, x: left + s.x, y: top + s.y, radius: RING });
          });
          ctx.restore();
          // Where each mark stands (CSS pixels in the canvas), for the tests.
          u.root.dataset.marks = JSON.stringify(drawn);
        },
      ],
    },
  };
}

// The legend: each curve's line as it is drawn, and what it shows.
function legend(series) {
  const list = document.createElement('ul');
  list.className = 'chart-legend';
  list.setAttribute('aria-label', 'Curves');
  for (const s of series) {
    const li = document.createElement('li');
    li.dataset.series = s.key;
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('width', '36');
    svg.setAttribute('height', '10');
    svg.setAttribute('aria-hidden', 'true');
    const line = document.createElementNS('http://www.w3.org/2000/svg', 'line');
    for (const [name, value] of [['x1', 1], ['y1', 5], ['x2', 35], ['y2', 5], ['stroke', s.stroke], ['stroke-width', 2]]) line.setAttribute(name, String(value));
    if (s.dash) line.setAttribute('stroke-dasharray', s.dash.join(' '));
    svg.append(line);
    li.append(svg, ` ${s.label}`);
    list.append(li);
  }
  return list;
}

// A scale from 0 to a little above the largest value (0 to 1 when all are 0).
function fromZero(u, min, max) {
  const top = max > 0 ? uPlot.rangeNum(0, max, 0.05, true)[1] : 1;
  return [0, top];
}

const money = new Intl.NumberFormat('en-US', { style: 'currency', currency: 'USD', minimumFractionDigits: 0, maximumFractionDigits: 2 });
const plain = new Intl.NumberFormat('en-US', { maximumFractionDigits: 2 });

// The texts of an axis's ticks in `format`; what each axis shows is kept
// on the chart's element (its label, its scale's least value, its ticks),
// for the tests.
function ticksAs(index, format) {
  return (u, ticks) => {
    const texts = ticks.map((t) => format.format(t));
    const axes = JSON.parse(u.root.dataset.axes ?? '[]');
    const scale = u.scales[u.axes[index].scale];
    axes[index] = { label: u.axes[index].label, min: scale.min, ticks, texts };
    u.root.dataset.axes = JSON.stringify(axes);
    return texts;
  };
}

let current = null;

// Draws the rows into `container` (replacing a chart drawn before).
export function drawPlanningChart(container, rows) {
  if (current) {
    current.destroy();
    current = null;
  }
  container.textContent = '';
  const x = rows.map((r) => r.agents);
  const data = [x, ...SERIES.map((s) => rows.map((r) => (r[s.key] === null || r[s.key] === undefined ? null : r[s.key])))];
  const marks = planningMarks(rows);
  const single = rows.length === 1;
  const width = Math.max(320, Math.min(container.clientWidth || 900, 1100));
  const opts = {
    width,
    height: 380,
    scales: {
      x: single ? { time: false, range: [Math.max(0, x[0] - 1), x[0] + 1] } : { time: false },
      cost: { range: fromZero },
      minutes: { range: fromZero },
    },
    axes: [
      { label: 'agents', incrs: WHOLE_INCRS, values: ticksAs(0, plain) },
      { scale: 'cost', label: 'cost (dollars)', size: 80, values: ticksAs(1, money) },
      { scale: 'minutes', label: 'elapsed time (minutes)', side: 1, size: 80, grid: { show: false }, values: ticksAs(2, plain) },
    ],
    series: [
      { label: 'agents' },
      ...SERIES.map((s) => ({ label: s.label, scale: s.scale, stroke: s.stroke, width: 2, ...(s.dash ? { dash: s.dash } : {}), points: { show: single } })),
    ],
    legend: { show: false },
    cursor: { show: false },
    plugins: [markPlugin(marks)],
  };
  current = new uPlot(opts, data, container);
  container.append(legend(SERIES));
  return { marks };
}
