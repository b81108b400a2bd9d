// The names the game's installed files go by: its share folder and the Andika font files.
#pragma once

#include "runtime/install_names.hpp"

namespace blokkelo {

// An installed game keeps its art in <prefix>/share/blokkelo; its texts are set in Andika, from
// Debian's fonts-sil-andika (the build copies both faces beside the art).
inline install_names game_install_names() {
    return {"blokkelo", "andika", {"Andika-Regular.ttf", "Andika-Bold.ttf"}};
}

}  // namespace blokkelo
