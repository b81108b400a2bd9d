// Writes outline data in whole units, leaving out every step that goes nowhere.
#include "game/svg/outline.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/svg/format.hpp"

namespace blokkelo::svg {

// Stretches first, then turns. With y running down, a positive angle turns clockwise: at 90
// degrees the shape's point (1, 0) lands sx below (x, y).
placement placement::at(double x, double y, double degrees, double sx, double sy) {
    const double a = degrees * std::numbers::pi / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {x, y, c * sx, -s * sy, s * sx, c * sy};
}

// Must place and round exactly as pair() does: the steps compare its result with at_ to tell
// beforehand whether they would go anywhere.
outline::spot outline::where(double x, double y) const {
    return {std::lround(place_.x + place_.xx * x + place_.xy * y),
            std::lround(place_.y + place_.yx * x + place_.yy * y)};
}

// The box takes in control points as well as ends, before rounding. A curve stays within the hull
// of its four points, so the box surely holds it, though it may be larger than the curve.
void outline::pair(double x, double y) {
    const double px = place_.x + place_.xx * x + place_.xy * y;
    const double py = place_.y + place_.yx * x + place_.yy * y;
    x0_ = std::min(x0_, px);
    x1_ = std::max(x1_, px);
    y0_ = std::min(y0_, py);
    y1_ = std::max(y1_, py);
    at_ = {std::lround(px), std::lround(py)};
    put_whole(d_, at_.first);
    d_.push_back(',');
    put_whole(d_, at_.second);
}

void outline::step(char command, double x, double y) {
    // Marks where this step's text begins, so that close() can cut it off again.
    last_mark_ = d_.size();
    last_command_ = command;
    d_.push_back(command);
    pair(x, y);
}

void outline::move_to(double x, double y) {
    step('M', x, y);
    start_ = at_;
}

// Compares rounded points: at scale 1, a line from 10.2 to 10.4 along a row stays on 10 and is
// left out.
void outline::line_to(double x, double y) {
    if (where(x, y) != at_) step('L', x, y);
}

void outline::curve_to(double ax, double ay, double bx, double by, double x, double y) {
    // All three points must fall on the current one. A curve that ends where it began but has a
    // control point elsewhere still draws a loop, so it is kept.
    if (where(ax, ay) == at_ && where(bx, by) == at_ && where(x, y) == at_) return;
    step('C', ax, ay);
    d_.push_back(' ');
    pair(bx, by);
    d_.push_back(' ');
    pair(x, y);
}

void outline::quad_to(double bx, double by, double x, double y) {
    if (where(bx, by) == at_ && where(x, y) == at_) return;
    step('Q', bx, by);
    d_.push_back(' ');
    pair(x, y);
}

void outline::close() {
    // A last line back to the start is cut, as 'Z' draws the same line. If the last step is the
    // move itself, every later step was left out, so the move goes too, without a 'Z'. A curve
    // ending on the start is kept, because a straight closing line could not replace it.
    if (at_ == start_ && (last_command_ == 'L' || last_command_ == 'M')) {
        d_.resize(last_mark_);
        if (last_command_ == 'M') return;
    }
    d_.push_back('Z');
}

void outline::round_rect(double x, double y, double w, double h, double r) {
    // For 40 by 20 and a radius of 30 this gives 9, leaving 2 units straight between the corners
    // of the short sides. Sides under 2 units get 0 instead of a negative radius.
    r = std::max(0.0, std::min({r, w / 2 - 1, h / 2 - 1}));
    corner_rect(x, y, w, h, {r, r, r, r});
}

// Uses the radii as given, so the two on each side must fit its length. A radius of 0 puts all of
// its curve's points on the corner already reached, and curve_to() drops it.
void outline::corner_rect(double x, double y, double w, double h, std::array<double, 4> r) {
    const double x1 = x + w, y1 = y + h;
    const auto k = [&r](std::size_t i) { return r[i] * bezier_arc; };
    move_to(x1 - r[1], y);
    curve_to(x1 - r[1] + k(1), y, x1, y + r[1] - k(1), x1, y + r[1]);
    line_to(x1, y1 - r[2]);
    curve_to(x1, y1 - r[2] + k(2), x1 - r[2] + k(2), y1, x1 - r[2], y1);
    line_to(x + r[3], y1);
    curve_to(x + r[3] - k(3), y1, x, y1 - r[3] + k(3), x, y1 - r[3]);
    line_to(x, y + r[0]);
    curve_to(x, y + r[0] - k(0), x + r[0] - k(0), y, x + r[0], y);
    close();
}

// Goes down the left side first, against corner_rect(), so that under SVG's default nonzero rule
// the two windings cancel inside the hole. The radius is not limited here.
void outline::round_hole(double x, double y, double w, double h, double r) {
    const double k = r * bezier_arc;
    const double x1 = x + w, y1 = y + h;
    move_to(x + r, y);
    curve_to(x + r - k, y, x, y + r - k, x, y + r);
    line_to(x, y1 - r);
    curve_to(x, y1 - r + k, x + r - k, y1, x + r, y1);
    line_to(x1 - r, y1);
    curve_to(x1 - r + k, y1, x1, y1 - r + k, x1, y1 - r);
    line_to(x1, y + r);
    curve_to(x1, y + r - k, x1 - r + k, y, x1 - r, y);
    close();
}

void outline::rect(double x, double y, double w, double h) {
    const double x1 = x + w, y1 = y + h;
    move_to(x1, y);
    line_to(x1, y1);
    line_to(x, y1);
    line_to(x, y);
    close();
}

// The gap grows by half units until the two ends round apart. At scale 0.5 with cx 10 and no
// offset, a gap of 0.5 puts both on 5, while 1 gives 6 and 5. The search stops once the gap
// reaches rx.
void outline::ellipse(double cx, double cy, double rx, double ry, double gap) {
    const double kx = rx * bezier_arc, ky = ry * bezier_arc;
    while (gap < rx && where(cx + gap, cy - ry) == where(cx - gap, cy - ry)) gap += 0.5;
    move_to(cx + gap, cy - ry);
    curve_to(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    curve_to(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    curve_to(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    curve_to(cx - rx, cy - ky, cx - kx, cy - ry, cx - gap, cy - ry);
    close();
}

// Does not call close(): the last curve already ends on the start, so a closing line would go
// nowhere.
void outline::ring(double cx, double cy, double rx, double ry) {
    const double kx = rx * bezier_arc, ky = ry * bezier_arc;
    move_to(cx, cy - ry);
    curve_to(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    curve_to(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    curve_to(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    curve_to(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
}

void outline::star(double cx, double cy, int points, double r, double inner, double turn_degrees) {
    for (int i = 0; i < 2 * points; ++i) {
        // Corners alternate between point and notch, 180 / points degrees apart: 36 for five
        // points, ten corners in all.
        const double a = (turn_degrees + i * 180.0 / points) * std::numbers::pi / 180.0;
        const double d = i % 2 == 0 ? r : inner;
        const double x = cx + d * std::sin(a), y = cy - d * std::cos(a);
        if (i == 0)
            move_to(x, y);
        else
            line_to(x, y);
    }
    close();
}

// Corners are traced in the order given, so list them clockwise for shapes that share a path.
// Repeating the first at the end does no harm, since close() cuts that line.
void outline::polygon(const std::vector<point2>& corners) {
    if (corners.size() < 3) return;
    move_to(corners[0].x, corners[0].y);
    for (std::size_t i = 1; i < corners.size(); ++i) line_to(corners[i].x, corners[i].y);
    close();
}

}  // namespace blokkelo::svg
