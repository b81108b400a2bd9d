// Start-up: the settings file in all its states, the start-up steps and the splash timing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_bytes.hpp"
#include "game/art.hpp"
#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "screens/settings.hpp"
#include "screens/startup.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;
using test_support::read_all;
using testing::game_test;

// What is on disk before start-up, and what start-up must make of it.
struct settings_case {
    std::string name;
    // Left empty when the folder needs no preparing; the test checks for that before calling it.
    std::function<void(const fs::path& dir)> prepare;
    int language;           // after start-up
    bool file_kept;         // the file's bytes must be as they were
    bool holds_zero_after;  // a file holding [Taal] taal = 0 must exist afterwards
    // Makes GoogleTest name the case in its messages instead of dumping the bytes of the struct.
    friend void PrintTo(const settings_case& c, std::ostream* os) { *os << c.name; }
};

// The text is captured by value because the returned function runs much later, in the test body,
// when the argument is long gone. Binary mode writes the line ends exactly as given.
std::function<void(const fs::path&)> file_holding(std::string text) {
    return [text](const fs::path& dir) {
        std::ofstream(dir / "blokkelo.ini", std::ios::binary) << text;
    };
}

// Adds only the parameter interface, because `game_test` already brings GoogleTest's `Test` base;
// `TestWithParam` would bring a second one. The leading `::` picks GoogleTest's namespace, as
// plain `testing` here means the game's own.
class settings_at_start_up : public ::testing::WithParamInterface<settings_case>,
                             public testing::game_test {};

// The case prepares the folder first, then a single frame runs start-up. The bytes read before
// that frame are the yardstick for those read after it.
TEST_P(settings_at_start_up, reads_the_language_and_touches_only_a_missing_file) {
    const settings_case& c = GetParam();
    const fs::path file = data_dir / "blokkelo.ini";
    if (c.prepare) c.prepare(data_dir);
    // In the directory case there is a thing of that name but no bytes to read, so only a regular
    // file is read.
    const std::string before = fs::is_regular_file(file) ? read_all(file) : "";
    frames(1);
    EXPECT_EQ(globals(w).taal, c.language);
    if (c.file_kept) {
        EXPECT_EQ(read_all(file), before) << "the settings file must not change";
    }
    // The section and the key are looked for separately, so the test does not depend on what else
    // the written file holds.
    if (c.holds_zero_after) {
        const std::string text = read_all(file);
        EXPECT_NE(text.find("[Taal]"), std::string::npos) << text;
        EXPECT_NE(text.find("taal = 0"), std::string::npos) << text;
    }
    // A change of screen is only asked for during the first frame and carried out in the next, so
    // the start screen must still be the current one here.
    EXPECT_EQ(w.screen_name(), screen::rm_init) << "start-up asks for the next screen";
    frames(1);
    EXPECT_EQ(w.screen_name(), screen::rm_splash) << "a bad settings file must not stop the game";
}

// A shift-and-xor generator with a fixed seed, taking the low byte of each state. The bytes are
// the same on every run, so the case that uses them can expect one fixed language. The seed must
// not be zero, because zero shifted and xored stays zero for good.
std::string random_bytes() {
    std::string bytes;
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < 512; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.push_back(static_cast<char>(x & 0xFF));
    }
    return bytes;
}

// The values after the preparation are the language, whether the file is kept and whether a zero
// must be written. Only `no_file` expects writing; every other file must come through byte for
// byte. A number is cut, not fitted to the known languages: 2.9 gives 2, -1.5 gives -1, 7 stays 7
// and 1e300 stops at `INT_MAX`, while text and `inf` count as 0. The directory case sets neither
// flag, since it has no bytes to compare.
INSTANTIATE_TEST_SUITE_P(
    files, settings_at_start_up,
    ::testing::Values(
        settings_case{"no_file", nullptr, 0, false, true},
        settings_case{"holding_3", file_holding("[Taal]\ntaal=3\n"), 3, true, false},
        settings_case{"only_another_section", file_holding("; mine\n[Other]\nx = 5\n"), 0, true,
                      false},
        settings_case{"the_section_without_the_key", file_holding("[Taal]\nother=2\n"), 0, true,
                      false},
        settings_case{"a_real_number", file_holding("[Taal]\ntaal=1.000000\n"), 1, true, false},
        settings_case{"padded", file_holding("[Taal]\ntaal =  3 \n"), 3, true, false},
        settings_case{"a_fraction_is_cut_toward_zero", file_holding("[Taal]\ntaal=2.9\n"), 2, true,
                      false},
        settings_case{"a_negative_fraction", file_holding("[Taal]\ntaal=-1.5\n"), -1, true, false},
        settings_case{"text", file_holding("[Taal]\ntaal=Spanish\n"), 0, true, false},
        settings_case{"not_finite", file_holding("[Taal]\ntaal=inf\n"), 0, true, false},
        settings_case{"huge", file_holding("[Taal]\ntaal=1e300\n"), INT_MAX, true, false},
        settings_case{"out_of_range_high", file_holding("[Taal]\ntaal=7\n"), 7, true, false},
        settings_case{"out_of_range_low", file_holding("[Taal]\ntaal=-1\n"), -1, true, false},
        settings_case{"random_bytes", file_holding(random_bytes()), 0, true, false},
        settings_case{"a_directory_of_that_name",
                      [](const fs::path& dir) { fs::create_directories(dir / "blokkelo.ini"); }, 0,
                      false, false}),
    test_support::by_name());

TEST_F(game_test, a_folder_that_cannot_be_written_leaves_the_language_in_memory_only) {
    // Nothing may write under /proc, not even the superuser.
    w.set_data_dir("/proc/self/blokkelo_settings");
    // One frame for start-up and one for the change to the splash, so reaching the splash shows
    // that the failed write held nothing up.
    frames(2);
    EXPECT_EQ(globals(w).taal, 0);
    EXPECT_EQ(w.screen_name(), screen::rm_splash);
    write_language(w, 3);  // must neither throw nor crash
    EXPECT_FALSE(fs::exists("/proc/self/blokkelo_settings/blokkelo.ini"));
}

TEST_F(game_test, a_language_choice_keeps_the_rest_of_the_file_and_retries_after_a_failure) {
    const fs::path file = data_dir / "blokkelo.ini";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before `write_language` runs.
    std::ofstream(file) << "; kept\n[Other]\nx = 5\n\n[Taal]\ntaal = 1\n";
    write_language(w, 4);
    const std::string text = read_all(file);
    EXPECT_NE(text.find("; kept"), std::string::npos) << text;
    EXPECT_NE(text.find("x = 5"), std::string::npos) << text;
    EXPECT_NE(text.find("taal = 4"), std::string::npos) << text;

    // Blocked by a directory in its place, the write fails; once that is gone it succeeds.
    fs::remove(file);
    fs::create_directories(file);
    write_language(w, 2);
    EXPECT_TRUE(fs::is_directory(file)) << "a failed write must not remove what was there";
    // Works because the directory is empty; `remove` does not delete one that holds anything.
    fs::remove(file);
    // The same call as the one that failed, now with no file at all in its place, so it has to
    // create the file and must not be held back by the earlier failure.
    write_language(w, 2);
    EXPECT_NE(read_all(file).find("taal = 2"), std::string::npos) << read_all(file);
}

TEST_F(game_test, start_up_sets_the_globals_starts_the_music_once_and_moves_on) {
    // Any value but 0 would do: it lets the check after the frame show that start-up really resets
    // the global.
    globals(w).puzzel = 12;
    frames(1);
    EXPECT_EQ(globals(w).puzzel, 0);
    // Must stop the test when it fails, since the lines below index the first request.
    ASSERT_EQ(audio.requests().size(), 1u);
    EXPECT_EQ(audio.requests()[0].track, "snd_background");
    EXPECT_TRUE(audio.requests()[0].loop);
    EXPECT_EQ(audio.requests()[0].priority, 1);
    EXPECT_EQ(w.count<app_statistieken>(), 1u);
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"Landscape: Other Resolution",
                                                         "game_width=1920", "game_height=1080"}));
    // Takes the game on past the start screen, so the checks after it cover the later screens too:
    // still one request, one start of the music and no `init` left.
    launch();
    EXPECT_EQ(audio.requests().size(), 1u) << "the music is started once for the whole run";
    EXPECT_EQ(w.music().starts, 1);
    EXPECT_FALSE(w.exists<init>()) << "start-up lives only on the start screen";
}

// Frames at which a splash first shows its last picture and at which its screen ends.
TEST_F(game_test, each_splash_holds_its_last_picture_then_advances_exactly_once) {
    // -1 means not seen yet; it also lets the loop record only the first frame at which each thing
    // happens.
    struct seen {
        int last_frame_at = -1;
        int left_at = -1;
    };
    seen trovik;
    seen lumbastel;
    std::vector<std::string> screens;
    // Runs well past the 210 frames allowed for reaching the menu, so a splash that advanced a
    // second time would still be caught in `screens`.
    for (int f = 1; f <= 400; ++f) {
        w.step();
        // Adds a name only when the screen changes, so the list is the path taken, and a screen
        // visited twice appears twice.
        if (screens.empty() || screens.back() != w.screen_name())
            screens.emplace_back(w.screen_name());
        // `first` gives null while no such splash exists, which is so on the other screens.
        // Pictures count from 0, hence the last one is `frames - 1`.
        if (auto* s = w.first<splash_trovik>();
            s && trovik.last_frame_at < 0 &&
            s->image_index == game_assets().sprites[spr_splash_trovik].frames - 1)
            trovik.last_frame_at = f;
        if (auto* s = w.first<splash_lumbastel>();
            s && lumbastel.last_frame_at < 0 &&
            s->image_index == game_assets().sprites[spr_splash_lumbastel].frames - 1)
            lumbastel.last_frame_at = f;
        // The first splash ends when the second splash screen appears, the second when the menu
        // does.
        if (w.screen_name() == screen::rm_splash2 && trovik.left_at < 0) trovik.left_at = f;
        if (w.screen_name() == screen::rm_menu && lumbastel.left_at < 0) lumbastel.left_at = f;
    }
    // Without these, a splash that never reached its last picture would leave -1 in the sums below
    // and give a misleading message.
    ASSERT_GT(trovik.last_frame_at, 0);
    ASSERT_GT(lumbastel.last_frame_at, 0);
    // The timer set in frame f fires in frame f + N, whose request is carried out a frame later.
    EXPECT_EQ(trovik.left_at, trovik.last_frame_at + 60 + 1);
    // If the last picture first shows in frame 180, the timer fires in frame 195 and the menu is
    // there in frame 196.
    EXPECT_EQ(lumbastel.left_at, lumbastel.last_frame_at + 15 + 1);
    EXPECT_EQ(screens, (std::vector<std::string>{"rm_init", "rm_splash", "rm_splash2", "rm_menu"}))
        << "each splash must advance exactly once";
    EXPECT_LE(lumbastel.left_at, 210) << "the menu must show within 3.5 seconds at 60 a second";
}

TEST_F(game_test, splashes_draw_their_current_frame_unscaled_at_the_screen_centre) {
    frames(20);
    // Recording starts after the twenty frames, so the list holds the calls of the next single
    // frame and one call is the right count.
    backend.record(true);
    frames(1);
    const auto* s = w.first<splash_trovik>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(backend.calls().size(), 1u) << "a splash draws its sprite and nothing else";
    const auto& c = backend.calls()[0];
    EXPECT_EQ(c.id, spr_splash_trovik);
    // The picture index may carry a fraction between two pictures; the drawn frame is its whole
    // part.
    EXPECT_EQ(c.frame, static_cast<int>(s->image_index));
    EXPECT_GT(c.frame, 0) << "twenty frames in, the mark must be moving";
    // Half of the 1920 by 1080 game size that start-up logs.
    EXPECT_DOUBLE_EQ(c.x, 960);
    EXPECT_DOUBLE_EQ(c.y, 540);
    EXPECT_DOUBLE_EQ(c.x2, 1);
    EXPECT_DOUBLE_EQ(c.y2, 1);
}

TEST_F(game_test, the_space_key_after_start_up_does_not_restart_the_splashes) {
    launch();
    w.raw_input().push(input::event::key_down("space"));
    w.raw_input().push(input::event::key_up("space"));
    // More than the one extra frame a requested change of screen takes, so a restart set off by
    // the key would show.
    frames(5);
    EXPECT_EQ(w.screen_name(), screen::rm_menu);
}

}  // namespace
}  // namespace blokkelo
