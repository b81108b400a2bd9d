// Finds the functions of SDL_image, SDL_ttf and SDL_mixer: loaded while the window opens where
// the build asks for it (BLOKKELO_LOAD_SDL_LIBRARIES), or linked.
#include "runtime/sdl/sdl_libraries.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>

#ifdef BLOKKELO_LOAD_SDL_LIBRARIES
#include <dlfcn.h>
#endif

namespace blokkelo {

namespace {

// One library: its table, and how far its loading has come.
template <class calls_type>
struct library {
    explicit library(const char* name) : file(name) {}
    const char* file;  // the name the system's loader knows it by
    calls_type calls{};
    bool claimed = false;  // a thread is loading it, or has
    bool done = false;     // its loading is over, whether or not it worked
    bool loaded = false;
    std::string error;
    // `done`, for reading without the lock: the table is asked for with every text measured,
    // and nothing of the library changes once its loading is over.
    std::atomic<bool> settled{false};
};

struct library_set {
    std::mutex lock;
    std::condition_variable finished;
    // What the loading thread is to do after the text library: wait, load the sound library, or
    // stop (it is being let go before any frame was shown).
    enum class then { wait, load_sound, stop } after_text = then::wait;
    std::condition_variable told;
    library<sdl_image_calls> image{"libSDL2_image-2.0.so.0"};
    library<sdl_ttf_calls> ttf{"libSDL2_ttf-2.0.so.0"};
    library<sdl_mixer_calls> mixer{"libSDL2_mixer-2.0.so.0"};
};

// Made once and never destroyed: a library loaded stays loaded to the end of the run, and its
// table is asked for until the last texture and sound are let go.
library_set& libraries() {
    static library_set* const set = new library_set;
    return *set;
}

#ifdef BLOKKELO_LOAD_SDL_LIBRARIES

#define BLOKKELO_SDL_CALL_FOUND(name, function)                            \
    t.name = reinterpret_cast<decltype(t.name)>(dlsym(handle, #function)); \
    if (t.name == nullptr && missing.empty()) missing = #function;

// The table from a loaded library; the first function it lacks, if any, in `missing`.
void find_calls(void* handle, sdl_image_calls& t, std::string& missing) {
    BLOKKELO_SDL_IMAGE_CALLS(BLOKKELO_SDL_CALL_FOUND)
}
void find_calls(void* handle, sdl_ttf_calls& t, std::string& missing) {
    BLOKKELO_SDL_TTF_CALLS(BLOKKELO_SDL_CALL_FOUND)
}
void find_calls(void* handle, sdl_mixer_calls& t, std::string& missing) {
    BLOKKELO_SDL_MIXER_CALLS(BLOKKELO_SDL_CALL_FOUND)
}

#undef BLOKKELO_SDL_CALL_FOUND

// The library loaded, and its table filled; false, with the reason, when it cannot be. The
// library is looked up by its file name alone, in the places the system keeps libraries.
template <class calls_type>
bool load(const char* file, calls_type& calls, std::string& error) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = std::string("cannot load ") + file + ": " + (why ? why : "not found");
        return false;
    }
    std::string missing;
    find_calls(handle, calls, missing);
    if (missing.empty()) return true;
    error = std::string(file) + " has no " + missing;
    calls = {};
    return false;
}

#else

#define BLOKKELO_SDL_CALL_LINKED(name, function) calls.name = &function;

bool load(const char*, sdl_image_calls& calls, std::string&) {
    BLOKKELO_SDL_IMAGE_CALLS(BLOKKELO_SDL_CALL_LINKED)
    return true;
}
bool load(const char*, sdl_ttf_calls& calls, std::string&) {
    BLOKKELO_SDL_TTF_CALLS(BLOKKELO_SDL_CALL_LINKED)
    return true;
}
bool load(const char*, sdl_mixer_calls& calls, std::string&) {
    BLOKKELO_SDL_MIXER_CALLS(BLOKKELO_SDL_CALL_LINKED)
    return true;
}

#undef BLOKKELO_SDL_CALL_LINKED

#endif

// Loads the library unless another thread has taken it on, outside the lock, so that a thread
// that needs another library meanwhile is not held up.
template <class calls_type>
void load_once(library<calls_type>& lib) {
    library_set& set = libraries();
    {
        std::lock_guard<std::mutex> held(set.lock);
        if (lib.claimed) return;
        lib.claimed = true;
    }
    calls_type calls;
    std::string error;
    const bool loaded = load(lib.file, calls, error);
    {
        std::lock_guard<std::mutex> held(set.lock);
        lib.calls = calls;
        lib.loaded = loaded;
        lib.error = std::move(error);
        lib.done = true;
        lib.settled.store(true, std::memory_order_release);
    }
    set.finished.notify_all();
}

template <class calls_type>
const calls_type* wait_for(library<calls_type>& lib, std::string* why) {
    if (!lib.settled.load(std::memory_order_acquire)) {
        load_once(lib);
        library_set& set = libraries();
        std::unique_lock<std::mutex> held(set.lock);
        set.finished.wait(held, [&lib] { return lib.done; });
    }
    if (lib.loaded) return &lib.calls;
    if (why != nullptr) *why = lib.error;
    return nullptr;
}

}  // namespace

const sdl_image_calls* sdl_image(std::string* why) { return wait_for(libraries().image, why); }

const sdl_ttf_calls* sdl_ttf(std::string* why) { return wait_for(libraries().ttf, why); }

const sdl_mixer_calls* sdl_mixer(std::string* why) { return wait_for(libraries().mixer, why); }

bool sdl_mixer_ready() {
    library_set& set = libraries();
    std::lock_guard<std::mutex> held(set.lock);
    return set.mixer.done || !set.mixer.claimed;
}

sdl_libraries_ahead::sdl_libraries_ahead() {
#ifdef BLOKKELO_LOAD_SDL_LIBRARIES
    library_set& set = libraries();
    {
        std::lock_guard<std::mutex> held(set.lock);
        set.after_text = library_set::then::wait;
    }
    loader_ = std::thread([&set] {
        load_once(set.image);
        load_once(set.ttf);
        std::unique_lock<std::mutex> held(set.lock);
        set.told.wait(held, [&set] { return set.after_text != library_set::then::wait; });
        const bool sound = set.after_text == library_set::then::load_sound;
        held.unlock();
        if (sound) load_once(set.mixer);
    });
#endif
}

void sdl_libraries_ahead::first_frame_shown() { tell(true); }

sdl_libraries_ahead::~sdl_libraries_ahead() {
    tell(false);
    if (loader_.joinable()) loader_.join();
}

void sdl_libraries_ahead::tell(bool load_sound) {
    if (!loader_.joinable()) return;
    library_set& set = libraries();
    {
        std::lock_guard<std::mutex> held(set.lock);
        if (set.after_text != library_set::then::wait) return;
        set.after_text = load_sound ? library_set::then::load_sound : library_set::then::stop;
    }
    set.told.notify_all();
}

}  // namespace blokkelo
