// Draws each frame of the title logo splash as SVG text: BLOKKELO in letters of board squares.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "game/palette.hpp"
#include "game/splash_art.hpp"
#include "game/splash_style.hpp"
#include "game/svg/document.hpp"
#include "game/svg/layer.hpp"
#include "game/svg/outline.hpp"

namespace blokkelo {

namespace {

using splash::edge_of;
using svg::fill;
using svg::layer;
using svg::outline;
using svg::point2;

constexpr double pi = std::numbers::pi;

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
    colour c;
    int line;  // the name stands on two lines: BLOK over KELO
};

constexpr std::array<logo_letter, 8> logo_letters{{
    {&glyph_b, {240, 76, 66}, 0},
    {&glyph_l, palette::toy_orange, 0},
    {&glyph_o, palette::tutorial_yellow, 0},
    {&glyph_k, palette::menu_green, 0},
    {&glyph_k, {52, 118, 222}, 1},
    {&glyph_e, palette::selection_purple, 1},
    {&glyph_l, palette::toy_pink, 1},
    {&glyph_o, palette::toy_orange, 1},
}};

constexpr double cell_step = 50;
constexpr double cell_size = cell_step - 6;
constexpr double line_gap = cell_step * 1.1;  // between the bottom of BLOK and the top of KELO
constexpr int glyph_rows = 5;
constexpr colour blank_edge = palette::cell_rim;
constexpr colour blank_face{238, 246, 251};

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
    svg::document doc(splash_lumbastel_w, splash_lumbastel_h, "Blokkelo splash: title logo");

    // The squares at rest never overlap, so each part of them is one layer for all the squares
    // that share its colour; a square in the first frame of its pop reaches over its neighbours
    // and is drawn on top.
    layer blank_edges(fill(blank_edge)), blank_faces(fill(blank_face)),
        blank_bands(fill(palette::white, 0.9));
    svg::layer_set edges, faces, pop_edges, pop_faces;
    layer bands(fill(palette::white, 0.3)), streaks(fill(palette::white, 0.6));
    layer pop_bands(fill(palette::white, 0.3)), pop_glints(fill(palette::white, 0.8));
    for (const logo_cell& c : l.cells) {
        const double cx = c.x + cell_size / 2;
        const double cy = c.y + cell_size / 2 - letter_lift(c.letter, frame);
        const int since = frame - c.coloured_at;
        if (since < 0) {
            add_cell({blank_edges, blank_faces, blank_bands, nullptr, nullptr}, cx, cy, 1, frame);
            continue;
        }
        const colour letter_colour = logo_letters[static_cast<std::size_t>(c.letter)].c;
        const double scale = pop_scale(since);
        if (scale > reaches_over) {
            add_cell({pop_edges.in(edge_of(letter_colour)), pop_faces.in(letter_colour), pop_bands,
                      &pop_glints, nullptr},
                     cx, cy, scale, frame);
        } else {
            add_cell({edges.in(edge_of(letter_colour)), faces.in(letter_colour), bands, nullptr,
                      &streaks},
                     cx, cy, scale, frame);
        }
    }
    const auto draw = [&doc](const layer& each) { svg::draw(doc, each); };
    for (const layer* each : {&blank_edges, &blank_faces, &blank_bands}) draw(*each);
    edges.each(draw);
    faces.each(draw);
    draw(bands);
    draw(streaks);
    pop_edges.each(draw);
    pop_faces.each(draw);
    draw(pop_bands);
    draw(pop_glints);

    // Each twinkle is white with a yellow rim: a slightly bigger yellow star behind it.
    layer rims(fill(palette::tutorial_yellow)), stars(fill(palette::white));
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
        rim.star(x, y, 4, r + 4, r * 0.36 + 2.8, turn);
        star.star(x, y, 4, r, r * 0.36, turn);
        rims.add(std::move(rim));
        stars.add(std::move(star));
    }
    draw(rims);
    draw(stars);
    return doc.finish();
}

}  // namespace blokkelo
