// The picture lesson on the explanation card: one row filled in from its code, step by step.
#pragma once

#include <string>
#include <vector>

namespace blokkelo {

// The card is drawn with its centre on the screen's centre. The game writes its heading, a first
// line and a block of three lines on the upper part of the card and puts its understood button
// low in the middle; the lesson itself plays in a band just under the three lines.
inline constexpr double tut_art_w = 1600, tut_art_h = 860;

// One frame a second. The row's code is 3 <4> 2 <2> 1: three squares stay blank, four are
// coloured, two stay blank, two are coloured and the last stays blank. Each number in turn lights
// up together with its squares; a hand hops over the blank ones and taps the coloured ones in one
// by one, and the finished row gets a smiling star. A frame number outside the lesson is drawn as
// the nearest frame in it.
inline constexpr int tut_art_frames = 17;

// The whole card with the lesson on it at a frame.
std::string tut_art_svg(int frame);

// The same picture in two layers, far quicker to rasterise: the card alone (one frame, the same
// size) and, over it, only the strip the lesson moves in. The strip's centre stands
// tut_lesson_dy below the card's centre.
inline constexpr double tut_lesson_w = 1440, tut_lesson_h = 196, tut_lesson_top = 30;
inline constexpr double tut_lesson_dy = tut_lesson_top + tut_lesson_h / 2;
std::string tut_card_svg(int frame);
std::string tut_lesson_svg(int frame);

// The row's code, which the game draws over the strip as it draws the code beside the board: in
// its own code face, blank counts white and coloured counts yellow, each coloured count on the
// code's chip. Each count's digits are centred on (x, y) from the strip's centre and written em
// units big, in the strip's units; the count at work is written a little bigger, in step with its
// glow.
struct tut_lesson_count {
    int count;
    bool coloured;
    double x, y, em;
};
std::vector<tut_lesson_count> tut_lesson_counts(int frame);

// How many squares of the row are coloured at a frame, and how many the finished row has.
int tut_art_filled(int frame);
int tut_art_coloured_total();

}  // namespace blokkelo
