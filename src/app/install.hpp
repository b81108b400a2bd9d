// The game assembled: its art, its seven screens and its keys in the dump.
#pragma once

#include <vector>

#include "runtime/world.hpp"

namespace blokkelo {

// The seven screens in their fixed order.
std::vector<screen_def> game_screens();

// The game's whole art: the table of src/game/art.cpp and the tiles drawn from the catalogue.
asset_table installed_assets();

// The sprite and frame the game's first drawn frame shows: the makers' mark as it begins.
struct first_picture {
    int sprite;
    int frame;
};
first_picture first_frame_picture();

// Gives the world the game's design size, art, screens, dump keys and the explanation overlay's
// question, and asks for the start screen.
void install_game(world& w);

}  // namespace blokkelo
