// Builds the static site: the page's script and its worker bundled with
// esbuild (uPlot included), the styles, the documentation of faults
// (docs/faults.md rendered to docs/faults.html, each heading's anchor as the
// repository's Markdown view makes it, so that a code's entry is
// docs/faults.html#<code in lower case>), and from the web build folder
// index.html (with the version filled in by CMake) and the WebAssembly module
// with its loader.
//
//   node web/build.mjs <web build folder> <site folder>

import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { Marked } from 'marked';

const here = path.dirname(fileURLToPath(import.meta.url));
const [buildDir, siteDir] = process.argv.slice(2);
if (!buildDir || !siteDir) {
  console.error('usage: node web/build.mjs <web build folder> <site folder>');
  process.exit(2);
}
mkdirSync(siteDir, { recursive: true });

const common = { bundle: true, minify: true, target: ['chrome100', 'firefox100', 'safari15'], logLevel: 'warning' };
await esbuild.build({ ...common, entryPoints: [path.join(here, 'src/main.js')], outfile: path.join(siteDir, 'app.js'), format: 'iife' });
await esbuild.build({ ...common, entryPoints: [path.join(here, 'src/worker.js')], outfile: path.join(siteDir, 'worker.js'), format: 'iife' });

// uPlot's styles, then the page's.
const css = [
  readFileSync(path.join(here, 'node_modules/uplot/dist/uPlot.min.css'), 'utf8'),
  readFileSync(path.join(here, 'style.css'), 'utf8'),
].join('\n');
writeFileSync(path.join(siteDir, 'app.css'), css);
for (const name of ['index.html', 'vcost_web.js', 'vcost_web.wasm']) copyFileSync(path.join(buildDir, name), path.join(siteDir, name));
writeFaultsPage(path.join(here, '../docs/faults.md'), path.join(siteDir, 'docs'));
console.log(`site written to ${siteDir}`);

// ---- the documentation of faults ----------------------------------------------

// A heading's anchor: its text in lower case, without the characters that
// are neither letters, digits, blanks, '-' nor '_', each blank a '-'; a
// second heading of the same anchor gets '-1', a third '-2'.
function anchorOf(text, taken) {
  const base = text
    .toLowerCase()
    .replace(/[^\p{L}\p{N}\s_-]/gu, '')
    .trim()
    .replace(/\s/g, '-');
  let anchor = base;
  for (let n = 1; taken.has(anchor); ++n) anchor = `${base}-${n}`;
  taken.add(anchor);
  return anchor;
}

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// Renders `source` (Markdown) to `folder`/faults.html with its styles beside
// it. Fails when a link of the page to an anchor of its own has no heading.
function writeFaultsPage(source, folder) {
  const anchors = new Set();
  const marked = new Marked({
    gfm: true,
    renderer: {
      heading({ tokens, depth, text }) {
        const plain = text.replace(/[`*_]/g, '');
        return `<h${depth} id="${anchorOf(plain, anchors)}">${this.parser.parseInline(tokens)}</h${depth}>\n`;
      },
    },
  });
  const markdown = readFileSync(source, 'utf8');
  const body = marked.parse(markdown);
  const missing = [...body.matchAll(/href="#([^"]*)"/g)].map((m) => m[1]).filter((a) => !anchors.has(a));
  if (missing.length > 0) throw new Error(`${source}: links to no heading: ${missing.join(', ')}`);
  const title = (markdown.match(/^# (.*)$/m) ?? [null, 'Faults'])[1];
  const html = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'self'; style-src 'self'">
<title>vcost_mx: ${escapeHtml(title)}</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="faults.css">
</head>
<body>
<main>
${body}</main>
</body>
</html>
`;
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, 'faults.html'), html);
  copyFileSync(path.join(here, 'docs.css'), path.join(folder, 'faults.css'));
}
