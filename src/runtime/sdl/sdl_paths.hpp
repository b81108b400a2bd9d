// Where the game finds its art, music and font: beside a built binary, or under an installed one.
#pragma once

#include <functional>
#include <string>

namespace blokkelo {

// Says whether a file or folder is there; the real one asks the file system.
using path_exists = std::function<bool(const std::string&)>;

// The folder holding sprites/ and music/, chosen from the folder the binary runs from (`base`,
// ending in '/', or empty when unknown): "<base>assets" in the build tree, where the build copies
// the art beside the binary; "<base>../share/blokkelo" when installed, so an unpacked package
// works in any root; "assets" in the working folder when neither holds the sprites.
std::string choose_asset_dir(const std::string& base, const path_exists& exists);

// The folder holding Andika-Regular.ttf and Andika-Bold.ttf: "<asset_dir>/fonts" (the build tree
// copies them there), the Andika folder of the prefix the binary is installed under, then the
// system's Andika folder, which is also the answer when none holds both fonts.
std::string choose_font_dir(const std::string& base, const std::string& asset_dir,
                            const path_exists& exists);

// The same choices for this run, from SDL_GetBasePath and the real file system.
std::string find_asset_dir();
std::string find_font_dir(const std::string& asset_dir);

}  // namespace blokkelo
