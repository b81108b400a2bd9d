// The board cell's creation, depth rule, click and drawing.
#include "puzzle/vierkant.hpp"

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"

namespace blokkelo {

vierkant::vierkant() { sprite_index = spr_vierkant; }

void vierkant::on_create() {
    par_button::on_create();
    set = 0;
    idd = static_cast<int>(game().ordinal(*this));
    goed = 0;
    // The tutorial draws large cells but keeps the ordinary cell's hit box, taken above.
    if (game().screen_name() == screen::rm_tut) sprite_index = spr_vierkant_groot;
}

void vierkant::update() {
    par_button::update();
    if (!alive()) return;
    // A cell springing back past its rest size is drawn over its neighbours.
    depth = escale > 1.01 ? -1 : 0;
}

bool vierkant::can_ease() const { return !game().exists<tut>() && !game().exists<popup_gehaald>(); }

// Colouring and clearing each have their own pop, so a child hears which one it did.
void vierkant::handle_button_click() {
    if (game().exists<tut>()) return;
    set = 1 - set;
    play_effect(game(), set == 1 ? sound::snd_kleur : sound::snd_wis);
}

void vierkant::draw() { game().draw_sprite(sprite_index, set, x, y, escale, escale); }

void vierkant::write_fields(nlohmann::json& f) const {
    f["set"] = set;
    f["idd"] = idd;
    f["goed"] = goed;
    f["escale"] = escale;
}

}  // namespace blokkelo
