// Layers: shapes painted alike, shared out over as few paths as keeps them quick to rasterise.
#pragma once

#include <utility>
#include <vector>

#include "game/svg/document.hpp"
#include "game/svg/outline.hpp"
#include "runtime/geometry.hpp"

namespace blokkelo::svg {

// Shapes that are all painted alike and never need to be in front of one another.
class layer {
public:
    explicit layer(paint how) : how_(std::move(how)) {}

    void add(outline&& o) {
        if (!o.empty()) shapes_.push_back(std::move(o));
    }
    const paint& how() const { return how_; }
    const std::vector<outline>& shapes() const { return shapes_; }

private:
    paint how_;
    std::vector<outline> shapes_;
};

// Filled layers kept apart by their colour, in the order their colours first came up.
class layer_set {
public:
    layer& in(colour c);
    template <class f>
    void each(f&& use) const {
        for (const auto& e : entries_) use(e.shapes);
    }

private:
    struct entry {
        colour c;
        layer shapes;
    };
    std::vector<entry> entries_;
};

// Draws a layer's shapes in as few paths as keeps them quick. For every path the rasteriser walks
// all the picture's rows, and on each row it blends every pixel from the path's leftmost to its
// rightmost point, gaps included. So each shape joins the path whose rows it widens least, or
// starts a new one where that costs less than the gap it would blend.
void draw(document& to, const layer& l);

}  // namespace blokkelo::svg
