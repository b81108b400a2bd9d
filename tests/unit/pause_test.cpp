// Away from the screen the game stands still: no frame runs and the music holds, and on return
// it goes on exactly as if it had never been away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "game/screen_names.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/script.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

// One game from launch, with its own settings folder.
struct game_run {
    explicit game_run(const std::string& name) {
        dir = std::filesystem::temp_directory_path() /
              ("blokkelo_pause_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        w.set_platform(platform::android);
        w.rng().fix_seed(99);
        w.set_data_dir(dir.string());
        w.set_audio(&audio);
        install_game(w);
    }
    ~game_run() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    null_audio audio;
    null_backend backend{1920, 1080};
    world w{backend};
};

// A child's afternoon: through the splashes to the menu, into the selection screen, and a flick
// of the strip that leaves it gliding. Inputs are tied to game frames, so a run that is away
// for a while in between gets them at the same moments of its game.
class afternoon : public event_source {
public:
    afternoon(std::set<int> suspend_at, std::set<int> resume_at, int pumps)
        : suspend_at_(std::move(suspend_at)), resume_at_(std::move(resume_at)), pumps_(pumps) {}

    bool pump(world& w) override {
        if (w.frame() != last_frame_) {
            states.push_back(w.dump_json());
            last_frame_ = w.frame();
        }
        if (suspend_at_.count(pump_) != 0) w.suspend();
        if (resume_at_.count(pump_) != 0) w.resume();
        if (w.suspended()) {
            music_paused_while_away = music_paused_while_away && audio_paused(w);
        } else {
            input& in = w.raw_input();
            const std::int64_t next = w.frame() + 1;
            if (next == 200) in.push(input::event::down(960, 560));  // the selection card
            if (next == 203) in.push(input::event::up());
            if (next == 240) in.push(input::event::down(1500, 540));  // a flick to the left
            for (int f = 241; f <= 246; ++f)
                if (next == f) in.push(input::event::move(1500 - 120.0 * (f - 240), 540));
            if (next == 247) in.push(input::event::up());
        }
        return pump_++ < pumps_;
    }

    std::vector<std::string> states;  // the world after every frame that ran
    bool music_paused_while_away = true;
    std::function<bool(const world&)> audio_paused = [](const world&) { return true; };

private:
    std::set<int> suspend_at_;
    std::set<int> resume_at_;
    int pumps_;
    int pump_ = 0;
    std::int64_t last_frame_ = 0;
};

TEST(pause, a_run_away_three_times_goes_on_frame_for_frame_as_one_never_away) {
    game_run steady("steady");
    afternoon plain({}, {}, 330);
    no_pacing pacing;
    frame_loop(steady.w, plain, pacing).run();

    game_run away("away");
    // Away during a splash (frame 100), during the menu's pop-in (frame 190) and while the
    // strip glides (frame 255), for 40, 30 and 40 turns of the loop.
    afternoon interrupted({100, 230, 325}, {140, 260, 365}, 330 + 110);
    interrupted.audio_paused = [&](const world&) { return away.audio.paused(); };
    frame_loop(away.w, interrupted, pacing).run();

    ASSERT_EQ(steady.w.screen_name(), screen::rm_menu2) << "the afternoon did not reach the strip";
    auto view_x = [&](int frame) {
        return nlohmann::json::parse(
            plain.states[static_cast<std::size_t>(frame - 1)])["view"]["x"];
    };
    ASSERT_NE(view_x(254), view_x(256)) << "the strip was not gliding when the game went away";
    ASSERT_EQ(interrupted.states.size(), plain.states.size())
        << "frames were skipped or run twice around the time away";
    for (std::size_t i = 0; i < plain.states.size(); ++i)
        ASSERT_EQ(interrupted.states[i], plain.states[i])
            << "the game differs after frame " << i + 1;
    EXPECT_TRUE(interrupted.music_paused_while_away) << "the music played on while away";
    EXPECT_FALSE(away.audio.paused()) << "the music did not come back";
}

TEST(pause, suspend_and_resume_script_commands_stop_and_start_the_frames) {
    game_run run("script");
    std::string error;
    const script_language language;
    auto source = script_source::from_lines(
        language, {"wait 10", "suspend", "wait 500", "dump", "resume", "wait 5", "dump"}, error);
    ASSERT_TRUE(source) << error;
    std::ostringstream dumps;
    script_player player(std::move(source), dumps, false);
    no_pacing pacing;
    frame_loop(run.w, player, pacing).run();
    const std::string out = dumps.str();
    const auto first = nlohmann::json::parse(out.substr(0, out.find('\n')));
    const auto second = nlohmann::json::parse(out.substr(out.find('\n') + 1));
    EXPECT_EQ(first["frame"], 10) << "frames ran while the game was away";
    EXPECT_EQ(first["suspended"], true);
    EXPECT_EQ(second["frame"], 15);
    EXPECT_EQ(second["suspended"], false);
}

}  // namespace
}  // namespace blokkelo
