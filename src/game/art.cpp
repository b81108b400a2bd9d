// Sizes, origins and frame counts of every sprite, and the faces and sizes of the fonts.
#include "game/art.hpp"

namespace blokkelo {

namespace {

sprite_def centred(std::string_view name, double w, double h, int frames) {
    return sprite_def{name, w, h, w / 2, h / 2, frames, {}};
}

asset_table make_assets() {
    asset_table t;
    t.sprites.resize(sprite_count);
    t.sprites[spr_vierkant] = centred("spr_vierkant", 104, 104, 2);
    t.sprites[spr_vierkant_groot] = centred("spr_vierkant_groot", 140, 140, 2);
    t.sprites[spr_but_terug] = centred("spr_but_terug", 128, 128, 1);
    t.sprites[spr_but_help] = centred("spr_but_help", 128, 128, 2);
    t.sprites[spr_bg_game] = centred("spr_bg_game", 1840, 1060, 1);
    t.sprites[spr_popup] = centred("spr_popup", 1040, 820, 1);
    t.sprites[spr_but_volgende] = centred("spr_but_volgende", 380, 150, 1);
    t.sprites[spr_but_popupterug] = centred("spr_but_popupterug", 180, 150, 1);

    t.fonts.resize(font_count);
    t.fonts[fnt_line_code] = {"fnt_line_code", "Andika-Bold.ttf", 44};
    t.fonts[fnt_titel] = {"fnt_titel", "Andika-Bold.ttf", 88};
    t.fonts[fnt_titel1] = {"fnt_titel1", "Andika-Bold.ttf", 64};
    t.fonts[fnt_text_tut] = {"fnt_text_tut", "Andika-Bold.ttf", 50};
    t.fonts[fnt_tut_code] = {"fnt_tut_code", "Andika-Bold.ttf", 72};
    return t;
}

}  // namespace

const asset_table& game_assets() {
    static const asset_table table = make_assets();
    return table;
}

}  // namespace blokkelo
