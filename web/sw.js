// The offline copy of the site: every file of one build in a cache named after that build.
// A new build (a new sw.js) fills its own cache, then takes over and drops the older ones,
// so the pages never mix the files of two builds.
'use strict';
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'ninefold-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('ninefold-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The site's own files from this build's cache (the page with any parameters); anything
  // else (content downloads, a replay, the configuration) from the network.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});
