// The frame loop, entity bookkeeping, screens, cameras and the draw API of the runtime.
#include "runtime/world.hpp"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

namespace blokkelo {

namespace {
constexpr rect design_area{0, 0, 1920, 1080};
}

std::size_t next_kind_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

std::size_t next_attachment_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

struct world::async_event {
    std::int64_t due = 0;  // the frame in which it is delivered
    nlohmann::json record;
};

view_mapping view_mapping::fit(const rect& camera, int display_w, int display_h) {
    view_mapping m;
    m.camera = camera;
    if (camera.w <= 0 || camera.h <= 0 || display_w <= 0 || display_h <= 0) return m;
    m.scale = std::min(display_w / camera.w, display_h / camera.h);
    m.offset_x = (display_w - camera.w * m.scale) / 2;
    m.offset_y = (display_h - camera.h * m.scale) / 2;
    return m;
}

// ---- entity timers --------------------------------------------------------------------------

void entity::set_timer(int n, int frames) {
    if (n < 0 || n >= timer_count) return;
    timer_due_[static_cast<std::size_t>(n)] = frames > 0 ? world_->frame() + frames : -1;
}

void entity::clear_timer(int n) {
    if (n >= 0 && n < timer_count) timer_due_[static_cast<std::size_t>(n)] = -1;
}

bool entity::timer_set(int n) const {
    return n >= 0 && n < timer_count && timer_due_[static_cast<std::size_t>(n)] >= 0;
}

// ---- world ----------------------------------------------------------------------------------

world::world(backend& b) : backend_(b) {
    default_camera_ = create_camera(design_area);
    fit_default_camera();
    draw_order_.reserve(256);
    entities_.reserve(256);
}

world::~world() = default;

void world::set_assets(asset_table assets) {
    assets_ = std::move(assets);
    backend_.load(assets_);
}

void world::set_screens(std::vector<screen_def> screens) {
    screens_ = std::move(screens);
    screen_camera_.assign(screens_.size(), -1);
    screen_viewport_.assign(screens_.size(), viewport{true, design_area});
}

int world::screen_index(std::string_view name) const {
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i].name == name) return static_cast<int>(i);
    return -1;
}

void world::add(std::unique_ptr<entity> e, double x, double y, int depth) {
    e->world_ = this;
    e->serial_ = next_serial_++;
    e->x = x;
    e->y = y;
    e->depth = depth;
    std::size_t slot = e->kind_slot();
    if (slot >= by_kind_.size()) {
        by_kind_.resize(slot + 1);
        live_by_kind_.resize(slot + 1, 0);
    }
    by_kind_[slot].push_back(e.get());
    ++live_by_kind_[slot];
    entities_.push_back(std::move(e));
}

void world::destroy(entity& e) {
    if (!e.alive_) return;
    e.alive_ = false;
    --live_by_kind_[e.kind_slot()];
    dead_pending_ = true;
    e.on_destroy();
}

std::size_t world::ordinal(const entity& e) const {
    std::size_t n = 0;
    for (const entity* other : by_kind_[e.kind_slot()]) {
        if (other->alive()) ++n;
        if (other == &e) return n;
    }
    return 0;
}

void world::sweep() {
    if (!dead_pending_) return;
    dead_pending_ = false;
    for (auto& list : by_kind_) std::erase_if(list, [](const entity* e) { return !e->alive(); });
    std::erase_if(entities_, [](const std::unique_ptr<entity>& e) { return !e->alive(); });
}

// ---- screens --------------------------------------------------------------------------------

void world::goto_screen(std::string_view name) {
    int target = screen_index(name);
    if (target < 0) return;
    pending_ = pending_kind::go;
    pending_target_ = target;
}

void world::advance_screen() {
    if (screen_ + 1 >= static_cast<int>(screens_.size())) return;
    pending_ = pending_kind::go;
    pending_target_ = screen_ + 1;
}

void world::restart_screen() {
    if (screen_ < 0) return;
    pending_ = pending_kind::restart;
    pending_target_ = screen_;
}

std::string_view world::screen_name() const {
    return screen_ >= 0 ? screens_[static_cast<std::size_t>(screen_)].name : std::string_view{};
}

double world::screen_width() const {
    return screen_ >= 0 ? screens_[static_cast<std::size_t>(screen_)].width : design_area.w;
}

double world::screen_height() const {
    return screen_ >= 0 ? screens_[static_cast<std::size_t>(screen_)].height : design_area.h;
}

void world::carry_out_screen_change() {
    pending_ = pending_kind::none;
    for (auto& e : entities_)
        if (e->alive() && !e->persistent) {
            e->alive_ = false;
            --live_by_kind_[e->kind_slot()];
            dead_pending_ = true;
        }
    sweep();
    screen_ = pending_target_;
    const screen_def& s = screens_[static_cast<std::size_t>(screen_)];
    if (s.place) s.place(*this);
    for_each_alive_at_start([](entity& e) { e.on_screen_start(); });
    sweep();
}

// ---- cameras --------------------------------------------------------------------------------

int world::create_camera(const rect& r) {
    cameras_.push_back(r);
    return static_cast<int>(cameras_.size()) - 1;
}

void world::set_screen_camera(int screen, int camera_id) {
    if (screen >= 0 && static_cast<std::size_t>(screen) < screen_camera_.size())
        screen_camera_[static_cast<std::size_t>(screen)] = camera_id;
}

void world::set_screen_viewport(int screen, const viewport& port) {
    if (screen >= 0 && static_cast<std::size_t>(screen) < screen_viewport_.size())
        screen_viewport_[static_cast<std::size_t>(screen)] = port;
}

const viewport& world::screen_viewport(int screen) const {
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
    if (dw == default_fitted_w_ && dh == default_fitted_h_) return;
    default_fitted_w_ = dw;
    default_fitted_h_ = dh;
    rect r = design_area;
    if (dw > 0 && dh > 0) {
        const double aspect = static_cast<double>(dh) / dw;
        if (aspect < design_area.h / design_area.w)
            r.w = design_area.h / aspect;
        else
            r.h = design_area.w * aspect;
        r.x = (design_area.w - r.w) / 2;
        r.y = (design_area.h - r.h) / 2;
    }
    cameras_[static_cast<std::size_t>(default_camera_)] = r;
}

std::size_t world::view_camera() const {
    const int id = screen_ >= 0 ? screen_camera_[static_cast<std::size_t>(screen_)] : -1;
    return static_cast<std::size_t>(id >= 0 ? id : default_camera_);
}

rect& world::view() { return cameras_[view_camera()]; }

const rect& world::view() const { return cameras_[view_camera()]; }

void world::set_gui_size(double w, double h) {
    gui_w_ = w;
    gui_h_ = h;
}

view_mapping world::mapping() const {
    return view_mapping::fit(view(), backend_.display_width(), backend_.display_height());
}

// ---- input ----------------------------------------------------------------------------------

double world::pointer_x() const { return mapping().to_screen_x(input_.display_x()); }
double world::pointer_y() const { return mapping().to_screen_y(input_.display_y()); }

double world::pointer_gui_x() const {
    int w = backend_.display_width();
    return w > 0 ? input_.display_x() * gui_w_ / w : 0;
}

double world::pointer_gui_y() const {
    int h = backend_.display_height();
    return h > 0 ? input_.display_y() * gui_h_ / h : 0;
}

// ---- the frame ------------------------------------------------------------------------------

template <class F>
void world::for_each_alive_at_start(F&& fn) {
    // Entities created during a phase get their first turn in the next phase.
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        entity& e = *entities_[i];
        if (e.alive()) fn(e);
    }
}

void world::step() {
    ++frame_;
    fit_default_camera();
    input_.begin_frame();
    if (pending_ != pending_kind::none) carry_out_screen_change();

    for_each_alive_at_start([this](entity& e) {
        for (int n = 0; n < entity::timer_count && e.alive(); ++n) {
            auto& due = e.timer_due_[static_cast<std::size_t>(n)];
            if (due == frame_) {
                due = -1;
                e.on_timer(n);
            }
        }
    });
    sweep();

    for (const std::string& k : input_.keys_pressed())
        for_each_alive_at_start([&](entity& e) { e.on_key_pressed(k); });
    for (const std::string& k : input_.keys_released())
        for_each_alive_at_start([&](entity& e) { e.on_key_released(k); });
    if (input_.released()) for_each_alive_at_start([](entity& e) { e.on_pointer_released(); });
    sweep();
    deliver_async_events();

    for_each_alive_at_start([](entity& e) { e.update(); });
    sweep();

    drawn_last_frame_ = false;
    if (pending_ == pending_kind::none && !ended_) draw_phase();
}

// Reports that fall due go to every live entity after the input handlers, before the updates.
void world::deliver_async_events() {
    if (async_events_.empty()) return;
    std::vector<nlohmann::json> due;
    std::erase_if(async_events_, [&](async_event& e) {
        if (e.due > frame_) return false;
        due.push_back(std::move(e.record));
        return true;
    });
    for (const nlohmann::json& record : due)
        for_each_alive_at_start([&](entity& e) { e.on_async_event(record); });
    sweep();
}

void world::post_async_event(nlohmann::json record, int frames_later) {
    async_events_.push_back({frame_ + 1 + std::max(0, frames_later), std::move(record)});
}

void world::add_overlay(std::function<void(world&)> draw) { overlays_.push_back(std::move(draw)); }

void world::play_music(std::string_view track, bool loop, int priority) {
    music_.track = std::string(track);
    music_.loop = loop;
    ++music_.starts;
    audio_->play_music(track, loop, priority);
}

void world::draw_phase() {
    draw_order_.clear();
    for (auto& e : entities_)
        if (e->alive()) draw_order_.push_back(e.get());
    // Deeper first; equal depths keep creation order.
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](const entity* a, const entity* b) { return a->depth > b->depth; });
    const colour backdrop =
        screen_ >= 0 ? screens_[static_cast<std::size_t>(screen_)].backdrop : colour{0, 0, 0};
    backend_.begin_frame(mapping(), backdrop);
    for (std::size_t i = 0; i < draw_order_.size(); ++i)
        if (draw_order_[i]->alive()) draw_order_[i]->draw();
    if (!overlays_.empty()) backend_.draw_over_whole_display();
    for (auto& overlay : overlays_) overlay(*this);
    backend_.end_frame();
    sweep();
    drawn_last_frame_ = true;
    ++frames_drawn_;
}

void world::draw_current() { draw_phase(); }

void world::suspend() {
    if (suspended_) return;
    suspended_ = true;
    audio_->pause_music();
}

void world::resume() {
    if (!suspended_) return;
    suspended_ = false;
    audio_->resume_music();
}

// ---- drawing --------------------------------------------------------------------------------

const sprite_def& world::sprite(int id) const {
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
    const view_mapping m = mapping();
    const double w = backend_.display_width();
    const double h = backend_.display_height();
    backend_.fill_rect(m.to_screen_x(0), m.to_screen_y(0), m.to_screen_x(w), m.to_screen_y(h), c,
                       alpha);
}

double world::text_width(int font, std::string_view text) const {
    double widest = 0;
    std::size_t start = 0;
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
    const auto lines = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
    double top = y;
    if (v == valign::middle) top = y - lines * lh / 2;
    if (v == valign::bottom) top = y - lines * lh;
    std::size_t start = 0;
    for (int i = 0; start <= text.size(); ++i) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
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
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entities_) {
        if (!e->alive()) continue;
        nlohmann::json fields = nlohmann::json::object();
        e->write_fields(fields);
        list.push_back({{"kind", std::string(e->kind())},
                        {"x", e->x},
                        {"y", e->y},
                        {"depth", e->depth},
                        {"fields", std::move(fields)}});
    }
    out["entities"] = std::move(list);
    if (dump_hook_) dump_hook_(*this, out);
    return out.dump();
}

}  // namespace blokkelo
