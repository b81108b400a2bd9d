// The screenshot key: the file's name from the clock, its path, and the key on every screen a
// child plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.hpp"
#include "param_names.hpp"
#include "platform/screenshot.hpp"
#include "screens/menu.hpp"

namespace blokkelo {
namespace {

// Compares the path built for a screenshot with the rows of a table, then plays the game on the
// null backend. The second part pushes key events into the world's raw input, runs frames so that
// they are taken, and reads from the backend which paths were saved. A fixed clock makes the file
// name predictable. The remaining tests cover the splash screens, where the key saves nothing, and
// a save that fails.
struct path_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const path_case& c) { return o << c.name; }
    std::string dir;
    char separator;
    local_time t;
    std::string path;
};

class screenshot_path_test : public ::testing::TestWithParam<path_case> {};

// local_time lists the year first and the file name the day first: {2026, 3, 5, 14, 7, 9} becomes
// 5_3_2026_14_7_9. The separator is a parameter, so the Windows form can be tested on another
// system.
TEST_P(screenshot_path_test, is_the_folder_screens_and_the_time_without_leading_zeros) {
    const auto& p = GetParam();
    EXPECT_EQ(screenshot_path(p.dir, p.separator, p.t), p.path);
}

INSTANTIATE_TEST_SUITE_P(
    clock, screenshot_path_test,
    ::testing::Values(path_case{"single_digits_on_windows",
                                "C:\\Games\\Blokkelo",
                                '\\',
                                {2026, 3, 5, 14, 7, 9},
                                "C:\\Games\\Blokkelo\\Screens\\5_3_2026_14_7_9.png"},
                      path_case{"two_digits_everywhere",
                                "/home/kim",
                                '/',
                                {2026, 12, 31, 23, 59, 58},
                                "/home/kim/Screens/31_12_2026_23_59_58.png"},
                      path_case{"midnight_is_zero_not_twelve",
                                "/tmp",
                                '/',
                                {2027, 1, 1, 0, 0, 0},
                                "/tmp/Screens/1_1_2027_0_0_0.png"},
                      path_case{"ten_is_not_shortened",
                                "d",
                                '/',
                                {2030, 10, 10, 10, 10, 10},
                                "d/Screens/10_10_2030_10_10_10.png"}),
    test_support::by_name());

struct screen_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const screen_case& c) { return o << c.name; }
    std::string_view screen;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test beside the one game_test already has.
class screenshot_key : public testing::game_test,
                       public ::testing::WithParamInterface<screen_case> {
protected:
    screenshot_key() {
        w.set_working_dir(data_dir.string());
        w.set_clock(&clock);
        launch();
        w.goto_screen(GetParam().screen);
        // The change of screen gets two frames to take effect, and the test asserts the screen
        // before it presses anything.
        frames(2);
    }
    std::string expected() const { return (data_dir / "Screens" / "4_6_2026_9_5_3.png").string(); }
    // The world is given this clock's address, so it is a member that lasts through the test body.
    fixed_clock clock{{2026, 6, 4, 9, 5, 3}};
};

TEST_P(screenshot_key, s_saves_the_screen_once_per_press_in_a_folder_made_for_it) {
    ASSERT_EQ(w.screen_name(), GetParam().screen);
    // Without this check a folder that was already there would pass for one made by the key.
    ASSERT_FALSE(std::filesystem::exists(data_dir / "Screens"));

    w.raw_input().push(input::event::key_down("s"));
    frames(30);  // held: no repeat
    w.raw_input().push(input::event::key_up("s"));
    frames(1);
    ASSERT_EQ(backend.saved(), std::vector<std::string>{expected()});
    EXPECT_TRUE(std::filesystem::is_directory(data_dir / "Screens"));

    // A second press in the same second saves to the same file again.
    w.raw_input().push(input::event::key_down("s"));
    // Press and release are queued together. A frame takes one change of a key, so both need the
    // two frames that follow.
    w.raw_input().push(input::event::key_up("s"));
    frames(2);
    EXPECT_EQ(backend.saved(), (std::vector<std::string>{expected(), expected()}));
    EXPECT_EQ(w.screen_name(), GetParam().screen) << "the key must not change the screen";
}

INSTANTIATE_TEST_SUITE_P(screens, screenshot_key,
                         ::testing::Values(screen_case{"menu", screen::rm_menu},
                                           screen_case{"selection", screen::rm_menu2},
                                           screen_case{"board", screen::rm_game},
                                           screen_case{"tutorial", screen::rm_tut}),
                         test_support::by_name());

class screenshot_elsewhere : public testing::game_test {};

TEST_F(screenshot_elsewhere, the_splash_screens_take_no_screenshot) {
    w.set_working_dir(data_dir.string());
    // launch() is not called, so the game is still on its splash screens after these frames.
    frames(30);
    w.raw_input().push(input::event::key_down("s"));
    w.raw_input().push(input::event::key_up("s"));
    frames(2);
    EXPECT_TRUE(backend.saved().empty());
}

TEST_F(screenshot_elsewhere, a_screenshot_that_cannot_be_saved_leaves_the_game_playing) {
    // The working folder is a file: the folder for screenshots cannot be made.
    const auto blocked = data_dir / "not_a_folder";
    // The temporary stream closes at the end of the statement, so the file is in place before its
    // path becomes the working folder.
    std::ofstream(blocked) << "x";
    w.set_working_dir(blocked.string());
    launch();
    w.raw_input().push(input::event::key_down("s"));
    w.raw_input().push(input::event::key_up("s"));
    frames(2);
    frames(40);  // the menu's cards settle
    // Reaching the tutorial takes more than running frames: the tap must be read and acted on
    // after the failed save.
    tap_on<but1_menu>();
    frames_until_screen(screen::rm_tut, 10);
    EXPECT_EQ(w.screen_name(), screen::rm_tut) << "the game stopped answering after a failed save";
}

}  // namespace
}  // namespace blokkelo
