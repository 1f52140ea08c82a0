// A run of the program: the start screen's Play, the end screen and Play
// again, and where the focus goes between them.
import { $ } from './site.js';
import { tell } from './watch.js';
import { askProgramKeys, newRun as newKeys, setKeysUsable } from './input.js';
import { audio, openAudio, newRun as newNotes, soundSwitched } from './speaker.js';
import { flushFrames, canvasInTabOrder, focusCanvas } from './screen.js';
import { stopVoice } from './voice.js';
import { commandLine, switchesChosen } from './settings.js';

// A key or a tap this soon after the end screen came belongs to the run
// that ended (the choice that ended it), not to a new one.
const END_GUARD_MS = 400;

const startPanel = $('start');
const playButton = $('play');
const startNote = $('start-note');
const endPanel = $('end');
const endTitle = $('end-title');
const endText = $('end-text');
const againButton = $('again');

export let running = false;
let ready = false;       // the program is loaded and its command line good
let refusedText = '';
let endedAt = 0;         // performance.now() when the end screen came
export let playAt = 0;   // ... when Play was pressed

export const startScreenShown = () => !startPanel.hidden;
export const endScreenShown = () => !endPanel.hidden;
export function tooSoonAfterEnd() {
  return !endPanel.hidden && performance.now() - endedAt < END_GUARD_MS;
}

// Back to the game after a page button: the program's keys go to it, Play
// or Play again is what Space and Enter press between runs.
export function focusGame() {
  if (running) focusCanvas();
  else if (!endPanel.hidden) againButton.focus({ preventScroll: true });
  else if (!playButton.hidden && !playButton.disabled) playButton.focus({ preventScroll: true });
}

// The parser's message for a command line it refused.
export function refused(message) {
  refusedText = message;
}

export function checkCommandLine() {
  refusedText = '';
  const line = commandLine();
  // No arguments leave the parser nothing to refuse.
  const good = line.length === 0 ||
               Module.ccall('wordpal_check', 'number', ['array', 'number'], [line, line.length]) === 1;
  if (good) {
    startNote.textContent = '';
  } else {
    startNote.textContent = refusedText;
  }
  playButton.disabled = !good;
  return good;
}

// The settings changed: the command line is asked again once it can be.
export function settingsChanged() {
  if (ready) checkCommandLine();
}

// The program has loaded: Play is usable when its command line is good.
export function programReady() {
  ready = true;
  if (!checkCommandLine()) return false;
  playButton.focus();
  return true;
}

export function start() {
  if (!ready || running || !checkCommandLine()) return;
  askProgramKeys();
  if (!audio) openAudio();
  startPanel.hidden = true;
  endPanel.hidden = true;
  newKeys(switchesChosen());
  running = true;
  canvasInTabOrder(true);
  playAt = performance.now();
  tell('start');
  newNotes();
  soundSwitched(true);
  setKeysUsable(true);
  focusCanvas();
  const line = commandLine();
  Module.ccall('wordpal_run', null, ['array', 'number'], [line, line.length], { async: true });
}

export function ended(status, text) {
  running = false;
  tell('ended', { status: status, text: text });
  flushFrames();
  stopVoice(audio ? audio.currentTime : 0);
  setKeysUsable(false);
  // Nothing to do on the canvas between runs: out of the Tab order.
  canvasInTabOrder(false);
  endedAt = performance.now();
  const words = text.split('\n').map(function (l) { return l.trim(); }).filter(Boolean).join('\n');
  endTitle.textContent = status === 0 ? 'Bye for now!' : 'WordPal stopped';
  endText.textContent = words;
  endPanel.hidden = false;
  againButton.focus();
}

playButton.addEventListener('click', start);
againButton.addEventListener('click', start);
