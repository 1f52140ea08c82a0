// Keeps every file of one build of the page, so that after one visit WordPal
// starts with the network gone, and never a file of another build or half a
// file: each one is fetched past the browser's HTTP cache (a static host may
// send only Last-Modified, which lets the browser answer from an old copy)
// and checked against this build's own SHA-256 before it is kept. An install
// that gets a file that does not match fails, so the old worker and its cache
// stay. The new worker waits until the page it finds has all its files and
// tells it to take over; the next load is then wholly the new build.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'wordpal-' + BUILD;
// Name (relative to the worker's folder) -> SHA-256 in hex, for every file
// the page loads at its start.
const FILES = {@FILES@};
// Files kept only once the page first asks for them (the voice bank).
const LATER = {@LATER@};
const HASHES = Object.assign({}, FILES, LATER);

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file whole and of this build, from the server past the HTTP cache, or
// an error that says which file was wrong.
async function fetchChecked(name) {
  const response = await fetch(name === 'index.html' ? './' : name, { cache: 'reload' });
  if (!response.ok) throw new Error(`${name}: status ${response.status}`);
  const body = await response.arrayBuffer();
  if ((await sha256(body)) !== HASHES[name]) throw new Error(`${name} is not the file of build ${BUILD}`);
  return new Response(body, {
    headers: { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream' },
  });
}

async function cachedWhole(cache, name) {
  const hit = await cache.match(name);
  if (!hit) return null;
  const body = await hit.clone().arrayBuffer();
  return (await sha256(body)) === HASHES[name] ? hit : null;
}

// One file into the cache: a copy already there and whole (an install tried
// again) is kept, anything else fetched anew.
async function keep(cache, name) {
  if (await cachedWhole(cache, name)) return;
  await cache.put(name, await fetchChecked(name));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    Promise.all(Object.keys(FILES).map((name) => keep(cache, name)))));
});

// The page says when it has every file it needs: only then may this build's
// worker take over, so that no load is served from two builds.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('wordpal-') && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The name of a request within the site, or null for anything not of this
// build ('' is the page itself; its URL parameters do not matter).
function fileName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return name in HASHES ? name : null;
}

// A file of this build from the cache when the copy there is whole; else
// from the server, checked and kept; else (the server gives a file that is
// not this build's, or none) whatever the network answers, for the page to
// show what went wrong.
async function answer(request, name) {
  const cache = await caches.open(CACHE);
  const hit = await cachedWhole(cache, name);
  if (hit) return hit;
  try {
    const fresh = await fetchChecked(name);
    await cache.put(name, fresh.clone());
    return fresh;
  } catch (e) {
    return fetch(request);
  }
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileName(event.request);
  if (name === null) return;
  event.respondWith(answer(event.request, name));
});
