// The README's pictures of the page: a question of "Given Picture, Choose
// Word" with the picture buttons, from a run on the headless rules of time
// (so the picture is the same every time), at a phone held upright and on its
// side, a tablet, a Chromebook and a desktop; and the share of the window the
// game's screen takes at each size.
//
//   node tests/web/screenshot.mjs [SITE_DIR] [OUT_DIR]     (make web first)
import path from 'node:path';
import { serve } from './static_server.mjs';
import { launchBrowser, withHooks } from './browser.mjs';

const site = process.argv[2] || 'build/web';
const outDir = process.argv[3] || 'docs/screens';
export const SIZES = [
  { name: 'phone-portrait', width: 390, height: 844, mobile: true },
  { name: 'phone-landscape', width: 844, height: 390, mobile: true },
  { name: 'tablet', width: 1024, height: 768, mobile: true },
  { name: 'tablet-upright', width: 768, height: 1024, mobile: true },
  { name: 'chromebook', width: 1366, height: 768 },
  { name: 'desktop', width: 1920, height: 1080 },
];
const SAVED = new Set(['phone-portrait', 'phone-landscape', 'tablet']);

const server = await serve(site);
const browser = await launchBrowser();
for (const size of SIZES) {
  const context = await withHooks(browser.newContext({
    viewport: { width: size.width, height: size.height },
    hasTouch: !!size.mobile, isMobile: !!size.mobile,
  }));
  const page = await context.newPage();
  await page.goto(`${server.url}?clock=10:00:00.00`);
  await page.click('#play:not([disabled])');
  for (const key of ['Space', 'Space', 'Enter']) await page.keyboard.press(key);  // title, menu, activity 2
  await page.waitForFunction(() => window.wordpal.waiting && window.wordpal.keys.length === 3, null,
                             { timeout: 30000 });
  // A tap on the screen's edge: the focus ring the keys brought is for
  // keyboard users, not for the picture.
  await page.mouse.click(2, 2);
  await page.waitForTimeout(400);
  const box = await page.locator('#screen').boundingBox();
  const share = (box.width * box.height) / (size.width * size.height) * 100;
  const largest = Math.min(size.width, size.height * 4 / 3) * Math.min(size.height, size.width * 3 / 4);
  const layout = `${await page.locator('#stage').getAttribute('data-layout')} in ` +
                 `${await page.locator('#stage').getAttribute('data-lines')} line(s)`;
  console.log(`${size.name} ${size.width}x${size.height}: the game ${box.width.toFixed(0)}x${box.height.toFixed(0)}, ` +
              `${share.toFixed(1)} % of the window (the largest 4:3 that fits: ` +
              `${(largest / (size.width * size.height) * 100).toFixed(1)} %), keys ${layout}`);
  const file = SAVED.has(size.name) ? path.join(outDir, `web-${size.name}.png`) : path.join('/tmp', `web-${size.name}.png`);
  await page.screenshot({ path: file });
  console.log(`  wrote ${file}`);
  await context.close();
}
await browser.close();
await server.stop();
