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

#include "app/install.hpp"
#include "runtime/command_line.hpp"
#include "runtime/diagnostics.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/script.hpp"
#include "runtime/sdl/sdl_audio.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_events.hpp"
#include "runtime/sdl/sdl_paths.hpp"
#include "runtime/sdl/sdl_web.hpp"
#include "runtime/utf8_path.hpp"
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
#elif defined(__EMSCRIPTEN__)
    return platform::web;
#else
    return platform::windows;  // desktops behave as the game's Windows platform
#endif
}

// The platform's per-user folder for the game's own files, unless the command line names one.
std::string data_dir(const options& o) {
    if (o.data_dir) return *o.data_dir;
#ifdef __EMSCRIPTEN__
    return web_data_dir;  // kept in the browser's storage
#endif
    std::string dir = ".";
    if (char* pref = SDL_GetPrefPath("Blokkelo", "blokkelo")) {
        dir = pref;
        SDL_free(pref);
    }
    return dir;
}

// The named file, opened afresh into `file`, "-" for standard error, or the fallback stream;
// nullptr if it cannot be written.
std::ostream* open_sink(const std::optional<std::string>& path, std::ofstream& file,
                        std::ostream* fallback) {
    if (!path) return fallback;
    if (*path == "-") return &std::cerr;
    file.open(utf8_path(*path), std::ios::out | std::ios::trunc);
    return file ? &file : nullptr;
}

// The folder for the settings file: made when missing, refused when something else is there.
bool prepare_data_dir(const std::string& dir, std::string& error) {
    std::error_code ec;
    const auto kind = std::filesystem::status(utf8_path(dir), ec).type();
    if (kind == std::filesystem::file_type::directory) return true;
    if (kind != std::filesystem::file_type::not_found) {
        error = "--data-dir '" + dir + "' is not a folder";
        return false;
    }
    std::filesystem::create_directories(utf8_path(dir), ec);
    if (ec) error = "cannot make the data folder '" + dir + "': " + ec.message();
    return !ec;
}

std::string working_dir() {
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : utf8_text(here);
}

// Ends the run as soon as the debug log cannot be written any more.
class log_watch final : public event_source {
public:
    bool pump(world& w) override { return !w.log().failed(); }
};

int run(const options& o) {
    std::ofstream log_file;
    std::ofstream dump_file;
    // A player's run keeps the console quiet: the log goes nowhere unless asked for.
    std::ostream* log_sink = open_sink(o.log_file, log_file, nullptr);
    if (o.log_file && log_sink == nullptr)
        return fail("cannot write the log file '" + *o.log_file + "'", 1);
    std::ostream* dump_sink = open_sink(o.dump_file, dump_file, &std::cout);
    if (dump_sink == nullptr) return fail("cannot write the dump file '" + *o.dump_file + "'", 1);
    if (o.log_file) set_diagnostics(&std::cerr);
    if (o.data_dir) {
        std::string error;
        if (!prepare_data_dir(*o.data_dir, error)) return fail(error);
    }
#ifdef __EMSCRIPTEN__
    // What the browser kept from an earlier visit is read back before the game reads it.
    web_open_storage();
#endif

    const bool interactive_script = o.script && *o.script == "-";
    std::unique_ptr<script_source> script;
    if (o.script) {
        std::string error;
        script = interactive_script ? script_source::from_stream(std::cin)
                                    : script_source::from_file(*o.script, error);
        if (!script) return fail(error);
    }

    sdl_options so;
    so.headless = o.headless;
    so.display_w = o.display_w;
    so.display_h = o.display_h;
    so.asset_dir = find_asset_dir();
    so.font_dir = find_font_dir(so.asset_dir);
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
    w.set_working_dir(working_dir());
    if (o.seed) {
        w.rng().fix_seed(*o.seed);
        w.cosmetic_rng().fix_seed(*o.seed + 1);
    }
    w.log().set_sink(log_sink);
    w.log().flush_each_line(interactive_script || o.log_file.has_value());
    install_game(w);
#ifdef __EMSCRIPTEN__
    web_expose(&w);
#endif

    // A window delivers its own events; a script, or a frame count, drives a run besides.
    sdl_events window_events(*backend);
    log_watch log_ok;
    std::unique_ptr<script_player> player;
    frame_budget budget(o.frames.value_or(60));
    std::vector<event_source*> sources{&log_ok};
    if (!backend->headless()) sources.push_back(&window_events);
    const std::string dump_name = o.dump_file ? "the dump file '" + *o.dump_file + "'"
                                              : std::string("the dump to standard output");
    if (script)
        sources.push_back((player = std::make_unique<script_player>(std::move(script), *dump_sink,
                                                                    interactive_script, dump_name))
                              .get());
    else if (o.headless || o.frames)
        sources.push_back(&budget);
    event_sources events(sources);
    sdl_pacer pacer(*backend);
    frame_loop loop(w, events, pacer);
    loop.run();
#ifdef __EMSCRIPTEN__
    web_expose(nullptr);
#endif

    w.log().flush();
    if (w.log().failed())
        return fail("cannot write the log file '" + o.log_file.value_or("-") + "'", 1);
    if (player && !player->error().empty()) return fail(player->error(), player->exit_status());
    dump_sink->flush();
    if (!*dump_sink) return fail("cannot write " + dump_name, 1);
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
