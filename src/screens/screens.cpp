// The screen table: each screen's size and the builder it places when it starts.
#include "screens/screens.hpp"

#include "puzzle/board_screen.hpp"
#include "screens/art.hpp"

namespace blokkelo {

namespace {
constexpr double design_w = 1920;
constexpr double design_h = 1080;
// Wide enough for the view to bring the last of 30 tiles, 600 apart from x 300, into view.
constexpr double selection_w = 300 + 600 * 29 + 300;

template <class T>
std::function<void(world&)> builder() {
    return [](world& w) { w.create<T>(0, 0, 0); };
}
}  // namespace

std::vector<screen_def> game_screens() {
    return {
        {"rm_init", design_w, design_h, {}},
        {"rm_splash", design_w, design_h, {}},
        {"rm_splash2", design_w, design_h, {}},
        {"rm_menu", design_w, design_h, {}},
        {"rm_menu2", selection_w, design_h, {}},
        {"rm_game", design_w, design_h, builder<create_game>()},
        {"rm_tut", design_w, design_h, {}},
    };
}

void install_game(world& w) {
    w.set_assets(game_assets());
    w.set_screens(game_screens());
    // Until the start-up and menu screens are built, the game opens on the puzzle screen.
    w.goto_screen("rm_game");
}

}  // namespace blokkelo
