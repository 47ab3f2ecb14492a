// Keeps the page working without a network once it has loaded: every file
// of the site is stored when this worker installs, and asked for from that
// store first. The version names one build of the site; a new build brings a
// new version, whose files are stored whole before it takes over, so a page
// never mixes the script of one build with the module of another. The order
// files' code is not needed to open the page: it is stored when first used.
'use strict';

const VERSION = '@SITE_VERSION@';
const FILES = [@SITE_FILES@];
const LAZY_FILES = [@SITE_LAZY_FILES@];
const STORE = 'addr2en-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('addr2en-') && name !== STORE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

function fetchAndKeep(store, request) {
  return fetch(request).then((response) => {
    const name = new URL(request.url).pathname.split('/').pop();
    if (response.ok && LAZY_FILES.includes(name)) store.put(request, response.clone());
    return response;
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(STORE).then((store) =>
      // The page is stored as index.html and as the folder it is in.
      store.match(request, { ignoreSearch: true }).then((stored) => stored || fetchAndKeep(store, request)),
    ),
  );
});
