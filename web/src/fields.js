// The form's fields, each checked on its own before any run: one number in
// the range the tool takes for its argument, written with a decimal point.
// A field that is not one number never reaches a command line: the tool
// splits its arguments at blanks and commas, so "0,5" would reach it as a
// rate of 0 and 5 iterations, a number it reads without a complaint.
//
// The ranges are the tool's (the cost model's ranges of its inputs, the
// command line's 32-bit whole numbers, its limits of planned counts and of
// the command line's length), held here in one place:
// web/tests/fields.test.mjs runs the module on every rule's edges and keeps
// them in step.
//
// The number syntax taken is the plain one a form expects: an optional
// sign, digits with at most one decimal point, and an optional exponent
// (e or E, at most 9999 as the tool reads it). The tool reads each such
// text as the same number.

// The tool's whole numbers are 32-bit.
const WHOLE_MAX = 2147483647;
const WHOLE_MIN = -2147483648;
// The most agent counts one planning range holds.
export const MAX_PLANNED_COUNTS = 100000;
// The tool reads the case name and the figures of the run as one text of at
// most this many characters, each argument followed by a blank, and of each
// argument at most its first ARGUMENT_WIDTH characters.
export const COMMAND_LINE_LENGTH = 300;
export const ARGUMENT_WIDTH = 256;
const EXPONENT_MAX = 9999;

// Each field: its label as the page shows it, whether it takes a whole
// number, the least value it takes (`above`: values must be greater), and
// whether it may stay empty.
export const FIELD_RULES = {
  runtime: { label: 'Run time', whole: false, least: 0, above: true, optional: false },
  agents: { label: 'Agents', whole: true, least: 1, above: false, optional: false },
  rate: { label: 'Rate', whole: false, least: 0, above: false, optional: false },
  itn: { label: 'Iterations', whole: true, least: 0, above: false, optional: true },
  planFrom: { label: 'Plan agents from', whole: true, least: 1, above: false, optional: true },
  planTo: { label: 'Plan agents to', whole: true, least: 1, above: false, optional: true },
};

const REAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE]([+-]?\d+))?$/;
const WHOLE = /^[+-]?\d+$/;

// What a field takes, as its message says it.
function wanted(rule) {
  const kind = rule.whole ? 'a whole number' : 'a number';
  const range = rule.above ? `greater than ${rule.least}` : `of at least ${rule.least}`;
  return `${kind} ${range}${rule.optional ? ', or nothing' : ''}`;
}

// The number `text` reads as in the syntax above, or null.
function readNumber(text, whole) {
  if (whole) return WHOLE.test(text) ? Number(text) : null;
  const m = REAL.exec(text);
  if (!m) return null;
  if (m[1] !== undefined && Math.abs(Number(m[1])) > EXPONENT_MAX) return null;
  return Number(text);
}

// Checks `text`, the value of the field `rule` (one of FIELD_RULES). Returns
// {ok: true, text, value}, the text trimmed and the number it reads as (null
// for an empty optional field), or {ok: false, message}, the message naming
// the field.
export function checkField(rule, text) {
  const t = text.trim();
  const fail = (why) => ({ ok: false, message: `${rule.label}: ${why}` });
  if (t === '') return rule.optional ? { ok: true, text: '', value: null } : fail(`${wanted(rule)} is needed`);
  if (t.includes(',')) {
    const pointed = t.replace(',', '.');
    if (!rule.whole && !t.slice(t.indexOf(',') + 1).includes(',') && readNumber(pointed, false) !== null) {
      return fail(`use a decimal point: ${pointed}`);
    }
    return fail(`${wanted(rule)}, written without a comma`);
  }
  if (/\s/.test(t)) return fail(`one number only, ${wanted(rule)}`);
  if (t.length > ARGUMENT_WIDTH) return fail(`at most ${ARGUMENT_WIDTH} characters`);
  const value = readNumber(t, rule.whole);
  if (value === null) {
    if (rule.whole && readNumber(t, false) !== null) return fail(wanted(rule));
    return fail(`${wanted(rule)}, not “${t}”`);
  }
  if (rule.whole && (value > WHOLE_MAX || value < WHOLE_MIN)) return fail(`${wanted(rule)} up to ${WHOLE_MAX}`);
  if (!Number.isFinite(value)) return fail(`${wanted(rule)}, not as large as ${t}`);
  if (rule.above ? !(value > rule.least) : !(value >= rule.least)) return fail(wanted(rule));
  return { ok: true, text: t, value };
}

// How long the tool's text of the positional arguments is: each argument
// (one holding a blank in quotes) and a blank after it.
function commandLineLength(words) {
  return words.reduce((n, w) => n + (w.includes(' ') ? w.length + 2 : w.length) + 1, 0) - 1;
}

// Checks the form: `values` holds the text of each field of FIELD_RULES by
// key; `caseName` is the control file's name on the command line. Returns
// {errors, args}: the message of each field at fault by key (its own
// check's, or one about the fields together), and when there is none the
// command line after the program's name.
export function checkForm(values, caseName) {
  const errors = {};
  const read = {};
  for (const [key, rule] of Object.entries(FIELD_RULES)) {
    const r = checkField(rule, values[key] ?? '');
    if (r.ok) read[key] = r;
    else errors[key] = r.message;
  }
  // The planning range: both ends or neither, the first not after the last.
  const from = read.planFrom;
  const to = read.planTo;
  if (from && to) {
    if (from.value === null && to.value !== null) errors.planFrom = `${FIELD_RULES.planFrom.label}: ${wanted({ ...FIELD_RULES.planFrom, optional: false })} is needed with a last count`;
    else if (from.value !== null && to.value === null) errors.planTo = `${FIELD_RULES.planTo.label}: ${wanted({ ...FIELD_RULES.planTo, optional: false })} is needed with a first count`;
    else if (from.value !== null && to.value < from.value) errors.planTo = `${FIELD_RULES.planTo.label}: not less than the first count, ${from.value}`;
    else if (from.value !== null && to.value - from.value >= MAX_PLANNED_COUNTS) {
      errors.planTo = `${FIELD_RULES.planTo.label}: at most ${MAX_PLANNED_COUNTS} counts, up to ${from.value + MAX_PLANNED_COUNTS - 1}`;
    }
  }
  if (Object.keys(errors).length > 0) return { errors, args: null };

  const positional = [caseName, read.runtime.text, read.agents.text, read.rate.text];
  if (read.itn.text !== '') positional.push(read.itn.text);
  if (commandLineLength(positional) > COMMAND_LINE_LENGTH) {
    // The tool would cut the last figures off: the longest figure is named.
    const keys = ['runtime', 'agents', 'rate', 'itn'];
    const longest = keys.reduce((a, b) => (read[b].text.length > read[a].text.length ? b : a));
    errors[longest] = `${FIELD_RULES[longest].label}: too long; with the control file's name the figures of the run take at most ${COMMAND_LINE_LENGTH} characters`;
    return { errors, args: null };
  }
  const args = [];
  if (from.value !== null) args.push('--agents', `${from.text}:${to.text}`);
  args.push(...positional);
  return { errors, args };
}
