// End-to-end: a child flings the strip of puzzles to its far end and back, and plays puzzle 30.
#include <gtest/gtest.h>

#include "e2e_fixture.hpp"

namespace blokkelo::e2e {
namespace {

// A quick swipe from right to left (or back): the strip follows and glides on.
std::string fling(int from, int to) {
    // For 1700 to 200 the finger moves 1500 to the left, which carries the view to the right. The
    // wait of 240 after letting go gives the glide time to end, so the next dump shows where the
    // strip came to rest.
    return "down " + std::to_string(from) + " 540\nwait 1\nmove " + std::to_string(to) +
           " 540\nwait 1\nup\nwait 240\n";
}

TEST_F(e2e, the_strip_flings_to_its_far_end_and_back_and_tile_30_plays_puzzle_30) {
    live_game game(headless({"--script", "-"}));
    game.send(to_menu + "tap 960 572\nwait 2\ndump\n");
    json start = json::parse(game.read_line());
    ASSERT_EQ(start["screen"], "rm_menu2");
    EXPECT_EQ(start["view"]["x"], 0.0);
    EXPECT_EQ(of_kind(start, "but_menu2").size(), 30u);
    EXPECT_EQ(start["banner"]["state"], "shown") << "the banner shows on the selection screen";

    // Tile 30 is centred at 300 + 600 * 29 = 17700, and the strip ends 300 further on at 18000.
    // Less the screen's width of 1920, the view can go no further than 16080.
    const double far_end = 300 + 600 * 29 + 300 - 1920;
    double x = 0;
    // Six flings are the limit, so a strip that stalls fails the check below instead of looping
    // for ever. To arrive in six, a fling must carry 2680 on average.
    for (int i = 0; i < 6 && x < far_end; ++i) {
        game.send(fling(1700, 200) + "dump\n");
        const double now = json::parse(game.read_line())["view"]["x"];
        EXPECT_GT(now, x) << "each fling carries the strip further right";
        x = now;
    }
    EXPECT_DOUBLE_EQ(x, far_end) << "the strip stops at its far end";

    game.send(fling(200, 1700) + "dump\n");
    const double back = json::parse(game.read_line())["view"]["x"];
    EXPECT_LT(back, far_end) << "and glides back the other way";
    // x still holds the far end here, not the place reached by the fling just made, so at least
    // one more fling follows.
    for (int i = 0; i < 6 && x > 0; ++i) {
        game.send(fling(200, 1700) + "dump\n");
        x = json::parse(game.read_line())["view"]["x"];
    }
    EXPECT_DOUBLE_EQ(x, 0.0) << "and stops at its start";

    // Back to the far end, because a tap needs tile 30 on the screen.
    for (int i = 0; i < 6 && x < far_end; ++i) {
        game.send(fling(1700, 200) + "dump\n");
        x = json::parse(game.read_line())["view"]["x"];
    }
    ASSERT_DOUBLE_EQ(x, far_end);
    // From strip to screen position: 17700 - 16080 = 1620.
    const int tile30 = static_cast<int>(300 + 600 * 29 - far_end);
    game.send("tap " + std::to_string(tile30) + " 540\nwait 2\ndump\n");
    json board = json::parse(game.read_line());
    ASSERT_EQ(board["screen"], "rm_game");
    // puzzel counts from 0, while the controller's code counts from 1.
    EXPECT_EQ(board["puzzel"], 29);
    auto control = of_kind(board, "game_control");
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0]["fields"]["code"], 30);
    EXPECT_EQ(board["banner"]["state"], "hidden");

    game.send(taps_solving(board, control[0]["fields"]["tekstcode"]) + "wait 10\ndump\n");
    json solved = json::parse(game.read_line());
    EXPECT_EQ(of_kind(solved, "popup_gehaald").size(), 1u) << "puzzle 30 is solved";
    EXPECT_EQ(game.finish(), 0);

    auto lines = log_lines();
    // Exactly one for the whole run: a fling logged as a press of the tile it began on would raise
    // the count.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Press Button"), 1);
}

}  // namespace
}  // namespace blokkelo::e2e
