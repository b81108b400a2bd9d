// What the two splash pictures share: how quick they must be to rasterise, and their blocks' edge.
#pragma once

#include "game/svg/format.hpp"
#include "runtime/geometry.hpp"

namespace blokkelo::splash {

// The game rasterises a new frame while the splash plays, so every frame is drawn to be quick to
// rasterise. The rasteriser clears and finishes every pixel of the picture, so the pictures are
// only as big as what they show. For every path it then walks all the picture's rows, and on each
// row it blends every pixel from the path's leftmost to its rightmost point, gaps included. So
// shapes of one colour share a path where they stand close together side by side (a layer), and
// get a path of their own where sharing would blend a long empty gap.

// The soft darker edge every block and square has around its face.
inline colour edge_of(colour c) { return svg::mix(c, colour{40, 20, 60}, 0.3); }

}  // namespace blokkelo::splash
