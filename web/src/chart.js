// The planning curve: cost without and with an mx starter file (left axis)
// and elapsed time without a starter file (right axis) against the number of
// agents, from the rows of the run's JSON object, with the cheapest, the
// fastest and the fewest agents within 10 % of the fastest marked on it.
// Drawn with uPlot, bundled into the page.

import uPlot from 'uplot';

const COLORS = {
  without: '#1f5fa8',
  with: '#6aa3e0',
  time: '#c2571a',
  mark: '#111',
};

// The marks of the rows: [{key, label, row}], cheapest first.
function planningMarks(rows) {
  const marks = [];
  const find = (key) => rows.find((r) => r[key]);
  const cheapest = find('cheapest');
  const fastest = find('fastest');
  const near = find('fewest_agents_within_10_percent_of_fastest');
  if (cheapest) marks.push({ key: 'cheapest', label: 'cheapest', row: cheapest, series: 1 });
  if (fastest) marks.push({ key: 'fastest', label: 'fastest', row: fastest, series: 3 });
  if (near) marks.push({ key: 'near', label: 'fewest agents within 10% of fastest', row: near, series: 3 });
  return marks;
}

// Draws the marks: a ring on the marked point of its curve and a label.
function markPlugin(marks) {
  return {
    hooks: {
      draw: [
        (u) => {
          const { ctx } = u;
          const ratio = uPlot.pxRatio;
          ctx.save();
          ctx.font = `${12 * ratio}px sans-serif`;
          ctx.lineWidth = 2 * ratio;
          const placed = [];
          const drawn = [];
          for (const mark of marks) {
            const key = mark.series === 1 ? 'cost_without_starter' : 'elapsed_minutes_without_starter';
            const value = mark.row[key];
            if (value === null || value === undefined) continue;
            const scale = mark.series === 1 ? 'cost' : 'minutes';
            const x = u.valToPos(mark.row.agents, 'x', true);
            const y = u.valToPos(value, scale, true);
            ctx.strokeStyle = COLORS.mark;
            ctx.fillStyle = '#fff';
            ctx.beginPath();
            ctx.arc(x, y, 6 * ratio, 0, 2 * Math.PI);
            ctx.fill();
            ctx.stroke();
            drawn.push({ key: mark.key, agents: mark.row.agents, x: x / ratio, y: y / ratio, radius: 6 });
            // Labels of marks on the same point stand one under the other.
            const same = placed.filter((p) => Math.abs(p.x - x) < 2 && Math.abs(p.y - y) < 2).length;
            placed.push({ x, y });
            const text = `${mark.label} (${mark.row.agents})`;
            const width = ctx.measureText(text).width;
            const right = x + 10 * ratio + width < u.bbox.left + u.bbox.width;
            ctx.fillStyle = COLORS.mark;
            ctx.textAlign = right ? 'left' : 'right';
            ctx.fillText(text, right ? x + 10 * ratio : x - 10 * ratio, y - 8 * ratio + same * 15 * ratio);
          }
          ctx.restore();
          // Where each mark stands (CSS pixels in the canvas), for the tests.
          u.root.dataset.marks = JSON.stringify(drawn);
        },
      ],
    },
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
  const value = (key) => rows.map((r) => (r[key] === null ? null : r[key]));
  const data = [
    x,
    value('cost_without_starter'),
    value('cost_with_starter'),
    value('elapsed_minutes_without_starter'),
  ];
  const marks = planningMarks(rows);
  const single = rows.length === 1;
  const width = Math.max(320, Math.min(container.clientWidth || 900, 1100));
  const opts = {
    width,
    height: 380,
    scales: {
      x: single ? { time: false, range: [x[0] - 1, x[0] + 1] } : { time: false },
      cost: {},
      minutes: {},
    },
    axes: [
      { label: 'agents' },
      { scale: 'cost', label: 'cost', size: 70 },
      { scale: 'minutes', label: 'elapsed minutes', side: 1, size: 70, grid: { show: false } },
    ],
    series: [
      { label: 'agents' },
      { label: 'cost without mx starter', scale: 'cost', stroke: COLORS.without, width: 2, points: { show: single } },
      { label: 'cost with mx starter', scale: 'cost', stroke: COLORS.with, width: 2, dash: [6, 4], points: { show: single } },
      { label: 'elapsed minutes without mx starter', scale: 'minutes', stroke: COLORS.time, width: 2, points: { show: single } },
    ],
    legend: { live: false },
    plugins: [markPlugin(marks)],
  };
  current = new uPlot(opts, data, container);
  return { marks };
}
