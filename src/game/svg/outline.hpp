// The outline writer: the data of one SVG path, placed in the picture and written in whole units.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace blokkelo::svg {

// The control point distance of a quarter circle drawn as a cubic curve, per unit of radius.
inline constexpr double bezier_arc = 0.5523;

// Where a shape's own coordinates land in the picture: moved, turned and stretched.
struct placement {
    double x = 0, y = 0;
    double xx = 1, xy = 0, yx = 0, yy = 1;

    // Moved to (x, y), turned clockwise by `degrees` and stretched by sx and sy along its own axes.
    static placement at(double x, double y, double degrees = 0, double sx = 1, double sy = 1);
    // Moved to (x, y) and scaled alike in both directions.
    static placement moved(double x, double y, double scale = 1) {
        return {x, y, scale, 0, 0, scale};
    }
};

struct point2 {
    double x, y;
};

// The outline data of one shape or of a few that are drawn alike, and the box around every point
// of it in the picture.
//
// The rasteriser splits every curve until it is flat, and a step that goes nowhere never is: it
// splits it the deepest it goes, two thousand times over. So no step may go nowhere once it is
// rounded to whole units: a line or a curve to where the outline already is is left out, and so
// is the last line of a closed shape back to its start, which the closing draws anyway. Shapes
// are traced to end away from where they start, so that the closing itself goes somewhere; a
// shape that never leaves its start is taken back out.
//
// Closed shapes are traced clockwise, so that shapes that overlap in one path add up rather than
// cancel out; round_hole() runs the other way to cut a hole.
class outline {
public:
    explicit outline(placement p = {}) : place_(p) { d_.reserve(256); }

    bool empty() const { return d_.empty(); }
    const std::string& data() const { return d_; }
    double left() const { return x0_; }
    double right() const { return x1_; }
    double top() const { return y0_; }
    double bottom() const { return y1_; }

    // The steps, in the shape's own coordinates.
    void move_to(double x, double y);
    void line_to(double x, double y);
    void curve_to(double ax, double ay, double bx, double by, double x, double y);
    void quad_to(double bx, double by, double x, double y);
    void close();

    // A rounded rectangle. It starts where the top edge meets the top right corner, so that
    // closing it draws the top edge. The radius is kept a unit short of half the shorter side.
    void round_rect(double x, double y, double w, double h, double r);
    // A rectangle with a radius of its own for each corner, clockwise from the top left.
    void corner_rect(double x, double y, double w, double h, std::array<double, 4> r);
    // A rounded rectangle traced anticlockwise, to cut a hole in the shape it is part of.
    void round_hole(double x, double y, double w, double h, double r);
    void rect(double x, double y, double w, double h);
    // An ellipse that leaves a sliver of its top for the closing line: at least `gap` units each
    // side of the top, and wide enough that its two ends are written as different points.
    void ellipse(double cx, double cy, double rx, double ry, double gap = 0.5);
    // An open ring for a stroke, from its top all the way round to its top again; the stroke's
    // round ends meet there without a seam.
    void ring(double cx, double cy, double rx, double ry);
    // A star with `points` points r out and the notches between them `inner` out, its first
    // point straight up when turn_degrees is 0.
    void star(double cx, double cy, int points, double r, double inner, double turn_degrees);
    void polygon(const std::vector<point2>& corners);

private:
    using spot = std::pair<long, long>;  // a point as written
    spot where(double x, double y) const;
    void pair(double x, double y);
    void step(char command, double x, double y);

    placement place_;
    std::string d_;
    spot at_{std::numeric_limits<long>::min(), 0}, start_{at_};
    std::size_t last_mark_ = 0;
    char last_command_ = 'M';
    double x0_ = std::numeric_limits<double>::infinity(), x1_ = -x0_;
    double y0_ = x0_, y1_ = -x0_;
};

}  // namespace blokkelo::svg
