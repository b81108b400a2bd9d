// Makes Blokkelo's sound effects from the scores below and writes each as a short Ogg Vorbis.
//
// Usage: make_sounds OUT_DIR      (writes OUT_DIR/snd_*.ogg, one file a sound)
//
// Every sound is a few notes played by a handful of small synthesised voices: a rising bubble
// (a square coloured in), a falling drop (a square cleared), a wooden tock (a button), bells (a
// finished row), a mallet and a soft horn (a solved puzzle). The sounds are in C major like the
// background tune, so they never clash with it.
//
// Each sound starts from silence and ends in silence: a fade of a few milliseconds opens it and
// a longer one closes it, so neither end clicks. Then it is scaled to its own loudest sample,
// chosen so that any sounds the game can start together, over the music as the game mixes it,
// stay below -1 dBFS (tests/sdl/sound_assets_test.cpp checks the files as they are decoded).
//
// To change a sound, edit its row in `effects`: its length, its peak, how long it fades out,
// and its notes (voice, pitch, start and held time in seconds, loudness). Nothing is random,
// so the same program always writes the same files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ogg_vorbis.hpp"
#include "synth_kit.hpp"

namespace {

using synth::attack;
using synth::frequency;
using synth::midi_note;
using synth::pi;
using synth::sample_rate;

// ---- the scores ---------------------------------------------------------------------------------

enum class voice { bubble, drop, tock, bell, mallet, horn };

struct note {
    voice by;
    std::string_view pitch;  // e.g. "A5"; middle C is C4
    double at;               // seconds from the sound's start
    double held;             // seconds the note is held before it is damped (where it matters)
    double velocity;         // loudness relative to the other notes of the sound
};

struct effect {
    std::string_view name;  // the file is <name>.ogg
    double seconds;         // whole length, at most 1.5
    double peak_dbfs;       // the loudest sample after scaling
    double fade_out;        // seconds of the closing fade
    std::vector<note> notes;
};

// clang-format off
const std::vector<effect> effects{
    // A square coloured in: a soft bubble rising to A5.
    {"snd_kleur", 0.22, -16.0, 0.06, {{voice::bubble, "A5", 0.0, 0.0, 1.0}}},
    // A square cleared: a drop falling to E5, lower than the bubble.
    {"snd_wis", 0.22, -17.0, 0.06, {{voice::drop, "E5", 0.0, 0.0, 1.0}}},
    // A button pressed: a short wooden tock.
    {"snd_knop", 0.16, -16.0, 0.05, {{voice::tock, "G5", 0.0, 0.0, 1.0}}},
    // A row finished: three small bells up the chord.
    {"snd_rij", 0.9, -16.0, 0.3, {
        {voice::bell, "E6", 0.00, 0.0, 0.8},
        {voice::bell, "G6", 0.07, 0.0, 0.8},
        {voice::bell, "C7", 0.14, 0.0, 1.0}}},
    // A puzzle solved: a mallet runs up to C6 over a soft horn chord, with two bells on top.
    {"snd_gehaald", 1.45, -12.5, 0.35, {
        {voice::mallet, "C5", 0.00, 0.10, 0.75},
        {voice::mallet, "E5", 0.10, 0.10, 0.80},
        {voice::mallet, "G5", 0.20, 0.10, 0.85},
        {voice::mallet, "C6", 0.32, 0.70, 1.00},
        {voice::horn, "C4", 0.32, 0.60, 0.30},
        {voice::horn, "E4", 0.32, 0.60, 0.26},
        {voice::horn, "G4", 0.32, 0.60, 0.26},
        {voice::horn, "C5", 0.32, 0.60, 0.22},
        {voice::bell, "G6", 0.34, 0.0, 0.30},
        {voice::bell, "C7", 0.46, 0.0, 0.28}}},
    // The lesson's hand colours a square: the bubble again, higher and softer.
    {"snd_uitleg", 0.22, -19.0, 0.06, {{voice::bubble, "D6", 0.0, 0.0, 1.0}}},
};
// clang-format on

constexpr double longest_seconds = 1.5;

// ---- voices -------------------------------------------------------------------------------------

using buffer = std::vector<double>;

// Adds `sample(t)` to the buffer from `start` seconds on, for as long as the buffer lasts.
template <class F>
void add(buffer& out, double start, F&& sample) {
    const auto first = static_cast<std::size_t>(std::lround(start * sample_rate));
    for (std::size_t i = first; i < out.size(); ++i)
        out[i] += sample(static_cast<double>(i - first) / sample_rate);
}

// One sine partial of a struck sound: frequency ratio, loudness, decay time.
struct partial {
    double ratio;
    double amplitude;
    double decay;
};

// Sine partials that each die away on their own, the body of the bells, the tock and the
// mallet. `held` damps the note once it is over; partials above 9 kHz are left out.
void struck(buffer& out, const note& n, const std::vector<partial>& partials, double attack_s,
            double held, double damping) {
    const double f0 = frequency(midi_note(n.pitch));
    for (const partial& p : partials) {
        const double f = f0 * p.ratio;
        if (f > 9000.0) continue;
        add(out, n.at, [&](double t) {
            const double release = held <= 0.0 || t <= held ? 1.0 : std::exp(-(t - held) / damping);
            return n.velocity * p.amplitude * std::exp(-t / p.decay) * release *
                   attack(t, attack_s) * std::sin(2.0 * pi * f * t);
        });
    }
}

// A sine whose pitch glides from `from` times the note to the note itself: a bubble rises
// (from below 1), a drop falls (from above 1). Its phase is summed sample by sample, so the
// glide is smooth.
void glide(buffer& out, const note& n, double from, double glide_s, double decay_s) {
    const double f0 = frequency(midi_note(n.pitch));
    double phase = 0.0;
    add(out, n.at, [&](double t) {
        const double f = f0 * (1.0 + (from - 1.0) * std::exp(-t / glide_s));
        phase += 2.0 * pi * f / sample_rate;
        const double body = std::sin(phase) + 0.12 * std::sin(2.0 * phase) * std::exp(-t / 0.02);
        return n.velocity * body * attack(t, 0.004) * std::exp(-t / decay_s);
    });
}

void bubble(buffer& out, const note& n) { glide(out, n, 0.72, 0.014, 0.045); }

void drop(buffer& out, const note& n) { glide(out, n, 1.45, 0.016, 0.045); }

// A wood block: a short knock whose overtones lie between the harmonics.
void tock(buffer& out, const note& n) {
    static const std::vector<partial> partials{
        {1.0, 1.0, 0.040}, {2.57, 0.35, 0.018}, {4.1, 0.12, 0.010}};
    struck(out, n, partials, 0.0015, 0.0, 0.0);
}

// A small bell: a clear fundamental with slightly stretched overtones that die first.
void bell(buffer& out, const note& n) {
    static const std::vector<partial> partials{{1.0, 1.0, 0.45},
                                               {2.0, 0.30, 0.25},
                                               {3.0, 0.12, 0.16},
                                               {4.2, 0.08, 0.10},
                                               {5.4, 0.05, 0.07}};
    struck(out, n, partials, 0.002, 0.0, 0.0);
}

// The marimba of the background tune: a warm fundamental, the overtone near two octaves up of
// a tuned wooden bar, and a faint high one for the mallet's touch.
void mallet(buffer& out, const note& n) {
    static const std::vector<partial> partials{
        {1.0, 1.00, 0.80}, {2.0, 0.10, 0.40}, {3.93, 0.22, 0.16}, {9.6, 0.04, 0.05}};
    struck(out, n, partials, 0.004, n.held + 0.15, 0.12);
}

// A soft horn: harmonics falling away with their number, the higher ones speaking a little
// later, a slow gentle vibrato once the note stands, and a smooth release.
void horn(buffer& out, const note& n) {
    const double f0 = frequency(midi_note(n.pitch));
    for (int h = 1; h <= 10; ++h) {
        const double f = f0 * h;
        if (f > 9000.0) break;
        const double amplitude = 1.0 / std::pow(h, 1.4);
        const double speak = 0.03 + 0.008 * h;
        double phase = 0.0;
        add(out, n.at, [&](double t) {
            const double vibrato = 1.0 + 0.003 * std::sin(2.0 * pi * 5.0 * t) * attack(t, 0.3);
            phase += 2.0 * pi * f * vibrato / sample_rate;
            const double release = t <= n.held ? 1.0 : std::exp(-(t - n.held) / 0.12);
            return n.velocity * amplitude * attack(t, speak) * release * std::sin(phase);
        });
    }
}

void play(buffer& out, const note& n) {
    switch (n.by) {
        case voice::bubble:
            return bubble(out, n);
        case voice::drop:
            return drop(out, n);
        case voice::tock:
            return tock(out, n);
        case voice::bell:
            return bell(out, n);
        case voice::mallet:
            return mallet(out, n);
        case voice::horn:
            return horn(out, n);
    }
}

// ---- the whole sound ----------------------------------------------------------------------------

// Opens the sound over 2 ms and closes it over its fade, both raised cosines from and to exact
// silence, then scales it to its peak.
void shape_and_scale(buffer& out, const effect& e) {
    const double opening = 0.002;
    const double length = static_cast<double>(out.size()) / sample_rate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double left = length - static_cast<double>(i + 1) / sample_rate;
        out[i] *= attack(t, opening) * attack(std::max(0.0, left), e.fade_out);
    }
    double peak = 0.0;
    for (const double s : out) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0) throw std::runtime_error(std::string(e.name) + " made no sound");
    const double scale = std::pow(10.0, e.peak_dbfs / 20.0) / peak;
    for (double& s : out) s *= scale;
}

buffer render(const effect& e) {
    if (e.seconds <= 0.0 || e.seconds > longest_seconds)
        throw std::runtime_error(std::string(e.name) + " must last more than 0 and at most 1.5 s");
    if (e.fade_out <= 0.0 || e.fade_out >= e.seconds)
        throw std::runtime_error(std::string(e.name) + " needs a fade shorter than the sound");
    buffer out(static_cast<std::size_t>(std::lround(e.seconds * sample_rate)), 0.0);
    for (const note& n : e.notes) {
        if (n.at < 0.0 || n.at >= e.seconds)
            throw std::runtime_error(std::string(e.name) + ": a note starts outside the sound");
        play(out, n);
    }
    shape_and_scale(out, e);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUT_DIR\n");
        return 1;
    }
    try {
        for (const effect& e : effects) {
            const buffer samples = render(e);
            const std::span<const double> channels[] = {samples};
            const std::string path = std::string(argv[1]) + "/" + std::string(e.name) + ".ogg";
            // Mono at a middling quality: a short sound takes a few kilobytes.
            synth::write_ogg(path.c_str(), channels, sample_rate, 0.4f,
                             {{"TITLE", "Blokkelo " + std::string(e.name)}});
            std::printf("%s: %.2f s\n", path.c_str(), e.seconds);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
