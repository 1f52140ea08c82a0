// Figures of the page in headless chromium from 127.0.0.1, the median of
// several loads, each in a fresh profile:
//   - bytes the page loads, each file compressed with gzip -9, in total (the
//     page's own requests, then with what its worker and manifest add: the
//     whole site);
//   - navigation to the first paint, to the Play button usable, and to the
//     page saying it is ready to play offline (the worker holds the build);
//   - the layout shift of the start (CLS, until offline-ready);
//   - Play to the logo painted on the canvas;
//   - CPU time of the page's renderer process while the program waits at the menu.
//
//   node tests/web/measure.mjs [SITE_DIR] [LOADS] [--slow] [--gzip]     (make web first)
//
// --slow loads through a slow link, a teacher's school Wi-Fi at its worst:
// 400 ms round trip, 400 kbit/s each way (Chromium's network emulation) and
// the CPU four times slower. --gzip serves the files compressed, as a host
// that compresses does.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './static_server.mjs';
import { launchBrowser, withHooks } from './browser.mjs';

const flags = process.argv.slice(2).filter((a) => a.startsWith('--'));
const [siteArg, loadsArg] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const site = siteArg || 'build/web';
const loads = Number(loadsArg || 5);
const slow = flags.includes('--slow');
const SLOW_LINK = { offline: false, latency: 400, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8 };
const IDLE_SECONDS = 5;

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function rendererCpuSeconds(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

const server = await serve(site, { gzip: flags.includes('--gzip') });
const browser = await launchBrowser();
const cdp = await browser.newBrowserCDPSession();
const rows = [];
for (let i = 0; i < loads; i++) {
  const context = await withHooks(browser.newContext({ viewport: { width: 1280, height: 720 } }));
  const page = await context.newPage();
  const files = new Set();
  page.on('request', (r) => {
    const name = new URL(r.url()).pathname.replace(/\/$/, '/index.html').slice(1);
    // (The test hooks are the measurement's own, never a child's.)
    if (r.url().startsWith(server.url) && name !== 'test-hooks.js') files.add(name);
  });
  const pageCdp = await context.newCDPSession(page);
  if (slow) {
    await pageCdp.send('Network.enable');
    await pageCdp.send('Network.emulateNetworkConditions', SLOW_LINK);
    await pageCdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  await page.addInitScript(() => {
    window.layoutShift = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.layoutShift += e.value;
    }).observe({ type: 'layout-shift', buffered: true });
  });
  await page.goto(server.url, { timeout: 120000 });
  await page.waitForSelector('#play:not([disabled])', { timeout: 120000 });
  await page.waitForFunction(() => !('offlineReadyAt' in window.wordpal) || window.wordpal.offlineReadyAt > 0, null, { timeout: 120000 }).catch(() => {});  // NaN where the page does not say
  const start = await page.evaluate(() => ({
    firstPaint: (performance.getEntriesByName('first-paint')[0] || { startTime: NaN }).startTime,
    offline: window.wordpal.offlineReadyAt || NaN,
    cls: window.layoutShift,
  }));
  if (slow) {
    await pageCdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await pageCdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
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
  rows.push({ gzipBytes, ready: t.readyAt, logo: t.firstPaintAt - t.playAt, idleCpu, files: [...files].sort(),
              ...start });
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
const figure = (label, key, digits = 0, unit = ' ms') =>
  console.log(`${label.padEnd(31)}${median(rows.map((r) => r[key])).toFixed(digits)}${unit} ` +
              `(${rows.map((r) => r[key].toFixed(digits)).join(', ')})`);
console.log(slow ? 'slow link: 400 ms round trip, 400 kbit/s each way, CPU 4x' : 'fast link (127.0.0.1)');
figure('navigation to first paint:', 'firstPaint');
console.log(`navigation to Play usable:     ${median(rows.map((r) => r.ready)).toFixed(0)} ms ` +
            `(${rows.map((r) => r.ready.toFixed(0)).join(', ')})`);
figure('navigation to offline-ready:', 'offline');
figure('layout shift (CLS):', 'cls', 3, '');
console.log(`Play to the logo painted:      ${median(rows.map((r) => r.logo)).toFixed(0)} ms ` +
            `(${rows.map((r) => r.logo.toFixed(0)).join(', ')})`);
console.log(`renderer CPU idle at the menu: ${median(rows.map((r) => r.idleCpu)).toFixed(2)} % ` +
            `(${rows.map((r) => r.idleCpu.toFixed(2)).join(', ')})`);
