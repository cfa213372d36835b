// Times the page on control files in headless Chromium: for each file, the
// best of `runs` estimates (after a first one that warms up) of the run in
// the worker alone and of the whole step from the click on "Estimate" to the
// result shown, and the time the page takes to hand the files to the worker.
// Prints one line per file: name, run ms, shown ms, files ms.
//
//   node web/bench.mjs <site> <runs> <runtime> <agents> <rate> <from> <to> <name>=<file>[,<file>...] ...

import { spawn } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [siteDir, runsText, runtime, agents, rate, from, to, ...entries] = process.argv.slice(2);
const runs = Number(runsText);

async function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const port = await freePort();
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', path.resolve(siteDir)], { stdio: 'ignore' });
const url = `http://127.0.0.1:${port}/`;
for (let i = 0; i < 100; ++i) {
  try {
    if ((await fetch(url)).ok) break;
  } catch {
    await new Promise((r) => setTimeout(r, 100));
  }
}
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(url);
  const lastId = () => page.evaluate(() => (window.vcostLastRun ? window.vcostLastRun.id : 0));
  const waitRun = (n) => page.waitForFunction((k) => window.vcostLastRun && window.vcostLastRun.id > k, n, { timeout: 300000 });
  for (const entry of entries) {
    const [name, list] = entry.split('=');
    const files = list.split(',').map((f) => path.resolve(f));
    if (await page.isVisible('#clear-files')) await page.click('#clear-files');
    await page.getByLabel('Run time', { exact: true }).fill(runtime);
    await page.getByLabel('Agents', { exact: true }).fill(agents);
    await page.getByLabel('Rate', { exact: true }).fill(rate);
    await page.getByLabel('Plan agents from', { exact: true }).fill(from);
    await page.getByLabel('to', { exact: true }).fill(to);
    // Choosing the files hands them to the worker and runs a first estimate.
    let before = await lastId();
    const picked = Date.now();
    await page.setInputFiles('#files', files);
    await waitRun(before);
    const first = await page.evaluate(() => window.vcostLastRun);
    const filesMs = Date.now() - picked - first.totalMs;
    let bestRun = Infinity;
    let bestShown = Infinity;
    for (let k = 0; k < runs; ++k) {
      before = await lastId();
      await page.getByRole('button', { name: 'Estimate' }).click();
      await waitRun(before);
      const r = await page.evaluate(() => window.vcostLastRun);
      bestRun = Math.min(bestRun, r.runMs);
      bestShown = Math.min(bestShown, r.totalMs);
    }
    console.log(`${name} ${bestRun.toFixed(1)} ${bestShown.toFixed(1)} ${Math.max(0, filesMs).toFixed(0)}`);
  }
} finally {
  await browser.close();
  server.kill();
}
