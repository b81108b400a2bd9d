// Each screen asks the backend to make ready the art a tap away that costs most to rasterise:
// the splashes the menu's, the menu the gate's, the selection strip the board's, the board and
// the tutorial their popup's and explanation's.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/install.hpp"
#include "game/art.hpp"
#include "game/screen_names.hpp"
#include "runtime/null_backend.hpp"

namespace blokkelo {
namespace {

struct ahead_case {
    const char* name;
    std::string_view screen;
    std::vector<int> wanted;  // among what the screen asks for
};

class art_ahead : public ::testing::TestWithParam<ahead_case> {};

TEST_P(art_ahead, the_screen_asks_for_the_art_a_tap_away) {
    null_backend backend;
    world w(backend);
    install_game(w);
    w.goto_screen(GetParam().screen);
    w.step();
    ASSERT_EQ(w.screen_name(), GetParam().screen);
    const std::vector<int>& asked = backend.prepared_art();
    for (int sprite : GetParam().wanted)
        EXPECT_NE(std::find(asked.begin(), asked.end(), sprite), asked.end())
            << "sprite " << sprite << " is not asked for";
    // What the screen draws itself is no business of its list.
    if (GetParam().wanted.empty()) {
        EXPECT_TRUE(asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    screens, art_ahead,
    ::testing::Values(ahead_case{"splash", screen::rm_splash, {spr_but1_menu, spr_but2_menu}},
                      ahead_case{"second_splash", screen::rm_splash2, {spr_but2_menu}},
                      ahead_case{"selection", screen::rm_menu2, {spr_bg_game, spr_vierkant}},
                      ahead_case{"board", screen::rm_game, {spr_popup, spr_tut_card}},
                      ahead_case{"tutorial", screen::rm_tut, {spr_popup, spr_tut_card}},
                      ahead_case{"menu", screen::rm_menu, {spr_parental_gate}},
                      ahead_case{"start", screen::rm_init, {}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace blokkelo
