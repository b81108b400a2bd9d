// Writes numbers and colours as SVG text.
#include "game/svg/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace blokkelo::svg {

// 24 characters hold the longest 64-bit value, a sign and 19 digits, so the conversion cannot run
// out of room.
void put_whole(std::string& s, long v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void put_colour(std::string& s, colour c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    s.push_back('#');
    for (const int p : {c.r, c.g, c.b}) {
        // Each channel must lie in 0 to 255 to index the digits: 27 gives 1 and 11, written "1B".
        s.push_back(digits[p >> 4]);
        s.push_back(digits[p & 15]);
    }
}

void put_hundredths(std::string& s, double opacity) {
    // The "0." is fixed, so 100 would read as 0.100; the clamp makes 99 the most, and lifts 0.004
    // to "0.01".
    const long hundredths = std::clamp(std::lround(opacity * 100), 1L, 99L);
    s.append("0.");
    if (hundredths < 10) s.push_back('0');
    put_whole(s, hundredths);
}

colour mix(colour a, colour b, double t) {
    const auto m = [t](int x, int y) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(x + (y - x) * t), 0L, 255L));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

}  // namespace blokkelo::svg
