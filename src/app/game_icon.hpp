// The game's icon (packaging/blokkelo.svg), carried inside the programs that show it.
#pragma once

#include <string_view>

namespace blokkelo {

// The icon's SVG text: a rounded blue tile whose coloured squares make a heart. The build writes
// its definition from the SVG file into the blokkelo_icon library.
std::string_view game_icon_svg();

}  // namespace blokkelo
