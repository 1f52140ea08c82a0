// The page around WordPal's program, in modules by job: the screen on the
// canvas (screen.js), keys, switches and the picture buttons (input.js, with
// fullscreen.js), the PC speaker (speaker.js) and the voice (voice.js,
// voice-bank.js) through Web Audio, the program's waits (waits.js), a run's
// start and end screens (run.js), the start screen's settings (settings.js,
// command-line.js), loading the program (loading.js) and the service worker
// (updates.js); site.js names the build, clock.js keeps the page's time. The
// program (wordpal.js) calls in through WordPalPage and decides; the page
// plays, paints and reports input. The browser test's hooks (test-hooks.js,
// fed by watch.js) come only when it asks.
import { ofBuild, clockParam } from './site.js';
import { hooksWanted, tell } from './watch.js';
import { present, latestPixels } from './screen.js';
import { nextKey } from './input.js';
import { soundClock, soundClockNow, playTone, soundSwitched } from './speaker.js';
import { say, announce, keyGiven, startVoice } from './voice.js';
import { sleep, waitKey } from './waits.js';
import { ended, refused } from './run.js';
import './settings.js';
import './fullscreen.js';
import { loadProgram } from './loading.js';
import { watchWorker } from './updates.js';
import { pageClockUs } from './clock.js';

loadProgram({
  present: present,
  nextKey: nextKey,
  keyGiven: function (code) { tell('key', code); keyGiven(); },
  wallClockUs: pageClockUs,
  sleep: sleep,
  waitKey: waitKey,
  soundClock: soundClock,
  soundClockNow: soundClockNow,
  playTone: playTone,
  setWaiting: function (waiting) { tell('waiting', waiting); },
  moment: function () { if (clockParam !== null) tell('moment', latestPixels); },
  ended: ended,
  refused: refused,
  say: say,
  announce: announce,
  soundSwitched: soundSwitched,
});
startVoice();
watchWorker();
if (hooksWanted()) import(ofBuild('./test-hooks.js'));
