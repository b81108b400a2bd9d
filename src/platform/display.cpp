// The display fit, done once at start-up; the cameras it makes live for the whole run.
#include "platform/display.hpp"

#include "game/screen_names.hpp"

namespace blokkelo {

// Turns the display's height-to-width ratio into two cameras, one for the listed screens and one
// for the selection screen. The ratio decides which side of the design area grows, and the GUI
// size follows the same choice. Each screen then gets its camera with a viewport as high as the
// design.
void set_resolution(world& w, double game_width, double game_height,
                    std::initializer_list<std::string_view> shared_screens) {
    double dw = w.backend_ref().display_width();
    double dh = w.backend_ref().display_height();
    if (w.current_platform() == platform::windows) {
        dw = desktop_window_w;
        dh = desktop_window_h;
        w.backend_ref().set_window_size(desktop_window_w, desktop_window_h);
    }
    // A display size that is not positive falls back to the design's own ratio, which keeps zero
    // out of the divisions.
    const double r = dw > 0 && dh > 0 ? dh / dw : game_height / game_width;

    rect shared;
    rect selection;
    if (r < 0.5625) {
        w.log().write("Landscape: iPhone X Resolution");
        const double phone_width = game_height / r;
        // For a 1920 by 1080 design on a 2340 by 1080 display, phone_width is 2340 and diff 210,
        // so the shared view runs from -210 to 2130.
        const double diff = (phone_width - game_width) / 2;
        w.set_gui_size(phone_width, game_height);
        shared = {-diff, 0, phone_width, game_height};
        selection = {0, 0, phone_width, game_height};
    } else {
        w.log().write("Landscape: Other Resolution");
        const double phone_height = game_width * r;
        // Dividing by the same r gives back game_width, so this selection view keeps the design's
        // size.
        const double phone_width = phone_height / r;
        const double diff = (phone_height - game_height) / 2;
        w.set_gui_size(game_width, phone_height);
        shared = {0, -diff, game_width, phone_height};
        selection = {0, 0, phone_width, game_height};
    }

    const int shared_camera = w.create_camera(shared);
    for (std::string_view name : shared_screens) {
        const int s = w.screen_index(name);
        w.set_screen_camera(s, shared_camera);
        w.set_screen_viewport(s, {true, {0, 0, game_width, game_height}});
    }
    const int selection_camera = w.create_camera(selection);
    const int s = w.screen_index(screen::rm_menu2);
    w.set_screen_camera(s, selection_camera);
    w.set_screen_viewport(s, {true, {0, 0, selection.w, game_height}});

    w.log().write("game_width=", static_cast<long long>(game_width));
    w.log().write("game_height=", static_cast<long long>(game_height));
}

}  // namespace blokkelo
