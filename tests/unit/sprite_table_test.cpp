// Every sprite file matches the sprite table: its size and its number of frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/install.hpp"
#include "game/art.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened, so `attribute` then finds no tag and
// answers -1.
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The space demanded before the name keeps `width` from matching the end of a longer name such as
// `stroke-width`, and `[^>]*` keeps the match inside the svg tag. Only digits and dots may stand
// between the quotes, so `64px` or `100%` gives -1 just as a missing attribute does.
double attribute(const std::string& svg, const std::string& name) {
    std::smatch m;
    const std::regex re("<svg[^>]*\\s" + name + "=\"([0-9.]+)\"");
    return std::regex_search(svg, m, re) ? std::stod(m[1]) : -1;
}

TEST(sprite_table, every_drawn_sprite_has_one_svg_per_frame_of_the_table_size) {
    const fs::path dir = fs::path(BLOKKELO_SOURCE_DIR) / "assets" / "sprites";
    for (const sprite_def& s : installed_assets().sprites) {
        if (s.generate) continue;
        for (int f = 0; f < s.frames; ++f) {
            const fs::path file = dir / (std::string(s.name) + "_" + std::to_string(f) + ".svg");
            // An assertion rather than an expectation: it ends the whole test at the first missing
            // file instead of checking an empty text.
            ASSERT_TRUE(fs::exists(file)) << file << " is missing";
            const std::string svg = read(file);
            EXPECT_EQ(attribute(svg, "width"), s.width) << file;
            EXPECT_EQ(attribute(svg, "height"), s.height) << file;
            // The cast makes the size print as a whole number, since `to_string` of a floating
            // value would write 64 as `64.000000`.
            EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(int(s.width)) + " " +
                               std::to_string(int(s.height)) + "\""),
                      std::string::npos)
                << file << " should draw in design units";
        }
        // Frames count from 0, so this is the file one past the last: with 3 frames, `_0` to `_2`
        // must exist and `_3` must not.
        const fs::path extra =
            dir / (std::string(s.name) + "_" + std::to_string(s.frames) + ".svg");
        EXPECT_FALSE(fs::exists(extra)) << extra << ": the table says " << s.frames << " frames";
    }
}

TEST(sprite_table, every_svg_file_belongs_to_a_sprite) {
    const fs::path dir = fs::path(BLOKKELO_SOURCE_DIR) / "assets" / "sprites";
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().stem().string();
        bool known = false;
        // Searching backwards from position 0 makes `rfind` a test for a prefix. The underscore
        // stops a sprite `ball` from claiming `balloon_0`.
        for (const sprite_def& s : installed_assets().sprites)
            known = known || name.rfind(std::string(s.name) + "_", 0) == 0;
        EXPECT_TRUE(known) << entry.path() << " is not in the sprite table";
    }
}

// The rasteriser reads a bare gradient coordinate as user units instead of a fraction of the
// shape, which paints the whole shape in one colour; percentages are read correctly.
TEST(sprite_table, gradient_coordinates_are_written_as_percentages) {
    const fs::path dir = fs::path(BLOKKELO_SOURCE_DIR) / "assets" / "sprites";
    const std::regex gradient("<(linear|radial)Gradient[^>]*>");
    // The closing quote must follow the digits directly, so `x1="0.5"` matches and `x1="50%"` does
    // not.
    const std::regex bare("\\s(x1|y1|x2|y2|cx|cy|r|fx|fy)=\"[-0-9.]+\"");
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string svg = read(entry.path());
        for (std::sregex_iterator it(svg.begin(), svg.end(), gradient), end; it != end; ++it) {
            const std::string tag = it->str();
            // Such a gradient asks for user units, so plain numbers are right in it.
            if (tag.find("userSpaceOnUse") != std::string::npos) continue;
            EXPECT_FALSE(std::regex_search(tag, bare)) << entry.path() << ": " << tag;
        }
    }
}

}  // namespace
}  // namespace blokkelo
