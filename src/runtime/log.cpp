// Writes debug lines to the chosen sink and, for tests, keeps them.
#include "runtime/log.hpp"

namespace blokkelo {

void debug_log::write(std::string_view line) {
    if (sink_ != nullptr) {
        *sink_ << line << '\n';
        if (flush_each_) sink_->flush();
        if (!*sink_) failed_ = true;
    }
    if (keep_) lines_.emplace_back(line);
}

void debug_log::write(std::string_view message, long long value) {
    std::string line(message);
    line += std::to_string(value);
    write(line);
}

void debug_log::flush() {
    if (sink_ == nullptr) return;
    sink_->flush();
    if (!*sink_) failed_ = true;
}

}  // namespace blokkelo
