// Writes a picture's SVG text: the root, its paths and groups, and their paint.
#include "game/svg/document.hpp"

#include <cmath>
#include <utility>

#include "game/svg/format.hpp"

namespace blokkelo::svg {

namespace {

// Opacities this close to one are drawn opaque.
constexpr double opaque = 0.995;

// Leaves the attribute out altogether from `opaque` upwards, since put_hundredths() can write no
// more than 0.99. An opacity of 0.996 adds nothing, one of 0.99 adds the attribute with "0.99".
void put_opacity(std::string& s, const char* name, double opacity) {
    if (opacity >= opaque) return;
    s.append(" ").append(name).append("=\"");
    put_hundredths(s, opacity);
    s.push_back('"');
}

paint stroked(colour c, double width, double opacity, bool filled) {
    paint p;
    p.attributes = "fill=\"";
    if (filled)
        put_colour(p.attributes, c);
    else
        p.attributes.append("none");
    p.attributes.append("\" stroke=\"");
    put_colour(p.attributes, c);
    p.attributes.append("\" stroke-width=\"");
    put_whole(p.attributes, std::lround(width));
    p.attributes.append("\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
    // A filled stroke needs the opacity of the whole path: the stroke's inner half lies over the
    // fill, so separate fill and stroke opacities would blend twice there and show as a darker
    // band.
    put_opacity(p.attributes, filled ? "opacity" : "stroke-opacity", opacity);
    // A stroke straddles its outline, so half the width falls outside: a width of 5 reaches 2.5
    // units. The layers' draw() widens each shape's span by this on both sides when it shares
    // shapes out over paths.
    p.reach = width / 2;
    return p;
}

}  // namespace

paint fill(colour c, double opacity) {
    paint p;
    p.attributes = "fill=\"";
    put_colour(p.attributes, c);
    p.attributes.push_back('"');
    put_opacity(p.attributes, "fill-opacity", opacity);
    return p;
}

paint stroke(colour c, double width, double opacity) { return stroked(c, width, opacity, false); }

paint filled_stroke(colour c, double width, double opacity) {
    return stroked(c, width, opacity, true);
}

document::document(double w, double h, std::string_view title) : w_(w), h_(h) {
    text_.reserve(64 * 1024);
    text_.append("<!-- ").append(title).append(" -->\n");
    text_.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    put_whole(text_, std::lround(w));
    text_.append("\" height=\"");
    put_whole(text_, std::lround(h));
    text_.append("\" viewBox=\"0 0 ");
    put_whole(text_, std::lround(w));
    text_.push_back(' ');
    put_whole(text_, std::lround(h));
    // The line break right after the root tag is part of the format: overlay() skips exactly one
    // character after the '>'.
    text_.append("\">\n");
}

void document::draw(const outline& o, const paint& how, std::string_view id) {
    if (o.empty()) return;
    text_.append("<path");
    if (!id.empty()) text_.append(" id=\"").append(id).append("\"");
    text_.append(" d=\"").append(o.data()).append("\" ").append(how.attributes).append("/>\n");
}

void document::draw_data(std::string_view d, const paint& how) {
    if (d.empty()) return;
    text_.append("<path d=\"").append(d).append("\" ").append(how.attributes).append("/>\n");
}

// Nothing counts the open groups, so each one must be closed by end_group() before finish(), which
// ends only the root.
void document::begin_group(std::string_view id) {
    text_.append("<g id=\"").append(id).append("\">\n");
}

void document::end_group() { text_.append("</g>\n"); }

void document::overlay(std::string_view picture, double dx, double dy) {
    // Expects text laid out as the constructor and finish() leave it. Searching from "<svg" passes
    // over the '>' that ends the title comment, and the 2 steps past the root tag's own '>' and
    // its line break.
    const std::size_t from = picture.find('>', picture.find("<svg")) + 2;
    const std::size_t to = picture.rfind("</svg>");
    text_.append("<g transform=\"translate(");
    put_whole(text_, std::lround(dx));
    text_.push_back(' ');
    put_whole(text_, std::lround(dy));
    text_.append(")\">\n").append(picture.substr(from, to - from)).append("</g>\n");
}

std::string document::finish() {
    text_.append("</svg>\n");
    return std::move(text_);
}

}  // namespace blokkelo::svg
