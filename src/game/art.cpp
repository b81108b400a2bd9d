// The sprite and font tables, built from their rows in art.hpp.
#include "game/art.hpp"

#include "game/code_chip.hpp"
#include "game/code_tick.hpp"
#include "game/splash_art.hpp"
#include "game/tut_art.hpp"

namespace blokkelo {

namespace {

// How a row of the sprite table makes its frames (see BLOKKELO_SPRITES). A catalogue row is
// all zeros but its one frame until the game is installed.
enum class made { file, generated, streamed, catalogue };

using svg_writer = std::string (*)(int frame);
constexpr svg_writer none = nullptr;

sprite_def sprite(std::string_view name, made how, double w, double h, int frames, svg_writer svg) {
    sprite_def d{name, w, h, w / 2, h / 2, frames, {}};
    if (svg) d.generate = svg;
    d.stream = how == made::streamed;
    return d;
}

asset_table make_assets() {
    asset_table t;
#define BLOKKELO_SPRITE_DEF(name, how, w, h, frames, svg) \
    t.sprites.push_back(sprite(#name, made::how, w, h, frames, svg));
    BLOKKELO_SPRITES(BLOKKELO_SPRITE_DEF)
#undef BLOKKELO_SPRITE_DEF
#define BLOKKELO_FONT_DEF(name, file, size, spacing) \
    t.fonts.push_back(font_def{#name, file, size, spacing});
    BLOKKELO_FONTS(BLOKKELO_FONT_DEF)
#undef BLOKKELO_FONT_DEF
    return t;
}

}  // namespace

const asset_table& game_assets() {
    static const asset_table table = make_assets();
    return table;
}

}  // namespace blokkelo
