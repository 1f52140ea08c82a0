// Debian's chromium, headless, as the browser tests and measurements start it:
// a fresh profile each time, and no background traffic (the machine has no
// network to spend it on). Nothing here lifts the autoplay policy: sound
// starts only from the Play button.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const CHROMIUM = '/usr/bin/chromium';

const ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync'];

async function playwright() {
  try {
    return (await import('playwright-core')).chromium;
  } catch {
    console.error('playwright-core is missing: run scripts/install-deps.sh webtest (npm ci in tests/web)');
    process.exit(1);
  }
}

export async function launchBrowser() {
  return (await playwright()).launch({ executablePath: CHROMIUM, args: ARGS });
}

// A browser with a profile of its own on disk (not incognito, where Chromium
// never offers to install a page): its one context.
export async function launchWithProfile() {
  return (await playwright()).launchPersistentContext(freshProfile(), { executablePath: CHROMIUM, args: ARGS });
}

// A context whose pages load the page's test hooks (web/test-hooks.js:
// window.wordpal, what the tests read); a child's page never loads them.
export async function withHooks(context) {
  const c = await context;
  await c.addInitScript(() => { window.wordpalTestHooks = true; });
  return c;
}

// A fresh profile folder, for a persistent context.
export function freshProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'wordpal-chromium-'));
}
