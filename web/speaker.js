// The PC speaker through Web Audio: each note placed on the sound card's
// clock (or, without sound, on the page's), the wait for it ended a little
// before it is over; the Sound button; the sound card let go when idle.
import { tell } from './watch.js';
import { flushFrames } from './screen.js';
import { stopVoice, voiceBusy } from './voice.js';
import { whileHidden } from './waits.js';

const PIT_HZ = 1193180;
const HIGHEST_AUDIBLE_HZ = 20000;
const VOLUME = 0.12;
// The program runs this far ahead of what is heard: a note's wait ends this
// long before its sound does, so that a slow device (a cheap Chromebook, a
// phone busy elsewhere) still schedules the next note before it is due. A
// frame that goes with a note is painted when that note starts.
export const AHEAD_S = 0.25;
// Without sound the notes are timed on the page's clock, with a small lead.
const LEAD_S = 0.04;
// Without sound each note starts at the deadline where the one before
// ended, not when the program got round to asking for it: timers that fire
// late on a slow or loaded device cost the tune nothing, as the sound card
// would have gone on playing. The chain starts anew after anything that is
// not a note (a wait for a key, a sleep, a hidden tab), or when the
// program fell this far behind (busy, not merely woken late).
const RESYNC_S = 2;
// A note is never placed closer than this to the audio clock's now.
export const SCHEDULE_MARGIN_S = 0.02;
// The sound card is let go after this much silence (nothing runs at the menu).
const IDLE_SUSPEND_MS = 1500;
// An audio clock that stands still this long while it should run is given up.
const STALL_MS = 400;

const soundButton = document.querySelector('.key.sound');

export let audio = null;  // AudioContext, or null where there is none
let gain = null, oscillator = null;
export let audioNext = 0; // where the next note starts on the audio clock
let pageNext = 0;         // the same on the page's clock, when silent (0: from now)
let audioGivenUp = false;
let heldByHiding = false; // the sound was stopped because the tab was hidden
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

// A new run, or anything but a note (a wait, a hidden tab): the next note
// starts from now.
export function restartNotes() {
  pageNext = 0;
}
export function newRun() {
  audioNext = 0;
  pageNext = 0;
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
  pageNext = 0;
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

export function tone(frequency, divisor, units) {
  clearTimeout(idleTimer);
  return whileHidden().then(resumeAudio).then(function () {
    const pitch = PIT_HZ / (divisor === 0 ? 65536 : divisor);
    const audible = pitch <= HIGHEST_AUDIBLE_HZ;
    const length = units / 100;
    const onAudio = audioUsable();
    audioMode = onAudio ? 'running' : 'silent';
    let start, scheduledAt;
    if (onAudio) {
      scheduledAt = audio.currentTime;
      start = Math.max(audioNext, scheduledAt + SCHEDULE_MARGIN_S);
      const volume = audible ? VOLUME : 0;
      oscillator.frequency.setValueAtTime(audible ? pitch : 440, start);
      gain.gain.setValueAtTime(volume, start);
      gain.gain.setValueAtTime(0, start + length);
      audioNext = start + length;
      stopVoice(start);  // a note of the speaker cuts the voice
    } else {
      // On the chain of deadlines (see RESYNC_S): the tune keeps its length.
      scheduledAt = performance.now() / 1000;
      start = pageNext > 0 && scheduledAt - pageNext < RESYNC_S ? pageNext : scheduledAt;
      pageNext = start + length;
      stopVoice(0);
    }
    const note = { frequency: frequency, divisor: divisor, units: units, start: start,
                   end: start + length, scheduledAt: scheduledAt, clock: onAudio ? 'audio' : 'page' };
    tell('note', note);
    return waitUntil(start + length - (onAudio ? AHEAD_S : LEAD_S), onAudio).then(function () {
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
