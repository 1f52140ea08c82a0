// Keeps every file of one build of the page, so that after one visit WordPal
// starts with the network gone, and never a file of another build or half a
// file: each one is checked against its build's SHA-256 when it is kept (and
// marked so, which spares the hashing at every request). A file comes from
// the copy the page has just loaded where that one is whole, from another
// build's cache where the file is the same, and else from the server past the
// browser's HTTP cache (a static host may send only Last-Modified, which lets
// the browser answer from an old copy). An install that gets a file that does
// not match fails, and the builds kept before stay.
//
// A page names its build in every file it asks for (`?build=`), and the
// worker answers from that build's cache, whichever build the worker itself
// is: a page never gets files of two builds, even when the browser swaps
// the worker in the middle of its load. A page load starts as the newest
// build installed whole, so a new build runs from the first load after its
// install (a load that comes while a page's look for it or its install is
// under way waits for them); its worker becomes the active one when the browser next lets it
// (no page of the site open, or a page load leaving none for a moment).
// No worker forces its way in with skipWaiting: Chromium can stop the old
// worker under a page load that arrives as it does, and that load hangs.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'wordpal-' + BUILD;
// Name (relative to the worker's folder) -> SHA-256 in hex, for every file
// the page loads at its start.
const FILES = {@FILES@};
// Files kept only once the page first asks for them (the voice bank).
const LATER = {@LATER@};
const HASHES = Object.assign({}, FILES, LATER);
// A build's record in its own cache, written last once all its start files
// are in it and whole: {build, hashes, at} (when), so that any worker can
// check that build's files and tell the newest whole build.
const RECORD = '.build';
// A page load that finds a look for a new build under way, or a new build's
// worker installing, waits for them to end, so that a new build runs from the
// first or second load after a deploy however busy the machine is (a fixed
// wait of 2 s let a slow install push it to the third). Only a network that
// stops answering part way is timed: after this long the load goes on as the
// newest build it has whole.
const NETWORK_GIVE_UP_MS = 30000;

const cacheOf = (build) => 'wordpal-' + build;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A kept copy carries the SHA-256 it was checked against when it was stored,
// so that answering a request costs no hashing: a copy without it (put there
// by an older worker, or by anything but this worker) is checked once.
const CHECKED = 'X-WordPal-SHA256';

function checkedResponse(body, type, hash) {
  return new Response(body, { headers: { 'Content-Type': type || 'application/octet-stream', [CHECKED]: hash } });
}

// This build's record, or a kept build's from its cache (null: not kept whole).
async function recordOf(build) {
  if (build === BUILD) return { build: BUILD, hashes: HASHES };
  if (!(await caches.has(cacheOf(build)))) return null;
  const hit = await (await caches.open(cacheOf(build))).match(RECORD);
  return hit ? hit.json() : null;
}

// The address a page of `build` asks for `name` by (see index.html and
// page.js): the copy the page has just loaded is in the browser's HTTP cache
// under it.
function pageAddress(name, build) {
  return name === 'index.html' ? './' : `${name}?build=${build}`;
}

// `response`'s body as a checked copy of `name` of `record`'s build, or null
// when it is not that file whole.
async function checkedCopy(response, name, record) {
  if (!response || !response.ok) return null;
  const body = await response.arrayBuffer();
  const hash = record.hashes[name];
  if ((await sha256(body)) !== hash) return null;
  return checkedResponse(body, response.headers.get('Content-Type'), hash);
}

// The file whole and of `record`'s build: the copy the page has just loaded
// when the browser's HTTP cache still holds it (a first visit then downloads
// nothing twice), else from the server past that cache (a static host may send
// only Last-Modified, which lets the browser answer from an old copy); or an
// error that says which file was wrong.
async function fetchChecked(name, record) {
  const loaded = await fetch(pageAddress(name, record.build), { cache: 'force-cache' }).catch(() => null);
  const kept = await checkedCopy(loaded, name, record).catch(() => null);
  if (kept) return kept;
  const response = await fetch(name === 'index.html' ? './' : name, { cache: 'reload' });
  if (!response.ok) throw new Error(`${name}: status ${response.status}`);
  const fresh = await checkedCopy(response, name, record);
  if (!fresh) throw new Error(`${name} is not the file of build ${record.build}`);
  return fresh;
}

// The copy of `name` in `cache`, when it is whole: marked as checked against
// the hash the build expects, or (unmarked) found whole now and marked.
async function cachedWhole(cache, name, record) {
  const hit = await cache.match(name);
  if (!hit) return null;
  const hash = record.hashes[name];
  if (hit.headers.has(CHECKED)) return hit.headers.get(CHECKED) === hash ? hit : null;
  const copy = await checkedCopy(hit, name, record);
  if (copy) await cache.put(name, copy.clone());
  return copy;
}

// A whole copy of `name` as `record`'s build has it from the cache of another
// build that holds the same file (an update that left it as it was, the voice
// bank above all, which a new build's install does not fetch), kept in
// `cache` too; null when no build has one.
async function fromOtherBuild(cache, name, record) {
  for (const other of await caches.keys()) {
    if (!other.startsWith('wordpal-') || other === cacheOf(record.build)) continue;
    const copy = await cachedWhole(await caches.open(other), name, record);
    if (copy) {
      await cache.put(name, copy.clone());
      return copy;
    }
  }
  return null;
}

// One file into the cache: a copy already there and whole (an install tried
// again) is kept; another build's same file is taken; anything else fetched.
async function keep(cache, name, record) {
  if (await cachedWhole(cache, name, record)) return;
  if (await fromOtherBuild(cache, name, record)) return;
  await cache.put(name, await fetchChecked(name, record));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const own = await recordOf(BUILD);
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map((name) => keep(cache, name, own)));
    // The voice bank is fetched only once a page asks for it; an older build
    // that has it already hands it on, so that the voice stays offline.
    await Promise.all(Object.keys(LATER).map((name) => fromOtherBuild(cache, name, own).catch(() => null)));
    await cache.put(RECORD, new Response(JSON.stringify({ build: BUILD, hashes: HASHES, at: Date.now() }),
                                         { headers: { 'Content-Type': 'application/json' } }));
  })());
});

// The builds kept whole, newest first: [{build, at}].
async function wholeBuilds() {
  const found = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith('wordpal-')) continue;
    const hit = await (await caches.open(name)).match(RECORD);
    if (hit) {
      const record = await hit.json();
      if (cacheOf(record.build) === name) found.push({ build: record.build, at: record.at });
    }
  }
  return found.sort((a, b) => b.at - a.at);
}

// This build's cache stays, and the newest other whole one: the build this
// worker replaces, whose pages may still be open (or the next one's,
// installed meanwhile). Older builds and installs that failed go.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const other = (await wholeBuilds()).find((b) => b.build !== BUILD);
    const keepNames = [CACHE, ...(other ? [cacheOf(other.build)] : [])];
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith('wordpal-') && !keepNames.includes(n))
                           .map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

// The name of a request within the site, or null for anything not of this
// site ('' is the page itself; its URL parameters do not matter).
function fileName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return name in HASHES ? name : null;
}

// `promise`, or undefined after `ms`.
function within(promise, ms) {
  let timer = 0;
  const late = new Promise((resolve) => { timer = setTimeout(resolve, ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The look for a new build that a page asked this worker for, while it is
// under way (the page's own look joins it: the browser runs one at a time).
let looking = null;
self.addEventListener('message', (event) => {
  if (event.data !== 'look') return;
  if (!looking) {
    looking = self.registration.update().catch(() => {}).then(() => { looking = null; });
  }
  event.waitUntil(looking);
});

// Resolves true once `worker` is past installing, false if it becomes
// redundant first or `ms` passes.
function installed(worker, ms) {
  return new Promise((resolve) => {
    let timer = 0;
    const check = () => {
      if (worker.state === 'installing') return;
      clearTimeout(timer);
      worker.removeEventListener('statechange', check);
      resolve(worker.state !== 'redundant');
    };
    timer = setTimeout(() => { worker.removeEventListener('statechange', check); resolve(false); }, ms);
    worker.addEventListener('statechange', check);
    check();
  });
}

// The build a page load starts as: the newest installed whole, once a look
// for a new build and an install under way have ended.
async function buildToLoad() {
  if (looking) await within(looking, NETWORK_GIVE_UP_MS);
  const next = self.registration.installing;
  if (next) await installed(next, NETWORK_GIVE_UP_MS);
  const [newest] = await wholeBuilds();
  return newest ? newest.build : BUILD;
}

// A file of `build` from its cache when the copy there is whole; else
// another build's same file; else from the server, checked and kept; else,
// for a start file of this worker's own build (the server gives a file of
// another build, or none), whatever the network answers, for the page to show
// what went wrong; for the voice bank, or a build not kept, a refusal: a page
// never gets a bank that is not whole, and its load fails rather than mixes.
async function answer(request, name, build) {
  const record = await recordOf(build);
  if (!record) return new Response(`build ${build} is not kept here`, { status: 503 });
  const cache = await caches.open(cacheOf(build));
  const hit = (await cachedWhole(cache, name, record)) || (await fromOtherBuild(cache, name, record));
  if (hit) return hit;
  try {
    const fresh = await fetchChecked(name, record);
    await cache.put(name, fresh.clone());
    return fresh;
  } catch (e) {
    return build === BUILD && !(name in LATER) ? fetch(request) : new Response(`${name}: ${e.message}`, { status: 503 });
  }
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileName(event.request);
  if (name === null) return;
  const asked = new URL(event.request.url).searchParams.get('build') || BUILD;
  event.respondWith(name === 'index.html' && event.request.mode === 'navigate'
    ? buildToLoad().then((build) => answer(event.request, name, build))
    : answer(event.request, name, asked));
});
