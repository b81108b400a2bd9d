// The text table in five languages and localised drawing with line breaks.
#include <gtest/gtest.h>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/texts.hpp"
#include "game_fixture.hpp"

namespace blokkelo::testing {
namespace {

// The table tests loop over this list, so a key that is not added here is never checked for
// missing or out-of-range languages.
constexpr text_key all_keys[] = {
    text_key::txt_title,       text_key::txt_choose_puzzle, text_key::txt_solve_code,
    text_key::txt_explanation, text_key::txt_intro,         text_key::txt_code_help,
    text_key::txt_understood,  text_key::txt_well_done,     text_key::txt_next};

TEST(text_table, every_key_has_a_text_in_each_of_the_five_languages) {
    for (text_key key : all_keys)
        for (int language = 0; language < 5; ++language) {
            // The result is an optional. The ASSERT below ends the test on a missing entry, so the
            // dereference after it never touches an empty optional.
            auto text = lookup_text(key, language);
            ASSERT_TRUE(text.has_value())
                << "key " << static_cast<int>(key) << " language " << language;
            EXPECT_FALSE(text->empty());
        }
    EXPECT_EQ(*lookup_text(text_key::txt_well_done, 0), "Goed gedaan!");
    EXPECT_EQ(*lookup_text(text_key::txt_next, 4), "Nächster");
    EXPECT_EQ(*lookup_text(text_key::txt_choose_puzzle, 4), "Welches Rätsel wollen Sie lösen?");
}

TEST(text_table, a_language_index_outside_0_to_4_yields_nothing) {
    for (text_key key : all_keys)
        for (int language : {5, -1, 50})
            EXPECT_FALSE(lookup_text(key, language)) << "language " << language;
}

// Two newlines make three lines, so a trailing newline would count as a fourth. The drawing tests
// below rely on this when they expect exactly three calls.
TEST(text_table, every_code_help_text_has_three_lines) {
    for (int language = 0; language < 5; ++language) {
        auto text = *lookup_text(text_key::txt_code_help, language);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "language " << language;
    }
}

class localised_drawing : public game_test {
protected:
    // Opens a frame by hand and draws a single text into it, so the calls returned belong to that
    // text alone. The block is centred on x 960 and y 400, which the expected positions below
    // repeat.
    std::vector<null_backend::call> draw(int language, text_key key) {
        globals(w).taal = language;
        backend.record(true);
        backend.begin_frame(w.mapping(), {});
        draw_localised(w, key, fnt_text_tut, 960, 400);
        return backend.calls();
    }
};

TEST_F(localised_drawing, lines_are_centred_one_by_one_with_their_spaces) {
    auto calls = draw(2, text_key::txt_code_help);
    const std::vector<std::string> lines{"Voici le code. Les nombres vous ",
                                         "disent quelles cases vous devez ", "colorier."};
    ASSERT_EQ(calls.size(), 3u);
    const double lh = w.line_height(fnt_text_tut);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].text, lines[i]);
        EXPECT_EQ(calls[i].c, palette::white);
        // The recorded x is the left edge, so half the width is added to reach the centre. The
        // width includes the trailing space, which therefore shifts the visible letters slightly
        // to the left.
        const double width = w.text_width(fnt_text_tut, lines[i]);
        EXPECT_DOUBLE_EQ(calls[i].x + width / 2, 960) << "line " << i << " is not centred";
        // Three lines are 3 * lh tall, so the first starts 1.5 * lh above 400, and the next two at
        // 0.5 * lh above and 0.5 * lh below it.
        EXPECT_DOUBLE_EQ(calls[i].y, 400 - 1.5 * lh + lh * static_cast<double>(i))
            << "the block must be centred vertically";
    }
}

// The space after the line break is kept and measured with the rest, so the letters stand half a
// space further right than they would without it.
TEST_F(localised_drawing, a_leading_space_moves_its_line_by_half_a_space) {
    auto calls = draw(0, text_key::txt_code_help);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].text, " het aantal blokjes wat je moet ");
    EXPECT_DOUBLE_EQ(calls[1].x, 960 - w.text_width(fnt_text_tut, calls[1].text) / 2);
}

TEST_F(localised_drawing, an_unknown_language_draws_nothing) {
    EXPECT_TRUE(draw(5, text_key::txt_well_done).empty());
    EXPECT_TRUE(draw(-1, text_key::txt_next).empty());
}

}  // namespace
}  // namespace blokkelo::testing
