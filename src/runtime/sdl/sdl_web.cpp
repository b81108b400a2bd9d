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

// The game's turns, one on each animation frame. A hidden page gets no animation frames: a timer
// looks in five times a second and gives the game a turn when none came, so that it sees the
// page go away, stands still and holds its music. Nothing else wakes the page in a frame.
// A turn can wait for the browser (a settings file written is stored before it is closed): the
// next turn then comes when that one is done.
EM_JS(void, blokkelo_web_start_frames, (), {
    var frame = 0;
    var running = true;
    var waiting = false;
    var last = performance.now();
    var stop = function() {
        running = false;
        if (frame !== 0) cancelAnimationFrame(frame);
        frame = 0;
    };
    var on_frame = function() {
        frame = 0;
        if (turn()) frame = requestAnimationFrame(on_frame);
    };
    var turn = function() {
        if (!running || waiting) return false;
        last = performance.now();
        var going_on = Module["_blokkelo_web_turn"]();
        if (Asyncify.currData) {
            waiting = true;
            Asyncify.whenDone().then(function(result) {
                waiting = false;
                last = performance.now();
                if (!result) stop();
                else if (frame === 0) frame = requestAnimationFrame(on_frame);
            });
            return false;
        }
        if (!going_on) stop();
        return running;
    };
    var look_in = function() {
        if (!running) return;
        if (!waiting && performance.now() - last >= 200) turn();
        if (running) setTimeout(look_in, 200);
    };
    frame = requestAnimationFrame(on_frame);
    setTimeout(look_in, 200);
});

namespace blokkelo {

namespace {

const world* exposed = nullptr;
const sdl_audio* exposed_sound = nullptr;
std::function<bool()> game_turn;
std::function<void()> game_done;

}  // namespace

void web_open_storage() { blokkelo_web_open_storage(web_data_dir); }

void web_run_frames(std::function<bool()> turn, std::function<void()> done) {
    game_turn = std::move(turn);
    game_done = std::move(done);
    blokkelo_web_start_frames();
}

void web_expose(const world* w, const sdl_audio* sound) {
    exposed = w;
    exposed_sound = sound;
}

}  // namespace blokkelo

// One turn of the game, called by the page (see blokkelo_web_start_frames).
extern "C" EMSCRIPTEN_KEEPALIVE int blokkelo_web_turn() {
    if (blokkelo::game_turn && blokkelo::game_turn()) return 1;
    blokkelo::game_turn = nullptr;
    if (auto done = std::move(blokkelo::game_done)) {
        blokkelo::game_done = nullptr;
        done();
    }
    return 0;
}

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
