// Where the game's screen units land on the display: the design area, cameras, views and the
// pointer seen through them.
#include <algorithm>

#include "runtime/world.hpp"

namespace blokkelo {

// The smaller of the two ratios is the scale, so the whole camera fits, and the space left over is
// split evenly as bars. A 1000 by 500 camera on a 2000 by 1600 display has ratios 2 and 3.2: the
// scale is 2, the picture is 1000 high and offset_y is 300.
view_mapping view_mapping::fit(const rect& camera, int display_w, int display_h) {
    view_mapping m;
    m.camera = camera;
    // An empty camera or display leaves here before the divisions, with the scale and offsets at
    // their defaults.
    if (camera.w <= 0 || camera.h <= 0 || display_w <= 0 || display_h <= 0) return m;
    m.scale = std::min(display_w / camera.w, display_h / camera.h);
    m.offset_x = (display_w - camera.w * m.scale) / 2;
    m.offset_y = (display_h - camera.h * m.scale) / 2;
    return m;
}

// ---- the design area ------------------------------------------------------------------------

void world::set_design_size(double w, double h) {
    design_ = {0, 0, w, h};
    // A display width is not -1, so the early return in fit_default_camera cannot trigger although
    // the display itself has not changed.
    default_fitted_w_ = -1;  // fit the default camera again, to the new area
    fit_default_camera();
}

rect world::design_area() const {
    if (design_.w > 0 && design_.h > 0) return design_;
    return {0, 0, static_cast<double>(backend_.display_width()),
            static_cast<double>(backend_.display_height())};
}

// ---- cameras --------------------------------------------------------------------------------

int world::create_camera(const rect& r) {
    // The id is the index in the list. Growing the list may move it, so a reference obtained from
    // camera() or view() must not be kept across this call.
    cameras_.push_back(r);
    return static_cast<int>(cameras_.size()) - 1;
}

// A screen number outside the list is ignored. The camera id is stored unchecked and later used as
// an index by view_camera; a negative one selects the default camera.
void world::set_screen_camera(int screen, int camera_id) {
    if (screen >= 0 && static_cast<std::size_t>(screen) < screen_camera_.size())
        screen_camera_[static_cast<std::size_t>(screen)] = camera_id;
}

void world::set_screen_viewport(int screen, const viewport& port) {
    if (screen >= 0 && static_cast<std::size_t>(screen) < screen_viewport_.size())
        screen_viewport_[static_cast<std::size_t>(screen)] = port;
}

const viewport& world::screen_viewport(int screen) const {
    // Static, because the function returns a reference that must outlive the call.
    static const viewport none{false, {}};
    if (screen < 0 || static_cast<std::size_t>(screen) >= screen_viewport_.size()) return none;
    return screen_viewport_[static_cast<std::size_t>(screen)];
}

int world::screen_camera(int screen) const {
    if (screen < 0 || static_cast<std::size_t>(screen) >= screen_camera_.size()) return -1;
    return screen_camera_[static_cast<std::size_t>(screen)];
}

// Screens that the game gives no camera show the design area widened or heightened to the
// display's shape, centred, so they fill the display too.
void world::fit_default_camera() {
    const int dw = backend_.display_width();
    const int dh = backend_.display_height();
    // Refitting only on a new display size means that a default camera moved through view() is not
    // put back by each call.
    if (dw == default_fitted_w_ && dh == default_fitted_h_) return;
    default_fitted_w_ = dw;
    default_fitted_h_ = dh;
    const rect design = design_area();
    rect r = design;
    if (dw > 0 && dh > 0 && design.w > 0 && design.h > 0) {
        const double aspect = static_cast<double>(dh) / dw;
        // The design area is only ever extended, never cropped. For a 1000 by 500 area, a 2000 by
        // 800 display (0.4 against 0.5) gives a width of 1250 and x = -125; a square display gives
        // a height of 1000 and y = -250.
        if (aspect < design.h / design.w)
            r.w = design.h / aspect;
        else
            r.h = design.w * aspect;
        r.x = (design.w - r.w) / 2;
        r.y = (design.h - r.h) / 2;
    }
    cameras_[static_cast<std::size_t>(default_camera_)] = r;
}

std::size_t world::view_camera() const {
    // Both a world with no screen yet (screen_ is -1) and a screen without its own camera end at
    // the default one.
    const int id = screen_ >= 0 ? screen_camera_[static_cast<std::size_t>(screen_)] : -1;
    return static_cast<std::size_t>(id >= 0 ? id : default_camera_);
}

rect& world::view() { return cameras_[view_camera()]; }

const rect& world::view() const { return cameras_[view_camera()]; }

void world::set_gui_size(double w, double h) {
    gui_w_ = w;
    gui_h_ = h;
}

// Width and height fall back separately, so setting just one of them leaves the other at the
// design area's size.
double world::gui_width() const { return gui_w_ > 0 ? gui_w_ : design_area().w; }

double world::gui_height() const { return gui_h_ > 0 ? gui_h_ : design_area().h; }

// Worked out afresh on each call, so a camera moved during the frame affects the pointer's screen
// coordinates at once.
view_mapping world::mapping() const {
    return view_mapping::fit(view(), backend_.display_width(), backend_.display_height());
}

// ---- input ----------------------------------------------------------------------------------

double world::pointer_x() const { return mapping().to_screen_x(input_.display_x()); }
double world::pointer_y() const { return mapping().to_screen_y(input_.display_y()); }

// The GUI layer is stretched over the whole display, so neither the camera nor the bars count:
// with a GUI width of 1920 on a 960 pixel display, pixel 480 gives 960. A display without width
// gives 0 instead of a division by zero.
double world::pointer_gui_x() const {
    int w = backend_.display_width();
    return w > 0 ? input_.display_x() * gui_width() / w : 0;
}

double world::pointer_gui_y() const {
    int h = backend_.display_height();
    return h > 0 ? input_.display_y() * gui_height() / h : 0;
}

}  // namespace blokkelo
