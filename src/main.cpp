// The game's entry point: command line, then the SDL runtime, then the game, then the frames.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_icon.hpp"
#include "app/install.hpp"
#include "app/script_verbs.hpp"
#include "game/design.hpp"
#include "game/files.hpp"
#include "game/sound_effects.hpp"
#include "runtime/command_line.hpp"
#include "runtime/diagnostics.hpp"
#include "runtime/escape.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/heap.hpp"
#include "runtime/output_file.hpp"
#include "runtime/script.hpp"
#include "runtime/sdl/parent_console.hpp"
#include "runtime/sdl/sdl_audio.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_events.hpp"
#include "runtime/sdl/sdl_libraries.hpp"
#include "runtime/sdl/sdl_paths.hpp"
#include "runtime/sdl/sdl_web.hpp"
#include "runtime/utf8_path.hpp"
#include "runtime/world.hpp"

namespace {

using namespace blokkelo;

constexpr int exit_usage = 2;

// Every refusal is one line; what it quotes of the input was escaped where it was quoted, and
// escaping the whole line again changes nothing else.
int fail(const std::string& message, int status = exit_usage) {
    std::cerr << "blokkelo: " << escaped(message) << '\n';
    return status;
}

// A path as a message quotes it.
std::string quoted(const std::string& path) {
    std::string q = "'";
    q += escaped(path);
    q += '\'';
    return q;
}

platform native_platform() {
#if defined(__ANDROID__)
    return platform::android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return platform::ios;
#elif defined(__EMSCRIPTEN__)
    return platform::web;
#else
    return platform::windows;  // desktops behave as the game's Windows platform
#endif
}

// The platform's per-user folder for the game's own files, unless the command line names one.
// With no home folder at all (no absolute $XDG_DATA_HOME or $HOME, and no account entry that
// names one) the settings are kept in the working folder, where the game was started: no other
// place is known to be the user's.
std::string data_dir(const options& o) {
    if (o.data_dir) return *o.data_dir;
#if defined(__EMSCRIPTEN__)
    return web_data_dir;  // kept in the browser's storage
#elif defined(_WIN32) || defined(__APPLE__) || defined(__ANDROID__)
    std::string dir = ".";
    if (char* pref = SDL_GetPrefPath("Blokkelo", "blokkelo")) {
        dir = pref;
        SDL_free(pref);
    }
    return dir;
#else
    // SDL would take an empty or relative XDG_DATA_HOME, or HOME, as it stands.
    const std::string dir = find_user_data_dir();
    return dir.empty() ? std::string(".") : dir;
#endif
}

// The folder for the settings file: made when missing, refused when something else is there.
bool prepare_data_dir(const std::string& dir, std::string& error) {
    std::error_code ec;
    const auto kind = std::filesystem::status(utf8_path(dir), ec).type();
    if (kind == std::filesystem::file_type::directory) return true;
    if (ec == std::errc::filename_too_long) {
        error = "--data-dir " + quoted(dir) + " is too long";
        return false;
    }
    if (kind != std::filesystem::file_type::not_found) {
        error = ec ? "cannot use --data-dir " + quoted(dir) + ": " + ec.message()
                   : "--data-dir " + quoted(dir) + " is not a folder";
        return false;
    }
    std::filesystem::create_directories(utf8_path(dir), ec);
    if (ec == std::errc::filename_too_long)
        error = "--data-dir " + quoted(dir) + " is too long";
    else if (ec)
        error = "cannot make the data folder " + quoted(dir) + ": " + ec.message();
    return !ec;
}

std::string working_dir() {
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : utf8_text(here);
}

// What a run writes as it goes: the debug log and the dump.
struct run_outputs {
    output_file log_file;
    output_file dump_file;
    std::ostream* log_sink = nullptr;  // nowhere unless asked for
    std::ostream* dump_sink = nullptr;
    std::string dump_name;
};

// The outputs: the log and the dump opened, and the settings folder ready. Zero, or the run's
// exit status.
int open_outputs(const options& o, run_outputs& out) {
    std::string why;
    // A player's run keeps the console quiet: the log goes nowhere unless asked for.
    out.log_sink = open_sink(o.log_file, out.log_file, nullptr, why);
    if (o.log_file && out.log_sink == nullptr)
        return fail("cannot write the log file " + quoted(*o.log_file) + ": " + why, 1);
    out.dump_sink = open_sink(o.dump_file, out.dump_file, &std::cout, why);
    if (out.dump_sink == nullptr)
        return fail("cannot write the dump file " + quoted(*o.dump_file) + ": " + why, 1);
    out.dump_name = o.dump_file ? "the dump file " + quoted(*o.dump_file)
                                : std::string("the dump to standard output");
    if (o.log_file) set_diagnostics(&std::cerr);
    if (o.data_dir) {
        std::string error;
        if (!prepare_data_dir(*o.data_dir, error)) return fail(error);
    }
    return 0;
}

// The world a run plays: the SDL runtime, the music and sounds, and the game installed in a world.
struct run_world {
    std::unique_ptr<sdl_backend> backend;
    std::optional<sdl_audio> sound;
    std::optional<world> game;

    // Zero, or the run's exit status.
    int make(const options& o, const run_outputs& out);
};

int run_world::make(const options& o, const run_outputs& out) {
    sdl_options so;
    so.headless = o.headless;
    so.display_w = o.display_w;
    so.display_h = o.display_h;
    // The game's design screen: text measured before the first frame is measured at its fit.
    so.design_w = design_width;
    so.design_h = design_height;
    so.asset_dir = find_asset_dir(game_install_names());
    so.font_dir = find_font_dir(so.asset_dir, game_install_names());
    so.window_icon_svg = std::string(game_icon_svg());
    const first_picture first = first_frame_picture();
    so.first_picture = {first.sprite,
                        installed_assets().sprites[static_cast<std::size_t>(first.sprite)],
                        first.frame};
    try {
        backend = std::make_unique<sdl_backend>(so);
    } catch (const std::exception& e) {
        return fail(e.what(), 1);
    }
    // Headless runs open no audio device. A window opens it once its first frame is on show
    // (see sound_after_first_frame), and the sounds are read on a worker from then on.
    sound.emplace(so.asset_dir + "/music", !o.headless, so.asset_dir + "/sounds", false);
    sound->load_sounds(sound_effects, true);
    world& w = game.emplace(*backend);
    w.set_audio(&*sound);
    w.set_platform(o.platform_override.value_or(native_platform()));
    w.set_data_dir(data_dir(o));
    w.set_working_dir(working_dir());
    if (o.seed) {
        w.rng().fix_seed(*o.seed);
        w.cosmetic_rng().fix_seed(*o.seed + 1);
    }
    w.log().set_sink(out.log_sink);
    w.log().flush_each_line(o.script == "-" || o.log_file.has_value());
    install_game(w);
#ifdef __EMSCRIPTEN__
    web_expose(&w, &*sound);
#endif
    return 0;
}

// The sound device opens once the window shows its first frame: opening it, and reading the
// music, would otherwise keep the child looking at an empty window. The sound library is
// loaded from then on, on a thread of its own where it is not linked: the device opens in the
// first frame that finds it ready. A window that shows no frame (hidden at the start) opens it
// after a few frames all the same.
class sound_after_first_frame final : public event_source {
public:
    sound_after_first_frame(const sdl_backend& backend, sdl_audio& sound)
        : backend_(backend), sound_(sound) {}
    bool pump(world&) override {
        if (opened_) return true;
        ++frames_;
        if ((backend_.presented_frames() > 0 && sdl_mixer_ready()) ||
            frames_ > most_frames_before) {
            sound_.open();
            opened_ = true;
        }
        return true;
    }

private:
    static constexpr int most_frames_before = 10;
    const sdl_backend& backend_;
    sdl_audio& sound_;
    int frames_ = 0;
    bool opened_ = false;
};

// Ends the run as soon as the debug log cannot be written any more.
class log_watch final : public event_source {
public:
    bool pump(world& w) override { return !w.log().failed(); }
};

// What drives the run's frames: a watch on the log, the window's own events, and the script
// or a frame count. The script is read through before the world is made, so that a mistake in
// it stops the run before a window opens.
class run_events {
public:
    // Zero, or the run's exit status.
    int read_script(const options& o) {
        if (!o.script) return 0;
        std::string error;
        script_ = *o.script == "-"
                      ? script_source::from_stream(game_script_language(), std::cin)
                      : script_source::from_file(game_script_language(), *o.script, error);
        return script_ ? 0 : fail(error);
    }

    event_source& sources(const options& o, sdl_backend& backend, sdl_audio& sound,
                          const run_outputs& out) {
        std::vector<event_source*> sources{&log_ok_};
        if (!backend.headless()) {
            sources.push_back(&window_.emplace(backend));
            sources.push_back(&sound_.emplace(backend, sound));
        }
        if (script_) {
            player_ = std::make_unique<script_player>(std::move(script_), *out.dump_sink,
                                                      *o.script == "-", out.dump_name);
            sources.push_back(player_.get());
        } else if (o.headless || o.frames) {
            sources.push_back(&budget_.emplace(o.frames.value_or(60)));
        }
        return all_.emplace(std::move(sources));
    }

    const script_player* player() const { return player_.get(); }

private:
    std::unique_ptr<script_source> script_;
    log_watch log_ok_;
    std::optional<sdl_events> window_;
    std::optional<sound_after_first_frame> sound_;
    std::unique_ptr<script_player> player_;
    std::optional<frame_budget> budget_;
    std::optional<event_sources> all_;
};

// Everything a run holds while its frames go on.
struct run_state {
    explicit run_state(const options& opts) : o(opts) {}
    options o;
    run_outputs out;
    run_events events;
    run_world played;
    std::optional<sdl_pacer> pacer;
    std::optional<frame_loop> loop;
};

// What a run does after its last frame; its exit status.
int finish(run_state& s) {
    const options& o = s.o;
    run_outputs& out = s.out;
    world& w = *s.played.game;
#ifdef __EMSCRIPTEN__
    web_expose(nullptr, nullptr);
#endif

    w.log().flush();
    if (w.log().failed())
        return fail("cannot write the log file " + quoted(o.log_file.value_or("-")), 1);
    const script_player* player = s.events.player();
    if (player && !player->error().empty()) return fail(player->error(), player->exit_status());
    out.dump_sink->flush();
    if (!*out.dump_sink) return fail("cannot write " + out.dump_name, 1);
    return 0;
}

int run(const options& o) {
    auto s = std::make_unique<run_state>(o);
    if (const int status = open_outputs(o, s->out)) return status;
    if (const int status = s->events.read_script(o)) return status;
    if (const int status = s->played.make(o, s->out)) return status;

    world& w = *s->played.game;
    sdl_pacer& pacer = s->pacer.emplace(*s->played.backend);
    frame_loop& loop = s->loop.emplace(
        w, s->events.sources(o, *s->played.backend, *s->played.sound, s->out), pacer);
#ifdef __EMSCRIPTEN__
    // A page must not block: the first frame runs now, the others on the page's animation
    // frames, and what the run holds lives on with them until the last.
    if (!loop.run_once()) return finish(*s);
    run_state* kept = s.release();
    web_run_frames([kept] { return !kept->pacer->frame_due() || kept->loop->run_once(); },
                   [kept] {
                       finish(*kept);
                       delete kept;
                   });
    return 0;
#else
    loop.run();
    return finish(*s);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // What the browser kept from an earlier visit is read back before the game reads it. This
    // is the page's one wait, made first, while nothing is held that an error would have to
    // let go of: Asyncify then changes only the calls on the way here.
    web_open_storage();
#endif
    return_big_blocks_to_the_system();
    attach_parent_console();
    std::vector<std::string> args(argv + 1, argv + argc);
    parsed_options parsed = parse_command_line(args);
    if (!parsed.error.empty()) return fail(parsed.error);
    if (parsed.opts.help) {
        std::cout << usage_text();
        return 0;
    }
    if (parsed.opts.version) {
        std::cout << "blokkelo " << BLOKKELO_VERSION << '\n';
        return 0;
    }
    return run(parsed.opts);
}
