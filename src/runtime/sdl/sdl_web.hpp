// The game in a web page: saved settings in the browser's storage, frames handed back to the
// page, and the world's state offered to the page's scripts.
#pragma once

#include <functional>
#include <string>

#include "runtime/sdl/sdl_audio.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

// The folder the page keeps in the browser's storage (IndexedDB); the settings file lives here.
inline constexpr const char* web_data_dir = "/blokkelo";

// Mounts the stored folder and waits until what the browser kept of it is read back in, so the
// language chosen on an earlier visit is there before the game reads its settings. Every file
// the game writes there afterwards is stored again shortly after it is closed.
void web_open_storage();

// From now on the page's animation frames run the game: `turn` is called on each, and on a
// timer while the page gets none (a hidden page), until it returns false; then `done` is called
// once. The call returns at once: a page must not block.
void web_run_frames(std::function<bool()> turn, std::function<void()> done);

// The world the page's `blokkelo.dump()` describes, and the sound whose mixer
// `blokkelo.sounds_mixed()` and `blokkelo.music_started()` count; nullptr when there is none.
void web_expose(const world* w, const sdl_audio* sound);

}  // namespace blokkelo
