// The document writer: one picture's SVG text, its paths painted by fill, stroke and opacity.
#pragma once

#include <string>
#include <string_view>

#include "game/svg/outline.hpp"
#include "runtime/geometry.hpp"

namespace blokkelo::svg {

// How a path is painted: its attributes after the outline data, and how far its stroke reaches
// out beyond the outline.
struct paint {
    std::string attributes;
    double reach = 0;
};

// A flat fill.
paint fill(colour c, double opacity = 1);
// A stroke with round ends and corners, of a whole width, and no fill.
paint stroke(colour c, double width, double opacity = 1);
// The same stroke with the outline filled in its colour too; an opacity is the fill's and the
// stroke's alike.
paint filled_stroke(colour c, double width, double opacity = 1);

// One picture's SVG text, w by h units, built in a single growing string. The title goes in a
// comment before the root, which stays near the start for the loader to see SVG.
class document {
public:
    document(double w, double h, std::string_view title);

    double width() const { return w_; }
    double height() const { return h_; }

    // An empty outline draws nothing. The id, when given, names the path.
    void draw(const outline& o, const paint& how, std::string_view id = {});
    // Outline data put together from several outlines.
    void draw_data(std::string_view d, const paint& how);

    // A group of what is drawn until end_group(), named by its id.
    void begin_group(std::string_view id);
    void end_group();

    // Lays everything drawn in another picture over this one, moved by whole units.
    void overlay(std::string_view picture, double dx, double dy);

    // The finished text; the document is spent.
    std::string finish();

private:
    double w_, h_;
    std::string text_;
};

}  // namespace blokkelo::svg
