// The runtime the game is written against: entities, screens, cameras, the frame and drawing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/backend.hpp"
#include "runtime/entity.hpp"
#include "runtime/geometry.hpp"
#include "runtime/input.hpp"
#include "runtime/log.hpp"
#include "runtime/platform.hpp"
#include "runtime/random.hpp"
#include "runtime/services.hpp"

namespace blokkelo {

class world;

// One screen of the fixed screen order: its size in screen units, the entities it places when it
// starts, and the colour the display is cleared in where the view does not reach.
struct screen_def {
    std::string_view name;
    double width = 0;
    double height = 0;
    std::function<void(world&)> place;
    colour backdrop{0, 0, 0};
    // Sprites of the screens and popups one tap away, made ready while this one shows.
    std::vector<int> art_ahead{};
};

// Where a screen's view lands in the drawn image. The runtime always fits the camera to the
// whole display at a uniform scale; the viewport is kept as the game set it.
struct viewport {
    bool visible = true;
    rect area;
};

// The music started so far, as the dump reports it.
struct music_record {
    std::string track;
    bool loop = false;
    int starts = 0;
};

// The sounds played so far, as the dump reports them.
struct sound_record {
    int played = 0;
    std::string last;
};

// Each kind of per-run object a world holds (see world::attachment) gets a small dense number.
std::size_t next_attachment_slot();
template <class T>
std::size_t attachment_slot_of() {
    static const std::size_t slot = next_attachment_slot();
    return slot;
}

enum class halign { left, center, right };
enum class valign { top, middle, bottom };

class world {
public:
    explicit world(backend& b);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    // ---- set-up -------------------------------------------------------------------------
    // The area the game is drawn for, in screen units, given before the screens: a screen
    // without a camera of its own shows it, widened or heightened to the display's shape, and
    // the GUI layer has its size until the game sets another. Until it is given, one screen
    // unit is one display pixel.
    void set_design_size(double w, double h);
    rect design_area() const;
    void set_assets(asset_table assets);
    void set_screens(std::vector<screen_def> screens);
    int screen_index(std::string_view name) const;  // -1 when there is no such screen

    // ---- the frame ----------------------------------------------------------------------
    // Runs one frame: screen change, timers, input handlers, updates, draw.
    void step();
    // Frames begun so far; the frame being run during step().
    std::int64_t frame() const { return frame_; }
    bool frame_drawn() const { return drawn_last_frame_; }
    // Frames drawn since the world began.
    std::int64_t frames_drawn() const { return frames_drawn_; }
    // Draws the world as it stands, without running a frame: for a screenshot asked for
    // before any frame was drawn.
    void draw_current();

    // While the game is away (the window minimised, the app in the background) no frame runs
    // and the music holds its place; on return both go on where they were (the music only
    // while its switch is on).
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }

    // ---- entities -----------------------------------------------------------------------
    template <class T>
    T& create(double x, double y, int depth);
    // Marks an entity dead: no further handler runs on it and it is removed at the end of the
    // phase, so an entity may destroy itself inside its own handler.
    void destroy(entity& e);
    template <class T>
    void destroy_all();

    template <class T>
    bool exists() const {
        return count<T>() > 0;
    }
    template <class T>
    std::size_t count() const;
    template <class T>
    T* first() const;
    template <class T, class F>
    void each(F&& fn) const;
    // The entity's number among the live entities of its kind, counting itself (1 = first).
    std::size_t ordinal(const entity& e) const;
    // Every entity, live or dead-this-phase, in creation order.
    const std::vector<std::unique_ptr<entity>>& entities() const { return entities_; }

    // ---- screens ------------------------------------------------------------------------
    // Requests: the rest of this frame runs but is not drawn; the change happens at the start
    // of the next frame.
    void goto_screen(std::string_view name);
    void advance_screen();
    void restart_screen();
    bool screen_change_pending() const { return pending_ != pending_kind::none; }
    int screen() const { return screen_; }
    std::string_view screen_name() const;
    double screen_width() const;
    double screen_height() const;

    // ---- cameras and views ---------------------------------------------------------------
    int create_camera(const rect& r);
    rect& camera(int id) { return cameras_[static_cast<std::size_t>(id)]; }
    // View 0 of a screen uses this camera from its next start on.
    void set_screen_camera(int screen, int camera_id);
    void set_screen_viewport(int screen, const viewport& port);
    const viewport& screen_viewport(int screen) const;
    // The camera a screen's view 0 uses, or -1 for the default view: the display's shape,
    // centred on the design area.
    int screen_camera(int screen) const;
    // The camera of the current screen's view, which entities may move.
    rect& view();
    const rect& view() const;
    void set_gui_size(double w, double h);
    double gui_width() const;
    double gui_height() const;
    view_mapping mapping() const;

    // ---- input --------------------------------------------------------------------------
    input& raw_input() { return input_; }
    // The pointer in screen coordinates through the current view, and in GUI-layer units.
    double pointer_x() const;
    double pointer_y() const;
    double pointer_gui_x() const;
    double pointer_gui_y() const;
    bool pointer_held() const { return input_.held(); }
    bool pointer_went_down() const { return input_.went_down(); }
    bool pointer_released() const { return input_.released(); }

    // ---- drawing (only inside draw handlers) ---------------------------------------------
    void draw_sprite(int sprite, int frame, double x, double y, double xscale = 1,
                     double yscale = 1, double alpha = 1);
    void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha = 1);
    // Darkens everything drawn so far, the bars beside the view included, so that a card laid
    // over the game stands out however the display is shaped. What is drawn after it in the
    // frame may reach the bars too.
    void dim_display(colour c, double alpha);
    // Text with line breaks: each line is measured and placed by itself, spaces included;
    // the block is aligned as a whole vertically.
    void draw_text(int font, std::string_view text, double x, double y, colour c, double scale = 1,
                   halign h = halign::center, valign v = valign::middle, double alpha = 1);
    double text_width(int font, std::string_view text) const;
    double line_height(int font) const;
    const sprite_def& sprite(int id) const;
    const asset_table& assets() const { return assets_; }
    backend& backend_ref() { return backend_; }

    // ---- services -----------------------------------------------------------------------
    debug_log& log() { return log_; }
    const debug_log& log() const { return log_; }
    random_source& rng() { return rng_; }
    // Sparkles and wobbles draw from this one, so they never shift the game's own picks.
    random_source& cosmetic_rng() { return cosmetic_rng_; }
    platform current_platform() const { return platform_; }
    void set_platform(platform p) { platform_ = p; }

    // Music: one looping track for the whole run; the audio service plays it, the world keeps
    // what was asked for the dump.
    void set_audio(audio* a) { audio_ = a != nullptr ? a : &no_audio_; }
    void play_music(std::string_view track, bool loop, int priority);
    const music_record& music() const { return music_; }
    // The player's switch: off holds the music in place, on lets it go on from there, unless
    // the game is away. The music plays only while it is on and the game is not away; each
    // reason holds it on its own, so a return from the background leaves it held while off.
    void set_music_on(bool on);
    bool music_on() const { return music_on_; }
    bool music_held() const { return !music_on_ || suspended_; }
    // Sound effects: each request is played at once and counted for the dump.
    void play_sound(std::string_view name);
    const sound_record& sounds() const { return sounds_; }

    // Asynchronous reports from a platform service (advertising): a record handed to every live
    // entity's on_async_event in the frame `frames_later` frames from now (0: the next frame).
    void post_async_event(nlohmann::json record, int frames_later = 0);

    // Drawn after every entity, in every drawn frame: what a platform puts over the game.
    void add_overlay(std::function<void(world&)> draw);

    // One object of type T for the whole run, made on first use: the game's own globals and
    // services live here, so the runtime needs to know nothing about them.
    template <class T>
    T& attachment() const;
    // Adds the game's own keys to every dump line.
    void set_dump_hook(std::function<void(const world&, nlohmann::json&)> hook) {
        dump_hook_ = std::move(hook);
    }
    // The folder where the game keeps its own files (the settings file).
    void set_data_dir(std::string dir) { data_dir_ = std::move(dir); }
    const std::string& data_dir() const { return data_dir_; }
    // The folder the game was started in, as the platform reports it (screenshots go there).
    void set_working_dir(std::string dir) { working_dir_ = std::move(dir); }
    const std::string& working_dir() const { return working_dir_; }
    // The wall clock, which also seeds the game's random picks from the clock.
    void set_clock(const clock_source* c) {
        clock_ = c != nullptr ? c : &system_clock_;
        rng_.use_clock(*clock_);
    }
    local_time local_now() const { return clock_->now(); }
    void end_game() { ended_ = true; }
    bool ended() const { return ended_; }

    // One line of JSON describing the world.
    std::string dump_json() const;

private:
    enum class pending_kind { none, go, restart };

    void add(std::unique_ptr<entity> e, double x, double y, int depth);
    std::size_t view_camera() const;
    void deliver_async_events();
    void fit_default_camera();
    void carry_out_screen_change();
    void sweep();
    void draw_phase();
    // Tells the audio to hold or let go when the music's state differs from `was_held`.
    void hold_music(bool was_held);
    template <class F>
    void for_each_alive_at_start(F&& fn);

    backend& backend_;
    asset_table assets_;
    std::vector<screen_def> screens_;
    std::vector<std::unique_ptr<entity>> entities_;
    std::deque<std::vector<entity*>> by_kind_;  // a deque: growing it never moves a list
    std::vector<std::size_t> live_by_kind_;
    std::vector<entity*> draw_order_;
    bool dead_pending_ = false;
    std::uint64_t next_serial_ = 1;

    std::int64_t frame_ = 0;
    bool drawn_last_frame_ = false;
    int screen_ = -1;
    pending_kind pending_ = pending_kind::none;
    bool art_ahead_due_ = false;
    int pending_target_ = -1;

    std::vector<rect> cameras_;
    std::vector<int> screen_camera_;  // per screen; -1 = the default camera
    std::vector<viewport> screen_viewport_;
    int default_camera_ = 0;
    int default_fitted_w_ = 0;  // the display size the default camera was fitted to
    int default_fitted_h_ = 0;
    rect design_;       // empty until the game gives it
    double gui_w_ = 0;  // 0: the design area's size
    double gui_h_ = 0;

    input input_;
    debug_log log_;
    random_source rng_;
    random_source cosmetic_rng_{7};
    platform platform_ = platform::windows;
    silent_audio no_audio_;
    audio* audio_ = &no_audio_;
    music_record music_;
    sound_record sounds_;
    struct async_event;
    std::vector<async_event> async_events_;
    std::vector<std::function<void(world&)>> overlays_;
    mutable std::vector<std::shared_ptr<void>> attachments_;
    std::function<void(const world&, nlohmann::json&)> dump_hook_;
    std::string data_dir_ = ".";
    std::string working_dir_ = ".";
    system_clock system_clock_;
    const clock_source* clock_ = &system_clock_;
    std::int64_t frames_drawn_ = 0;
    bool suspended_ = false;
    bool music_on_ = true;
    bool ended_ = false;
};

// ---- templates ------------------------------------------------------------------------------

template <class T>
T& world::create(double x, double y, int depth) {
    auto owned = std::make_unique<T>();
    T& e = *owned;
    add(std::move(owned), x, y, depth);
    e.on_create();
    return e;
}

template <class T>
std::size_t world::count() const {
    std::size_t slot = kind_slot_of<T>();
    return slot < live_by_kind_.size() ? live_by_kind_[slot] : 0;
}

template <class T>
T* world::first() const {
    std::size_t slot = kind_slot_of<T>();
    if (slot >= by_kind_.size()) return nullptr;
    for (entity* e : by_kind_[slot])
        if (e->alive()) return static_cast<T*>(e);
    return nullptr;
}

template <class T, class F>
void world::each(F&& fn) const {
    std::size_t slot = kind_slot_of<T>();
    if (slot >= by_kind_.size()) return;
    const std::vector<entity*>& list = by_kind_[slot];
    const std::size_t n = list.size();  // entities created meanwhile wait for the next call
    for (std::size_t i = 0; i < n; ++i)
        if (list[i]->alive()) fn(*static_cast<T*>(list[i]));
}

template <class T>
T& world::attachment() const {
    const std::size_t slot = attachment_slot_of<T>();
    if (slot >= attachments_.size()) attachments_.resize(slot + 1);
    if (!attachments_[slot]) attachments_[slot] = std::make_shared<T>();
    return *static_cast<T*>(attachments_[slot].get());
}

template <class T>
void world::destroy_all() {
    each<T>([this](T& e) { destroy(e); });
}

}  // namespace blokkelo
