// The page in a real browser (Debian's chromium, headless, driven by
// Playwright), against build/web served on 127.0.0.1:
//   - with ?clock=, a whole session by keys and by the buttons gives the same
//     screens and notes as `wordpal --headless --clock` with the same keys;
//   - without it, the jingle keeps its length on the AudioContext's clock;
//   - a page without AudioContext runs silently at the same pace;
//   - a tap or a click gives one key, Enter on a focused button one key;
//   - ?machine=0xFD shows the refusal and "Play again";
//   - the screen keeps 4:3 and sharp pixels at a desktop's and a phone's size;
//   - after one visit the page starts with the server gone, from its worker.
//
//   node web_test.mjs SITE_DIR WORDPAL_EXE OUT_DIR
// Exit status 77 (skipped) only when chromium or the web build is missing
// (1 instead with WORDPAL_REQUIRE_WEB=1).
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { serve } from './static_server.mjs';
import { readPng } from './png.mjs';
import { launchBrowser, CHROMIUM } from './browser.mjs';

// CI wants the test run, never skipped.
const SKIP = process.env.WORDPAL_REQUIRE_WEB === '1' ? 1 : 77;
const [site, wordpal, outDir] = process.argv.slice(2);
if (!site || !wordpal || !outDir) {
  console.error('usage: node web_test.mjs SITE_DIR WORDPAL_EXE OUT_DIR');
  process.exit(2);
}
if (!fs.existsSync(CHROMIUM)) {
  console.log(`SKIP: no browser at ${CHROMIUM} (scripts/install-deps.sh webtest installs chromium)`);
  process.exit(SKIP);
}
if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(path.join(site, 'wordpal.wasm'))) {
  console.log(`SKIP: no web build in ${site} (make web builds it)`);
  process.exit(SKIP);
}
fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

const CLOCK = '10:00:00.00';
const JINGLE_NOTES = 43;
const JINGLE_SECONDS = 5.15;

// ---------- the headless host, for the same keys ----------
let runCount = 0;
function headless(keys, { shots = false, machine = null } = {}) {
  const dir = path.join(outDir, `headless-${runCount++}`);
  const script = keys.map((key, i) => (shots ? `shot m${i} ` : '') + key).join('\n') + '\n';
  const args = ['--headless', '--clock', CLOCK, '--script', '-', '--out', dir];
  if (machine) args.push('--machine', machine);
  const run = spawnSync(wordpal, args, { input: script });
  if (run.error) throw run.error;
  const tones = fs.readFileSync(path.join(dir, 'tones.txt'), 'utf8').split('\n').filter(Boolean)
    .map((line) => line.split(' ').map(Number));
  const report = JSON.parse(fs.readFileSync(path.join(dir, 'report.json'), 'utf8'));
  return { dir, tones, report };
}

// Would Enter at this point answer right? A right answer plays the reward's
// tune, a wrong one a short buzz.
const toneCounts = new Map();
function tonesAfter(keys) {
  const k = keys.join(' ');
  if (!toneCounts.has(k)) toneCounts.set(k, headless(keys).tones.length);
  return toneCounts.get(k);
}
function enterIsRight(keys) {
  return tonesAfter([...keys, 'enter']) - tonesAfter(keys) > 10;
}

// One question of a quiz from its first prompt: a wrong answer, then the
// right one with its reward, then Alt-R and Esc from the question again.
function quizQuestion(keys) {
  let wrongGiven = false;
  for (let guard = 0; guard < 16; guard++) {
    const right = enterIsRight(keys);
    if (!wrongGiven) {
      keys.push(right ? 'space' : 'enter');
      wrongGiven = !right;
    } else if (right) {
      keys.push('enter', 'alt-r', 'esc');
      return;
    } else {
      keys.push('space');
    }
  }
  throw new Error('no right answer found among the options');
}

function sessionKeys() {
  const keys = ['space'];                                   // the title
  keys.push('enter', 'space', 'alt-s', 'alt-s', 'space', 'esc');  // activity 1
  for (let activity = 2; activity <= 4; activity++) {
    keys.push('enter');
    quizQuestion(keys);
  }
  keys.push('space', 'enter');  // after activity 4 the arrow stays on 4: on to the exit entry
  return keys;
}

// ---------- page helpers ----------
const KEYBOARD = { space: 'Space', enter: 'Enter', esc: 'Escape', 'alt-r': 'Alt+KeyR', 'alt-s': 'Alt+KeyS' };
const BUTTON = { space: 'Next', enter: 'Choose', esc: 'Menu', 'alt-r': 'Again', 'alt-s': 'Sound' };

async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('crash', () => errors.push('the page crashed'));
  await page.goto(url);
  await page.waitForSelector('#play:not([disabled])');
  return { context, page, errors };
}

const state = (page, expression, arg) => page.evaluate(expression, arg);
const waitFor = (page, predicate, timeout = 60000, arg = null) =>
  page.waitForFunction(predicate, arg, { timeout, polling: 50 });

function sameImage(shot, png) {
  const b = Buffer.from(shot.rgba, 'base64');
  if (shot.width !== png.width || shot.height !== png.height) {
    return `size ${shot.width}x${shot.height}, headless ${png.width}x${png.height}`;
  }
  let differ = 0;
  for (let i = 0; i < b.length; i++) if (b[i] !== png.rgba[i]) differ++;
  return differ === 0 ? null : `${differ} bytes differ`;
}

function jingleFigures(notes) {
  const jingle = notes.slice(0, JINGLE_NOTES);
  const seconds = jingle[JINGLE_NOTES - 1].end - jingle[0].start;
  let gap = 0;
  for (let i = 1; i < jingle.length; i++) gap = Math.max(gap, Math.abs(jingle[i].start - jingle[i - 1].end));
  return { seconds, gap, clocks: [...new Set(jingle.map((n) => n.clock))] };
}

// ---------- the cases ----------
const failures = [];
function check(name, problems) {
  if (problems.length === 0) {
    console.log(`ok - ${name}`);
  } else {
    console.log(`FAIL - ${name}`);
    for (const p of problems) console.log(`    ${p}`);
    failures.push(name);
  }
}

async function sessionMatchesHeadless(browser, url) {
  const problems = [];
  const keys = sessionKeys();
  const expected = headless(keys, { shots: true });
  if (expected.report.ended !== 'exit-entry') problems.push(`headless run ended ${expected.report.ended}`);

  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}`);
  await page.getByRole('button', { name: 'Play' }).click();
  // Activities 1 and 2 by the keyboard, 3 and 4 and the way out by the buttons.
  const firstByButton = keys.indexOf('enter', keys.indexOf('alt-r') + 2);
  for (let i = 0; i < keys.length; i++) {
    if (i < firstByButton) await page.keyboard.press(KEYBOARD[keys[i]]);
    else await page.getByRole('button', { name: BUTTON[keys[i]], exact: true }).click();
  }
  await waitFor(page, () => window.wordpal.ended !== null, 60000).catch(async () => {
    const taken = await state(page, () => window.wordpal.keys.length);
    problems.push(`the run did not end: ${taken} of ${keys.length} keys taken`);
  });

  const moments = await state(page, () => window.wordpal.moments.length);
  if (moments !== keys.length) problems.push(`${moments} keys reached the program, want ${keys.length}`);
  for (let i = 0; i < Math.min(moments, keys.length); i++) {
    const shot = await state(page, (n) => window.wordpal.moments[n], i);
    const diff = sameImage(shot, readPng(fs.readFileSync(path.join(expected.dir, `m${i}.png`))));
    if (diff) problems.push(`screen before key ${i} (${keys[i]}): ${diff}`);
  }
  const finalDiff = sameImage(await state(page, () => window.wordpal.readScreen()),
                              readPng(fs.readFileSync(path.join(expected.dir, 'final.png'))));
  if (finalDiff) problems.push(`final screen: ${finalDiff}`);

  const notes = await state(page, () => window.wordpal.notes.map((n) => [n.frequency, n.divisor, n.units]));
  if (notes.length !== expected.tones.length) problems.push(`${notes.length} notes, headless ${expected.tones.length}`);
  for (let i = 0; i < Math.min(notes.length, expected.tones.length); i++) {
    const [frequency, units] = expected.tones[i];
    const divisor = frequency === 0 ? 0 : Math.floor(1193180 / frequency) & 0xFFFF;
    if (notes[i].join() !== [frequency, divisor, units].join()) {
      problems.push(`note ${i}: ${notes[i].join(' ')}, headless ${frequency} ${divisor} ${units}`);
      break;
    }
  }
  const ended = await state(page, () => window.wordpal.ended) || { status: 'none' };
  if (ended.status !== 0) problems.push(`ended with status ${ended.status}`);
  if (!(await page.getByRole('button', { name: 'Play again' }).isVisible())) problems.push('no "Play again"');
  problems.push(...errors);
  check(`a session of ${keys.length} keys (keyboard and buttons) gives the headless host's ` +
        `${moments} screens and ${notes.length} notes`, problems);
  return context;  // visited once: the offline case goes on from here
}

async function jingleAndOneKeyPerTap(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, url,
    { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  await page.getByRole('button', { name: 'Play' }).tap();
  await waitFor(page, (n) => window.wordpal.notes.length >= n &&
                             window.wordpal.notes[n - 1].returned !== undefined, 20000, JINGLE_NOTES);
  const notes = await state(page, () => window.wordpal.notes);
  const jingle = jingleFigures(notes);
  if (jingle.clocks.join() !== 'audio') problems.push(`notes timed on ${jingle.clocks.join('+')}, want audio`);
  if (Math.abs(jingle.seconds - JINGLE_SECONDS) > JINGLE_SECONDS * 0.01) {
    problems.push(`the jingle lasts ${jingle.seconds.toFixed(4)} s`);
  }
  if (jingle.gap > 0.001) problems.push(`a gap of ${(jingle.gap * 1000).toFixed(1)} ms between notes`);
  const last = notes[JINGLE_NOTES - 1];
  // It goes on a little before the sound ends (40 ms), to queue the next note.
  if (last.returned < last.end - 0.045) problems.push('the program went on before the last note ended');
  check(`the jingle's ${JINGLE_NOTES} notes last ${jingle.seconds.toFixed(3)} s back to back ` +
        'on the AudioContext clock', problems.splice(0));

  // To the menu (Space ends the title), then one tap and one Enter on the
  // focused button.
  await page.keyboard.press('Space');
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 1);
  await page.getByRole('button', { name: 'Next' }).tap();
  await waitFor(page, () => window.wordpal.keys.length >= 2);
  await page.waitForTimeout(300);
  await page.getByRole('button', { name: 'Next' }).focus();
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.wordpal.keys.length >= 3);
  await page.waitForTimeout(300);
  const keys = await state(page, () => window.wordpal.keys);
  if (keys.join() !== 'Space,Space,Enter') problems.push(`keys taken: ${keys.join(',')}`);
  problems.push(...errors);
  check('a tap gives one key; Enter on a focused button gives one Enter', problems);
  await context.close();
}

// The tab hidden during the jingle, as the browser tells it: the sound stops
// and the program holds at its next note; shown again, the tune goes on where
// it was, with no burst of notes and its length kept.
async function hiddenTabPauses(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, url);
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, () => window.wordpal.notes.length >= 10);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const held = await state(page, () => window.wordpal.notes.length);
  await page.waitForTimeout(1500);
  const later = await state(page, () => [window.wordpal.notes.length, window.wordpal.audioState()]);
  if (later[0] !== held) problems.push(`${later[0] - held} notes played while hidden`);
  if (later[1] !== 'suspended') problems.push(`sound ${later[1]} while hidden`);
  await setHidden(false);
  await waitFor(page, (n) => window.wordpal.notes.length >= n &&
                             window.wordpal.notes[n - 1].returned !== undefined, 20000, JINGLE_NOTES);
  const jingle = jingleFigures(await state(page, () => window.wordpal.notes));
  if (Math.abs(jingle.seconds - JINGLE_SECONDS) > JINGLE_SECONDS * 0.01) {
    problems.push(`the jingle lasts ${jingle.seconds.toFixed(4)} s on the audio clock`);
  }
  if (jingle.gap > 0.001) problems.push(`a gap of ${(jingle.gap * 1000).toFixed(1)} ms between notes`);
  problems.push(...errors);
  check('a hidden tab stops the sound and holds at the next note; shown again the jingle goes on ' +
        'with its length kept', problems);
  await context.close();
}

// Pages where Web Audio is missing, or there but never allowed to start.
const SILENT_PAGES = [
  ['without AudioContext', () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  }],
  ['with an AudioContext that never starts', () => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        super.suspend();
      }
      resume() { return new Promise(() => {}); }
    };
  }],
];

async function silentPage(browser, url, [name, init]) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, (n) => window.wordpal.notes.length >= n &&
                             window.wordpal.notes[n - 1].returned !== undefined, 20000, JINGLE_NOTES);
  const jingle = jingleFigures(await state(page, () => window.wordpal.notes));
  if (jingle.clocks.join() !== 'page') problems.push(`notes timed on ${jingle.clocks.join('+')}, want page`);
  if (Math.abs(jingle.seconds - JINGLE_SECONDS) > JINGLE_SECONDS * 0.01) {
    problems.push(`the jingle lasts ${jingle.seconds.toFixed(4)} s`);
  }
  // The title comes after the jingle: the program went on.
  await waitFor(page, () => window.wordpal.frames >= 2, 10000).catch(() => problems.push('no title screen'));
  problems.push(...errors);
  check(`${name} the page starts and runs silently at the same pace`, problems);
  await context.close();
}

async function refusal(browser, url) {
  const problems = [];
  const expected = headless([], { machine: '0xFD' });
  const { context, page, errors } = await openPage(browser, `${url}?machine=0xFD`);
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, () => window.wordpal.ended !== null, 10000);
  const ended = await state(page, () => window.wordpal.ended);
  if (!ended.text.includes('This program version will only') || !ended.text.includes('work on an IBM PC or XT.')) {
    problems.push(`end text: ${JSON.stringify(ended.text)}`);
  }
  const diff = sameImage(await state(page, () => window.wordpal.readScreen()),
                         readPng(fs.readFileSync(path.join(expected.dir, 'final.png'))));
  if (diff) problems.push(`screen: ${diff}`);
  await page.getByRole('button', { name: 'Play again' }).click();
  await waitFor(page, () => window.wordpal.runs === 2 && window.wordpal.ended !== null, 10000)
    .catch(() => problems.push('"Play again" did not run the program again'));
  problems.push(...errors);
  check('?machine=0xFD shows the refusal on the text screen, and "Play again" runs it again', problems);
  await context.close();
}

async function screenShape(browser, url) {
  for (const viewport of [{ width: 1280, height: 720 }, { width: 390, height: 844 }]) {
    const problems = [];
    const { context, page } = await openPage(browser, url, { viewport });
    const box = await page.locator('#screen').boundingBox();
    const stage = await page.locator('#stage').boundingBox();
    const rendering = await page.locator('#screen').evaluate((c) => getComputedStyle(c).imageRendering);
    const ratio = box.width / box.height;
    if (Math.abs(ratio - 4 / 3) > 0.01) problems.push(`shape ${ratio.toFixed(3)}`);
    if (rendering !== 'pixelated') problems.push(`image-rendering ${rendering}`);
    const fills = Math.abs(box.width - stage.width) < 1.5 || Math.abs(box.height - stage.height) < 1.5;
    if (!fills) problems.push(`${box.width}x${box.height} in a stage of ${stage.width}x${stage.height}`);
    const centred = Math.abs(box.x + box.width / 2 - (stage.x + stage.width / 2)) < 1.5 &&
                    Math.abs(box.y + box.height / 2 - (stage.y + stage.height / 2)) < 1.5;
    if (!centred) problems.push('not centred');
    for (const name of ['Next', 'Choose', 'Menu', 'Again', 'Sound']) {
      const b = await page.getByRole('button', { name, exact: true }).boundingBox();
      if (!b || b.height < 44 || b.width < 44 || b.y + b.height > viewport.height) {
        problems.push(`button ${name}: ${JSON.stringify(b)}`);
      }
    }
    check(`at ${viewport.width}x${viewport.height} the screen is 4:3, sharp, as large as fits and ` +
          'centred, the five buttons large and in view', problems);
    await context.close();
  }
}

async function offline(context, server) {
  const problems = [];
  const page = await context.newPage();
  await page.goto(server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await server.stop();
  const fromWorker = new Map();
  page.on('response', (r) => fromWorker.set(new URL(r.url()).pathname, r.fromServiceWorker()));
  await page.reload();
  await page.waitForSelector('#play:not([disabled])', { timeout: 10000 })
    .catch(() => problems.push('no Play button with the server gone'));
  for (const file of ['/', '/page.js', '/page.css', '/wordpal.js', '/wordpal.wasm']) {
    if (fromWorker.get(file) !== true) problems.push(`${file}: ${fromWorker.has(file) ? 'from the network' : 'not loaded'}`);
  }
  if (problems.length === 0) {
    await page.getByRole('button', { name: 'Play' }).click();
    await waitFor(page, () => window.wordpal.frames >= 1, 10000).catch(() => problems.push('no logo'));
  }
  check('after one visit the page starts with the server gone, its files from the service worker', problems);
}

// ---------- run ----------
const server = await serve(site);
const browser = await launchBrowser();
try {
  await refusal(browser, server.url);
  await screenShape(browser, server.url);
  const [visited] = await Promise.all([
    sessionMatchesHeadless(browser, server.url),
    jingleAndOneKeyPerTap(browser, server.url),
    ...SILENT_PAGES.map((variant) => silentPage(browser, server.url, variant)),
    hiddenTabPauses(browser, server.url),
  ]);
  await offline(visited, server);
} catch (e) {
  console.log(`FAIL - ${e.stack || e}`);
  failures.push('an error');
} finally {
  await browser.close();
  await server.stop().catch(() => {});
}
console.log(failures.length === 0 ? 'all passed' : `${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
