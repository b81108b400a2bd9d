// The names of the seven screens, in their fixed order.
#pragma once

#include <string_view>

namespace blokkelo::screen {

inline constexpr std::string_view rm_init = "rm_init";        // start-up, left at once
inline constexpr std::string_view rm_splash = "rm_splash";    // the makers' mark
inline constexpr std::string_view rm_splash2 = "rm_splash2";  // the game's title
inline constexpr std::string_view rm_menu = "rm_menu";        // main menu
inline constexpr std::string_view rm_menu2 = "rm_menu2";      // puzzle selection strip
inline constexpr std::string_view rm_game = "rm_game";        // the board
inline constexpr std::string_view rm_tut = "rm_tut";          // the one-row tutorial

}  // namespace blokkelo::screen
