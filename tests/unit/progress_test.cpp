// What a device keeps for a child and a parent: the stars for solved puzzles (when a number is
// kept, how the stored list is read, what a restart finds, the star on the tile) and the
// parent's music and sounds switches on the gate's language card.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "file_bytes.hpp"
#include "game/art.hpp"
#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/tut_screen.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"
#include "screens/selection.hpp"
#include "screens/settings.hpp"
#include "screens/sound_switches.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;
using test_support::read_all;
using test_support::write_bytes;

// One settings value as it stands in the file, and the numbers parse_solved must make of it.
// PrintTo has a failing case print its name in place of the struct's raw bytes.
struct list_case {
    std::string name;
    std::string stored;
    std::vector<int> read;
    friend void PrintTo(const list_case& c, std::ostream* os) { *os << c.name; }
};

class stored_list : public ::testing::TestWithParam<list_case> {};

// The lists are compared as vectors, so order and repeats count: "30,4,1,4,30" must come back as
// 1, 4, 30 and nothing else.
TEST_P(stored_list, reads_the_numbers_1_to_30_ascending_and_each_once) {
    EXPECT_EQ(parse_solved(GetParam().stored), GetParam().read) << '"' << GetParam().stored << '"';
}

// Only a comma separates items, and an item that is not wholly a plain number is dropped whole,
// never read in part: "3a" gives no 3, and "1;2 3,8" has the items "1;2 3" and "8", so just 8 is
// left. The twenty-digit numbers do not fit in 64 bits; they must be dropped without wrapping into
// the range or spoiling the 2 between them.
INSTANTIATE_TEST_SUITE_P(
    lists, stored_list,
    ::testing::Values(
        list_case{"empty", "", {}}, list_case{"as_the_game_writes_it", "1,4,30", {1, 4, 30}},
        list_case{"out_of_order_and_twice", "30,4,1,4,30", {1, 4, 30}},
        list_case{"spaces_around_the_numbers", " 4 , 1", {1, 4}},
        list_case{"tabs_around_the_numbers", "\t7,\t12 ", {7, 12}},
        list_case{"words_twice_and_outside_1_to_30", "x,3,3,31,0,-2", {3}},
        list_case{"an_empty_item", "1,,2", {1, 2}},
        list_case{"not_whole_numbers", "3a,4.5,+6,2e1,#,9", {9}},
        list_case{"other_separators_are_one_item", "1;2 3,8", {8}},
        list_case{"nothing_but_commas", ",,,", {}},
        list_case{"too_big_for_a_number", "99999999999999999999,2,-99999999999999999999", {2}}),
    test_support::by_name());

// Writer and reader must agree, since each solved puzzle reads the stored list and writes it
// again. An empty list becomes empty text, which the reader takes back as no numbers.
TEST(stored_list, is_written_back_the_way_it_reads) {
    EXPECT_EQ(solved_text({1, 4, 30}), "1,4,30");
    EXPECT_EQ(solved_text({}), "");
    EXPECT_EQ(parse_solved(solved_text({2, 3, 29})), (std::vector<int>{2, 3, 29}));
}

class progress_test : public testing::game_test {
protected:
    // The tests read this file straight from disk, so they check what a next start would find and
    // not just what the running game holds in memory.
    fs::path file() const { return data_dir / "blokkelo.ini"; }
    // Runs frames until the popup appears; false when it never does.
    bool until_popup(int limit = 60) {
        // The popup is looked for before each frame, so none runs once it is there. The question
        // is asked again after the loop because the popup may come on the very last frame allowed.
        for (int i = 0; i < limit && !w.exists<popup_gehaald>(); ++i) frames(1);
        return w.exists<popup_gehaald>();
    }
    // Takes the list from the world's JSON dump and not from the globals, so a test can check that
    // the two agree.
    std::vector<int> dumped_solved() const {
        return nlohmann::json::parse(w.dump_json())["solved"].get<std::vector<int>>();
    }
};

TEST_F(progress_test, a_solved_board_puzzle_is_kept_the_moment_its_popup_appears) {
    launch();
    // start_puzzle counts from 0 and solve_board takes the puzzle's own number from 1, so 2 here
    // and 3 below are the same puzzle.
    start_puzzle(2);  // puzzle 3
    solve_board(3);
    // The loop is written out instead of calling until_popup because every frame before the popup
    // is checked too: neither the memory nor the file may hold the puzzle yet. The checks come
    // before the frame is run, so the frame that brings the popup is not counted as one before it.
    for (int i = 0; i < 60 && !w.exists<popup_gehaald>(); ++i) {
        EXPECT_TRUE(globals(w).opgelost.empty()) << "kept before the popup, on frame " << i;
        EXPECT_EQ(read_all(file()).find("opgelost"), std::string::npos) << read_all(file());
        frames(1);
    }
    ASSERT_TRUE(w.exists<popup_gehaald>());
    EXPECT_EQ(globals(w).opgelost, (std::vector<int>{3}));
    EXPECT_EQ(dumped_solved(), (std::vector<int>{3}));
    const std::string text = read_all(file());
    EXPECT_NE(text.find("[Voortgang]"), std::string::npos) << text;
    EXPECT_NE(text.find("opgelost = 3"), std::string::npos) << text;
    EXPECT_NE(text.find("taal = 0"), std::string::npos) << "the language stays: " << text;
}

TEST_F(progress_test, a_random_puzzle_from_the_surprise_card_counts_too) {
    launch();
    start_puzzle(puzzel_random);
    // The number is drawn when the puzzle starts, so it can only be asked for after start_puzzle.
    // It is an ordinary puzzle number and must be stored as one.
    const int code = the<game_control>().code;
    solve_board(code);
    ASSERT_TRUE(until_popup());
    EXPECT_EQ(globals(w).opgelost, (std::vector<int>{code}));
    EXPECT_NE(read_all(file()).find("opgelost = " + std::to_string(code)), std::string::npos);
}

TEST_F(progress_test, the_tutorial_keeps_no_progress) {
    launch();
    // Read after the launch, so whatever the start itself writes is already in the text that the
    // end is compared with.
    const std::string before = read_all(file());
    // The frame after the request lets the screen change happen; the tutorial's controller and
    // squares are looked up after it.
    w.goto_screen(screen::rm_tut);
    frames(1);
    const int code = the<tut_control>().code;
    // Solves the tutorial by setting every square to the bit its code asks for at that index,
    // without any taps.
    w.each<vierkant>([&](vierkant& v) { v.set = tutorial_bit(code, v.idd) ? 1 : 0; });
    ASSERT_TRUE(until_popup());
    // A few frames more, so that a write coming after the popup would be caught as well.
    frames(5);
    EXPECT_TRUE(globals(w).opgelost.empty());
    EXPECT_EQ(read_all(file()), before) << "the tutorial wrote to the settings file";
}

TEST_F(progress_test, a_malformed_list_is_read_tolerantly_and_rewritten_with_every_other_byte) {
    // Everything around the value that a rewrite could disturb: a comment, Windows line endings,
    // another key in the same section and a section the game does not know. Because head and tail
    // are compared whole, a change to one byte of them fails the test.
    const std::string head = "; my notes\r\n[Taal]\r\ntaal = 1\r\n[Voortgang]\r\nopgelost = ";
    const std::string tail = "\r\nlater = yes\r\n[Other]\r\nk=v\r\n";
    // Of these items 30 and 4 count. The word, the second 4, the 0 and the 31 are passed over,
    // which leaves 4, 30 in memory.
    write_bytes(file(), head + "30, x,4,4,0,31" + tail);
    launch();
    EXPECT_EQ(globals(w).opgelost, (std::vector<int>{4, 30}));

    start_puzzle(2);
    solve_board(3);
    ASSERT_TRUE(until_popup());
    // Adding 3 to the 4 and 30 that were read replaces the whole value, so the stray items go and
    // the list is in order again.
    EXPECT_EQ(read_all(file()), head + "3,4,30" + tail);

    // A new start on the same device finds the three and stars their tiles, and no other.
    null_backend b2{1920, 1080};
    // The second world has its own backend and audio and shares just the data folder with the
    // first, so any star it shows must have come from the file.
    world w2{b2};
    null_audio a2;
    w2.set_data_dir(data_dir.string());
    w2.set_audio(&a2);
    install_game(w2);
    // Steps through the splashes to the menu. The limit keeps a start that never gets there from
    // hanging the test.
    for (int i = 0; i < 2000 && w2.screen_name() != screen::rm_menu; ++i) w2.step();
    EXPECT_EQ(globals(w2).opgelost, (std::vector<int>{3, 4, 30}));
    w2.goto_screen(screen::rm_menu2);
    w2.step();
    std::vector<int> starred;
    w2.each<but_menu2>([&](but_menu2& t) {
        // A tile's idd counts from 0 and puzzles from 1: the tile with idd 2 is puzzle 3.
        if (t.opgelost == 1) starred.push_back(t.idd + 1);
    });
    EXPECT_EQ(starred, (std::vector<int>{3, 4, 30}));
}

TEST_F(progress_test, numbers_another_game_kept_meanwhile_are_not_lost) {
    launch();
    // Written after the launch, so the running game knows nothing of the 7. It survives only if
    // the file is read again just before puzzle 1 is added; writing the list from memory would
    // leave "1" alone.
    write_bytes(file(), "[Taal]\ntaal = 0\n[Voortgang]\nopgelost = 7\n");
    start_puzzle(0);
    solve_board(1);
    ASSERT_TRUE(until_popup());
    EXPECT_EQ(globals(w).opgelost, (std::vector<int>{1, 7}));
    EXPECT_EQ(read_all(file()), "[Taal]\ntaal = 0\n[Voortgang]\nopgelost = 1,7\n");
}

TEST_F(progress_test, a_folder_that_cannot_be_written_keeps_the_star_for_this_run) {
    launch();
    fs::remove(file());
    // A folder at the path cannot be opened as a file for writing, even by a user whom file
    // permissions would not stop. The puzzle must then still count in memory.
    fs::create_directory(file());  // a folder where the file should be
    start_puzzle(4);
    solve_board(5);
    ASSERT_TRUE(until_popup());
    EXPECT_EQ(globals(w).opgelost, (std::vector<int>{5}));
    EXPECT_TRUE(fs::is_directory(file())) << "what stands at the path is left alone";
}

// The star stands on the top right corner of a solved puzzle's tile, on top of it, and is
// pressed with it.
TEST_F(progress_test, only_a_solved_tile_wears_a_star_on_its_corner_pressed_with_it) {
    // Must be in place before the launch, which is when the list is read. Puzzle 2 is the tile
    // with idd 1, looked for below.
    write_bytes(file(), "[Voortgang]\nopgelost = 2\n");
    launch();
    w.goto_screen(screen::rm_menu2);
    frames(1);
    but_menu2* second = nullptr;
    w.each<but_menu2>([&](but_menu2& t) {
        if (t.idd == 1) second = &t;
    });
    ASSERT_NE(second, nullptr);
    // The tile's x is a place in the room, while a finger comes down on the display, so the
    // strip's sideways scroll is taken off. The strip does not scroll up or down, so y is used as
    // it is.
    down(second->x - w.view().x, second->y);
    frames(4);
    ASSERT_LT(second->escale, 1) << "the tile should be pressed";
    // Recording starts once the tile has shrunk under the finger, so the frame looked through is
    // one with the tile and its star both pressed.
    backend.record(true);
    frames(1);
    int stars = 0;
    bool tile_drawn = false;
    // The calls come in the order they were drawn, so having met the tile's picture before the
    // star proves that the star lies on top.
    for (const draw_call& c : backend.calls()) {
        if (c.what != draw_call::type::sprite) continue;
        if (c.id == spr_but_menu2 && c.frame == 1) tile_drawn = true;
        if (c.id != spr_ster) continue;
        ++stars;
        EXPECT_TRUE(tile_drawn) << "the star is drawn over its tile";
        const double s = second->escale;
        EXPECT_DOUBLE_EQ(c.x2, s) << "the star is pressed with its tile";
        // Both sizes shrink with the press, so the corner is measured on the pressed tile. For a
        // tile 400 wide and a star 80 wide at full size, the star's centre must be more than 100
        // and at most 160 to the right of the tile's centre. Above it the same holds with the sign
        // turned, as y grows downwards.
        const double half_tile_w = w.sprite(spr_but_menu2).width / 2 * s;
        const double half_tile_h = w.sprite(spr_but_menu2).height / 2 * s;
        const double half_star = w.sprite(spr_ster).width / 2 * s;
        EXPECT_GT(c.x, second->x + half_tile_w / 2) << "in the tile's right quarter";
        EXPECT_LE(c.x + half_star, second->x + half_tile_w) << "inside the tile";
        EXPECT_LT(c.y, second->y - half_tile_h / 2) << "in the tile's top quarter";
        EXPECT_GE(c.y - half_star, second->y - half_tile_h) << "inside the tile";
    }
    EXPECT_EQ(stars, 1) << "one star, for puzzle 2 only";
}

// ---- the parent's switches --------------------------------------------------------------

class switches_test : public testing::game_test {
protected:
    fs::path file() const { return data_dir / "blokkelo.ini"; }
    // From the menu through the gate's question to its language card.
    void open_language_card() {
        // The steps check themselves with ASSERT, which works only in a function returning void
        // and leaves just this function, not the test that called it.
        const but_taal* flag = w.first<but_taal>();
        ASSERT_NE(flag, nullptr);
        tap(flag->x, flag->y);
        // The answers do not appear at once, and the right one can be picked only when all four
        // stand there.
        for (int i = 0; i < 200 && w.count<antwoord_gate>() < 4; ++i) frames(1);
        ASSERT_EQ(w.count<antwoord_gate>(), 4u) << "the gate never offered its answers";
        // The gate holds the idd of the right answer, so the button is found by that idd, whatever
        // the question was.
        const int right = the<parental_gate>().antwoord;
        antwoord_gate* button = nullptr;
        w.each<antwoord_gate>([&](antwoord_gate& b) {
            if (b.idd == right) button = &b;
        });
        ASSERT_NE(button, nullptr);
        tap(button->x, button->y);
        ASSERT_EQ(the<parental_gate>().tekst, 1) << "the right answer did not open the card";
    }
    // Taps the flag whose idd is `idd`, which closes the gate.
    void choose_language(int idd) {
        // A flag's idd counts from 1 and the stored language from 0: flag 2 sets taal to 1.
        const select_taal* flag = nullptr;
        w.each<select_taal>([&](select_taal& f) {
            if (f.idd == idd) flag = &f;
        });
        ASSERT_NE(flag, nullptr);
        tap(flag->x, flag->y);
    }
    template <class T>
    void flip() {
        // A tap turns the switch over from whatever it was; a test that needs a given state must
        // know the present one.
        T& s = the<T>();
        tap(s.x, s.y);
    }
    // The frame the switch drew itself with on the latest frame: 0 on, 1 off.
    template <class T>
    int drawn_frame(int sprite) {
        // Runs one frame of the game to have something to look at, and records just that one. The
        // answer is -1 when the sprite was not drawn at all, so a missing switch cannot pass for
        // one that is on.
        backend.record(true);
        frames(1);
        backend.record(false);
        int shown = -1;
        for (const draw_call& c : backend.calls())
            if (c.what == draw_call::type::sprite && c.id == sprite) shown = c.frame;
        return shown;
    }
};

// Nothing of the card is under a switch: not its two lines of text, not a flag, and both stand
// on the card itself. A tap on either leaves the gate open, as only a language closes it.
TEST_F(switches_test, the_switches_stand_on_the_language_card_clear_of_its_text_and_flags) {
    launch();
    const but_taal* flag = w.first<but_taal>();
    tap(flag->x, flag->y);
    EXPECT_FALSE(w.exists<but_muziek>()) << "the switches show before the question is answered";
    open_language_card();
    ASSERT_TRUE(w.exists<but_muziek>());
    ASSERT_TRUE(w.exists<but_effecten>());
    const parental_gate& gate = the<parental_gate>();
    // The comparisons are strict, so boxes that merely touch do not meet: one from 0 to 10 and one
    // from 10 to 20 are clear of each other.
    struct box {
        double l, t, r, b;
        bool meets(const box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
    };
    // Objects and text are placed by their centre, so half the size goes to each side.
    auto around = [](double x, double y, double width, double height) {
        return box{x - width / 2, y - height / 2, x + width / 2, y + height / 2};
    };
    const auto& card = w.sprite(spr_parental_gate);
    const box on_card = around(gate.x, gate.y, card.width, card.height);
    // The title and the line under it, measured in their own fonts at 350 and 200 above the card's
    // centre. These places and words repeat what the card draws, and must change along with it.
    std::vector<box> card_parts{
        around(gate.x, gate.y - 350, w.text_width(fnt_titel, "Parental-Gate"),
               w.line_height(fnt_titel)),
        around(gate.x, gate.y - 200, w.text_width(fnt_text_tut, "Choose your language."),
               w.line_height(fnt_text_tut))};
    w.each<select_taal>([&](select_taal& f) {
        const auto& s = w.sprite(spr_select_taal);
        card_parts.push_back(around(f.x, f.y, s.width, s.height));
    });
    std::vector<box> switches;
    // Taking the base class lets one check serve both switches; the sprite is passed along for its
    // size. The box is kept so that the two can be compared with each other afterwards.
    auto place = [&](const sound_switch& s, int sprite) {
        const box b = around(s.x, s.y, w.sprite(sprite).width, w.sprite(sprite).height);
        EXPECT_GE(b.l, on_card.l);
        EXPECT_LE(b.r, on_card.r);
        EXPECT_GE(b.t, on_card.t);
        EXPECT_LE(b.b, on_card.b);
        for (const box& part : card_parts)
            EXPECT_FALSE(b.meets(part)) << s.kind() << " lies over a part of the card";
        EXPECT_GE(w.sprite(sprite).width, 128) << "smaller than a child's finger";
        switches.push_back(b);
    };
    place(the<but_muziek>(), spr_but_muziek);
    place(the<but_effecten>(), spr_but_effecten);
    EXPECT_FALSE(switches[0].meets(switches[1])) << "the two switches overlap";

    // Both are tapped while the card is open, and all five flags must still be there afterwards: a
    // switch may not count as a choice of language.
    flip<but_muziek>();
    flip<but_effecten>();
    EXPECT_TRUE(w.exists<parental_gate>()) << "a switch closed the gate";
    EXPECT_EQ(w.count<select_taal>(), 5u);
    choose_language(2);
    EXPECT_FALSE(w.exists<parental_gate>()) << "a language still closes the gate";
    EXPECT_FALSE(w.exists<but_muziek>()) << "the switches outlive their card";
    EXPECT_FALSE(w.exists<but_effecten>());
    EXPECT_EQ(globals(w).taal, 1);
}

// Off holds the one track where it is and shows a struck-through note; on lets it go on from
// there. The track is asked for once, at start-up, whatever the switch does.
TEST_F(switches_test, the_music_switch_holds_the_music_in_place_and_never_restarts_it) {
    launch();
    open_language_card();
    ASSERT_FALSE(audio.paused());
    // Drawing is checked apart from the setting and the audio, since each of the three could be
    // right while another is not.
    EXPECT_EQ(drawn_frame<but_muziek>(spr_but_muziek), 0);

    flip<but_muziek>();
    EXPECT_FALSE(globals(w).muziek);
    EXPECT_TRUE(audio.paused()) << "the music plays on with its switch off";
    EXPECT_TRUE(globals(w).effecten) << "the music switch turned the sounds off";
    EXPECT_EQ(drawn_frame<but_muziek>(spr_but_muziek), 1);
    EXPECT_EQ(drawn_frame<but_effecten>(spr_but_effecten), 0);
    // The file is read right after the tap, with the card still open: the choice is stored by the
    // switch itself and does not wait for a language to be chosen.
    EXPECT_NE(read_all(file()).find("muziek = 0"), std::string::npos) << read_all(file());

    flip<but_muziek>();
    EXPECT_TRUE(globals(w).muziek);
    EXPECT_FALSE(audio.paused()) << "the music did not come back";
    EXPECT_NE(read_all(file()).find("muziek = 1"), std::string::npos) << read_all(file());
    // Playing the track anew would also leave the audio unpaused, so the number of requests is
    // what tells going on from starting over.
    EXPECT_EQ(audio.requests().size(), 1u) << "the switch started the music over";
    EXPECT_EQ(w.music().starts, 1);
}

TEST_F(switches_test, the_sounds_switch_turns_the_sounds_off_and_leaves_the_music_playing) {
    launch();
    open_language_card();
    flip<but_effecten>();
    EXPECT_FALSE(globals(w).effecten);
    EXPECT_TRUE(globals(w).muziek);
    EXPECT_FALSE(audio.paused()) << "the sounds switch held the music";
    EXPECT_EQ(drawn_frame<but_effecten>(spr_but_effecten), 1);
    EXPECT_NE(read_all(file()).find("effecten = 0"), std::string::npos) << read_all(file());
    // The two settings are separate in the dump as well: sounds off, music still on.
    const auto dump = nlohmann::json::parse(w.dump_json());
    EXPECT_EQ(dump["effecten"], false);
    EXPECT_EQ(dump["muziek"], true);
}

// Being away (minimised, in the background) and the switch each hold the music on their own:
// coming back never lets music play that the parent has switched off.
struct away_case {
    std::string name;
    std::string steps;  // o switch off, n switch on, a away, b back
    friend void PrintTo(const away_case& c, std::ostream* os) { *os << c.name; }
};

class music_and_away : public switches_test, public ::testing::WithParamInterface<away_case> {};

TEST_P(music_and_away, the_music_plays_only_while_switched_on_and_not_away) {
    launch();
    open_language_card();
    // A small model of what should be, kept beside the game: the switch and being away are two
    // reasons to hold the music, and either is enough. In "oabn" the music stops at o, stays held
    // through a and b because the switch is off, and plays again at n.
    bool on = true, away = false;
    for (char step : GetParam().steps) {
        switch (step) {
            case 'o':
            case 'n':
                // Guards the table of cases: a sequence that taps a switch while away is a mistake
                // in the case, not in the game.
                ASSERT_FALSE(away) << "a switch is tapped only while the game is shown";
                // A tap only turns the switch over, so it is made just when the letter asks for
                // the other state.
                if (on != (step == 'n')) flip<but_muziek>();
                on = step == 'n';
                break;
            case 'a':
                w.suspend();
                away = true;
                break;
            case 'b':
                w.resume();
                away = false;
                break;
        }
        // Checked after every step and not only at the end, so music that plays for a moment in
        // the middle of a sequence is found too.
        EXPECT_EQ(audio.paused(), !on || away) << "after '" << step << "' of " << GetParam().steps;
    }
    EXPECT_EQ(audio.requests().size(), 1u) << "the music was started over";
}

// The cases with o before a and b are the ones that matter most: there, coming back must not undo
// the switch. Those with n show that the switch is not stuck off either.
INSTANTIATE_TEST_SUITE_P(sequences, music_and_away,
                         ::testing::Values(away_case{"away_and_back_with_the_music_on", "abab"},
                                           away_case{"off_then_away_and_back_stays_off", "oab"},
                                           away_case{"off_away_back_on_plays", "oabn"},
                                           away_case{"on_again_then_away_and_back_plays", "onab"},
                                           away_case{"off_twice_away_and_back", "oabab"}),
                         test_support::by_name());

// A parent's choice holds for the next start: the music then starts held, not a note of it
// heard, and its switch on lets it play from there.
TEST_F(switches_test, the_switches_are_found_as_they_were_left_after_a_restart) {
    launch();
    open_language_card();
    flip<but_muziek>();
    flip<but_effecten>();

    null_backend b2{1920, 1080};
    // A second start in the same folder; the switches can reach it only through the settings file.
    world w2{b2};
    null_audio a2;
    w2.set_data_dir(data_dir.string());
    w2.set_audio(&a2);
    w2.set_platform(platform::android);
    install_game(w2);
    w2.step();
    EXPECT_FALSE(globals(w2).muziek);
    EXPECT_FALSE(globals(w2).effecten);
    // With its switch off the music is still asked for at start-up, and held. That is why
    // switching it on later needs no second request, as the last lines check.
    ASSERT_EQ(a2.requests().size(), 1u) << "the music was not asked for at start-up";
    EXPECT_TRUE(a2.paused()) << "the music plays at start-up with its switch off";
    const auto dump = nlohmann::json::parse(w2.dump_json());
    EXPECT_EQ(dump["muziek"], false);
    EXPECT_EQ(dump["effecten"], false);

    w2.set_music_on(true);
    EXPECT_FALSE(a2.paused());
    EXPECT_EQ(a2.requests().size(), 1u);
}

struct stored_switch {
    std::string name;
    // The empty text stands for a missing file because the test then writes nothing; it is not the
    // case of an empty file.
    std::string file;  // the settings file's bytes; "" for no file at all
    bool muziek, effecten;
    friend void PrintTo(const stored_switch& c, std::ostream* os) { *os << c.name; }
};

class switch_reading : public switches_test, public ::testing::WithParamInterface<stored_switch> {};

// Only a number that is 0 (cut toward zero, like the language) turns a switch off.
TEST_P(switch_reading, a_missing_or_unreadable_value_leaves_a_switch_on) {
    if (!GetParam().file.empty()) write_bytes(file(), GetParam().file);
    // The reader is called without a launch, so nothing the game does at start-up comes between
    // the stored bytes and the answer.
    const sound_switches read = read_sound_switches(w);
    EXPECT_EQ(read.muziek, GetParam().muziek) << GetParam().file;
    EXPECT_EQ(read.effecten, GetParam().effecten) << GetParam().file;
}

// Cutting toward zero makes 0.6 a 0, so off, while 2 and -1 stay on. 1e999 is beyond a double and
// 0x0 is not taken as a number, so both count as unreadable and leave the switch on. A muziek
// under [Taal] is another key altogether and is not looked at.
INSTANTIATE_TEST_SUITE_P(
    files, switch_reading,
    ::testing::Values(
        stored_switch{"no_file", "", true, true},
        stored_switch{"no_section", "[Taal]\ntaal = 2\n", true, true},
        stored_switch{"as_the_game_writes_them", "[Geluid]\nmuziek = 0\neffecten = 1\n", false,
                      true},
        stored_switch{"spaces_and_a_fraction", "[Geluid]\nmuziek=  0.0 \neffecten = 0.6\n", false,
                      false},
        stored_switch{"words_and_nothing", "[Geluid]\nmuziek = uit\neffecten =\n", true, true},
        stored_switch{"other_numbers", "[Geluid]\nmuziek = 2\neffecten = -1\n", true, true},
        stored_switch{"too_big", "[Geluid]\nmuziek = 1e999\neffecten = 0x0\n", true, true},
        stored_switch{"in_another_section", "[Taal]\nmuziek = 0\n[Geluid]\n", true, true},
        stored_switch{"binary_file", std::string("[Geluid]\nmuziek = 0\n\0\x01", 14), true, true}),
    test_support::by_name());

// The switches and the language write only their own values: a parent's comments, line
// endings, byte-order mark and other sections stay byte for byte.
TEST_F(switches_test, the_switches_change_only_their_own_values_in_the_settings_file) {
    const std::string bom = "\xEF\xBB\xBF";
    // Builds the whole file around the two values that may change, so each step can be compared
    // byte for byte. It has no muziek key, which lets the test see where a new one goes.
    auto text = [&](const std::string& taal, const std::string& sounds) {
        return bom + "; kept by hand\r\n[Taal]\r\ntaal = " + taal +
               "\r\n\r\n[Geluid]\r\n; for the little one\r\neffecten = " + sounds +
               "\r\n[Ander]\r\nx = y\r\n";
    };
    write_bytes(file(), text("3", "1"));
    launch();
    EXPECT_EQ(globals(w).taal, 3);
    open_language_card();
    flip<but_effecten>();
    // The key exists, so only its digit changes from 1 to 0.
    EXPECT_EQ(read_all(file()), text("3", "0"));
    flip<but_muziek>();
    const std::string with_music = text("3", "0");
    const std::string anchor = "effecten = 0\r\n";
    std::string expected = with_music;
    // The new line belongs straight after the last key of [Geluid], before [Ander], and ends as
    // the file's other lines do, with \r\n.
    expected.insert(expected.find(anchor) + anchor.size(), "muziek = 0\r\n");
    EXPECT_EQ(read_all(file()), expected) << "the new key is not added at its section's end";
    choose_language(1);
    // Flag 1 stores language 0. The 8 is the length of "taal = 3", so just that text is swapped
    // and the switches written before it must still be there.
    expected.replace(expected.find("taal = 3"), 8, "taal = 0");
    EXPECT_EQ(read_all(file()), expected);
}

}  // namespace
}  // namespace blokkelo
