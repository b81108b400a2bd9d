// End-to-end: the real binary, headless, driven by scripts; the dump, the log and the PNGs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e_fixture.hpp"
#include "param_names.hpp"
#include "process.hpp"

namespace blokkelo::e2e {
namespace {

// Plays the real binary through scripts and reads the outcome from its JSON dumps, its log and its
// pictures. Most tests hand over a finished script and look at the results after the exit; the
// puzzle test keeps the game running and works out its next taps from the dump it has just read.
// Taps are screen coordinates for the 1920x1080 display that headless() sets along with a fixed
// seed, so moving a button or a cell means changing them here. A last table checks that bad input
// ends the run.
TEST_F(e2e, taps_flip_the_top_left_cell_and_a_slide_off_changes_nothing) {
    auto r = run_script(to_board +
                        "tap 615 105\n"
                        "wait 30\n"
                        "dump\n"
                        "tap 615 105\n"
                        "wait 30\n"
                        "dump\n"
                        "down 615 105\n"
                        "wait 3\n"
                        "move 900 600\n"
                        "wait 2\n"
                        "up\n"
                        "wait 30\n"
                        "dump\n"
                        "shot " +
                        (dir / "board.png").string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["screen"], "rm_game");
    EXPECT_EQ(d[0]["platform"], "android");
    EXPECT_EQ(cell(d[0], 1)["fields"]["set"], 1) << "the first tap colours the cell";
    EXPECT_EQ(cell(d[1], 1)["fields"]["set"], 0) << "the second tap clears it";
    // The pointer is released at 900 600, away from the pressed cell, so the whole board is
    // checked and not just cell 1.
    for (const json& c : of_kind(d[2], "vierkant"))
        EXPECT_EQ(c["fields"]["set"], 0) << "a press that slides off flips nothing";

    std::ifstream png(dir / "board.png", std::ios::binary);
    ASSERT_TRUE(png) << "shot wrote no file";
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), 24);
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    EXPECT_EQ(be32(16), 1920);
    EXPECT_EQ(be32(20), 1080);
}

TEST_F(e2e, dump_lines_go_to_the_dump_file_when_one_is_named) {
    std::ofstream(dir / "script.txt") << "wait 1\ndump\nwait 1\ndump\n";
    const fs::path dump = dir / "dump.jsonl";
    auto r =
        run_game(headless({"--script", (dir / "script.txt").string(), "--dump", dump.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "nothing else is written to standard output";
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    auto d = dumps(text.str());
    ASSERT_EQ(d.size(), 2u);
    // Each "wait 1" runs one frame, so the two dumps carry consecutive frame numbers.
    EXPECT_EQ(d[0]["frame"], 1);
    EXPECT_EQ(d[1]["frame"], 2);
    auto lines = log_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Landscape: Other Resolution") << "the log goes to the --log file";
}

TEST_F(e2e, a_child_solves_the_code_and_the_popup_leads_to_the_next_puzzle) {
    // With "--script -" the game reads commands while it runs. Each read_line() below needs a
    // "dump" sent before it, as that is what produces the line.
    live_game game(headless({"--script", "-"}));
    game.send(to_board + "dump\n");
    json start = json::parse(game.read_line());
    EXPECT_EQ(start["screen"], "rm_game");
    EXPECT_EQ(start["puzzel"], 50) << "the menu's surprise button plays in random mode";
    EXPECT_EQ(start["sounds"], (json{{"played", 1}, {"last", "snd_knop"}}))
        << "the surprise card is pressed with a sound, and the fresh board is silent";
    auto controls = of_kind(start, "game_control");
    ASSERT_EQ(controls.size(), 1u);
    const std::string code = controls[0]["fields"]["tekstcode"];

    std::string taps;
    // decode() turns the code into cell numbers. For example, "2<3>1" skips cells 1 and 2, colours
    // 3, 4 and 5, and skips 6.
    for (int idd : decode(code)) {
        const json& c = cell(start, idd);
        taps += "tap " + std::to_string(c["x"].get<int>()) + " " +
                std::to_string(c["y"].get<int>()) + "\n";
    }
    game.send(taps + "wait 10\ndump\n");
    json solved = json::parse(game.read_line());
    EXPECT_EQ(of_kind(solved, "game_control")[0]["fields"]["totaal"], 120);
    EXPECT_EQ(of_kind(solved, "popup_gehaald").size(), 1u);
    EXPECT_EQ(solved["sounds"]["last"], "snd_gehaald") << "the popup comes with the fanfare";
    // Takes away the button sound already counted in the first dump and the fanfare, leaving the
    // taps and chimes. The count must exceed the number of coloured cells, so at least one chime
    // has to be among them.
    const int taps_and_chimes = solved["sounds"]["played"].get<int>() - 2;
    EXPECT_GT(taps_and_chimes, static_cast<int>(decode(code).size()))
        << "each square pops, and at least the last row chimes";

    // The pop-in uses 60 frames for its curve and runs its follow-up on the 61st, so a wait of 62
    // outlasts it before the popup's button is tapped.
    game.send("wait 62\ntap 1050 861\nwait 2\ndump\n");
    json next = json::parse(game.read_line());
    EXPECT_EQ(next["puzzel"], 50) << "random mode goes on with a new random puzzle";
    const int code_next = of_kind(next, "game_control")[0]["fields"]["code"];
    EXPECT_GE(code_next, 1);
    EXPECT_LE(code_next, 30);
    EXPECT_TRUE(of_kind(next, "popup_gehaald").empty());
    EXPECT_EQ(next["sounds"]["last"], "snd_knop");
    // One more sound than before: the button press, with nothing from the new board.
    EXPECT_EQ(next["sounds"]["played"], solved["sounds"]["played"].get<int>() + 1);
    for (const json& c : of_kind(next, "vierkant")) EXPECT_EQ(c["fields"]["set"], 0);
    // The log is read only after the game has ended, so its last lines are included.
    EXPECT_EQ(game.finish(), 0);

    auto lines = log_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Goed"), 1) << "exactly one success";
}

struct bad_run {
    const char* name;
    std::vector<std::string> args;
    std::string script;  // written to a file and passed with --script when not empty
    std::string error_mentions;
    // GoogleTest calls this to print a case, so a failure shows its name.
    friend void PrintTo(const bad_run& c, std::ostream* os) { *os << c.name; }
};

class bad_input : public e2e, public ::testing::WithParamInterface<bad_run> {};

TEST_P(bad_input, stops_with_one_line_naming_the_problem_and_status_2) {
    std::vector<std::string> args = GetParam().args;
    // Cases with a script get --script added here, after their own arguments; missing_script names
    // its file itself and leaves the script empty.
    if (!GetParam().script.empty()) {
        std::ofstream(dir / "bad.txt") << GetParam().script;
        args.push_back("--script");
        args.push_back((dir / "bad.txt").string());
    }
    auto r = run_game(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().error_mentions), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    runs, bad_input,
    ::testing::Values(
        bad_run{"unknown_option", {"--headless", "--fly"}, "", "--fly"},
        bad_run{"bad_display", {"--headless", "--display", "1920by1080"}, "", "1920by1080"},
        bad_run{"bad_platform", {"--headless", "--platform", "amiga"}, "", "amiga"},
        bad_run{"missing_script", {"--headless", "--script", "/nonexistent/s.txt"}, "", "s.txt"},
        bad_run{"malformed_line", {"--headless"}, "wait 2\ntap 10\n", "line 2"},
        bad_run{"unknown_command", {"--headless"}, "jump 3\n", "jump"}),
    test_support::by_name());

}  // namespace
}  // namespace blokkelo::e2e
