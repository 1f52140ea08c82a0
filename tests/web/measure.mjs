// Figures of the page in headless chromium from 127.0.0.1, the median of
// several loads, each in a fresh profile:
//   - bytes the page loads, each file compressed with gzip -9, in total (the
//     page's own requests, then with what its worker and manifest add: the
//     whole site);
//   - navigation to the Play button usable;
//   - Play to the logo painted on the canvas;
//   - CPU time of the page's renderer process while the program waits at the menu.
//
//   node tests/web/measure.mjs [SITE_DIR] [LOADS]     (make web first)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './static_server.mjs';
import { launchBrowser } from './browser.mjs';

const site = process.argv[2] || 'build/web';
const loads = Number(process.argv[3] || 5);
const IDLE_SECONDS = 5;

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function rendererCpuSeconds(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

const server = await serve(site);
const browser = await launchBrowser();
const cdp = await browser.newBrowserCDPSession();
const rows = [];
for (let i = 0; i < loads; i++) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const files = new Set();
  page.on('request', (r) => {
    const name = new URL(r.url()).pathname.replace(/\/$/, '/index.html').slice(1);
    if (r.url().startsWith(server.url)) files.add(name);
  });
  await page.goto(server.url);
  await page.waitForSelector('#play:not([disabled])');
  await page.click('#play');
  await page.waitForFunction(() => window.wordpal.firstPaintAt > 0);
  // To the menu: the jingle, then a key for the title; then let the sound
  // card go idle before measuring.
  await page.waitForFunction(() => window.wordpal.notes.length >= 43, null, { timeout: 20000 });
  await page.waitForTimeout(300);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.wordpal.waiting && window.wordpal.keys.length === 1);
  await page.waitForTimeout(2500);
  const before = await rendererCpuSeconds(cdp);
  await page.waitForTimeout(IDLE_SECONDS * 1000);
  const idleCpu = ((await rendererCpuSeconds(cdp)) - before) / IDLE_SECONDS * 100;

  const t = await page.evaluate(() => window.wordpal);
  let gzipBytes = 0;
  for (const f of files) gzipBytes += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  rows.push({ gzipBytes, ready: t.readyAt, logo: t.firstPaintAt - t.playAt, idleCpu, files: [...files].sort() });
  await context.close();
}
await browser.close();
await server.stop();

console.log(`files loaded: ${rows[0].files.join(' ')}`);
const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
const all = fs.readdirSync(site).sort();
console.log(`bytes loaded, gzip -9 total:   ${(median(rows.map((r) => r.gzipBytes)) / 1024).toFixed(1)} KiB; ` +
            `the whole site ${(all.reduce((sum, f) => sum + gz(f), 0) / 1024).toFixed(1)} KiB ` +
            `(${all.map((f) => `${f} ${(gz(f) / 1024).toFixed(1)}`).join(', ')})`);
console.log(`navigation to Play usable:     ${median(rows.map((r) => r.ready)).toFixed(0)} ms ` +
            `(${rows.map((r) => r.ready.toFixed(0)).join(', ')})`);
console.log(`Play to the logo painted:      ${median(rows.map((r) => r.logo)).toFixed(0)} ms ` +
            `(${rows.map((r) => r.logo.toFixed(0)).join(', ')})`);
console.log(`renderer CPU idle at the menu: ${median(rows.map((r) => r.idleCpu)).toFixed(2)} % ` +
            `(${rows.map((r) => r.idleCpu.toFixed(2)).join(', ')})`);
