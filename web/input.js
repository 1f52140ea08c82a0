// Keys, switches, taps and the picture buttons, queued for the program with
// the page's clock at the moment each came.
import { $ } from './site.js';
import { pageClockUs } from './clock.js';
import { running, start, startScreenShown, endScreenShown, tooSoonAfterEnd, focusGame } from './run.js';
import { wakeAudio } from './speaker.js';
import { fullscreenAvailable, toggleFullscreen } from './fullscreen.js';

const MODIFIER = { shift: 1, ctrl: 2, alt: 4, capsLock: 8, numLock: 16 };

const keyButtons = Array.from(document.querySelectorAll('.key[data-code]'));
const queue = [];     // keys and switch moves not yet taken by the program
let keyWaiters = [];  // waits that end when a key comes

export const nextKey = () => queue.shift() || null;
export const keyQueued = () => queue.length > 0;
export function onKey(wake) {
  keyWaiters.push(wake);
}
export function offKey(wake) {
  keyWaiters = keyWaiters.filter(function (w) { return w !== wake; });
}

function modifiersOf(event) {
  let m = 0;
  if (event.shiftKey) m |= MODIFIER.shift;
  if (event.ctrlKey) m |= MODIFIER.ctrl;
  if (event.altKey) m |= MODIFIER.alt;
  if (event.getModifierState && event.getModifierState('CapsLock')) m |= MODIFIER.capsLock;
  if (event.getModifierState && event.getModifierState('NumLock')) m |= MODIFIER.numLock;
  return m;
}

function queueKey(code, modifiers) {
  queue.push({ code: code, modifiers: modifiers, at: pageClockUs() });
  wakeKeyWaiters();
}

function wakeKeyWaiters() {
  const waiters = keyWaiters;
  keyWaiters = [];
  waiters.forEach(function (wake) { wake(); });
}

// The keys the program's key table knows, asked once before any run (the
// program cannot be called into while it waits).
let programKeys = new Set();
// Asked once, when the page is idle after Play is usable or at the first
// Play: the program's first calls cost the browser their compilation (tens
// of milliseconds), which Play's readiness need not wait for.
export function askProgramKeys() {
  if (programKeys.size === 0) programKeys = new Set(Module.ccall('wordpal_key_codes', 'string', [], []).split(' '));
}
function keyUsed(code, modifiers) {
  const ctrlAlt = MODIFIER.ctrl | MODIFIER.alt;
  return programKeys.has(code) && (modifiers & ctrlAlt) !== ctrlAlt;
}

// The switches the run was started with (the start screen's setting):
// '' none, every key is itself; 'one' one switch with scanning; 'two' two
// switches, Space and Enter, Enter held for Menu.
let switchMode = '';
let switchDown = false;    // the choosing switch is held

// A run starts with nothing queued and its switches as the setting has them.
export function newRun(mode) {
  queue.length = 0;
  switchDown = false;
  switchMode = mode;
}

// Which switch a key is, or null: scanning takes any plain key but Tab (the
// way to the buttons) and Esc (the second switch); with two switches only
// Enter is one (Space passes as the program's own key); with none, none.
function switchOf(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (event.code === 'Tab' || event.code === 'F11') return null;
  if (switchMode === 'one') return event.code === 'Escape' ? 'second' : 'choose';
  if (switchMode === 'two') return event.code === 'Enter' || event.code === 'NumpadEnter' ? 'choose' : null;
  return null;
}

// Keys that start a run from the start or end screen: any key a switch or
// a child may send, but not the way between the page's controls (Tab), a
// modifier alone, or the browser's and the system's own shortcuts.
const NOT_STARTING = new Set(['Tab', 'F11', 'ShiftLeft', 'ShiftRight', 'ControlLeft', 'ControlRight',
                              'AltLeft', 'AltRight', 'MetaLeft', 'MetaRight', 'CapsLock', 'NumLock',
                              'ContextMenu', 'F5', 'F12']);
function startsRun(event) {
  if (event.ctrlKey || event.altKey || event.metaKey || NOT_STARTING.has(event.code)) return false;
  // A focused control keeps its own keys: Space and Enter press a button,
  // a list and a box take theirs.
  const control = event.target instanceof Element ? event.target.closest('button, select, input') : null;
  if (control && (control.tagName !== 'BUTTON' || ['Space', 'Enter', 'NumpadEnter'].includes(event.code))) return false;
  return true;
}

function switchMove(kind) {
  if (kind === 'down') {
    if (switchDown) return;
    switchDown = true;
  } else if (kind === 'up') {
    if (!switchDown) return;
    switchDown = false;
  }
  queueKey('switch-' + kind, 0);
}

function onButton(event) {
  return event.target instanceof Element && event.target.closest('button, select') !== null;
}

window.addEventListener('keydown', function (event) {
  wakeAudio(running);
  if (event.metaKey) return;  // the system's own shortcuts
  if ((event.code === 'F11' || (event.altKey && event.code === 'Enter')) && fullscreenAvailable()) {
    event.preventDefault();
    if (!event.repeat) toggleFullscreen();
    return;
  }
  if (!running) {
    // Between runs any key starts one (a focused button presses itself).
    if ((startScreenShown() || endScreenShown()) && startsRun(event)) {
      event.preventDefault();
      if (!event.repeat && !tooSoonAfterEnd()) start();
    }
    return;
  }
  if (endScreenShown()) return;
  // A focused button takes Space and Enter as a press (the browser's own
  // rule); Tab moves the focus on.
  if (event.code === 'Tab') return;
  if (onButton(event) && (event.code === 'Space' || event.code === 'Enter' || event.code === 'NumpadEnter')) return;
  const which = switchOf(event);
  if (which !== null) {
    event.preventDefault();
    if (which === 'second') {
      if (!event.repeat) switchMove('second');
    } else {
      switchMove('down');
    }
    return;
  }
  const modifiers = modifiersOf(event);
  if (!keyUsed(event.code, modifiers)) return;
  // The program has it: no scrolling, no shortcut.
  event.preventDefault();
  queueKey(event.code, modifiers);
});
window.addEventListener('keyup', function (event) {
  if (!running || endScreenShown()) return;
  if (switchDown && switchOf(event) === 'choose') {
    event.preventDefault();
    switchMove('up');
  }
});
// A switch let go while the page lost the focus is let go.
window.addEventListener('blur', function () { if (switchDown) switchMove('up'); });

// Between runs a tap or a click anywhere but on a control starts one.
$('stage').addEventListener('click', function (event) {
  if (running || (!startScreenShown() && !endScreenShown())) return;
  if (event.target instanceof Element && event.target.closest('button, select, input, label, fieldset, a')) return;
  if (tooSoonAfterEnd()) return;
  start();
});

// With scanning, a tap or a click on the screen is the switch.
const gameArea = $('game');
gameArea.addEventListener('pointerdown', function (event) {
  wakeAudio(running);
  if (switchMode !== 'one' || !running || endScreenShown() || onButton(event)) return;
  event.preventDefault();
  switchMove('down');
});
['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) {
  gameArea.addEventListener(type, function () { if (switchMode === 'one' && running) switchMove('up'); });
});

// One press, one key: a tap, a click, or Space or Enter on a focused
// button. The press hands the focus back to the game, however it came, so
// that the next key typed goes to the program again.
keyButtons.forEach(function (button) {
  button.addEventListener('click', function () {
    wakeAudio(running);
    if (!running || endScreenShown()) return;
    queueKey(button.dataset.code, button.hasAttribute('data-alt') ? MODIFIER.alt : 0);
    focusGame();
  });
});

export function setKeysUsable(usable) {
  keyButtons.forEach(function (b) { b.disabled = !usable; });
}
