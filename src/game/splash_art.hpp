// The start-up splash animations as SVG frames: the makers' block mark and the title logo.
#pragma once

#include <string>

#include "runtime/geometry.hpp"

namespace blokkelo {

// Each picture is only as big as what it shows over all its frames, with a small margin, and is
// clear everywhere else: the display around and behind it is cleared in its backdrop colour. They
// are drawn unscaled with their centre on the screen's centre. A frame number outside the
// animation is drawn as the nearest frame in it.
inline constexpr int splash_trovik_frames = 14;
inline constexpr int splash_lumbastel_frames = 90;
inline constexpr double splash_trovik_w = 744, splash_trovik_h = 788;
inline constexpr double splash_lumbastel_w = 942, splash_lumbastel_h = 608;

// The colour to clear the display with behind each picture.
inline constexpr colour splash_trovik_backdrop{255, 246, 228};
inline constexpr colour splash_lumbastel_backdrop{58, 197, 228};

// The makers' mark: six rounded blocks drop in and stack into a little pyramid whose top block
// smiles, and little stars pop out around it.
std::string splash_trovik_svg(int frame);

// The title logo: BLOKKELO in letters of board squares, BLOK over KELO, that colour themselves in
// line by line from the left; each letter hops when it is done, a shine runs over the finished
// logo and it twinkles.
std::string splash_lumbastel_svg(int frame);

// How many squares the title logo is made of, and how many of them are coloured at a frame.
int splash_lumbastel_squares();
int splash_lumbastel_coloured(int frame);

}  // namespace blokkelo
