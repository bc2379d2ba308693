// The service worker of the browser game: it keeps the game's files, so the game starts again
// with no network (and then shows its own "no connection" flow, as the desktop does). The build
// writes the list and its version; a new build is a new cache, and the old one goes when the new
// worker takes over.
const version = /*VERSION*/'dev';
const files = /*FILES*/[];
const cacheName = 'homerig-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('homerig-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's files: from the cache when there, else the network. The page itself: the network
// first (a new build shows at once), the cache when there is none. The game's requests to the
// server (POST, and the one GET endpoint) are never cached: they pass straight through.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const path = url.pathname.replace(/^.*\//, '');
  const isPage = request.mode === 'navigate' || path === '' || path === 'index.html';
  if (isPage) {
    event.respondWith(fetch(request).catch(() => caches.match('./', { ignoreSearch: true })
      .then((r) => r || caches.match('index.html'))));
    return;
  }
  if (!files.includes(path)) return;
  event.respondWith(caches.match(request, { ignoreSearch: true })
    .then((cached) => cached || fetch(request)));
});
