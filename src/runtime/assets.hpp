// Descriptions of the art the runtime draws: sprites (vector frames) and fonts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/geometry.hpp"

namespace blokkelo {

// A sprite is a fixed-size picture in design units with one or more frames. Sizes, origins and
// frame counts live here, in code, so that behaviour (hit boxes) never depends on loaded pixels.
struct sprite_def {
    std::string_view name;  // e.g. "spr_vierkant"; files are assets/sprites/<name>_<frame>.svg
    double width = 0;
    double height = 0;
    double origin_x = 0;  // from the top-left corner of the art
    double origin_y = 0;
    int frames = 1;
    // Sprites whose frames follow game data are generated: given a frame, return SVG text.
    // Empty for sprites drawn by hand as files.
    std::function<std::string(int frame)> generate;
    // Frames shown one after another once (the splash animations): only the frame being drawn is
    // kept rasterised, and nothing once the sprite is no longer drawn.
    bool stream = false;
    // Frames made on worker threads, never in a frame on the drawing thread, when the platform
    // has workers: until a frame is ready a plain card stands in for it, its face in
    // `stand_in_face` inside a rim of `stand_in_rim`. Frames near the display are made before
    // they come into it.
    bool made_ahead = false;
    colour stand_in_face{};
    colour stand_in_rim{};
};

struct font_def {
    std::string_view name;  // e.g. "fnt_titel"
    std::string_view file;  // file name in assets/fonts/
    double size = 48;       // em size in design units
    // Extra room measured for every letter, in em. A text is drawn as one word centred in its
    // wider measure, so texts set one after another by their measured widths (the code's
    // counts) stand apart while the letters within each stay together.
    double letter_spacing = 0;
};

struct asset_table {
    std::vector<sprite_def> sprites;
    std::vector<font_def> fonts;
};

}  // namespace blokkelo
