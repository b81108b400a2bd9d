// Draws each frame of the two start-up splash animations as SVG text, straight from the timing.
#include "game/splash_art.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace blokkelo {

namespace {

// The game rasterises a new frame while the splash plays, so every frame is drawn to be quick to
// rasterise. The rasteriser clears and finishes every pixel of the picture, so the pictures are
// only as big as what they show. For every path it then walks all the picture's rows, and on each
// row it blends every pixel from the path's leftmost to its rightmost point, gaps included. So
// shapes of one colour share a path where they stand close together side by side, and get a path
// of their own where sharing would blend a long empty gap.

constexpr double pi = 3.14159265358979323846;
constexpr double bezier_arc = 0.5523;  // control point distance of a quarter circle, per radius

struct rgb {
    int r, g, b;
};

constexpr rgb white{255, 255, 255};

rgb mix(rgb a, rgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

bool same(rgb a, rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The soft darker edge every block and square has around its face.
rgb edge_of(rgb c) { return mix(c, rgb{40, 20, 60}, 0.3); }

// Writes a number rounded to one or two decimals, without trailing zeros and never as "-0".
void put_number(std::string& s, double v, int decimals) {
    const double step = decimals == 1 ? 10.0 : 100.0;
    v = std::round(v * step) / step;
    if (v == 0) v = 0;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // Fixed notation always has a decimal point, so trailing zeros are never whole digits.
    char* end = res.ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    s.append(buf, static_cast<std::size_t>(end - buf));
}

// Outlines are written in whole units: the rasteriser reads a whole number much faster than one
// with decimals, and a unit is never more than a pixel and a half on any display.
void put_whole(std::string& s, long v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void put_colour(std::string& s, rgb c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    s.push_back('#');
    for (int p : {c.r, c.g, c.b}) {
        p = std::clamp(p, 0, 255);
        s.push_back(digits[p >> 4]);
        s.push_back(digits[p & 15]);
    }
}

// Where a shape's own coordinates land in the picture: moved, turned and stretched.
struct placement {
    double x = 0, y = 0;
    double xx = 1, xy = 0, yx = 0, yy = 1;

    static placement at(double x, double y, double degrees = 0, double sx = 1, double sy = 1) {
        const double a = degrees * pi / 180;
        const double c = std::cos(a);
        const double s = std::sin(a);
        return {x, y, c * sx, -s * sy, s * sx, c * sy};
    }
};

struct point2 {
    double x, y;
};

// The outline data of one shape or a few that are always drawn together, and the box around
// every point of it in the picture.
class outline {
public:
    explicit outline(placement p = {}) : place_(p) { d_.reserve(256); }

    bool empty() const { return d_.empty(); }
    const std::string& data() const { return d_; }
    double left() const { return x0_; }
    double right() const { return x1_; }
    double top() const { return y0_; }
    double bottom() const { return y1_; }

    // A rounded rectangle, traced clockwise like every shape that shares a path with others, so
    // that shapes that overlap add up rather than cancel out. It starts where the top edge meets
    // the top right corner, so that closing it draws the top edge.
    void round_rect(double x, double y, double w, double h, double r) {
        r = std::max(0.0, std::min({r, w / 2 - 1, h / 2 - 1}));
        const double k = r * bezier_arc;
        const double x1 = x + w, y1 = y + h;
        point('M', x1 - r, y);
        curve(x1 - r + k, y, x1, y + r - k, x1, y + r);
        point('L', x1, y1 - r);
        curve(x1, y1 - r + k, x1 - r + k, y1, x1 - r, y1);
        point('L', x + r, y1);
        curve(x + r - k, y1, x, y1 - r + k, x, y1 - r);
        point('L', x, y + r);
        curve(x, y + r - k, x + r - k, y, x + r, y);
        close();
    }

    // An ellipse that leaves a sliver of its top for the closing line, just wide enough that its
    // two ends are written as different points.
    void ellipse(double cx, double cy, double rx, double ry) {
        const double kx = rx * bezier_arc, ky = ry * bezier_arc;
        double gap = 0.5;
        while (gap < rx && where(cx + gap, cy - ry) == where(cx - gap, cy - ry)) gap += 0.5;
        point('M', cx + gap, cy - ry);
        curve(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
        curve(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
        curve(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
        curve(cx - rx, cy - ky, cx - kx, cy - ry, cx - gap, cy - ry);
        close();
    }

    // A four-pointed twinkle star, its points r out and the notches between them inner out.
    void star(double cx, double cy, double r, double inner, double turn_degrees) {
        for (int i = 0; i < 8; ++i) {
            const double a = (turn_degrees + i * 45.0) * pi / 180.0;
            const double d = (i % 2 == 0) ? r : inner;
            point(i == 0 ? 'M' : 'L', cx + d * std::sin(a), cy - d * std::cos(a));
        }
        close();
    }

    void polygon(const std::vector<point2>& corners) {
        if (corners.size() < 3) return;
        for (std::size_t i = 0; i < corners.size(); ++i)
            point(i == 0 ? 'M' : 'L', corners[i].x, corners[i].y);
        close();
    }

    // One side, left (side -1) or right (side 1), of the rim between a rounded rectangle and a
    // rounded hole in it, reaching a little over the middle. The rim goes in two halves because
    // the rasteriser blends every row of a path from its leftmost to its rightmost point: a whole
    // rim would blend its hole as well, where the face goes on top anyway.
    void rim_side(double x, double y, double w, double h, double r, double ix, double iy, double ih,
                  double ir, int side) {
        const double mid = x + w / 2;
        // Traced as the left side; the right side is its mirror image.
        const auto mx = [mid, side](double v) { return side < 0 ? v : 2 * mid - v; };
        const double k = r * bezier_arc, ik = ir * bezier_arc;
        const double y1 = y + h, iy1 = iy + ih;
        const double c = mid + 1;
        point('M', mx(c), y);
        point('L', mx(x + r), y);
        curve(mx(x + r - k), y, mx(x), y + r - k, mx(x), y + r);
        point('L', mx(x), y1 - r);
        curve(mx(x), y1 - r + k, mx(x + r - k), y1, mx(x + r), y1);
        point('L', mx(c), y1);
        point('L', mx(c), iy1);
        point('L', mx(ix + ir), iy1);
        curve(mx(ix + ir - ik), iy1, mx(ix), iy1 - ir + ik, mx(ix), iy1 - ir);
        point('L', mx(ix), iy + ir);
        curve(mx(ix), iy + ir - ik, mx(ix + ir - ik), iy, mx(ix + ir), iy);
        point('L', mx(c), iy);
        close();
    }

    // An open curve from one point through a bend to another, for strokes.
    void bend(double x0, double y0, double bx, double by, double x1, double y1) {
        point('M', x0, y0);
        point('Q', bx, by);
        d_.push_back(' ');
        pair(x1, y1);
    }

private:
    // The rasteriser splits every curve until it is flat, and a step that goes nowhere never is:
    // it splits it the deepest it goes, two thousand times over. So no step may go nowhere,
    // neither a line to where it already is nor the closing line of a shape that ends at its
    // start; shapes are traced to end away from where they start.
    using spot = std::pair<long, long>;  // a point as written
    void pair(double x, double y) {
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
    spot where(double x, double y) const {
        return {std::lround(place_.x + place_.xx * x + place_.xy * y),
                std::lround(place_.y + place_.yx * x + place_.yy * y)};
    }
    void point(char command, double x, double y) {
        if (command == 'L' && where(x, y) == at_) return;
        last_mark_ = d_.size();
        last_command_ = command;
        d_.push_back(command);
        pair(x, y);
        if (command == 'M') start_ = at_;
    }
    void curve(double ax, double ay, double bx, double by, double x, double y) {
        if (where(ax, ay) == at_ && where(bx, by) == at_ && where(x, y) == at_) return;
        point('C', ax, ay);
        d_.push_back(' ');
        pair(bx, by);
        d_.push_back(' ');
        pair(x, y);
    }
    // Closes the shape, leaving out a last line back to the start that the closing draws anyway;
    // a shape that never left its start point is taken back out.
    void close() {
        if (at_ == start_ && (last_command_ == 'L' || last_command_ == 'M')) {
            d_.resize(last_mark_);
            if (last_command_ == 'M') return;
        }
        d_.push_back('Z');
    }

    placement place_;
    std::string d_;
    spot at_{}, start_{};
    std::size_t last_mark_ = 0;
    char last_command_ = 'M';
    double x0_ = std::numeric_limits<double>::infinity(), x1_ = -x0_;
    double y0_ = x0_, y1_ = -x0_;
};

// How the shapes of a layer are painted: the attributes after the outline data, and how far a
// stroke reaches out beyond the outline.
struct paint {
    std::string attributes;
    double reach = 0;
};

paint filled(rgb colour, double opacity = 1) {
    paint p;
    p.attributes = "fill=\"";
    put_colour(p.attributes, colour);
    p.attributes.push_back('"');
    if (opacity < 0.995) {
        p.attributes.append(" fill-opacity=\"");
        put_number(p.attributes, opacity, 2);
        p.attributes.push_back('"');
    }
    return p;
}

// Strokes with round ends and corners and no fill.
paint stroked(rgb colour, double width) {
    paint p;
    p.attributes = "fill=\"none\" stroke=\"";
    put_colour(p.attributes, colour);
    p.attributes.append("\" stroke-width=\"");
    put_number(p.attributes, width, 1);
    p.attributes.append("\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
    p.reach = width / 2;
    return p;
}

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

// Layers kept apart by their colour, in the order their colours first came up.
class layer_set {
public:
    layer& in(rgb colour) {
        for (auto& e : entries_)
            if (same(e.colour, colour)) return e.shapes;
        entries_.push_back({colour, layer(filled(colour))});
        return entries_.back().shapes;
    }
    template <class f>
    void each(f&& use) const {
        for (const auto& e : entries_) use(e.shapes);
    }

private:
    struct entry {
        rgb colour;
        layer shapes;
    };
    std::vector<entry> entries_;
};

// What a path costs the rasteriser before it blends anything, as an area of blended pixels: its
// walk over every row of the picture.
double path_overhead(double picture_w, double picture_h) {
    return picture_h * (1.6 + picture_w / 2500);
}

constexpr double row_band = 4;  // the rows a path's spans are followed in, in units

// One frame's SVG text, built in a single growing string.
class svg_writer {
public:
    svg_writer(double w, double h, std::string_view what) : w_(w), h_(h) {
        text_.reserve(64 * 1024);
        text_.append("<!-- Blokkelo splash: ").append(what).append(" -->\n");
        text_.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
        put_number(text_, w, 1);
        text_.append("\" height=\"");
        put_number(text_, h, 1);
        text_.append("\" viewBox=\"0 0 ");
        put_number(text_, w, 1);
        text_.push_back(' ');
        put_number(text_, h, 1);
        text_.append("\">\n");
    }

    void draw(const outline& o, const paint& how) {
        if (!o.empty()) put_path(o.data(), how);
    }

    // Shares out a layer's shapes over as few paths as keeps them quick: each shape joins the
    // path whose rows it widens least, or starts a new one when that costs less.
    void draw(const layer& l) {
        const auto& shapes = l.shapes();
        if (shapes.size() == 1) draw(shapes.front(), l.how());
        if (shapes.size() <= 1) return;
        const int bands = static_cast<int>(std::ceil(h_ / row_band)) + 1;
        const double overhead = path_overhead(w_, h_);
        const double reach = l.how().reach;
        struct path_group {
            std::vector<float> lo, hi;  // each row band's span; lo above hi while empty
            std::string d;
        };
        std::vector<path_group> groups;
        for (const outline& s : shapes) {
            const double x0 = s.left() - reach, x1 = s.right() + reach;
            const int b0 = std::clamp(static_cast<int>((s.top() - reach) / row_band), 0, bands - 1);
            const int b1 =
                std::clamp(static_cast<int>((s.bottom() + reach) / row_band), 0, bands - 1);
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
        for (const path_group& g : groups) put_path(g.d, l.how());
    }

    std::string finish() {
        text_.append("</svg>\n");
        return std::move(text_);
    }

private:
    void put_path(const std::string& d, const paint& how) {
        text_.append("<path d=\"").append(d).append("\" ").append(how.attributes).append("/>\n");
    }

    double w_, h_;
    std::string text_;
};

// ---- the makers' mark -------------------------------------------------------------------------

// Six blocks that drop in one after another and stack into a pyramid; the top one has a face.
struct mark_block {
    double x, y;  // centre once settled
    rgb colour;
    double drift;  // which side it drops in from, turning as it comes: -1 or 1
};

constexpr double block_size = 196;
constexpr double block_step = block_size + 14;
constexpr double mark_cx = splash_trovik_w / 2;
// The stack stands a little below the middle, so that the picture with the blocks coming in from
// above is centred, and the finished mark with its stars over it is too.
constexpr double mark_cy = splash_trovik_h / 2 + 45;
constexpr double mark_floor = mark_cy + block_step + block_size / 2;
constexpr double drop_from = mark_cy - 345;  // where every block comes into sight

// The outer blocks drop in from nearer the middle, so nothing strays far from the stack.
constexpr std::array<mark_block, 6> mark_blocks{{
    {mark_cx - block_step, mark_cy + block_step, {58, 197, 228}, 1},
    {mark_cx + block_step, mark_cy + block_step, {149, 79, 167}, -1},
    {mark_cx, mark_cy + block_step, {63, 187, 101}, 1},
    {mark_cx - block_step / 2, mark_cy, {255, 146, 43}, -1},
    {mark_cx + block_step / 2, mark_cy, {255, 107, 157}, 1},
    {mark_cx, mark_cy - block_step, {255, 212, 1}, -1},
}};

// A block is in sight for two frames before it touches down. The first five land one a frame,
// so that no two of them are ever in the air at once near each other; the top one waits a frame
// longer and drops in on its own. A block squashes on the frame it lands, stretches back on the
// next and sits still from the one after.
constexpr int frames_in_the_air = 2;
constexpr int landing_frame(int i) { return i < 5 ? 2 + i : 8; }
constexpr int mark_settled = landing_frame(static_cast<int>(mark_blocks.size()) - 1) + 2;
// The stars pop out over three frames, every other one a frame later, and are still at the end.
static_assert(mark_settled + 3 == splash_trovik_frames - 1, "the stars end on the last frame");

// Where block i is and how it is turned and squashed at a frame; false while out of sight.
bool block_placement(std::size_t i, int frame, placement& p) {
    const mark_block& b = mark_blocks[i];
    const int since = frame - landing_frame(static_cast<int>(i));
    if (since < -frames_in_the_air) return false;
    double x = b.x, y = b.y, angle = 0, sx = 1, sy = 1;
    if (since < 0) {
        // Dropping faster and faster, growing to its size and turning into place.
        const double t =
            static_cast<double>(frames_in_the_air + 1 + since) / (frames_in_the_air + 1);
        y = drop_from + (b.y - drop_from) * std::pow(t, 1.6);
        x = b.x + b.drift * 62 * (1 - t);
        angle = b.drift * 40 * (1 - t);
        sx = sy = 0.8 + 0.2 * t;
    } else if (since == 0) {
        sx = 1.13, sy = 0.85;
    } else if (since == 1) {
        sx = 0.96, sy = 1.05;
    }
    // Squashing keeps the bottom on whatever the block lands on.
    if (since >= 0) y += block_size / 2 * (1 - sy);
    p = placement::at(x, y, angle, sx, sy);
    return true;
}

struct mark_sparkle {
    double x, y, r;
    rgb colour;
};

constexpr std::array<mark_sparkle, 6> mark_sparkles{{
    {mark_cx - 228, mark_cy - 236, 36, {255, 212, 1}},
    {mark_cx + 240, mark_cy - 200, 44, {255, 107, 157}},
    {mark_cx - 300, mark_cy - 42, 27, {58, 197, 228}},
    {mark_cx + 300, mark_cy + 16, 31, {63, 187, 101}},
    {mark_cx + 138, mark_cy - 372, 22, {149, 79, 167}},
    {mark_cx - 122, mark_cy - 384, 17, {255, 146, 43}},
}};

// The top block's face, in the block's own coordinates: shut, happy eyes while it lands, then
// open and bright.
void draw_face(svg_writer& w, placement p, bool eyes_shut) {
    constexpr rgb ink{92, 56, 18};
    outline cheeks(p), eyes(p), glints(p), mouth(p);
    cheeks.ellipse(-62, 26, 17, 11);
    cheeks.ellipse(62, 26, 17, 11);
    for (double side : {-1.0, 1.0}) {
        if (eyes_shut) {
            eyes.bend(side * 36 - 15, -4, side * 36, -24, side * 36 + 15, -4);
        } else {
            eyes.ellipse(side * 36, -8, 13, 18);
            glints.ellipse(side * 36 + 4, -14, 5, 5);
        }
    }
    mouth.bend(-34, 24, 0, 60, 34, 24);
    w.draw(cheeks, filled(mix(mark_blocks.back().colour, rgb{255, 122, 122}, 0.55)));  // blushing
    if (eyes_shut)
        w.draw(eyes, stroked(ink, 9));
    else
        w.draw(eyes, filled(ink));
    w.draw(glints, filled(white));
    w.draw(mouth, stroked(ink, 10));
}

// ---- the title logo ---------------------------------------------------------------------------

// The letters five squares tall, '#' for a square.
struct glyph {
    int width;
    std::array<std::string_view, 5> rows;
};

constexpr glyph glyph_b{4, {"###.", "#..#", "###.", "#..#", "###."}};
constexpr glyph glyph_l{3, {"#..", "#..", "#..", "#..", "###"}};
constexpr glyph glyph_o{4, {".##.", "#..#", "#..#", "#..#", ".##."}};
constexpr glyph glyph_k{4, {"#..#", "#.#.", "##..", "#.#.", "#..#"}};
constexpr glyph glyph_e{3, {"###", "#..", "##.", "#..", "###"}};

struct logo_letter {
    const glyph* shape;
    rgb colour;
    int line;  // the name stands on two lines: BLOK over KELO
};

constexpr std::array<logo_letter, 8> logo_letters{{
    {&glyph_b, {240, 76, 66}, 0},
    {&glyph_l, {255, 146, 43}, 0},
    {&glyph_o, {255, 212, 1}, 0},
    {&glyph_k, {63, 187, 101}, 0},
    {&glyph_k, {52, 118, 222}, 1},
    {&glyph_e, {149, 79, 167}, 1},
    {&glyph_l, {255, 107, 157}, 1},
    {&glyph_o, {255, 146, 43}, 1},
}};

constexpr double cell_step = 50;
constexpr double cell_size = cell_step - 6;
constexpr double line_gap = cell_step * 1.1;  // between the bottom of BLOK and the top of KELO
constexpr int glyph_rows = 5;
constexpr rgb blank_edge{169, 207, 226};
constexpr rgb blank_face{238, 246, 251};

// The squares colour in from frame first_colouring to last_colouring, line by line, each line
// in a slanting sweep from the left.
constexpr int first_colouring = 1;
constexpr int last_colouring = 62;
constexpr int hop_frames = 8;
constexpr double hop_height = cell_step * 0.46;

struct logo_cell {
    int letter;
    double x, y;      // top left corner, resting
    int coloured_at;  // first frame it shows its colour
};

struct logo_layout {
    std::vector<logo_cell> cells;
    std::array<int, logo_letters.size()> letter_done{};  // frame its last square colours in
    std::array<int, 2> columns{};                        // how many squares wide each line is
    std::array<double, 2> line_left{};                   // where each line starts
    double left = 0, top = 0, right = 0, bottom = 0;     // around the resting squares
    double line_h = 0;
};

const logo_layout& layout() {
    static const logo_layout l = [] {
        logo_layout t;
        struct place {
            int letter, col, row, line;
        };
        std::vector<place> places;
        for (std::size_t li = 0; li < logo_letters.size(); ++li) {
            const logo_letter& letter = logo_letters[li];
            int& col = t.columns[static_cast<std::size_t>(letter.line)];
            if (col > 0) ++col;  // one empty column between letters
            for (int r = 0; r < glyph_rows; ++r)
                for (int c = 0; c < letter.shape->width; ++c)
                    if (letter.shape
                            ->rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#')
                        places.push_back({static_cast<int>(li), col + c, r, letter.line});
            col += letter.shape->width;
        }
        t.line_h = glyph_rows * cell_step - (cell_step - cell_size);
        const double total_h = 2 * t.line_h + line_gap;
        t.top = (splash_lumbastel_h - total_h) / 2;
        t.bottom = t.top + total_h;
        t.left = splash_lumbastel_w;
        t.right = 0;
        for (std::size_t line = 0; line < 2; ++line) {
            const double line_w = t.columns[line] * cell_step - (cell_step - cell_size);
            t.line_left[line] = (splash_lumbastel_w - line_w) / 2;
            t.left = std::min(t.left, t.line_left[line]);
            t.right = std::max(t.right, t.line_left[line] + line_w);
        }
        // Each line's sweep runs over its columns, leaning with the rows; the lines follow on.
        for (const place& p : places) {
            const std::size_t line = static_cast<std::size_t>(p.line);
            logo_cell c;
            c.letter = p.letter;
            c.x = t.line_left[line] + p.col * cell_step;
            c.y = t.top + p.line * (t.line_h + line_gap) + p.row * cell_step;
            const double along =
                (p.col + p.row * 0.7) / ((t.columns[line] - 1) + (glyph_rows - 1) * 0.7);
            const double sweep = (p.line + along) / 2;  // 0 for the first square, 1 the last
            c.coloured_at =
                first_colouring +
                static_cast<int>(std::lround(sweep * (last_colouring - first_colouring)));
            int& done = t.letter_done[static_cast<std::size_t>(p.letter)];
            done = std::max(done, c.coloured_at);
            t.cells.push_back(c);
        }
        return t;
    }();
    return l;
}

// How high a letter is off its place: it hops once right after its last square colours in.
double letter_lift(int letter, int frame) {
    const int since = frame - layout().letter_done[static_cast<std::size_t>(letter)];
    if (since <= 0 || since >= hop_frames) return 0;
    return hop_height * std::sin(pi * since / hop_frames);
}

// A freshly coloured square pops up big and settles back to its size. Only on its first frame
// is it big enough to reach over its neighbours, so only then is it drawn on top of them.
constexpr std::array<double, 5> pop_scales{1.32, 1.1, 0.95, 1.02, 1.0};
constexpr double reaches_over = 1.1;

double pop_scale(int since_coloured) {
    if (since_coloured < 0 || since_coloured >= static_cast<int>(pop_scales.size())) return 1;
    return pop_scales[static_cast<std::size_t>(since_coloured)];
}

// The face of a square, as a many-sided outline that keeps clear of its rounded corners.
std::vector<point2> face_corners(double x, double y, double w, double h, double r) {
    std::vector<point2> p;
    const std::array<point2, 4> centres{
        {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}}};
    for (std::size_t c = 0; c < 4; ++c) {
        for (int s = 0; s <= 2; ++s) {
            const double a = (static_cast<double>(c) * 90 - 90 + s * 45) * pi / 180;
            p.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
    }
    return p;
}

// Cuts a convex outline down to the side where a x + b y is at least c.
std::vector<point2> keep_side(const std::vector<point2>& in, double a, double b, double c) {
    std::vector<point2> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const point2 p = in[i], q = in[(i + 1) % in.size()];
        const double dp = a * p.x + b * p.y - c, dq = a * q.x + b * q.y - c;
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            const double t = dp / (dp - dq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    return out;
}

// Near the end a shine runs over the finished logo from the left: two slanting streaks of light,
// a broad one and a thin one, that show on the faces of the squares they cross.
constexpr int shine_start = 66;
constexpr int shine_end = 84;
constexpr double shine_lean = 0.6;  // the streaks lean right as they go up

void add_shine(layer& streaks, double fx, double fy, double fw, double fh, double r, int frame) {
    if (frame < shine_start || frame > shine_end) return;
    const logo_layout& l = layout();
    const double across = (l.right - l.left) + shine_lean * (l.bottom - l.top);
    const double t = static_cast<double>(frame - shine_start) / (shine_end - shine_start);
    const double front = l.left + shine_lean * l.top - 60 + t * (across + 120);
    const auto face = face_corners(fx, fy, fw, fh, r);
    const double broad = cell_size * 0.32, thin = cell_size * 0.1;
    for (auto [middle, width] :
         {std::pair{front, broad}, std::pair{front - 0.5 * cell_size, thin}}) {
        auto cut = keep_side(face, 1, shine_lean, middle - width / 2);
        cut = keep_side(cut, -1, -shine_lean, -(middle + width / 2));
        outline o;
        o.polygon(cut);
        streaks.add(std::move(o));
    }
}

// The layers a square is drawn in, in the style of the board's cells: an edge, the face and a light
// band at the top; a square that has just coloured in also has a glint. Blank squares are the
// board's empty cells.
struct cell_layers {
    layer& edge;
    layer& face;
    layer& band;
    layer* glint;    // null but for a square popping up
    layer* streaks;  // null where the shine does not show
};

void add_cell(cell_layers p, double cx, double cy, double scale, int frame) {
    const double s = cell_size * scale;
    const double k = s / 67;
    const double x = cx - s / 2;
    const double y = cy - s / 2;
    outline edge, face, band;
    edge.round_rect(x, y, s, s + 5 * k, 14 * k);  // a deeper lip at the bottom
    face.round_rect(x + 5 * k, y + 4.5 * k, s - 10 * k, s - 12 * k, 10 * k);
    band.round_rect(x + 10 * k, y + 8.5 * k, s - 20 * k, 16 * k, 7.5 * k);
    p.edge.add(std::move(edge));
    p.face.add(std::move(face));
    p.band.add(std::move(band));
    if (p.glint) {
        // So small that eight corners make it as round as a curve would, at much less cost.
        std::vector<point2> dot;
        for (int i = 0; i < 8; ++i) {
            const double a = (i * 45 + 22.5) * pi / 180;
            dot.push_back(
                {x + 16.5 * k + 3.8 * k * std::cos(a), y + 16 * k + 3.8 * k * std::sin(a)});
        }
        outline glint;
        glint.polygon(dot);
        p.glint->add(std::move(glint));
    }
    if (p.streaks)
        add_shine(*p.streaks, x + 5 * k, y + 4.5 * k, s - 10 * k, s - 12 * k, 10 * k, frame);
}

// Twinkles that pop in round the finished logo, most of them tucked into the letters' open
// corners, wobble and are at rest by the last frame. Where, in squares of a line's grid.
struct logo_sparkle {
    int line;
    double col, row;
    double r;     // in squares
    int appears;  // frame it pops in
};

constexpr std::array<logo_sparkle, 6> logo_sparkles{{
    {0, 6.55, 1.3, 0.54, 64},  // in the crook of BLOK's L
    {0, 3.0, 0.0, 0.4, 67},    // in B's top corner
    {0, 17.1, 2.0, 0.46, 70},  // beside BLOK's K
    {1, 3.0, -1.0, 0.43, 73},  // between the lines, over KELO's K
    {1, 10.55, 1.3, 0.5, 76},  // in the crook of KELO's L
    {1, 16.1, 4.0, 0.36, 79},  // by the foot of KELO's O
}};

}  // namespace

std::string splash_trovik_svg(int frame) {
    frame = std::clamp(frame, 0, splash_trovik_frames - 1);
    svg_writer w(splash_trovik_w, splash_trovik_h, "makers' mark");

    // The shadow on the floor grows as the stack grows.
    int landed = 0;
    for (std::size_t i = 0; i < mark_blocks.size(); ++i)
        if (frame >= landing_frame(static_cast<int>(i))) ++landed;
    outline shadow;
    shadow.ellipse(mark_cx, mark_floor + 6, 216 + 19 * landed, 24);
    w.draw(shadow, filled({120, 84, 40}, 0.08 + 0.015 * landed));

    // Little clouds of dust beside a block that has just touched down.
    for (std::size_t i = 0; i < mark_blocks.size(); ++i) {
        const int since = frame - landing_frame(static_cast<int>(i));
        if (since != 0 && since != 1) continue;
        const mark_block& b = mark_blocks[i];
        const double bottom = b.y + block_size / 2;
        const double spread = since == 0 ? 0 : 22;
        outline puffs;
        for (double side : {-1.0, 1.0}) {
            const double x = b.x + side * (block_size / 2 + spread * 0.6);
            const double r1 = 17 + spread / 3, r2 = 10 + spread / 4;
            puffs.ellipse(x, bottom - 14, r1, r1);
            puffs.ellipse(x + side * 25, bottom - 7, r2, r2);
        }
        w.draw(puffs, filled(mix(b.colour, white, 0.45), since == 0 ? 0.85 : 0.5));
    }

    // Each block with all its colours in turn, so a block dropping in passes in front of the
    // ones before it.
    const double h = block_size / 2;
    placement face_place;
    bool face_shown = false;
    for (std::size_t i = 0; i < mark_blocks.size(); ++i) {
        placement p;
        if (!block_placement(i, frame, p)) continue;
        const rgb c = mark_blocks[i].colour;
        outline left_rim(p), right_rim(p), face(p), shade(p), band(p), glint(p);
        // The rim stops a little inside the face's edge, so the face covers its inner edge.
        for (int side : {-1, 1}) {
            (side < 0 ? left_rim : right_rim)
                .rim_side(-h, -h, block_size, block_size, 38, -h + 10, -h + 9, block_size - 26, 29,
                          side);
        }
        face.round_rect(-h + 8, -h + 7, block_size - 16, block_size - 22, 31);
        shade.round_rect(-h + 8, h - 42, block_size - 16, 27, 13);
        band.round_rect(-h + 17, -h + 15, block_size - 34, 46, 20);
        glint.ellipse(-h + 33, -h + 33, 8, 8);
        w.draw(left_rim, filled(edge_of(c)));
        w.draw(right_rim, filled(edge_of(c)));
        w.draw(face, filled(c));
        w.draw(shade, filled(mix(c, edge_of(c), 0.25)));
        w.draw(band, filled(mix(c, white, 0.34)));
        w.draw(glint, filled(mix(c, white, 0.82)));
        if (i + 1 == mark_blocks.size()) {
            face_place = p;
            face_shown = true;
        }
    }
    if (face_shown) {
        const int since = frame - landing_frame(static_cast<int>(mark_blocks.size()) - 1);
        draw_face(w, face_place, since >= 0 && since < 2);
    }

    // Once the stack stands, little stars pop out around it, every other one a frame later.
    const int since_settled = frame - mark_settled;
    static constexpr std::array<double, 3> grow{0.5, 1.25, 1.0};
    for (std::size_t k = 0; k < mark_sparkles.size(); ++k) {
        const int step = std::min(since_settled - static_cast<int>(k % 2), 2);
        if (step < 0) continue;
        const mark_sparkle& s = mark_sparkles[k];
        const double r = s.r * grow[static_cast<std::size_t>(step)];
        const double turn = step == 2 ? 0 : 15;
        // Its rim is a slightly bigger star behind it.
        outline rim, star;
        rim.star(s.x, s.y, r * 1.12, r * 0.45, turn);
        star.star(s.x, s.y, r, r * 0.36, turn);
        w.draw(rim, filled(edge_of(s.colour)));
        w.draw(star, filled(s.colour));
    }
    return w.finish();
}

int splash_lumbastel_squares() { return static_cast<int>(layout().cells.size()); }

int splash_lumbastel_coloured(int frame) {
    frame = std::clamp(frame, 0, splash_lumbastel_frames - 1);
    const auto& cells = layout().cells;
    return static_cast<int>(std::count_if(
        cells.begin(), cells.end(), [frame](const auto& c) { return c.coloured_at <= frame; }));
}

std::string splash_lumbastel_svg(int frame) {
    frame = std::clamp(frame, 0, splash_lumbastel_frames - 1);
    const logo_layout& l = layout();
    svg_writer w(splash_lumbastel_w, splash_lumbastel_h, "title logo");

    // The squares at rest never overlap, so each part of them is one layer for all the squares
    // that share its colour; a square in the first frame of its pop reaches over its neighbours
    // and is drawn on top.
    layer blank_edges(filled(blank_edge)), blank_faces(filled(blank_face)),
        blank_bands(filled(white, 0.9));
    layer_set edges, faces, pop_edges, pop_faces;
    layer bands(filled(white, 0.3)), streaks(filled(white, 0.6));
    layer pop_bands(filled(white, 0.3)), pop_glints(filled(white, 0.8));
    for (const logo_cell& c : l.cells) {
        const double cx = c.x + cell_size / 2;
        const double cy = c.y + cell_size / 2 - letter_lift(c.letter, frame);
        const int since = frame - c.coloured_at;
        if (since < 0) {
            add_cell({blank_edges, blank_faces, blank_bands, nullptr, nullptr}, cx, cy, 1, frame);
            continue;
        }
        const rgb colour = logo_letters[static_cast<std::size_t>(c.letter)].colour;
        const double scale = pop_scale(since);
        if (scale > reaches_over) {
            add_cell({pop_edges.in(edge_of(colour)), pop_faces.in(colour), pop_bands, &pop_glints,
                      nullptr},
                     cx, cy, scale, frame);
        } else {
            add_cell({edges.in(edge_of(colour)), faces.in(colour), bands, nullptr, &streaks}, cx,
                     cy, scale, frame);
        }
    }
    const auto draw = [&w](const layer& each) { w.draw(each); };
    for (const layer* each : {&blank_edges, &blank_faces, &blank_bands}) w.draw(*each);
    edges.each(draw);
    faces.each(draw);
    w.draw(bands);
    w.draw(streaks);
    pop_edges.each(draw);
    pop_faces.each(draw);
    w.draw(pop_bands);
    w.draw(pop_glints);

    // Each twinkle is white with a yellow rim: a slightly bigger yellow star behind it.
    layer rims(filled({255, 212, 1})), stars(filled(white));
    for (const logo_sparkle& s : logo_sparkles) {
        const int since = frame - s.appears;
        if (since < 0) continue;
        const double t = static_cast<double>(since) / (splash_lumbastel_frames - 1 - s.appears);
        double size = 1 + 0.3 * std::sin(pi * t * 3) * (1 - t);
        if (since < 3) size = 0.45 + 0.4 * since;
        const double x =
            l.line_left[static_cast<std::size_t>(s.line)] + s.col * cell_step + cell_size / 2;
        const double y = l.top + s.line * (l.line_h + line_gap) + s.row * cell_step + cell_size / 2;
        const double r = s.r * cell_step * size;
        const double turn = 30 * (1 - t) * std::sin(pi * t * 2);
        outline rim, star;
        rim.star(x, y, r + 4, r * 0.36 + 2.8, turn);
        star.star(x, y, r, r * 0.36, turn);
        rims.add(std::move(rim));
        stars.add(std::move(star));
    }
    w.draw(rims);
    w.draw(stars);
    return w.finish();
}

}  // namespace blokkelo
