// End-to-end: an adult answers the gate, chooses Spanish, and the next start is Spanish too.
#include <gtest/gtest.h>

#include "e2e_fixture.hpp"

namespace blokkelo::e2e {
namespace {

// Plays the game as a child process and judges it by the JSON it prints. In the gate test each
// send ends in one dump and is followed by one read_line, which keeps commands and answers in
// step. Answers and flags are tapped where the latest dump places them, through tap_at, so the
// test holds no positions for them. The first game must finish before the settings file and the
// log are read and before the second start, which has to find the choice on disk.
std::string tap_at(const json& e) {
    return "tap " + std::to_string(e["x"].get<int>()) + " " + std::to_string(e["y"].get<int>()) +
           "\n";
}

TEST_F(e2e, the_gate_lets_an_adult_choose_spanish_and_the_choice_is_kept) {
    {
        live_game game(headless({"--script", "-"}));
        game.send(to_menu + "dump\n");
        json menu = json::parse(game.read_line());
        ASSERT_EQ(menu["screen"], "rm_menu");
        EXPECT_EQ(menu["taal"], 0);
        EXPECT_EQ(menu["music"],
                  (json{{"track", "snd_background"}, {"loop", true}, {"starts", 1}}));
        EXPECT_EQ(menu["banner"]["state"], "shown");

        game.send("tap 96 96\nwait 70\ndump\n");
        json asked = json::parse(game.read_line());
        auto gates = of_kind(asked, "parental_gate");
        ASSERT_EQ(gates.size(), 1u);
        const json& g = gates[0]["fields"];
        // The sum is a multiplication: with 6 and 7 on the card, antwoord must be 42.
        EXPECT_EQ(g["antwoord"], g["getal1"].get<int>() * g["getal2"].get<int>());
        auto answers = of_kind(asked, "antwoord_gate");
        ASSERT_EQ(answers.size(), 4u);
        // Points into answers, so that list must stay unchanged until the tap is sent. The loop
        // has no break, so the last wrong button wins.
        const json* wrong = nullptr;
        for (const json& a : answers)
            if (a["fields"]["idd"] != g["antwoord"]) wrong = &a;
        ASSERT_NE(wrong, nullptr);

        game.send(tap_at(*wrong) + "wait 12\ndump\n");
        json again = json::parse(game.read_line());
        // Copied, since the list that of_kind returns is not kept here. The first question's
        // numbers and buttons are not used again: the right answer is looked up from this dump.
        const json g2 = of_kind(again, "parental_gate").at(0)["fields"];
        EXPECT_EQ(g2["tekst"], 0) << "a wrong answer asks again";
        const json* right = nullptr;
        auto answers2 = of_kind(again, "antwoord_gate");
        ASSERT_EQ(answers2.size(), 4u) << "the new question has its buttons";
        for (const json& a : answers2)
            if (a["fields"]["idd"] == g2["antwoord"]) right = &a;
        ASSERT_NE(right, nullptr);

        game.send(tap_at(*right) + "dump\n");
        json choice = json::parse(game.read_line());
        EXPECT_EQ(of_kind(choice, "parental_gate")[0]["fields"]["tekst"], 1);
        auto flags = of_kind(choice, "select_taal");
        ASSERT_EQ(flags.size(), 5u);
        const json* spanish = nullptr;
        // One choice goes by three numbers: the flag's idd is 4, taal is 3 in the dump and the
        // settings file, and the log line below says 5.
        for (const json& f : flags)
            if (f["fields"]["idd"] == 4) spanish = &f;
        ASSERT_NE(spanish, nullptr);

        game.send(tap_at(*spanish) + "wait 2\ndump\n");
        json chosen = json::parse(game.read_line());
        EXPECT_EQ(chosen["taal"], 3);
        EXPECT_TRUE(of_kind(chosen, "parental_gate").empty());
        EXPECT_EQ(of_kind(chosen, "titel")[0]["fields"]["tekst"], "Colorea los Bloques");
        EXPECT_EQ(game.finish(), 0);
    }
    std::ifstream in(dir / "blokkelo.ini");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[Taal]"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("taal = 3"), std::string::npos) << text.str();

    auto lines = log_lines();
    // Counted before the second start. The wrong answer must not log this line too, or the count
    // would be 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Goed"), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Taal: 5"), lines.end());

    auto second = run_script(to_menu + "dump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    json menu = dumps(second.out).at(0);
    EXPECT_EQ(menu["taal"], 3) << "the next start reads the choice back";
    EXPECT_EQ(of_kind(menu, "titel")[0]["fields"]["tekst"], "Colorea los Bloques");
}

TEST_F(e2e, the_close_button_ends_a_headless_run_with_status_0) {
    // The dump after the tap is the probe: a game still running after the wait would print a line
    // and fail the check on empty output.
    auto r = run_script(to_menu + "tap 1824 96\nwait 100\ndump\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing runs after the game has ended";
}

}  // namespace
}  // namespace blokkelo::e2e
