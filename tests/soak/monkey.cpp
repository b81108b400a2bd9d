// How the monkey picks its moves and turns each into a few frames of raw events.
#include "monkey.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/screen_names.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/tut_screen.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/keys.hpp"
#include "screens/parental_gate.hpp"
#include "ui/par_button.hpp"

namespace blokkelo::soak {

namespace {

using event = input::event;

// How much more (or less) often than an ordinary button the monkey goes for a kind. Leaving
// buttons are rare enough that a board is often played to its end, and the buttons that close
// an overlay or a popup common enough that those do not fill the whole run.
double kind_weight(std::string_view kind) {
    struct weight {
        std::string_view kind;
        double w;
    };
    static constexpr std::array<weight, 12> table{{
        {"but_close", 0.03},
        {"but_taal", 2},
        {"but2_menu", 1.5},
        {"but_terug1", 0.8},
        {"but_terug2", 10},
        {"but_terug3", 1.5},
        {"but_help", 1},
        {"but_begrepen", 8},
        {"but_volgende", 6},
        {"but_popupterug", 3},
        {"antwoord_gate", 1.5},
        {"select_taal", 1.5},
    }};
    for (const weight& e : table)
        if (e.kind == kind) return e.w;
    return 1;
}

// The keys a child hits most: the space bar, the screenshot key and escape.
constexpr std::array<std::string_view, 3> favourite_keys{"space", "s", "escape"};

}  // namespace

void monkey::before_frame(world& w) {
    display_w_ = w.backend_ref().display_width();
    display_h_ = w.backend_ref().display_height();
    if (plan_.empty()) plan(w);
    input& in = w.raw_input();
    for (const input::event& e : plan_.front()) in.push(e);
    plan_.pop_front();
}

// One move, chosen by screen: the strip is mostly dragged, everything else mostly tapped.
void monkey::plan(world& w) {
    const bool strip = w.screen_name() == screen::rm_menu2;
    const double r = unit();
    if (r < (strip ? 0.30 : 0.05)) return plan_drag(strip);
    if (r < (strip ? 0.35 : 0.10)) return plan_key();
    if (r < (strip ? 0.41 : 0.17)) return plan_wait();
    if (r < (strip ? 0.48 : 0.25)) return plan_tap_anywhere();
    if (r < (strip ? 0.50 : 0.27)) return plan_hover();
    point p;
    std::string what;
    if (aim(w, p, what)) {
        ++tally_.aimed_taps;
        return plan_tap(p, what);
    }
    if (pick_button(w, p, what)) {
        ++tally_.button_taps;
        return plan_tap(p, what);
    }
    plan_tap_anywhere();  // nothing to press: the splashes
}

// A tap: mostly a short press; sometimes a quick one whose press and release reach the game
// between two frames, a long one, one whose finger slides on while held, or one during which a
// second finger lands elsewhere (the game sees one pointer, which jumps there).
void monkey::plan_tap(point p, const std::string& what) {
    ++tally_.taps;
    move_ = "tap on " + what + " at (" + std::to_string(static_cast<int>(p.x)) + ", " +
            std::to_string(static_cast<int>(p.y)) + ")";
    const double style = unit();
    if (style < 0.10) {
        plan_.push_back({event::down(p.x, p.y), event::up()});
    } else {
        const bool slide = style > 0.95;
        const bool second_finger = style > 0.92 && !slide;
        const int hold = style < 0.85 ? between(1, 4) : between(5, 45);
        plan_.push_back({event::down(p.x, p.y)});
        const double dx = slide ? between(-4.0, 4.0) : 0;
        const double dy = slide ? between(-4.0, 4.0) : 0;
        const int second_at = between(1, hold);
        for (int i = 1; i < hold; ++i) {
            frame_events now;
            if (slide) now.push_back(event::move(p.x + dx * i, p.y + dy * i));
            if (second_finger && i == second_at)
                // Braced, so that the two picks are made in order and a seed repeats the run.
                now.push_back({event::type::down,
                               between(0.0, display_w_ - 1),
                               between(0.0, display_h_ - 1),
                               {}});
            plan_.push_back(std::move(now));
        }
        plan_.push_back({event::up()});
    }
    idle(between(0, 5));
}

// A mouse drifting over the game with no button held, as on a desktop.
void monkey::plan_hover() {
    ++tally_.hovers;
    double x = between(0.0, display_w_ - 1);
    double y = between(0.0, display_h_ - 1);
    move_ = "hover from (" + std::to_string(static_cast<int>(x)) + ", " +
            std::to_string(static_cast<int>(y)) + ")";
    const int frames = between(3, 30);
    for (int i = 0; i < frames; ++i) {
        x = std::clamp(x + between(-40.0, 40.0), 0.0, display_w_ - 1);
        y = std::clamp(y + between(-40.0, 40.0), 0.0, display_h_ - 1);
        plan_.push_back({event::move(x, y)});
    }
}

void monkey::plan_tap_anywhere() {
    ++tally_.anywhere_taps;
    plan_tap({between(0.0, display_w_), between(0.0, display_h_)}, "anything");
}

// A drag: along the strip's middle band on the selection screen, anywhere elsewhere; fast
// flings and slow pulls, sometimes resting before the finger lifts.
void monkey::plan_drag(bool along_strip) {
    ++tally_.drags;
    const double x0 = between(0.0, display_w_ - 1);
    const double y0 =
        along_strip ? between(display_h_ * 0.2, display_h_ * 0.8) : between(0.0, display_h_ - 1);
    const double reach = between(80.0, display_w_ * 0.9) * (unit() < 0.5 ? -1 : 1);
    const double x1 = std::clamp(x0 + reach, 0.0, display_w_ - 1);
    const double y1 =
        std::clamp(y0 + between(-60.0, 60.0) * (along_strip ? 1 : 4), 0.0, display_h_ - 1);
    const int frames = unit() < 0.4 ? between(2, 6) : between(7, 40);
    move_ = "drag from (" + std::to_string(static_cast<int>(x0)) + ", " +
            std::to_string(static_cast<int>(y0)) + ") to (" + std::to_string(static_cast<int>(x1)) +
            ", " + std::to_string(static_cast<int>(y1)) + ")";
    // Now and then the other hand hits the space bar halfway.
    const bool key_too = unit() < 0.05;
    plan_.push_back({event::down(x0, y0)});
    for (int i = 1; i <= frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        plan_.push_back({event::move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)});
        if (key_too && i == frames / 2) plan_.back().push_back(event::key_down("space"));
        if (key_too && i == frames / 2 + 1) plan_.back().push_back(event::key_up("space"));
    }
    if (unit() < 0.3) idle(between(1, 15));
    plan_.push_back({event::up()});
    idle(between(0, 8));
}

void monkey::plan_key() {
    ++tally_.keys;
    const auto all = key_names();
    const std::string key(
        unit() < 0.85
            ? favourite_keys[static_cast<std::size_t>(between(0, 2))]
            : all[static_cast<std::size_t>(between(0, static_cast<int>(all.size()) - 1))]);
    move_ = "key " + key;
    plan_.push_back({event::key_down(key)});
    idle(between(0, 5));
    plan_.push_back({event::key_up(key)});
    idle(between(0, 5));
}

// Pauses, mostly short: long enough, now and then, for a pop-in, a splash or the whole picture
// lesson to play.
void monkey::plan_wait() {
    ++tally_.waits;
    const double r = unit();
    const int frames = r < 0.75 ? between(1, 15) : r < 0.97 ? between(16, 90) : between(91, 400);
    move_ = "wait " + std::to_string(frames) + " frames";
    idle(frames);
}

void monkey::idle(int frames) {
    for (int i = 0; i < frames; ++i) plan_.push_back({});
}

// A helping hand, so the monkey also gets where random taps hardly go: the gate's right answer
// now and then, and on a board or the tutorial row mostly a cell that is still wrong.
bool monkey::aim(world& w, point& p, std::string& what) {
    const view_mapping m = w.mapping();
    auto at = [&](const par_button& b, std::string_view name) {
        p = {m.to_display_x(b.x), m.to_display_y(b.y)};
        what = std::string(name);
        return p.x >= 0 && p.y >= 0 && p.x < display_w_ && p.y < display_h_;
    };
    if (const parental_gate* gate = w.first<parental_gate>()) {
        if (gate->tekst != 0 || unit() >= 0.35) return false;
        const antwoord_gate* right = nullptr;
        w.each<antwoord_gate>([&](const antwoord_gate& a) {
            if (a.idd == gate->antwoord) right = &a;
        });
        return right != nullptr && at(*right, "the right answer");
    }
    if (w.exists<popup_gehaald>() || w.exists<tut>() || unit() >= 0.8) return false;
    int code = 0;
    bool board_play = true;
    if (const game_control* c = w.first<game_control>()) {
        code = c->code;
    } else if (const tut_control* t = w.first<tut_control>()) {
        code = t->code;
        board_play = false;
    }
    if (code < 1 || code > catalogue_size) return false;
    std::vector<const vierkant*> wrong;
    w.each<vierkant>([&](const vierkant& v) {
        const int cells = board_play ? board_cells : board_columns;
        if (v.idd < 1 || v.idd > cells) return;
        const bool want = board_play ? board_bit(code, v.idd) : tutorial_bit(code, v.idd);
        if ((v.set == 1) != want) wrong.push_back(&v);
    });
    if (wrong.empty()) return false;
    const vierkant& v =
        *wrong[static_cast<std::size_t>(between(0, static_cast<int>(wrong.size()) - 1))];
    return at(v, "wrong cell " + std::to_string(v.idd));
}

// Any live button on the display, by its kind's weight, at a spot inside its hit box.
bool monkey::pick_button(world& w, point& p, std::string& what) {
    const view_mapping m = w.mapping();
    struct candidate {
        const par_button* b;
        double weight;
    };
    std::vector<candidate> found;
    double total = 0;
    for (const auto& e : w.entities()) {
        const auto* b = dynamic_cast<const par_button*>(e.get());
        if (b == nullptr || !b->alive()) continue;
        const double dx = m.to_display_x(b->x);
        const double dy = m.to_display_y(b->y);
        if (dx < 0 || dy < 0 || dx >= display_w_ || dy >= display_h_) continue;
        const double weight = kind_weight(b->kind());
        found.push_back({b, weight});
        total += weight;
    }
    if (found.empty()) return false;
    double r = between(0.0, total);
    const par_button* b = found.back().b;
    for (const candidate& c : found) {
        if (r < c.weight) {
            b = c.b;
            break;
        }
        r -= c.weight;
    }
    const double sx = b->x + between(-0.4, 0.4) * b->width;
    const double sy = b->y + between(-0.4, 0.4) * b->height;
    p = {std::clamp(m.to_display_x(sx), 0.0, display_w_ - 1),
         std::clamp(m.to_display_y(sy), 0.0, display_h_ - 1)};
    what = std::string(b->kind());
    return true;
}

}  // namespace blokkelo::soak
