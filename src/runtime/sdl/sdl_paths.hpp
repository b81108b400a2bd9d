// Where the game finds its art, music and font: beside a built binary, or under an installed one.
#pragma once

#include <functional>
#include <string>

#include "runtime/install_names.hpp"

namespace blokkelo {

// Says whether a file or folder is there; the real one asks the file system.
using path_exists = std::function<bool(const std::string&)>;

// The folder holding sprites/ and music/, chosen from the folder the binary runs from (`base`,
// ending in '/', or empty when unknown): "<base>assets" in the build tree, where the build copies
// the art beside the binary; "<base>../share/<share>" when installed, so an unpacked package
// works in any root; "assets" in the working folder when neither holds the sprites.
std::string choose_asset_dir(const std::string& base, const install_names& names,
                             const path_exists& exists);

// The folder holding every one of the game's font files: "<asset_dir>/fonts" (the build tree
// copies them there), the font family's folder of the prefix the binary is installed under, then
// the system's, which is also the answer when none holds them all.
std::string choose_font_dir(const std::string& base, const std::string& asset_dir,
                            const install_names& names, const path_exists& exists);

// The folder under which a desktop that follows the XDG base directory rules (Linux, the BSDs)
// keeps a program's own files: $XDG_DATA_HOME when it is an absolute path; otherwise
// ".local/share" in the home folder, which is $HOME when that is an absolute path and otherwise
// the home folder of the user's account (`account_home`). Empty or relative values are not
// used: they would put the settings wherever the game happens to be started, or at the root.
// Empty when no absolute folder is known at all. Null pointers are unset variables.
std::string choose_data_home(const char* xdg_data_home, const char* home,
                             const std::string& account_home);

// The game's per-user folder on such a desktop, "<data home>/Blokkelo/blokkelo/", the folder
// SDL_GetPrefPath("Blokkelo", "blokkelo") names there, made (private to the user) when missing;
// empty when choose_data_home knows no folder. Windows, macOS, Android and the web keep their
// own rules, through SDL_GetPrefPath and the browser's storage.
std::string find_user_data_dir();

// The same choices for this run, from SDL_GetBasePath and the real file system.
std::string find_asset_dir(const install_names& names);
std::string find_font_dir(const std::string& asset_dir, const install_names& names);

}  // namespace blokkelo
