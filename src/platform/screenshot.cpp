// Screenshot names, paths and the key that takes them.
#include "platform/screenshot.hpp"

#include <filesystem>
#include <system_error>

#include "runtime/utf8_path.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

std::string screenshot_name(const local_time& t) {
    std::string name;
    for (int part : {t.day, t.month, t.year, t.hour, t.minute, t.second}) {
        if (!name.empty()) name += '_';
        name += std::to_string(part);
    }
    return name + ".png";
}

std::string screenshot_path(std::string_view working_dir, char separator, const local_time& t) {
    std::string path(working_dir);
    path += separator;
    path += "Screens";
    path += separator;
    return path + screenshot_name(t);
}

char native_path_separator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

void screenshot::on_key_pressed(const std::string& key) {
    if (key != "s") return;
    world& w = game();
    const char sep = native_path_separator();
    // The folder is made the first time; a second press in the same second saves over the
    // first picture.
    std::error_code ignored;
    std::filesystem::create_directory(utf8_path(w.working_dir() + sep + "Screens"), ignored);
    w.backend_ref().save_png(screenshot_path(w.working_dir(), sep, w.local_now()));
}

}  // namespace blokkelo
