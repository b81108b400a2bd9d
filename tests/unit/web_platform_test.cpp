// The game as a web page: no close button, no banner box, and the page's own size and shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game_fixture.hpp"
#include "param_names.hpp"
#include "platform/ads.hpp"
#include "platform/display.hpp"
#include "screens/menu.hpp"

namespace blokkelo {
namespace {

class web_page : public testing::game_test {
protected:
    web_page() { w.set_platform(platform::web); }
};

TEST_F(web_page, is_named_web_in_the_dump) {
    launch();
    EXPECT_EQ(platform_name(platform::web), "web");
    EXPECT_EQ(nlohmann::json::parse(w.dump_json()).at("platform"), "web");
}

// A page is closed with the browser's own tab; the rest of the menu is all there.
TEST_F(web_page, the_menu_has_no_close_button) {
    launch();
    EXPECT_FALSE(w.exists<but_close>());
    EXPECT_TRUE(w.exists<but_taal>());
    EXPECT_TRUE(w.exists<but1_menu>());
    EXPECT_TRUE(w.exists<but2_menu>());
    EXPECT_TRUE(w.exists<but_menu3>());
}

// The banner is set up and shown as anywhere, but nothing marks its place on the page: a box
// over the board would only hide squares.
TEST_F(web_page, draws_no_banner_box_while_the_banner_is_shown) {
    launch();
    backend.record(true);
    frames(1);
    EXPECT_EQ(ads_state(w).at("state"), "shown");
    ASSERT_FALSE(backend.calls().empty());
    for (const draw_call& c : backend.calls())
        EXPECT_FALSE(c.what == draw_call::type::rect && c.y2 == 1080 && c.x > 400 && c.x2 < 1520)
            << "a banner-sized box at the bottom centre";

    w.set_platform(platform::android);
    frames(1);
    EXPECT_EQ(backend.calls().back().what, draw_call::type::rect)
        << "the same frame on a phone ends with the banner box";
}

// Unlike the desktop window, a page is never resized by the game: the design is fitted to
// whatever shape the browser's window has.
struct page_case {
    std::string name;
    int page_w;
    int page_h;
    double gui_w;
    double gui_h;
};

class web_page_shape : public ::testing::TestWithParam<page_case> {};

TEST_P(web_page_shape, keeps_the_page_size_and_fits_the_design_to_it) {
    const page_case& c = GetParam();
    null_backend backend(c.page_w, c.page_h);
    world w(backend);
    w.set_platform(platform::web);
    install_game(w);
    set_resolution(w, 1920, 1080, {screen::rm_menu});
    EXPECT_EQ(backend.display_width(), c.page_w);
    EXPECT_EQ(backend.display_height(), c.page_h);
    EXPECT_NEAR(w.gui_width(), c.gui_w, 1e-9);
    EXPECT_NEAR(w.gui_height(), c.gui_h, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(shapes, web_page_shape,
                         ::testing::Values(page_case{"wide_window", 2560, 1080, 2560, 1080},
                                           page_case{"square_window", 1000, 1000, 1920, 1920},
                                           page_case{"phone_held_upright", 390, 844, 1920,
                                                     1920.0 * 844 / 390},
                                           page_case{"laptop_16_10", 1440, 900, 1920, 1200}),
                         test_support::by_name());

}  // namespace
}  // namespace blokkelo
