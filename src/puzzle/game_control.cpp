// Runs a puzzle from its first frame to the success popup.
#include "puzzle/game_control.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/code_chip.hpp"
#include "game/code_tick.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "screens/settings.hpp"

namespace blokkelo {

void code_control::on_create() {
    world& w = game();
    w.rng().seed_from_clock();
    code = pick_puzzle();
    tekstcode = std::string(rules_.catalogue == catalogue_kind::board ? board(code).code
                                                                      : tutorial(code).code);
    split = split_code(w, tekstcode, 0, 1000);
    totaal = 0;
    set_timer(0, 10);
}

void code_control::update() {
    world& w = game();
    check_code(w, rules_.catalogue, code);
    std::vector<int> now = blokkelo::finished_rows(w, rules_.catalogue);
    // A row that has just turned right chimes once, however many turned in the frame. The rows
    // right at the first marking are where the puzzle starts (rows to be left blank, on a blank
    // board) and make no sound.
    if (marked_ &&
        !std::includes(finished_rows.begin(), finished_rows.end(), now.begin(), now.end()))
        play_effect(w, sound::snd_rij);
    marked_ = true;
    finished_rows = std::move(now);
}

void code_control::on_timer(int timer) {
    if (timer != 0) return;
    world& w = game();
    totaal += count_right(w, rules_.catalogue);
    if (totaal >= rules_.cells && totaal <= rules_.cells + 7) {
        w.log().write("Goed");
        w.create<popup_gehaald>(w.screen_width() / 2, w.screen_height() / 2, -100);
        play_effect(w, sound::snd_gehaald);
        totaal = rules_.solved_total;  // and no further count
        solved();
    } else if (totaal < rules_.cells) {
        w.log().write("Totaal:", totaal);
        totaal = 0;
        set_timer(0, 5);
    }
}

void code_control::draw() {
    world& w = game();
    const double x0 = w.screen_width() / 2 + rules_.x0;
    const double y0 = w.screen_height() / 2 + rules_.y0;
    const auto counts = place_code(w, split, rules_.font, x0, y0);
    draw_chips(counts);
    draw_counts(w, counts, rules_.font);
    const auto ends = line_ends(counts, split.texts.size());
    for (int row : finished_rows) {
        const auto at = static_cast<std::size_t>(row);
        if (at < ends.size() && ends[at]) draw_tick(row, *ends[at], y0);
    }
}

// Each coloured count stands on a chip centred on its digits; its leading spaces are not seen.
void code_control::draw_chips(const std::vector<placed_count>& counts) {
    world& w = game();
    const font_def& font = game_assets().fonts[static_cast<std::size_t>(rules_.font)];
    for (const placed_chip& c : place_chips(counts, font))
        w.draw_sprite(rules_.chip, c.frame, c.x, c.y, c.xscale, 1);
}

// The tick stands a little right of the line's last digit, about as tall as the digits. A long
// line leaves less room before the panel's edge: the tick then shrinks into what is left, down
// to two thirds of its size. A line too long even for that keeps its tick inside the panel by
// raising it over its last digits, into the space above them, rather than cover a digit or
// reach over the rim to the cells.
void code_control::draw_tick(int row, double end, double y0) {
    world& w = game();
    const double line = w.line_height(rules_.font);
    const double full = 0.7 * line;
    const double least = 2.0 / 3.0 * full;
    const double left = end + 0.22 * full;
    const double edge = w.screen_width() / 2 + rules_.panel_right - 0.12 * full;
    const double centre_y = y0 + 110.0 * static_cast<double>(row);
    const double room = edge - left;
    if (room >= least) {
        const double size = std::min(room, full);
        w.draw_sprite(spr_code_tick, 0, left + size / 2, centre_y, size / code_tick_size,
                      size / code_tick_size);
    } else {
        // The digits reach about a quarter of the line's height above its centre.
        w.draw_sprite(spr_code_tick, 0, edge - least / 2, centre_y - 0.22 * line - least / 2,
                      least / code_tick_size, least / code_tick_size);
    }
}

void code_control::write_fields(nlohmann::json& f) const {
    f["code"] = code;
    f["tekstcode"] = tekstcode;
    f["tekst2"] = split.texts;
    f["colour2"] = colour_names(split);
    f["totaal"] = totaal;
    f["finished_rows"] = finished_rows;
}

// The code column of spr_bg_game, drawn 24 right of the centre, lies inside 781 to 417 left of
// the centre.
game_control::game_control()
    : code_control({catalogue_kind::board, board_cells, 120, fnt_line_code, spr_code_chip, -725,
                    -434, -781, -417}) {}

void game_control::solved() { remember_solved(game(), code); }

int game_control::pick_puzzle() {
    const int selector = globals(game()).puzzel;
    return selector != puzzel_random ? selector + 1 : game().rng().range(1, catalogue_size);
}

}  // namespace blokkelo
