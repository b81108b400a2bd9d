// The start-up splash animations as SVG frames: the makers' block mark and the title logo.
#pragma once

#include <string>

#include "runtime/geometry.hpp"

namespace blokkelo {

// Both pictures are larger than the 1920 by 1080 screen so that their background also fills a
// wider or taller display; everything that matters sits in the middle 1600 by 900. They are drawn
// with their centre on the screen's centre. A frame number outside the animation is drawn as the
// nearest frame in it.
inline constexpr int splash_trovik_frames = 18;
inline constexpr int splash_lumbastel_frames = 90;
inline constexpr double splash_trovik_w = 2400, splash_trovik_h = 1440;
inline constexpr double splash_lumbastel_w = 2400, splash_lumbastel_h = 1440;

// Each picture's flat background colour, also right up to its edges: the colour to clear the
// display with around it.
inline constexpr colour splash_trovik_backdrop{255, 246, 228};
inline constexpr colour splash_lumbastel_backdrop{58, 197, 228};

// The makers' mark: six rounded blocks tumble down and stack into a smiling little pyramid.
std::string splash_trovik_svg(int frame);

// The title logo: BLOKKELO in letters of board squares, BLOK over KELO, that colour themselves in
// line by line from the left; each letter hops when it is done and the finished logo twinkles.
std::string splash_lumbastel_svg(int frame);

// How many squares the title logo is made of, and how many of them are coloured at a frame.
int splash_lumbastel_squares();
int splash_lumbastel_coloured(int frame);

}  // namespace blokkelo
