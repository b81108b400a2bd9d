// Fits the 1920 by 1080 design to the display's shape: cameras, viewports and the GUI layer.
#pragma once

#include <initializer_list>
#include <string_view>

#include "runtime/world.hpp"

namespace blokkelo {

// The window size on Windows (and on desktops, which behave as Windows): 16:9.
inline constexpr int desktop_window_w = 1824;
inline constexpr int desktop_window_h = 1026;

// Widens the view on displays wider than 16:9 and heightens it on narrower ones, by equal
// margins around the design area. The listed screens share one camera; the selection screen
// gets a camera of its own, anchored at the design area's top left, which its strip moves.
void set_resolution(world& w, double game_width, double game_height,
                    std::initializer_list<std::string_view> shared_screens);

}  // namespace blokkelo
