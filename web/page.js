// The page around WordPal's program: its screen on the canvas, keys from the
// keyboard, switches and the picture buttons, the PC speaker and the voice
// through Web Audio, the start (loading), refusal and end screens, and a
// hidden tab's pause. The program (wordpal.js) calls in through WordPalPage;
// window.wordpal is what the page shows its tests.
'use strict';

var WordPalPage = (function () {
  // Written by web/seal-site.sh: the build this page belongs to, and the size
  // of its wordpal.wasm (a host that compresses it sends a smaller length).
  const BUILD = '';
  const WASM_BYTES = 0;
  const PIT_HZ = 1193180;
  const HIGHEST_AUDIBLE_HZ = 20000;
  const VOLUME = 0.12;
  const VOICE_VOLUME = 0.8;
  // The program runs this far ahead of what is heard: a note's wait ends this
  // long before its sound does, so that a slow device (a cheap Chromebook, a
  // phone busy elsewhere) still schedules the next note before it is due. A
  // frame that goes with a note is painted when that note starts.
  const AHEAD_S = 0.25;
  // Without sound the notes are timed on the page's clock, with a small lead.
  const LEAD_S = 0.04;
  // Without sound, notes follow on from the last one's end unless the
  // program fell this far behind it.
  const CATCH_UP_S = 0.25;
  // A note is never placed closer than this to the audio clock's now.
  const SCHEDULE_MARGIN_S = 0.02;
  // The sound card is let go after this much silence (nothing runs at the menu).
  const IDLE_SUSPEND_MS = 1500;
  // An audio clock that stands still this long while it should run is given up.
  const STALL_MS = 400;
  // The voice fades out over this long when something cuts it (no click).
  const VOICE_FADE_S = 0.008;
  const MODIFIER = { shift: 1, ctrl: 2, alt: 4, capsLock: 8, numLock: 16 };
  const SCAN_STORE = 'wordpal-scan';
  const VOICE_STORE = 'wordpal-voice';
  const FAILED_STORE = 'wordpal-load-failed';  // this tab's last load failed

  const params = new URLSearchParams(location.search);
  const clockParam = params.get('clock');
  const machineParam = params.get('machine');

  // A file of this page's own build: the worker answers from that build's
  // copy, even when a worker of a newer build has taken over meanwhile.
  const ofBuild = (name) => (BUILD ? `${name}?build=${BUILD}` : name);

  // The program's code is asked for and compiled before anything else, beside
  // all the page does at its start (index.html preloads it, wordpal.js runs
  // meanwhile).
  const programCode = compileProgram();

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  // Taken at the first frame: until then the canvas shows its background,
  // the title picture index.html carries.
  let context2d = null;
  const startPanel = $('start');
  const playButton = $('play');
  const startNote = $('start-note');
  const progress = $('progress');
  const retryButton = $('retry');
  const scanSetting = $('scan-setting');
  const endPanel = $('end');
  const endTitle = $('end-title');
  const endText = $('end-text');
  const againButton = $('again');
  const said = $('said');
  const keyButtons = Array.from(document.querySelectorAll('.key[data-code]'));
  const soundButton = document.querySelector('.key.sound');
  const voiceButton = document.querySelector('.key.voice');
  const fullButton = document.querySelector('.key.full');

  // Read once, then carried on by the steady clock.
  const wallStart = new Date();
  const perfStart = performance.now();
  const dayStartUs =
    ((wallStart.getHours() * 60 + wallStart.getMinutes()) * 60 + wallStart.getSeconds()) * 1e6 +
    wallStart.getMilliseconds() * 1e3;
  const pageClockUs = () => dayStartUs + (performance.now() - perfStart) * 1000;

  let running = false;
  let ready = false;       // the program is loaded and its command line good
  let refusedText = '';
  const queue = [];       // keys and switch moves not yet taken by the program
  let keyWaiters = [];    // waits that end when a key comes
  let visibleWaiters = [];

  // What the tests read.
  const shown = {
    build: { page: BUILD, html: document.querySelector('meta[name="wordpal-build"]').content },
    notes: [],        // {frequency, divisor, units, start, end, scheduledAt, clock: 'audio'|'page'}
    moments: [],      // the screen at each moment a key was typed (with ?clock=)
    keys: [],         // the codes the program has taken, in order
    said: [],         // {name, text, played} of each utterance
    waiting: false,
    ended: null,      // {status, text}
    runs: 0,
    frames: 0,
    loadFailed: null, // why the program could not load
    readyAt: 0,       // performance.now() when Play became usable
    playAt: 0,        // ... when Play was pressed
    firstPaintAt: 0,  // ... at the first frame painted after Play (the logo)
    audio: 'none',    // 'none' | 'running' | 'silent'
    soundOn: true,
    voiceLoaded: false,
    updateLooked: false, // the worker has looked for a new build since this load
    offlineReadyAt: 0,   // performance.now() when this build was found kept whole
    voicePlaying: function () { return voicePlaying; },
    readScreen: function () { return latestPixels(); },
    audioState: function () { return audio ? audio.state : 'none'; },
  };
  window.wordpal = shown;

  // ---- the screen ----
  // The newest frame the program made, and the frames waiting for their note
  // to be heard before they are painted.
  let latest = null;       // {rgba, width, height}
  let pendingFrames = [];  // {frame, due} on the audio clock, oldest first
  let paintTimer = 0;
  let image = null;

  function paint(frame) {
    if (!context2d) context2d = canvas.getContext('2d', { alpha: false });
    if (canvas.width !== frame.width || canvas.height !== frame.height) {
      canvas.width = frame.width;
      canvas.height = frame.height;
      image = null;
    }
    if (!image) image = context2d.createImageData(frame.width, frame.height);
    image.data.set(frame.rgba);
    context2d.putImageData(image, 0, 0);
    if (shown.frames++ === 0) {
      requestAnimationFrame(function () { shown.firstPaintAt = performance.now(); });
    }
  }

  function paintDue() {
    clearTimeout(paintTimer);
    const now = audio ? audio.currentTime : 0;
    while (pendingFrames.length > 0 && (pendingFrames[0].due <= now || !audioUsable())) {
      paint(pendingFrames.shift().frame);
    }
    if (pendingFrames.length > 0) {
      paintTimer = setTimeout(paintDue, Math.max(1, (pendingFrames[0].due - now) * 1000));
    }
  }

  function present(rgba, width, height) {
    latest = { rgba: new Uint8ClampedArray(rgba), width: width, height: height };
    // Ahead of the sound: shown as the next note starts (or the last ends).
    const due = audioUsable() && audioNext > audio.currentTime ? audioNext : 0;
    if (due > 0 || pendingFrames.length > 0) {
      pendingFrames.push({ frame: latest, due: due });
      paintDue();
    } else {
      paint(latest);
    }
  }

  function flushFrames() {
    while (pendingFrames.length > 0) paint(pendingFrames.shift().frame);
  }

  function latestPixels() {
    if (!latest) return { width: canvas.width, height: canvas.height, rgba: '' };
    let binary = '';
    for (let i = 0; i < latest.rgba.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, latest.rgba.subarray(i, i + 0x8000));
    }
    return { width: latest.width, height: latest.height, rgba: btoa(binary) };
  }

  // ---- keys, switches and buttons ----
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
  function askProgramKeys() {
    if (programKeys.size === 0) programKeys = new Set(Module.ccall('wordpal_key_codes', 'string', [], []).split(' '));
  }
  function keyUsed(code, modifiers) {
    const ctrlAlt = MODIFIER.ctrl | MODIFIER.alt;
    return programKeys.has(code) && (modifiers & ctrlAlt) !== ctrlAlt;
  }

  let scanSeconds = 0;       // 0: two switches, no scanning
  let switchDown = false;    // the choosing switch is held

  // Which switch a key is, or null: scanning takes any plain key but Tab (the
  // way to the buttons) and Esc (the second switch); with two switches only
  // Enter is one (Space passes as the program's own key).
  function switchOf(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    if (event.code === 'Tab' || event.code === 'F11') return null;
    if (scanSeconds > 0) return event.code === 'Escape' ? 'second' : 'choose';
    return event.code === 'Enter' ? 'choose' : null;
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
    wakeAudio();
    if (event.metaKey) return;  // the system's own shortcuts
    if ((event.code === 'F11' || (event.altKey && event.code === 'Enter')) && fullscreenAvailable()) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (!startPanel.hidden) {
      if (!onButton(event) && (event.code === 'Space' || event.code === 'Enter')) {
        event.preventDefault();
        if (!event.repeat) start();
      }
      return;
    }
    if (!endPanel.hidden || !running) return;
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
    if (!running || !endPanel.hidden) return;
    if (switchDown && switchOf(event) === 'choose') {
      event.preventDefault();
      switchMove('up');
    }
  });
  // A switch let go while the page lost the focus is let go.
  window.addEventListener('blur', function () { if (switchDown) switchMove('up'); });

  // With scanning, a tap or a click on the screen is the switch.
  const gameArea = $('game');
  gameArea.addEventListener('pointerdown', function (event) {
    wakeAudio();
    if (scanSeconds === 0 || !running || !endPanel.hidden || onButton(event)) return;
    event.preventDefault();
    switchMove('down');
  });
  ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) {
    gameArea.addEventListener(type, function () { if (scanSeconds > 0 && running) switchMove('up'); });
  });

  // One press, one key: a tap, a click, or Space or Enter on a focused
  // button. A pointer's press hands the focus back to the game, so that the
  // next key typed goes to the program again.
  keyButtons.forEach(function (button) {
    button.addEventListener('click', function (event) {
      wakeAudio();
      if (!running || !endPanel.hidden) return;
      queueKey(button.dataset.code, button.hasAttribute('data-alt') ? MODIFIER.alt : 0);
      if (event.detail > 0) canvas.focus({ preventScroll: true });
    });
  });

  function setKeysUsable(usable) {
    keyButtons.forEach(function (b) { b.disabled = !usable; });
  }

  // ---- the Sound button: the program's own switch, however it was switched ----
  function soundSwitched(on) {
    shown.soundOn = on;
    soundButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    if (!on) stopVoice(audio ? audio.currentTime : 0);
  }

  // ---- full screen ----
  function fullscreenAvailable() {
    return document.fullscreenEnabled === true && typeof document.documentElement.requestFullscreen === 'function';
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else document.documentElement.requestFullscreen().catch(function () {});
  }
  if (fullscreenAvailable()) {
    fullButton.hidden = false;
    fullButton.addEventListener('click', function (event) {
      toggleFullscreen();
      if (event.detail > 0 && running) canvas.focus({ preventScroll: true });
    });
    document.addEventListener('fullscreenchange', function () {
      fullButton.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
    });
  }

  // ---- hidden tab ----
  function whileHidden() {
    if (!document.hidden) return Promise.resolve();
    return new Promise(function (resolve) { visibleWaiters.push(resolve); });
  }
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      heldByHiding = audio !== null && audio.state === 'running';
      if (heldByHiding) audio.suspend();
      return;
    }
    // Back in view: the sound picks up where it stopped; notes that were due
    // meanwhile start now rather than all at once.
    if (heldByHiding) audio.resume();
    heldByHiding = false;
    pageNext = 0;
    const waiters = visibleWaiters;
    visibleWaiters = [];
    waiters.forEach(function (wake) { wake(); });
  });

  // ---- waits ----
  function sleep(ms) {
    return new Promise(function (resolve) {
      if (queue.length > 0) return resolve();
      let timer = 0;
      const done = function () { clearTimeout(timer); resolve(); };
      timer = setTimeout(function () {
        keyWaiters = keyWaiters.filter(function (w) { return w !== done; });
        resolve();
      }, ms);
      keyWaiters.push(done);
    }).then(whileHidden);
  }

  function waitKey() {
    return whileHidden().then(function () {
      if (queue.length > 0) return;
      return new Promise(function (resolve) { keyWaiters.push(resolve); });
    }).then(whileHidden);
  }

  // ---- the speaker ----
  let audio = null;        // AudioContext, or null where there is none
  let gain = null, oscillator = null;
  let audioNext = 0;       // where the next note starts on the audio clock
  let pageNext = 0;        // the same on the page's clock, when silent
  let audioGivenUp = false;
  let heldByHiding = false; // the sound was stopped because the tab was hidden
  let idleTimer = 0;

  function openAudio() {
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

  // Any gesture may let a suspended sound start.
  function wakeAudio() {
    if (audio && audio.state === 'suspended' && running && !document.hidden) audio.resume();
  }

  function audioUsable() {
    return audio !== null && !audioGivenUp && audio.state === 'running';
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
            shown.audio = 'silent';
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
  function resumeAudio() {
    if (!audio || audioGivenUp || audio.state === 'running' || document.hidden) return Promise.resolve();
    return Promise.race([
      audio.resume().catch(function () {}),
      new Promise(function (resolve) { setTimeout(resolve, 300); }),
    ]).then(function () {
      if (audio.state !== 'running') audioGivenUp = true;
    });
  }

  function tone(frequency, divisor, units) {
    clearTimeout(idleTimer);
    return whileHidden().then(resumeAudio).then(function () {
      const pitch = PIT_HZ / (divisor === 0 ? 65536 : divisor);
      const audible = pitch <= HIGHEST_AUDIBLE_HZ;
      const length = units / 100;
      const onAudio = audioUsable();
      shown.audio = onAudio ? 'running' : 'silent';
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
        // A timer that fired late is caught up on, as the sound card would
        // have gone on playing: the tune keeps its length.
        scheduledAt = performance.now() / 1000;
        start = pageNext >= scheduledAt - CATCH_UP_S ? pageNext : scheduledAt;
        pageNext = start + length;
        stopVoice(0);
      }
      const note = { frequency: frequency, divisor: divisor, units: units, start: start,
                     end: start + length, scheduledAt: scheduledAt, clock: onAudio ? 'audio' : 'page' };
      shown.notes.push(note);
      return waitUntil(start + length - (onAudio ? AHEAD_S : LEAD_S), onAudio).then(function () {
        note.returned = onAudio && audio ? audio.currentTime : performance.now() / 1000;
      });
    }).then(function () {
      // Nothing follows soon: let the sound card rest.
      idleTimer = setTimeout(function () {
        if (audio && audio.state === 'running' && !document.hidden && !voicePlaying) audio.suspend();
      }, IDLE_SUSPEND_MS + AHEAD_S * 1000);
    });
  }

  // ---- the voice ----
  // The bank (voice.pack): "WORDPAL-VOICE 2", then lines "PREFIX OFFSET
  // LENGTH" (bytes that the files of the clips listed after it all begin
  // with, stored once: their shared Ogg header pages) and "NAME OFFSET LENGTH"
  // (a clip: the rest of its file), the first a PREFIX line; an empty line;
  // the data. Version 1 has no PREFIX lines.
  let voiceOn = false;
  let voiceBank = null;      // Promise of {data, clips: Map name -> {prefix, own}: [offset, length] each}
  const voiceClips = new Map();  // name -> Promise of AudioBuffer
  let voiceSources = [];     // {source, level} said and not yet over
  let voicePlaying = false;
  let voiceGeneration = 0;   // moved on by whatever cuts the voice
  let voiceChain = Promise.resolve();  // clips that follow one another, in order
  let voiceEnd = 0;          // when the last clip scheduled ends (audio clock)
  let liveText = '';         // what the live region is to say

  function parseVoiceBank(buffer) {
    const bytes = new Uint8Array(buffer);
    let end = -1;
    for (let i = 1; i < bytes.length; i++) {
      if (bytes[i] === 10 && bytes[i - 1] === 10) { end = i; break; }
    }
    if (end < 0) throw new Error('voice.pack has no end of its list');
    const lines = new TextDecoder('ascii').decode(bytes.subarray(0, end)).split('\n');
    lines.pop();  // the empty line
    const version = lines.shift();
    if (version !== 'WORDPAL-VOICE 2' && version !== 'WORDPAL-VOICE 1') {
      throw new Error('voice.pack is not a voice bank this page knows');
    }
    const data = buffer.slice(end + 1);
    // [offset, length] of a line "KEY OFFSET LENGTH", checked against the data.
    function range(line, key) {
      const fields = line.split(' ');
      const numbers = fields.slice(1).map(function (f) { return /^\d{1,12}$/.test(f) ? Number(f) : NaN; });
      if (fields.length !== 3 || (key !== null && fields[0] !== key) || numbers.some(isNaN) ||
          numbers[0] + numbers[1] > data.byteLength) {
        throw new Error(`voice.pack: line "${line}" is not one of its list`);
      }
      return numbers;
    }
    const shares = version === 'WORDPAL-VOICE 2';
    if (shares && !(lines[0] || '').startsWith('PREFIX')) throw new Error('voice.pack has no PREFIX line');
    let prefix = [0, 0];
    const clips = new Map();
    for (const line of lines) {
      if (shares && line.startsWith('PREFIX')) prefix = range(line, 'PREFIX');
      else clips.set(line.split(' ')[0], { prefix: prefix, own: range(line, null) });
    }
    return { data: data, clips: clips };
  }

  // A clip's whole Ogg file, fresh (decodeAudioData takes its buffer): its
  // prefix, then its own bytes.
  function clipFile(data, { prefix, own }) {
    const file = new Uint8Array(prefix[1] + own[1]);
    file.set(new Uint8Array(data, prefix[0], prefix[1]), 0);
    file.set(new Uint8Array(data, own[0], own[1]), prefix[1]);
    return file.buffer;
  }

  // A bank that did not come (the network, or the worker refusing one that is
  // not whole) leaves the Voice button off, so that its next press asks for
  // the bank again, past the browser's HTTP cache.
  let voiceBankFailed = false;
  function loadVoiceBank() {
    if (!voiceBank) {
      voiceBank = fetch(ofBuild('voice.pack'), { cache: voiceBankFailed ? 'no-cache' : 'default' })
        .then(function (r) { if (!r.ok) throw new Error(`voice.pack: status ${r.status}`); return r.arrayBuffer(); })
        .then(function (b) { const bank = parseVoiceBank(b); shown.voiceLoaded = true; return bank; })
        .catch(function (e) {
          voiceBank = null;
          voiceBankFailed = true;
          shown.voiceLoaded = false;
          voiceOn = false;
          voiceButton.setAttribute('aria-pressed', 'false');
          throw e;
        });
    }
    return voiceBank;
  }

  function clip(name) {
    if (!voiceClips.has(name)) {
      voiceClips.set(name, loadVoiceBank().then(function (bank) {
        const where = bank.clips.get(name);
        if (!where) throw new Error(`no clip ${name}`);
        return audio.decodeAudioData(clipFile(bank.data, where));
      }).catch(function (e) { voiceClips.delete(name); throw e; }));
    }
    return voiceClips.get(name);
  }

  // Everything said and not yet over is faded out from `at` (on the audio
  // clock), and what is still being decoded is dropped.
  function stopVoice(at) {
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

  // `follows`: asked for with no key taken since the last one (activity 4's
  // sentence, then its question): it waits its turn instead of replacing.
  function say(name, text, follows) {
    const entry = { name: name, text: text, follows: follows, played: false };
    shown.said.push(entry);
    // The live region speaks a change only: emptied first, so that the same
    // words again are read again; what follows is added to what is there.
    liveText = follows && liveText ? `${liveText} ${text}` : text;
    const now = liveText;
    said.textContent = '';
    setTimeout(function () { if (liveText === now) said.textContent = now; }, 30);
    if (!voiceOn || !audio || !shown.soundOn) return;
    if (!follows) stopVoice(audio.currentTime);
    const generation = voiceGeneration;
    const decoded = clip(name);
    voiceChain = voiceChain.then(function () { return decoded; }).then(function (buffer) {
      // Cut meanwhile (a newer utterance, a note, the sound switched off).
      if (generation !== voiceGeneration || !voiceOn || !shown.soundOn || !audioUsable()) return;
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
      };
      source.start(start);
      voiceEnd = start + buffer.duration;
      voicePlaying = true;
      entry.played = true;
    }).catch(function () {});
  }

  function setVoice(on) {
    voiceOn = on;
    voiceButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    try { localStorage.setItem(VOICE_STORE, on ? '1' : '0'); } catch (e) { /* private mode */ }
    if (on) loadVoiceBank().catch(function () {});
    else if (audio) stopVoice(audio.currentTime);
  }
  voiceButton.addEventListener('click', function (event) {
    setVoice(!voiceOn);
    if (event.detail > 0 && running) canvas.focus({ preventScroll: true });
  });

  // ---- the command line, from the URL and the start screen's setting ----
  function commandLine() {
    const args = [];
    if (machineParam !== null) args.push('--machine', machineParam);
    if (clockParam !== null) args.push('--clock', clockParam);
    if (scanSetting.value !== '') args.push('--scan', scanSetting.value);
    const encoder = new TextEncoder();
    const parts = [];
    let size = 0;
    for (const arg of args) {
      const bytes = encoder.encode(arg);
      parts.push(new Uint8Array([bytes.length & 255, (bytes.length >> 8) & 255, (bytes.length >> 16) & 255, bytes.length >>> 24]), bytes);
      size += 4 + bytes.length;
    }
    const all = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return all;
  }

  function checkCommandLine() {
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

  for (let s = 1; s <= 20; s++) {
    const option = document.createElement('option');
    option.value = String(s);
    option.textContent = s === 1 ? 'every second' : `every ${s} seconds`;
    scanSetting.appendChild(option);
  }
  {
    let stored = null;
    try { stored = localStorage.getItem(SCAN_STORE); } catch (e) { /* private mode */ }
    const asked = params.has('scan') ? params.get('scan') : stored;
    if (asked !== null && asked !== '') {
      if (!Array.from(scanSetting.options).some(function (o) { return o.value === asked; })) {
        // A bad ?scan= stays as it is, for the parser to refuse.
        const option = document.createElement('option');
        option.value = asked;
        option.textContent = 'as the address asks';
        scanSetting.appendChild(option);
      }
      scanSetting.value = asked;
    }
  }
  scanSetting.addEventListener('change', function () {
    try { localStorage.setItem(SCAN_STORE, scanSetting.value); } catch (e) { /* private mode */ }
    if (ready) checkCommandLine();
  });

  {
    let voice = params.get('voice');
    if (voice === null) {
      try { voice = localStorage.getItem(VOICE_STORE); } catch (e) { /* private mode */ }
    }
    if (voice === '1') setVoice(true);
  }

  // ---- the run ----
  function start() {
    if (!ready || running || !checkCommandLine()) return;
    askProgramKeys();
    if (!audio) openAudio();
    startPanel.hidden = true;
    endPanel.hidden = true;
    queue.length = 0;
    switchDown = false;
    scanSeconds = scanSetting.value === '' ? 0 : Number(scanSetting.value);
    running = true;
    shown.ended = null;
    shown.runs++;
    shown.playAt = performance.now();
    audioNext = 0;
    pageNext = 0;
    soundSwitched(true);
    setKeysUsable(true);
    canvas.focus({ preventScroll: true });
    const line = commandLine();
    Module.ccall('wordpal_run', null, ['array', 'number'], [line, line.length], { async: true });
  }

  function ended(status, text) {
    running = false;
    shown.waiting = false;
    shown.ended = { status: status, text: text };
    flushFrames();
    stopVoice(audio ? audio.currentTime : 0);
    setKeysUsable(false);
    const words = text.split('\n').map(function (l) { return l.trim(); }).filter(Boolean).join('\n');
    endTitle.textContent = status === 0 ? 'Bye for now!' : 'WordPal stopped';
    endText.textContent = words;
    endPanel.hidden = false;
    againButton.focus();
  }

  playButton.addEventListener('click', start);
  againButton.addEventListener('click', start);

  // ---- loading: progress, and a plain message when it fails ----
  function loadFailed(why) {
    if (shown.loadFailed) return;
    shown.loadFailed = String(why);
    try { sessionStorage.setItem(FAILED_STORE, '1'); } catch (e) { /* private mode */ }
    console.error('WordPal could not load:', why);
    progress.hidden = true;
    startNote.textContent = 'WordPal could not load. Check the connection, then try again.';
    playButton.hidden = true;
    retryButton.hidden = false;
    retryButton.focus();
    registerWorker();  // a worker already there may mend it on the next load
  }
  retryButton.addEventListener('click', function () { location.reload(); });

  function showProgress(fraction) {
    const percent = Math.round(fraction * 100);
    progress.dataset.counted = '';
    progress.firstElementChild.style.width = `${percent}%`;
    progress.setAttribute('aria-valuenow', String(percent));
  }

  // The program's code, streamed and compiled as it comes, its progress shown.
  function compileProgram() {
    // Asked for by its build's name, the file is the one index.html preloads,
    // which the browser's HTTP cache may answer. After a load that failed
    // (an upload cut short, then mended under the same build) it is fetched
    // past that cache, so that a broken copy never stays; without a build's
    // name (a page not sealed) the server is asked each time.
    let afterFailure = false;
    try { afterFailure = sessionStorage.getItem(FAILED_STORE) === '1'; } catch (e) { /* private mode */ }
    // (A request of its own then: the browser would hand it the preload's
    // copy whatever it asks.)
    const address = afterFailure ? `wordpal.wasm?build=${BUILD}&again` : ofBuild('wordpal.wasm');
    const mode = afterFailure ? 'reload' : BUILD ? 'default' : 'no-cache';
    const code = fetch(address, { cache: mode }).then(function (response) {
      if (!response.ok) throw new Error(`wordpal.wasm: status ${response.status}`);
      // A copy of the stream counts the bytes for the progress bar; the
      // original goes to the browser's own streaming compiler untouched.
      const total = WASM_BYTES || Number(response.headers.get('Content-Length')) || 0;
      if (total > 0 && response.body) {
        const reader = response.clone().body.getReader();
        let loaded = 0;
        const count = function () {
          reader.read().then(function (part) {
            if (part.done) return;
            loaded += part.value.length;
            showProgress(Math.min(1, loaded / total));
            count();
          }).catch(function () {});
        };
        count();
      }
      return WebAssembly.compileStreaming(response);
    });
    code.catch(loadFailed);
    return code;
  }

  function instantiateWasm(imports, receive) {
    programCode.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
    }).catch(loadFailed);
    return {};
  }

  window.Module = {
    instantiateWasm: instantiateWasm,
    onAbort: loadFailed,
    onRuntimeInitialized: function () {
      // A start file that did not come (index.html said so) is a load that failed.
      if (window.wordpalStartFailure) {
        loadFailed(`${window.wordpalStartFailure} did not load`);
        return;
      }
      progress.hidden = true;
      ready = true;
      try { sessionStorage.removeItem(FAILED_STORE); } catch (e) { /* private mode */ }
      if (pageLoaded) registerWorker();
      if (checkCommandLine()) {
        shown.readyAt = performance.now();
        playButton.focus();
      }
      setTimeout(askProgramKeys, 50);
    },
  };
  const program = document.createElement('script');
  program.src = ofBuild('wordpal.js');
  program.async = true;
  program.onerror = function () { loadFailed('wordpal.js did not load'); };
  document.body.appendChild(program);

  // ---- the service worker: it keeps the files of each build whole and
  // starts each page load as the newest build it has (see sw.js) ----
  // A returning visitor's page comes from its worker's cache, so the network
  // is free: it looks for a new build at once, and the new build's download
  // runs beside this page's start, ready for the next load. A first visit
  // registers the worker only once the page has loaded and the program is
  // ready (or could not load), so that the worker's downloads and checks never
  // slow the first start.
  let registered = false;
  let pageLoaded = false;
  lookOffline();
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) registerWorker();
  window.addEventListener('load', function () {
    pageLoaded = true;
    if (ready) registerWorker();
  });
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || registered) return;
    registered = true;
    // For a returning visitor index.html began this at once (see there).
    const begun = window.wordpalWorkerLook || navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' });
    begun.then(function (r) {
      // Whichever worker finishes installing may be the one that holds this
      // page's build whole.
      const watch = function (worker) { if (worker) worker.addEventListener('statechange', lookOffline); };
      watch(r.installing);
      r.addEventListener('updatefound', function () { watch(r.installing); });
      lookOffline();
      // Look for a new build at every load, not only when the browser gets
      // round to it (a new worker found by the browser is installing already).
      const looked = r.installing ? Promise.resolve() : r.update();
      looked.catch(function () {}).then(function () { shown.updateLooked = true; });
    }).catch(function () {});
  }

  // Ready to play offline once a worker holds this build whole: its cache
  // has the build's record, which the worker writes last (see sw.js). The
  // start and end screens say so from then on.
  function lookOffline() {
    if (!BUILD || shown.offlineReadyAt > 0 || !('caches' in window)) return;
    const name = `wordpal-${BUILD}`;
    caches.has(name).then(function (has) {
      return has ? caches.open(name).then(function (cache) { return cache.match('.build'); }) : null;
    }).then(function (record) {
      if (!record || shown.offlineReadyAt > 0) return;
      shown.offlineReadyAt = performance.now();
      document.querySelectorAll('.offline-note').forEach(function (note) { note.hidden = false; });
    }).catch(function () {});
  }

  return {
    present: present,
    nextKey: function () { return queue.shift() || null; },
    keyGiven: function (code) { shown.keys.push(code); },
    wallClockUs: pageClockUs,
    sleep: sleep,
    waitKey: waitKey,
    tone: tone,
    setWaiting: function (waiting) { shown.waiting = waiting; },
    moment: function () { if (clockParam !== null) shown.moments.push(latestPixels()); },
    ended: ended,
    refused: function (message) { refusedText = message; },
    say: say,
    soundSwitched: soundSwitched,
  };
})();
