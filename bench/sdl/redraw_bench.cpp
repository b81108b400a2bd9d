// What a full redraw costs on SDL's software renderer, against a bare clear and present of the
// same 1920 by 1080 window (SDL's dummy video driver, so no display server is needed): the
// board, the main menu and the board with its success popup. Prints each redraw's ratio to the
// bare frame; the game's budget is ten.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/install.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_paths.hpp"
#include "runtime/world.hpp"

namespace {

using namespace blokkelo;

constexpr double redraw_budget = 10;

sdl_backend& window() {
    static std::unique_ptr<sdl_backend> b = [] {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdl_options o;
        o.window_w = 1920;
        o.window_h = 1080;
        o.asset_dir = find_asset_dir();
        o.font_dir = find_font_dir(o.asset_dir);
        return std::make_unique<sdl_backend>(o);
    }();
    return *b;
}

// The real game in the window, brought to a screen and left to settle; every redraw after
// that is forced, as if the window had been uncovered.
struct scene {
    world w{window()};
    explicit scene(std::string_view screen_name, bool solved = false) {
        w.set_platform(platform::windows);
        w.set_data_dir((std::filesystem::temp_directory_path() / "blokkelo_bench").string());
        install_game(w);
        w.step();
        globals(w).puzzel = 2;
        w.goto_screen(screen_name);
        w.step();
        if (solved) w.each<vierkant>([](vierkant& v) { v.set = board_bit(2, v.idd) ? 1 : 0; });
        // The game sizes its desktop window; the comparison is made at 1920 by 1080.
        window().set_window_size(1920, 1080);
        for (int i = 0; i < 120; ++i) w.step();  // pop-ins done, art and text rasterised
    }
};

void bm_bare_frame(benchmark::State& state) {
    sdl_backend& b = window();
    const view_mapping m = view_mapping::fit({0, 0, 1920, 1080}, b.display_width(), b.display_height());
    for (auto _ : state) {
        b.redraw_next_frame();
        b.begin_frame(m, colour{60, 180, 220});
        b.end_frame();
    }
}

void redraw(benchmark::State& state, std::string_view screen_name, bool solved) {
    scene s(screen_name, solved);
    sdl_backend& b = window();
    const long long before = b.presented_frames();
    for (auto _ : state) {
        b.redraw_next_frame();
        s.w.draw_current();
    }
    if (b.presented_frames() - before != static_cast<long long>(state.iterations()))
        state.SkipWithError("a forced redraw was not presented");
}

void bm_board(benchmark::State& state) { redraw(state, screen::rm_game, false); }
void bm_menu(benchmark::State& state) { redraw(state, screen::rm_menu, false); }
void bm_popup(benchmark::State& state) { redraw(state, screen::rm_game, true); }

BENCHMARK(bm_bare_frame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(bm_board)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(bm_menu)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(bm_popup)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Keeps each benchmark's time per frame as it is reported.
class keeping_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) seconds[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    keeping_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.seconds.find("bm_bare_frame");
    if (bare == reporter.seconds.end() || bare->second <= 0) return 0;
    bool within = true;
    for (const char* name : {"bm_board", "bm_menu", "bm_popup"}) {
        const auto it = reporter.seconds.find(name);
        if (it == reporter.seconds.end()) continue;
        const double ratio = it->second / bare->second;
        within = within && ratio <= redraw_budget;
        std::printf("%-10s redraw costs %5.1f bare frames (budget %.0f)\n", name + 3, ratio,
                    redraw_budget);
    }
    return within ? 0 : 1;
}
