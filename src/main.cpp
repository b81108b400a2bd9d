// The game's entry point: command line, then the SDL runtime, then the game, then the frames.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "runtime/command_line.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/script.hpp"
#include "runtime/sdl/sdl_audio.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_events.hpp"
#include "runtime/world.hpp"

namespace {

using namespace blokkelo;

constexpr int exit_usage = 2;

int fail(const std::string& message, int status = exit_usage) {
    std::cerr << "blokkelo: " << message << '\n';
    return status;
}

platform native_platform() {
#if defined(__ANDROID__)
    return platform::android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return platform::ios;
#else
    return platform::windows;  // desktops behave as the game's Windows platform
#endif
}

// The platform's per-user folder for the game's own files, unless the command line names one.
std::string data_dir(const options& o) {
    if (o.data_dir) return *o.data_dir;
    std::string dir = ".";
    if (char* pref = SDL_GetPrefPath("Blokkelo", "blokkelo")) {
        dir = pref;
        SDL_free(pref);
    }
    return dir;
}

std::string asset_dir() {
    std::string dir = "assets";
    if (char* base = SDL_GetBasePath()) {
        dir = std::string(base) + "assets";
        SDL_free(base);
    }
    return dir;
}

// The named file, opened afresh into `file`, or the fallback stream; nullptr if it cannot be
// written.
std::ostream* open_sink(const std::optional<std::string>& path, std::ofstream& file,
                        std::ostream& fallback) {
    if (!path) return &fallback;
    file.open(*path, std::ios::out | std::ios::trunc);
    return file ? &file : nullptr;
}

int run(const options& o) {
    std::ofstream log_file;
    std::ofstream dump_file;
    std::ostream* log_sink = open_sink(o.log_file, log_file, std::cerr);
    if (log_sink == nullptr) return fail("cannot write the log file '" + *o.log_file + "'");
    std::ostream* dump_sink = open_sink(o.dump_file, dump_file, std::cout);
    if (dump_sink == nullptr) return fail("cannot write the dump file '" + *o.dump_file + "'");

    const bool interactive_script = o.script && *o.script == "-";
    std::unique_ptr<script_source> script;
    if (o.script) {
        if (interactive_script) {
            script = script_source::from_stream(std::cin);
        } else {
            std::ifstream in(*o.script);
            if (!in) return fail("cannot read the script '" + *o.script + "'");
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            std::string error;
            script = script_source::from_lines(std::move(lines), error);
            if (!script) return fail(error);
        }
    }

    sdl_options so;
    so.headless = o.headless;
    so.display_w = o.display_w;
    so.display_h = o.display_h;
    so.asset_dir = asset_dir();
    std::unique_ptr<sdl_backend> backend;
    try {
        backend = std::make_unique<sdl_backend>(so);
    } catch (const std::exception& e) {
        return fail(e.what(), 1);
    }
    // Headless runs open no audio device.
    sdl_audio sound(so.asset_dir + "/music", !o.headless);

    world w(*backend);
    w.set_audio(&sound);
    w.set_platform(o.platform_override.value_or(native_platform()));
    w.set_data_dir(data_dir(o));
    if (o.seed) {
        w.rng().fix_seed(*o.seed);
        w.cosmetic_rng().fix_seed(*o.seed + 1);
    }
    w.log().set_sink(log_sink);
    w.log().flush_each_line(interactive_script || o.log_file.has_value());
    install_game(w);

    // A window delivers its own events; a script, or a frame count, drives a run besides.
    sdl_events window_events(*backend);
    std::unique_ptr<script_player> player;
    frame_budget budget(o.frames.value_or(60));
    std::vector<event_source*> sources;
    if (!backend->headless()) sources.push_back(&window_events);
    if (script)
        sources.push_back((player = std::make_unique<script_player>(std::move(script), *dump_sink,
                                                                    interactive_script))
                              .get());
    else if (o.headless || o.frames)
        sources.push_back(&budget);
    event_sources events(sources);
    sdl_pacer pacer(*backend);
    frame_loop loop(w, events, pacer);
    loop.run();

    w.log().flush();
    dump_sink->flush();
    if (player && !player->error().empty()) return fail(player->error());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
