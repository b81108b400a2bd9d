// What a full redraw costs on SDL's software renderer, against a bare clear and present of the
// same 1920 by 1080 window (SDL's dummy video driver, so no display server is needed): the
// board, the main menu and the board with its success popup. Prints each redraw's ratio to the
// bare frame; the game's budget is ten.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/install.hpp"
#include "game/files.hpp"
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
        o.asset_dir = find_asset_dir(game_install_names());
        o.font_dir = find_font_dir(o.asset_dir, game_install_names());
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

// A bare frame: the display cleared and presented, nothing drawn.
void bare_frame(sdl_backend& b) {
    const view_mapping m =
        view_mapping::fit({0, 0, 1920, 1080}, b.display_width(), b.display_height());
    b.redraw_next_frame();
    b.begin_frame(m, colour{60, 180, 220});
    b.end_frame();
}

void bm_bare_frame(benchmark::State& state) {
    sdl_backend& b = window();
    b.set_window_size(1920, 1080);
    for (auto _ : state) bare_frame(b);
}

// Each turn times one forced redraw and, beside it, one bare frame, so that the ratio holds
// even when the machine's speed drifts during the run.
void redraw(benchmark::State& state, std::string_view screen_name, bool solved) {
    scene s(screen_name, solved);
    sdl_backend& b = window();
    using clock = std::chrono::steady_clock;
    double redraw_seconds = 0;
    double bare_seconds = 0;
    const long long before = b.presented_frames();
    for (auto _ : state) {
        const auto t0 = clock::now();
        bare_frame(b);
        const auto t1 = clock::now();
        b.redraw_next_frame();
        s.w.draw_current();
        const auto t2 = clock::now();
        bare_seconds += std::chrono::duration<double>(t1 - t0).count();
        redraw_seconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    if (b.presented_frames() - before != 2 * static_cast<long long>(state.iterations()))
        state.SkipWithError("a forced frame was not presented");
    if (bare_seconds > 0) state.counters["bare_frames"] = redraw_seconds / bare_seconds;
}

void bm_board(benchmark::State& state) { redraw(state, screen::rm_game, false); }
void bm_menu(benchmark::State& state) { redraw(state, screen::rm_menu, false); }
void bm_popup(benchmark::State& state) { redraw(state, screen::rm_game, true); }

BENCHMARK(bm_bare_frame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(bm_board)->Unit(benchmark::kMicrosecond)->MinTime(1)->UseManualTime();
BENCHMARK(bm_menu)->Unit(benchmark::kMicrosecond)->MinTime(1)->UseManualTime();
BENCHMARK(bm_popup)->Unit(benchmark::kMicrosecond)->MinTime(1)->UseManualTime();

// Keeps each redraw's cost in bare frames as it is reported.
class keeping_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("bare_frames");
            if (!r.error_occurred && it != r.counters.end())
                ratio[r.run_name.function_name] = it->second.value;
        }
    }
    std::map<std::string, double> ratio;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    keeping_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool within = true;
    for (const auto& [name, ratio] : reporter.ratio) {
        within = within && ratio <= redraw_budget;
        std::printf("%-10s redraw costs %5.1f bare frames (budget %.0f)\n", name.c_str() + 3, ratio,
                    redraw_budget);
    }
    return within ? 0 : 1;
}
