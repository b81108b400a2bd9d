// The machine's local time, and its ticks.
#include <chrono>
#include <ctime>

#include "runtime/services.hpp"

namespace blokkelo {

// Answers local calendar time and a raw tick count, with one shared instance built on first use.
local_time system_clock::now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::uint64_t system_clock::ticks() const {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

const clock_source& machine_clock() {
    static const system_clock clock;
    return clock;
}

}  // namespace blokkelo
