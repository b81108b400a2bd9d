// With the real fonts and the real art, every label lies well inside its button in every
// language, on the button's plain face clear of its arrow, badge and shine, and the gate's
// heading lies inside the band across the top of its card.
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "game/texts.hpp"
#include "param_names.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/world.hpp"
#include "screens/parental_gate.hpp"

namespace blokkelo {
namespace {

// Each side of a label keeps this share of its button's width free, and a heading this share
// of its band's height and width.
constexpr double side_margin = 0.12;
// A label's ink has at least this much plain face around it, in design units, before any mark
// of the art: an arrow, a badge, a shine, the rim.
constexpr double clearance = 10;
// The next button's arrow stands at least this far right of the label's ink.
constexpr double arrow_gap = 20;

struct box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

std::ostream& operator<<(std::ostream& o, const box& b) {
    return o << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

struct rgb {
    double r = 0, g = 0, b = 0;
};

// An image as straight RGBA bytes.
struct picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* at(int x, int y) const {
        return &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(x)) *
                      4];
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

// Takes the surface and frees it.
picture from_surface(SDL_Surface* s) {
    picture p;
    if (s == nullptr) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (c == nullptr) return p;
    p.w = c->w;
    p.h = c->h;
    p.bytes.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 4);
    SDL_LockSurface(c);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.w) * 4],
                    static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<std::size_t>(p.w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return p;
}

std::string sprite_file(const sprite_def& s) {
    return std::string(BLOKKELO_ASSET_DIR) + "/sprites/" + std::string(s.name) + "_0.svg";
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The two colours the gradient `id` of an SVG runs between: the plain ground that a text is
// drawn on.
std::array<rgb, 2> gradient_ends(const std::string& svg, const std::string& id) {
    std::array<rgb, 2> ends{};
    std::size_t at = svg.find("id=\"" + id + "\"");
    EXPECT_NE(at, std::string::npos) << "the art has no gradient " << id;
    for (rgb& end : ends) {
        at = svg.find("stop-color=\"#", at == std::string::npos ? 0 : at);
        if (at == std::string::npos) break;
        at += 13;
        const long v = std::strtol(svg.substr(at, 6).c_str(), nullptr, 16);
        end = {double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255)};
    }
    return ends;
}

// A pixel of the plain ground: opaque, and of a colour on the way from one end of the ground's
// gradient to the other. A mark laid over the ground (white, green, the rim's dark edge) or a
// pixel beside the art is not.
bool on_ground(const picture& art, int x, int y, const std::array<rgb, 2>& ground) {
    if (!art.inside(x, y)) return false;
    const std::uint8_t* p = art.at(x, y);
    if (p[3] < 250) return false;
    const rgb& a = ground[0];
    const rgb& b = ground[1];
    const rgb d{b.r - a.r, b.g - a.g, b.b - a.b};
    const double len2 = d.r * d.r + d.g * d.g + d.b * d.b;
    double t = len2 > 0 ? ((p[0] - a.r) * d.r + (p[1] - a.g) * d.g + (p[2] - a.b) * d.b) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double off = std::max({std::abs(p[0] - (a.r + t * d.r)), std::abs(p[1] - (a.g + t * d.g)),
                                 std::abs(p[2] - (a.b + t * d.b))});
    return off <= 6;
}

// A glyph's pixel counts as ink from this coverage on.
constexpr int ink_alpha = 32;

// A text line and a sprite as the last frame drew them, in screen units.
struct drawn_text {
    std::string text;
    double scale = 0;
    box advance;     // the line as the game lays it out: its left edge and measured width
    box ink;         // the pixels the font paints
    picture glyphs;  // the line as the font renders it at its em size, from the advance's corner

    // Whether the line paints a pixel within `r` of the screen point (x, y).
    bool paints_near(double x, double y, double r) const {
        const double gx = (x - advance.left) / scale, gy = (y - advance.top) / scale,
                     gr = r / scale;
        for (int j = int(std::floor(gy - gr)); j <= int(std::ceil(gy + gr)); ++j)
            for (int i = int(std::floor(gx - gr)); i <= int(std::ceil(gx + gr)); ++i)
                if (glyphs.inside(i, j) && glyphs.at(i, j)[3] >= ink_alpha &&
                    (i + 0.5 - gx) * (i + 0.5 - gx) + (j + 0.5 - gy) * (j + 0.5 - gy) <= gr * gr)
                    return true;
        return false;
    }
};
struct drawn_sprite {
    const sprite_def* def = nullptr;
    double left = 0, top = 0, scale = 0;
    // Screen units into the art's own pixels, one to a design unit.
    box to_art(const box& b) const {
        return {(b.left - left) / scale, (b.top - top) / scale, (b.right - left) / scale,
                (b.bottom - top) / scale};
    }
};

class label_fit_base {
protected:
    label_fit_base() : backend(options()), w(backend) {
        w.log().set_sink(nullptr);
        w.set_data_dir(::testing::TempDir());
        install_game(w);
        TTF_Init();
    }
    ~label_fit_base() {
        for (TTF_Font* f : fonts)
            if (f != nullptr) TTF_CloseFont(f);
        TTF_Quit();
    }
    static sdl_options options() {
        sdl_options o;
        o.headless = true;
        o.asset_dir = BLOKKELO_ASSET_DIR;
        return o;
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) w.step();
    }

    const recorded_frame& last_frame() {
        static const recorded_frame none;
        const recorded_frame* frame = backend.presentation().current();
        EXPECT_NE(frame, nullptr) << "nothing was drawn";
        return frame != nullptr ? *frame : none;
    }

    // The line reading `text` in `font` drawn centred nearest `near_x`, measured with the font.
    drawn_text find_text(int font, const std::string& text, double near_x) {
        const draw_call* found = nullptr;
        const double width = w.text_width(font, text);
        const auto distance = [&](const draw_call& c) {
            return std::abs(c.x + width * c.scale / 2 - near_x);
        };
        for (const draw_call& c : last_frame().calls)
            if (c.what == draw_call::type::text && c.id == font && c.text == text &&
                (found == nullptr || distance(c) < distance(*found)))
                found = &c;
        if (found == nullptr) {
            ADD_FAILURE() << "no line \"" << text << "\" drawn in font " << font;
            return {};
        }
        const draw_call& c = *found;
        drawn_text d{text, c.scale, {}, {}, render_at_em(font, text)};
        d.advance = {c.x, c.y, c.x + width * c.scale, c.y + w.line_height(font) * c.scale};
        box ink{1e9, 1e9, -1e9, -1e9};
        for (int y = 0; y < d.glyphs.h; ++y)
            for (int x = 0; x < d.glyphs.w; ++x)
                if (d.glyphs.at(x, y)[3] >= ink_alpha)
                    ink = {std::min(ink.left, double(x)), std::min(ink.top, double(y)),
                           std::max(ink.right, double(x + 1)), std::max(ink.bottom, double(y + 1))};
        EXPECT_LT(ink.left, ink.right) << "\"" << text << "\" paints nothing";
        d.ink = {c.x + ink.left * c.scale, c.y + ink.top * c.scale, c.x + ink.right * c.scale,
                 c.y + ink.bottom * c.scale};
        return d;
    }

    // The sprite `id` drawn nearest `near_x`.
    drawn_sprite find_sprite(int id, double near_x) {
        const draw_call* found = nullptr;
        for (const draw_call& c : last_frame().calls)
            if (c.what == draw_call::type::sprite && c.id == id &&
                (found == nullptr || std::abs(c.x - near_x) < std::abs(found->x - near_x)))
                found = &c;
        if (found == nullptr) {
            ADD_FAILURE() << "sprite " << id << " was not drawn";
            return {};
        }
        const sprite_def& s = w.sprite(id);
        EXPECT_DOUBLE_EQ(found->x2, found->y2) << s.name << " is drawn stretched";
        return {&s, found->x - s.origin_x * found->x2, found->y - s.origin_y * found->y2,
                found->x2};
    }

    // `text` as the font renders it at its em size.
    picture render_at_em(int font, const std::string& text) {
        const font_def& def = w.assets().fonts.at(static_cast<std::size_t>(font));
        fonts.resize(font_count, nullptr);
        TTF_Font*& f = fonts[static_cast<std::size_t>(font)];
        if (f == nullptr) {
            const std::string path =
                std::string(BLOKKELO_ASSET_DIR) + "/fonts/" + std::string(def.file);
            f = TTF_OpenFont(path.c_str(), static_cast<int>(std::lround(def.size)));
        }
        EXPECT_NE(f, nullptr) << TTF_GetError();
        if (f == nullptr) return {};
        return from_surface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    }

    static picture rasterise(const sprite_def& s) {
        const picture p = from_surface(IMG_Load(sprite_file(s).c_str()));
        EXPECT_EQ(p.w, std::lround(s.width)) << s.name << ": " << IMG_GetError();
        EXPECT_EQ(p.h, std::lround(s.height)) << s.name;
        return p;
    }

    // The pixels of the sprite's art within the clearance of the text's ink that are not
    // plain ground: none may be.
    static void expect_plain_around(const drawn_sprite& sprite, const picture& art,
                                    const std::array<rgb, 2>& ground, const drawn_text& text,
                                    const std::string& what) {
        const box ink = sprite.to_art(text.ink);
        int marks = 0;
        std::string first;
        for (int y = int(std::floor(ink.top - clearance));
             y < int(std::ceil(ink.bottom + clearance)); ++y)
            for (int x = int(std::floor(ink.left - clearance));
                 x < int(std::ceil(ink.right + clearance)); ++x)
                if (!on_ground(art, x, y, ground) &&
                    text.paints_near(sprite.left + (x + 0.5) * sprite.scale,
                                     sprite.top + (y + 0.5) * sprite.scale,
                                     clearance * sprite.scale) &&
                    marks++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        EXPECT_EQ(marks, 0) << what << ": " << marks << " pixels of the art within " << clearance
                            << " units of the text are not its plain ground, the first at " << first
                            << " (the text's ink " << ink << " in the art)";
    }

    // A label on a button: the spare face left and right of it, each a share of the button's
    // drawn width, and the plain face around its ink.
    void expect_fits(const drawn_sprite& button, const drawn_text& label, const std::string& what) {
        ASSERT_NE(button.def, nullptr);
        const picture art = rasterise(*button.def);
        const auto ground = gradient_ends(read_text(sprite_file(*button.def)), "p");
        const box ink = button.to_art(label.ink);
        const box advance = button.to_art(label.advance);
        // The button's width is that of its opaque face along the label's middle row.
        const int row = int(std::lround((ink.top + ink.bottom) / 2));
        int face_left = art.w, face_right = -1;
        for (int x = 0; x < art.w && row >= 0 && row < art.h; ++x)
            if (art.at(x, row)[3] >= 128) {
                face_left = std::min(face_left, x);
                face_right = std::max(face_right, x + 1);
            }
        ASSERT_LT(face_left, face_right) << what << ": the label's row misses the button";
        const double width = face_right - face_left;
        const double spare_left = (std::min(ink.left, advance.left) - face_left) / width;
        const double spare_right = (face_right - std::max(ink.right, advance.right)) / width;
        EXPECT_GE(spare_left, side_margin) << what << ": \"" << label.text
                                           << "\" leaves too little of the button free on its left";
        EXPECT_GE(spare_right, side_margin)
            << what << ": \"" << label.text
            << "\" leaves too little of the button free on its right";
        ::testing::Test::RecordProperty("spare_left_percent", std::to_string(100 * spare_left));
        ::testing::Test::RecordProperty("spare_right_percent", std::to_string(100 * spare_right));
        expect_plain_around(button, art, ground, label, what + " \"" + label.text + "\"");
    }

    sdl_backend backend;
    world w;
    std::vector<TTF_Font*> fonts;
};

struct language_case {
    int taal;
    const char* name;
};
void PrintTo(const language_case& c, std::ostream* out) { *out << c.name; }

// The two labelled buttons of the popup and the explanation, in every language.
class localised_label : public label_fit_base, public ::testing::TestWithParam<language_case> {
protected:
    void SetUp() override {
        globals(w).taal = GetParam().taal;
        w.goto_screen(screen::rm_game);
        step(1);
    }
    std::string text(text_key key) const {
        const auto t = lookup_text(key, GetParam().taal);
        EXPECT_TRUE(t.has_value());
        return t ? std::string(*t) : std::string();
    }
};

TEST_P(localised_label, the_next_label_fits_its_button_and_keeps_clear_of_the_arrow) {
    w.create<popup_gehaald>(w.screen_width() / 2, w.screen_height() / 2, -100);
    step(63);  // popped in, with its buttons in place
    const but_volgende* next = w.first<but_volgende>();
    ASSERT_NE(next, nullptr);
    const drawn_sprite button = find_sprite(spr_but_volgende, next->x);
    const drawn_text label = find_text(fnt_text_tut, text(text_key::txt_next), next->x);
    expect_fits(button, label, "next");

    // Right of the label, along its rows, the first thing that is not plain face is the arrow:
    // white, and well apart from the label.
    const picture art = rasterise(*button.def);
    const auto ground = gradient_ends(read_text(sprite_file(*button.def)), "p");
    const box ink = button.to_art(label.ink);
    int nearest = art.w;
    for (int y = int(ink.top); y < int(std::ceil(ink.bottom)); ++y)
        for (int x = int(std::ceil(ink.right)); x < art.w; ++x)
            if (!on_ground(art, x, y, ground)) {
                nearest = std::min(nearest, x);
                break;
            }
    ASSERT_LT(nearest, art.w);
    const double gap = nearest - ink.right;
    ::testing::Test::RecordProperty("arrow_gap", std::to_string(gap));
    EXPECT_GE(gap, arrow_gap) << "\"" << label.text
                              << "\" crowds the arrow, or a mark lies between them";
    int white = 0;
    for (int y = int(ink.top); y < int(std::ceil(ink.bottom)); ++y)
        for (int x = nearest; x < art.w; ++x) {
            const std::uint8_t* p = art.at(x, y);
            if (p[0] > 240 && p[1] > 240 && p[2] > 240 && p[3] > 240) ++white;
        }
    EXPECT_GT(white, 50) << "the next button shows no white arrow right of its label";
}

TEST_P(localised_label, the_understood_label_fits_its_button_clear_of_badge_and_shine) {
    w.create<tut>(w.screen_width() / 2, w.screen_height() / 2, -100);
    step(63);
    const but_begrepen* understood = w.first<but_begrepen>();
    ASSERT_NE(understood, nullptr);
    expect_fits(find_sprite(spr_but_begrepen, understood->x),
                find_text(fnt_text_tut, text(text_key::txt_understood), understood->x),
                "understood");
}

INSTANTIATE_TEST_SUITE_P(languages, localised_label,
                         ::testing::Values(language_case{0, "Dutch"}, language_case{1, "English"},
                                           language_case{2, "French"}, language_case{3, "Spanish"},
                                           language_case{4, "German"}),
                         test_support::by_name{});

// The gate speaks English in every language; its answers are at most two digits wide, and the
// widest the factors give come from 9 x 9 (90 twice).
class gate_labels : public label_fit_base, public ::testing::Test {};

TEST_F(gate_labels, the_heading_sits_inside_its_band_and_the_answers_fit_their_buttons) {
    w.goto_screen(screen::rm_menu);
    step(1);
    parental_gate& gate =
        w.create<parental_gate>(w.screen_width() / 2, w.screen_height() / 2, -1500);
    gate.getal1 = gate.getal2 = 9;
    gate.antwoord = 81;
    gate.antwoord1 = gate.antwoord3 = 90;
    gate.antwoord2 = 72;
    step(64);  // popped in, with its answers laid out
    ASSERT_EQ(w.count<antwoord_gate>(), 4u);

    const drawn_sprite card = find_sprite(spr_parental_gate, gate.x);
    ASSERT_NE(card.def, nullptr);
    const picture art = rasterise(*card.def);
    const auto band_ground = gradient_ends(read_text(sprite_file(*card.def)), "band");
    const drawn_text heading = find_text(fnt_titel, "Parental-Gate", gate.x);
    const box ink = card.to_art(heading.ink);
    // The band, walked out from the heading's middle until its plain ground ends.
    const int cx = int(std::lround((ink.left + ink.right) / 2));
    const int cy = int(std::lround((ink.top + ink.bottom) / 2));
    ASSERT_TRUE(on_ground(art, cx, cy, band_ground)) << "the heading is not on the band";
    box band{double(cx), double(cy), double(cx + 1), double(cy + 1)};
    while (on_ground(art, int(band.left) - 1, cy, band_ground)) band.left -= 1;
    while (on_ground(art, int(band.right), cy, band_ground)) band.right += 1;
    while (on_ground(art, cx, int(band.top) - 1, band_ground)) band.top -= 1;
    while (on_ground(art, cx, int(band.bottom), band_ground)) band.bottom += 1;
    const double above = (ink.top - band.top) / band.height();
    const double below = (band.bottom - ink.bottom) / band.height();
    const double left =
        (std::min(ink.left, card.to_art(heading.advance).left) - band.left) / band.width();
    const double right =
        (band.right - std::max(ink.right, card.to_art(heading.advance).right)) / band.width();
    EXPECT_GE(above, side_margin) << "the heading crowds the band's top " << band;
    EXPECT_GE(below, side_margin) << "the heading crowds the band's lower edge " << band;
    EXPECT_GE(left, side_margin) << "the heading crowds the band's left " << band;
    EXPECT_GE(right, side_margin) << "the heading crowds the band's right " << band;
    ::testing::Test::RecordProperty("heading_room_above_percent", std::to_string(100 * above));
    ::testing::Test::RecordProperty("heading_room_below_percent", std::to_string(100 * below));
    expect_plain_around(card, art, band_ground, heading, "the gate's heading");

    for (const auto& e : w.entities())
        if (const auto* b = dynamic_cast<const antwoord_gate*>(e.get()); b && b->alive())
            expect_fits(find_sprite(spr_antwoord_gate, b->x),
                        find_text(fnt_titel1, std::to_string(b->idd), b->x),
                        "answer " + std::to_string(b->number));
}

}  // namespace
}  // namespace blokkelo
