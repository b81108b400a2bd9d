// The table of platform names.
#include "runtime/platform.hpp"

#include <array>
#include <utility>

namespace blokkelo {

namespace {

// Both lookups below search this one table, so a platform added to the enum needs a row and a
// larger size here.
constexpr std::array<std::pair<platform, std::string_view>, 4> names{{
    {platform::windows, "windows"},
    {platform::android, "android"},
    {platform::ios, "ios"},
    {platform::web, "web"},
}};

constexpr std::array<platform, 3> choosable{platform::windows, platform::android, platform::ios};

}  // namespace

std::string_view platform_name(platform p) {
    for (const auto& [each, name] : names)
        if (each == p) return name;
    // Reached only for a value without a row in the table.
    return "windows";
}

std::optional<platform> platform_from_name(std::string_view name) {
    // The match is exact, case included: "Web" finds nothing.
    for (const auto& [each, its_name] : names)
        if (its_name == name) return each;
    return std::nullopt;
}

std::span<const platform> choosable_platforms() { return choosable; }

}  // namespace blokkelo
