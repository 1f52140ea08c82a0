// The service worker: it keeps the files of each build whole and starts each
// page load as the newest build it has (see sw.js). A returning visitor's
// page comes from its worker's cache, so the network is free: it looks for a
// new build at once, and the new build's download runs beside this page's
// start, ready for the next load. A first visit registers the worker only
// once the page has loaded and the program is ready (or could not load), so
// that the worker's downloads and checks never slow the first start.
import { BUILD } from './site.js';

let registered = false;
let pageLoaded = false;
let programIn = false;
export let updateLooked = false;   // the worker has looked for a new build since this load
export let offlineReadyAt = 0;     // performance.now() when this build was found kept whole

export function watchWorker() {
  lookOffline();
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) registerWorker();
  window.addEventListener('load', function () {
    pageLoaded = true;
    if (programIn) registerWorker();
  });
}

// The program is ready: the worker may come once the page has loaded.
export function programLoaded() {
  programIn = true;
  if (pageLoaded) registerWorker();
}

export function registerWorker() {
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
    looked.catch(function () {}).then(function () { updateLooked = true; });
  }).catch(function () {});
}

// Ready to play offline once a worker holds this build whole: its cache
// has the build's record, which the worker writes last (see sw.js). The
// start and end screens say so from then on.
function lookOffline() {
  if (!BUILD || offlineReadyAt > 0 || !('caches' in window)) return;
  const name = `wordpal-${BUILD}`;
  caches.has(name).then(function (has) {
    return has ? caches.open(name).then(function (cache) { return cache.match('.build'); }) : null;
  }).then(function (record) {
    if (!record || offlineReadyAt > 0) return;
    offlineReadyAt = performance.now();
    document.querySelectorAll('.offline-note').forEach(function (note) { note.hidden = false; });
  }).catch(function () {});
}
