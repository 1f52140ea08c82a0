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
  // Without sound each note starts at the deadline where the one before
  // ended, not when the program got round to asking for it: timers that fire
  // late on a slow or loaded device cost the tune nothing, as the sound card
  // would have gone on playing. The chain starts anew after anything that is
  // not a note (a wait for a key, a sleep, a hidden tab), or when the
  // program fell this far behind (busy, not merely woken late).
  const RESYNC_S = 2;
  // A note is never placed closer than this to the audio clock's now.
  const SCHEDULE_MARGIN_S = 0.02;
  // The sound card is let go after this much silence (nothing runs at the menu).
  const IDLE_SUSPEND_MS = 1500;
  // An audio clock that stands still this long while it should run is given up.
  const STALL_MS = 400;
  // The voice fades out over this long when something cuts it (no click).
  const VOICE_FADE_S = 0.008;
  const MODIFIER = { shift: 1, ctrl: 2, alt: 4, capsLock: 8, numLock: 16 };
  // The start screen's settings, kept only when it is asked to keep them
  // (a school's shared device: the next child starts as the page comes).
  const SETTINGS_STORE = 'wordpal-settings';
  const OLD_SCAN_STORE = 'wordpal-scan';  // kept scanning always, once: dropped
  const DEFAULT_SCAN_SECONDS = '3';
  // A key or a tap this soon after the end screen came belongs to the run
  // that ended (the choice that ended it), not to a new one.
  const END_GUARD_MS = 400;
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
  const scanChoice = $('scan-choice');
  const switchSetting = $('switch-setting');
  const rememberSetting = $('remember-setting');
  const resetSettings = $('reset-settings');
  const voiceNote = $('voice-note');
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
    announced: [],    // what the program told a screen reader only
    voiceState: 'off',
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

  // The switches the run was started with (the start screen's setting):
  // '' none, every key is itself; 'one' one switch with scanning; 'two' two
  // switches, Space and Enter, Enter held for Menu.
  let switchMode = '';
  let switchDown = false;    // the choosing switch is held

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
  let endedAt = 0;  // performance.now() when the end screen came

  // Back to the game after a page button: the program's keys go to it, Play
  // or Play again is what Space and Enter press between runs.
  function focusGame() {
    if (running) canvas.focus({ preventScroll: true });
    else if (!endPanel.hidden) againButton.focus({ preventScroll: true });
    else if (!playButton.hidden && !playButton.disabled) playButton.focus({ preventScroll: true });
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
    if (!running) {
      // Between runs any key starts one (a focused button presses itself).
      if ((!startPanel.hidden || !endPanel.hidden) && startsRun(event)) {
        event.preventDefault();
        if (!event.repeat && !tooSoonAfterEnd()) start();
      }
      return;
    }
    if (!endPanel.hidden) return;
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

  function tooSoonAfterEnd() {
    return !endPanel.hidden && performance.now() - endedAt < END_GUARD_MS;
  }

  // Between runs a tap or a click anywhere but on a control starts one.
  stage.addEventListener('click', function (event) {
    if (running || (startPanel.hidden && endPanel.hidden)) return;
    if (event.target instanceof Element && event.target.closest('button, select, input, label, fieldset, a')) return;
    if (tooSoonAfterEnd()) return;
    start();
  });

  // With scanning, a tap or a click on the screen is the switch.
  const gameArea = $('game');
  gameArea.addEventListener('pointerdown', function (event) {
    wakeAudio();
    if (switchMode !== 'one' || !running || !endPanel.hidden || onButton(event)) return;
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
      wakeAudio();
      if (!running || !endPanel.hidden) return;
      queueKey(button.dataset.code, button.hasAttribute('data-alt') ? MODIFIER.alt : 0);
      focusGame();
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
    fullButton.addEventListener('click', function () {
      toggleFullscreen();
      focusGame();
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
    }).then(whileHidden).then(function () { pageNext = 0; });
  }

  function waitKey() {
    return whileHidden().then(function () {
      if (queue.length > 0) return;
      return new Promise(function (resolve) { keyWaiters.push(resolve); });
    }).then(whileHidden).then(function () { pageNext = 0; });
  }

  // ---- the speaker ----
  let audio = null;        // AudioContext, or null where there is none
  let gain = null, oscillator = null;
  let audioNext = 0;       // where the next note starts on the audio clock
  let pageNext = 0;        // the same on the page's clock, when silent (0: from now)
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
        // On the chain of deadlines (see RESYNC_S): the tune keeps its length.
        scheduledAt = performance.now() / 1000;
        start = pageNext > 0 && scheduledAt - pageNext < RESYNC_S ? pageNext : scheduledAt;
        pageNext = start + length;
        stopVoice(0);
      }
      const note = { frequency: frequency, divisor: divisor, units: units, start: start,
                     end: start + length, scheduledAt: scheduledAt, clock: onAudio ? 'audio' : 'page' };
      shown.notes.push(note);
      return waitUntil(start + length - (onAudio ? AHEAD_S : LEAD_S), onAudio).then(function () {
        note.returned = onAudio && audio ? audio.currentTime : performance.now() / 1000;
      });
    }).then(armIdle);
  }

  // Nothing follows soon: let the sound card rest (the browser's audio
  // thread then costs nothing at the menu). Asked again whenever a note or a
  // clip ends; whatever sounds or is about to keeps it awake, and the next
  // note or utterance wakes it again.
  function armIdle() {
    clearTimeout(idleTimer);
    idleTimer = setTimeout(function () {
      if (!audio || audio.state !== 'running' || document.hidden) return;
      if (voicePlaying || voiceWaiting > 0 || audioNext > audio.currentTime) return;
      audio.suspend();
    }, IDLE_SUSPEND_MS + AHEAD_S * 1000);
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
  let voiceWaiting = 0;      // utterances asked for and not yet playing or dropped
  // 'off', 'loading' (the bank on its way), 'on', or 'failed' (it could not
  // be had: nothing is asked for again until Voice is pressed again).
  let voiceState = 'off';
  let voiceFromNetwork = false;  // the bank came past the service worker
  let liveText = '';         // what the live region is to say
  let keyedSinceLive = true; // a key reached the program since the live region last changed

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
        .then(function (b) { const bank = parseVoiceBank(b); shown.voiceLoaded = true; return bank; })
        .catch(function (e) {
          voiceBank = null;
          voiceBankFailed = true;
          shown.voiceLoaded = false;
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
  function announce(text) {
    shown.announced.push(text);
    tellScreenReader(text, !keyedSinceLive);
  }

  // `follows`: asked for with no key taken since the last one (activity 4's
  // sentence, then its question): it waits its turn instead of replacing.
  // A sound card let go while idle is woken for it, as for a note; what is
  // asked for meanwhile is said once it is awake.
  function say(name, text, follows) {
    const entry = { name: name, text: text, follows: follows, played: false };
    shown.said.push(entry);
    tellScreenReader(text, follows);
    if (!voiceOn || !voiceBank || !audio || !shown.soundOn) return;
    if (!follows) stopVoice(audio.currentTime);
    clearTimeout(idleTimer);
    const generation = voiceGeneration;
    const decoded = clip(name);
    voiceWaiting++;
    const play = function (buffer) {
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
    shown.voiceState = state;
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
    const had = voiceBank !== null && shown.voiceLoaded;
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

  // ---- the command line, from the URL and the start screen's setting ----
  function commandLine() {
    const args = [];
    if (machineParam !== null) args.push('--machine', machineParam);
    if (clockParam !== null) args.push('--clock', clockParam);
    if (switchSetting.value === 'one') args.push('--scan', scanSetting.value);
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

  // ---- the start screen's settings: the switches, and whether this device
  // keeps them ----
  // Not kept unless asked: on a school's shared Chromebook the next child
  // must not meet scanning (or a held Enter turned into Menu) that was set
  // up for another; a family's own tablet ticks "Keep on this device" once.
  // The address (?switches=one|two, ?scan=SECONDS) wins over what is kept.
  for (let s = 1; s <= 20; s++) {
    const option = document.createElement('option');
    option.value = String(s);
    option.textContent = s === 1 ? 'every second' : `every ${s} seconds`;
    scanSetting.appendChild(option);
  }
  function chooseScan(seconds) {
    if (!Array.from(scanSetting.options).some(function (o) { return o.value === seconds; })) {
      // A bad ?scan= stays as it is, for the parser to refuse.
      const option = document.createElement('option');
      option.value = seconds;
      option.textContent = 'as the address asks';
      scanSetting.appendChild(option);
    }
    scanSetting.value = seconds;
  }
  function showSettings() {
    scanChoice.hidden = switchSetting.value !== 'one';
    const plain = switchSetting.value === '' && scanSetting.value === DEFAULT_SCAN_SECONDS && !rememberSetting.checked;
    resetSettings.disabled = plain;
    shown.settings = { switches: switchSetting.value, scan: scanSetting.value, remember: rememberSetting.checked };
  }
  function keepSettings() {
    try {
      localStorage.removeItem(OLD_SCAN_STORE);
      if (rememberSetting.checked) {
        localStorage.setItem(SETTINGS_STORE, JSON.stringify({ switches: switchSetting.value, scan: scanSetting.value }));
      } else {
        localStorage.removeItem(SETTINGS_STORE);
      }
    } catch (e) { /* private mode */ }
  }
  function settingsChanged() {
    keepSettings();
    showSettings();
    if (ready) checkCommandLine();
  }
  {
    let kept = null;
    try { kept = JSON.parse(localStorage.getItem(SETTINGS_STORE)); } catch (e) { /* private mode, or not ours */ }
    try { localStorage.removeItem(OLD_SCAN_STORE); } catch (e) { /* private mode */ }
    scanSetting.value = DEFAULT_SCAN_SECONDS;
    if (kept && typeof kept === 'object') {
      rememberSetting.checked = true;
      if (['', 'one', 'two'].includes(kept.switches)) switchSetting.value = kept.switches;
      if (typeof kept.scan === 'string' && /^\d{1,2}$/.test(kept.scan)) chooseScan(kept.scan);
    }
    const switches = params.get('switches');
    if (switches !== null && ['none', 'one', 'two'].includes(switches)) {
      switchSetting.value = switches === 'none' ? '' : switches;
    }
    if (params.has('scan') && params.get('scan') !== '') {
      switchSetting.value = 'one';
      chooseScan(params.get('scan'));
    }
    showSettings();
  }
  [switchSetting, scanSetting, rememberSetting].forEach(function (control) {
    control.addEventListener('change', settingsChanged);
  });
  // One press puts everything back as a first visit has it, and forgets
  // what this device kept.
  resetSettings.addEventListener('click', function () {
    switchSetting.value = '';
    scanSetting.value = DEFAULT_SCAN_SECONDS;
    rememberSetting.checked = false;
    settingsChanged();
    focusGame();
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
    switchMode = switchSetting.value;
    running = true;
    canvas.tabIndex = 0;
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
    // Nothing to do on the canvas between runs: out of the Tab order.
    canvas.tabIndex = -1;
    endedAt = performance.now();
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
      // The worker serving this page is told first, so that a reload that
      // comes before the look has ended waits for it and for the install
      // it starts, and runs the new build (see sw.js).
      const controller = navigator.serviceWorker.controller;
      if (controller && !r.installing) controller.postMessage('look');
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
    keyGiven: function (code) { shown.keys.push(code); keyedSinceLive = true; },
    wallClockUs: pageClockUs,
    sleep: sleep,
    waitKey: waitKey,
    tone: tone,
    setWaiting: function (waiting) { shown.waiting = waiting; },
    moment: function () { if (clockParam !== null) shown.moments.push(latestPixels()); },
    ended: ended,
    refused: function (message) { refusedText = message; },
    say: say,
    announce: announce,
    soundSwitched: soundSwitched,
  };
})();
