// The screen order of the game and the hook that installs the game into a runtime.
#pragma once

#include "runtime/world.hpp"

namespace blokkelo {

// The seven screens in their fixed order.
std::vector<screen_def> game_screens();

// Gives the world the game's art and screens and asks for the first screen.
void install_game(world& w);

}  // namespace blokkelo
