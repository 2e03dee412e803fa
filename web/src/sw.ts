// The service worker: after one visit the game starts with no network. Each
// build has its own cache named by the build's version, filled whole at
// install; a worker serves only its own cache, so a page is never made of
// two builds. The new build's worker takes over once no page of the old one
// is open, and then deletes the old caches.

export {};
declare const self: ServiceWorkerGlobalScope;
// Set by the build: the digest of the built files, and their names.
declare const BUILD_VERSION: string;
declare const BUILD_FILES: string[];

const cacheName = `polkano-${BUILD_VERSION}`;
const scope = new URL("./", self.location.href);
const files = new Set(BUILD_FILES.map((file) => new URL(file, scope).href));

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(cacheName).then((cache) =>
      // Checked with the server, so that no file of an older build slips in
      // from the browser's HTTP cache (a file just fetched is only revalidated).
      cache.addAll([...files].map((url) => new Request(url, { cache: "no-cache" }))),
    ),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("polkano-") && name !== cacheName).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  url.search = "";
  url.hash = "";
  if (event.request.method !== "GET" || !files.has(url.href)) return;
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(url.href))
      .then((hit) => hit ?? fetch(event.request)),
  );
});
