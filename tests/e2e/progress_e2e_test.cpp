// End-to-end: a child solves puzzle 3 and finds its tile starred at the next start; a parent
// switches the music and the sounds off and finds them off at the next start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e_fixture.hpp"

namespace blokkelo::e2e {
namespace {

// Checks that progress and sound settings outlive the process that made them. Each test plays a
// live game, reads the dump after each step to find what to tap next, and ends the game with
// finish. Only then does it read the settings file, and a second, scripted run on the same
// settings must show the same state. The two runs share nothing but what is on disk, so the order
// of finish, settings and run_script matters.
std::string tap_at(const json& e) {
    return "tap " + std::to_string(e["x"].get<int>()) + " " + std::to_string(e["y"].get<int>()) +
           "\n";
}

// Read in binary, so that two results can be compared byte for byte. A missing file gives an empty
// string.
std::string settings(const fs::path& dir) {
    std::ifstream in(dir / "blokkelo.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The numbers of the puzzles whose tiles wear a star, from a dump of the selection screen.
std::vector<int> starred_tiles(const json& strip) {
    std::vector<int> starred;
    // idd counts from 0 and puzzles from 1: the tile with idd 2 is reported as 3.
    for (const json& t : strip["entities"])
        if (t["kind"] == "but_menu2" && t["fields"]["opgelost"] == 1)
            starred.push_back(t["fields"]["idd"].get<int>() + 1);
    return starred;
}

// The selection screen from the menu; tile 3 stands at x = 300 + 600 * 2 while the strip is
// at its start.
const std::string to_strip = to_menu + "tap 960 572\nwait 2\n";

TEST_F(e2e, puzzle_3_solved_stars_its_tile_and_no_other_after_a_restart) {
    {
        live_game game(headless({"--script", "-"}));
        game.send(to_strip + "dump\n");
        json strip = json::parse(game.read_line());
        ASSERT_EQ(strip["screen"], "rm_menu2");
        EXPECT_EQ(strip["solved"], json::array()) << "a first start has solved nothing";
        EXPECT_TRUE(starred_tiles(strip).empty());

        game.send("tap 1500 540\nwait 2\ndump\n");
        json board = json::parse(game.read_line());
        ASSERT_EQ(board["screen"], "rm_game");
        // The controller's fields name the puzzle in code and carry its solution text in
        // tekstcode, which taps_solving turns into taps on this board. Checking for 3 first makes
        // sure that the right tile was hit.
        const json control = of_kind(board, "game_control").at(0)["fields"];
        ASSERT_EQ(control["code"], 3);

        game.send(taps_solving(board, control["tekstcode"]) + "wait 10\ndump\n");
        json solved = json::parse(game.read_line());
        ASSERT_EQ(of_kind(solved, "popup_gehaald").size(), 1u) << "puzzle 3 was not solved";
        EXPECT_EQ(solved["solved"], json::array({3}));
        EXPECT_EQ(game.finish(), 0);
    }
    // Kept for two uses: the checks below, and the comparison after the second run.
    const std::string kept = settings(dir);
    EXPECT_NE(kept.find("[Voortgang]"), std::string::npos) << kept;
    // The newline closes the match, so a longer list such as 3 followed by more numbers, or a 30,
    // does not pass.
    EXPECT_NE(kept.find("opgelost = 3\n"), std::string::npos) << kept;
    // The language is in the file even though this test never chose one.
    EXPECT_NE(kept.find("taal = 0"), std::string::npos) << kept;

    // The extra wait gives the second game time on the selection screen, where an unwanted save
    // would show up in the last comparison.
    const run_result again = run_script(to_strip + "wait 30\ndump\n");
    ASSERT_EQ(again.status, 0) << again.err;
    const auto lines = dumps(again.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["screen"], "rm_menu2");
    EXPECT_EQ(lines[0]["solved"], json::array({3}));
    // Comparing the whole list checks both halves at once: tile 3 has its star, and a star on
    // another tile would make the list longer.
    EXPECT_EQ(starred_tiles(lines[0]), std::vector<int>{3}) << "tile 3 alone wears a star";
    EXPECT_EQ(settings(dir), kept) << "a start that solved nothing rewrote the file";
}

TEST_F(e2e, the_parents_switches_are_kept_and_leave_the_gate_open_until_a_language) {
    {
        live_game game(headless({"--script", "-"}));
        game.send(to_menu + "tap 96 96\nwait 70\ndump\n");
        json asked = json::parse(game.read_line());
        // Both are on at a first start, so the false values further down can only come from the
        // taps.
        EXPECT_EQ(asked["muziek"], true);
        EXPECT_EQ(asked["effecten"], true);
        const json g = of_kind(asked, "parental_gate").at(0)["fields"];
        const json* right = nullptr;
        auto answers = of_kind(asked, "antwoord_gate");
        ASSERT_EQ(answers.size(), 4u);
        for (const json& a : answers)
            if (a["fields"]["idd"] == g["antwoord"]) right = &a;
        ASSERT_NE(right, nullptr);

        game.send(tap_at(*right) + "dump\n");
        json card = json::parse(game.read_line());
        auto music = of_kind(card, "but_muziek");
        auto sounds = of_kind(card, "but_effecten");
        ASSERT_EQ(music.size(), 1u);
        ASSERT_EQ(sounds.size(), 1u);

        // Both switches are tapped before one dump, at positions read from the card dump. This
        // relies on the first tap leaving the card open and the second button in place.
        game.send(tap_at(music[0]) + tap_at(sounds[0]) + "dump\n");
        json off = json::parse(game.read_line());
        EXPECT_EQ(off["muziek"], false);
        EXPECT_EQ(off["effecten"], false);
        EXPECT_EQ(of_kind(off, "parental_gate").size(), 1u) << "a switch closed the gate";
        EXPECT_EQ(of_kind(off, "but_muziek").at(0)["fields"]["aan"], 0);
        // Still 1 after switching off: the music was not started again.
        EXPECT_EQ(off["music"]["starts"], 1);

        // The second flag in the list gives taal 1. Unlike the switches, choosing a language
        // closes the gate.
        game.send(tap_at(of_kind(off, "select_taal").at(1)) + "wait 2\ndump\n");
        json closed = json::parse(game.read_line());
        EXPECT_TRUE(of_kind(closed, "parental_gate").empty());
        EXPECT_EQ(closed["taal"], 1);
        EXPECT_EQ(game.finish(), 0);
    }
    const std::string kept = settings(dir);
    // Matched as one block, so both values must stand directly under their heading and in this
    // order.
    EXPECT_NE(kept.find("[Geluid]\nmuziek = 0\neffecten = 0\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("taal = 1"), std::string::npos) << kept;

    const run_result again = run_script(to_menu + "dump\n");
    ASSERT_EQ(again.status, 0) << again.err;
    const auto lines = dumps(again.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["muziek"], false);
    EXPECT_EQ(lines[0]["effecten"], false);
    EXPECT_EQ(lines[0]["music"]["starts"], 1) << "the music is still started once, held";
}

}  // namespace
}  // namespace blokkelo::e2e
