// The page around WordPal's program: its screen on the canvas, keys from the
// keyboard and the five buttons, the PC speaker through Web Audio, the start
// and end screens, and a hidden tab's pause. The program (wordpal.js) calls
// in through WordPalPage; window.wordpal is what the page shows its tests.
'use strict';

var WordPalPage = (function () {
  const PIT_HZ = 1193180;
  const HIGHEST_AUDIBLE_HZ = 20000;
  const VOLUME = 0.12;
  // A note's wait ends this much before its sound does, so that the next note
  // is scheduled in time to follow it with no gap.
  const LEAD_S = 0.04;
  // Without sound, notes follow on from the last one's end unless the
  // program fell this far behind it.
  const CATCH_UP_S = 0.25;
  // The sound card is let go after this much silence (nothing runs at the menu).
  const IDLE_SUSPEND_MS = 1500;
  // An audio clock that stands still this long while it should run is given up.
  const STALL_MS = 400;
  const MODIFIER = { shift: 1, ctrl: 2, alt: 4, capsLock: 8, numLock: 16 };

  const params = new URLSearchParams(location.search);
  const machine = params.get('machine') || '';
  const clock = params.get('clock') || '';

  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const startPanel = document.getElementById('start');
  const playButton = document.getElementById('play');
  const startNote = document.getElementById('start-note');
  const endPanel = document.getElementById('end');
  const endText = document.getElementById('end-text');
  const againButton = document.getElementById('again');

  // Read once, then carried on by the steady clock.
  const wallStart = new Date();
  const perfStart = performance.now();
  const dayStartUs =
    ((wallStart.getHours() * 60 + wallStart.getMinutes()) * 60 + wallStart.getSeconds()) * 1e6 +
    wallStart.getMilliseconds() * 1e3;

  let running = false;
  let ready = false;
  const queue = [];       // keys not yet taken by the program
  let keyWaiters = [];    // waits that end when a key comes
  let visibleWaiters = [];

  // What the tests read.
  const shown = {
    notes: [],        // {frequency, divisor, units, start, end, clock: 'audio'|'page'}
    moments: [],      // the canvas at each moment a key was typed (with ?clock=)
    keys: [],         // the codes the program has taken, in order
    waiting: false,
    ended: null,      // {status, text}
    runs: 0,
    frames: 0,
    readyAt: 0,       // performance.now() when Play became usable
    playAt: 0,        // ... when Play was pressed
    firstPaintAt: 0,  // ... at the first frame painted after Play (the logo)
    audio: 'none',    // 'none' | 'running' | 'silent'
    readScreen: function () { return screenPixels(); },
    audioState: function () { return audio ? audio.state : 'none'; },
  };
  window.wordpal = shown;

  // ---- screen ----
  let image = null;
  function present(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
    }
    if (!image) image = context2d.createImageData(width, height);
    image.data.set(rgba);
    context2d.putImageData(image, 0, 0);
    if (shown.frames++ === 0) {
      requestAnimationFrame(function () { shown.firstPaintAt = performance.now(); });
    }
  }

  function screenPixels() {
    const data = context2d.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, rgba: btoa(binary) };
  }

  // ---- keys ----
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
    queue.push({ code: code, modifiers: modifiers });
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
  function keyUsed(code, modifiers) {
    const ctrlAlt = MODIFIER.ctrl | MODIFIER.alt;
    return programKeys.has(code) && (modifiers & ctrlAlt) !== ctrlAlt;
  }

  window.addEventListener('keydown', function (event) {
    wakeAudio();
    if (event.metaKey) return;  // the system's own shortcuts
    if (!startPanel.hidden) {
      if (event.code === 'Space' || event.code === 'Enter' || event.code === 'NumpadEnter') {
        event.preventDefault();
        if (!event.repeat) start();
      }
      return;
    }
    if (!endPanel.hidden || !running) return;
    const modifiers = modifiersOf(event);
    if (!keyUsed(event.code, modifiers)) return;
    // The program has it: no scrolling, no shortcut, and no click on a
    // focused button besides.
    event.preventDefault();
    queueKey(event.code, modifiers);
  });
  window.addEventListener('keyup', function (event) {
    if (running && endPanel.hidden && (event.code === 'Space' || event.code === 'Enter')) event.preventDefault();
  });

  // One click, one key: a tap gives one click whether it came by touch or
  // mouse; a click made by the keyboard (detail 0) was a key already.
  document.querySelectorAll('#keys button').forEach(function (button) {
    button.addEventListener('click', function (event) {
      wakeAudio();
      if (event.detail === 0 || !running || !endPanel.hidden) return;
      queueKey(button.dataset.code, button.hasAttribute('data-alt') ? MODIFIER.alt : 0);
    });
  });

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
      let start;
      if (onAudio) {
        start = Math.max(audioNext, audio.currentTime + 0.01);
        const volume = audible ? VOLUME : 0;
        oscillator.frequency.setValueAtTime(audible ? pitch : 440, start);
        gain.gain.setValueAtTime(volume, start);
        gain.gain.setValueAtTime(0, start + length);
        audioNext = start + length;
      } else {
        // A timer that fired late is caught up on, as the sound card would
        // have gone on playing: the tune keeps its length.
        const now = performance.now() / 1000;
        start = pageNext >= now - CATCH_UP_S ? pageNext : now;
        pageNext = start + length;
      }
      const note = { frequency: frequency, divisor: divisor, units: units, start: start,
                     end: start + length, clock: onAudio ? 'audio' : 'page' };
      shown.notes.push(note);
      return waitUntil(start + length - LEAD_S, onAudio).then(function () {
        note.returned = onAudio && audio ? audio.currentTime : performance.now() / 1000;
      });
    }).then(function () {
      // Nothing follows soon: let the sound card rest.
      idleTimer = setTimeout(function () {
        if (audio && audio.state === 'running' && !document.hidden) audio.suspend();
      }, IDLE_SUSPEND_MS);
    });
  }

  // ---- the run ----
  function start() {
    if (!ready || running) return;
    if (!audio) openAudio();
    startPanel.hidden = true;
    endPanel.hidden = true;
    queue.length = 0;
    running = true;
    shown.ended = null;
    shown.runs++;
    shown.playAt = performance.now();
    audioNext = 0;
    pageNext = 0;
    Module.ccall('wordpal_run', null, ['string', 'string'], [machine, clock], { async: true });
  }

  function ended(status, text) {
    running = false;
    shown.waiting = false;
    shown.ended = { status: status, text: text };
    endText.textContent = text;
    endPanel.hidden = false;
    againButton.focus();
  }

  playButton.addEventListener('click', start);
  againButton.addEventListener('click', start);

  window.Module = {
    onRuntimeInitialized: function () {
      const bad = Module.ccall('wordpal_check', 'number', ['string', 'string'], [machine, clock]);
      if (bad === 1) {
        startNote.textContent = '?machine= wants a model byte, 0 to 255 or 0x00 to 0xFF';
        return;
      }
      if (bad === 2) {
        startNote.textContent = '?clock= wants a time of day, HH:MM:SS or HH:MM:SS.hh';
        return;
      }
      programKeys = new Set(Module.ccall('wordpal_key_codes', 'string', [], []).split(' '));
      ready = true;
      playButton.disabled = false;
      shown.readyAt = performance.now();
      playButton.focus();
    },
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    });
  }

  return {
    present: present,
    nextKey: function () {
      const key = queue.shift() || null;
      if (key) shown.keys.push(key.code);
      return key;
    },
    wallClockUs: function () { return dayStartUs + (performance.now() - perfStart) * 1000; },
    sleep: sleep,
    waitKey: waitKey,
    tone: tone,
    setWaiting: function (waiting) { shown.waiting = waiting; },
    moment: function () { if (clock) shown.moments.push(screenPixels()); },
    ended: ended,
  };
})();
