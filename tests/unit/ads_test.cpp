// Banner advertising: set-up order, child-directed treatment first, the show and hide rule on
// every screen, one controller for the run, and the events the extension reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/install.hpp"
#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "platform/ads.hpp"

namespace blokkelo {
namespace {

using testing::game_test;

// Drives the whole game through its frames and reads the banner back in two ways: the record that
// ads_state gives of the world, and the simulated service's own list of calls. Tests that need the
// banner start with launch(), which runs on to the first menu.
class banner_test : public game_test {
protected:
    // The cast is unchecked, so it holds only while the world under test carries simulated_ads
    // behind ads(w).
    simulated_ads& service() { return static_cast<simulated_ads&>(ads(w)); }
    std::string state() { return ads_state(w).at("state"); }
    void go(std::string_view screen) {
        w.goto_screen(screen);
        // The banner is looked at only after a frame on the new screen, so callers can check it
        // straight after go().
        frames(1);
    }
};

TEST_F(banner_test, nothing_is_set_up_before_the_first_menu) {
    // Checking the screen name as well proves that the empty call list belongs to a splash and not
    // to a menu reached early.
    frames(100);  // on the splashes
    EXPECT_EQ(w.screen_name(), screen::rm_splash);
    EXPECT_EQ(state(), "none");
    EXPECT_TRUE(ads_state(w).at("calls").empty());
}

TEST_F(banner_test, the_first_menu_sets_up_a_child_directed_banner_and_shows_it) {
    launch();
    // The whole list is compared, so order counts: the child-directed request has to come before
    // create_banner, which the simulated service refuses otherwise.
    EXPECT_EQ(service().calls(),
              (std::vector<std::string>{"initialise", "setup_banner", "request_child_directed 1",
                                        "create_banner 0 1", "move_banner 1", "show_banner"}));
    EXPECT_EQ(state(), "shown");
    EXPECT_TRUE(ads_state(w).at("child_directed").get<bool>());
}

TEST_F(banner_test, is_shown_outside_the_play_screens_and_hidden_on_them) {
    launch();
    // The route enters the menu from the selection, the tutorial and the board, and includes a
    // step between two screens that both show the banner.
    const std::vector<std::pair<std::string_view, std::string>> route{
        {screen::rm_menu2, "shown"}, {screen::rm_game, "hidden"}, {screen::rm_menu2, "shown"},
        {screen::rm_menu, "shown"},  {screen::rm_tut, "hidden"},  {screen::rm_menu, "shown"},
        {screen::rm_game, "hidden"}, {screen::rm_menu, "shown"}};
    for (const auto& [screen, want] : route) {
        go(screen);
        EXPECT_EQ(state(), want) << "on " << screen;
        EXPECT_EQ(service().banner_visible(), want == "shown") << "on " << screen;
    }
}

TEST_F(banner_test, one_controller_and_one_banner_serve_five_menu_visits) {
    launch();
    // launch() has already made the controller and the banner, so these five returns to the menu
    // must add neither.
    for (int i = 0; i < 5; ++i) {
        go(screen::rm_game);
        go(screen::rm_menu);
    }
    EXPECT_EQ(w.count<ad_control>(), 1u);
    EXPECT_EQ(w.count<ad_banner>(), 1u);
    const auto& calls = service().calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "create_banner 0 1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "initialise"), 1);
    EXPECT_EQ(state(), "shown");
}

TEST(simulated_ads_alone, refuses_a_banner_before_child_directed_treatment_is_requested) {
    null_backend b;
    world w(b);
    simulated_ads s(w);
    s.initialise();
    s.setup_banner("unit");
    s.create_banner(0, 1);
    // With no banner created, showing is refused as well, and the state stays "none".
    s.show_banner();
    EXPECT_EQ(s.state().at("state"), "none");
    EXPECT_FALSE(s.banner_visible());
    s.request_child_directed(1);
    // No second show_banner is needed: once the request is in, creating the banner is enough to
    // make it visible.
    s.create_banner(0, 1);
    EXPECT_EQ(s.state().at("state"), "shown");
    EXPECT_EQ(s.calls(),
              (std::vector<std::string>{"initialise", "setup_banner", "create_banner refused",
                                        "show_banner refused", "request_child_directed 1",
                                        "create_banner 0 1"}));
}

TEST_F(banner_test, the_extension_reports_arrive_a_few_frames_later_and_are_logged) {
    launch();
    // The log is emptied while the set-up reports are still under way, so what follows is theirs
    // alone.
    w.log().clear();
    frames(simulated_ads::report_delay + 1);
    EXPECT_EQ(w.log().lines(),
              (std::vector<std::string>{R"({"event":"initialised","type":"blokkelo_ads"})",
                                        R"({"event":"banner_loaded","type":"blokkelo_ads"})"}));
}

TEST_F(banner_test, only_records_from_the_extension_are_logged) {
    launch();
    // These frames let the set-up reports arrive first; otherwise they could land among the
    // records posted below.
    frames(10);
    w.log().clear();
    // Three records must be passed over: one without a type, one of another type and one whose
    // type is a number, not text.
    w.post_async_event({{"event", "loaded"}});
    w.post_async_event({{"type", "someone_else"}, {"event", "loaded"}});
    w.post_async_event({{"type", 5}});
    w.post_async_event({{"type", "blokkelo_ads"}, {"event", "banner_failed"}});
    frames(1);
    EXPECT_EQ(w.log().lines(),
              (std::vector<std::string>{R"({"event":"banner_failed","type":"blokkelo_ads"})"}));
}

TEST_F(banner_test, phones_draw_the_banner_bottom_centre_and_desktops_do_not) {
    launch();
    backend.record(true);
    frames(1);
    const draw_call& last = backend.calls().back();
    ASSERT_EQ(last.what, draw_call::type::rect) << "the banner is drawn over everything";
    EXPECT_NEAR((last.x + last.x2) / 2, 960, 1e-9) << "centred";
    EXPECT_NEAR(last.y2, 1080, 1e-9) << "at the bottom";
    // A height of 400 spread over 1080 units gives 2.7 units each, so a width of 320 becomes 864.
    EXPECT_NEAR(last.x2 - last.x, 864 - 4, 1e-6) << "a 320 by 50 banner on a 400-high phone";

    w.set_platform(platform::windows);
    frames(1);
    // A centred banner 860 wide has its left edge at 960 - 430 = 530, which is why the search
    // covers 400 to 600.
    for (const auto& c : backend.calls()) EXPECT_FALSE(c.y2 == 1080 && c.x > 400 && c.x < 600);
}

// A phone banner lies over the game wherever it falls, also over a bar beside the view.
TEST(banner_over_bars, the_banner_is_drawn_over_the_whole_display_on_a_letterboxed_screen) {
    null_backend b(1600, 1200);  // 4:3: the selection camera leaves bars above and below
    world w(b);
    w.set_platform(platform::android);
    // The process number keeps test programs that run at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("blokkelo_banner_bars_" + std::to_string(::getpid()));
    w.set_data_dir(dir.string());
    install_game(w);
    // The first menu is what sets up the banner, so the selection screen is reached through it.
    // The limit of 400 steps ends the loop if the menu never comes.
    for (int i = 0; i < 400 && w.screen_name() != screen::rm_menu; ++i) w.step();
    w.goto_screen(screen::rm_menu2);
    w.step();
    b.record(true);
    w.step();
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the directory behind.
    std::filesystem::remove_all(dir);
    const auto& calls = b.calls();
    const auto marker = std::find_if(calls.begin(), calls.end(), [](const draw_call& c) {
        return c.what == draw_call::type::whole_display;
    });
    ASSERT_NE(marker, calls.end()) << "the banner must not be clipped to the view";
    const view_mapping m = b.last_mapping();
    const draw_call& banner = calls.back();
    // The right-hand side is the view's lower edge in display coordinates.
    EXPECT_GT(m.to_display_y(banner.y2), m.offset_y + m.camera.h * m.scale)
        << "on this display the banner reaches into the bar below the view";
    // The marker must come before the last call, so that the banner itself is drawn after the
    // switch to the whole display.
    EXPECT_LT(marker - calls.begin(), static_cast<long>(calls.size()) - 1);
}

}  // namespace
}  // namespace blokkelo
