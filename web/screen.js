// The program's screen on the canvas: each frame painted at the time the
// host gives (as the note that goes with it is heard: the program runs ahead
// of the sound).
import { $ } from './site.js';
import { audio, audioUsable } from './speaker.js';

const canvas = $('screen');
// Taken at the first frame: until then the canvas shows its background,
// the title picture index.html carries.
let context2d = null;
let image = null;

// The newest frame the program made, and the frames waiting for their note
// to be heard before they are painted.
let latest = null;       // {rgba, width, height}
let pendingFrames = [];  // {frame, due} on the audio clock, oldest first
let paintTimer = 0;

export let framesPainted = 0;
export let firstPaintAt = 0;  // performance.now() at the first frame painted (the logo)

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
  if (framesPainted++ === 0) {
    requestAnimationFrame(function () { firstPaintAt = performance.now(); });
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

// A frame, painted when the sound card's clock reaches `dueUs` (as the host
// decided: when the notes before it are heard), or at once when that is 0 or
// past, or the sound is gone.
export function present(rgba, width, height, dueUs) {
  latest = { rgba: new Uint8ClampedArray(rgba), width: width, height: height };
  const due = dueUs > 0 && audioUsable() && dueUs / 1e6 > audio.currentTime ? dueUs / 1e6 : 0;
  if (due > 0 || pendingFrames.length > 0) {
    pendingFrames.push({ frame: latest, due: due });
    paintDue();
  } else {
    paint(latest);
  }
}

export function flushFrames() {
  while (pendingFrames.length > 0) paint(pendingFrames.shift().frame);
}

// The newest frame as base64 RGBA (what the tests compare).
export function latestPixels() {
  if (!latest) return { width: canvas.width, height: canvas.height, rgba: '' };
  let binary = '';
  for (let i = 0; i < latest.rgba.length; i += 0x8000) {
    binary += String.fromCharCode.apply(null, latest.rgba.subarray(i, i + 0x8000));
  }
  return { width: latest.width, height: latest.height, rgba: btoa(binary) };
}

// The canvas takes the keys only during a run: between runs it does nothing.
export function canvasInTabOrder(yes) {
  canvas.tabIndex = yes ? 0 : -1;
}

export function focusCanvas() {
  canvas.focus({ preventScroll: true });
}
