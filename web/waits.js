// The program's waits: a sleep or a wait for a key, each ended early by a
// key the page queued, and each held while the tab is hidden.
import { keyQueued, onKey, offKey } from './input.js';
import { hidden, inView } from './speaker.js';

let visibleWaiters = [];

export function whileHidden() {
  if (!document.hidden) return Promise.resolve();
  return new Promise(function (resolve) { visibleWaiters.push(resolve); });
}

document.addEventListener('visibilitychange', function () {
  if (document.hidden) {
    hidden();
    return;
  }
  inView();
  const waiters = visibleWaiters;
  visibleWaiters = [];
  waiters.forEach(function (wake) { wake(); });
});

export function sleep(ms) {
  return new Promise(function (resolve) {
    if (keyQueued()) return resolve();
    let timer = 0;
    const done = function () { clearTimeout(timer); resolve(); };
    timer = setTimeout(function () {
      offKey(done);
      resolve();
    }, ms);
    onKey(done);
  }).then(whileHidden);
}

export function waitKey() {
  return whileHidden().then(function () {
    if (keyQueued()) return;
    return new Promise(function (resolve) { onKey(resolve); });
  }).then(whileHidden);
}
