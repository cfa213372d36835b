// Lines and columns as the page counts them, against the tool's rule: a
// column is one UTF-8 sequence of the line as written (a byte continuing a
// sequence starts none), whatever JavaScript's UTF-16 strings count; a fix's
// edits change those characters and no other byte of the file.
//
//   node web/tests/columns.test.mjs

import { applyEdits, lineCharacters, lineSpans } from '../src/columns.js';

const encoder = new TextEncoder();
const bytesOf = (value) => (typeof value === 'string' ? encoder.encode(value) : Uint8Array.from(value));
const hex = (bytes) => Buffer.from(bytes).toString('hex');

let failed = 0;
let count = 0;
function expectSame(got, want, what) {
  ++count;
  if (got !== want) {
    ++failed;
    console.error(`${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
  }
}

// ---- lines: a line feed ends one, a carriage return before it is no part of it.
const LINES = [
  ['a\nbc', ['a', 'bc']],
  ['a\r\nbc\r\n', ['a', 'bc', '']],
  ['a\rb\n', ['a\rb', '']],
  ['', ['']],
  ['\n\n', ['', '', '']],
];
for (const [text, want] of LINES) {
  const bytes = bytesOf(text);
  const got = lineSpans(bytes).map(({ start, end }) => Buffer.from(bytes.subarray(start, end)).toString('utf8'));
  expectSame(JSON.stringify(got), JSON.stringify(want), `lines of ${JSON.stringify(text)}`);
}

// ---- characters: one string per column.
const CHARACTERS = [
  ['abc', '', ['a', 'b', 'c']],
  ['pé😀 lgo', '', ['p', 'é', '😀', ' ', 'l', 'g', 'o']],  // 😀 is two UTF-16 units, one column
  ['a\tb', '', ['a', '\t', 'b']],
  // A bad byte counts one column; bytes continuing nothing at the start of
  // the line belong to no column, and after a character to that character.
  [[0x61, 0xff, 0x62], '', ['a', '\ufffd', 'b']],
  [[0x80, 0x80, 0x61], '\ufffd\ufffd', ['a']],
  [[0x61, 0x80, 0x62], '', ['a\ufffd', 'b']],
  [[0xf0, 0x9f, 0x98, 0x80, 0x80, 0x62], '', ['\ud83d\ude00\ufffd', 'b']],
];
for (const [line, lead, want] of CHARACTERS) {
  const got = lineCharacters(bytesOf(line));
  expectSame(got.lead, lead, `lead of ${JSON.stringify(line)}`);
  expectSame(JSON.stringify(got.characters), JSON.stringify(want), `characters of ${JSON.stringify(line)}`);
}

// ---- edits: [file before, edits, file after].
const edit = (line, first, last, text) => ({ line, first_column: first, last_column: last, text });
const EDITS = [
  // The count of a control data line.
  ['vcf\n2 3 2 0 1\n', [edit(2, 5, 5, '3')], 'vcf\n2 3 3 0 1\n'],
  // A word after characters that JavaScript counts twice.
  ['p😀é lgo factor\n', [edit(1, 5, 7, 'log')], 'p😀é log factor\n'],
  // Inserting before a column, and at the end of the line (before its CR LF).
  ['ab\r\ncd\r\n', [edit(1, 2, 1, 'X'), edit(2, 3, 2, 'Y')], 'aXb\r\ncdY\r\n'],
  // Two edits of one line, each by the columns of the line as written.
  ['one two three', [edit(1, 1, 3, '1'), edit(1, 9, 13, '3')], '1 two 3'],
  // Removing characters.
  ['a  b', [edit(1, 2, 3, '')], 'ab'],
  // A line with a bad byte: the byte is one column and every other is kept.
  [[0x78, 0xff, 0x20, 0x6c, 0x67, 0x6f, 0x0a, 0xfe], [edit(1, 4, 6, 'log')], [0x78, 0xff, 0x20, 0x6c, 0x6f, 0x67, 0x0a, 0xfe]],
  // The text of an edit is written in UTF-8.
  ['name x', [edit(1, 6, 6, 'é😀')], 'name é😀'],
];
for (const [before, edits, after] of EDITS) {
  expectSame(hex(applyEdits(bytesOf(before), edits)), hex(bytesOf(after)), `edits ${JSON.stringify(edits)} of ${JSON.stringify(before)}`);
}

// ---- edits outside their line are refused, not made somewhere else.
const REFUSED = [
  ['abc\n', edit(3, 1, 1, 'x')],  // past the last line
  ['abc\n', edit(1, 5, 5, 'x')],  // past the end of the line
  ['abc\n', edit(1, 0, 1, 'x')],
  ['a😀\n', edit(1, 3, 3, 'x')],  // the emoji is one column: there is no third
];
for (const [before, e] of REFUSED) {
  ++count;
  try {
    applyEdits(bytesOf(before), [e]);
    ++failed;
    console.error(`edit ${JSON.stringify(e)} of ${JSON.stringify(before)} was made`);
  } catch {
    // refused
  }
}
++count;
try {
  applyEdits(bytesOf('abcdef'), [edit(1, 1, 3, 'x'), edit(1, 3, 4, 'y')]);
  ++failed;
  console.error('overlapping edits were made');
} catch {
  // refused
}

console.log(`${count - failed} of ${count} column checks as the tool counts columns`);
process.exit(failed === 0 ? 0 : 1);
