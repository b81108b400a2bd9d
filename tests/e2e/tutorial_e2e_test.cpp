// End-to-end: the practice row from the menu, solved from its code, next row; and the
// explanation overlay opened and closed on both play screens.
#include <gtest/gtest.h>

#include "e2e_fixture.hpp"

namespace blokkelo::e2e {
namespace {

TEST_F(e2e, a_child_practises_a_row_gets_a_new_one_and_reads_the_explanation) {
    // Opens the overlay with the help button, waits for its understood button, and closes it.
    auto open_and_close_overlay = [&](live_game& game) {
        game.send("tap 96 256\nwait 70\ndump\n");
        json open = json::parse(game.read_line());
        ASSERT_EQ(of_kind(open, "tut").size(), 1u) << "the help button opens the overlay";
        auto button = of_kind(open, "but_begrepen");
        ASSERT_EQ(button.size(), 1u);
        game.send("tap " + std::to_string(button[0]["x"].get<int>()) + " " +
                  std::to_string(button[0]["y"].get<int>()) + "\nwait 2\ndump\n");
        json closed = json::parse(game.read_line());
        EXPECT_TRUE(of_kind(closed, "tut").empty()) << "understood closes it";
    };

    live_game game(headless({"--script", "-"}));
    game.send(to_menu + "tap 350 572\nwait 2\ndump\n");
    json row = json::parse(game.read_line());
    ASSERT_EQ(row["screen"], "rm_tut");
    EXPECT_EQ(row["banner"]["state"], "hidden");
    auto control = of_kind(row, "tut_control");
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(of_kind(row, "vierkant").size(), 12u);

    open_and_close_overlay(game);

    game.send(taps_solving(row, control[0]["fields"]["tekstcode"]) + "wait 10\ndump\n");
    json solved = json::parse(game.read_line());
    EXPECT_EQ(of_kind(solved, "tut_control")[0]["fields"]["totaal"], 20);
    EXPECT_EQ(of_kind(solved, "popup_gehaald").size(), 1u);

    game.send("wait 62\ntap 1050 861\nwait 2\ndump\n");
    json next = json::parse(game.read_line());
    EXPECT_EQ(next["screen"], "rm_tut");
    EXPECT_TRUE(of_kind(next, "popup_gehaald").empty()) << "a new row on a fresh screen";
    for (const json& c : of_kind(next, "vierkant")) EXPECT_EQ(c["fields"]["set"], 0);

    game.send("tap 96 96\nwait 2\n" + std::string("tap 1570 572\nwait 2\ndump\n"));
    json board = json::parse(game.read_line());
    ASSERT_EQ(board["screen"], "rm_game");
    open_and_close_overlay(game);
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace blokkelo::e2e
