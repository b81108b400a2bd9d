// Puts the SDL draw path together, and answers the game's questions about text and display.
#include "runtime/sdl/sdl_backend.hpp"

#include "runtime/sdl/sdl_renderer.hpp"

namespace blokkelo {

// Recorded draw calls go through the presenter to the SDL renderer, while questions about size,
// text and art are answered by the renderer directly. The renderer is built first because the
// presenter is constructed with a reference to it. Text measurements also depend on scale(), which
// follows the frames begun so far.
sdl_backend::sdl_backend(const sdl_options& options)
    : renderer_(std::make_unique<sdl_renderer>(options)),
      presenter_(*renderer_, options.headless ? presenter::mode::draw_for_screenshots
                                              : presenter::mode::show_changes) {
    present_to(&presenter_);
}

// Defaulted here because the header only forward-declares sdl_renderer, and the unique_ptr needs
// the complete type to delete it.
sdl_backend::~sdl_backend() = default;

void sdl_backend::load(const asset_table& assets) {
    renderer_->load(assets);
    // New art leaves the recorded calls unchanged, so without this an identical frame would be
    // skipped and the old art stay in the window.
    presenter_.redraw_next_frame();
}

int sdl_backend::display_width() const { return renderer_->output_size().w; }

int sdl_backend::display_height() const { return renderer_->output_size().h; }

void sdl_backend::set_window_size(int w, int h) { renderer_->set_window_size(w, h); }

double sdl_backend::scale() const {
    // Before the first frame there is no mapping to measure by; null leaves the renderer to find a
    // scale without one.
    return renderer_->scale(began_a_frame() ? &last_mapping() : nullptr);
}

double sdl_backend::text_width(int font, std::string_view text) {
    return renderer_->text_width(font, text, scale());
}

double sdl_backend::line_height(int font) { return renderer_->line_height(font, scale()); }

bool sdl_backend::save_png(const std::string& path) { return presenter_.save_png(path); }

bool sdl_backend::headless() const { return renderer_->window() == nullptr; }

long long sdl_backend::text_rasterisations() const { return renderer_->text_rasterisations(); }

int sdl_backend::cached_text_lines() const { return renderer_->cached_text_lines(); }

int sdl_backend::sprite_textures(int sprite) const { return renderer_->sprite_textures(sprite); }

std::size_t sdl_backend::idle_art_bytes() const { return renderer_->idle_art_bytes(); }
bool sdl_backend::art_workers_idle() const { return renderer_->art_workers_idle(); }

void sdl_backend::prepare_art(const std::vector<int>& sprites) {
    // Both need the list: this override replaces the recording base's version, so that is called
    // by name.
    recording_backend::prepare_art(sprites);
    renderer_->prepare_art(sprites);
}

}  // namespace blokkelo
