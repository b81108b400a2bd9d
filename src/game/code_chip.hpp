// The chip beneath a coloured count of the code: a small coloured square the count stands on,
// so that it reads as "colour this many" by its shape as well as by its colour.
#pragma once

#include <string>

namespace blokkelo {

// The code's two sizes of digits, in design units: beside the board and above the tutorial row.
// The font table and the chips both follow them.
inline constexpr double line_code_em = 32;
inline constexpr double tut_code_em = 80;

// The room each of the code's letters is given beyond its own width, in em: with it a digit
// and its neighbour stand three quarters of an em apart, centre to centre.
inline constexpr double code_letter_spacing = 0.16;

// A chip's size for digits of `em` units: frame 0 holds one digit, frame 1 two. Both frames share
// the larger size; the one-digit chip is drawn narrower within it. A chip is a little narrower
// than its spaced digits, which leaves a clear gap to the blank counts on either side; where a
// count stands closer than that, its chip is drawn narrower still.
inline constexpr double code_chip_height(double em) { return 0.98 * em; }
inline constexpr double code_chip_width(double em, int digits) {
    return digits <= 1 ? 0.75 * em : 1.4 * em;
}

// How far below the middle of its line of text a digit's middle lies, in em: the code's face
// has a tall ascent above its digits and a shorter descent below them.
inline constexpr double digits_drop = 0.058;

// The chips for the board's code and for the tutorial's: two frames each.
std::string line_code_chip_svg(int frame);
std::string tut_code_chip_svg(int frame);

}  // namespace blokkelo
