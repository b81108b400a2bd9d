// Every interface text the child reads, in the five languages, and how it is drawn.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/world.hpp"

namespace blokkelo {

enum class text_key {
    txt_title,
    txt_choose_puzzle,
    txt_solve_code,
    txt_explanation,
    txt_intro,
    txt_code_help,
    txt_understood,
    txt_well_done,
    txt_next,
};

inline constexpr int language_count = 5;  // 0 Dutch, 1 English, 2 French, 3 Spanish, 4 German

// The text of a key in a language; nothing for a language index outside 0 to 4.
std::optional<std::string_view> lookup_text(text_key key, int language);

// Looks the key up in the current language and draws it white, centred on (x, y), each line
// centred by itself; draws nothing when the language index has no texts.
void draw_localised(world& w, text_key key, int font, double x, double y, double scale = 1);

// How far, in design units before scaling, a heading's shadow lies right of and below it.
inline constexpr double heading_shadow_dx = 3;
inline constexpr double heading_shadow_dy = 6;

// A white heading on a light ground: first the same text in `shadow`, a little right and
// below, then the heading itself exactly as draw_localised puts it.
void draw_heading(world& w, text_key key, int font, double x, double y, colour shadow,
                  double scale = 1);

}  // namespace blokkelo
