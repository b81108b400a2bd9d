// The art and font folders chosen for a built tree, an installed prefix, an unpacked package and
// a binary whose folder is unknown.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/files.hpp"
#include "param_names.hpp"
#include "runtime/sdl/sdl_paths.hpp"

namespace blokkelo {
namespace {

const std::string andika = "/usr/share/fonts/truetype/andika";

struct layout {
    const char* name;
    std::string base;             // the binary's folder, as SDL_GetBasePath gives it
    std::set<std::string> files;  // what is on disk
    std::string assets;           // the folders the game should pick
    std::string fonts;
    friend void PrintTo(const layout& l, std::ostream* os) { *os << l.name; }
};

std::set<std::string> system_fonts() {
    return {andika + "/Andika-Regular.ttf", andika + "/Andika-Bold.ttf"};
}

std::set<std::string> with(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

class chosen_folders : public ::testing::TestWithParam<layout> {};

TEST_P(chosen_folders, are_the_first_that_hold_what_the_game_reads) {
    const layout& l = GetParam();
    const path_exists exists = [&](const std::string& p) { return l.files.count(p) > 0; };
    const install_names names = game_install_names();
    const std::string assets = choose_asset_dir(l.base, names, exists);
    EXPECT_EQ(assets, l.assets);
    EXPECT_EQ(choose_font_dir(l.base, assets, names, exists), l.fonts);
}

INSTANTIATE_TEST_SUITE_P(
    layouts, chosen_folders,
    ::testing::Values(
        layout{"build_tree", "/src/build/",
               with({"/src/build/assets/sprites", "/src/build/assets/fonts/Andika-Regular.ttf",
                     "/src/build/assets/fonts/Andika-Bold.ttf"},
                    system_fonts()),
               "/src/build/assets", "/src/build/assets/fonts"},
        layout{"installed_in_usr_bin", "/usr/bin/",
               with({"/usr/share/blokkelo/sprites"}, system_fonts()), "/usr/share/blokkelo",
               andika},
        layout{"installed_in_usr_games", "/usr/games/",
               with({"/usr/share/blokkelo/sprites"}, system_fonts()), "/usr/share/blokkelo",
               andika},
        // The package unpacked into a scratch root: its art is under the root, the font
        // (a dependency, not part of the package) only in the system.
        layout{"unpacked_package", "/tmp/root/usr/bin/",
               with({"/tmp/root/usr/share/blokkelo/sprites"}, system_fonts()),
               "/tmp/root/usr/share/blokkelo", andika},
        layout{"prefix_with_its_own_andika", "/opt/kids/bin/",
               with({"/opt/kids/share/blokkelo/sprites",
                     "/opt/kids/share/fonts/truetype/andika/Andika-Regular.ttf",
                     "/opt/kids/share/fonts/truetype/andika/Andika-Bold.ttf"},
                    system_fonts()),
               "/opt/kids/share/blokkelo", "/opt/kids/share/fonts/truetype/andika"},
        // A build tree whose art was never copied does not win over an installed prefix.
        layout{"build_folder_without_sprites",
               "/src/build/",
               {"/src/build/assets/fonts/Andika-Regular.ttf",
                "/src/build/assets/fonts/Andika-Bold.ttf", "/src/share/blokkelo/sprites"},
               "/src/share/blokkelo",
               andika},
        // One font of the two is not enough for a folder to be chosen.
        layout{"half_the_fonts_beside_the_art", "/src/build/",
               with({"/src/build/assets/sprites", "/src/build/assets/fonts/Andika-Regular.ttf"},
                    system_fonts()),
               "/src/build/assets", andika},
        layout{"nothing_anywhere", "/nowhere/bin/", {}, "assets", andika},
        // An unknown binary folder makes no guesses relative to the working folder.
        layout{
            "base_unknown", "", {"assets/sprites", "../share/blokkelo/sprites"}, "assets", andika}),
    test_support::by_name());

// The test program sits beside the game in the build tree, where the build copies the art and
// the fonts; the real lookup finds them there.
TEST(find_asset_dir, finds_the_art_the_build_copied_beside_the_binaries) {
    const std::string assets = find_asset_dir(game_install_names());
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::equivalent(assets, BLOKKELO_ASSET_DIR, ec)) << assets;
    EXPECT_EQ(find_font_dir(assets, game_install_names()), assets + "/fonts");
}

// The folders follow the names they are given: nothing of this game is written into the lookup.
TEST(chosen_folders, follow_the_names_of_the_game_installed) {
    const install_names other{"rekenspel", "dejavu", {"DejaVuSans.ttf"}};
    const std::set<std::string> files{"/usr/share/rekenspel/sprites", "/usr/share/blokkelo/sprites",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const path_exists exists = [&](const std::string& p) { return files.count(p) > 0; };
    const std::string assets = choose_asset_dir("/usr/bin/", other, exists);
    EXPECT_EQ(assets, "/usr/share/rekenspel");
    EXPECT_EQ(choose_font_dir("/usr/bin/", assets, other, exists),
              "/usr/share/fonts/truetype/dejavu");
    EXPECT_EQ(choose_font_dir("/opt/bin/", assets, other, [](const std::string&) { return false; }),
              "/usr/share/fonts/truetype/dejavu")
        << "the system's folder of the family named, when no folder holds its fonts";
}

}  // namespace
}  // namespace blokkelo
