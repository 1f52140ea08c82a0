// The browser test's own npm packages (playwright-core, axe-core), exactly as
// tests/web/package-lock.json pins them. A build made by plain `make` has not
// run `scripts/install-deps.sh webtest`, so the test installs them itself the
// way that script does (`npm ci`, again whenever the lock file has changed
// since the last install); where npm cannot (no npm, no network and nothing
// in its cache), it says in one line how to get them.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const LOCK = path.join(HERE, 'package-lock.json');
const STAMP = path.join(HERE, 'node_modules', '.installed-lock.json');
const WANTED = ['playwright-core', 'axe-core/axe.min.js'];

function sameFile(a, b) {
  try {
    return fs.readFileSync(a).equals(fs.readFileSync(b));
  } catch {
    return false;
  }
}

function resolvable() {
  const require = createRequire(path.join(HERE, 'web_test.mjs'));
  return WANTED.every((name) => {
    try {
      require.resolve(name);
      return true;
    } catch {
      return false;
    }
  });
}

// null when the packages are there (installed now if need be), else the
// one line that says why they are not and how to get them.
export function ensurePackages() {
  if (resolvable() && sameFile(LOCK, STAMP)) return null;
  const how = 'run scripts/install-deps.sh webtest (npm ci in tests/web)';
  console.log('installing the browser test\'s npm packages (npm ci in tests/web)');
  const npm = spawnSync('npm', ['ci', '--prefer-offline', '--no-audit', '--no-fund'],
                        { cwd: HERE, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  if (npm.error || npm.status !== 0) {
    const said = npm.error ? npm.error.message : (npm.stderr || '').trim().split('\n').pop();
    return `the browser test's npm packages are missing and npm ci failed (${said}): ${how}`;
  }
  fs.copyFileSync(LOCK, STAMP);
  return resolvable() ? null : `npm ci did not install ${WANTED.join(' and ')}: ${how}`;
}
