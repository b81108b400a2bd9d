// Numbers and colours as SVG text, and the mixing of colours that the art is shaded with.
#pragma once

#include <string>

#include "runtime/geometry.hpp"

namespace blokkelo::svg {

// A whole number, as the outlines and sizes are written: the rasteriser reads a whole number
// much faster than one with decimals, and a unit is never more than a pixel and a half on any
// display.
void put_whole(std::string& s, long v);

// "#RRGGBB".
void put_colour(std::string& s, colour c);

// An opacity under one in two decimals, from "0.01" to "0.99".
void put_hundredths(std::string& s, double opacity);

// The colour t of the way from a to b.
colour mix(colour a, colour b, double t);

}  // namespace blokkelo::svg
