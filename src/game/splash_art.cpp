// Draws each frame of the two start-up splash animations as SVG text, straight from the timing.
#include "game/splash_art.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

namespace blokkelo {

namespace {

// The SVG rasteriser sweeps the whole picture once for every shape it fills or strokes, so a
// frame is drawn with few shapes: everything that shares a colour goes into one path.

constexpr double pi = 3.14159265358979323846;
constexpr double bezier_arc = 0.5523;  // control point distance of a quarter circle, per radius

struct rgb {
    int r, g, b;
};

constexpr rgb white{255, 255, 255};

constexpr rgb from(colour c) { return {c.r, c.g, c.b}; }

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

// The outline data of one path: any number of closed shapes filled together.
class outline {
public:
    explicit outline(placement p = {}) : place_(p) { d_.reserve(4096); }

    void move(placement p) { place_ = p; }
    bool empty() const { return d_.empty(); }
    const std::string& data() const { return d_; }

    // A rounded rectangle, traced clockwise like every shape here so that they all add up.
    void round_rect(double x, double y, double w, double h, double r) {
        r = std::min({r, w / 2, h / 2});
        const double k = r * bezier_arc;
        const double x1 = x + w, y1 = y + h;
        point('M', x + r, y);
        point('L', x1 - r, y);
        curve(x1 - r + k, y, x1, y + r - k, x1, y + r);
        point('L', x1, y1 - r);
        curve(x1, y1 - r + k, x1 - r + k, y1, x1 - r, y1);
        point('L', x + r, y1);
        curve(x + r - k, y1, x, y1 - r + k, x, y1 - r);
        point('L', x, y + r);
        curve(x, y + r - k, x + r - k, y, x + r, y);
        d_.push_back('Z');
    }

    void ellipse(double cx, double cy, double rx, double ry) {
        const double kx = rx * bezier_arc, ky = ry * bezier_arc;
        point('M', cx, cy - ry);
        curve(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
        curve(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
        curve(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
        curve(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
        d_.push_back('Z');
    }

    // A four-pointed twinkle star.
    void star(double cx, double cy, double r, double turn_degrees) {
        for (int i = 0; i < 8; ++i) {
            const double a = (turn_degrees + i * 45.0) * pi / 180.0;
            const double d = (i % 2 == 0) ? r : r * 0.36;
            point(i == 0 ? 'M' : 'L', cx + d * std::sin(a), cy - d * std::cos(a));
        }
        d_.push_back('Z');
    }

    // An open curve from one point through a bend to another, for strokes.
    void bend(double x0, double y0, double bx, double by, double x1, double y1) {
        point('M', x0, y0);
        point('Q', bx, by);
        d_.push_back(' ');
        pair(x1, y1);
    }

    // An open quarter-ish arc of a circle, from the left round to the top.
    void glint(double cx, double cy, double r) {
        const double a0 = 200 * pi / 180, a1 = 265 * pi / 180;
        const double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4) * r;
        const double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
        const double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
        point('M', x0, y0);
        curve(x0 - k * std::sin(a0), y0 + k * std::cos(a0), x1 + k * std::sin(a1),
              y1 - k * std::cos(a1), x1, y1);
    }

private:
    void pair(double x, double y) {
        put_number(d_, place_.x + place_.xx * x + place_.xy * y, 1);
        d_.push_back(',');
        put_number(d_, place_.y + place_.yx * x + place_.yy * y, 1);
    }
    void point(char command, double x, double y) {
        d_.push_back(command);
        pair(x, y);
    }
    void curve(double ax, double ay, double bx, double by, double x, double y) {
        point('C', ax, ay);
        d_.push_back(' ');
        pair(bx, by);
        d_.push_back(' ');
        pair(x, y);
    }

    placement place_;
    std::string d_;
};

// One frame's SVG text, built in a single growing string.
class svg_writer {
public:
    svg_writer(double w, double h, std::string_view what, rgb background) {
        text_.reserve(96 * 1024);
        text_.append("<!-- Blokkelo splash: ").append(what).append(" -->\n");
        text_.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
        put_number(text_, w, 1);
        text_.append("\" height=\"");
        put_number(text_, h, 1);
        text_.append("\" viewBox=\"0 0 ");
        put_number(text_, w, 1);
        text_.push_back(' ');
        put_number(text_, h, 1);
        text_.append("\">\n<rect x=\"0\" y=\"0\" width=\"");
        put_number(text_, w, 1);
        text_.append("\" height=\"");
        put_number(text_, h, 1);
        text_.append("\" fill=\"");
        put_colour(text_, background);
        text_.append("\"/>\n");
    }

    void fill(const outline& o, rgb colour, double opacity = 1) {
        if (o.empty()) return;
        start(o);
        put_colour(text_, colour);
        text_.push_back('"');
        if (opacity < 0.995) {
            text_.append(" fill-opacity=\"");
            put_number(text_, opacity, 2);
            text_.push_back('"');
        }
        text_.append("/>\n");
    }

    // Strokes with round ends; a fill_opacity above zero also fills the shapes in the same colour.
    void stroke(const outline& o, rgb colour, double width, double opacity = 1,
                double fill_opacity = 0) {
        if (o.empty()) return;
        start(o);
        if (fill_opacity > 0) {
            put_colour(text_, colour);
            text_.append("\" fill-opacity=\"");
            put_number(text_, fill_opacity, 2);
        } else {
            text_.append("none");
        }
        text_.append("\" stroke=\"");
        put_colour(text_, colour);
        text_.append("\" stroke-width=\"");
        put_number(text_, width, 1);
        if (opacity < 0.995) {
            text_.append("\" stroke-opacity=\"");
            put_number(text_, opacity, 2);
        }
        text_.append("\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n");
    }

    // Fills the shapes and gives them an outline of another colour.
    void fill_and_stroke(const outline& o, rgb colour, rgb rim, double width) {
        if (o.empty()) return;
        start(o);
        put_colour(text_, colour);
        text_.append("\" stroke=\"");
        put_colour(text_, rim);
        text_.append("\" stroke-width=\"");
        put_number(text_, width, 1);
        text_.append("\" stroke-linejoin=\"round\"/>\n");
    }

    std::string finish() {
        text_.append("</svg>\n");
        return std::move(text_);
    }

private:
    void start(const outline& o) {
        text_.append("<path d=\"").append(o.data()).append("\" fill=\"");
    }

    std::string text_;
};

// Shapes gathered per colour, so each colour costs the rasteriser a single sweep.
class colour_layers {
public:
    outline& in(rgb c, double opacity = 1) {
        for (auto& l : layers_)
            if (same(l.colour, c) && l.opacity == opacity) return l.shapes;
        layers_.push_back({c, opacity, outline{}});
        return layers_.back().shapes;
    }
    void draw(svg_writer& w) const {
        for (const auto& l : layers_) w.fill(l.shapes, l.colour, l.opacity);
    }

private:
    struct layer {
        rgb colour;
        double opacity;
        outline shapes;
    };
    std::vector<layer> layers_;
};

// ---- the makers' mark -------------------------------------------------------------------------

constexpr rgb trovik_background = from(splash_trovik_backdrop);

// Six blocks that land one after another and stack into a pyramid; the top one has a face.
struct mark_block {
    double x, y;  // centre once settled
    rgb colour;
    double tumble;  // which way it spins and drifts while falling: -1 or 1
};

constexpr double block_size = 196;
constexpr double block_step = block_size + 14;
constexpr double mark_cx = splash_trovik_w / 2;
constexpr double mark_cy = splash_trovik_h / 2;
constexpr double mark_floor = mark_cy + block_step + block_size / 2;

constexpr std::array<mark_block, 6> mark_blocks{{
    {mark_cx - block_step, mark_cy + block_step, {58, 197, 228}, -1},
    {mark_cx + block_step, mark_cy + block_step, {149, 79, 167}, 1},
    {mark_cx, mark_cy + block_step, {63, 187, 101}, -1},
    {mark_cx - block_step / 2, mark_cy, {255, 146, 43}, 1},
    {mark_cx + block_step / 2, mark_cy, {255, 107, 157}, -1},
    {mark_cx, mark_cy - block_step, {255, 212, 1}, 1},
}};

// Block i is in the air for three frames and touches down at frame 2 i + 2; it squashes on that
// frame, stretches back on the next and sits still from the one after.
constexpr int fall_frames = 4;
constexpr int landing_frame(int i) { return 2 * i + 2; }
constexpr int mark_settled = landing_frame(static_cast<int>(mark_blocks.size()) - 1) + 2;
static_assert(mark_settled + 2 < splash_trovik_frames, "the stars need their frames to pop out");

// Where block i is and how it is turned and squashed at a frame; false while above the screen.
bool block_placement(std::size_t i, int frame, placement& p) {
    const mark_block& b = mark_blocks[i];
    const int since = frame - landing_frame(static_cast<int>(i));
    if (since < -(fall_frames - 1)) return false;
    double x = b.x, y = b.y, angle = 0, sx = 1, sy = 1;
    if (since < 0) {
        // Falling faster and faster from above the screen, spinning into place.
        const double t = static_cast<double>(fall_frames + since) / fall_frames;
        y = b.y - 900 * (1 - t * t);
        x = b.x + b.tumble * 90 * (1 - t);
        angle = b.tumble * 120 * (1 - t);
    } else if (since == 0) {
        sx = 1.14, sy = 0.84;
    } else if (since == 1) {
        sx = 0.95, sy = 1.06;
    }
    // Squashing keeps the bottom on whatever the block lands on.
    y += block_size / 2 * (1 - sy);
    p = placement::at(x, y, angle, sx, sy);
    return true;
}

struct mark_sparkle {
    double x, y, r;
    rgb colour;
};

constexpr std::array<mark_sparkle, 5> mark_sparkles{{
    {mark_cx - 250, mark_cy - 300, 38, {255, 212, 1}},
    {mark_cx + 260, mark_cy - 250, 48, {255, 107, 157}},
    {mark_cx - 400, mark_cy - 60, 28, {58, 197, 228}},
    {mark_cx + 410, mark_cy + 20, 32, {63, 187, 101}},
    {mark_cx + 150, mark_cy - 420, 22, {149, 79, 167}},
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
    w.fill(cheeks, {255, 122, 122}, 0.55);
    if (eyes_shut)
        w.stroke(eyes, ink, 9);
    else
        w.fill(eyes, ink);
    w.fill(glints, white);
    w.stroke(mouth, ink, 10);
}

// ---- the title logo ---------------------------------------------------------------------------

constexpr rgb lumbastel_background = from(splash_lumbastel_backdrop);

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

constexpr double cell_step = 74;
constexpr double cell_size = 67;
constexpr double line_gap = 84;  // between the bottom of BLOK and the top of KELO
constexpr int glyph_rows = 5;
constexpr rgb blank_edge{169, 207, 226};
constexpr rgb blank_face{238, 246, 251};

// The squares colour in from frame first_colouring to last_colouring, line by line, each line
// in a slanting sweep from the left.
constexpr int first_colouring = 3;
constexpr int last_colouring = 62;
constexpr int hop_frames = 8;
constexpr double hop_height = 36;

struct logo_cell {
    int letter;
    double x, y;      // top left corner, resting
    int coloured_at;  // first frame it shows its colour
};

struct logo_layout {
    std::vector<logo_cell> cells;
    std::array<int, logo_letters.size()> letter_done{};  // frame its last square colours in
    double left = 0, top = 0, right = 0, bottom = 0;     // around the resting squares
};

const logo_layout& layout() {
    static const logo_layout l = [] {
        logo_layout t;
        struct place {
            int letter, col, row, line;
        };
        std::vector<place> places;
        std::array<int, 2> columns{};
        for (std::size_t li = 0; li < logo_letters.size(); ++li) {
            const logo_letter& letter = logo_letters[li];
            int& col = columns[static_cast<std::size_t>(letter.line)];
            if (col > 0) ++col;  // one empty column between letters
            for (int r = 0; r < glyph_rows; ++r)
                for (int c = 0; c < letter.shape->width; ++c)
                    if (letter.shape
                            ->rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#')
                        places.push_back({static_cast<int>(li), col + c, r, letter.line});
            col += letter.shape->width;
        }
        const double line_h = glyph_rows * cell_step - (cell_step - cell_size);
        const double total_h = 2 * line_h + line_gap;
        t.top = (splash_lumbastel_h - total_h) / 2;
        t.bottom = t.top + total_h;
        t.left = splash_lumbastel_w;
        t.right = 0;
        // Each line's sweep runs over its columns, leaning with the rows; the lines follow on.
        for (const place& p : places) {
            const std::size_t line = static_cast<std::size_t>(p.line);
            const double line_w = columns[line] * cell_step - (cell_step - cell_size);
            const double x0 = (splash_lumbastel_w - line_w) / 2;
            logo_cell c;
            c.letter = p.letter;
            c.x = x0 + p.col * cell_step;
            c.y = t.top + p.line * (line_h + line_gap) + p.row * cell_step;
            const double along =
                (p.col + p.row * 0.7) / ((columns[line] - 1) + (glyph_rows - 1) * 0.7);
            const double sweep = (p.line + along) / 2;  // 0 for the first square, 1 the last
            c.coloured_at =
                first_colouring +
                static_cast<int>(std::lround(sweep * (last_colouring - first_colouring)));
            int& done = t.letter_done[static_cast<std::size_t>(p.letter)];
            done = std::max(done, c.coloured_at);
            t.left = std::min(t.left, x0);
            t.right = std::max(t.right, x0 + line_w);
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

// A freshly coloured square pops up big and settles back to its size.
constexpr std::array<double, 5> pop_scales{1.36, 1.2, 1.07, 0.97, 1.0};
bool popping(int since_coloured) {
    return since_coloured >= 0 && since_coloured < static_cast<int>(pop_scales.size()) - 1;
}

// Near the end a shine runs over the finished logo from the top left to the bottom right.
constexpr int shine_start = 70;
constexpr int shine_end = 86;
double shine_at(const logo_cell& c, int frame) {
    if (frame < shine_start || frame > shine_end) return 0;
    const double t = static_cast<double>(frame - shine_start) / (shine_end - shine_start);
    const double front = -200 + t * 2300;  // well past the bottom right square at the end
    const double d = std::abs((c.x - layout().left) + (c.y - layout().top) * 0.6 - front);
    return d < 170 ? 1 - d / 170 : 0;
}

// One square in the style of the board's cells: an edge, the face, a light band at the top and,
// once coloured, a little glint. Blank squares are the board's empty white cells.
struct cell_paint {
    outline& edge;
    outline& face;
    outline& band;
    outline* glint;  // null for blank squares
};

void add_cell(cell_paint p, double cx, double cy, double scale) {
    const double s = cell_size * scale;
    const double k = s / 67;
    const double x = cx - s / 2;
    const double y = cy - s / 2;
    p.edge.round_rect(x, y, s, s + 5 * k, 14 * k);  // a deeper lip at the bottom
    p.face.round_rect(x + 5 * k, y + 4.5 * k, s - 10 * k, s - 12 * k, 10 * k);
    p.band.round_rect(x + 10 * k, y + 8.5 * k, s - 20 * k, 16 * k, 7.5 * k);
    if (p.glint) p.glint->ellipse(x + 16.5 * k, y + 16 * k, 3.8 * k, 3.8 * k);
}

// Bubbles drifting slowly up, as on the game's own screens.
struct bubble {
    double x, y, r;
};

constexpr std::array<bubble, 12> logo_bubbles{{
    {300, 300, 46},
    {560, 170, 22},
    {260, 640, 26},
    {1780, 200, 18},
    {2000, 330, 40},
    {2160, 620, 56},
    {2230, 900, 24},
    {170, 980, 58},
    {450, 1200, 30},
    {1940, 1230, 20},
    {2080, 1100, 34},
    {400, 820, 18},
}};

struct logo_sparkle {
    double x, y, r;
    int appears;  // frame it pops in
};

}  // namespace

std::string splash_trovik_svg(int frame) {
    frame = std::clamp(frame, 0, splash_trovik_frames - 1);
    svg_writer w(splash_trovik_w, splash_trovik_h, "makers' mark", trovik_background);

    // The shadow on the floor grows as the stack grows.
    int landed = 0;
    for (std::size_t i = 0; i < mark_blocks.size(); ++i)
        if (frame >= landing_frame(static_cast<int>(i))) ++landed;
    outline shadow;
    shadow.ellipse(mark_cx, mark_floor + 6, 250 + 20 * landed, 30);
    w.fill(shadow, {120, 84, 40}, 0.08 + 0.015 * landed);

    // Little clouds of dust beside a block that has just touched down.
    for (std::size_t i = 0; i < mark_blocks.size(); ++i) {
        const int since = frame - landing_frame(static_cast<int>(i));
        if (since != 0 && since != 1) continue;
        const mark_block& b = mark_blocks[i];
        const double bottom = b.y + block_size / 2;
        const double spread = since == 0 ? 0 : 30;
        outline puffs;
        for (double side : {-1.0, 1.0}) {
            const double x = b.x + side * (block_size / 2 + 10 + spread);
            const double r1 = 20 + spread / 3, r2 = 12 + spread / 4;
            puffs.ellipse(x, bottom - 14, r1, r1);
            puffs.ellipse(x + side * 30, bottom - 8, r2, r2);
        }
        w.fill(puffs, mix(b.colour, white, 0.45), since == 0 ? 0.8 : 0.45);
    }

    // Each block's own colours in order, so a falling block passes in front of the ones before;
    // the white highlights of all of them are drawn together on top.
    const double h = block_size / 2;
    outline bands, glints;
    placement face_place;
    bool face_shown = false;
    for (std::size_t i = 0; i < mark_blocks.size(); ++i) {
        placement p;
        if (!block_placement(i, frame, p)) continue;
        const rgb c = mark_blocks[i].colour;
        outline edge(p), face(p), shade(p);
        edge.round_rect(-h, -h, block_size, block_size, 38);
        face.round_rect(-h + 8, -h + 7, block_size - 16, block_size - 20, 31);
        shade.round_rect(-h + 8, h - 40, block_size - 16, 27, 13);
        w.fill(edge, edge_of(c));
        w.fill(face, c);
        w.fill(shade, edge_of(c), 0.22);
        bands.move(p);
        bands.round_rect(-h + 17, -h + 15, block_size - 34, 46, 20);
        glints.move(p);
        glints.ellipse(-h + 33, -h + 33, 8, 8);
        if (i + 1 == mark_blocks.size()) {
            face_place = p;
            face_shown = true;
        }
    }
    w.fill(bands, white, 0.32);
    w.fill(glints, white, 0.8);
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
        outline star;
        star.star(s.x, s.y, r, step == 2 ? 0 : 15);
        w.fill_and_stroke(star, s.colour, edge_of(s.colour), r * 0.16);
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
    svg_writer w(splash_lumbastel_w, splash_lumbastel_h, "title logo", lumbastel_background);

    // The bubbles on the left and on the right are separate paths, so neither reaches across.
    const double rise = 0.7 * frame;
    for (bool left : {true, false}) {
        outline bubbles, bubble_glints;
        for (const bubble& b : logo_bubbles) {
            if ((b.x < splash_lumbastel_w / 2) != left) continue;
            bubbles.ellipse(b.x, b.y - rise, b.r, b.r);
            bubble_glints.glint(b.x, b.y - rise, b.r * 0.62);
        }
        w.stroke(bubbles, white, 5, 0.4, 0.12);
        w.stroke(bubble_glints, white, 5, 0.6);
    }

    // Resting squares are gathered letter by letter, a layer for each of their colours, so that
    // each layer stays as narrow as its letter; popping squares are drawn one by one on top.
    struct letter_layers {
        outline blank_edge, blank_face, blank_band, edge, glint;
        colour_layers faces, bands;
    };
    std::array<letter_layers, logo_letters.size()> letters;
    std::vector<const logo_cell*> pops;
    for (const logo_cell& c : l.cells) {
        const double cx = c.x + cell_size / 2;
        const double cy = c.y + cell_size / 2 - letter_lift(c.letter, frame);
        const int since = frame - c.coloured_at;
        if (popping(since)) {
            pops.push_back(&c);
            continue;
        }
        letter_layers& ll = letters[static_cast<std::size_t>(c.letter)];
        if (since < 0) {
            add_cell({ll.blank_edge, ll.blank_face, ll.blank_band, nullptr}, cx, cy, 1);
        } else {
            // The shine lightens the faces and their light bands, in three steps.
            const rgb colour = logo_letters[static_cast<std::size_t>(c.letter)].colour;
            const double shine = std::round(shine_at(c, frame) * 3) / 3;
            add_cell({ll.edge, ll.faces.in(mix(colour, white, 0.4 * shine)),
                      ll.bands.in(white, 0.3 + 0.45 * shine), &ll.glint},
                     cx, cy, 1);
        }
    }
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const letter_layers& ll = letters[i];
        const rgb colour = logo_letters[i].colour;
        w.fill(ll.blank_edge, blank_edge);
        w.fill(ll.blank_face, blank_face);
        w.fill(ll.blank_band, white, 0.9);
        w.fill(ll.edge, edge_of(colour));
        ll.faces.draw(w);
        ll.bands.draw(w);
        w.fill(ll.glint, white, 0.8);
    }

    std::sort(pops.begin(), pops.end(), [](const logo_cell* a, const logo_cell* b) {
        return a->coloured_at < b->coloured_at;
    });
    for (const logo_cell* c : pops) {
        const double scale = pop_scales[static_cast<std::size_t>(frame - c->coloured_at)];
        const double cx = c->x + cell_size / 2;
        const double cy = c->y + cell_size / 2 - letter_lift(c->letter, frame);
        const rgb colour = logo_letters[static_cast<std::size_t>(c->letter)].colour;
        outline edge, face, band, glint;
        add_cell({edge, face, band, &glint}, cx, cy, scale);
        w.fill(edge, edge_of(colour));
        w.fill(face, colour);
        w.fill(band, white, 0.3);
        w.fill(glint, white, 0.8);
    }

    // Twinkles around the finished logo: they pop in, wobble and are at rest by the last frame.
    const std::array<logo_sparkle, 6> sparkles{{
        {l.left - 40, l.top + 10, 40, 64},
        {l.right + 30, l.top - 20, 50, 67},
        {l.right + 60, l.top + 250, 26, 70},
        {l.left - 70, l.bottom - 150, 30, 73},
        {l.left + 120, l.bottom + 50, 24, 76},
        {l.right - 10, l.bottom + 30, 36, 79},
    }};
    outline stars;
    for (const logo_sparkle& s : sparkles) {
        const int since = frame - s.appears;
        if (since < 0) continue;
        const double t = static_cast<double>(since) / (splash_lumbastel_frames - 1 - s.appears);
        double size = 1 + 0.3 * std::sin(pi * t * 3) * (1 - t);
        if (since < 3) size = 0.45 + 0.4 * since;
        stars.star(s.x, s.y, s.r * size, 30 * (1 - t) * std::sin(pi * t * 2));
    }
    w.fill_and_stroke(stars, white, {255, 212, 1}, 6);
    return w.finish();
}

}  // namespace blokkelo
