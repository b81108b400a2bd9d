// The parental gate: questions, answers, its log, the race of a right tap after a wrong one,
// and the language choice it ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game_fixture.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"

namespace blokkelo {
namespace {

// Starts each test on the menu with an empty log, so start-up lines do not get into the
// comparisons. open() comes first, then until_buttons(), and only then can button_with() find an
// answer.
class gate_test : public testing::game_test {
protected:
    gate_test() {
        launch();
        w.log().clear();
    }
    parental_gate& gate() {
        parental_gate* g = w.first<parental_gate>();
        EXPECT_NE(g, nullptr) << "no gate open";
        return *g;
    }
    void open() {
        const but_taal* b = w.first<but_taal>();
        tap(b->x, b->y);
    }
    // Runs frames until the four answer buttons stand; returns the frames it took.
    int until_buttons(int limit = 200) {
        int n = 0;
        // The limit makes a gate that never shows its buttons end in a failed check instead of an
        // endless loop.
        while (w.count<antwoord_gate>() < 4 && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    antwoord_gate* button_with(bool right) {
        antwoord_gate* found = nullptr;
        w.each<antwoord_gate>([&](antwoord_gate& b) {
            // With answer 36, a button showing 42 gives false for the inner comparison, so it is
            // picked when right is false.
            if ((b.idd == gate().antwoord) == right && !found) found = &b;
        });
        return found;
    }
    // Presses the button and lets go: the click comes on the frame after `up`.
    void press_and_release(const entity& b) {
        down(b.x, b.y);
        frames(2);
        up();
        frames(1);
    }
    // Checks that the gate is in one of its two states and not in a mixture. tekst 0 is the
    // question, with answer buttons and no flags; otherwise it is the language choice, with five
    // flags and no answers. A closed gate passes at once.
    void check_invariants(const char* when) {
        const auto answers = w.count<antwoord_gate>();
        const auto flags = w.count<select_taal>();
        EXPECT_LE(w.count<parental_gate>(), 1u) << when;
        if (!w.exists<parental_gate>()) return;
        if (gate().tekst == 0) {
            // An upper bound only, because there are no answer buttons during the pop-in or
            // between two questions.
            EXPECT_LE(answers, 4u) << when;
            EXPECT_EQ(flags, 0u) << when;
        } else {
            EXPECT_EQ(answers, 0u) << when << ": no answer button under the language choice";
            EXPECT_EQ(flags, 5u) << when;
            w.each<select_taal>([&](select_taal& s) {
                EXPECT_GE(s.idd, 1) << when;
                EXPECT_LE(s.idd, 5) << when;
            });
        }
    }
    // Reads the file from disk on every call, so the checks see what was really stored and not the
    // value in memory.
    std::string settings_text() const {
        std::ifstream in(data_dir / "blokkelo.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(gate_test, a_question_logs_its_answer_and_each_button_in_creation_order) {
    open();
    w.log().clear();
    const auto& g = gate();
    EXPECT_GE(g.getal1, 3);
    EXPECT_LE(g.getal1, 9);
    // For 6 x 7 the right answer is 42, and the wrong ones are 6 x 8 = 48, 6 x 6 = 36 and 7 x 7 =
    // 49.
    EXPECT_EQ(g.antwoord, g.getal1 * g.getal2);
    EXPECT_EQ(g.antwoord1, g.getal1 * (g.getal2 + 1));
    EXPECT_EQ(g.antwoord2, g.getal1 * (g.getal2 - 1));
    EXPECT_EQ(g.antwoord3, (g.getal1 + 1) * g.getal2);
    const int waited = until_buttons();
    // Counting starts only after open() has returned, which is why the bound lies a little under
    // 60.
    EXPECT_GE(waited, 58) << "the buttons come only after the 60-frame pop-in";
    std::vector<std::string> want{"Start alarm1 game1: " + std::to_string(g.antwoord)};
    std::vector<int> offered;
    // The buttons are visited in creation order, so the expected lines follow the order in which
    // the buttons wrote theirs.
    w.each<antwoord_gate>([&](antwoord_gate& b) {
        want.push_back("Nummer: " + std::to_string(b.number));
        want.push_back("Antwoord:" + std::to_string(b.idd));
        offered.push_back(b.idd);
    });
    EXPECT_EQ(w.log().lines(), want);
    std::vector<int> values{g.antwoord, g.antwoord1, g.antwoord2, g.antwoord3};
    // Both lists are sorted because the values are dealt to the buttons at random.
    std::sort(values.begin(), values.end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, values) << "the four values, shuffled";
    // Each wrong value changes one factor by one, so it cannot equal the right answer while both
    // factors are above zero.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), g.antwoord), 1)
        << "the right answer is offered exactly once";
}

TEST_F(gate_test, the_gate_draws_dimming_card_and_english_texts_scaled_by_its_pop_in) {
    open();
    // Ten frames stop partway through the pop-in, where the scale is not yet settled and a part
    // drawn without it would show.
    frames(10);
    backend.record(true);
    frames(1);
    const parental_gate& g = gate();
    ASSERT_GT(g.escale, 0);
    // The dimming grows with the card: at scale 0.5 the factor is 0.7, at full size 0.4.
    expect_darkened_under(backend.calls(), spr_parental_gate, 1 - 0.6 * g.escale);
    std::vector<std::string> texts;
    for (const auto& c : backend.calls()) {
        if (c.what == draw_call::type::sprite && c.id == spr_parental_gate) {
            EXPECT_DOUBLE_EQ(c.x2, g.escale);
            EXPECT_DOUBLE_EQ(c.x, 960);
        }
        // Black picks out the gate's own texts, since the menu's title behind it is white.
        if (c.what == draw_call::type::text && c.c == palette::black) {
            texts.push_back(c.text);
            EXPECT_DOUBLE_EQ(c.scale, g.escale);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Parental-Gate", "What's the right answer?",
                         std::to_string(g.getal1) + " x " + std::to_string(g.getal2) + " ="}));
}

TEST_F(gate_test, a_wrong_answer_replaces_the_question_five_then_five_frames_later) {
    open();
    until_buttons();
    const antwoord_gate* wrong = button_with(false);
    ASSERT_NE(wrong, nullptr);
    w.log().clear();
    press_and_release(*wrong);  // clicked in this frame: timer 2 in five
    // Counted from the click, the old buttons still stand at frame 4, go at frame 5, and the new
    // ones come at frame 10. The pop-in is not repeated.
    frames(4);
    EXPECT_EQ(w.count<antwoord_gate>(), 4u) << "the buttons stay until the replacement";
    frames(1);
    EXPECT_EQ(w.count<antwoord_gate>(), 0u) << "the buttons go five frames after the tap";
    const int g1 = gate().getal1;
    const int g2 = gate().getal2;
    EXPECT_EQ(gate().antwoord, g1 * g2) << "the new question is drawn at once";
    frames(4);
    EXPECT_EQ(w.count<antwoord_gate>(), 0u);
    frames(1);
    EXPECT_EQ(w.count<antwoord_gate>(), 4u) << "its buttons come five frames later";
    // The log was emptied before the tap, so this being its first line shows that a wrong answer
    // writes nothing itself.
    EXPECT_EQ(w.log().lines().front(), "Start alarm1 game1: " + std::to_string(g1 * g2));
}

TEST_F(gate_test, wrong_taps_within_five_frames_postpone_the_replacement) {
    open();
    until_buttons();
    antwoord_gate* wrong = button_with(false);
    press_and_release(*wrong);
    press_and_release(*wrong);  // three frames after the first click
    // The second click came 3 frames after the first, so this is frame 6, past the first deadline
    // of 5. The new deadline is 3 + 5 = 8.
    frames(3);
    EXPECT_EQ(w.count<antwoord_gate>(), 4u) << "the second wrong tap re-arms the replacement";
    frames(2);
    EXPECT_EQ(w.count<antwoord_gate>(), 0u);
}

TEST_F(gate_test, with_equal_factors_two_buttons_show_the_same_wrong_value) {
    open();
    until_buttons();
    parental_gate& g = gate();
    // Put an equal-factor question on the buttons, as a pick of (6, 6) would.
    g.getal1 = g.getal2 = 6;
    g.antwoord = 36;
    // 6 x 7 and 7 x 6 are both 42, so two of the wrong values coincide.
    g.antwoord1 = g.antwoord3 = 42;
    g.antwoord2 = 30;
    const std::vector<int> values{36, 42, 30, 42};
    std::size_t i = 0;
    // The values are dealt in creation order and fit exactly four buttons, which until_buttons()
    // has waited for. Button number 4 gets the second 42.
    w.each<antwoord_gate>([&](antwoord_gate& b) { b.idd = values[i++]; });
    int right = 0;
    w.each<antwoord_gate>([&](antwoord_gate& b) { right += b.idd == g.antwoord; });
    EXPECT_EQ(right, 1);
    antwoord_gate* second_42 = nullptr;
    w.each<antwoord_gate>([&](antwoord_gate& b) {
        if (b.number == 4) second_42 = &b;
    });
    press_and_release(*second_42);
    // tekst would be 1 if the tap had been taken as right.
    EXPECT_EQ(gate().tekst, 0) << "either copy of the equal wrong value is wrong";
    frames(5);
    EXPECT_EQ(w.count<antwoord_gate>(), 0u);
}

// A right tap 1 to 4 frames after a wrong one: the pending replacement must not destroy the
// language choice or pick a new question under it.
class gate_race : public ::testing::WithParamInterface<int>, public gate_test {};

TEST_P(gate_race, a_right_tap_soon_after_a_wrong_one_keeps_the_language_choice_whole) {
    open();
    until_buttons();
    antwoord_gate* wrong = button_with(false);
    antwoord_gate* right = button_with(true);
    // The clicks as the buttons' own updates make them, `gap` frames apart.
    wrong->handle_button_click();
    const int gap = GetParam();
    // Every gap is shorter than the five frames of the replacement timer, so the right tap arrives
    // while that timer still runs.
    frames(gap);
    ASSERT_EQ(w.count<antwoord_gate>(), 4u) << "the replacement must still be pending";
    right->handle_button_click();
    const parental_gate& g = gate();
    // The switch to the language choice happens inside the click itself, before another frame
    // runs.
    ASSERT_EQ(g.tekst, 1);
    const int g1 = g.getal1;
    const int g2 = g.getal2;
    // Sixty frames reach well past the pending replacement and the five frames after which new
    // buttons would follow. The state is checked in each frame, so a brief mixture is caught too.
    for (int f = 1; f <= 60; ++f) {
        frames(1);
        check_invariants(("frame " + std::to_string(f) + " after the right tap").c_str());
        EXPECT_EQ(g.getal1, g1) << "no new question under the language choice";
        EXPECT_EQ(g.getal2, g2);
    }
}

INSTANTIATE_TEST_SUITE_P(gaps, gate_race, ::testing::Values(1, 2, 3, 4));

TEST_F(gate_test, the_right_answer_shows_five_flags_at_once_and_a_flag_sets_and_stores_it) {
    open();
    until_buttons();
    w.log().clear();
    press_and_release(*button_with(true));
    // The flags are created within the click, so their lines follow "Goed" at once and in the
    // order 1 to 5.
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"Goed", "Taal: 1", "Taal: 2", "Taal: 3",
                                                         "Taal: 4", "Taal: 5"}));
    check_invariants("after the right tap");
    std::vector<double> xs;
    w.each<select_taal>([&](select_taal& s) {
        // Taken relative to the gate, the flags stand 270 apart around its centre: flag 1 at -540,
        // flag 3 at 0.
        xs.push_back(s.x - gate().x);
        EXPECT_DOUBLE_EQ(s.escale, 1) << "flags come at full size";
        EXPECT_DOUBLE_EQ(s.y, gate().y + 180);
    });
    EXPECT_EQ(xs, (std::vector<double>{-540, -270, 0, 270, 540}));

    select_taal* german = nullptr;
    w.each<select_taal>([&](select_taal& s) {
        if (s.idd == 5) german = &s;
    });
    press_and_release(*german);
    // The flag's number less one is stored: 5 becomes 4, both in memory and in the file.
    EXPECT_EQ(globals(w).taal, 4);
    EXPECT_FALSE(w.exists<parental_gate>());
    EXPECT_FALSE(w.exists<select_taal>());
    EXPECT_NE(settings_text().find("taal = 4"), std::string::npos) << settings_text();
}

TEST_F(gate_test, choosing_the_language_in_use_still_writes_the_file) {
    // With the file gone beforehand, its contents afterwards can only come from this choice.
    // Removing a file that is not there is no error.
    std::filesystem::remove(data_dir / "blokkelo.ini");
    open();
    until_buttons();
    press_and_release(*button_with(true));
    press_and_release(*w.first<select_taal>());  // Dutch, already in use
    EXPECT_EQ(globals(w).taal, 0);
    EXPECT_NE(settings_text().find("taal = 0"), std::string::npos) << settings_text();
}

TEST(gate_seed, a_fixed_seed_repeats_the_questions) {
    // Builds a complete world of its own on each call, so two calls share nothing but the seed.
    auto first_question = [](std::uint64_t seed) {
        null_backend b;
        world w(b);
        const auto dir = std::filesystem::temp_directory_path() /
                         ("blokkelo_gate_seed_" + std::to_string(::getpid()));
        w.set_data_dir(dir.string());
        // The seed is fixed before the game is installed, so random picks made during start-up
        // repeat as well.
        w.rng().fix_seed(seed);
        install_game(w);
        // Steps until the menu is reached, with 300 frames as a limit.
        for (int i = 0; i < 300 && w.screen_name() != screen::rm_menu; ++i) w.step();
        // The gate is created directly instead of by a tap. It picks its question on creation, so
        // the factors can be read without another step.
        auto& g = w.create<parental_gate>(960, 540, -1500);
        const auto question = std::make_pair(g.getal1, g.getal2);
        std::filesystem::remove_all(dir);
        return question;
    };
    EXPECT_EQ(first_question(11), first_question(11));
}

}  // namespace
}  // namespace blokkelo
