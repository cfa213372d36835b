// Lines and columns of a file as the tool counts them: a line ends at a line
// feed (a carriage return before it is no part of the line), and a column is
// a character of the line as written, one UTF-8 sequence, so that a byte that
// continues a sequence (10xxxxxx) never starts a column. A JavaScript string
// counts UTF-16 units instead, two for a character beyond the Basic
// Multilingual Plane: the page never indexes a line's string by a column.

const encoder = new TextEncoder();
const strict = new TextDecoder('utf-8', { fatal: true });
const lenient = new TextDecoder('utf-8');

// The lines of `bytes` (a Uint8Array): [{start, end}], byte offsets of each
// line's text, its carriage return and line feed left out. A file ending in
// a line feed has an empty last line after it, as splitting its text shows.
export function lineSpans(bytes) {
  const spans = [];
  let start = 0;
  for (;;) {
    const feed = bytes.indexOf(0x0a, start);
    const stop = feed < 0 ? bytes.length : feed;
    const end = stop > start && bytes[stop - 1] === 0x0d ? stop - 1 : stop;
    spans.push({ start, end });
    if (feed < 0) return spans;
    start = feed + 1;
  }
}

function continues(byte) {
  return (byte & 0xc0) === 0x80;
}

// The byte offset (within `line`) where each column starts, and the line's
// length after them: boundaries[c - 1] is where column c starts and
// boundaries[count] == line.length. Bytes before the first byte that starts
// a sequence belong to no column.
function columnBoundaries(line) {
  const boundaries = [];
  for (let i = 0; i < line.length; ++i) if (!continues(line[i])) boundaries.push(i);
  boundaries.push(line.length);
  return boundaries;
}

// The characters of a line's bytes, one string per column. Well-formed UTF-8
// splits by code point; a line with a bad byte splits by the tool's rule, each
// column decoded apart (a bad byte shows as U+FFFD). Bytes before the first
// column, if any, are returned as `lead`.
export function lineCharacters(line) {
  try {
    return { lead: '', characters: Array.from(strict.decode(line)) };
  } catch {
    const boundaries = columnBoundaries(line);
    const characters = [];
    for (let c = 0; c + 1 < boundaries.length; ++c) characters.push(lenient.decode(line.subarray(boundaries[c], boundaries[c + 1])));
    return { lead: lenient.decode(line.subarray(0, boundaries[0])), characters };
  }
}

// `bytes` with `edits` ({line, first_column, last_column, text}) made: each
// replaces characters first_column to last_column of its line (1-based,
// inclusive; first_column = last_column + 1 inserts before first_column)
// with `text` in UTF-8. Edits of one fix do not overlap; they are made from
// the end of the file back, so that each one's columns stay those of the
// line as written. Every byte outside the edited characters is kept as it
// is. Throws for an edit outside its line.
export function applyEdits(bytes, edits) {
  const spans = lineSpans(bytes);
  const placed = edits.map((edit) => {
    const span = spans[edit.line - 1];
    if (!span) throw new Error(`line ${edit.line} is past the end of the file`);
    const boundaries = columnBoundaries(bytes.subarray(span.start, span.end));
    const count = boundaries.length - 1;
    if (edit.first_column < 1 || edit.first_column > count + 1 || edit.last_column < edit.first_column - 1 || edit.last_column > count) {
      throw new Error(`columns ${edit.first_column}–${edit.last_column} are not in line ${edit.line}`);
    }
    return {
      from: span.start + boundaries[edit.first_column - 1],
      to: span.start + boundaries[edit.last_column],
      text: encoder.encode(edit.text),
    };
  });
  placed.sort((a, b) => b.from - a.from || b.to - a.to);
  const parts = [];
  let end = bytes.length;
  for (const p of placed) {
    if (p.to > end) throw new Error('the edits of a fix overlap');
    parts.push(bytes.subarray(p.to, end), p.text);
    end = p.from;
  }
  parts.push(bytes.subarray(0, end));
  parts.reverse();
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}
