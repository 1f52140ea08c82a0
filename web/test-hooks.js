// What the page shows the browser test (window.wordpal), loaded only when
// the test asks for it (window.wordpalTestHooks, set before the page's
// scripts run): a child's page never loads it.
import { BUILD } from './site.js';
import { listen } from './watch.js';
import { framesPainted, firstPaintAt, latestPixels } from './screen.js';
import { audio, audioMode, soundOn } from './speaker.js';
import { voiceState, voiceLoaded, voicePlaying } from './voice.js';
import { playAt } from './run.js';
import { settingsShown } from './settings.js';
import { loadFailure, readyAt } from './loading.js';
import { updateLooked, offlineReadyAt } from './updates.js';

const shown = {
  build: { page: BUILD, html: document.querySelector('meta[name="wordpal-build"]').content },
  notes: [],        // {frequency, divisor, units, start, end, scheduledAt, clock: 'audio'|'page', returned}
  moments: [],      // the screen at each moment a key was typed (with ?clock=)
  keys: [],         // the codes the program has taken, in order
  said: [],         // {name, text, follows, played} of each utterance
  announced: [],    // what the program told a screen reader only
  waiting: false,
  ended: null,      // {status, text}
  runs: 0,
  get frames() { return framesPainted; },
  get loadFailed() { return loadFailure; },  // why the program could not load
  get readyAt() { return readyAt; },          // performance.now() when Play became usable
  get playAt() { return playAt; },            // ... when Play was pressed
  get firstPaintAt() { return firstPaintAt; },  // ... at the first frame painted after Play
  get audio() { return audioMode; },          // 'none' | 'running' | 'silent'
  get soundOn() { return soundOn; },
  get voiceState() { return voiceState; },
  get voiceLoaded() { return voiceLoaded; },
  get updateLooked() { return updateLooked; },
  get offlineReadyAt() { return offlineReadyAt; },
  get settings() { return settingsShown(); },
  voicePlaying: function () { return voicePlaying; },
  readScreen: function () { return latestPixels(); },
  audioState: function () { return audio ? audio.state : 'none'; },
};

listen(function (what, detail) {
  if (what === 'note') shown.notes.push(detail);
  else if (what === 'key') shown.keys.push(detail);
  else if (what === 'say') shown.said.push(detail);
  else if (what === 'announce') shown.announced.push(detail);
  else if (what === 'moment') shown.moments.push(detail());
  else if (what === 'waiting') shown.waiting = detail;
  else if (what === 'start') { shown.ended = null; shown.runs++; }
  else if (what === 'ended') { shown.waiting = false; shown.ended = detail; }
});
window.wordpal = shown;
