// The browser side of the game: storage, frame hand-back and the page's view of the world.
#include "runtime/sdl/sdl_web.hpp"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "runtime/world.hpp"

// The page's scripts (web/blokkelo_glue.js) do the storage work; these calls wait for them
// while the page goes on running.
EM_JS(void, blokkelo_web_open_storage, (const char* dir), {
    var path = UTF8ToString(dir);
    Asyncify.handleSleep(function(wake_up) { Module["blokkelo_open_storage"](path, wake_up); });
});

// A hidden page gets no animation frames: a timer wakes the game then, so that it sees the
// page go away, stands still and holds its music.
EM_JS(void, blokkelo_web_next_frame, (), {
    Asyncify.handleSleep(function(wake_up) {
        var woken = false;
        var wake_once = function() {
            if (!woken) {
                woken = true;
                wake_up();
            }
        };
        requestAnimationFrame(wake_once);
        setTimeout(wake_once, 200);
    });
});

namespace blokkelo {

namespace {

const world* exposed = nullptr;
const sdl_audio* exposed_sound = nullptr;

}  // namespace

void web_open_storage() { blokkelo_web_open_storage(web_data_dir); }

void web_wait_for_animation_frame() { blokkelo_web_next_frame(); }

void web_expose(const world* w, const sdl_audio* sound) {
    exposed = w;
    exposed_sound = sound;
}

}  // namespace blokkelo

// What the page's `blokkelo.dump()` returns: the same JSON line a script's `dump` prints.
extern "C" EMSCRIPTEN_KEEPALIVE const char* blokkelo_dump() {
    static std::string text;
    text = blokkelo::exposed != nullptr ? blokkelo::exposed->dump_json() : std::string("{}");
    return text.c_str();
}

// What the page's `blokkelo.sounds_mixed()` and `blokkelo.music_started()` return: how many
// sounds the page's mixer has started, and how many times the music, each read from the packed
// files.
extern "C" EMSCRIPTEN_KEEPALIVE int blokkelo_sounds_mixed() {
    return blokkelo::exposed_sound != nullptr ? blokkelo::exposed_sound->sounds_started() : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int blokkelo_music_started() {
    return blokkelo::exposed_sound != nullptr ? blokkelo::exposed_sound->music_starts() : 0;
}

#endif
