// The platforms the game knows, by the names the command line and the dump use.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace blokkelo {

// The web is a browser page: no window to close, and the page decides the display size.
enum class platform { windows, android, ios, web };

std::string_view platform_name(platform p);
// The platform of that name, if there is one.
std::optional<platform> platform_from_name(std::string_view name);

// The platforms a run may be told to be (`--platform`): those the game is made for. The web is
// the browser build's own and is never asked for.
std::span<const platform> choosable_platforms();

}  // namespace blokkelo
