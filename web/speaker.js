// The PC speaker through Web Audio: each note played where the program
// placed it (page_notes.h) on the sound card's clock (or, without sound, the
// page's), the wait for it ended when the program asked; the Sound button;
// the sound card let go when idle.
import { tell } from './watch.js';
import { flushFrames } from './screen.js';
import { stopVoice, voiceBusy } from './voice.js';
import { whileHidden } from './waits.js';

const PIT_HZ = 1193180;
const HIGHEST_AUDIBLE_HZ = 20000;
const VOLUME = 0.12;
// The voice starts no closer than this to the audio clock's now.
export const SCHEDULE_MARGIN_S = 0.02;
// The sound card is kept awake this much longer than the program runs
// ahead of what is heard (page_notes.h).
const AHEAD_S = 0.25;
// The sound card is let go after this much silence (nothing runs at the menu).
const IDLE_SUSPEND_MS = 1500;
// An audio clock that stands still this long while it should run is given up.
const STALL_MS = 400;

const soundButton = document.querySelector('.key.sound');

export let audio = null;  // AudioContext, or null where there is none
let gain = null, oscillator = null;
export let audioNext = 0; // where the last note placed ends on the audio clock
let audioGivenUp = false;
let heldByHiding = false; // the sound was stopped because the tab was hidden
let hiddenSinceNote = false;  // the tab was hidden since the last note
let askedAt = 0;          // the clock's reading when the last note was asked for
let idleTimer = 0;
export let audioMode = 'none';  // 'none' | 'running' | 'silent'
export let soundOn = true;      // the program's own sound switch

export function openAudio() {
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextClass) return;
  try {
    audio = new AudioContextClass();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    audio.onstatechange = function () {
      if (audio.state === 'running') audioGivenUp = false;
    };
    audio.resume();
  } catch (e) {
    audio = null;
  }
}

// Any gesture may let a suspended sound start (during a run).
export function wakeAudio(running) {
  if (audio && audio.state === 'suspended' && running && !document.hidden) audio.resume();
}

export function audioUsable() {
  return audio !== null && !audioGivenUp && audio.state === 'running';
}

export function newRun() {
  audioNext = 0;
}

// The tab is hidden: the sound stops where it is. Back in view: it picks up
// where it stopped; notes that were due meanwhile start now rather than all
// at once.
export function hidden() {
  heldByHiding = audio !== null && audio.state === 'running';
  if (heldByHiding) audio.suspend();
}
export function inView() {
  if (heldByHiding) audio.resume();
  heldByHiding = false;
  hiddenSinceNote = true;
}

// Waits until the audio clock (or the page's) reaches `target` seconds. An
// audio clock that stands still while it should run is given up, and the
// rest waited on the page's.
function waitUntil(target, onAudio) {
  return new Promise(function (resolve) {
    let lastTime = -1, lastMoved = performance.now();
    const step = function () {
      if (onAudio && (audioGivenUp || !audio)) {
        onAudio = false;
        target = performance.now() / 1000 + Math.max(0, target - (audio ? audio.currentTime : 0));
        flushFrames();
      }
      const now = onAudio ? audio.currentTime : performance.now() / 1000;
      if (now >= target) return resolve();
      if (onAudio && !document.hidden && audio.state === 'running') {
        if (now !== lastTime) {
          lastTime = now;
          lastMoved = performance.now();
        } else if (performance.now() - lastMoved > STALL_MS) {
          audioGivenUp = true;
          audioMode = 'silent';
        }
      } else {
        lastMoved = performance.now();
      }
      setTimeout(step, Math.max(1, Math.min(100, (target - now) * 1000)));
    };
    step();
  });
}

// A sound card let go when idle is taken back for the next note. One that
// will not start is given up until it starts of itself (a later gesture),
// so no note waits on it again.
export function resumeAudio() {
  if (!audio || audioGivenUp || audio.state === 'running' || document.hidden) return Promise.resolve();
  return Promise.race([
    audio.resume().catch(function () {}),
    new Promise(function (resolve) { setTimeout(resolve, 300); }),
  ]).then(function () {
    if (audio.state !== 'running') audioGivenUp = true;
  });
}

export function holdIdle() {
  clearTimeout(idleTimer);
}

// What wp_sound_clock answers (page_bridge.h).
const SOUND_CARD_CLOCK = 1;
const PAGE_WAS_HIDDEN = 2;

// Which clock the next note goes on and what it reads now, in µs.
function clockNow() {
  const onAudio = audioUsable();
  audioMode = onAudio ? 'running' : 'silent';
  askedAt = onAudio ? audio.currentTime : performance.now() / 1000;
  const which = (onAudio ? SOUND_CARD_CLOCK : 0) | (hiddenSinceNote ? PAGE_WAS_HIDDEN : 0);
  hiddenSinceNote = false;
  return { which: which, nowUs: askedAt * 1e6 };
}

// The same at once, when nothing is to wait for (the tab in view, the card
// awake or given up): null otherwise. The program then goes on with no
// pause, which a slow device feels at every note.
export function soundClockNow() {
  clearTimeout(idleTimer);
  if (document.hidden || (audio && !audioGivenUp && audio.state !== 'running')) return null;
  return clockNow();
}

// Readies the sound for a note (a hidden tab waits, a card at rest is woken),
// then the same.
export function soundClock() {
  clearTimeout(idleTimer);
  return whileHidden().then(resumeAudio).then(clockNow);
}

// Plays a note where the program placed it, on the clock soundClock named,
// and resolves when that clock reaches `releaseUs`.
export function playTone(frequency, divisor, units, startUs, endUs, releaseUs, onAudio) {
  const pitch = PIT_HZ / (divisor === 0 ? 65536 : divisor);
  const audible = pitch <= HIGHEST_AUDIBLE_HZ;
  const start = startUs / 1e6;
  const end = endUs / 1e6;
  // Placed a turn later, once a tab hidden or a card let go meanwhile is
  // back: a clip of the voice whose decoding has just ended, said before this
  // note, starts first (and is then cut as the note starts) rather than
  // being dropped unheard.
  return whileHidden().then(resumeAudio).then(function () {
    if (onAudio) {
      const volume = audible ? VOLUME : 0;
      oscillator.frequency.setValueAtTime(audible ? pitch : 440, start);
      gain.gain.setValueAtTime(volume, start);
      gain.gain.setValueAtTime(0, end);
      audioNext = end;
      stopVoice(start);  // a note of the speaker cuts the voice
    } else {
      stopVoice(0);
    }
    const note = { frequency: frequency, divisor: divisor, units: units, start: start,
                   end: end, scheduledAt: askedAt, clock: onAudio ? 'audio' : 'page' };
    tell('note', note);
    return waitUntil(releaseUs / 1e6, onAudio).then(function () {
      note.returned = onAudio && audio ? audio.currentTime : performance.now() / 1000;
    });
  }).then(armIdle);
}

// Nothing follows soon: let the sound card rest (the browser's audio
// thread then costs nothing at the menu). Asked again whenever a note or a
// clip ends; whatever sounds or is about to keeps it awake, and the next
// note or utterance wakes it again.
export function armIdle() {
  clearTimeout(idleTimer);
  idleTimer = setTimeout(function () {
    if (!audio || audio.state !== 'running' || document.hidden) return;
    if (voiceBusy() || audioNext > audio.currentTime) return;
    audio.suspend();
  }, IDLE_SUSPEND_MS + AHEAD_S * 1000);
}

// The Sound button: the program's own switch, however it was switched.
export function soundSwitched(on) {
  soundOn = on;
  soundButton.setAttribute('aria-pressed', on ? 'true' : 'false');
  if (!on) stopVoice(audio ? audio.currentTime : 0);
}
