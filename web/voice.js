// The voice: the bank's clips played through Web Audio as the program says
// them, following or replacing as the host says; the Voice button; and the
// live region that tells a screen reader what is said and announced.
import { $, ofBuild, params } from './site.js';
import { tell } from './watch.js';
import { parseVoiceBank, clipFile } from './voice-bank.js';
import { audio, audioNext, audioUsable, resumeAudio, armIdle, holdIdle, soundOn, SCHEDULE_MARGIN_S } from './speaker.js';
import { focusGame } from './run.js';

const VOICE_VOLUME = 0.8;
// The voice fades out over this long when something cuts it (no click).
const VOICE_FADE_S = 0.008;
const VOICE_STORE = 'wordpal-voice';

const voiceButton = document.querySelector('.key.voice');
const voiceNote = $('voice-note');
const said = $('said');

let voiceOn = false;
let voiceBank = null;      // Promise of the parsed bank (voice-bank.js)
const voiceClips = new Map();  // name -> Promise of AudioBuffer
let voiceSources = [];     // {source, level} said and not yet over
export let voicePlaying = false;
let voiceGeneration = 0;   // moved on by whatever cuts the voice
let voiceChain = Promise.resolve();  // clips that follow one another, in order
let voiceEnd = 0;          // when the last clip scheduled ends (audio clock)
let voiceWaiting = 0;      // utterances asked for and not yet playing or dropped
// 'off', 'loading' (the bank on its way), 'on', or 'failed' (it could not
// be had: nothing is asked for again until Voice is pressed again).
export let voiceState = 'off';
export let voiceLoaded = false;
let voiceFromNetwork = false;  // the bank came past the service worker
let liveText = '';         // what the live region is to say
let keyedSinceLive = true; // a key reached the program since the live region last changed

// Something is said, or about to be: the sound card stays awake.
export const voiceBusy = () => voicePlaying || voiceWaiting > 0;

// A key reached the program: what the live region says next replaces.
export function keyGiven() {
  keyedSinceLive = true;
}

// The bank's bytes, its progress shown on the Voice button as they come.
function readWithProgress(response) {
  const total = Number(response.headers.get('Content-Length')) || 0;
  if (!response.body || total === 0) return response.arrayBuffer();
  const reader = response.body.getReader();
  const parts = [];
  let loaded = 0;
  const next = function () {
    return reader.read().then(function (part) {
      if (part.done) return;
      parts.push(part.value);
      loaded += part.value.length;
      showVoiceProgress(Math.min(1, loaded / total));
      return next();
    });
  };
  return next().then(function () {
    const all = new Uint8Array(loaded);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return all.buffer;
  });
}

// A bank that did not come (the network, or the worker refusing one that is
// not whole) is asked for again at the next press of Voice, past the
// browser's HTTP cache.
let voiceBankFailed = false;
function loadVoiceBank() {
  if (!voiceBank) {
    voiceFromNetwork = !('serviceWorker' in navigator && navigator.serviceWorker.controller);
    voiceBank = fetch(ofBuild('voice.pack'), { cache: voiceBankFailed ? 'no-cache' : 'default' })
      .then(function (r) { if (!r.ok) throw new Error(`voice.pack: status ${r.status}`); return readWithProgress(r); })
      .then(function (b) { const bank = parseVoiceBank(b); voiceLoaded = true; return bank; })
      .catch(function (e) {
        voiceBank = null;
        voiceBankFailed = true;
        voiceLoaded = false;
        throw e;
      });
  }
  return voiceBank;
}

// A bank fetched before the service worker kept the page is asked for
// once more through it when it takes over, so that it stays for offline
// play however early the voice was turned on.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (!voiceBank || !voiceFromNetwork) return;
    voiceBank.then(function () {
      voiceFromNetwork = false;
      return fetch(ofBuild('voice.pack')).then(function (r) { return r.arrayBuffer(); });
    }).catch(function () {});
  });
}

function clip(name) {
  if (!voiceClips.has(name)) {
    voiceClips.set(name, voiceBank.then(function (bank) {
      const where = bank.clips.get(name);
      if (!where) throw new Error(`no clip ${name}`);
      return audio.decodeAudioData(clipFile(bank.data, where));
    }).catch(function (e) { voiceClips.delete(name); throw e; }));
  }
  return voiceClips.get(name);
}

// Everything said and not yet over is faded out from `at` (on the audio
// clock), and what is still being decoded is dropped.
export function stopVoice(at) {
  voiceGeneration++;
  voiceChain = Promise.resolve();
  voiceEnd = 0;
  if (voiceSources.length === 0) return;
  const when = Math.max(at, audio.currentTime);
  for (const { source, level } of voiceSources) {
    level.gain.setValueAtTime(VOICE_VOLUME, when);
    level.gain.linearRampToValueAtTime(0, when + VOICE_FADE_S);
    try { source.stop(when + VOICE_FADE_S); } catch (e) { /* not started yet */ }
  }
  voiceSources = [];
  voicePlaying = false;
}

// The live region speaks a change only: emptied first, so that the same
// words again are read again; what follows is added to what is there.
function tellScreenReader(text, follows) {
  liveText = follows && liveText ? `${liveText} ${text}` : text;
  keyedSinceLive = false;
  const now = liveText;
  said.textContent = '';
  setTimeout(function () { if (liveText === now) said.textContent = now; }, 30);
}

// What the program tells a screen reader only (an option shown as a
// picture, right, wrong): added to what it said since the last key.
export function announce(text) {
  tell('announce', text);
  tellScreenReader(text, !keyedSinceLive);
}

// `follows`: asked for with no key taken since the last one (activity 4's
// sentence, then its question): it waits its turn instead of replacing.
// A sound card let go while idle is woken for it, as for a note; what is
// asked for meanwhile is said once it is awake.
export function say(name, text, follows) {
  const entry = { name: name, text: text, follows: follows, played: false };
  tell('say', entry);
  tellScreenReader(text, follows);
  if (!voiceOn || !voiceBank || !audio || !soundOn) return;
  if (!follows) stopVoice(audio.currentTime);
  holdIdle();
  const generation = voiceGeneration;
  const decoded = clip(name);
  voiceWaiting++;
  const play = function (buffer) {
    // Cut meanwhile (a newer utterance, a note, the sound switched off).
    if (generation !== voiceGeneration || !voiceOn || !soundOn || !audioUsable()) return;
    const start = Math.max(audio.currentTime + SCHEDULE_MARGIN_S, audioNext, voiceEnd);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    const level = audio.createGain();
    level.gain.value = VOICE_VOLUME;
    source.connect(level).connect(audio.destination);
    const playing = { source: source, level: level };
    voiceSources.push(playing);
    source.onended = function () {
      voiceSources = voiceSources.filter(function (p) { return p !== playing; });
      voicePlaying = voiceSources.length > 0;
      if (!voicePlaying) armIdle();
    };
    source.start(start);
    voiceEnd = start + buffer.duration;
    voicePlaying = true;
    entry.played = true;
  };
  // A card at rest is woken first; one awake is played on at once, in the
  // same turn as the clip is ready (before the program's next note, which
  // would cut it, is placed).
  voiceChain = voiceChain.then(function () { return decoded; }).then(function (buffer) {
    return audio.state === 'running' ? play(buffer) : resumeAudio().then(function () { play(buffer); });
  }).catch(function () {}).then(function () {
    voiceWaiting--;
    if (!voicePlaying) armIdle();
  });
}

// The Voice button shows the voice as it is: off (crossed out), loading
// (filling up, the note saying how far), on, or failed (crossed out, the
// note saying so until Voice is pressed again).
function showVoice(state) {
  voiceState = state;
  voiceButton.dataset.state = state;
  voiceButton.setAttribute('aria-pressed', state === 'on' || state === 'loading' ? 'true' : 'false');
  if (state === 'loading') showVoiceProgress(0);
  else if (state === 'failed') voiceNote.textContent = 'The voice could not load. Press Voice to try again.';
  else voiceNote.textContent = '';
}
function showVoiceProgress(fraction) {
  if (voiceState !== 'loading') return;
  const percent = Math.round(fraction * 100);
  voiceButton.style.setProperty('--loaded', `${percent}%`);
  voiceNote.textContent = fraction > 0 ? `Loading the voice: ${percent} %` : 'Loading the voice…';
}

function setVoice(on) {
  voiceOn = on;
  try { localStorage.setItem(VOICE_STORE, on ? '1' : '0'); } catch (e) { /* private mode */ }
  if (!on) {
    showVoice('off');
    if (audio) stopVoice(audio.currentTime);
    return;
  }
  const had = voiceBank !== null && voiceLoaded;
  const loading = loadVoiceBank();
  showVoice(had ? 'on' : 'loading');
  loading.then(function () {
    if (voiceOn && voiceBank === loading) showVoice('on');
  }, function () {
    // Asked for again only at the next press: until then the voice is off.
    if (voiceBank !== null || !voiceOn) return;
    voiceOn = false;
    showVoice('failed');
  });
}
voiceButton.addEventListener('click', function () {
  setVoice(!voiceOn);
  focusGame();
});

// On as the address or this device asks (?voice=1).
export function startVoice() {
  let voice = params.get('voice');
  if (voice === null) {
    try { voice = localStorage.getItem(VOICE_STORE); } catch (e) { /* private mode */ }
  }
  if (voice === '1') setVoice(true);
}
