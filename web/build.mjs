// Builds the static site: the page's script and its worker bundled with
// esbuild (uPlot included), the styles, and from the web build folder
// index.html (with the version filled in by CMake) and the WebAssembly module
// with its loader.
//
//   node web/build.mjs <web build folder> <site folder>

import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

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
console.log(`site written to ${siteDir}`);
