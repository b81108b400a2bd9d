// What the game's two synthesisers share: the sample rate, note names, soft attacks and a filter.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace synth {

inline constexpr int sample_rate = 44100;
inline constexpr double pi = std::numbers::pi;

// Pitch class (C = 0 ... B = 11) of a letter with optional sharps or flats, e.g. "F#" -> 6;
// `pos` is left just after the name.
inline int pitch_class(std::string_view name, std::size_t& pos) {
    static constexpr std::array<int, 7> letters{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::runtime_error("bad note name '" + std::string(name) + "'");
    int pc = letters[static_cast<std::size_t>(name[0] - 'A')];
    pos = 1;
    while (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) {
        pc += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    return pc;
}

// MIDI note number of a name such as "C5" (middle C is C4 = 60) or "Bb4".
inline int midi_note(std::string_view name) {
    std::size_t pos = 0;
    const int pc = pitch_class(name, pos);
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9')
        throw std::runtime_error("bad note name '" + std::string(name) + "'");
    return 12 * (name[pos] - '0' + 1) + pc;
}

inline double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A short raised-cosine fade-in that keeps every note from starting with a click.
inline double attack(double t, double seconds) {
    return t >= seconds ? 1.0 : 0.5 - 0.5 * std::cos(pi * t / seconds);
}

// A two-pole filter (the usual "biquad" with a Butterworth response), low-pass or high-pass,
// that falls away at 12 dB an octave past its cut-off.
class biquad {
public:
    static biquad low_pass(double cutoff) { return biquad(cutoff, false); }
    static biquad high_pass(double cutoff) { return biquad(cutoff, true); }

    double process(double in) {
        const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = in;
        y2_ = y1_;
        y1_ = out;
        return out;
    }

private:
    biquad(double cutoff, bool high) {
        const double w = 2.0 * pi * cutoff / sample_rate;
        const double q = 1.0 / std::numbers::sqrt2;  // flattest pass band, no bump at the cut-off
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        const double edge = high ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
        b0_ = edge / a0;
        b1_ = (high ? -2.0 : 2.0) * edge / a0;
        b2_ = edge / a0;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace synth
