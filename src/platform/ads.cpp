// The advertising simulation, the controller and the banner entity.
#include "platform/ads.hpp"

#include <algorithm>
#include <memory>

#include "game/palette.hpp"
#include "game/screen_names.hpp"

#ifndef BLOKKELO_AD_UNIT_ANDROID
// A build that defines its own identifier keeps it, because the guard skips this fallback.
#define BLOKKELO_AD_UNIT_ANDROID ""
#endif
#ifndef BLOKKELO_AD_UNIT_OTHER
#define BLOKKELO_AD_UNIT_OTHER ""
#endif

namespace blokkelo {

namespace {

// A standard phone banner is 320 by 50 density-independent pixels; a landscape phone is about
// 400 of them tall.
constexpr double banner_w_dp = 320;
constexpr double banner_h_dp = 50;
constexpr double display_h_dp = 400;
constexpr colour banner_fill{248, 248, 248};
constexpr colour banner_edge{196, 196, 196};

// Where the run's service lives: the simulation until another one is installed.
struct ad_link {
    // Stays null when a service was installed before the first call to ads(); service then points
    // at an object this link does not own.
    std::unique_ptr<simulated_ads> own;
    ad_service* service = nullptr;
};

}  // namespace

simulated_ads::simulated_ads(world& w) : world_(w) {
    // The overlay captures this, so the object must stay at the same address for as long as the
    // world can draw overlays.
    w.add_overlay([this](world& g) { draw_banner(g); });
}

void simulated_ads::report(std::string_view event, int frames_later) {
    // The record carries the type that ad_control::on_async_event filters on.
    world_.post_async_event({{"type", ads_event_type}, {"event", event}}, frames_later);
}

void simulated_ads::initialise() {
    calls_.push_back("initialise");
    report("initialised", report_delay);
}

void simulated_ads::setup_banner(const std::string& /*ad_unit*/) {
    // The identifier belongs to the advertising account: it is used, never logged or dumped.
    calls_.push_back("setup_banner");
    set_up_ = true;
}

void simulated_ads::request_child_directed(int requested) {
    calls_.push_back("request_child_directed " + std::to_string(requested));
    // A latch: 1 sets it, and no later value clears it.
    if (requested == 1) child_directed_ = true;
}

void simulated_ads::create_banner(int banner_type, int value) {
    // Both earlier calls must have happened. A refusal is recorded but leaves the state alone and
    // reports no event.
    if (!child_directed_ || !set_up_) {
        calls_.push_back("create_banner refused");
        return;
    }
    calls_.push_back("create_banner " + std::to_string(banner_type) + " " + std::to_string(value));
    created_ = true;
    visible_ = true;
    report("banner_loaded", report_delay);
}

void simulated_ads::move_banner(int value) {
    calls_.push_back("move_banner " + std::to_string(value));
}

void simulated_ads::show_banner() {
    // Until create_banner has succeeded, showing only records a refusal.
    if (!child_directed_ || !created_) {
        calls_.push_back("show_banner refused");
        return;
    }
    calls_.push_back("show_banner");
    visible_ = true;
}

void simulated_ads::hide_banner() {
    calls_.push_back("hide_banner");
    // created_ is left set, so show_banner can bring the banner back without creating it again.
    visible_ = false;
}

nlohmann::json simulated_ads::state() const {
    return {{"state", !created_  ? "none"
                      : visible_ ? "shown"
                                 : "hidden"},
            {"calls", calls_},
            {"child_directed", child_directed_}};
}

// Phones show the banner over the game, bottom centre, in display pixels; desktops and web
// pages show none.
void simulated_ads::draw_banner(world& w) const {
    const platform p = w.current_platform();
    // The banner's state is still tracked on these platforms; only the drawing is skipped.
    if (!banner_visible() || p == platform::windows || p == platform::web) return;
    const double dw = w.backend_ref().display_width();
    const double dh = w.backend_ref().display_height();
    // Sizes scale with display height: 2400 by 1080 gives 2.7 pixels per dp and a banner of 864 by
    // 135. At 1080 by 2400 the factor is 6, so the width of 1920 is capped to 1080.
    const double dp = dh / display_h_dp;
    const double bw = std::min(banner_w_dp * dp, dw);
    const double bh = banner_h_dp * dp;
    const view_mapping m = w.mapping();
    // The corners are worked out in display pixels and go through the view mapping before they are
    // drawn.
    const double left = m.to_screen_x((dw - bw) / 2);
    const double right = m.to_screen_x((dw + bw) / 2);
    const double top = m.to_screen_y(dh - bh);
    const double bottom = m.to_screen_y(dh);
    // Dividing by the scale offsets the view's zoom: at scale 2 the border is 1 unit wide.
    const double edge = 2 / m.scale;
    w.fill_rect(left, top, right, bottom, banner_edge);
    // The bottom is not inset, so the border shows on three sides only.
    w.fill_rect(left + edge, top + edge, right - edge, bottom, banner_fill);
}

ad_service& ads(world& w) {
    ad_link& link = w.attachment<ad_link>();
    // The simulation is built on first use and kept, so its overlay is registered just once.
    if (link.service == nullptr) {
        link.own = std::make_unique<simulated_ads>(w);
        link.service = link.own.get();
    }
    return *link.service;
}

// Only the address is kept, so the caller must keep the service alive while the world uses it.
void use_ads(world& w, ad_service& service) { w.attachment<ad_link>().service = &service; }

nlohmann::json ads_state(const world& w) {
    const ad_link& link = w.attachment<ad_link>();
    if (link.service == nullptr)
        return {{"state", "none"}, {"calls", nlohmann::json::array()}, {"child_directed", false}};
    return link.service->state();
}

void ad_control::on_create() {
    persistent = true;
    world& w = game();
    const std::string ad_unit = w.current_platform() == platform::android ? BLOKKELO_AD_UNIT_ANDROID
                                                                          : BLOKKELO_AD_UNIT_OTHER;
    ad_service& service = ads(w);
    service.initialise();
    service.setup_banner(ad_unit);
    service.request_child_directed(1);
    // Comes last because ad_banner::on_create asks for the banner, which the simulation refuses
    // before the set-up and the child-directed request.
    w.create<ad_banner>(0, 0, 10);
}

void ad_control::on_screen_start() {
    const std::string_view s = game().screen_name();
    if (s != screen::rm_game && s != screen::rm_tut)
        ads(game()).show_banner();
    else
        ads(game()).hide_banner();
}

void ad_control::on_async_event(const nlohmann::json& record) {
    const auto type = record.find("type");
    // Records with a missing or non-string type, or another type, are ignored; matching ones are
    // only logged.
    if (type == record.end() || !type->is_string() || *type != ads_event_type) return;
    game().log().write(record.dump());
}

void ad_banner::on_create() {
    persistent = true;
    ad_service& service = ads(game());
    service.create_banner(0, 1);
    service.move_banner(1);
}

}  // namespace blokkelo
