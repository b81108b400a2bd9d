// Plays the game's music and sounds with SDL_mixer, or stays silent where there is no sound.
#include "runtime/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "runtime/diagnostics.hpp"
#include "runtime/sdl/sdl_libraries.hpp"

namespace blokkelo {

namespace {

// The mixer's calls, once the device is open (it opens only when the library could be loaded).
const sdl_mixer_calls& mix() { return *sdl_mixer(); }

struct music_free {
    void operator()(Mix_Music* m) const { mix().free_music(m); }
};
using music_ptr = std::unique_ptr<Mix_Music, music_free>;

struct chunk_free {
    void operator()(Mix_Chunk* c) const { mix().free_chunk(c); }
};
using chunk_ptr = std::unique_ptr<Mix_Chunk, chunk_free>;

#if defined(__linux__)
// ALSA writes its own complaints to standard error when a machine has no sound card; the
// game keeps a player's console quiet, so they are hushed unless the run asked for a log.
// The library is SDL's to load: it is only looked up here, never linked.
void ignore_alsa_complaint(const char*, int, const char*, int, const char*, ...) {}

void hush_alsa() {
    if (diagnostics_enabled()) return;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa == nullptr) return;
    using handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using set_handler = int (*)(handler);
    auto set = reinterpret_cast<set_handler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(ignore_alsa_complaint);
    // The library stays loaded for the run: ALSA keeps the handler and SDL uses the library.
}
#else
void hush_alsa() {}
#endif

}  // namespace

struct sdl_audio::state {
    std::string dir;
    std::string sound_dir;
    bool enabled = false;
    bool tried = false;  // the device was asked for, whether or not it opened
    bool open = false;
    // The music asked for before the device opened: what plays once it does.
    std::optional<std::pair<std::string, bool>> waiting_track;
    music_ptr music;
    std::string track;                           // the track `music` holds
    std::set<std::string, std::less<>> missing;  // tracks that could not be loaded, said once
    int starts = 0;
    bool held = false;  // asked to hold the music, by the game's switch or while it is away
    std::map<std::string, chunk_ptr, std::less<>> sounds;  // each read once, kept for the run
    std::set<std::string, std::less<>> missing_sounds;     // sounds that could not be, said once
    int sounds_started = 0;
    // Sounds to read on the worker once the device is open, and the worker reading them. Only
    // the worker touches `read_ahead` until it is joined; the sounds and what it has to say
    // (`read_ahead_failed`: each sound with its line) are taken on this thread then.
    std::vector<std::string> to_read_ahead;
    std::thread reader;
    std::map<std::string, chunk_ptr, std::less<>> read_ahead;
    std::vector<std::pair<std::string, std::string>> read_ahead_failed;

    // The sound read from its file, or null when it cannot be (said once).
    Mix_Chunk* sound(std::string_view name) {
        take_read_ahead();
        if (const auto found = sounds.find(name); found != sounds.end()) return found->second.get();
        if (missing_sounds.count(name) != 0) return nullptr;
        std::string why;
        chunk_ptr chunk = read(name, why);
        if (!chunk) {
            missing_sounds.emplace(name);
            diagnostics() << why;
            return nullptr;
        }
        return sounds.emplace(std::string(name), std::move(chunk)).first->second.get();
    }

    // A sound from its file; null, with the line to say in `why`, when it cannot be read. Safe
    // on the worker: it touches nothing of the state.
    chunk_ptr read(std::string_view name, std::string& why) const {
        const std::string path = sound_dir + "/" + std::string(name) + ".ogg";
        chunk_ptr chunk(mix().load_wav_rw(SDL_RWFromFile(path.c_str(), "rb"), 1));
        if (!chunk) why = "sdl: cannot load sound " + path + ": " + SDL_GetError() + "\n";
        return chunk;
    }

    // The worker reads the sounds waiting for it; the device is open, and the music's decoder
    // was made on this thread before it starts.
    void start_reading_ahead() {
        if (!open || to_read_ahead.empty() || reader.joinable()) return;
        std::vector<std::string> names = std::move(to_read_ahead);
        to_read_ahead.clear();
#ifdef __EMSCRIPTEN__
        // A page has one thread: the sounds are read here, the device being open.
        for (const std::string& name : names) sound(name);
#else
        reader = std::thread([this, names = std::move(names)] {
            for (const std::string& name : names) {
                std::string why;
                if (chunk_ptr chunk = read(name, why))
                    read_ahead.emplace(name, std::move(chunk));
                else
                    read_ahead_failed.emplace_back(name, why);
            }
            // What SDL keeps for this thread (the last error said) goes with it.
            SDL_TLSCleanup();
        });
#endif
    }

    // What the worker read joins the sounds, and what it could not read is said (once, as
    // for a sound read here) and not tried again.
    void take_read_ahead() {
        if (!reader.joinable()) return;
        reader.join();
        for (auto& [name, chunk] : read_ahead) sounds.emplace(name, std::move(chunk));
        read_ahead.clear();
        for (const auto& [name, why] : read_ahead_failed) {
            missing_sounds.emplace(name);
            diagnostics() << why;
        }
        read_ahead_failed.clear();
    }
};

sdl_audio::sdl_audio(std::string music_dir, bool enabled, std::string sound_dir, bool open_now)
    : s_(std::make_unique<state>()) {
    s_->dir = std::move(music_dir);
    s_->sound_dir = std::move(sound_dir);
    s_->enabled = enabled;
    if (open_now) open();
}

void sdl_audio::open() {
    if (!s_->enabled || s_->tried) return;
    s_->tried = true;
    std::string why;
    if (sdl_mixer(&why) == nullptr) {
        diagnostics() << "sdl: no sound library, playing silently: " << why << '\n';
        return;
    }
    hush_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        diagnostics() << "sdl: no sound device, playing silently: " << SDL_GetError() << '\n';
        return;
    }
    mix().init(MIX_INIT_OGG);
    if (mix().open_audio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        diagnostics() << "sdl: no sound device, playing silently: " << SDL_GetError() << '\n';
        mix().quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix().volume_music(music_volume);
    s_->open = true;
    if (s_->waiting_track) {
        const auto [track, loop] = *std::exchange(s_->waiting_track, std::nullopt);
        play_music(track, loop, 1);
    }
    s_->start_reading_ahead();
}

sdl_audio::~sdl_audio() {
    s_->take_read_ahead();
    if (!s_->open) return;
    mix().halt_music();
    s_->music.reset();
    mix().halt_channel(-1);
    s_->sounds.clear();
    mix().close_audio();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool sdl_audio::device_open() const { return s_->open; }

int sdl_audio::music_starts() const { return s_->starts; }

int sdl_audio::sounds_started() const { return s_->sounds_started; }

void sdl_audio::load_sounds(std::span<const std::string_view> names, bool in_background) {
    if (in_background) {
        if (!s_->enabled) return;
        for (const std::string_view name : names) s_->to_read_ahead.emplace_back(name);
        s_->start_reading_ahead();
        return;
    }
    if (!s_->open) return;
    for (const std::string_view name : names) s_->sound(name);
}

// Each sound takes the first free channel, so sounds that come close together overlap rather
// than cut each other off. With every channel busy the new one is left out.
void sdl_audio::play_sound(std::string_view name) {
    if (!s_->open) return;
    if (Mix_Chunk* chunk = s_->sound(name))
        if (mix().play_channel_timed(-1, chunk, 0, -1) >= 0) ++s_->sounds_started;
}

// The mixer has one music channel and the game one track at a time, so there is nothing for a
// priority to choose between: the newest request is what plays.
void sdl_audio::play_music(std::string_view track, bool loop, int /*priority*/) {
    if (!s_->open) {
        // The device is still to open: the newest request is what plays once it does.
        if (s_->enabled && !s_->tried) s_->waiting_track.emplace(std::string(track), loop);
        return;
    }
    // The music already under way carries on: a screen that asks again does not restart it.
    if (s_->music && s_->track == track && mix().playing_music()) return;
    if (!s_->music || s_->track != track) {
        mix().halt_music();
        s_->music.reset();
        s_->track.clear();
        if (s_->missing.count(track) != 0) return;
        // The mixer's decoders are not to be made on two threads at once.
        s_->take_read_ahead();
        const std::string path = s_->dir + "/" + std::string(track) + ".ogg";
        s_->music.reset(mix().load_music(path.c_str()));
        if (!s_->music) {
            s_->missing.emplace(track);
            diagnostics() << "sdl: cannot load music " << path << ": " << SDL_GetError() << '\n';
            return;
        }
        s_->track = std::string(track);
    }
    if (!s_->held) {
        if (mix().play_music(s_->music.get(), loop ? -1 : 1) == 0) ++s_->starts;
        return;
    }
    // Held from its first sample: started without a sound and paused at once, so that letting
    // it go later plays it from its beginning.
    const int volume = mix().volume_music(-1);
    mix().volume_music(0);
    if (mix().play_music(s_->music.get(), loop ? -1 : 1) == 0) ++s_->starts;
    mix().pause_music();
    mix().volume_music(volume);
}

}  // namespace blokkelo

namespace blokkelo {

void sdl_audio::pause_music() {
    s_->held = true;
    if (s_->open) mix().pause_music();
}

void sdl_audio::resume_music() {
    s_->held = false;
    if (s_->open) mix().resume_music();
}

bool sdl_audio::music_paused() const { return s_->open && mix().paused_music() != 0; }

}  // namespace blokkelo
