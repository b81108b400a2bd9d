// The screen table: each screen's size, what it places when it starts, and its backdrop.
#include "app/install.hpp"

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/design.hpp"
#include "game/globals.hpp"
#include "game/overlay.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "game/splash_art.hpp"
#include "platform/ads.hpp"
#include "platform/screenshot.hpp"
#include "puzzle/board_screen.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/tile_art.hpp"
#include "puzzle/tut_screen.hpp"
#include "screens/menu.hpp"
#include "screens/selection.hpp"
#include "screens/startup.hpp"

namespace blokkelo {

namespace {
// Wide enough for the view to bring the last of 30 tiles, 600 apart from x 300, into view.
constexpr double selection_w = 300 + 600 * 29 + 300;

template <class T>
std::function<void(world&)> place() {
    return [](world& w) { w.create<T>(0, 0, 0); };
}

template <class T>
std::function<void(world&)> place_centred() {
    return [](world& w) { w.create<T>(w.screen_width() / 2, w.screen_height() / 2, 0); };
}

// The screens a child plays on also hold the screenshot key, placed after their own entities.
std::function<void(world&)> with_screenshot(std::function<void(world&)> place_screen) {
    return [place_screen](world& w) {
        place_screen(w);
        w.create<screenshot>(0, 0, 0);
    };
}

// The game's own keys in every dump line.
void dump_game(const world& w, nlohmann::json& out) {
    out["puzzel"] = globals(w).puzzel;
    out["taal"] = globals(w).taal;
    out["banner"] = ads_state(w);
    out["solved"] = globals(w).opgelost;
    out["muziek"] = globals(w).muziek;
    out["effecten"] = globals(w).effecten;
}

}  // namespace

// What each screen makes ready while it shows: the art of the screens and popups a tap away
// that costs most to rasterise, so that their first frame does not wait for it. The lists stay
// short, for what is made ahead is held until it is drawn: the menu leads to four screens, of
// which only the gate's card is made ahead, and the explanation's lesson pictures come one a
// second, each made while the one before shows.
namespace ahead {
const std::vector<int> menu_art{spr_but1_menu, spr_but2_menu, spr_but_menu3, spr_but_taal,
                                spr_but_settings};
const std::vector<int> board_art{spr_bg_game,  spr_vierkant,  spr_vierkant_groot, spr_but_terug,
                                 spr_but_help, spr_code_chip, spr_code_tick};
const std::vector<int> popups{spr_popup,     spr_but_volgende, spr_but_popupterug,
                              spr_tut_card,  spr_but_begrepen, spr_tut_code_chip};
const std::vector<int> gate{spr_parental_gate, spr_antwoord_gate, spr_select_taal,
                            spr_but_muziek,    spr_but_effecten,  spr_but_close};
}  // namespace ahead

std::vector<screen_def> game_screens() {
    using namespace screen;
    return {
        {rm_init, design_width, design_height, place<init>(), splash_trovik_backdrop},
        {rm_splash, design_width, design_height, place_centred<splash_trovik>(),
         splash_trovik_backdrop, ahead::menu_art},
        {rm_splash2, design_width, design_height, place<create_splash>(), splash_lumbastel_backdrop,
         ahead::menu_art},
        {rm_menu, design_width, design_height, with_screenshot(place<create_menu>()),
         palette::menu_green, ahead::gate},
        {rm_menu2, selection_w, design_height, with_screenshot(place<create_menu2>()),
         palette::selection_purple, ahead::board_art},
        {rm_game, design_width, design_height, with_screenshot(place<create_game>()),
         palette::board_blue, ahead::popups},
        {rm_tut, design_width, design_height, with_screenshot(place<create_tut>()),
         palette::tutorial_yellow, ahead::popups},
    };
}

asset_table installed_assets() {
    asset_table t = game_assets();
    sprite_def& tiles = t.sprites[spr_but_menu2];
    tiles = {tiles.name, tile_w, tile_h, tile_w / 2, tile_h / 2, tile_frames, tile_svg};
    // Thirty pictures, a few in view: made on the workers, the tile's own card standing in.
    tiles.made_ahead = true;
    tiles.stand_in_face = tile_card_paper;
    tiles.stand_in_rim = tile_card_edge;
    return t;
}

first_picture first_frame_picture() { return {spr_splash_trovik, 0}; }

void install_game(world& w) {
    w.set_design_size(design_width, design_height);
    w.set_assets(installed_assets());
    w.set_screens(game_screens());
    w.set_dump_hook(dump_game);
    w.attachment<explanation_query>().open = [](const world& in) { return in.exists<tut>(); };
    w.goto_screen(screen::rm_init);
}

}  // namespace blokkelo
