// Runs a puzzle from its first frame to the success popup.
#include "puzzle/game_control.hpp"

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/popup_gehaald.hpp"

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

void code_control::update() { check_code(game(), rules_.catalogue, code); }

void code_control::on_timer(int timer) {
    if (timer != 0) return;
    world& w = game();
    totaal += count_right(w, rules_.catalogue);
    if (totaal >= rules_.cells && totaal <= rules_.cells + 7) {
        w.log().write("Goed");
        w.create<popup_gehaald>(w.screen_width() / 2, w.screen_height() / 2, -100);
        totaal = rules_.solved_total;  // and no further count
    } else if (totaal < rules_.cells) {
        w.log().write("Totaal:", totaal);
        totaal = 0;
        set_timer(0, 5);
    }
}

void code_control::draw() {
    world& w = game();
    draw_code(w, split, rules_.font, w.screen_width() / 2 + rules_.x0,
              w.screen_height() / 2 + rules_.y0);
}

void code_control::write_fields(nlohmann::json& f) const {
    f["code"] = code;
    f["tekstcode"] = tekstcode;
    f["tekst2"] = split.texts;
    f["colour2"] = colour_names(split);
    f["totaal"] = totaal;
}

game_control::game_control()
    : code_control({catalogue_kind::board, board_cells, 120, fnt_line_code, -725, -434}) {}

int game_control::pick_puzzle() {
    const int selector = globals(game()).puzzel;
    return selector != puzzel_random ? selector + 1 : game().rng().range(1, catalogue_size);
}

}  // namespace blokkelo
