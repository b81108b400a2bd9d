// Shares out a layer's shapes over the paths that cost the rasteriser least.
#include "game/svg/layer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace blokkelo::svg {

namespace {

// What a path costs the rasteriser before it blends anything, as an area of blended pixels: its
// walk over every row of the picture.
double path_overhead(double picture_w, double picture_h) {
    return picture_h * (1.6 + picture_w / 2500);
}

constexpr double row_band = 4;  // the rows a path's spans are followed in, in units

}  // namespace

layer& layer_set::in(colour c) {
    for (auto& e : entries_)
        if (e.c == c) return e.shapes;
    entries_.push_back({c, layer(fill(c))});
    return entries_.back().shapes;
}

void draw(document& to, const layer& l) {
    const auto& shapes = l.shapes();
    if (shapes.size() == 1) to.draw(shapes.front(), l.how());
    if (shapes.size() <= 1) return;
    const int bands = static_cast<int>(std::ceil(to.height() / row_band)) + 1;
    const double overhead = path_overhead(to.width(), to.height());
    const double reach = l.how().reach;
    struct path_group {
        std::vector<float> lo, hi;  // each row band's span; lo above hi while empty
        std::string d;
    };
    std::vector<path_group> groups;
    for (const outline& s : shapes) {
        const double x0 = s.left() - reach, x1 = s.right() + reach;
        const int b0 = std::clamp(static_cast<int>((s.top() - reach) / row_band), 0, bands - 1);
        const int b1 = std::clamp(static_cast<int>((s.bottom() + reach) / row_band), 0, bands - 1);
        double best_cost = overhead + (x1 - x0) * (b1 - b0 + 1) * row_band;
        std::size_t best = groups.size();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            double extra = 0;
            for (int b = b0; b <= b1 && extra * row_band < best_cost; ++b) {
                const double lo = groups[g].lo[static_cast<std::size_t>(b)];
                const double hi = groups[g].hi[static_cast<std::size_t>(b)];
                extra += lo > hi ? x1 - x0 : std::max(hi, x1) - std::min(lo, x0) - (hi - lo);
            }
            if (extra * row_band < best_cost) {
                best_cost = extra * row_band;
                best = g;
            }
        }
        if (best == groups.size()) {
            groups.push_back({std::vector<float>(static_cast<std::size_t>(bands), 1e9f),
                              std::vector<float>(static_cast<std::size_t>(bands), -1e9f),
                              {}});
        }
        path_group& g = groups[best];
        for (int b = b0; b <= b1; ++b) {
            float& lo = g.lo[static_cast<std::size_t>(b)];
            float& hi = g.hi[static_cast<std::size_t>(b)];
            lo = std::min(lo, static_cast<float>(x0));
            hi = std::max(hi, static_cast<float>(x1));
        }
        g.d.append(s.data());
    }
    for (const path_group& g : groups) to.draw_data(g.d, l.how());
}

}  // namespace blokkelo::svg
