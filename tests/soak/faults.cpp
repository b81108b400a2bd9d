// The planted faults: where each one is planted and what it does to the world.
#include "faults.hpp"

#include <array>

#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "platform/ads.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/vierkant.hpp"
#include "screens/parental_gate.hpp"
#include "screens/startup.hpp"

namespace blokkelo::soak {

namespace {

// The rule name in each row is the one rules::after_frame reports, so a rename has to be made in
// both files. A new row also needs a branch in planted_fault::before_frame: a name without one
// falls through to stage 99 and plants nothing.
constexpr std::array<fault_def, 10> faults{{
    {"two_gates", "one_gate", "opens two parental gates on the menu"},
    {"two_popups", "one_popup", "opens two success popups on the board"},
    {"two_overlays", "one_overlay", "opens two explanation overlays on the board"},
    {"answers_with_languages", "answers_or_languages",
     "adds a language button while the gate's answers are shown"},
    {"bad_taal", "taal", "sets taal to 5 on the menu"},
    {"bad_puzzel", "puzzel", "sets puzzel to 30 on the menu"},
    {"banner_on_board", "banner", "shows the banner on the board"},
    {"entity_flood", "entity_bound", "adds 200 entities to the menu"},
    {"cell_under_popup", "cells_hold_still", "flips a cell while the success popup is open"},
    {"silent_end", "unexpected_end", "ends the game on the selection screen"},
}};

// The screen each fault is planted on.
std::string_view home_of(std::string_view name) {
    // A name that is not listed here gets the menu, so a fault for another screen has to be added
    // by hand.
    if (name == "two_popups" || name == "two_overlays" || name == "banner_on_board" ||
        name == "cell_under_popup")
        return screen::rm_game;
    if (name == "silent_end") return screen::rm_menu2;
    return screen::rm_menu;
}

}  // namespace

std::span<const fault_def> fault_table() { return faults; }

// The pointer leads into the constant table, so it stays good for the whole run and planted_fault
// can keep it.
const fault_def* find_fault(std::string_view name) {
    for (const fault_def& f : faults)
        if (f.name == name) return &f;
    return nullptr;
}

void planted_fault::before_frame(world& w) {
    if (def_ == nullptr || stage_ == 99) return;
    const std::string_view home = home_of(def_->name);
    const std::string_view s = w.screen_name();
    if (stage_ == 0) {
        // Steering starts only from the menu. The next line then waits, frame after frame, until
        // the home screen is there and no change is pending.
        if (s == screen::rm_menu && home != s && !w.screen_change_pending()) w.goto_screen(home);
        if (s != home || w.screen_change_pending()) return;
        stage_ = 1;
    }
    // If the monkey leaves the home screen before the fault is done, the stage is kept and the
    // fault goes on when that screen returns.
    if (s != home) return;
    const double cx = w.screen_width() / 2;
    const double cy = w.screen_height() / 2;
    const std::string_view n = def_->name;
    if (n == "two_gates") {
        w.create<parental_gate>(cx, cy, -1500);
        w.create<parental_gate>(cx, cy, -1500);
    } else if (n == "two_popups") {
        w.create<popup_gehaald>(cx, cy, -100);
        w.create<popup_gehaald>(cx, cy, -100);
    } else if (n == "two_overlays") {
        w.create<tut>(cx, cy, -100);
        w.create<tut>(cx, cy, -100);
    } else if (n == "answers_with_languages") {
        // Opens a gate if none is open and waits for its answers to appear.
        if (!w.exists<parental_gate>()) w.create<parental_gate>(cx, cy, -1500);
        // Returning here leaves the stage at 1, so the next frame tries again.
        if (!w.exists<antwoord_gate>()) return;
        w.create<select_taal>(cx, cy + 180, -2500);
    } else if (n == "bad_taal") {
        globals(w).taal = 5;
    } else if (n == "bad_puzzel") {
        globals(w).puzzel = 30;
    } else if (n == "banner_on_board") {
        ads(w).show_banner();
    } else if (n == "entity_flood") {
        // These 200 alone are over entity_bound, which is 150.
        for (int i = 0; i < 200; ++i) w.create<app_statistieken>(0, 0, 0);
    } else if (n == "cell_under_popup") {
        // First the popup; a frame later, with the popup there, a cell changes.
        if (stage_ == 1) {
            w.create<popup_gehaald>(cx, cy, -100);
            stage_ = 2;
            return;
        }
        // The snapshot in rules::before_frame was taken just before this, so it holds the old
        // value. A cell at 0 becomes 1 and a cell at 1 becomes 0.
        if (vierkant* v = w.first<vierkant>()) v->set = 1 - v->set;
    } else if (n == "silent_end") {
        w.end_game();
    }
    stage_ = 99;
}

}  // namespace blokkelo::soak
