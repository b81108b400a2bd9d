// Floating-point std::to_chars and std::from_chars for the browser build, whose C++ library
// (Emscripten 3.1.6's libc++ 13) has only the integer ones. Forced into every file of that build.
#pragma once

#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace blokkelo_charconv {

inline to_chars_result put(char* first, char* last, const char* text, int n) {
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc{}};
}

}  // namespace blokkelo_charconv

// Fixed or scientific notation with the given number of decimals, as printf's %f and %e.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    char text[400];
    const char* spec = fmt == chars_format::scientific ? "%.*e"
                       : fmt == chars_format::fixed    ? "%.*f"
                                                       : "%.*g";
    const int n = std::snprintf(text, sizeof text, spec, precision, value);
    return blokkelo_charconv::put(first, last, text, n);
}

// The shortest text that reads back as the same double, in fixed notation unless scientific
// notation is shorter.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char sci[64];
    int n = 0;
    int digits = 0;
    for (; digits <= 17; ++digits) {
        n = std::snprintf(sci, sizeof sci, "%.*e", digits, value);
        if (std::strtod(sci, nullptr) == value || value != value) break;
    }
    // The exponent of the shortest form tells how many decimals the fixed form needs.
    const char* e = std::strchr(sci, 'e');
    const int exponent = e != nullptr ? std::atoi(e + 1) : 0;
    const int decimals = digits - exponent > 0 ? digits - exponent : 0;
    char fixed[400];
    const int m = exponent < 300 ? std::snprintf(fixed, sizeof fixed, "%.*f", decimals, value) : -1;
    if (m > 0 && m <= n) return blokkelo_charconv::put(first, last, fixed, m);
    return blokkelo_charconv::put(first, last, sci, n);
}

// A decimal number as from_chars reads one: no leading space or plus sign, no hexadecimal.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    std::string text(first, last);
    const char* start = text.c_str();
    const char* digits = start + (*start == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) text.resize(static_cast<std::size_t>(digits + 1 - start));
    start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double got = std::strtod(start, &end);
    if (end == start) return {first, errc::invalid_argument};
    const char* ptr = first + (end - start);
    // Too large, or too small for even the tiniest double; tiny but representable is fine.
    if (errno == ERANGE && (std::isinf(got) || got == 0)) return {ptr, errc::result_out_of_range};
    value = got;
    return {ptr, errc{}};
}

}  // namespace std

#endif
