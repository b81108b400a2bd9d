// What the SDL side is started with: headless or a window, sizes, and where the art is.
#pragma once

#include <optional>
#include <string>

#include "runtime/assets.hpp"

namespace blokkelo {

struct sdl_options {
    // Headless: no window; frames are recorded, and drawn in software into memory when a
    // screenshot is taken. In a window, frames are drawn and presented when they change.
    bool headless = false;
    int display_w = 1920;  // headless display size in pixels
    int display_h = 1080;
    int window_w = 1824;  // desktop window size
    int window_h = 1026;
    // The screen the game is designed for, in its own units: its fit on the display is the scale
    // text is measured at before the first frame. Left at zero: one pixel a unit.
    double design_w = 0;
    double design_h = 0;
    std::string title = "Blokkelo";
    // The window's icon as SVG text, drawn when the window opens; empty: the desktop's default.
    std::string window_icon_svg;
    std::string asset_dir = "assets";  // holds sprites/ and music/
    std::string font_dir;              // holds the Andika fonts; empty: <asset_dir>/fonts
    // The picture the game's first frame shows, when it is known before the game starts: a
    // window has the workers make it while it opens, at the size it will take in the window.
    struct first_art {
        int sprite = -1;  // its number in the art the game will load
        sprite_def def;
        int frame = 0;
    };
    std::optional<first_art> first_picture;
};

}  // namespace blokkelo
