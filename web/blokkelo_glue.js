// The page's side of the game, packed into blokkelo.js: stored settings, sound after the first
// tap, and window.blokkelo for the page's own scripts and tests.

// Mounts the game's folder on the browser's IndexedDB and reads back what an earlier visit
// stored there; then `done` lets the game go on. Every file closed or renamed in that folder
// is stored again a moment later, and the folder is stored whenever the page is hidden.
Module["blokkelo_open_storage"] = function (dir, done) {
  var prefix = dir.replace(/\/$/, "") + "/";
  var pending = null;
  var stores = 0;
  function store() {
    pending = null;
    FS.syncfs(false, function (err) {
      if (err) console.warn("blokkelo: the settings could not be stored", err);
      else stores += 1;
    });
  }
  function store_soon(path) {
    if (typeof path !== "string" || path.indexOf(prefix) !== 0 || pending !== null) return;
    pending = setTimeout(store, 50);
  }

  try {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (err) {
    console.warn("blokkelo: no stored settings in this browser", err);
    done();
    return;
  }
  var close = FS.close;
  FS.close = function (stream) {
    var path = stream && stream.path;
    var result = close.apply(FS, arguments);
    store_soon(path);
    return result;
  };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    store_soon(to);
    return result;
  };
  var hide = function () {
    if (document.visibilityState === "hidden") store();
  };
  document.addEventListener("visibilitychange", hide);
  window.addEventListener("pagehide", store);
  Module["blokkelo_stores"] = function () {
    return stores;
  };
  FS.syncfs(true, function (err) {
    if (err) console.warn("blokkelo: the stored settings could not be read", err);
    done();
  });
};

// Browsers keep sound off until the player touches the page: the first tap wakes it.
(function () {
  function wake() {
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running")
      sdl.audioContext.resume();
  }
  ["pointerdown", "touchstart", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });
})();

// What the page's scripts may ask of the game.
var blokkelo_runtime_ready = false;
(function () {
  var page_ready = Module["onRuntimeInitialized"];
  Module["onRuntimeInitialized"] = function () {
    blokkelo_runtime_ready = true;
    if (page_ready) page_ready();
  };
})();
window["blokkelo"] = {
  // The world's state, the same JSON a script's `dump` prints; "{}" before the game runs.
  // Called straight, not through ccall: while the game waits for its next frame, ccall would
  // take the call for the start of another wait and answer with a promise.
  dump: function () {
    return blokkelo_runtime_ready ? UTF8ToString(Module["_blokkelo_dump"]()) : "{}";
  },
  // "running" once the first tap has woken the sound, "suspended" before, "none" without any.
  sound: function () {
    var sdl = Module["SDL2"];
    return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
  },
  // How many sounds the game's mixer has started (each read from the packed files), whether
  // or not the browser lets them be heard yet.
  sounds_mixed: function () {
    return blokkelo_runtime_ready ? Module["_blokkelo_sounds_mixed"]() : 0;
  },
  // How many times the mixer started the music from its beginning: once, read from the packed
  // files, in a page that decodes it.
  music_started: function () {
    return blokkelo_runtime_ready ? Module["_blokkelo_music_started"]() : 0;
  },
  // How many times the settings were stored in the browser since the page opened.
  stores: function () {
    return Module["blokkelo_stores"] ? Module["blokkelo_stores"]() : 0;
  },
};
