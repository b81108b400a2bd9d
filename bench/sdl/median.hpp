// The middle of a set of timings, which one slow run does not move.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace blokkelo::bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace blokkelo::bench
