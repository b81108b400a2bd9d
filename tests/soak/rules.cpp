// The game's rules as the soak run checks them after every frame.
#include "rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "platform/ads.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/vierkant.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"

namespace blokkelo::soak {

namespace {

// Asked both before and after a frame, so a frame in which the popup or overlay opens or closes
// counts as covered too.
bool covered(const world& w) { return w.exists<popup_gehaald>() || w.exists<tut>(); }

// Leaves ended_by_close false, so a frame that breaks a rule is never also reported as a proper
// ending.
verdict broken(std::string rule, std::string detail) {
    verdict v;
    v.broken = broken_rule{std::move(rule), std::move(detail)};
    return v;
}

std::string count_of(std::size_t n, std::string_view kind) {
    return std::to_string(n) + " " + std::string(kind);
}

}  // namespace

// The gate is looked for only on the menu, and the popup and lesson change the answer only on the
// board and the tutorial. When both are open the lesson wins, so such a frame counts as an
// explanation.
place place_of(const world& w) {
    const std::string_view s = w.screen_name();
    const bool popup = w.exists<popup_gehaald>();
    const bool lesson = w.exists<tut>();  // drawn over the popup when both are open
    if (s == screen::rm_init) return place::start;
    if (s == screen::rm_splash) return place::makers_mark;
    if (s == screen::rm_splash2) return place::title;
    if (s == screen::rm_menu) {
        const parental_gate* gate = w.first<parental_gate>();
        if (gate == nullptr) return place::menu;
        return gate->tekst == 0 ? place::gate_question : place::gate_languages;
    }
    if (s == screen::rm_menu2) return place::selection;
    if (s == screen::rm_game)
        return lesson ? place::board_explanation : popup ? place::board_popup : place::board;
    if (s == screen::rm_tut)
        return lesson  ? place::tutorial_explanation
               : popup ? place::tutorial_popup
                       : place::tutorial;
    return place::other;
}

// The names stand in the order of the enum, because the place's number is the index: place::board
// is 7 and finds "rm_game (board)". A new place needs its name at the same position, and
// place::other must stay last since place_count is worked out from it.
std::string_view place_name(place p) {
    static constexpr std::array<std::string_view, place_count> names{
        "rm_init (start-up)",      "rm_splash (makers' mark)",
        "rm_splash2 (title)",      "rm_menu",
        "rm_menu + parental gate", "rm_menu + language choice",
        "rm_menu2 (selection)",    "rm_game (board)",
        "rm_game + popup",         "rm_game + explanation",
        "rm_tut (tutorial)",       "rm_tut + popup",
        "rm_tut + explanation",    "another screen",
    };
    return names[static_cast<std::size_t>(p)];
}

void rules::new_world() {
    // Back to false, or the banner rule would already ask for the controller and banner while the
    // new world is still starting up.
    menu_reached_ = false;
    covered_before_ = false;
    cells_before_.clear();
}

// Takes the snapshot that after_frame compares with, so it must run once before each frame. The
// driver calls it after the monkey has queued its events and before the planted fault acts, which
// puts the fault's change on the far side of the snapshot.
void rules::before_frame(const world& w) {
    covered_before_ = covered(w);
    cells_before_.clear();
    w.each<vierkant>([&](const vierkant& v) { cells_before_.emplace_back(v.serial(), v.set); });
}

// The checks run in a fixed order and the first broken rule ends them, so a frame that breaks two
// rules reports only the earlier one.
verdict rules::after_frame(world& w) {
    // The overlays over the menu and the board come one at a time.
    if (const std::size_t n = w.count<parental_gate>(); n > 1)
        return broken("one_gate", count_of(n, "parental_gate") + " exist");
    if (const std::size_t n = w.count<popup_gehaald>(); n > 1)
        return broken("one_popup", count_of(n, "popup_gehaald") + " exist");
    if (const std::size_t n = w.count<tut>(); n > 1)
        return broken("one_overlay", count_of(n, "tut") + " exist");
    if (w.exists<antwoord_gate>() && w.exists<select_taal>())
        return broken("answers_or_languages",
                      count_of(w.count<antwoord_gate>(), "antwoord_gate") + " and " +
                          count_of(w.count<select_taal>(), "select_taal") + " exist together");

    // The globals hold a language of the table and a puzzle of the catalogue.
    const game_globals& g = globals(w);
    if (g.taal < 0 || g.taal > 4) return broken("taal", "taal is " + std::to_string(g.taal));
    if (!((g.puzzel >= 0 && g.puzzel <= 29) || g.puzzel == puzzel_random))
        return broken("puzzel", "puzzel is " + std::to_string(g.puzzel));

    // From the first menu on, one controller and one banner; shown off the play screens.
    const std::string_view s = w.screen_name();
    // Once set this stays set for the life of the world, so the count of controller and banner is
    // checked on every later screen as well.
    if (s == screen::rm_menu) menu_reached_ = true;
    if (menu_reached_) {
        if (w.count<ad_control>() != 1 || w.count<ad_banner>() != 1)
            return broken("banner", count_of(w.count<ad_control>(), "ad_control") + " and " +
                                        count_of(w.count<ad_banner>(), "ad_banner") +
                                        " after the first menu");
        // The simulated service is asked directly. With any other service the cast gives null and
        // the state text decides.
        const auto* service = dynamic_cast<const simulated_ads*>(&ads(w));
        const bool shown =
            service != nullptr ? service->banner_visible() : ads_state(w).at("state") == "shown";
        // A screen in neither list, such as a splash, leaves both flags false and passes with the
        // banner shown or hidden.
        const bool wanted_shown = s == screen::rm_menu || s == screen::rm_menu2;
        const bool wanted_hidden = s == screen::rm_game || s == screen::rm_tut;
        if ((wanted_shown && !shown) || (wanted_hidden && shown))
            return broken("banner",
                          std::string(shown ? "shown" : "hidden") + " on " + std::string(s));
    }

    const std::size_t live = w.entities().size();
    // Recorded before the bound is tested, so the maximum includes a count that breaks the rule.
    // 150 entities pass and 151 do not.
    max_entities_ = std::max(max_entities_, live);
    if (live > entity_bound)
        return broken("entity_bound", std::to_string(live) + " entities, more than " +
                                          std::to_string(entity_bound));

    // Under the popup and the overlay the board holds still. The same cells are the ones with
    // the same serial; both lists run in creation order.
    if (covered_before_ || covered(w)) {
        // Walks both lists together, and i only moves forward, which works because serials rise in
        // both. With 5, 6, 8 before and 6, 8, 9 now, 5 is skipped as gone, 6 and 8 are compared,
        // and 9 is passed over as new.
        std::size_t i = 0;
        std::optional<broken_rule> moved;
        w.each<vierkant>([&](const vierkant& v) {
            while (i < cells_before_.size() && cells_before_[i].first < v.serial()) ++i;
            if (moved || i >= cells_before_.size() || cells_before_[i].first != v.serial()) return;
            if (cells_before_[i].second != v.set)
                moved = broken_rule{"cells_hold_still",
                                    "cell " + std::to_string(v.idd) + " went from set " +
                                        std::to_string(cells_before_[i].second) + " to " +
                                        std::to_string(v.set) + " under " +
                                        (w.exists<tut>() ? "the explanation" : "the popup")};
        });
        if (moved) {
            verdict v;
            v.broken = std::move(moved);
            return v;
        }
    }

    // The game ends only through the close button, pressed and let go over it while the menu
    // takes clicks.
    verdict v;
    // The close button and the menu are looked up after the world has ended, so this check needs
    // the world's entities to be still there.
    if (w.ended()) {
        const but_close* close = w.first<but_close>();
        const create_menu* menu = w.first<create_menu>();
        const double px = w.pointer_x();
        const double py = w.pointer_y();
        // The button's position is its middle, and the edges count as over it: one 80 wide at x
        // 200 takes a pointer from 160 to 240.
        const bool over = close != nullptr && std::abs(px - close->x) <= close->width / 2 &&
                          std::abs(py - close->y) <= close->height / 2;
        const bool menu_open = menu != nullptr && menu->click == 1 && !w.exists<parental_gate>();
        if (!(over && w.pointer_released() && menu_open))
            return broken("unexpected_end",
                          "the world ended without a tap on an open menu's close button");
        // Reached only when every rule above has held.
        v.ended_by_close = true;
    }
    return v;
}

// Groups the live entities by kind, in the order each kind first turns up. The total in front
// counts the whole entity list, dead ones included, so it can be larger than the kinds added
// together.
std::string describe(const world& w) {
    std::vector<std::pair<std::string_view, int>> kinds;
    for (const auto& e : w.entities()) {
        if (!e->alive()) continue;
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const auto& k) { return k.first == e->kind(); });
        if (it == kinds.end())
            kinds.emplace_back(e->kind(), 1);
        else
            ++it->second;
    }
    std::string out = "screen " + std::string(w.screen_name()) + " (" +
                      std::string(place_name(place_of(w))) + "), world frame " +
                      std::to_string(w.frame()) + ", taal " + std::to_string(globals(w).taal) +
                      ", puzzel " + std::to_string(globals(w).puzzel) + "; " +
                      std::to_string(w.entities().size()) + " entities:";
    for (const auto& [kind, n] : kinds)
        out += " " + std::string(kind) + (n > 1 ? " x" + std::to_string(n) : "");
    return out;
}

}  // namespace blokkelo::soak
