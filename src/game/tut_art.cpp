// Draws each frame of the explanation card's picture lesson as SVG text.
#include "game/tut_art.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

namespace blokkelo {

namespace {

// The game rasterises a frame each second while the card is up, so every frame is written to be
// quick to rasterise: every point is a whole number, shapes that are painted alike share a path,
// and no step of an outline goes nowhere (the rasteriser splits such a step as if it were a curve
// that never gets flat, thousands of times over).

constexpr double pi = 3.14159265358979323846;
constexpr double arc_k = 0.5523;  // control point distance of a quarter circle, per radius

// Everything is placed relative to the card's centre, and written in the units of the picture it
// goes in: the card, or the strip of the lesson.
struct origin {
    double x, y;
};
constexpr origin card_origin{tut_art_w / 2, tut_art_h / 2};
constexpr origin lesson_origin{tut_lesson_w / 2, -tut_lesson_top};

struct rgb {
    int r, g, b;
};

constexpr rgb white{255, 255, 255};
constexpr rgb yellow{255, 212, 1};
constexpr rgb card_edge{12, 42, 98};
constexpr rgb card_face{27, 80, 158};
constexpr rgb code_panel{14, 48, 108};
constexpr rgb tray_edge{22, 104, 150};
constexpr rgb tray_face{37, 144, 192};
constexpr rgb cell_edge{169, 207, 226};
constexpr rgb cell_face{248, 252, 254};
constexpr rgb filled_edge{214, 148, 0};
constexpr rgb star_edge{232, 144, 12};
constexpr rgb brown{90, 52, 20};
constexpr rgb skin{255, 214, 178};
constexpr rgb skin_edge{176, 104, 64};
constexpr rgb sleeve{149, 79, 167};
constexpr rgb green{63, 187, 101};
constexpr rgb coral{255, 107, 79};
constexpr rgb sky{58, 197, 228};

void put_whole(std::string& s, double v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::lround(v));
    s.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void put_colour(std::string& s, rgb c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    s.push_back('#');
    for (int p : {c.r, c.g, c.b}) {
        p = std::clamp(p, 0, 255);
        s.push_back(hex[p >> 4]);
        s.push_back(hex[p & 15]);
    }
}

// The outline data of one path: any number of shapes, in card-centred coordinates, written as
// whole picture units.
class outline {
public:
    explicit outline(origin o = lesson_origin) : origin_(o) {}

    bool empty() const { return d_.empty(); }
    const std::string& data() const { return d_; }

    // A rounded rectangle that starts just after its top edge, so that closing it draws that edge.
    void round_rect(double x, double y, double w, double h, double r) {
        r = std::max(0.0, std::min({r, w / 2 - 1, h / 2 - 1}));
        const double k = r * arc_k, x1 = x + w, y1 = y + h;
        step('M', x1 - r, y);
        curve(x1 - r + k, y, x1, y + r - k, x1, y + r);
        step('L', x1, y1 - r);
        curve(x1, y1 - r + k, x1 - r + k, y1, x1 - r, y1);
        step('L', x + r, y1);
        curve(x + r - k, y1, x, y1 - r + k, x, y1 - r);
        step('L', x, y + r);
        curve(x, y + r - k, x + r - k, y, x + r, y);
        close();
    }

    // An ellipse that leaves a sliver of its top for the closing line.
    void ellipse(double cx, double cy, double rx, double ry) {
        const double kx = rx * arc_k, ky = ry * arc_k;
        const double gap = 1;
        step('M', cx + gap, cy - ry);
        curve(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
        curve(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
        curve(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
        curve(cx - rx, cy - ky, cx - kx, cy - ry, cx - gap, cy - ry);
        close();
    }

    // A star with the given number of points, its points r out and its notches inner out.
    void star(double cx, double cy, int points, double r, double inner, double turn_degrees) {
        for (int i = 0; i < 2 * points; ++i) {
            const double a = (turn_degrees + i * 180.0 / points) * pi / 180.0;
            const double d = i % 2 == 0 ? r : inner;
            step(i == 0 ? 'M' : 'L', cx + d * std::sin(a), cy - d * std::cos(a));
        }
        close();
    }

    // A square of side s turned about its centre.
    void turned_square(double cx, double cy, double s, double degrees) {
        const double a = degrees * pi / 180.0, h = s / 2;
        const double c = std::cos(a), n = std::sin(a);
        const std::array<std::array<double, 2>, 4> corner{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
        for (std::size_t i = 0; i < corner.size(); ++i)
            step(i == 0 ? 'M' : 'L', cx + corner[i][0] * c - corner[i][1] * n,
                 cy + corner[i][0] * n + corner[i][1] * c);
        close();
    }

    // Open lines, for strokes.
    void line_from(double x, double y) { step('M', x, y); }
    void line_to(double x, double y) { step('L', x, y); }
    void bend_to(double bx, double by, double x, double y) {
        if (spot(x, y) == at_ && spot(bx, by) == at_) return;
        d_.push_back('Q');
        pair(bx, by);
        d_.push_back(' ');
        pair(x, y);
    }

private:
    using point = std::array<long, 2>;
    point spot(double x, double y) const {
        return {std::lround(origin_.x + x), std::lround(origin_.y + y)};
    }
    void pair(double x, double y) {
        at_ = spot(x, y);
        put_whole(d_, static_cast<double>(at_[0]));
        d_.push_back(',');
        put_whole(d_, static_cast<double>(at_[1]));
    }
    void step(char command, double x, double y) {
        if (command == 'L' && spot(x, y) == at_) return;
        mark_ = d_.size();
        last_ = command;
        d_.push_back(command);
        pair(x, y);
        if (command == 'M') start_ = at_;
    }
    void curve(double ax, double ay, double bx, double by, double x, double y) {
        if (spot(ax, ay) == at_ && spot(bx, by) == at_ && spot(x, y) == at_) return;
        mark_ = d_.size();
        last_ = 'C';
        d_.push_back('C');
        pair(ax, ay);
        d_.push_back(' ');
        pair(bx, by);
        d_.push_back(' ');
        pair(x, y);
    }
    // A last straight line back to the start is left to the closing; a shape that never left
    // its start is taken back out.
    void close() {
        if (at_ == start_ && (last_ == 'L' || last_ == 'M')) {
            d_.resize(mark_);
            if (last_ == 'M') return;
        }
        d_.push_back('Z');
    }

    origin origin_;
    std::string d_;
    point at_{-1, -1}, start_{-1, -1};
    std::size_t mark_ = 0;
    char last_ = 'M';
};

// One frame's SVG text.
class svg_text {
public:
    svg_text(double w, double h, const char* what) {
        s_.reserve(32 * 1024);
        s_.append("<!-- Blokkelo explanation card: ").append(what).append(" -->\n");
        s_.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
        put_whole(s_, w);
        s_.append("\" height=\"");
        put_whole(s_, h);
        s_.append("\" viewBox=\"0 0 ");
        put_whole(s_, w);
        s_.push_back(' ');
        put_whole(s_, h);
        s_.append("\">\n");
    }

    // Lays everything drawn up to the end of another picture's text over this one, moved.
    void put_moved(const std::string& other, double dx, double dy) {
        const std::size_t from = other.find('>', other.find("<svg")) + 2;
        const std::size_t to = other.rfind("</svg>");
        s_.append("<g transform=\"translate(");
        put_whole(s_, dx);
        s_.push_back(' ');
        put_whole(s_, dy);
        s_.append(")\">\n").append(other, from, to - from).append("</g>\n");
    }

    void fill(const outline& o, rgb c, double opacity = 1) {
        if (o.empty()) return;
        open(o);
        s_.append(" fill=\"");
        put_colour(s_, c);
        s_.push_back('"');
        put_opacity("fill-opacity", opacity);
        s_.append("/>\n");
    }

    // Round-ended strokes, filled with their own colour too when wanted.
    void stroke(const outline& o, rgb c, double width, double opacity = 1, bool filled = false) {
        if (o.empty()) return;
        open(o);
        s_.append(" fill=\"");
        if (filled)
            put_colour(s_, c);
        else
            s_.append("none");
        s_.append("\" stroke=\"");
        put_colour(s_, c);
        s_.append("\" stroke-width=\"");
        put_whole(s_, width);
        s_.append("\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
        put_opacity(filled ? "opacity" : "stroke-opacity", opacity);
        s_.append("/>\n");
    }

    std::string finish() {
        s_.append("</svg>\n");
        return std::move(s_);
    }

private:
    void open(const outline& o) { s_.append("<path d=\"").append(o.data()).append("\""); }
    void put_opacity(const char* name, double opacity) {
        if (opacity > 0.995) return;
        s_.append(" ").append(name).append("=\"0.");
        const long hundredths = std::clamp(std::lround(opacity * 100), 1L, 99L);
        if (hundredths < 10) s_.push_back('0');
        put_whole(s_, static_cast<double>(hundredths));
        s_.push_back('"');
    }

    std::string s_;
};

// ---- the example row ---------------------------------------------------------------------------

struct group {
    int count;
    bool coloured;
};

constexpr std::array<group, 5> code{{{3, false}, {4, true}, {2, false}, {2, true}, {1, false}}};
constexpr int row_cells = 12;

constexpr int cells_in_code() {
    int n = 0;
    for (const group& g : code) n += g.count;
    return n;
}
static_assert(cells_in_code() == row_cells, "the code describes the whole row");

constexpr int first_cell(std::size_t g) {
    int n = 0;
    for (std::size_t i = 0; i < g; ++i) n += code[i].count;
    return n;
}

// The lesson goes number by number: a number lights up with its squares, then the hand hops over
// blank squares all in one go or taps coloured squares one a frame.
enum class action { light, hop, tap };

struct step {
    action what;
    std::size_t group;
    int cell;  // the square tapped, or the last one hopped to
};

std::vector<step> lesson_steps() {
    std::vector<step> steps;
    for (std::size_t g = 0; g < code.size(); ++g) {
        const int first = first_cell(g);
        steps.push_back({action::light, g, first});
        if (code[g].coloured) {
            for (int c = first; c < first + code[g].count; ++c)
                steps.push_back({action::tap, g, c});
        } else {
            steps.push_back({action::hop, g, first + code[g].count - 1});
        }
    }
    return steps;
}

constexpr int lesson_steps_count() {
    int n = 0;
    for (const group& g : code) n += 1 + (g.coloured ? g.count : 1);
    return n;
}
// Frame 0 shows the code and the empty row, then one step a frame, then two frames of the
// finished row.
constexpr int finished_frame = lesson_steps_count() + 1;
static_assert(finished_frame + 2 == tut_art_frames, "two finished frames end the lesson");

// Where things stand, relative to the card's centre: the code on its panel on the left, the row
// on its tray beside it, and room for the star at the row's end.
constexpr double row_y = 150;
constexpr double cell_size = 70, cell_step = 76;
constexpr double first_cell_x = -349;
constexpr double cell_x(int i) { return first_cell_x + cell_step * i; }
constexpr double tray_x0 = cell_x(0) - cell_size / 2 - 14,
                 tray_x1 = cell_x(11) + cell_size / 2 + 14;
constexpr double tray_y0 = row_y - 50, tray_h = 100;
constexpr double digit_step = 48;
constexpr double first_digit_x = -634;
constexpr double digit_x(std::size_t g) {
    return first_digit_x + digit_step * static_cast<double>(g);
}
constexpr double star_x = 606;

// ---- shapes ------------------------------------------------------------------------------------

// A digit as rounded strokes through the corners and middles of its box.
void digit_strokes(outline& o, int d, double cx, double cy) {
    const double l = cx - 12, r = cx + 12, t = cy - 24, m = cy, b = cy + 24;
    struct pt {
        double x, y;
    };
    auto run = [&o](std::initializer_list<pt> pts) {
        bool first = true;
        for (const pt& p : pts) {
            if (first)
                o.line_from(p.x, p.y);
            else
                o.line_to(p.x, p.y);
            first = false;
        }
    };
    switch (d) {
        case 0:
            run({{l, t}, {r, t}, {r, b}, {l, b}, {l, t + 1}});
            break;
        case 1:
            run({{cx - 6, t + 7}, {r, t}, {r, b}});
            break;
        case 2:
            run({{l, t}, {r, t}, {r, m}, {l, m}, {l, b}, {r, b}});
            break;
        case 3:
            run({{l, t}, {r, t}, {r, m}, {r, b}, {l, b}});
            run({{cx - 4, m}, {r, m}});
            break;
        case 4:
            run({{l, t}, {l, m}, {r, m}});
            run({{r, t}, {r, b}});
            break;
        case 5:
            run({{r, t}, {l, t}, {l, m}, {r, m}, {r, b}, {l, b}});
            break;
        case 6:
            run({{r, t}, {l, t}, {l, b}, {r, b}, {r, m}, {l, m}});
            break;
        case 7:
            run({{l, t}, {r, t}, {r, b}});
            break;
        case 8:
            run({{l, t}, {r, t}, {r, b}, {l, b}, {l, t + 1}});
            run({{l, m}, {r, m}});
            break;
        default:
            run({{r, m}, {l, m}, {l, t}, {r, t}, {r, b}, {l, b}});
            break;
    }
}

// A hand pointing down with its fingertip at (fx, fy): a sleeve, a fist and the pointing finger.
void draw_hand(svg_text& svg, double fx, double fy, bool tapping) {
    outline body;
    body.round_rect(fx - 9, fy - 46, 18, 46, 9);
    body.round_rect(fx - 14, fy - 64, 42, 36, 14);
    body.ellipse(fx - 15, fy - 40, 8, 11);
    outline cuff;
    cuff.round_rect(fx - 16, fy - 80, 46, 18, 7);
    outline all = body;
    all.round_rect(fx - 16, fy - 80, 46, 18, 7);
    svg.stroke(all, skin_edge, 10, 1, true);
    svg.fill(body, skin);
    svg.fill(cuff, sleeve);
    outline folds;
    folds.line_from(fx + 6, fy - 58);
    folds.line_to(fx + 6, fy - 48);
    folds.line_from(fx + 16, fy - 58);
    folds.line_to(fx + 16, fy - 47);
    svg.stroke(folds, skin_edge, 4);
    outline shine;
    shine.round_rect(fx - 6, fy - 60, 22, 7, 3);
    svg.fill(shine, white, 0.5);
    if (tapping) {
        outline ripple;
        ripple.line_from(fx - 16, fy - 4);
        ripple.line_to(fx - 28, fy - 10);
        ripple.line_from(fx + 16, fy - 4);
        ripple.line_to(fx + 28, fy - 10);
        ripple.line_from(fx - 14, fy + 10);
        ripple.line_to(fx - 26, fy + 14);
        ripple.line_from(fx + 14, fy + 10);
        ripple.line_to(fx + 26, fy + 14);
        svg.stroke(ripple, white, 5);
    }
}

// The smiling star the finished row earns, grown to a share of its size.
void draw_star(svg_text& svg, double cx, double cy, double size, double turn) {
    const double r = 62 * size;
    outline shadow;
    shadow.star(cx, cy + 7, 5, r, r * 0.52, turn);
    svg.stroke(shadow, card_edge, 12 * size, 0.5, true);
    outline face;
    face.star(cx, cy, 5, r, r * 0.52, turn);
    svg.stroke(face, star_edge, 12 * size, 1, true);
    svg.fill(face, {255, 209, 42});
    outline glint;
    glint.star(cx - 3 * size, cy - 6 * size, 5, r * 0.6, r * 0.3, turn);
    svg.fill(glint, white, 0.3);
    outline eyes;
    eyes.ellipse(cx - 11 * size, cy - 4 * size, 5 * size, 8 * size);
    eyes.ellipse(cx + 11 * size, cy - 4 * size, 5 * size, 8 * size);
    svg.fill(eyes, brown);
    outline cheeks;
    cheeks.ellipse(cx - 23 * size, cy + 10 * size, 7 * size, 5 * size);
    cheeks.ellipse(cx + 23 * size, cy + 10 * size, 7 * size, 5 * size);
    svg.fill(cheeks, coral, 0.55);
    outline smile;
    smile.line_from(cx - 13 * size, cy + 10 * size);
    smile.bend_to(cx, cy + 24 * size, cx + 13 * size, cy + 10 * size);
    svg.stroke(smile, brown, 6 * size);
}

// Little four-pointed twinkles.
struct twinkle {
    double x, y, r;
    rgb colour;
};

void draw_twinkles(svg_text& svg, origin at, const std::vector<twinkle>& ts) {
    std::vector<rgb> done;
    for (const twinkle& t : ts) {
        bool seen = false;
        for (rgb c : done)
            seen = seen || (c.r == t.colour.r && c.g == t.colour.g && c.b == t.colour.b);
        if (seen) continue;
        done.push_back(t.colour);
        outline o(at);
        for (const twinkle& u : ts)
            if (u.colour.r == t.colour.r && u.colour.g == t.colour.g && u.colour.b == t.colour.b)
                o.star(u.x, u.y, 4, u.r, u.r * 0.36, 0);
        svg.stroke(o, t.colour, 4, 1, true);
    }
}

// The card itself with its code panel, the row's tray and a few bits of confetti in its corners,
// far from where the game writes.
void draw_card(svg_text& svg) {
    const double x0 = -tut_art_w / 2 + 8, y0 = -tut_art_h / 2 + 8;
    const double w = tut_art_w - 16, h = tut_art_h - 16;
    outline edge(card_origin);
    edge.round_rect(x0, y0, w, h, 64);
    svg.fill(edge, card_edge);
    outline face(card_origin);
    face.round_rect(x0 + 10, y0 + 8, w - 20, h - 20, 56);
    svg.fill(face, card_face);
    outline top_light(card_origin);
    top_light.round_rect(x0 + 44, y0 + 18, w - 88, 20, 10);
    svg.fill(top_light, white, 0.14);

    outline panel(card_origin);
    panel.round_rect(digit_x(0) - 34, tray_y0, digit_x(code.size() - 1) - digit_x(0) + 68, tray_h,
                     30);
    svg.fill(panel, code_panel);
    outline tray_rim(card_origin);
    tray_rim.round_rect(tray_x0, tray_y0, tray_x1 - tray_x0, tray_h, 30);
    svg.fill(tray_rim, tray_edge);
    outline tray(card_origin);
    tray.round_rect(tray_x0 + 6, tray_y0 + 5, tray_x1 - tray_x0 - 12, tray_h - 12, 25);
    svg.fill(tray, tray_face);

    // Confetti squares in the four corners, one path for each corner.
    struct bit {
        double x, y, s, turn;
        rgb colour;
    };
    constexpr std::array<bit, 12> bits{{
        {-640, -368, 22, 20, green},
        {-598, -392, 14, -25, coral},
        {-652, -318, 12, 35, yellow},
        {640, -368, 22, -20, coral},
        {598, -392, 14, 25, yellow},
        {652, -318, 12, -35, sky},
        {-640, 368, 22, -15, sky},
        {-596, 388, 14, 30, yellow},
        {-652, 318, 12, -30, coral},
        {640, 368, 22, 15, yellow},
        {596, 388, 14, -30, green},
        {652, 318, 12, 30, sleeve},
    }};
    for (const rgb c : {green, coral, yellow, sky, sleeve}) {
        for (int side = 0; side < 4; ++side) {
            outline o(card_origin);
            for (std::size_t i = 0; i < 3; ++i) {
                const bit& b = bits[static_cast<std::size_t>(side) * 3 + i];
                if (b.colour.r == c.r && b.colour.g == c.g && b.colour.b == c.b)
                    o.turned_square(b.x, b.y, b.s, b.turn);
            }
            svg.stroke(o, c, 6, 1, true);
        }
    }
    draw_twinkles(svg, card_origin,
                  {{-600, -330, 12, white},
                   {606, -326, 11, white},
                   {-604, 330, 10, white},
                   {604, 326, 12, white}});
}

}  // namespace

int tut_art_coloured_total() {
    int n = 0;
    for (const group& g : code) n += g.coloured ? g.count : 0;
    return n;
}

int tut_art_filled(int frame) {
    frame = std::clamp(frame, 0, tut_art_frames - 1);
    const std::vector<step> steps = lesson_steps();
    int n = 0;
    for (int f = 1; f <= frame && f <= static_cast<int>(steps.size()); ++f)
        n += steps[static_cast<std::size_t>(f - 1)].what == action::tap ? 1 : 0;
    return n;
}

std::string tut_card_svg(int) {
    svg_text svg(tut_art_w, tut_art_h, "the card with the code panel and the row's tray");
    draw_card(svg);
    return svg.finish();
}

std::string tut_art_svg(int frame) {
    svg_text svg(tut_art_w, tut_art_h, "a row filled in from its code");
    draw_card(svg);
    svg.put_moved(tut_lesson_svg(frame), card_origin.x - lesson_origin.x,
                  card_origin.y - lesson_origin.y);
    return svg.finish();
}

std::string tut_lesson_svg(int frame) {
    frame = std::clamp(frame, 0, tut_art_frames - 1);
    const std::vector<step> steps = lesson_steps();
    const bool finished = frame >= finished_frame;
    const step* now =
        (frame >= 1 && !finished) ? &steps[static_cast<std::size_t>(frame - 1)] : nullptr;

    // What each square shows by now: 0 untouched, 1 hopped over, 2 coloured.
    std::array<int, row_cells> cells{};
    double hand_x = cell_x(0) - cell_step;  // the hand waits by the code until it starts
    for (int f = 1; f <= frame && f <= static_cast<int>(steps.size()); ++f) {
        const step& s = steps[static_cast<std::size_t>(f - 1)];
        const int first = first_cell(s.group);
        if (s.what == action::tap) cells[static_cast<std::size_t>(s.cell)] = 2;
        if (s.what == action::hop)
            for (int c = first; c <= s.cell; ++c) cells[static_cast<std::size_t>(c)] = 1;
        if (s.what != action::light) hand_x = cell_x(s.cell);
    }

    svg_text svg(tut_lesson_w, tut_lesson_h, "a row filled in from its code, one step");

    // The number at work and its squares glow in its colour.
    if (now) {
        const group& g = code[now->group];
        const rgb c = g.coloured ? yellow : white;
        const double gx0 = cell_x(first_cell(now->group)) - cell_size / 2 - 4;
        const double gx1 = cell_x(first_cell(now->group) + g.count - 1) + cell_size / 2 + 4;
        outline glow;
        glow.round_rect(gx0, row_y - 39, gx1 - gx0, 78, 18);
        svg.fill(glow, c, 0.3);
        outline ring;
        ring.round_rect(gx0, row_y - 39, gx1 - gx0, 78, 18);
        ring.round_rect(digit_x(now->group) - 22, row_y - 38, 44, 76, 16);
        svg.stroke(ring, c, 6);
    }

    // The code: blank counts in white, coloured counts in yellow, over a soft shadow.
    outline digit_shadow, white_digits, yellow_digits;
    for (std::size_t g = 0; g < code.size(); ++g) {
        digit_strokes(digit_shadow, code[g].count, digit_x(g), row_y + 4);
        digit_strokes(code[g].coloured ? yellow_digits : white_digits, code[g].count, digit_x(g),
                      row_y);
    }
    svg.stroke(digit_shadow, {6, 24, 60}, 12, 0.6);
    svg.stroke(white_digits, white, 12);
    svg.stroke(yellow_digits, yellow, 12);

    // The squares: a soft edge, a face and a light top, the coloured ones in yellow.
    outline edges[2], faces[2], lights[2], dots, glints;
    for (int i = 0; i < row_cells; ++i) {
        const double x = cell_x(i);
        const int k = cells[static_cast<std::size_t>(i)] == 2 ? 1 : 0;
        edges[k].round_rect(x - 35, row_y - 35, 70, 70, 14);
        faces[k].round_rect(x - 30, row_y - 31, 60, 58, 10);
        lights[k].round_rect(x - 25, row_y - 27, 50, 17, 8);
        if (k == 1) glints.ellipse(x - 20, row_y - 20, 4, 4);
        if (cells[static_cast<std::size_t>(i)] == 1) dots.ellipse(x, row_y + 5, 7, 7);
    }
    svg.fill(edges[0], cell_edge);
    svg.fill(edges[1], filled_edge);
    svg.fill(faces[0], cell_face);
    svg.fill(faces[1], yellow);
    svg.fill(lights[0], white, 0.9);
    svg.fill(lights[1], white, 0.35);
    svg.fill(glints, white, 0.8);
    svg.fill(dots, cell_edge);

    if (now) {
        // Hops from where the hand was over every blank square it leaves.
        if (now->what == action::hop) {
            const int first = first_cell(now->group);
            outline hops;
            double from = first == 0 ? cell_x(0) - cell_step : cell_x(first - 1);
            for (int c = first; c <= now->cell; ++c) {
                hops.line_from(from, row_y - 42);
                hops.bend_to((from + cell_x(c)) / 2, row_y - 108, cell_x(c), row_y - 42);
                from = cell_x(c);
            }
            svg.stroke(hops, white, 5, 0.8);
        }
        const bool tapping = now->what == action::tap;
        draw_hand(svg, hand_x, tapping ? row_y - 22 : row_y - 32, tapping);
    }

    if (finished) {
        const bool last = frame == tut_art_frames - 1;
        outline done_ring;
        done_ring.round_rect(tray_x0 - 6, tray_y0 - 6, tray_x1 - tray_x0 + 12, tray_h + 12, 36);
        svg.stroke(done_ring, white, 6, last ? 0.9 : 0.6);
        draw_star(svg, star_x, row_y, last ? 1.0 : 0.78, last ? 8 : -10);
        if (last) {
            draw_twinkles(svg, lesson_origin,
                          {{-230, 78, 16, white},
                           {40, 70, 13, yellow},
                           {300, 80, 17, white},
                           {520, 70, 12, yellow},
                           {680 - 30, 212, 10, white}});
        } else {
            draw_twinkles(svg, lesson_origin,
                          {{-120, 80, 11, yellow}, {180, 76, 12, white}, {540, 84, 9, white}});
        }
    }
    return svg.finish();
}

}  // namespace blokkelo
