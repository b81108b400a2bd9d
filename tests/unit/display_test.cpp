// Fitting the design to displays of every shape: cameras, GUI layer, log lines, no black bars.
#include <gtest/gtest.h>

#include "app/install.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "param_names.hpp"
#include "platform/display.hpp"
#include "runtime/null_backend.hpp"

namespace blokkelo {
namespace {

// One display and what fitting the 1920 by 1080 design to it must give. The rectangles and the GUI
// size are in design units, the display size in pixels.
struct display_case {
    std::string name;
    platform where;
    int display_w;
    int display_h;
    std::string line;  // the first log line
    // Grows around the middle of the design, so extra room is split evenly and x or y turns
    // negative.
    rect shared;       // the camera of the menu, the board and the tutorial
    // Keeps its origin at 0, 0: extra width is added on the right, and on displays taller than
    // 16:9 nothing is added, which leaves bars.
    rect selection;    // the camera of the selection screen
    double gui_w;
    double gui_h;
};

class display_fit : public ::testing::TestWithParam<display_case> {
protected:
    // The order matters. Log lines must be kept before anything is logged, because a test compares
    // the complete list, and the platform must be set before set_resolution, whose result depends
    // on it. The selection screen is left out of the list passed there, so it does not get the
    // shared camera.
    display_fit() : backend(GetParam().display_w, GetParam().display_h), w(backend) {
        w.log().keep_lines(true);
        w.set_platform(GetParam().where);
        install_game(w);
        set_resolution(w, 1920, 1080,
                       {screen::rm_menu, screen::rm_game, screen::rm_tut, screen::rm_splash});
    }
    rect camera_of(std::string_view screen) {
        return w.camera(w.screen_camera(w.screen_index(screen)));
    }
    // Declared before the world, which is constructed from it: members are initialised in this
    // order and destroyed in reverse, so the backend outlives the world.
    null_backend backend;
    world w;
};

void expect_rect(const rect& got, const rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.w, want.w, 1e-9) << what;
    EXPECT_NEAR(got.h, want.h, 1e-9) << what;
}

TEST_P(display_fit, makes_two_cameras_and_sizes_the_gui_layer) {
    const display_case& c = GetParam();
    // Compares the whole list, so an extra line fails too. The game size logged stays that of the
    // design on every display.
    EXPECT_EQ(w.log().lines(),
              (std::vector<std::string>{c.line, "game_width=1920", "game_height=1080"}));
    for (auto s : {screen::rm_menu, screen::rm_game, screen::rm_tut, screen::rm_splash})
        expect_rect(camera_of(s), c.shared, std::string(s));
    // Compares the cameras themselves, since equal rectangles could also come from two separate
    // cameras.
    EXPECT_EQ(w.screen_camera(w.screen_index(screen::rm_menu)),
              w.screen_camera(w.screen_index(screen::rm_game)))
        << "the listed screens share one camera object";
    expect_rect(camera_of(screen::rm_menu2), c.selection, "selection camera");
    EXPECT_NEAR(w.gui_width(), c.gui_w, 1e-9);
    EXPECT_NEAR(w.gui_height(), c.gui_h, 1e-9);
    // The viewport keeps the design size even where the camera is larger.
    const viewport& port = w.screen_viewport(w.screen_index(screen::rm_menu));
    EXPECT_TRUE(port.visible);
    expect_rect(port.area, {0, 0, 1920, 1080}, "viewport of a listed screen");
}

TEST_P(display_fit, every_screen_fills_the_display_in_its_own_colour) {
    backend.record(true);
    for (auto s :
         {screen::rm_menu, screen::rm_menu2, screen::rm_game, screen::rm_tut, screen::rm_splash2}) {
        w.goto_screen(s);
        // The mapping and backdrop read below are those of the last frame drawn, so the new screen
        // needs a step first.
        w.step();
        const view_mapping m = backend.last_mapping();
        // Camera size times scale is the size in pixels. On the 1600 by 1200 tablet the scale is
        // 1600 / 1920 = 5/6, and the camera height of 1440 becomes 1200.
        const double shown_w = m.camera.w * m.scale;
        const double shown_h = m.camera.h * m.scale;
        // Asked of the backend and not taken from the case, because on Windows the window is
        // resized and no longer has the size the case started with.
        const int dw = backend.display_width();
        const int dh = backend.display_height();
        // The selection camera may leave bars: on the 1600 by 1200 tablet its 1920 by 1080 covers
        // 1600 by 900.
        if (s != screen::rm_menu2) {
            EXPECT_NEAR(shown_w, dw, 1e-6) << s << ": the view must reach both sides";
            EXPECT_NEAR(shown_h, dh, 1e-6) << s << ": the view must reach top and bottom";
        }
        if (s == screen::rm_menu) {
            EXPECT_EQ(backend.last_backdrop(), palette::menu_green);
        }
        if (s == screen::rm_menu2) {
            EXPECT_EQ(backend.last_backdrop(), palette::selection_purple)
                << "where the selection camera leaves bars they take the screen's colour";
        }
    }
}

// The shared camera keeps one design side and stretches the other to the display's shape. For 2400
// by 1080 the width becomes 2400 and x = (1920 - 2400) / 2 = -240. For 1600 by 1200 the height
// becomes 1920 * 1200 / 1600 = 1440 and y = (1080 - 1440) / 2 = -180. The log line follows the
// shape and not the platform, so the wide Android phone gets the iPhone X line too.
INSTANTIATE_TEST_SUITE_P(
    shapes, display_fit,
    ::testing::Values(
        // Windows opens its 16:9 window whatever the display, and the design shows exactly.
        display_case{"windows",
                     platform::windows,
                     1920,
                     1200,
                     "Landscape: Other Resolution",
                     {0, 0, 1920, 1080},
                     {0, 0, 1920, 1080},
                     1920,
                     1080},
        display_case{"exactly_16_9",
                     platform::android,
                     1920,
                     1080,
                     "Landscape: Other Resolution",
                     {0, 0, 1920, 1080},
                     {0, 0, 1920, 1080},
                     1920,
                     1080},
        display_case{"wide_phone_20_9",
                     platform::android,
                     2400,
                     1080,
                     "Landscape: iPhone X Resolution",
                     {-240, 0, 2400, 1080},
                     {0, 0, 2400, 1080},
                     2400,
                     1080},
        display_case{"iphone_19_5_9",
                     platform::ios,
                     2340,
                     1080,
                     "Landscape: iPhone X Resolution",
                     {-210, 0, 2340, 1080},
                     {0, 0, 2340, 1080},
                     2340,
                     1080},
        display_case{"tablet_4_3",
                     platform::ios,
                     1600,
                     1200,
                     "Landscape: Other Resolution",
                     {0, -180, 1920, 1440},
                     {0, 0, 1920, 1080},
                     1920,
                     1440},
        display_case{"tablet_16_10",
                     platform::android,
                     2560,
                     1600,
                     "Landscape: Other Resolution",
                     {0, -60, 1920, 1200},
                     {0, 0, 1920, 1080},
                     1920,
                     1200}),
    test_support::by_name());

// The window is 0.95 of the design in both directions, which keeps it at 16:9. The size does not
// follow the display, here 1280 by 1024.
TEST(display_fit_window, the_desktop_window_is_sized_to_1824_by_1026) {
    null_backend backend(1280, 1024);
    world w(backend);
    w.set_platform(platform::windows);
    install_game(w);
    set_resolution(w, 1920, 1080, {screen::rm_menu});
    EXPECT_EQ(backend.display_width(), 1824);
    EXPECT_EQ(backend.display_height(), 1026);
}

}  // namespace
}  // namespace blokkelo
