// The README's picture of the page: a question of "Given Picture, Choose
// Word" with the five buttons under it, from a run on the headless rules of
// time, so the picture is the same every time.
//
//   node tests/web/screenshot.mjs [SITE_DIR] [OUT_PNG]     (make web first)
import { serve } from './static_server.mjs';
import { launchBrowser } from './browser.mjs';

const site = process.argv[2] || 'build/web';
const out = process.argv[3] || 'docs/screens/web.png';
const server = await serve(site);
const browser = await launchBrowser();
const page = await browser.newPage({ viewport: { width: 1120, height: 760 } });
await page.goto(`${server.url}?clock=10:00:00.00`);
await page.click('#play:not([disabled])');
for (const key of ['Space', 'Space', 'Enter']) await page.keyboard.press(key);  // title, menu, activity 2
await page.waitForFunction(() => window.wordpal.waiting && window.wordpal.keys.length === 3, null,
                           { timeout: 30000 });
await page.screenshot({ path: out });
await browser.close();
await server.stop();
console.log(`wrote ${out}`);
