// Tests of the explanation card's picture lesson: sound frames, moving step by step, ending filled.
#include "game/tut_art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "svg_check.hpp"

namespace blokkelo {
namespace {

// Every point of every outline is written as a whole number.
bool whole_numbers_only(const std::string& svg) {
    // Static, so the pattern is compiled once and not again for each frame. Its group captures the
    // text between the quotes, and a decimal point there is enough to fail. Stroke widths are not
    // looked at.
    static const std::regex d_attr("d=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), d_attr);
         it != std::sregex_iterator(); ++it)
        if ((*it)[1].str().find('.') != std::string::npos) return false;
    return true;
}

// Builds the exact text expected in the root tag, so attribute order and spacing matter too. The
// casts are needed because to_string on a double would write 520 as "520.000000".
std::string size_of(double w, double h) {
    const std::string ws = std::to_string(static_cast<int>(w));
    const std::string hs = std::to_string(static_cast<int>(h));
    return "width=\"" + ws + "\" height=\"" + hs + "\" viewBox=\"0 0 " + ws + " " + hs + "\"";
}

// The function pointer lets three different drawing functions share one loop, each with the size
// its pictures must declare.
struct picture_case {
    const char* name;
    std::string (*svg)(int);
    double w, h;
};

TEST(tut_art, every_frame_of_every_layer_is_sound_svg_of_its_size_in_whole_units) {
    for (const picture_case& c :
         {picture_case{"card with lesson", tut_art_svg, tut_art_w, tut_art_h},
          picture_case{"card", tut_card_svg, tut_art_w, tut_art_h},
          picture_case{"lesson strip", tut_lesson_svg, tut_lesson_w, tut_lesson_h}}) {
        for (int f = 0; f < tut_art_frames; ++f) {
            const std::string svg = c.svg(f);
            // An empty string means that no fault was found. The list names the elements the
            // picture is expected to use.
            EXPECT_EQ(testing::svg_fault(svg, {"path", "g"}), "") << c.name << " frame " << f;
            EXPECT_NE(svg.find(size_of(c.w, c.h)), std::string::npos) << c.name << " frame " << f;
            EXPECT_TRUE(whole_numbers_only(svg)) << c.name << " frame " << f;
        }
    }
}

TEST(tut_art, each_step_of_the_lesson_shows_something_new_until_the_row_is_done) {
    // -1 means not found yet. Only the first frame that reaches the full count is kept, since
    // later frames hold the same count.
    int first_finished = -1;
    for (int f = 1; f < tut_art_frames; ++f) {
        EXPECT_NE(tut_lesson_svg(f), tut_lesson_svg(f - 1)) << "frame " << f;
        if (first_finished < 0 && tut_art_filled(f) == tut_art_coloured_total()) first_finished = f;
    }
    // The last square to colour is not the last square of the row, so the hand still has work
    // to do after it.
    ASSERT_GT(first_finished, 0);
    // Leaves at least two frames after the one that fills the last coloured square.
    EXPECT_LT(first_finished, tut_art_frames - 2);
}

TEST(tut_art, squares_fill_one_at_a_time_and_the_finished_row_has_all_its_coloured_squares) {
    EXPECT_EQ(tut_art_filled(0), 0);
    for (int f = 1; f < tut_art_frames; ++f) {
        // A step of 0 is allowed for frames that fill nothing. A negative step fails, so a square
        // once filled must stay filled.
        const int step = tut_art_filled(f) - tut_art_filled(f - 1);
        EXPECT_TRUE(step == 0 || step == 1) << "frame " << f;
    }
    // The coloured counts 4 and 2 make 6, and the blank counts 3, 2 and 1 bring the row to 12
    // squares.
    EXPECT_EQ(tut_art_coloured_total(), 6);  // the row 3 <4> 2 <2> 1
    EXPECT_EQ(tut_art_filled(tut_art_frames - 1), tut_art_coloured_total());
}

TEST(tut_art, the_whole_card_is_the_card_with_the_strip_laid_over_it) {
    // Only the part from the first path up to the closing root tag is compared, because the
    // combined picture has a root of its own.
    const std::string strip = tut_lesson_svg(7);
    const std::string body =
        strip.substr(strip.find("<path"), strip.rfind("</svg>") - strip.find("<path"));
    EXPECT_NE(tut_art_svg(7).find(body), std::string::npos);
    // The card is taken from frame 0 but looked for in frame 7, so its drawing has to be the same
    // in both.
    const std::string card = tut_card_svg(0);
    const std::string card_body =
        card.substr(card.find("<path"), card.find("</svg>") - card.find("<path"));
    EXPECT_NE(tut_art_svg(7).find(card_body), std::string::npos);
}

// Both ends are clamped for the pictures and for the count alike, so a caller may step past the
// last frame and keep the finished row.
TEST(tut_art, frames_outside_the_lesson_are_drawn_as_the_nearest_frame) {
    EXPECT_EQ(tut_art_svg(-3), tut_art_svg(0));
    EXPECT_EQ(tut_art_svg(tut_art_frames + 5), tut_art_svg(tut_art_frames - 1));
    EXPECT_EQ(tut_lesson_svg(-1), tut_lesson_svg(0));
    EXPECT_EQ(tut_art_filled(-1), 0);
    EXPECT_EQ(tut_art_filled(100), tut_art_filled(tut_art_frames - 1));
}

}  // namespace
}  // namespace blokkelo
