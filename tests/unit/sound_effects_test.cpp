// What the child hears: each event asks for its sound once, a refused tap for none, and the
// parent's switch silences them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/globals.hpp"
#include "game/sound_effects.hpp"
#include "game/tut_art.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "puzzle/board_screen.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/tut_screen.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"
#include "screens/selection.hpp"
#include "screens/sound_switches.hpp"

namespace blokkelo {
namespace {

using sounds = std::vector<std::string>;
// Held as std::string so that the expected lists compare directly with what the audio recorded.
const std::string kleur(sound::snd_kleur);
const std::string wis(sound::snd_wis);
const std::string knop(sound::snd_knop);
const std::string rij(sound::snd_rij);
const std::string gehaald(sound::snd_gehaald);
const std::string uitleg(sound::snd_uitleg);

// Board puzzle 1 is played; its first row that has more than one square to colour and at
// least one to leave blank is where the squares are tapped.
constexpr int puzzle = 1;

// Each value needs a case in both arrange and act, and a row in the table of events below. Neither
// switch has a default, so a compiler that warns about unhandled values can point out a forgotten
// one.
enum class event {
    fresh_board,
    colour_a_square,
    clear_a_square,
    slide_off_a_square,
    finish_a_row,
    finish_a_row_by_clearing,
    solve_the_puzzle,
    solve_the_tutorial_row,
    square_under_the_popup,
    square_under_the_explanation,
    back_under_the_explanation,
    help_under_the_explanation,
    tutorial_card,
    selection_card,
    surprise_card,
    close_button,
    language_button,
    card_under_the_gate,
    language_button_under_the_gate,
    right_answer,
    wrong_answer,
    flag,
    music_switch,
    effects_switch_off,
    tile,
    tile_dragged_with_the_strip,
    selection_back,
    board_back,
    help,
    understood,
    popup_next,
    popup_back,
    tutorial_back,
};

// The audio's list of sounds is never emptied here. `listen` only remembers how long it is, and
// `heard` copies what was added after that point, so a test can set up a scene noisily and still
// judge a single event.
class sound_test : public testing::game_test {
protected:
    // The sounds asked for since the last `listen`.
    sounds heard() const {
        const auto& all = audio.sounds();
        return sounds(all.begin() + static_cast<std::ptrdiff_t>(from_), all.end());
    }
    void listen() { from_ = audio.sounds().size(); }

    // The cells of one row of board puzzle `puzzle`, split by what its target wants.
    struct row_cells {
        std::vector<int> coloured, blank;
    };
    // Cells are numbered from 1, twelve to a row: row 0 holds 1 to 12 and row 8 holds 97 to 108.
    // Two squares to colour are needed so that colouring one does not finish the row and add its
    // chime; the blank one is what finish_a_row_by_clearing colours by mistake.
    static row_cells tapping_row() {
        for (int row = 0; row < 9; ++row) {
            row_cells r;
            for (int k = row * 12 + 1; k <= row * 12 + 12; ++k)
                (board_bit(puzzle, k) ? r.coloured : r.blank).push_back(k);
            if (r.coloured.size() >= 2 && !r.blank.empty()) return r;
        }
        ADD_FAILURE() << "puzzle " << puzzle << " has no row to tap in";
        return {};
    }
    // Writes the squares directly, without taps, so the game only gets to see the change in the
    // frames that the caller runs afterwards.
    void set_cells(const std::vector<int>& idds, int value) {
        for (int k : idds) cell(k)->set = value;
    }
    // start_puzzle counts from 0, while board_bit and solve_board take the puzzle's number from 1.
    void on_board() { start_puzzle(puzzle - 1); }
    // The board one square short of solved: `missing` is left blank.
    void all_but(int missing) {
        solve_board(puzzle);
        // Blanked before the frames below run, so the count made in them finds the board one
        // short. A full board counted here would bring the popup while arranging, and the last tap
        // would have nothing left to solve.
        cell(missing)->set = 0;
        frames(12);  // marked and counted: not solved yet
    }
    // The loop gives up after 200 frames, so a popup that never comes fails the test instead of
    // hanging it. The ASSERT leaves only this helper; the caller has to check for a fatal failure
    // itself.
    void until_popup_buttons() {
        for (int n = 0; n < 200 && !w.exists<but_volgende>(); ++n) frames(1);
        ASSERT_TRUE(w.exists<but_volgende>());
        frames(1);  // drawn once, where the popup holds them
    }
    void open_explanation() {
        tap_on<but_help>();
        for (int n = 0; n < 200 && !w.exists<but_begrepen>(); ++n) frames(1);
        ASSERT_TRUE(w.exists<but_begrepen>());
    }
    void on_menu() {
        launch();
        frames(1);
    }
    // The answers are waited for because the gate does not have to show them in the frame of the
    // tap. All four must be there before `answer` picks one.
    void open_gate() {
        on_menu();
        tap_on<but_taal>();
        for (int n = 0; n < 200 && w.count<antwoord_gate>() < 4; ++n) frames(1);
        ASSERT_EQ(w.count<antwoord_gate>(), 4u);
    }
    // The comparison with `right` serves both wishes. If the gate wants 7, `true` finds the button
    // whose idd is 7, and `false` finds the first button with any other idd.
    antwoord_gate& answer(bool right) {
        antwoord_gate* found = nullptr;
        const int want = the<parental_gate>().antwoord;
        w.each<antwoord_gate>([&](antwoord_gate& b) {
            if ((b.idd == want) == right && found == nullptr) found = &b;
        });
        EXPECT_NE(found, nullptr);
        return *found;
    }
    void on_selection() {
        on_menu();
        w.goto_screen(screen::rm_menu2);
        frames(1);
    }
    // Where a tile is on the display, through the selection camera at the design scale.
    double tile_x(int idd) {
        double x = 0;
        w.each<but_menu2>([&](but_menu2& t) {
            if (t.idd == idd) x = t.x - w.view().x;
        });
        return x;
    }
    void on_tutorial() {
        w.goto_screen(screen::rm_tut);
        frames(1);
    }
    // The tutorial row one square short of solved; returns the missing square.
    int tutorial_all_but_one() {
        const int code = the<tut_control>().code;
        int missing = 0;
        w.each<vierkant>([&](vierkant& v) {
            v.set = tutorial_bit(code, v.idd) ? 1 : 0;
            if (v.set == 1) missing = v.idd;
        });
        EXPECT_NE(missing, 0) << "tutorial row " << code << " has nothing to colour";
        cell(missing)->set = 0;
        frames(12);
        return missing;
    }

    // Brings the game to where the event happens; what is heard on the way does not count.
    void arrange(event e);
    // The event itself, and a few frames for whatever follows from it at once.
    void act(event e);

private:
    // An index into the audio's list, not a copy of it; at 0, before the first `listen`, `heard`
    // returns everything since the start.
    std::size_t from_ = 0;
    int target_ = 0;  // the square or answer the event taps, chosen while arranging
};

// Returns void, as ASSERT_EQ requires. It leaves the scene one action away from the event and puts
// the square for `act` in target_, if the event needs one.
void sound_test::arrange(event e) {
    const row_cells r = tapping_row();
    switch (e) {
        case event::fresh_board:
            break;
        case event::colour_a_square:
        case event::slide_off_a_square:
            on_board();
            target_ = r.coloured[0];
            break;
        case event::clear_a_square:
            on_board();
            target_ = r.coloured[0];
            // Coloured with a real tap, so the tap in `act` is the second one on this square and
            // clears it. The pop of the first falls before `listen` and is not counted.
            tap_cell(target_);
            break;
        case event::finish_a_row:
            on_board();
            set_cells(r.coloured, 1);
            target_ = r.coloured.back();
            // The row is filled and one square taken out again before the frame runs, so the game
            // sees an unfinished row first and the chime is left for the tap.
            cell(target_)->set = 0;
            frames(1);
            break;
        case event::finish_a_row_by_clearing:
            on_board();
            set_cells(r.coloured, 1);
            // Every wanted square is coloured and one unwanted square as well, so the row is
            // spoilt by just that one. Clearing it finishes the row, which shows that the chime
            // does not depend on colouring.
            target_ = r.blank[0];
            cell(target_)->set = 1;
            frames(1);
            break;
        case event::solve_the_puzzle:
            on_board();
            target_ = r.coloured[0];
            // The missing square completes its row and the board with the same tap, hence the
            // three sounds expected for it.
            all_but(target_);
            break;
        case event::solve_the_tutorial_row:
            on_tutorial();
            target_ = tutorial_all_but_one();
            break;
        case event::square_under_the_popup:
        case event::popup_next:
        case event::popup_back:
            on_board();
            solve_board(puzzle);
            until_popup_buttons();
            // This square is coloured on the solved board, so a tap that got through the popup
            // would clear it and be heard.
            target_ = r.coloured[0];
            break;
        case event::square_under_the_explanation:
        case event::back_under_the_explanation:
        case event::help_under_the_explanation:
        case event::understood:
            on_board();
            open_explanation();
            target_ = r.coloured[0];
            break;
        case event::tutorial_card:
        case event::selection_card:
        case event::surprise_card:
        case event::close_button:
        case event::language_button:
            on_menu();
            break;
        case event::card_under_the_gate:
        case event::language_button_under_the_gate:
        case event::right_answer:
        case event::wrong_answer:
            open_gate();
            break;
        case event::flag:
        case event::music_switch:
        case event::effects_switch_off:
            open_gate();
            // The flags and the switches lie behind the gate, so it is answered correctly first.
            // The count of five flags proves that the gate let the tap through.
            tap(answer(true).x, answer(true).y);
            ASSERT_EQ(w.count<select_taal>(), 5u);
            break;
        case event::tile:
        case event::tile_dragged_with_the_strip:
        case event::selection_back:
            on_selection();
            break;
        case event::board_back:
        case event::help:
            on_board();
            break;
        case event::tutorial_back:
            on_tutorial();
            break;
    }
}

// Events that differ only in their scene share one action here: the same tap on a square is heard
// on an open board and must be silent under the popup or the explanation. What sets them apart was
// done in `arrange`.
void sound_test::act(event e) {
    switch (e) {
        case event::fresh_board:
            on_board();
            frames(20);
            break;
        case event::colour_a_square:
        case event::clear_a_square:
        case event::finish_a_row:
        case event::finish_a_row_by_clearing:
        case event::solve_the_puzzle:
        case event::solve_the_tutorial_row:
        case event::square_under_the_popup:
        case event::square_under_the_explanation:
            tap_cell(target_);
            break;
        // The finger rests on the square for three frames before it slides away. A sound given at
        // the press, and not at a completed tap, would therefore be heard and fail the case.
        case event::slide_off_a_square: {
            vierkant* v = cell(target_);
            down(v->x, v->y);
            frames(3);
            move(v->x + 80, v->y);
            frames(2);
            up();
            frames(2);
            break;
        }
        case event::back_under_the_explanation:
        case event::board_back:
            tap_on<but_terug2>();
            break;
        case event::help_under_the_explanation:
        case event::help:
            tap_on<but_help>();
            break;
        case event::tutorial_card:
            tap_on<but1_menu>();
            break;
        case event::selection_card:
            tap_on<but2_menu>();
            break;
        case event::surprise_card:
            tap_on<but_menu3>();
            break;
        case event::close_button:
            tap_on<but_close>();
            break;
        case event::language_button:
        case event::language_button_under_the_gate:
            tap_on<but_taal>();
            break;
        case event::card_under_the_gate:
            tap_on<but1_menu>();  // beside the gate's card, in the dimmed menu
            break;
        case event::right_answer:
        case event::wrong_answer: {
            const antwoord_gate& b = answer(e == event::right_answer);
            tap(b.x, b.y);
            break;
        }
        case event::flag: {
            const select_taal* first = w.first<select_taal>();
            tap(first->x, first->y);
            break;
        }
        case event::music_switch:
            tap_on<but_muziek>();
            break;
        case event::effects_switch_off:
            // Silence is expected although the tap is accepted: the switch must already be off
            // when the sound of its own tap is asked for.
            tap_on<but_effecten>();
            break;
        case event::tile:
            tap(tile_x(0), 540);
            break;
        // The position is read once, before the press, because the tile moves on the display as
        // soon as the strip follows the finger. The press starts on the tile and ends 40 further
        // left after ten frames, so the release must be taken as the end of a drag and not as a
        // tap.
        case event::tile_dragged_with_the_strip: {
            const double at = tile_x(1);
            down(at, 540);
            frames(2);
            move(at - 40, 540);
            frames(10);
            up();
            frames(3);
            break;
        }
        case event::selection_back:
            tap_on<but_terug1>();
            break;
        case event::understood:
            tap_on<but_begrepen>();
            break;
        case event::popup_next:
            tap_on<but_volgende>();
            break;
        case event::popup_back:
            tap_on<but_popupterug>();
            break;
        case event::tutorial_back:
            tap_on<but_terug3>();
            break;
    }
    frames(10);  // the count that opens the popup comes within 5 frames of the last tap
}

struct sound_case {
    const char* name;
    event what;
    // Compared as a whole list, so order and number count: a sound asked for twice fails just like
    // a missing one. An empty list demands silence.
    sounds expected;
    // GoogleTest finds this by argument lookup and shows the case's name in its messages instead
    // of the raw bytes of the struct.
    friend void PrintTo(const sound_case& c, std::ostream* os) { *os << c.name; }
};

class each_event : public sound_test, public ::testing::WithParamInterface<sound_case> {};

TEST_P(each_event, asks_for_its_sounds_once_and_nothing_else) {
    const sound_case& c = GetParam();
    arrange(c.what);
    // A failed ASSERT inside a helper ends only that helper. Without this return the event would
    // be tried on a scene that was never reached, and its failures would hide the first one.
    if (HasFatalFailure()) return;
    listen();
    act(c.what);
    EXPECT_EQ(heard(), c.expected);
    // Compared with the full list and not with `heard`, as the world's counter also includes the
    // sounds made while arranging.
    EXPECT_EQ(w.sounds().played, static_cast<int>(audio.sounds().size()))
        << "the dump counts another number of sounds than were asked for";
    // A silent case may have no sound at all, and back() on an empty vector is undefined.
    if (!audio.sounds().empty()) {
        EXPECT_EQ(w.sounds().last, audio.sounds().back());
    }
}

INSTANTIATE_TEST_SUITE_P(
    events, each_event,
    ::testing::Values(
        sound_case{"a_fresh_board_is_silent", event::fresh_board, {}},
        sound_case{"colouring_a_square_pops", event::colour_a_square, {kleur}},
        sound_case{"clearing_a_square_pops_lower", event::clear_a_square, {wis}},
        sound_case{"a_press_that_slides_off_is_silent", event::slide_off_a_square, {}},
        sound_case{
            "the_square_that_finishes_a_row_pops_and_chimes", event::finish_a_row, {kleur, rij}},
        sound_case{"clearing_the_square_that_spoilt_a_row_chimes_too",
                   event::finish_a_row_by_clearing,
                   {wis, rij}},
        sound_case{"the_last_square_pops_chimes_and_brings_the_fanfare",
                   event::solve_the_puzzle,
                   {kleur, rij, gehaald}},
        sound_case{"the_tutorial_row_solved_chimes_and_brings_the_fanfare",
                   event::solve_the_tutorial_row,
                   {kleur, rij, gehaald}},
        sound_case{"a_square_under_the_popup_is_silent", event::square_under_the_popup, {}},
        sound_case{
            "a_square_under_the_explanation_is_silent", event::square_under_the_explanation, {}},
        sound_case{"the_back_button_under_the_explanation_is_silent",
                   event::back_under_the_explanation,
                   {}},
        sound_case{"help_under_the_explanation_is_silent", event::help_under_the_explanation, {}},
        sound_case{"the_tutorial_card", event::tutorial_card, {knop}},
        sound_case{"the_selection_card", event::selection_card, {knop}},
        sound_case{"the_surprise_card", event::surprise_card, {knop}},
        sound_case{"the_close_button", event::close_button, {knop}},
        sound_case{"the_language_button", event::language_button, {knop}},
        sound_case{"a_card_under_the_gate_is_silent", event::card_under_the_gate, {}},
        sound_case{"the_language_button_under_the_gate_is_silent",
                   event::language_button_under_the_gate,
                   {}},
        sound_case{"the_right_answer", event::right_answer, {knop}},
        sound_case{"a_wrong_answer", event::wrong_answer, {knop}},
        sound_case{"a_flag", event::flag, {knop}},
        sound_case{"the_music_switch", event::music_switch, {knop}},
        sound_case{"the_effects_switch_turned_off_is_not_heard", event::effects_switch_off, {}},
        sound_case{"a_tile", event::tile, {knop}},
        sound_case{
            "a_tile_dragged_with_the_strip_is_silent", event::tile_dragged_with_the_strip, {}},
        sound_case{"the_selection_back_button", event::selection_back, {knop}},
        sound_case{"the_board_back_button", event::board_back, {knop}},
        sound_case{"the_help_button", event::help, {knop}},
        sound_case{"the_understood_button", event::understood, {knop}},
        sound_case{"the_popup_next_button", event::popup_next, {knop}},
        sound_case{"the_popup_back_button", event::popup_back, {knop}},
        sound_case{"the_tutorial_back_button", event::tutorial_back, {knop}}),
    test_support::by_name());

TEST_F(sound_test, the_lesson_pops_once_for_each_square_its_hand_colours) {
    on_board();
    tap_on<but_help>();
    ASSERT_TRUE(w.exists<tut>());
    const tut& lesson = the<tut>();
    int pops_on_a_new_picture = 0;
    int last_img = lesson.img;
    std::size_t pops = 0;
    // At most 1200 frames, so a lesson that gets stuck ends the loop and is reported by the check
    // after it. Running one frame at a time is what lets a pop be matched to the picture change of
    // that same frame.
    for (int n = 0; n < 60 * 20 && lesson.img < tut::last_img; ++n) {
        frames(1);
        // Counts all pops since the start, so a new one shows as a rise over the previous frame's
        // total: from 3 to 4 is one pop, from 3 to 5 would be two in one frame.
        const auto now = static_cast<std::size_t>(
            std::count(audio.sounds().begin(), audio.sounds().end(), uitleg));
        if (now > pops) {
            EXPECT_EQ(now, pops + 1) << "two pops in one frame";
            if (lesson.img != last_img) ++pops_on_a_new_picture;
        }
        // Updated only after the comparisons above, which need the values of the previous frame.
        pops = now;
        last_img = lesson.img;
    }
    EXPECT_EQ(lesson.img, tut::last_img) << "the lesson never reached its last picture";
    frames(120);
    EXPECT_EQ(pops, static_cast<std::size_t>(tut_art_coloured_total()))
        << "the lesson colours each square of its code once, with one pop each";
    // Equal only if no pop came in a frame that kept its picture. Pictures may still change
    // without a pop, since those are not counted.
    EXPECT_EQ(static_cast<std::size_t>(pops_on_a_new_picture), pops)
        << "a pop must come with the picture in which the hand colours";
}

TEST_F(sound_test, with_the_effects_switched_off_nothing_is_heard_but_the_music) {
    on_menu();  // start-up reads the switch from the settings file
    globals(w).effecten = false;
    listen();
    tap_on<but1_menu>();
    frames_until_screen(screen::rm_tut);
    frames(1);
    // The argument is worked out first: it fills the row but for one square, and the tap then
    // colours that square and solves the row.
    tap_cell(tutorial_all_but_one());
    frames(10);
    // Guards against a hollow success: the popup proves that the row was solved, an event that is
    // otherwise heard as pop, chime and fanfare.
    ASSERT_TRUE(w.exists<popup_gehaald>()) << "the row was not solved";
    EXPECT_EQ(heard(), sounds{}) << "a sound came through the parent's switch";
    // Covers the whole run since launch, so a sound that the switch holds back must not be counted
    // as played either.
    EXPECT_EQ(w.sounds().played, 0);
    EXPECT_EQ(w.music().starts, 1) << "the switch for the effects must leave the music alone";

    until_popup_buttons();
    globals(w).effecten = true;
    listen();
    tap_on<but_popupterug>();
    // Just the button's own sound: those held back while the switch was off must not be caught up
    // on.
    EXPECT_EQ(heard(), sounds{knop}) << "switched on again, the sounds come back at once";
}

}  // namespace
}  // namespace blokkelo
