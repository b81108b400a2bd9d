// The draw API entities call inside their draw handlers, and the dump of the world as JSON.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/world.hpp"

namespace blokkelo {

// ---- drawing --------------------------------------------------------------------------------

const sprite_def& world::sprite(int id) const {
    // The id is used directly as the index, so it must be a sprite number the asset table holds; a
    // negative one would turn into a huge index in the cast.
    return assets_.sprites[static_cast<std::size_t>(id)];
}

void world::draw_sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                        double alpha) {
    backend_.draw_sprite(sprite, frame, x, y, xscale, yscale, alpha);
}

void world::fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    backend_.fill_rect(x1, y1, x2, y2, c, alpha);
}

void world::dim_display(colour c, double alpha) {
    backend_.draw_over_whole_display();
    // The display's corners are mapped back into screen units, because a view narrower or flatter
    // than the display leaves bars beside it; the rectangle then reaches past the view's edges and
    // covers them.
    const view_mapping m = mapping();
    const double w = backend_.display_width();
    const double h = backend_.display_height();
    backend_.darken_whole_display(m.to_screen_x(0), m.to_screen_y(0), m.to_screen_x(w),
                                  m.to_screen_y(h), c, alpha);
}

// The result is the widest line at scale 1. draw_text applies its scale itself, so a caller that
// draws scaled text must multiply this width by the same factor.
double world::text_width(int font, std::string_view text) const {
    double widest = 0;
    std::size_t start = 0;
    // The test is <= so that a trailing line break still yields one last, empty line: for "ab\n"
    // start goes 0, 3, 4 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, backend_.text_width(font, text.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

double world::line_height(int font) const { return backend_.line_height(font); }

void world::draw_text(int font, std::string_view text, double x, double y, colour c, double scale,
                      halign h, valign v, double alpha) {
    if (text.empty()) return;
    const double lh = backend_.line_height(font) * scale;
    // Breaks plus one matches the number of passes the loop below makes, so the block's height
    // agrees with what is drawn, empty lines included.
    const auto lines = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
    double top = y;
    // With three lines of height 40 and y = 300, the block starts at 240 for middle and at 180 for
    // bottom.
    if (v == valign::middle) top = y - lines * lh / 2;
    if (v == valign::bottom) top = y - lines * lh;
    std::size_t start = 0;
    for (int i = 0; start <= text.size(); ++i) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // An empty line draws nothing, but i still advances, so it keeps its height as a gap.
        if (!line.empty()) {
            const double w = backend_.text_width(font, line) * scale;
            double left = x;
            if (h == halign::center) left = x - w / 2;
            if (h == halign::right) left = x - w;
            backend_.draw_text_line(font, line, left, top + i * lh, c, alpha, scale);
        }
        start = end + 1;
    }
}

// ---- dump -----------------------------------------------------------------------------------

std::string world::dump_json() const {
    nlohmann::json out;
    out["frame"] = frame_;
    out["screen"] = std::string(screen_name());
    out["platform"] = std::string(platform_name(platform_));
    const rect& v = view();
    out["view"] = {{"x", v.x}, {"y", v.y}, {"w", v.w}, {"h", v.h}};
    out["music"] = {{"track", music_.track}, {"loop", music_.loop}, {"starts", music_.starts}};
    out["suspended"] = suspended_;
    out["sounds"] = {{"played", sounds_.played}, {"last", sounds_.last}};
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entities_) {
        // A destroyed entity stays in the list until the end of the phase, so a dump taken
        // meanwhile must pass over it.
        if (!e->alive()) continue;
        // Starting from an object rather than the default null makes an entity that writes no
        // fields show {}.
        nlohmann::json fields = nlohmann::json::object();
        e->write_fields(fields);
        list.push_back({{"kind", std::string(e->kind())},
                        {"x", e->x},
                        {"y", e->y},
                        {"depth", e->depth},
                        {"fields", std::move(fields)}});
    }
    out["entities"] = std::move(list);
    // The hook runs last, on the filled object, so it can add keys but would also replace one of
    // the same name.
    if (dump_hook_) dump_hook_(*this, out);
    return out.dump();
}

}  // namespace blokkelo
