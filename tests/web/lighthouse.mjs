// Lighthouse's performance, accessibility, best practices and SEO scores of
// the page (performance with Lighthouse's own simulated slow link on mobile),
// and
// Chromium's own installability check of it (the manifest, its icons, a
// maskable one among them, and the service worker), in Debian's chromium
// from 127.0.0.1. Lighthouse is not among the browser test's packages (it is
// large and only measures); install it beside them first:
//
//   (cd tests/web && npm install --no-save lighthouse@12)
//   node tests/web/lighthouse.mjs [SITE_DIR] [--gzip]     (make web first)
//
// --gzip serves the files compressed, as a host that compresses does.
import { serve } from './static_server.mjs';
import { launchWithProfile, CHROMIUM } from './browser.mjs';

const site = process.argv.slice(2).find((a) => !a.startsWith('--')) || 'build/web';
let lighthouse, chromeLauncher;
try {
  lighthouse = (await import('lighthouse')).default;
  chromeLauncher = await import('chrome-launcher');
} catch {
  console.error('lighthouse is missing: (cd tests/web && npm install --no-save lighthouse@12)');
  process.exit(1);
}

const server = await serve(site, { gzip: process.argv.includes('--gzip') });

// Chromium's installability verdict and the manifest's maskable icon.
const browser = await launchWithProfile();
const page = await browser.newPage();
await page.goto(server.url);
await page.waitForSelector('#play:not([disabled])');
await page.evaluate(() => navigator.serviceWorker.ready);
const cdp = await browser.newCDPSession(page);
const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
const maskable = manifest.icons.filter((i) => (i.purpose || '').split(' ').includes('maskable'));
console.log(`installable: ${installabilityErrors.length === 0 ? 'yes' : installabilityErrors.map((e) => e.errorId).join(', ')}; ` +
            `maskable icons: ${maskable.map((i) => i.src).join(', ') || 'none'}`);
await browser.close();

const chrome = await chromeLauncher.launch({
  chromePath: CHROMIUM,
  chromeFlags: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  for (const formFactor of ['mobile', 'desktop']) {
    const settings = formFactor === 'desktop'
      ? { formFactor, screenEmulation: { mobile: false, width: 1350, height: 940, deviceScaleFactor: 1, disabled: false } }
      : { formFactor };
    const result = await lighthouse(server.url, {
      port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
    }, { extends: 'lighthouse:default', settings });
    const categories = result.lhr.categories;
    const metric = (id) => result.lhr.audits[id].displayValue;
    console.log(`${formFactor}: first contentful paint ${metric('first-contentful-paint')}, largest ` +
                `${metric('largest-contentful-paint')}, CLS ${metric('cumulative-layout-shift')}, ` +
                `blocking ${metric('total-blocking-time')}, speed index ${metric('speed-index')}`);
    console.log(`${formFactor}: ` + Object.values(categories)
      .map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(', '));
    for (const category of Object.values(categories)) {
      for (const ref of category.auditRefs) {
        const audit = result.lhr.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
          console.log(`  ${category.title}: ${audit.id}: ${audit.title}`);
        }
      }
    }
  }
} finally {
  await chrome.kill();
  await server.stop();
}
