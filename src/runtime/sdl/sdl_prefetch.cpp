// The worker threads that rasterise animation frames ahead of their turn.
#include "runtime/sdl/sdl_prefetch.hpp"

#include <algorithm>

namespace blokkelo::sdl_detail {

frame_prefetch::~frame_prefetch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void frame_prefetch::request(int sprite, int frame, int w, int h, job make, bool first,
                             bool later) {
    std::lock_guard lock(mutex_);
    const key k{sprite, frame, w, h};
    if (auto it = entries_.find(k); it != entries_.end()) {
        it->second.abandoned = false;
        // Asked for again, now: what could wait cannot any more.
        if (!later && !it->second.started && std::erase(later_, k) != 0) {
            if (first)
                queue_.push_front(k);
            else
                queue_.push_back(k);
        }
        if (first && !it->second.started && std::erase(queue_, k) != 0) queue_.push_front(k);
        return;
    }
    entries_[k].make = std::move(make);
    if (later)
        later_.push_back(k);
    else if (first)
        queue_.push_front(k);
    else
        queue_.push_back(k);
    // Workers start with the first request: most runs never animate a stream sprite. Two are
    // enough to stay ahead, and one core is left to the game.
    if (workers_.empty()) {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned count = std::min(2u, cores - 1);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }
    changed_.notify_one();
}

void frame_prefetch::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty() || !later_.empty(); });
        if (stopping_) {
            // What SDL keeps for this thread (the last error a rasterisation said) goes with it.
            SDL_TLSCleanup();
            return;
        }
        std::deque<key>& from = !queue_.empty() ? queue_ : later_;
        const key k = from.front();
        from.pop_front();
        auto it = entries_.find(k);
        if (it == entries_.end()) continue;  // forgotten while queued
        it->second.started = true;
        job make = it->second.make;
        lock.unlock();
        raster_result result = make();
        lock.lock();
        it = entries_.find(k);
        if (it != entries_.end()) {
            if (it->second.abandoned) {
                entries_.erase(it);
            } else {
                it->second.result = std::move(result);
                it->second.done = true;
            }
        }
        changed_.notify_all();
    }
}

std::optional<raster_result> frame_prefetch::take(int sprite, int frame, int w, int h) {
    std::unique_lock lock(mutex_);
    const key k{sprite, frame, w, h};
    auto it = entries_.find(k);
    if (it == entries_.end()) return std::nullopt;
    if (!it->second.started) {
        // Still queued: the caller makes it now, and the worker skips it.
        entries_.erase(it);
        std::erase(queue_, k);
        std::erase(later_, k);
        return std::nullopt;
    }
    changed_.wait(lock, [&] {
        auto at = entries_.find(k);
        return at == entries_.end() || at->second.done;
    });
    it = entries_.find(k);
    if (it == entries_.end()) return std::nullopt;
    raster_result result = std::move(it->second.result);
    entries_.erase(it);
    return result;
}

std::optional<raster_result> frame_prefetch::ready(int sprite, int frame, int w, int h) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key{sprite, frame, w, h});
    if (it == entries_.end() || !it->second.done) return std::nullopt;
    raster_result result = std::move(it->second.result);
    entries_.erase(it);
    return result;
}

bool frame_prefetch::finished(int sprite, int frame, int w, int h) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key{sprite, frame, w, h});
    return it != entries_.end() && it->second.done;
}

void frame_prefetch::forget(int sprite, int first_kept) {
    std::lock_guard lock(mutex_);
    // A frame being made finishes first, and its result is dropped when it comes.
    for (auto it = entries_.begin(); it != entries_.end();) {
        entry& e = it->second;
        const bool mine = it->first.sprite == sprite && it->first.frame < first_kept;
        if (mine && e.started && !e.done) e.abandoned = true;
        it = mine && e.done ? entries_.erase(it) : std::next(it);
    }
    auto drop = [&](const key& k) {
        if (k.sprite != sprite || k.frame >= first_kept) return false;
        entries_.erase(k);
        return true;
    };
    std::erase_if(queue_, drop);
    std::erase_if(later_, drop);
}

bool frame_prefetch::idle() const {
    std::lock_guard lock(mutex_);
    if (!queue_.empty() || !later_.empty()) return false;
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const auto& e) { return e.second.started && !e.second.done; });
}

std::size_t frame_prefetch::held() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace blokkelo::sdl_detail
