// The frame and its phases, entity bookkeeping, screens, music, sounds and the run's pauses.
#include "runtime/world.hpp"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

namespace blokkelo {

// Keeps the game's entities and screens and moves them on one frame at a time. step() counts the
// frame first, carries out a waiting screen change, then runs timers, input, async events, updates
// and drawing in that order. Destroyed entities are only marked dead during a phase; sweep() frees
// them between phases, so references held by a running loop stay good. Screen requests are
// likewise only noted, and take effect at the start of the next step(). Music and sound requests
// go straight through to the audio service.
std::size_t next_kind_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Counts apart from the kind slots, so both sequences start at 0. The atomic increment gives each
// caller its own number.
std::size_t next_attachment_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

struct world::async_event {
    std::int64_t due = 0;  // the frame in which it is delivered
    nlohmann::json record;
};

// ---- entity timers --------------------------------------------------------------------------

void entity::set_timer(int n, int frames) {
    if (n < 0 || n >= timer_count) return;
    // Set in frame 100 for 5 frames, the timer falls due in frame 105; zero or fewer clears it.
    // world_ is filled in by add(), so timers can be set only after that.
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
    default_camera_ = create_camera(design_area());
    fit_default_camera();
    draw_order_.reserve(256);
    entities_.reserve(256);
}

// Defined here because async_event is complete only in this file.
world::~world() = default;

void world::set_assets(asset_table assets) {
    assets_ = std::move(assets);
    backend_.load(assets_);
}

void world::set_screens(std::vector<screen_def> screens) {
    screens_ = std::move(screens);
    // Both lists are indexed like screens_, so they are refilled together with it, and what was
    // set for earlier screens is dropped.
    screen_camera_.assign(screens_.size(), -1);
    screen_viewport_.assign(screens_.size(), viewport{true, design_area()});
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
        // Slot 5 with three lists so far grows both tables to six; they must keep the same length.
        by_kind_.resize(slot + 1);
        live_by_kind_.resize(slot + 1, 0);
    }
    // by_kind_ only points at the entity; entities_ owns it.
    by_kind_[slot].push_back(e.get());
    ++live_by_kind_[slot];
    entities_.push_back(std::move(e));
}

void world::destroy(entity& e) {
    if (!e.alive_) return;
    // Marked dead before on_destroy() runs, so a destroy() of the same entity from inside the hook
    // returns at once. The live count drops now, though the entity stays in the lists until the
    // sweep.
    e.alive_ = false;
    --live_by_kind_[e.kind_slot()];
    dead_pending_ = true;
    e.on_destroy();
}

// Counts from 1 among the living of one kind: with A alive, B dead and C alive, C is 2. The entity
// must have been added, or its kind may have no list yet.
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
    // The kind lists go first: their test reads the entities, which the next line frees.
    for (auto& list : by_kind_) std::erase_if(list, [](const entity* e) { return !e->alive(); });
    std::erase_if(entities_, [](const std::unique_ptr<entity>& e) { return !e->alive(); });
}

// ---- screens --------------------------------------------------------------------------------

void world::goto_screen(std::string_view name) {
    int target = screen_index(name);
    // An unknown name leaves an earlier pending request standing; a known one replaces it.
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
    return screen_ >= 0 ? screens_[static_cast<std::size_t>(screen_)].width : design_area().w;
}

double world::screen_height() const {
    return screen_ >= 0 ? screens_[static_cast<std::size_t>(screen_)].height : design_area().h;
}

void world::carry_out_screen_change() {
    // Cleared first, so a screen change asked for while the new screen is being set up survives
    // until the next step().
    pending_ = pending_kind::none;
    for (auto& e : entities_)
        if (e->alive() && !e->persistent) {
            // Entities left behind with their screen do not get on_destroy(), unlike those given
            // to destroy().
            e->alive_ = false;
            --live_by_kind_[e->kind_slot()];
            dead_pending_ = true;
        }
    sweep();
    screen_ = pending_target_;
    const screen_def& s = screens_[static_cast<std::size_t>(screen_)];
    art_ahead_due_ = true;
    if (s.place) s.place(*this);
    for_each_alive_at_start([](entity& e) { e.on_screen_start(); });
    sweep();
}

// ---- the frame ------------------------------------------------------------------------------

template <class F>
void world::for_each_alive_at_start(F&& fn) {
    // Entities created during a phase get their first turn in the next phase.
    const std::size_t n = entities_.size();
    // Goes by index because a callback may add entities and make the list reallocate. A sweep in
    // mid-loop would shrink the list below n, so sweeps belong between phases.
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
                // Cleared before the call, so on_timer() can set the same timer again.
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
    // A frame that ends with a screen change waiting is not drawn; the old screen's last picture
    // stays.
    if (pending_ == pending_kind::none && !ended_) draw_phase();
    // The art a tap away is asked for once the new screen has drawn its first frame, which asks
    // for its own art first.
    if (art_ahead_due_ && screen_ >= 0) {
        art_ahead_due_ = false;
        backend_.prepare_art(screens_[static_cast<std::size_t>(screen_)].art_ahead);
    }
}

// Reports that fall due go to every live entity after the input handlers, before the updates.
void world::deliver_async_events() {
    if (async_events_.empty()) return;
    // Due records are moved out before any handler runs, since a handler may post new events into
    // async_events_.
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
    // Posted in frame 10 with 0, or a negative number, it arrives in frame 11; with 3, in frame
    // 14.
    async_events_.push_back({frame_ + 1 + std::max(0, frames_later), std::move(record)});
}

void world::add_overlay(std::function<void(world&)> draw) { overlays_.push_back(std::move(draw)); }

void world::play_music(std::string_view track, bool loop, int priority) {
    music_.track = std::string(track);
    music_.loop = loop;
    ++music_.starts;
    // Asked to hold first, so a track that starts while held makes no sound at all.
    if (music_held()) audio_->pause_music();
    audio_->play_music(track, loop, priority);
}

void world::set_music_on(bool on) {
    if (on == music_on_) return;
    // Read before the flag changes, so hold_music() can compare the two states and call the audio
    // only when the answer differs.
    const bool was_held = music_held();
    music_on_ = on;
    hold_music(was_held);
}

void world::hold_music(bool was_held) {
    if (music_held() == was_held) return;
    if (music_held())
        audio_->pause_music();
    else
        audio_->resume_music();
}

void world::play_sound(std::string_view name) {
    ++sounds_.played;
    sounds_.last = std::string(name);
    audio_->play_sound(name);
}

void world::draw_phase() {
    draw_order_.clear();
    // Entities created while drawing are not in this list and wait for the next draw.
    for (auto& e : entities_)
        if (e->alive()) draw_order_.push_back(e.get());
    // Deeper first; equal depths keep creation order.
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](const entity* a, const entity* b) { return a->depth > b->depth; });
    const colour backdrop =
        screen_ >= 0 ? screens_[static_cast<std::size_t>(screen_)].backdrop : colour{0, 0, 0};
    backend_.begin_frame(mapping(), backdrop);
    // An earlier draw() may have destroyed this one. Its pointer is still good, as the sweep comes
    // only after the frame has ended.
    for (std::size_t i = 0; i < draw_order_.size(); ++i)
        if (draw_order_[i]->alive()) draw_order_[i]->draw();
    if (!overlays_.empty()) backend_.draw_over_whole_display();
    for (auto& overlay : overlays_) overlay(*this);
    backend_.end_frame();
    sweep();
    drawn_last_frame_ = true;
    ++frames_drawn_;
}

// Draws without moving the game on or checking for a pending screen change, yet it counts in
// frames_drawn_ like any other frame.
void world::draw_current() { draw_phase(); }

void world::suspend() {
    // Calls do not nest: one resume() undoes any number of suspend() calls.
    if (suspended_) return;
    const bool was_held = music_held();
    suspended_ = true;
    hold_music(was_held);
}

void world::resume() {
    if (!suspended_) return;
    const bool was_held = music_held();
    suspended_ = false;
    hold_music(was_held);
}

}  // namespace blokkelo
