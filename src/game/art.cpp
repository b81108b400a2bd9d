// Sizes, origins and frame counts of every sprite, and the faces and sizes of the fonts.
#include "game/art.hpp"

#include "game/splash_art.hpp"
#include "game/tut_art.hpp"

namespace blokkelo {

namespace {

sprite_def centred(std::string_view name, double w, double h, int frames) {
    return sprite_def{name, w, h, w / 2, h / 2, frames, {}};
}

// An animation drawn in code and shown frame by frame once, so its frames are never all kept.
sprite_def streamed(std::string_view name, double w, double h, int frames,
                    std::string (*svg)(int frame)) {
    sprite_def d = centred(name, w, h, frames);
    d.generate = svg;
    d.stream = true;
    return d;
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
    t.sprites[spr_splash_trovik] = streamed("spr_splash_trovik", splash_trovik_w, splash_trovik_h,
                                            splash_trovik_frames, splash_trovik_svg);
    t.sprites[spr_splash_lumbastel] =
        streamed("spr_splash_lumbastel", splash_lumbastel_w, splash_lumbastel_h,
                 splash_lumbastel_frames, splash_lumbastel_svg);
    t.sprites[spr_but1_menu] = centred("spr_but1_menu", 500, 540, 1);
    t.sprites[spr_but2_menu] = centred("spr_but2_menu", 500, 540, 1);
    t.sprites[spr_but_menu3] = centred("spr_but_menu3", 500, 540, 1);
    t.sprites[spr_but_close] = centred("spr_but_close", 128, 128, 1);
    t.sprites[spr_but_taal] = centred("spr_but_taal", 176, 128, 5);
    t.sprites[spr_but_settings] = centred("spr_but_settings", 128, 128, 1);
    t.sprites[spr_parental_gate] = centred("spr_parental_gate", 1460, 800, 1);
    t.sprites[spr_antwoord_gate] = centred("spr_antwoord_gate", 270, 170, 1);
    t.sprites[spr_select_taal] = centred("spr_select_taal", 220, 150, 5);
    t.sprites[spr_but_menu2].name = "spr_but_menu2";  // drawn from the catalogue at install
    t.sprites[spr_bg_tut] = centred("spr_bg_tut", 1840, 760, 1);
    // The card is rasterised once; only the strip the lesson moves in changes from picture to
    // picture, which keeps each of the 17 small and quick to make.
    t.sprites[spr_tut_card] = centred("spr_tut_card", tut_art_w, tut_art_h, 1);
    t.sprites[spr_tut_card].generate = tut_card_svg;
    t.sprites[spr_tut] = centred("spr_tut", tut_lesson_w, tut_lesson_h, tut_art_frames);
    t.sprites[spr_tut].generate = tut_lesson_svg;
    t.sprites[spr_but_begrepen] = centred("spr_but_begrepen", 380, 150, 1);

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
