// The main menu's builder, its buttons and their guards.
#include "screens/menu.hpp"

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "game/texts.hpp"
#include "platform/ads.hpp"
#include "screens/background.hpp"
#include "screens/parental_gate.hpp"

namespace blokkelo {

void create_menu::on_create() {
    world& w = game();
    const rect& v = w.view();
    const double cx = w.screen_width() / 2;
    const double cy = w.screen_height() / 2;
    w.create<background>(0, 0, 1000);
    w.create<but1_menu>(cx - 610, cy + 32, 0);
    w.create<but2_menu>(cx, cy + 32, 0);
    w.create<but_menu3>(cx + 610, cy + 32, 0);
    w.create<titel>(cx, v.y + 128, -100);
    w.create<but_close>(v.x + v.w - 96, v.y + 96, 0);
    w.create<but_taal>(v.x + 96, v.y + 96, 0);
    // One advertising controller serves the whole run: the first menu makes it, and it
    // outlives every screen, so later visits need no second one.
    if (!w.exists<ad_control>()) w.create<ad_control>(0, 0, 0);
    click = 1;
}

void create_menu::on_timer(int timer) {
    if (timer == 2) click = 1;
}

void create_menu::write_fields(nlohmann::json& f) const { f["click"] = click; }

void create_menu::gate_opened() { click = 0; }

// The buttons stay blocked for five more frames, so the tap that chose a language cannot also
// press what lies under it.
void create_menu::gate_closed() { set_timer(2, 5); }

namespace {

// The menu allows clicks: no gate is open and the builder's `click` is 1.
bool menu_open(const world& w) {
    if (w.exists<parental_gate>()) return false;
    const create_menu* menu = w.first<create_menu>();
    return menu != nullptr && menu->click == 1;
}

}  // namespace

bool menu_button::can_ease() const { return menu_open(game()); }

but1_menu::but1_menu() : menu_button(spr_but1_menu) {}

void but1_menu::handle_button_click() {
    if (!menu_open(game())) return;
    play_effect(game(), sound::snd_knop);
    game().goto_screen(screen::rm_tut);
}

but2_menu::but2_menu() : menu_button(spr_but2_menu) {}

void but2_menu::handle_button_click() {
    if (!menu_open(game())) return;
    play_effect(game(), sound::snd_knop);
    game().goto_screen(screen::rm_menu2);
}

but_menu3::but_menu3() : menu_button(spr_but_menu3) {}

void but_menu3::handle_button_click() {
    if (!menu_open(game())) return;
    play_effect(game(), sound::snd_knop);
    globals(game()).puzzel = puzzel_random;
    game().goto_screen(screen::rm_game);
}

but_close::but_close() : menu_button(spr_but_close) {}

void but_close::on_create() {
    menu_button::on_create();
    // iOS apps and web pages are never closed from inside: the button is not there.
    const platform p = game().current_platform();
    if (p == platform::ios || p == platform::web) game().destroy(*this);
}

void but_close::handle_button_click() {
    play_effect(game(), sound::snd_knop);
    game().end_game();
}

but_taal::but_taal() { sprite_index = spr_but_taal; }

bool but_taal::can_ease() const { return !game().exists<parental_gate>(); }

void but_taal::handle_button_click() {
    world& w = game();
    if (w.exists<parental_gate>()) return;
    play_effect(w, sound::snd_knop);
    w.create<parental_gate>(w.screen_width() / 2, w.screen_height() / 2, -1500);
}

void but_taal::draw() {
    // A language index outside the table (a hand-edited settings file) shows the first flag,
    // so the button is still there to choose a language with.
    const int language = globals(game()).taal;
    image_index = language >= 0 && language < language_count ? language : 0;
    draw_self();
}

void titel::draw() {
    world& w = game();
    draw_heading(w, text_key::txt_title, fnt_titel, w.screen_width() / 2, w.view().y + 96,
                 palette::heading_shadow_green);
}

void titel::write_fields(nlohmann::json& f) const {
    f["tekst"] = std::string(lookup_text(text_key::txt_title, globals(game()).taal).value_or(""));
}

but_settings::but_settings() { sprite_index = spr_but_settings; }

void but_settings::handle_button_click() {
    play_effect(game(), sound::snd_knop);
    game().log().write("Clicked Start");
}

}  // namespace blokkelo
