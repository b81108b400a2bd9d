// Keeps the game in the browser for play without a network: on the first visit this build's
// page, program, art and icons go into a cache named after the build, and from then on every
// one of them comes from that cache. A new build's worker fills a cache of its own, takes over,
// and deletes the caches of the builds before it.
//
// The build fills in the cache's name (the game's version and a hash of the files) and the files.
"use strict";

const cache_name = "@blokkelo_cache_name@";
const cache_prefix = "blokkelo-";
const files = [@blokkelo_cached_files@];

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(cache_name);
      // Asked of the server again, never taken from the browser's own store of downloads, which
      // may still hold an older build's file under the same name.
      await cache.addAll(files.map((f) => new Request(f, { cache: "no-cache" })));
      // The page registers this worker only once its game has loaded everything it needs: a
      // page that is playing asks for nothing more, so the new build may take over at once.
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith(cache_prefix) && name !== cache_name) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(cache_name);
      // The game's address opens its page, whichever way it is written.
      const kept =
        request.mode === "navigate"
          ? await cache.match("index.html")
          : await cache.match(request, { ignoreSearch: true });
      return kept || fetch(request);
    })(),
  );
});
