// The help button, the overlay's time line and drawing, and the understood button.
#include "puzzle/explanation.hpp"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/code_chip.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "game/texts.hpp"
#include "game/tut_art.hpp"

namespace blokkelo {

namespace {

// How far the first line and the second block stand left and right of the centre, by
// language: each text is placed so that it reads well beside the picture.
struct text_offsets {
    double intro;
    double code_help;
};
constexpr std::array<text_offsets, language_count> offsets{{
    {-244, 244},  // Dutch
    {-244, 244},  // English
    {-204, 244},  // French
    {-224, 264},  // Spanish
    {-244, 244},  // German
}};

// The lesson's code, drawn over its strip as the code beside the board is drawn: in the code's own
// face, blank counts white and coloured counts yellow, each coloured count on the code's chip
// with its digits in the chip's middle. Placed and scaled with the strip.
void draw_lesson_code(world& w, double x, double y, double scale, int frame) {
    for (const tut_lesson_count& c : tut_lesson_counts(frame)) {
        const std::string digits = std::to_string(c.count);
        const double size = scale * c.em / tut_code_em;  // the font and the chip share this em
        const double cx = x + c.x * scale, cy = y + c.y * scale;
        if (c.coloured)
            w.draw_sprite(spr_tut_code_chip, digits.size() > 1 ? 1 : 0, cx, cy, size, size);
        w.draw_text(fnt_tut_code, digits, cx, cy - digits_drop * c.em * scale,
                    c.coloured ? palette::tutorial_yellow : palette::white, size);
    }
}

}  // namespace

but_help::but_help() { sprite_index = spr_but_help; }

bool but_help::can_ease() const { return !game().exists<tut>(); }

void but_help::handle_button_click() {
    world& w = game();
    if (w.exists<tut>()) return;
    play_effect(w, sound::snd_knop);
    w.create<tut>(w.screen_width() / 2, w.screen_height() / 2, -100);
}

void but_help::draw() {
    image_index = game().screen_name() == screen::rm_tut ? 1 : 0;
    draw_self();
}

void tut::update() {
    pop_in::step([this] {
        set_timer(0, 60);
        game().create<but_begrepen>(x, y + 300, -120);
    });
}

void tut::on_timer(int timer) {
    if (timer != 0 || img > last_img - 1) return;
    ++img;
    set_timer(0, 60);
    // The picture where the hand colours a square comes with a soft pop.
    if (tut_art_filled(img) > tut_art_filled(img - 1)) play_effect(game(), sound::snd_uitleg);
}

void tut::draw() {
    world& w = game();
    w.dim_display(palette::black, 0.4 * escale);
    w.draw_sprite(spr_tut_card, 0, x, y, escale, escale);
    const double lesson_y = y + tut_lesson_dy * escale;
    w.draw_sprite(spr_tut, img, x, lesson_y, escale, escale);
    draw_lesson_code(w, x, lesson_y, escale, img);
    draw_localised(w, text_key::txt_explanation, fnt_titel1, x, y - 320 * escale, escale);
    const int language = globals(w).taal;
    if (language < 0 || language >= language_count) return;  // no texts without a language
    const text_offsets& d = offsets[static_cast<std::size_t>(language)];
    if (img >= 1)
        draw_localised(w, text_key::txt_intro, fnt_text_tut, x + d.intro * escale, y - 230 * escale,
                       escale);
    if (img >= 3)
        draw_localised(w, text_key::txt_code_help, fnt_text_tut, x + d.code_help * escale,
                       y - 80 * escale, escale);
}

void tut::write_fields(nlohmann::json& f) const {
    f["img"] = img;
    pop_in::write_fields(f);
}

but_begrepen::but_begrepen() { sprite_index = spr_but_begrepen; }

void but_begrepen::handle_button_click() {
    world& w = game();
    play_effect(w, sound::snd_knop);
    w.destroy_all<tut>();
    w.destroy(*this);
}

void but_begrepen::draw() {
    draw_self();
    draw_localised(game(), text_key::txt_understood, fnt_text_tut, x, y, escale);
}

}  // namespace blokkelo
