// The screenshot key: S saves the screen as it is shown, as a PNG named after the local time.
#pragma once

#include <string>
#include <string_view>

#include "runtime/entity.hpp"
#include "runtime/services.hpp"

namespace blokkelo {

// Day, month, year, hour, minute and second joined by "_", each without leading zeros, and
// ".png": 5 March at 14:07:09 is "5_3_<year>_14_7_9.png".
std::string screenshot_name(const local_time& t);

// The working directory, the separator, "Screens", the separator, the name.
std::string screenshot_path(std::string_view working_dir, char separator, const local_time& t);

// The separator of the machine the game runs on: a backslash on Windows, "/" elsewhere.
char native_path_separator();

// Placed by every screen from the main menu on. A save that fails is not reported: the game
// plays on.
class screenshot : public entity {
public:
    BLOKKELO_KIND(screenshot)
    void on_key_pressed(const std::string& key) override;
};

}  // namespace blokkelo
