// What a game's files are called where it is installed, as the platform side looks for them.
#pragma once

#include <string>
#include <vector>

namespace blokkelo {

// <prefix>/share/<share> holds the game's art and music; its fonts are the files `fonts`, found
// together in one folder, as a font family's package installs them in
// <prefix>/share/fonts/truetype/<font_family>.
struct install_names {
    std::string share;
    std::string font_family;
    std::vector<std::string> fonts;
};

}  // namespace blokkelo
