// The page in a real browser (Debian's chromium, headless, driven by
// Playwright), against build/web served on 127.0.0.1:
//   - with ?clock=, a whole session by keys and by the buttons gives the same
//     screens and notes as `wordpal --headless --clock` with the same keys;
//   - without it, the jingle keeps its length on the AudioContext's clock;
//   - a page without AudioContext runs silently at the same pace;
//   - a tap or a click gives one key; Enter on a focused button presses it;
//   - the keyboard path: Tab to "Menu", Enter: the menu;
//   - two switches (Space, Enter held for Menu) and one switch with scanning,
//     through the menu, a question and back, equal the headless run of the
//     keys they stand for;
//   - the Sound button shows the program's sound after Alt-S;
//   - at 6x CPU slow-down the jingle's notes are scheduled with no hole and
//     none in the past;
//   - ?machine=0xFD shows the refusal and "Play again"; a bad or NUL-bearing
//     parameter shows the parser's message;
//   - the screen keeps 4:3 and sharp pixels and fills the window as it
//     should at a desktop's, a Chromebook's and a phone's sizes, with large
//     keys;
//   - axe-core finds nothing at the start, a question and the end;
//   - after one visit the page starts with the server gone, from its worker;
//   - through a server that sends only Last-Modified, a new build arrives on
//     the first or second load and no load mixes two builds; a wordpal.wasm
//     cut short shows a message and "Try again" works once the server is
//     right; a broken new deploy keeps the old build playing.
//
// Each check prints one line, ok or FAIL, that says what it holds: a FAIL
// means the page did otherwise (under load too: docs/testing-under-load.md).
//
//   node web_test.mjs SITE_DIR WORDPAL_EXE OUT_DIR
// Exit status 77 (skipped) only when chromium, the web build or the test's npm
// packages (installed here when missing, see packages.mjs) are missing (1
// instead with WORDPAL_REQUIRE_WEB=1).
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { spawnSync } from 'node:child_process';
import { serve } from './static_server.mjs';
import { readPng } from '../../web/png.mjs';
import { launchBrowser, launchWithProfile, withHooks, CHROMIUM } from './browser.mjs';
import { ensurePackages } from './packages.mjs';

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
const noPackages = ensurePackages();
if (noPackages) {
  console.log(`SKIP: ${noPackages}`);
  process.exit(SKIP);
}
fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

const CLOCK = '10:00:00.00';
const JINGLE_NOTES = 43;
const JINGLE_SECONDS = 5.15;
const AHEAD_S = 0.25;
const here = path.dirname(fileURLToPath(import.meta.url));
const SEAL = path.join(here, '..', '..', 'web', 'seal-site.sh');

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

// The names of the utterances in speech.txt of a headless run with the voice,
// or null when this build's program has no voice.
function headlessSpeech(keys) {
  const dir = path.join(outDir, `headless-${runCount++}`);
  const run = spawnSync(wordpal, ['--headless', '--voice', '--clock', CLOCK, '--script', '-', '--out', dir],
                        { input: keys.join('\n') + '\n' });
  const file = path.join(dir, 'speech.txt');
  if (run.status === 2 || !fs.existsSync(file)) return null;
  return fs.readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => line.split(' ')[1]);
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
  const context = await withHooks(browser.newContext({ viewport: { width: 1280, height: 720 }, ...options }));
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
  // With the voice on where the build has a voice bank: it changes nothing
  // the program does.
  const withVoice = fs.existsSync(path.join(site, 'voice.pack'));
  if (withVoice) await page.getByRole('button', { name: 'Voice', exact: true }).click();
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
  // What the program said, in order, as the headless host's speech.txt has
  // it (where this build's program speaks).
  const speech = headlessSpeech(keys);
  if (speech !== null) {
    const said = await state(page, () => window.wordpal.said.map((u) => u.name));
    if (said.join(' ') !== speech.join(' ')) {
      problems.push(`said ${said.length} utterances, headless ${speech.length}: ` +
                    `first difference at ${said.findIndex((n, i) => n !== speech[i])}`);
    }
    if (said.length === 0) problems.push('nothing was said');
  }
  const ended = await state(page, () => window.wordpal.ended) || { status: 'none' };
  if (ended.status !== 0) problems.push(`ended with status ${ended.status}`);
  if (!(await page.getByRole('button', { name: 'Play again' }).isVisible())) problems.push('no "Play again"');
  problems.push(...errors);
  const voiced = withVoice ? await state(page, () => window.wordpal.said.filter((u) => u.played).length) : 0;
  // A clip plays only once the page has put it back together from the
  // built pack's shared prefix and its own bytes, and decoded it.
  if (withVoice && voiced === 0) problems.push('no clip of the built voice bank was played');
  check(`a session of ${keys.length} keys (keyboard and buttons) gives the headless host's ` +
        `${moments} screens and ${notes.length} notes` + (withVoice ? `, voice on (${voiced} clips played)` : ''), problems);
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
  // It goes on a quarter second before the sound ends, to queue the next note.
  if (last.returned < last.end - AHEAD_S - 0.005) problems.push('the program went on too early');
  const late = notes.slice(0, JINGLE_NOTES).filter((n) => n.start <= n.scheduledAt);
  if (late.length > 0) problems.push(`${late.length} notes scheduled in the past`);
  check(`the jingle's ${JINGLE_NOTES} notes last ${jingle.seconds.toFixed(3)} s back to back ` +
        'on the AudioContext clock', problems.splice(0));

  // To the menu (Space ends the title), then one tap, and Enter on the
  // focused Next: the browser presses the button, one Space.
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
  if (keys.join() !== 'Space,Space,Space') problems.push(`keys taken: ${keys.join(',')}`);
  problems.push(...errors);
  check('a tap gives one key; Enter on the focused "Next" presses it: one Space', problems);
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
  const context = await withHooks(browser.newContext({ viewport: { width: 1280, height: 720 } }));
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

// The share of the window the game takes: at least this much of the largest
// 4:3 that fits in it (as large as now upright; beside the keys on a phone on
// its side, a Chromebook and a desktop).
const SHAPES = [
  { width: 390, height: 844, mobile: true, least: 0.99 },
  { width: 844, height: 390, mobile: true, least: 0.99 },
  { width: 768, height: 1024, mobile: true, least: 0 },
  { width: 1024, height: 768, mobile: true, least: 0 },
  { width: 1280, height: 720, least: 0.99 },
  { width: 1366, height: 768, least: 0.99 },
  { width: 1920, height: 1080, least: 0.99 },
];

// The largest 4:3 picture beside `n` keys of at least 64 x 64, 12 px apart and
// from the picture and the window's edge, in a band along one side in one
// line or two: what the best place of the keys gives. Every window size
// gets at least 97 % of it.
function largestBesideKeys(width, height, n) {
  let best = 0;
  for (const under of [true, false]) {
    for (const lines of [1, 2]) {
      const perLine = Math.ceil(n / lines);
      if (perLine * 64 + (perLine + 1) * 12 > (under ? width : height)) continue;
      const band = lines * 64 + (lines + 1) * 12;
      const w = under ? width : width - band;
      const h = under ? height - band : height;
      best = Math.max(best, Math.min(w, h * 4 / 3) ** 2 * 3 / 4);
    }
  }
  return best;
}

async function screenShape(browser, url) {
  for (const shape of SHAPES) {
    const viewport = { width: shape.width, height: shape.height };
    const problems = [];
    const { context, page } = await openPage(browser, url,
      { viewport, hasTouch: !!shape.mobile, isMobile: !!shape.mobile });
    const box = await page.locator('#screen').boundingBox();
    const game = await page.locator('#game').boundingBox();
    const rendering = await page.locator('#screen').evaluate((c) => getComputedStyle(c).imageRendering);
    const ratio = box.width / box.height;
    if (Math.abs(ratio - 4 / 3) > 0.01) problems.push(`shape ${ratio.toFixed(3)}`);
    if (rendering !== 'pixelated') problems.push(`image-rendering ${rendering}`);
    const fills = Math.abs(box.width - game.width) < 1.5 || Math.abs(box.height - game.height) < 1.5;
    if (!fills) problems.push(`${box.width}x${box.height} in a space of ${game.width}x${game.height}`);
    const centred = Math.abs(box.x + box.width / 2 - (game.x + game.width / 2)) < 1.5 &&
                    Math.abs(box.y + box.height / 2 - (game.y + game.height / 2)) < 1.5;
    if (!centred) problems.push('not centred');
    const largest = Math.min(shape.width, shape.height * 4 / 3) * Math.min(shape.height, shape.width * 3 / 4);
    const share = box.width * box.height / (shape.width * shape.height);
    if (box.width * box.height < largest * shape.least) {
      problems.push(`the game takes ${(share * 100).toFixed(1)} % of the window, ` +
                    `${(box.width * box.height / largest * 100).toFixed(1)} % of the largest 4:3`);
    }
    const keyCount = await page.locator('.key').count();
    const besideKeys = box.width * box.height / largestBesideKeys(shape.width, shape.height, keyCount);
    if (besideKeys < 0.97) problems.push(`${(besideKeys * 100).toFixed(1)} % of the largest 4:3 beside usable keys`);
    // Nothing empty between the picture and the keys under it.
    if ((await page.locator('#stage').getAttribute('data-layout')) === 'under') {
      const first = await page.getByRole('button', { name: 'Next', exact: true }).boundingBox();
      if (first.y - (box.y + box.height) > 12.5) problems.push(`${first.y - (box.y + box.height)} px between picture and keys`);
    }
    const boxes = [];
    for (const name of ['Next', 'Choose', 'Menu', 'Again', 'Sound', 'Voice']) {
      const b = await page.getByRole('button', { name, exact: true }).boundingBox();
      boxes.push(b);
      if (!b || b.height < 64 || b.width < 64 || b.y + b.height > shape.height || b.x + b.width > shape.width) {
        problems.push(`button ${name}: ${JSON.stringify(b)}`);
      }
    }
    // No two keys closer than 12 px.
    for (let i = 0; i < boxes.length; i++) {
      for (let j = i + 1; j < boxes.length; j++) {
        const [p, q] = [boxes[i], boxes[j]];
        if (!p || !q) continue;
        const dx = Math.max(q.x - (p.x + p.width), p.x - (q.x + q.width));
        const dy = Math.max(q.y - (p.y + p.height), p.y - (q.y + q.height));
        if (Math.max(dx, dy) < 11.5) problems.push(`keys ${i} and ${j} ${Math.max(dx, dy)} px apart`);
      }
    }
    // Every label fits its key.
    const cut = await page.evaluate(() => Array.from(document.querySelectorAll('.key span'))
      .filter((s) => s.offsetParent !== null && s.scrollWidth > s.parentElement.clientWidth).map((s) => s.textContent));
    if (cut.length > 0) problems.push(`labels wider than their keys: ${cut.join(', ')}`);
    check(`at ${shape.width}x${shape.height} the screen is 4:3, sharp and takes ${(share * 100).toFixed(1)} % ` +
          `of the window, ${(besideKeys * 100).toFixed(1)} % of the largest beside usable keys; the keys at ` +
          'least 64 px and 12 px apart, in view', problems);
    await context.close();
  }
}

// Tab from the game to "Menu", then Enter: the browser presses the button,
// and the program gets Esc: back at the menu, as the headless host shows.
async function keyboardPath(browser, url) {
  const problems = [];
  const keys = ['space', 'enter', 'esc'];
  const expected = headless(keys, { shots: true });
  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}`);
  await page.keyboard.press('Enter');  // Play, by the keyboard
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 2);
  for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
  const focus = await page.evaluate(() => [document.activeElement.textContent.trim(),
                                           document.activeElement.matches(':focus-visible')]);
  if (focus[0] !== 'Menu' || !focus[1]) problems.push(`focus on ${JSON.stringify(focus)} after three Tabs`);
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 3, 10000)
    .catch(() => problems.push('Enter on "Menu" gave no key'));
  const taken = await state(page, () => window.wordpal.keys);
  if (taken.join() !== 'Space,Enter,Escape') problems.push(`keys taken: ${taken.join(',')}`);
  await page.waitForTimeout(300);
  const diff = sameImage(await state(page, () => window.wordpal.readScreen()),
                         readPng(fs.readFileSync(path.join(expected.dir, 'final.png'))));
  if (diff) problems.push(`the screen after Esc: ${diff}`);
  problems.push(...errors);
  check('the keyboard path: Play by Enter, Tab three times to "Menu" (a visible ring), Enter: the menu', problems);
  await context.close();
}

const SCRIPT_KEY = { Space: 'space', Enter: 'enter', Escape: 'esc' };

// The screens at each key the program was given equal the headless run of
// the same keys.
async function sameAsHeadless(page, problems) {
  const [given, moments] = await state(page, () => [window.wordpal.keys.slice(), window.wordpal.moments.length]);
  const keys = given.slice(0, moments).map((code) => SCRIPT_KEY[code] || `?${code}`);
  const expected = headless(keys, { shots: true });
  for (let i = 0; i < keys.length; i++) {
    const shot = await state(page, (n) => window.wordpal.moments[n], i);
    const diff = sameImage(shot, readPng(fs.readFileSync(path.join(expected.dir, `m${i}.png`))));
    if (diff) problems.push(`screen before key ${i} (${keys[i]}): ${diff}`);
  }
  return keys;
}

// Two switches: Space moves on, Enter chooses, Enter held for a second is
// Menu. Through the menu to a question of activity 2, another word, and back.
async function twoSwitches(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}&switches=two`);
  await page.getByRole('button', { name: 'Play' }).click();
  for (const key of ['Space', 'Space', 'Enter', 'Space']) await page.keyboard.press(key);
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 4);
  await page.keyboard.down('Enter');
  await page.waitForTimeout(1300);
  const during = await state(page, () => window.wordpal.keys.slice());
  await page.keyboard.up('Enter');
  await waitFor(page, () => window.wordpal.waiting, 10000);
  await page.waitForTimeout(300);
  const keys = await sameAsHeadless(page, problems);
  if (keys.join(' ') !== 'space space enter space esc') problems.push(`keys given: ${keys.join(' ')}`);
  if (during.at(-1) !== 'Escape') problems.push('the Menu came only when Enter was let go');
  problems.push(...errors);
  check('two switches: Space, Enter, and Enter held a second for Menu, through a question and back ' +
        'to the menu, with the headless screens', problems);
  await context.close();
}

// One switch with scanning every second: the host moves on by itself, the
// switch (any key) chooses, held a second it is Menu.
async function oneSwitch(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}&scan=1`);
  const setting = await page.locator('#scan-setting').inputValue();
  if (setting !== '1') problems.push(`the start screen's scanning setting shows ${JSON.stringify(setting)}`);
  await page.getByRole('button', { name: 'Play' }).click();
  await page.waitForTimeout(300);
  await page.keyboard.press('KeyX');  // the title: the switch ends it (as Enter)
  // At the menu the host gives Next after a second; then the switch chooses.
  await waitFor(page, () => window.wordpal.keys.length === 2, 10000)
    .catch(() => problems.push('no Next came by itself at the menu'));
  await page.keyboard.press('KeyX');
  await waitFor(page, () => window.wordpal.keys.length === 4, 10000)
    .catch(() => problems.push('no Next came by itself in the question'));
  await page.mouse.move(400, 300);
  await page.mouse.down();  // a click held on the screen: the switch
  await page.waitForTimeout(1300);
  await page.mouse.up();
  await page.waitForTimeout(200);
  const keys = await sameAsHeadless(page, problems);
  if (keys.slice(0, 5).join(' ') !== 'enter space enter space esc') problems.push(`keys given: ${keys.join(' ')}`);
  problems.push(...errors);
  check('one switch with scanning every second: the host moves on, the switch chooses, held it is ' +
        'Menu, through a question and back, with the headless screens', problems);
  await context.close();
}

// The Sound button shows the program's own sound, however it was switched.
async function soundButton(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, url);
  const sound = page.getByRole('button', { name: 'Sound', exact: true });
  if (!(await sound.isDisabled())) problems.push('Sound looks usable before Play');
  await page.getByRole('button', { name: 'Play' }).click();
  await page.keyboard.press('Space');  // ends the jingle's wait? no: it is typed ahead, for the title
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length >= 1, 20000);
  const pressed = () => sound.getAttribute('aria-pressed');
  if ((await pressed()) !== 'true') problems.push(`at the menu: aria-pressed ${await pressed()}`);
  await page.keyboard.press('Alt+KeyS');
  await waitFor(page, () => !window.wordpal.soundOn, 5000).catch(() => {});
  if ((await pressed()) !== 'false') problems.push(`after Alt-S: aria-pressed ${await pressed()}`);
  const crossed = await page.locator('.key.sound .off').isVisible();
  if (!crossed) problems.push('the speaker is not crossed out after Alt-S');
  await sound.click();
  await waitFor(page, () => window.wordpal.soundOn, 5000).catch(() => {});
  if ((await pressed()) !== 'true') problems.push(`after the button: aria-pressed ${await pressed()}`);
  problems.push(...errors);
  check('the Sound button shows the program\'s sound after Alt-S and after itself', problems);
  await context.close();
}

// A CPU six times slower: the jingle's notes are still scheduled back to back
// with no hole, none in the past.
async function slowCpu(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, url);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, (n) => window.wordpal.notes.length >= n &&
                             window.wordpal.notes[n - 1].returned !== undefined, 40000, JINGLE_NOTES);
  const notes = (await state(page, () => window.wordpal.notes)).slice(0, JINGLE_NOTES);
  const jingle = jingleFigures(notes);
  if (jingle.clocks.join() !== 'audio') problems.push(`notes timed on ${jingle.clocks.join('+')}`);
  if (jingle.gap > 0.0005) problems.push(`a hole of ${(jingle.gap * 1000).toFixed(1)} ms between notes`);
  const least = Math.min(...notes.map((n) => n.start - n.scheduledAt));
  if (least <= 0) problems.push(`a note scheduled ${(-least * 1000).toFixed(1)} ms in the past`);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  problems.push(...errors);
  check(`at 6x CPU slow-down the jingle has no hole; each note scheduled at least ` +
        `${(least * 1000).toFixed(0)} ms ahead`, problems);
  await context.close();
}

// A bad parameter, a NUL in one too, shows the parser's own message on the
// start screen, and Play stays off.
async function badParameters(browser, url) {
  const rows = [
    ['machine=zz', "--machine: 'zz' is not a byte (0 to 255, or 0x00 to 0xFF)"],
    ['machine=%00zzz', "--machine: '\\x00zzz' is not a byte (0 to 255, or 0x00 to 0xFF)"],
    ['clock=10:00:00%0A', "--clock: '10:00:00\\x0A' is not a time of day HH:MM:SS.hh"],
    ['scan=%1F3', "--scan: '\\x1F3' is not a number of seconds from 1 to 20"],
    ['scan=30', "--scan: '30' is not a number of seconds from 1 to 20"],
  ];
  const problems = [];
  const context = await withHooks(browser.newContext());
  for (const [query, message] of rows) {
    const page = await context.newPage();
    await page.goto(`${url}?${query}`);
    await waitFor(page, () => document.getElementById('start-note').textContent.startsWith('--'), 10000)
      .catch(() => {});
    const note = await page.locator('#start-note').textContent();
    if (note !== message) problems.push(`?${query}: ${JSON.stringify(note)}`);
    if (!(await page.locator('#play').isDisabled())) problems.push(`?${query}: Play is usable`);
    await page.close();
  }
  check('a bad parameter, a control character too, shows the parser\'s message and Play stays off', problems);
  await context.close();
}

// axe-core at the start, a question and the end.
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
async function axeFinds(page) {
  await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id} (${v.nodes.length}): ${v.help}`);
}

async function accessibility(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}`);
  for (const v of await axeFinds(page)) problems.push(`start: ${v}`);
  await page.getByRole('button', { name: 'Play' }).click();
  for (const key of ['Space', 'Space', 'Enter']) await page.keyboard.press(key);
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 3);
  for (const v of await axeFinds(page)) problems.push(`question: ${v}`);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.wordpal.ended !== null, 20000).catch(() => problems.push('did not end'));
  for (const v of await axeFinds(page)) problems.push(`end: ${v}`);
  const ended = await page.locator('#end-title').textContent();
  if (ended !== 'Bye for now!') problems.push(`the end says ${JSON.stringify(ended)}`);
  const keysOff = await page.evaluate(() => Array.from(document.querySelectorAll('.key[data-code]')).every((b) => b.disabled));
  if (!keysOff) problems.push('the program\'s keys look usable at the end');
  problems.push(...errors);
  check('axe-core finds no violation at the start, a question and the end; the end is friendly', problems);
  await context.close();
}

// Chromium's own check that the page can be installed (manifest, icons,
// worker), with a maskable icon among the icons.
async function installable(url) {
  const problems = [];
  const context = await withHooks(launchWithProfile());
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('#play:not([disabled])');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  for (const e of installabilityErrors) problems.push(`${e.errorId} ${JSON.stringify(e.errorArguments)}`);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  if (!manifest.icons.some((i) => (i.purpose || '').split(' ').includes('maskable'))) problems.push('no maskable icon');
  if (!manifest.description || !['education', 'kids'].every((c) => manifest.categories.includes(c))) {
    problems.push('the manifest lacks its description or categories');
  }
  const description = await page.locator('meta[name="description"]').getAttribute('content');
  if (!description) problems.push('no meta description');
  check('Chromium finds the page installable; a maskable icon, a description and categories', problems);
  await context.close();
}

// ---------- the voice ----------
// A voice bank of two clips (Ogg Vorbis made by sox) in the format the
// native build writes: "WORDPAL-VOICE 2", the PREFIX line, a line per clip,
// an empty line, the prefix and the rests of the clips back to back. The
// prefix is the bytes the two clips begin with alike (sox gives each its own
// serial number, so a few bytes of the first page): enough that a clip only
// decodes when the page puts it back together.
function voicePack(dir) {
  const names = ['menu-1', 'word-candle'];
  const clips = names.map((name, i) => {
    const file = path.join(outDir, `${name}.ogg`);
    const made = spawnSync('sox', ['-n', '-r', '16000', '-c', '1', file, 'synth', '0.8', 'sine', String(300 + 200 * i)]);
    if (made.status !== 0) throw new Error('sox could not make an Ogg Vorbis clip');
    return fs.readFileSync(file);
  });
  let head = 0;
  while (head < clips[0].length - 1 && head < clips[1].length - 1 && clips[0][head] === clips[1][head]) head++;
  if (head < 4) throw new Error('the clips sox made do not begin alike');
  let offset = head;
  const lines = names.map((name, i) => {
    const line = `${name} ${offset} ${clips[i].length - head}\n`;
    offset += clips[i].length - head;
    return line;
  });
  fs.writeFileSync(path.join(dir, 'voice.pack'),
                   Buffer.concat([Buffer.from(`WORDPAL-VOICE 2\nPREFIX 0 ${head}\n${lines.join('')}\n`),
                                  clips[0].subarray(0, head), ...clips.map((c) => c.subarray(head))]));
}

// The live region says each utterance, voice on or off; the voice bank is
// fetched only once Voice is on, then kept by the worker for offline play;
// a clip plays, a newer one replaces it, a note of the speaker and Alt-S cut
// it; the Voice button is remembered.
async function voiceAndLiveRegion(browser) {
  const problems = [];
  if (spawnSync('sox', ['--version']).status !== 0) {
    check('the voice (skipped: no sox to make clips with)', []);
    return;
  }
  const built = makeBuild('build-voice', voicePack);
  const server = await serve(built.dir);
  const context = await withHooks(browser.newContext());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(server.url);
  await page.waitForSelector('#play:not([disabled])');
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, (n) => window.wordpal.notes.length >= n &&
                             window.wordpal.notes[n - 1].returned !== undefined, 20000, JINGLE_NOTES);
  await page.keyboard.press('Space');
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 1, 20000);
  const say = (name, text) => page.evaluate(([n, t]) => WordPalPage.say(n, t), [name, text]);
  const region = () => page.locator('#said').textContent();

  await say('menu-1', 'Show Picture and Word');
  await waitFor(page, () => document.getElementById('said').textContent === 'Show Picture and Word', 3000)
    .catch(async () => problems.push(`voice off, the live region says ${JSON.stringify(await region())}`));
  const live = await page.locator('#said').getAttribute('aria-live');
  if (live !== 'polite') problems.push(`aria-live ${live}`);
  if (asked.includes('/voice.pack')) problems.push('the voice bank was fetched with the voice off');

  const voiceButton = page.getByRole('button', { name: 'Voice', exact: true });
  await voiceButton.click();
  if ((await voiceButton.getAttribute('aria-pressed')) !== 'true') problems.push('Voice does not show it is on');
  await waitFor(page, () => window.wordpal.voiceLoaded, 5000).catch(() => problems.push('no voice bank'));
  await say('menu-1', 'Show Picture and Word');
  await say('word-candle', 'candle');  // the newer one replaces it
  await waitFor(page, () => window.wordpal.voicePlaying(), 3000).catch(() => problems.push('no clip plays'));
  const played = await state(page, () => window.wordpal.said.slice(-2).map((s) => s.played));
  if (played.join() !== 'false,true') problems.push(`played: ${played.join()} (the older should give way)`);
  await waitFor(page, () => document.getElementById('said').textContent === 'candle', 3000)
    .catch(async () => problems.push(`the live region says ${JSON.stringify(await region())}`));
  // One that follows (no key since) waits its turn.
  await page.evaluate(() => { WordPalPage.say('menu-1', 'Show Picture and Word', false); WordPalPage.say('word-candle', 'candle', true); });
  await waitFor(page, () => window.wordpal.said.slice(-2).every((s) => s.played), 3000)
    .catch(() => problems.push('of two that follow one another, not both were played'));
  await waitFor(page, () => document.getElementById('said').textContent === 'Show Picture and Word candle', 3000)
    .catch(async () => problems.push(`the live region says ${JSON.stringify(await region())}`));
  // A note of the speaker cuts it.
  await page.evaluate(() => {
    const clock = WordPalPage.soundClockNow() || { which: 0, nowUs: performance.now() * 1000 };
    WordPalPage.playTone(0, 1193, 5, clock.nowUs + 20000, clock.nowUs + 70000, clock.nowUs, (clock.which & 1) === 1);
  });
  await page.waitForTimeout(100);
  if (await state(page, () => window.wordpal.voicePlaying())) problems.push('a note did not cut the voice');
  // Alt-S silences it.
  await say('word-candle', 'candle');
  await waitFor(page, () => window.wordpal.voicePlaying(), 3000).catch(() => problems.push('no clip plays again'));
  await page.keyboard.press('Alt+KeyS');
  await waitFor(page, () => !window.wordpal.soundOn, 3000).catch(() => problems.push('Alt-S did nothing'));
  if (await state(page, () => window.wordpal.voicePlaying())) problems.push('Alt-S did not silence the voice');

  // Remembered, and offline after one use.
  await workerSettled(page);
  await page.reload();
  await page.waitForSelector('#play:not([disabled])');
  if ((await voiceButton.getAttribute('aria-pressed')) !== 'true') problems.push('Voice was not remembered');
  await waitFor(page, () => window.wordpal.voiceLoaded, 5000).catch(() => {});
  await server.stop();
  await page.reload();
  await page.waitForSelector('#play:not([disabled])', { timeout: 10000 }).catch(() => problems.push('no Play offline'));
  await waitFor(page, () => window.wordpal.voiceLoaded, 5000)
    .catch(() => problems.push('the voice bank is not there offline'));
  problems.push(...errors);
  check('the live region says each utterance; the voice bank comes only with Voice on and stays for ' +
        'offline play; a newer clip replaces the one playing, a note and Alt-S cut it; Voice is remembered', problems);
  await context.close();
}


// ---------- a child alone: starting, switches, settings, focus ----------
// Between runs any key but Tab, a tap beside Play, and the end screen's the
// same: each starts a run (the refusal of ?machine=0xFD ends one at once).
async function anyKeyOrTapStarts(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, `${url}?machine=0xFD`,
    { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const runs = () => state(page, () => window.wordpal.runs);
  // Beside Play: a corner of the game, away from every control.
  const beside = async (p) => {
    const game = await p.locator('#game').boundingBox();
    return [game.x + 12, game.y + 12];
  };
  const endShown = async (n) => {
    await waitFor(page, (k) => window.wordpal.runs === k && window.wordpal.ended !== null, 10000, n)
      .catch(() => problems.push(`run ${n} did not come`));
    await page.waitForTimeout(500);  // past the guard that keeps the ending key to its own run
  };
  await page.keyboard.press('Tab');
  await page.waitForTimeout(200);
  if ((await runs()) !== 0) problems.push('Tab started a run');
  // Play focused again, as a child finds it.
  await page.locator('#play').focus();
  const steps = [
    ['a key (X) at the start', () => page.keyboard.press('KeyX')],
    ['a tap beside "Play again"', async () => page.touchscreen.tap(...(await beside(page)))],
    ['a key (F2) at the end', () => page.keyboard.press('F2')],
  ];
  for (let i = 0; i < steps.length; i++) {
    await steps[i][1]();
    await endShown(i + 1);
  }
  const focused = await state(page, () => document.activeElement.id);
  if (focused !== 'again') problems.push(`the end focuses ${JSON.stringify(focused)}, not "Play again"`);
  if ((await state(page, () => document.getElementById('screen').tabIndex)) !== -1) {
    problems.push('the canvas is in the Tab order at the end');
  }
  await context.close();
  // A tap beside Play on a fresh start screen.
  const fresh = await openPage(browser, url, { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  if ((await state(fresh.page, () => document.getElementById('screen').tabIndex)) !== -1) {
    problems.push('the canvas is in the Tab order at the start');
  }
  await fresh.page.touchscreen.tap(...(await beside(fresh.page)));
  await waitFor(fresh.page, () => window.wordpal.runs === 1, 5000).catch(() => problems.push('a tap beside Play did nothing'));
  if ((await state(fresh.page, () => document.getElementById('screen').tabIndex)) !== 0) {
    problems.push('the canvas is not in the Tab order during a run');
  }
  problems.push(...errors, ...fresh.errors);
  check('between runs any key but Tab, or a tap beside Play, starts a run; the same at the end; ' +
        'the canvas is out of the Tab order there', problems);
  await fresh.context.close();
}

// With no switch mode a held Enter at a question is Enter, when pressed (no
// Menu after a second).
async function heldEnterIsEnter(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}`);
  await page.getByRole('button', { name: 'Play' }).click();
  for (const key of ['Space', 'Space', 'Enter']) await page.keyboard.press(key);
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 3);
  await page.keyboard.down('Enter');
  await waitFor(page, () => window.wordpal.keys.length === 4, 5000).catch(() => {});
  const early = await state(page, () => window.wordpal.keys.slice());
  await page.waitForTimeout(1300);
  await page.keyboard.up('Enter');
  await page.waitForTimeout(300);
  const keys = await state(page, () => window.wordpal.keys.slice());
  if (early.at(-1) !== 'Enter') problems.push(`Enter held: the program had ${early.join(',')} before it was let go`);
  if (keys.join() !== 'Space,Space,Enter,Enter') problems.push(`keys taken: ${keys.join(',')}`);
  problems.push(...errors);
  check('with no switch mode a held Enter at a question is Enter when pressed, never Menu', problems);
  await context.close();
}

// The settings: shown on the start screen, not kept unless asked, kept when
// asked, and one press of Reset puts everything back and forgets them.
async function settingsKeptAndReset(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, url);
  const settings = () => state(page, () => window.wordpal.settings);
  const reload = async () => { await page.reload(); await page.waitForSelector('#play:not([disabled])'); };
  const first = await settings();
  if (JSON.stringify(first) !== JSON.stringify({ switches: '', scan: '3', remember: false })) {
    problems.push(`a first visit: ${JSON.stringify(first)}`);
  }
  if (await page.locator('#scan-setting').isVisible()) problems.push('the scanning speed shows with no switch');
  await page.getByLabel('Switches').selectOption('one');
  if (!(await page.locator('#scan-setting').isVisible())) problems.push('no scanning speed with one switch');
  await page.locator('#scan-setting').selectOption('5');
  await reload();
  if ((await settings()).switches !== '') problems.push('the switches were kept without being asked to');
  await page.getByLabel('Switches').selectOption('two');
  await page.getByLabel('Keep on this device').check();
  await reload();
  const kept = await settings();
  if (kept.switches !== 'two' || !kept.remember) problems.push(`asked to keep them: ${JSON.stringify(kept)}`);
  await page.getByRole('button', { name: 'Reset' }).focus();
  await page.keyboard.press('Enter');
  const reset = await settings();
  if (JSON.stringify(reset) !== JSON.stringify(first)) problems.push(`after Reset: ${JSON.stringify(reset)}`);
  const focused = await state(page, () => document.activeElement.id);
  if (focused !== 'play') problems.push(`after Reset by the keyboard the focus is on ${JSON.stringify(focused)}`);
  await reload();
  if (JSON.stringify(await settings()) !== JSON.stringify(first)) problems.push('Reset did not forget what was kept');
  problems.push(...errors);
  check('the settings start plain, are kept only when asked, and one press of Reset puts them back and forgets them', problems);
  await context.close();
}

// A page button pressed by the keyboard hands the focus back to the game.
async function focusBackToGame(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}`);
  await page.locator('.key.voice').focus();
  await page.keyboard.press('Enter');
  if ((await state(page, () => document.activeElement.id)) !== 'play') problems.push('Voice by Enter kept the focus at the start');
  await page.locator('.key.voice').focus();
  await page.keyboard.press('Space');  // Voice off again
  await page.keyboard.press('Enter');  // Play
  await page.keyboard.press('Space');
  await waitFor(page, () => window.wordpal.waiting && window.wordpal.keys.length === 1);
  for (const name of ['Next', 'Sound', 'Sound']) {
    await page.getByRole('button', { name, exact: true }).focus();
    await page.keyboard.press('Enter');
    const focused = await state(page, () => document.activeElement.id);
    if (focused !== 'screen') problems.push(`after ${name} by Enter the focus is on ${JSON.stringify(focused)}`);
  }
  // Space now reaches the program, not the button again.
  const before = await state(page, () => window.wordpal.keys.length);
  await page.keyboard.press('Space');
  await waitFor(page, (n) => window.wordpal.keys.length === n + 1, 5000, before)
    .catch(() => problems.push('Space after a button did not reach the program'));
  const last = await state(page, () => window.wordpal.keys.at(-1));
  if (last !== 'Space') problems.push(`the last key taken: ${last}`);
  problems.push(...errors);
  check('a page button pressed by the keyboard hands the focus back to the game (Play between runs)', problems);
  await context.close();
}

// The live region says each picture option of activities 3 and 4 as it is
// shown, and right or wrong after each answer, voice off.
async function announcedOptions(browser, url) {
  const problems = [];
  const { context, page, errors } = await openPage(browser, `${url}?clock=${CLOCK}`);
  const region = () => state(page, () => document.getElementById('said').textContent);
  const announced = () => state(page, () => window.wordpal.announced.slice());
  await page.getByRole('button', { name: 'Play' }).click();
  // The title, then down to activity 3; after it the arrow stands on 4.
  for (const [activity, steps] of [[3, ['Space', 'Space', 'Space', 'Enter']], [4, ['Enter']]]) {
    const before = (await announced()).length;
    for (const key of steps) await page.keyboard.press(key);
    await waitFor(page, (n) => window.wordpal.waiting && window.wordpal.announced.length > n, 15000, before)
      .catch(() => {});
    const prompt = (await announced()).at(-1) || '';
    if (!/^Picture: \w/.test(prompt)) problems.push(`activity ${activity}: the first option announced as ${JSON.stringify(prompt)}`);
    await waitFor(page, (t) => document.getElementById('said').textContent.endsWith(t), 3000, prompt)
      .catch(async () => problems.push(`activity ${activity}: the live region says ${JSON.stringify(await region())}`));
    await page.keyboard.press('Space');
    await waitFor(page, (n) => window.wordpal.announced.length > n + 1, 5000, before)
      .catch(() => problems.push(`activity ${activity}: the next option was not announced`));
    const next = (await announced()).at(-1);
    if (!/^Picture: \w/.test(next) || next === prompt) problems.push(`activity ${activity}: the next option as ${JSON.stringify(next)}`);
    await waitFor(page, (t) => document.getElementById('said').textContent === t, 3000, next)
      .catch(async () => problems.push(`activity ${activity}: after Space the live region says ${JSON.stringify(await region())}`));
    await page.keyboard.press('Enter');
    await waitFor(page, (n) => window.wordpal.announced.length > n + 2, 5000, before)
      .catch(() => problems.push(`activity ${activity}: the answer was not announced`));
    const result = (await announced()).at(-1);
    if (result !== 'Right!' && result !== 'Not that one.') problems.push(`activity ${activity}: the answer as ${JSON.stringify(result)}`);
    await waitFor(page, (t) => document.getElementById('said').textContent.startsWith(t), 3000, result)
      .catch(async () => problems.push(`activity ${activity}: after Enter the live region says ${JSON.stringify(await region())}`));
    await waitFor(page, () => window.wordpal.waiting, 15000);
    await page.keyboard.press('Escape');
    await waitFor(page, () => window.wordpal.waiting, 15000);
  }
  problems.push(...errors);
  check('the live region announces the picture options of activities 3 and 4 and right or wrong after each answer', problems);
  await context.close();
}


// ---------- the voice on the page: never dropped, its button true ----------
async function rendererCpuPercent(browser, seconds) {
  const cdp = await browser.newBrowserCDPSession();
  const cpu = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo
    .filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  const before = await cpu();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const used = (await cpu()) - before;
  await cdp.detach();
  return used / seconds * 100;
}

// With ?scan=1&voice=1 the title times out by itself while the sound card
// rests; the first menu entry and every scanned one after it are played.
// Then, voice on at the menu, the sound card is let go when nothing sounds.
async function voiceNeverDropped(browser, url) {
  const problems = [];
  if (!fs.existsSync(path.join(site, 'voice.pack'))) {
    check('the voice is never dropped (skipped: this build has no voice bank)', []);
    return;
  }
  const { context, page, errors } = await openPage(browser, `${url}?scan=1&voice=1`);
  await waitFor(page, () => window.wordpal.voiceState === 'on', 20000).catch(() => problems.push('the voice did not load'));
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, () => window.wordpal.said.length >= 6, 90000)
    .catch(() => problems.push('fewer than six menu entries were said'));
  const said = await state(page, () => window.wordpal.said.map((u) => `${u.name}:${u.played}`));
  const dropped = said.filter((u) => u.endsWith(':false'));
  if (dropped.length > 0) problems.push(`not played: ${dropped.join(' ')} of ${said.join(' ')}`);
  if (!said[0] || !said[0].startsWith('menu-1')) problems.push(`the first said: ${said[0]}`);
  await context.close();
  check(`with ?scan=1&voice=1 the first menu entry after the title timed out and every scanned one are played (${said.length})`,
        problems.splice(0));

  // Voice on, at the menu, nothing pressed: the card rests once the entry is said.
  const idle = await openPage(browser, `${url}?voice=1`);
  await waitFor(idle.page, () => window.wordpal.voiceState === 'on', 20000).catch(() => problems.push('the voice did not load'));
  await idle.page.getByRole('button', { name: 'Play' }).click();
  await idle.page.keyboard.press('Space');
  await waitFor(idle.page, () => window.wordpal.waiting && window.wordpal.said.length >= 1, 30000);
  await waitFor(idle.page, () => window.wordpal.said[0].played, 5000).catch(() => problems.push('the menu entry was not played'));
  await waitFor(idle.page, () => window.wordpal.audioState() === 'suspended', 8000)
    .catch(async () => problems.push(`the sound card is ${await state(idle.page, () => window.wordpal.audioState())} at the idle menu`));
  const cpu = await rendererCpuPercent(browser, 5);
  problems.push(...errors, ...idle.errors);
  check(`voice on, the sound card is let go at the idle menu (renderer CPU ${cpu.toFixed(2)} %, measured)`, problems);
  await idle.context.close();
}

// The Voice button: loading (held back by the test), on, off crossed out,
// failed with a plain message and no new request until it is pressed again.
async function voiceButtonStates(browser, url) {
  const problems = [];
  if (!fs.existsSync(path.join(site, 'voice.pack'))) {
    check('the Voice button (skipped: this build has no voice bank)', []);
    return;
  }
  const context = await withHooks(browser.newContext({ serviceWorkers: 'block' }));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  let asked = 0;
  let release = null;
  let fail = false;
  await page.route('**/voice.pack*', async (route) => {
    asked++;
    if (fail) return route.abort();
    await new Promise((resolve) => { release = resolve; });
    return route.continue();
  });
  await page.goto(url);
  await page.waitForSelector('#play:not([disabled])');
  const button = page.locator('.key.voice');
  const look = () => page.evaluate(() => {
    const b = document.querySelector('.key.voice');
    return { state: b.dataset.state, pressed: b.getAttribute('aria-pressed'),
             crossed: getComputedStyle(b.querySelector('.off')).display !== 'none',
             note: document.getElementById('voice-note').textContent };
  });
  const expect = async (want, what) => {
    await waitFor(page, (w) => document.querySelector('.key.voice').dataset.state === w, 10000, want.state).catch(() => {});
    const got = await look();
    for (const key of Object.keys(want)) {
      const ok = key === 'note' ? want.note.test(got.note) : got[key] === want[key];
      if (!ok) problems.push(`${what}: ${key} ${JSON.stringify(got[key])}`);
    }
  };
  await expect({ state: 'off', pressed: 'false', crossed: true, note: /^$/ }, 'at first');
  await button.click();
  await expect({ state: 'loading', pressed: 'true', crossed: false, note: /Loading the voice/ }, 'loading');
  while (!release) await page.waitForTimeout(50);
  release();
  await expect({ state: 'on', pressed: 'true', crossed: false, note: /^$/ }, 'loaded');
  await button.click();
  await expect({ state: 'off', pressed: 'false', crossed: true, note: /^$/ }, 'off again');
  // A bank that cannot be had: the page must not already hold it.
  await page.reload();
  await page.waitForSelector('#play:not([disabled])');
  fail = true;
  asked = 0;
  await button.click();
  await expect({ state: 'failed', pressed: 'false', crossed: true, note: /could not load/ }, 'failed');
  await page.evaluate(() => { WordPalPage.say('menu-1', 'Look', false); WordPalPage.say('menu-2', 'Find', false); });
  await page.waitForTimeout(500);
  if (asked !== 1) problems.push(`voice.pack asked for ${asked} times after one press`);
  fail = false;
  release = null;
  await button.click();
  while (!release) await page.waitForTimeout(50);
  release();
  await expect({ state: 'on', pressed: 'true', crossed: false, note: /^$/ }, 'pressed again after failing');
  problems.push(...errors);
  check('the Voice button: off crossed out, loading with a note, on, failed with a plain message and ' +
        'asked for again only at the next press', problems);
  await context.close();
}

// Turned on before the service worker keeps the page (a first visit with
// ?voice=1), the voice bank is still there offline.
async function voiceKeptOffline(browser) {
  const problems = [];
  if (!fs.existsSync(path.join(site, 'voice.pack'))) {
    check('the voice bank offline (skipped: this build has no voice bank)', []);
    return;
  }
  const own = await serve(site);
  const context = await withHooks(browser.newContext());
  const page = await context.newPage();
  const fromWorker = [];  // of each voice.pack the page was given
  page.on('response', (r) => { if (new URL(r.url()).pathname === '/voice.pack') fromWorker.push(r.fromServiceWorker()); });
  await page.goto(`${own.url}?voice=1`);
  await waitFor(page, () => window.wordpal.voiceState === 'on', 20000).catch(() => problems.push('the voice did not load'));
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 30000).catch(() => problems.push('no worker took the page'));
  const kept = async () => page.evaluate(async () => {
    const cache = await caches.open(`wordpal-${window.wordpal.build.page}`);
    return Boolean(await cache.match('voice.pack'));
  });
  const until = Date.now() + 30000;
  while (!(await kept()) && Date.now() < until) await page.waitForTimeout(200);
  await own.stop();
  await page.reload();
  await page.waitForSelector('#play:not([disabled])', { timeout: 10000 }).catch(() => problems.push('no Play offline'));
  await waitFor(page, () => window.wordpal.voiceState === 'on', 10000)
    .catch(async () => problems.push(`offline the voice is ${await state(page, () => window.wordpal.voiceState)}`));
  if (fromWorker[0] !== false) problems.push(`the first voice.pack came ${fromWorker[0] ? 'from the worker' : 'never'}`);
  check('the voice bank turned on before the worker kept the page (a first visit with ?voice=1) is there offline', problems);
  await context.close();
}

// ---------- builds, for the update cases ----------
// The page's script files in the site: page.js and its modules.
function pageScripts() {
  return fs.readdirSync(site).filter((f) => f.endsWith('.js') && f !== 'sw.js' && f !== 'wordpal.js');
}

function sha256(bytes) { return crypto.createHash('sha256').update(bytes).digest('hex'); }

// A copy of the site, changed, sealed as a build of its own; its files dated
// `ageDays` back (as a static host reports them in Last-Modified).
function makeBuild(name, change, ageDays = 0) {
  const dir = path.join(outDir, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(site, dir, { recursive: true });
  change(dir);
  const sealed = spawnSync('bash', [SEAL, dir], { encoding: 'utf8' });
  if (sealed.status !== 0) throw new Error(`seal-site.sh: ${sealed.stderr}`);
  const when = new Date(Date.now() - ageDays * 86400e3);
  for (const f of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, f), when, when);
  const hashes = new Map(fs.readdirSync(dir).map((f) => [sha256(fs.readFileSync(path.join(dir, f))), f]));
  return { dir, build: sealed.stdout.trim(), hashes };
}

const appendTo = (file, text) => (dir) => fs.appendFileSync(path.join(dir, file), text);
// Cut to half, keeping its date (an upload that broke on the way).
const truncate = (file) => (dir) => {
  const name = path.join(dir, file);
  const { atime, mtime } = fs.statSync(name);
  const whole = fs.readFileSync(name);
  fs.writeFileSync(name, whole.subarray(0, whole.length >> 1));
  fs.utimesSync(name, atime, mtime);
};

// One load of the page: which build its page and its HTML say, and which
// builds the bodies it was given belong to (only files that differ between
// the builds tell).
async function load(page, builds) {
  const bodies = [];
  const listen = (r) => { if (r.request().resourceType() !== 'other') bodies.push(r.body().catch(() => null)); };
  page.on('response', listen);
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('play').disabled || window.wordpal.loadFailed,
                             null, { timeout: 20000 });
  page.off('response', listen);
  const seen = new Set();
  for (const body of await Promise.all(bodies)) {
    if (!body) continue;
    const hash = sha256(body);
    const owners = builds.filter((b) => b.hashes.has(hash)).map((b) => b.build);
    if (owners.length === 1) seen.add(owners[0]);
  }
  const built = await state(page, () => window.wordpal.build);
  const failed = await state(page, () => window.wordpal.loadFailed);
  return { page: built.page, html: built.html, files: [...seen], failed };
}

// Until the worker has settled: it is active, it has looked for a new build,
// and no install is under way. (A promise is truthy to waitForFunction,
// which would not wait for an async predicate: hence the loop.)
async function workerSettled(page) {
  await page.waitForFunction(() => window.wordpal.updateLooked, null, { timeout: 20000, polling: 100 })
    .catch(() => {});
  const until = Date.now() + 60000;
  while (Date.now() < until) {
    const settled = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return Boolean(r && r.active && !r.installing);
    });
    if (settled) return;
    await page.waitForTimeout(100);
  }
}

async function updateArrives(browser) {
  const problems = [];
  const a = makeBuild('build-a', () => {}, 2);
  const b = makeBuild('build-b', (dir) => {
    appendTo('page.js', '\n// build B\n')(dir);
    appendTo('wordpal.js', '\n// build B\n')(dir);
  });
  const server = await serve(a.dir, { lastModifiedOnly: true });
  const context = await withHooks(browser.newContext());
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('#play:not([disabled])');
  await workerSettled(page);
  const first = await load(page, [a, b]);
  if (first.page !== a.build) problems.push(`a reload before the deploy ran ${first.page}`);
  server.setRoot(b.dir);
  // Each reload as soon as Play is usable: a child does not wait for the
  // new build's download either.
  const loads = [];
  for (let i = 0; i < 3; i++) loads.push(await load(page, [a, b]));
  const builds = loads.map((l) => l.page);
  if (builds.indexOf(b.build) < 0 || builds.indexOf(b.build) > 1) problems.push(`loads ran ${builds.join(', ')}`);
  if (builds.slice(builds.indexOf(b.build)).some((x) => x !== b.build)) problems.push(`went back: ${builds.join(', ')}`);
  loads.forEach((l, i) => {
    if (l.page !== l.html || l.files.length > 1 || (l.files.length === 1 && l.files[0] !== l.page)) {
      problems.push(`load ${i + 1} mixed: page.js ${l.page}, index.html ${l.html}, files of ${l.files.join(' and ')}`);
    }
  });
  // Whichever worker answers, a file asked for with its build's name is that
  // build's, and a build not kept is refused rather than answered with
  // another's (a page whose worker changes under it still gets its own).
  const asked = await page.evaluate(async (names) => {
    const out = [];
    for (const build of names) {
      const r = await fetch(`page.js?build=${build}`);
      out.push({ status: r.status, body: r.ok ? await r.text() : '' });
    }
    return out;
  }, [a.build, b.build, 'nonesuch']);
  [a, b].forEach((x, i) => {
    if (asked[i].status !== 200 || asked[i].body !== fs.readFileSync(path.join(x.dir, 'page.js'), 'utf8')) {
      problems.push(`page.js?build=${x.build}: status ${asked[i].status}, not that build's file`);
    }
  });
  if (asked[2].status !== 503) problems.push(`a build not kept: status ${asked[2].status}`);
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, () => window.wordpal.frames >= 1, 10000).catch(() => problems.push('build B does not play'));
  check(`through a server that sends only Last-Modified, build B arrives on the first or second load (on load ` +
        `${builds.indexOf(b.build) + 1}) and no load mixes builds; a file asked for by its build is that build's (${builds.join(', ')})`, problems.splice(0));

  // A copy in the worker's cache that is not whole (as an older worker may
  // have kept) is fetched again on the next load, and the cache heals.
  await page.evaluate(async (build) => {
    const cache = await caches.open(`wordpal-${build}`);
    await cache.put('page.js', new Response('// cut', { headers: { 'Content-Type': 'text/javascript' } }));
  }, b.build);
  const healed = await load(page, [a, b]);
  const kept = await page.evaluate(async (build) => {
    const hit = await (await caches.open(`wordpal-${build}`)).match('page.js');
    return hit ? (await hit.arrayBuffer()).byteLength : 0;  // bytes, as the file's size
  }, b.build);
  const whole = fs.statSync(path.join(b.dir, 'page.js')).size;
  if (healed.failed || healed.page !== b.build) problems.push(`the load ran ${healed.page} (${healed.failed})`);
  if (kept !== whole) problems.push(`the cache holds ${kept} bytes of page.js, the file ${whole}`);
  check('a cached file that is not whole is fetched again, and the cache heals', problems);
  await context.close();
  await server.stop();
}

async function brokenDownloads(browser) {
  // A first visit meets a wordpal.wasm cut short (status 200).
  const problems = [];
  // The whole file is uploaded after the broken one, as a fix would be.
  const cut = makeBuild('build-cut', () => {}, 1);
  const whole = makeBuild('build-whole', () => {});
  truncate('wordpal.wasm')(cut.dir);  // after sealing: its worker expects the whole file
  const server = await serve(cut.dir, { lastModifiedOnly: true });
  const context = await withHooks(browser.newContext());
  const page = await context.newPage();
  await page.goto(server.url);
  await page.getByRole('button', { name: 'Try again' }).waitFor({ timeout: 20000 })
    .catch(() => problems.push('no "Try again"'));
  const note = await page.locator('#start-note').textContent();
  if (!/could not load/.test(note)) problems.push(`the message: ${JSON.stringify(note)}`);
  await page.waitForTimeout(1000);
  const active = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.active ? 'active' : 'none';
  });
  if (active !== 'none') problems.push('a worker took the file cut short');
  server.setRoot(whole.dir);
  await page.getByRole('button', { name: 'Try again' }).click();
  await page.waitForSelector('#play:not([disabled])', { timeout: 20000 })
    .catch(() => problems.push('"Try again" did not load the whole build'));
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, () => window.wordpal.frames >= 1, 10000).catch(() => problems.push('it does not play'));
  check('a wordpal.wasm cut short shows a plain message and "Try again", which plays once the server is right; ' +
        'no worker keeps the broken file', problems.splice(0));

  // That visitor returns after a new deploy with a broken file: the old build
  // goes on playing; once the deploy is whole, it arrives. (The file cut is
  // one the deploy changed: one it left as it was the worker takes from the
  // old build's cache, as the last case here shows.)
  await workerSettled(page);
  const changed = (dir) => { appendTo('page.js', '\n// next\n')(dir); appendTo('wordpal.js', '\n// next\n')(dir); };
  const next = makeBuild('build-next', changed);
  const broken = makeBuild('build-next-broken', changed);
  truncate('wordpal.js')(broken.dir);
  server.setRoot(broken.dir);
  const seen = [];
  for (let i = 0; i < 3; i++) {
    const l = await load(page, [whole, next]);
    seen.push(l.failed ? 'failed' : l.page);
    await workerSettled(page);
  }
  if (seen.some((x) => x !== whole.build)) problems.push(`with the broken deploy the loads ran ${seen.join(', ')}`);
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, () => window.wordpal.frames >= 1, 10000).catch(() => problems.push('the old build does not play'));
  server.setRoot(next.dir);
  const after = [];
  for (let i = 0; i < 3; i++) after.push((await load(page, [whole, next])).page);
  if (after.indexOf(next.build) < 0 || after.indexOf(next.build) > 1) problems.push(`once whole, the loads ran ${after.join(', ')}`);
  check('a new deploy with a file cut short keeps the old build playing for a returning visitor; ' +
        `once whole, it arrives on the first or second load (${after.join(', ')})`, problems.splice(0));

  // A deploy that leaves wordpal.wasm as it was, its copy on the server cut
  // short: the worker never asks for it, it takes the old build's, and the
  // deploy arrives whole.
  await workerSettled(page);
  const later = makeBuild('build-later', appendTo('page.js', '\n// later\n'));
  truncate('wordpal.wasm')(later.dir);
  server.setRoot(later.dir);
  const before = server.requests().length;
  const arrived = [];
  for (let i = 0; i < 3; i++) {
    arrived.push((await load(page, [next, later])).page);
    await workerSettled(page);
  }
  if (arrived.indexOf(later.build) < 0 || arrived.indexOf(later.build) > 1) problems.push(`the loads ran ${arrived.join(', ')}`);
  if (server.requests().slice(before).some((r) => r === '/wordpal.wasm')) problems.push('the server was asked for wordpal.wasm');
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(page, () => window.wordpal.frames >= 1, 10000).catch(() => problems.push('the new build does not play'));
  check('a deploy that leaves wordpal.wasm as it was takes it from the old build\'s cache, never from the ' +
        `server, and arrives on the first or second load (${arrived.join(', ')})`, problems);
  await context.close();
  await server.stop();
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
  for (const file of ['/', '/wordpal.js', '/wordpal.wasm', ...pageScripts().map((f) => `/${f}`)]) {
    if (fromWorker.get(file) !== true) problems.push(`${file}: ${fromWorker.has(file) ? 'from the network' : 'not loaded'}`);
  }
  if (problems.length === 0) {
    await page.getByRole('button', { name: 'Play' }).click();
    await waitFor(page, () => window.wordpal.frames >= 1, 10000).catch(() => problems.push('no logo'));
  }
  check('after one visit the page starts with the server gone, its files from the service worker', problems);
}

// A start file missing (404) on a first visit: the failure message and
// "Try again", which plays once the file is back.
async function startFileMissing(browser) {
  // (voice-bank.js: one of the modules page.js imports.)
  for (const file of ['page.js', 'voice-bank.js', 'wordpal.js', 'wordpal.wasm']) {
    const problems = [];
    const built = makeBuild(`build-without-${file}`, () => {});
    const kept = path.join(outDir, `kept-${file}`);
    fs.renameSync(path.join(built.dir, file), kept);
    const server = await serve(built.dir);
    const context = await withHooks(browser.newContext());
    const page = await context.newPage();
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Try again' }).waitFor({ timeout: 20000 })
      .catch(() => problems.push('no "Try again"'));
    const note = await page.locator('#start-note').textContent();
    if (!/could not load/.test(note)) problems.push(`the message: ${JSON.stringify(note)}`);
    if (await page.locator('#play').isVisible()) problems.push('Play is shown');
    fs.renameSync(kept, path.join(built.dir, file));
    await page.getByRole('button', { name: 'Try again' }).click().catch(() => {});
    await page.waitForSelector('#play:not([disabled])', { timeout: 20000 })
      .catch(() => problems.push('"Try again" did not load the page once the file was back'));
    check(`${file} missing (404): the failure message and "Try again", which works once it is back`, problems);
    await context.close();
    await server.stop();
  }
}

// A first visit: "Ready to play offline" once the worker holds the build
// whole, and at the start of every visit after; the worker takes the files
// the page has just loaded instead of asking the server for each again.
async function readyOffline(browser) {
  const problems = [];
  const server = await serve(site);
  const context = await withHooks(browser.newContext());
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('#play:not([disabled])');
  const note = page.locator('#start .offline-note');
  await note.waitFor({ state: 'visible', timeout: 30000 }).catch(() => problems.push('no "Ready to play offline"'));
  const text = await note.textContent();
  if (text !== 'Ready to play offline') problems.push(`the note says ${JSON.stringify(text)}`);
  const kept = await page.evaluate(async (build) => {
    const cache = await caches.open(`wordpal-${build}`);
    return Boolean(await cache.match('.build'));
  }, await state(page, () => window.wordpal.build.page));
  if (!kept) problems.push('the note came before the worker held the build');
  const asked = server.requests();
  const twice = ['/', '/wordpal.js', '/wordpal.wasm', ...pageScripts().map((f) => `/${f}`)]
    .filter((f) => asked.filter((a) => a === f).length > 1);
  if (twice.length > 0) problems.push(`asked of the server twice: ${twice.join(' ')}`);
  await page.reload();
  await page.waitForSelector('#play:not([disabled])');
  await note.waitFor({ state: 'visible', timeout: 3000 }).catch(() => problems.push('not said at the next visit'));
  check('a first visit says "Ready to play offline" once the worker holds the build, and every visit ' +
        'after; no start file is asked of the server twice', problems);
  await context.close();
  await server.stop();
}

// The voice bank kept by build A stays for build B after an update, offline;
// a bank that is not whole (status 200) is never handed to the page, and the
// next press of Voice asks again and gets the mended one.
async function voiceSurvives(browser) {
  if (spawnSync('sox', ['--version']).status !== 0) {
    check('the voice bank through updates and damage (skipped: no sox to make clips with)', []);
    return;
  }
  let problems = [];
  const a = makeBuild('voice-a', voicePack, 2);
  const b = makeBuild('voice-b', (dir) => {
    fs.copyFileSync(path.join(a.dir, 'voice.pack'), path.join(dir, 'voice.pack'));
    appendTo('page.js', '\n// build B\n')(dir);
  });
  const server = await serve(a.dir);
  const context = await withHooks(browser.newContext());
  const page = await context.newPage();
  const voice = page.getByRole('button', { name: 'Voice', exact: true });
  await page.goto(server.url);
  await page.waitForSelector('#play:not([disabled])');
  await workerSettled(page);
  await page.reload();
  await page.waitForSelector('#play:not([disabled])');
  await voice.click();
  await waitFor(page, () => window.wordpal.voiceLoaded, 5000).catch(() => problems.push('no voice bank in build A'));
  await voice.click();  // off again: build B's page does not ask for the bank online
  server.setRoot(b.dir);
  const builds = [];
  for (let i = 0; i < 3 && builds.at(-1) !== b.build; i++) {
    builds.push((await load(page, [a, b])).page);
    await workerSettled(page);
  }
  if (builds.at(-1) !== b.build) problems.push(`build B did not arrive: ${builds.join(', ')}`);
  await server.stop();
  await page.reload();
  await page.waitForSelector('#play:not([disabled])', { timeout: 10000 }).catch(() => problems.push('no Play offline'));
  await voice.click();
  await waitFor(page, () => window.wordpal.voiceLoaded, 5000)
    .catch(() => problems.push('build B has no voice bank offline'));
  check('after an update the new build has the voice bank offline, taken from the old build\'s cache', problems);
  await context.close();

  problems = [];
  const damaged = makeBuild('voice-damaged', voicePack);
  const bank = path.join(damaged.dir, 'voice.pack');
  const whole = fs.readFileSync(bank);
  const zeroed = Buffer.from(whole);
  zeroed.fill(0, whole.indexOf('\n\n') + 2);  // the index stays, the audio is gone
  fs.writeFileSync(bank, zeroed);
  const mended = await serve(damaged.dir);
  const context2 = await withHooks(browser.newContext());
  const page2 = await context2.newPage();
  const voice2 = page2.getByRole('button', { name: 'Voice', exact: true });
  await page2.goto(mended.url);
  await page2.waitForSelector('#play:not([disabled])');
  await workerSettled(page2);
  await page2.reload();
  await page2.waitForSelector('#play:not([disabled])');
  await voice2.click();
  await waitFor(page2, () => document.querySelector('.key.voice').getAttribute('aria-pressed') === 'false', 5000)
    .catch(() => problems.push('Voice stays on with a bank that is not whole'));
  if (await state(page2, () => window.wordpal.voiceLoaded)) problems.push('the damaged bank was handed to the page');
  fs.writeFileSync(bank, whole);
  await voice2.click();
  await waitFor(page2, () => window.wordpal.voiceLoaded, 5000)
    .catch(() => problems.push('the next press of Voice did not get the mended bank'));
  if ((await voice2.getAttribute('aria-pressed')) !== 'true') problems.push('Voice is not on with the mended bank');
  check('a voice bank that does not match its hash is never handed to the page; the next press of Voice ' +
        'gets the mended one', problems);
  await context2.close();
  await mended.stop();
}

// A child's page: no test hooks asked for, none loaded (no window.wordpal, no
// request for test-hooks.js), and the page plays all the same.
async function noHooksNormally(browser, url) {
  const problems = [];
  const context = await browser.newContext();
  const page = await context.newPage();
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(url);
  await page.waitForSelector('#play:not([disabled])', { timeout: 20000 });
  await page.click('#play');
  await page.waitForSelector('#start[hidden]', { state: 'attached', timeout: 10000 })
    .catch(() => problems.push('Play did not start a run'));
  await page.waitForTimeout(500);
  if (await page.evaluate(() => 'wordpal' in window)) problems.push('window.wordpal is there');
  if (asked.some((p) => p.endsWith('/test-hooks.js'))) problems.push('test-hooks.js was asked for');
  const scripts = pageScripts().filter((f) => f !== 'test-hooks.js');
  const missing = scripts.filter((f) => !asked.includes(`/${f}`));
  if (missing.length > 0) problems.push(`modules not loaded: ${missing.join(' ')}`);
  check('a normal load has no test hooks (no window.wordpal, test-hooks.js never asked for) and plays', problems);
  await context.close();
}

// ---------- run ----------
const server = await serve(site);
const browser = await launchBrowser();
try {
  await noHooksNormally(browser, server.url);
  await refusal(browser, server.url);
  await badParameters(browser, server.url);
  await screenShape(browser, server.url);
  await accessibility(browser, server.url);
  await installable(server.url);
  await keyboardPath(browser, server.url);
  await twoSwitches(browser, server.url);
  await anyKeyOrTapStarts(browser, server.url);
  await heldEnterIsEnter(browser, server.url);
  await settingsKeptAndReset(browser, server.url);
  await focusBackToGame(browser, server.url);
  await announcedOptions(browser, server.url);
  await voiceNeverDropped(browser, server.url);
  await voiceButtonStates(browser, server.url);
  await voiceKeptOffline(browser);
  await oneSwitch(browser, server.url);
  await soundButton(browser, server.url);
  await slowCpu(browser, server.url);
  await voiceAndLiveRegion(browser);
  await voiceSurvives(browser);
  await startFileMissing(browser);
  await readyOffline(browser);
  await updateArrives(browser);
  await brokenDownloads(browser);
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
