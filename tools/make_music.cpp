// Composes Blokkelo's background tune from the score below and writes it as a looping Ogg Vorbis.
//
// Usage: make_music OUT.ogg
//
// The tune is 16 bars in C major at 105 beats a minute: a marimba-like melody over a plucked
// bass, soft pad chords, a quiet music-box arpeggio in the second half and a light shaker and
// kick. Everything is rendered into a buffer exactly one loop long; a note that rings past the
// end of the loop wraps around and sounds under the first bars, the way it would when the game
// plays the tune again, so the end flows into the start without a click. The reverb and the
// tone filter run round the loop twice and keep the second lap, which is the state they settle
// in while the music repeats.
//
// To change the tune, edit `score` (one row a bar: chords, melody, arpeggio on or off) and the
// mix levels in `mix`. Randomness (shaker noise, small changes in loudness) uses fixed seeds,
// so the same program always writes the same file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ogg_vorbis.hpp"
#include "synth_kit.hpp"

namespace {

// ---- timing -------------------------------------------------------------------------------------

using synth::sample_rate;
constexpr int beats_per_minute = 105;  // 44100 * 60 / 105 = 25200 samples a beat, exactly
constexpr int beats_per_bar = 4;
constexpr int samples_per_beat = sample_rate * 60 / beats_per_minute;
static_assert(sample_rate * 60 % beats_per_minute == 0, "a beat must be a whole number of samples");
constexpr int samples_per_eighth = samples_per_beat / 2;
constexpr int eighths_per_bar = beats_per_bar * 2;
constexpr int samples_per_bar = samples_per_beat * beats_per_bar;

using synth::attack;
using synth::biquad;
using synth::frequency;
using synth::midi_note;
using synth::pi;
using synth::pitch_class;

// ---- the score ----------------------------------------------------------------------------------

// One bar of the tune.
//  chords: one chord name for the whole bar, or two separated by a space (one for each half).
//          A name is a root (C, F#, Bb ...) followed by "", "m", "7", "m7", "maj7", "sus2" or
//          "sus4".
//  melody: notes as NAME:EIGHTHS, e.g. "E5:2" is E5 held for two eighths (one beat) and
//          "r:2" is a rest of one beat; middle C is C4. The lengths in a bar add up to 8.
//  arpeggio: whether the music box plays the chord in eighths under the melody.
struct bar {
    std::string_view chords;
    std::string_view melody;
    bool arpeggio;
};

// First half: a simple question and answer that settles on C. Second half: the tune climbs
// and ends on G, which leads straight back into the C of the first bar when the loop repeats.
// clang-format off
constexpr std::array score{
    //  chords   melody                   arpeggio
    bar{"C",     "C5:2 E5:2 G5:3 r:1",    false},  // 1
    bar{"Am",    "A5:2 G5:2 E5:4",        false},  // 2
    bar{"F",     "F5:2 A5:2 G5:2 F5:2",   false},  // 3
    bar{"G",     "E5:2 D5:4 r:2",         false},  // 4
    bar{"C",     "C5:2 E5:2 G5:2 C6:2",   false},  // 5
    bar{"Am",    "B5:2 A5:2 E5:4",        false},  // 6
    bar{"Dm G",  "F5:2 A5:2 G5:2 B4:2",   false},  // 7
    bar{"C",     "C5:6 r:2",              false},  // 8
    bar{"F",     "A5:3 G5:1 F5:2 A5:2",   true},   // 9
    bar{"G",     "G5:3 F5:1 E5:2 D5:2",   true},   // 10
    bar{"Em",    "E5:2 G5:2 B5:2 G5:2",   true},   // 11
    bar{"Am",    "A5:6 r:2",              true},   // 12
    bar{"F",     "F5:2 A5:2 C6:2 A5:2",   true},   // 13
    bar{"G",     "B5:2 A5:2 G5:2 D5:2",   true},   // 14
    bar{"Dm7",   "D5:2 F5:2 A5:2 F5:2",   true},   // 15
    bar{"G",     "G5:4 D5:2 B4:2",        true},   // 16
};
// clang-format on

constexpr int bar_count = static_cast<int>(score.size());
constexpr int loop_samples = bar_count * samples_per_bar;

// Loudness of each part before the whole mix is scaled to its final peak, and where each part
// sits between the left (-1) and right (+1) speaker.
struct part_mix {
    double gain;
    double pan;
};
struct mix_table {
    part_mix melody{0.50, -0.10};
    part_mix bass{0.45, 0.0};
    part_mix pad{0.11, 0.0};  // each pad note is two detuned copies spread left and right
    part_mix arpeggio{0.26, 0.35};
    part_mix kick{0.38, 0.0};
    part_mix shaker{0.6, 0.25};
    double reverb_wet = 0.20;
    double peak_dbfs = -3.2;  // a little under -3 dB; the encoder adds a few hundredths
};
constexpr mix_table mix;

// ---- reading the score --------------------------------------------------------------------------

struct chord {
    int root;  // pitch class 0..11
    std::vector<int> intervals;
};

chord parse_chord(std::string_view name) {
    std::size_t pos = 0;
    const int root = (pitch_class(name, pos) + 12) % 12;
    const std::string_view kind = name.substr(pos);
    if (kind == "") return {root, {0, 4, 7}};
    if (kind == "m") return {root, {0, 3, 7}};
    if (kind == "7") return {root, {0, 4, 7, 10}};
    if (kind == "m7") return {root, {0, 3, 7, 10}};
    if (kind == "maj7") return {root, {0, 4, 7, 11}};
    if (kind == "sus2") return {root, {0, 2, 7}};
    if (kind == "sus4") return {root, {0, 5, 7}};
    throw std::runtime_error("bad chord name '" + std::string(name) + "'");
}

// The MIDI note of pitch class `pc` that lies in [low, low + 12).
int place_in_range(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A chord that sounds from `start` (samples from the loop start) for `length` samples.
struct chord_span {
    chord harmony;
    int start;
    int length;
};

std::vector<chord_span> chord_spans() {
    std::vector<chord_span> out;
    for (int b = 0; b < bar_count; ++b) {
        const auto names = words(score[static_cast<std::size_t>(b)].chords);
        if (names.empty() || names.size() > 2)
            throw std::runtime_error("bar " + std::to_string(b + 1) + " needs one or two chords");
        const int length = samples_per_bar / static_cast<int>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            out.push_back({parse_chord(names[i]),
                           b * samples_per_bar + static_cast<int>(i) * length, length});
    }
    return out;
}

struct note {
    int midi;
    int start;   // samples from the loop start
    int length;  // samples
    bool first_in_bar;
};

std::vector<note> melody_notes() {
    std::vector<note> out;
    for (int b = 0; b < bar_count; ++b) {
        int eighth = 0;
        for (const std::string& token : words(score[static_cast<std::size_t>(b)].melody)) {
            const std::size_t colon = token.find(':');
            if (colon == std::string::npos)
                throw std::runtime_error("bar " + std::to_string(b + 1) + ": '" + token +
                                         "' needs a length, as in E5:2");
            const int eighths = std::stoi(token.substr(colon + 1));
            const std::string name = token.substr(0, colon);
            if (name != "r")
                out.push_back({midi_note(name), b * samples_per_bar + eighth * samples_per_eighth,
                               eighths * samples_per_eighth, eighth == 0});
            eighth += eighths;
        }
        if (eighth != eighths_per_bar)
            throw std::runtime_error("bar " + std::to_string(b + 1) + ": melody lasts " +
                                     std::to_string(eighth) + " eighths instead of 8");
    }
    return out;
}

// ---- the loop buffer ----------------------------------------------------------------------------

// Stereo samples of exactly one loop. Writing past the end wraps round to the start.
struct loop_buffer {
    std::vector<double> left = std::vector<double>(loop_samples, 0.0);
    std::vector<double> right = std::vector<double>(loop_samples, 0.0);

    void add(long position, double sample, double pan) {
        // Constant-power panning: the part is equally loud wherever it sits.
        const double angle = (pan + 1.0) * pi / 4.0;
        const std::size_t i = static_cast<std::size_t>(position % loop_samples);
        left[i] += sample * std::cos(angle);
        right[i] += sample * std::sin(angle);
    }
};

// Small fixed-seed generator so the noise and the loudness changes are the same on every run.
struct random_source {
    std::uint32_t state;
    double next() {  // uniform in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }
};

// Damping added once a note's written length is over, so held notes stop when they should.
double release(double t, double held, double tau) {
    return t <= held ? 1.0 : std::exp(-(t - held) / tau);
}

// Longest a note may ring; everything is far below hearing by then.
constexpr double max_ring_seconds = 5.0;

// ---- voices -------------------------------------------------------------------------------------

// One sine partial of a struck or plucked sound: frequency ratio, loudness, decay time.
struct partial {
    double ratio;
    double amplitude;
    double decay;
};

// Adds sine partials that each die away on their own, the common body of the bell-like voices.
// Partials above 9 kHz are left out so the voices never turn shrill.
void struck(loop_buffer& out, long start, double held, double freq, double velocity,
            const std::vector<partial>& partials, double attack_seconds, double release_tau,
            double pan) {
    const long samples = static_cast<long>(max_ring_seconds * sample_rate);
    for (const partial& p : partials) {
        const double f = freq * p.ratio;
        if (f > 9000.0) continue;
        const double step = 2.0 * pi * f / sample_rate;
        for (long i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i) / sample_rate;
            const double fading =
                p.amplitude * std::exp(-t / p.decay) * release(t, held, release_tau);
            if (fading < 1e-6) break;
            const double env = fading * attack(t, attack_seconds);
            out.add(start + i, velocity * env * std::sin(step * static_cast<double>(i)), pan);
        }
    }
}

// The melody: a soft marimba. A warm fundamental, the overtone near two octaves up that a tuned
// wooden bar has, and a faint high one for the touch of the mallet.
void marimba(loop_buffer& out, long start, double held, double freq, double velocity) {
    static const std::vector<partial> partials{
        {1.0, 1.00, 0.80}, {2.0, 0.10, 0.40}, {3.93, 0.22, 0.16}, {9.6, 0.04, 0.05}};
    struck(out, start, held + 0.15, freq, velocity * mix.melody.gain, partials, 0.004, 0.12,
           mix.melody.pan);
}

// The arpeggio: a music box, bright but quiet, with a slightly inharmonic second partial.
void music_box(loop_buffer& out, long start, double held, double freq, double velocity) {
    static const std::vector<partial> partials{
        {1.0, 1.00, 0.55}, {2.01, 0.18, 0.25}, {5.4, 0.03, 0.06}};
    struck(out, start, held + 0.3, freq, velocity * mix.arpeggio.gain, partials, 0.003, 0.2,
           mix.arpeggio.pan);
}

// The bass: a plucked string, its upper harmonics dying faster than the fundamental.
void plucked_bass(loop_buffer& out, long start, double held, double freq, double velocity) {
    static const std::vector<partial> partials{{1.0, 1.00, 0.70},
                                               {2.0, 0.45, 0.30},
                                               {3.0, 0.18, 0.16},
                                               {4.0, 0.08, 0.10},
                                               {5.0, 0.04, 0.07}};
    struck(out, start, held, freq, velocity * mix.bass.gain, partials, 0.006, 0.07, mix.bass.pan);
}

// The pad: a held note that swells in and fades out, two copies a few cents apart placed left
// and right so the chord sounds wide and gentle.
void pad(loop_buffer& out, long start, double held, double freq) {
    constexpr double swell = 0.35;
    constexpr double fade = 0.45;
    const long samples = static_cast<long>((held + 6.0 * fade) * sample_rate);
    for (const double cents : {-4.0, 4.0}) {
        const double f = freq * std::pow(2.0, cents / 1200.0);
        const double step = 2.0 * pi * f / sample_rate;
        const double pan = cents < 0 ? -0.6 : 0.6;
        for (long i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i) / sample_rate;
            const double phase = step * static_cast<double>(i);
            const double wave =
                std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
            const double env = attack(t, swell) * release(t, held, fade);
            out.add(start + i, mix.pad.gain * env * wave, pan);
        }
    }
}

// The kick: a soft thump, a sine that drops quickly from 120 Hz to 50 Hz.
void soft_kick(loop_buffer& out, long start, double velocity) {
    const long samples = static_cast<long>(0.6 * sample_rate);
    double phase = 0.0;
    for (long i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double f = 50.0 + 70.0 * std::exp(-t / 0.03);
        phase += 2.0 * pi * f / sample_rate;
        const double env = std::exp(-t / 0.14) * attack(t, 0.003);
        out.add(start + i, mix.kick.gain * velocity * env * std::sin(phase), mix.kick.pan);
    }
}

// The shaker: a short puff of noise, kept between about 2 kHz and 6 kHz so it whispers rather
// than hisses.
void shaker(loop_buffer& out, long start, double velocity, random_source& noise) {
    const long samples = static_cast<long>(0.12 * sample_rate);
    biquad low_cut = biquad::high_pass(2000.0), high_cut = biquad::low_pass(6000.0);
    for (long i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double band = high_cut.process(low_cut.process(noise.next()));
        const double env = attack(t, 0.008) * std::exp(-t / 0.028);
        out.add(start + i, mix.shaker.gain * velocity * env * band, mix.shaker.pan);
    }
}

// ---- the parts ----------------------------------------------------------------------------------

double seconds(int samples) { return static_cast<double>(samples) / sample_rate; }

void play_melody(loop_buffer& out, random_source& rng) {
    for (const note& n : melody_notes()) {
        const double velocity = (n.first_in_bar ? 1.0 : 0.86) + 0.04 * rng.next();
        marimba(out, n.start, seconds(n.length), frequency(n.midi), velocity);
    }
}

// In every half bar: the root on the beat, then the fifth on the "and" of the second beat.
void play_bass(loop_buffer& out, const std::vector<chord_span>& chords, random_source& rng) {
    for (const chord_span& c : chords) {
        const int root = place_in_range(c.harmony.root, 40);  // between E2 and D#3
        const int half = samples_per_bar / 2;
        for (int offset = 0; offset < c.length; offset += half) {
            const int at = c.start + offset;
            plucked_bass(out, at, seconds(3 * samples_per_eighth - samples_per_eighth / 4),
                         frequency(root), 1.0 + 0.04 * rng.next());
            plucked_bass(out, at + 3 * samples_per_eighth, seconds(samples_per_eighth),
                         frequency(root + 7), 0.7 + 0.04 * rng.next());
        }
    }
}

// Every chord tone held for as long as its chord lasts, voiced between G3 and F#4.
void play_pad(loop_buffer& out, const std::vector<chord_span>& chords) {
    for (const chord_span& c : chords)
        for (const int interval : c.harmony.intervals)
            pad(out, c.start, seconds(c.length),
                frequency(place_in_range(c.harmony.root + interval, 55)));
}

// Eighths walking up and down the chord in the bars that ask for it: its tones from C4
// upwards, topped by the lowest one again an octave higher.
void play_arpeggio(loop_buffer& out, const std::vector<chord_span>& chords, random_source& rng) {
    for (const chord_span& c : chords) {
        const std::size_t b = static_cast<std::size_t>(c.start / samples_per_bar);
        if (!score[b].arpeggio) continue;
        std::vector<int> tones;
        for (const int interval : c.harmony.intervals)
            tones.push_back(place_in_range(c.harmony.root + interval, 60));
        std::sort(tones.begin(), tones.end());
        tones.push_back(tones.front() + 12);
        // Up the chord and back down: 0 1 2 3 2 1 0 1 ...
        const int steps = c.length / samples_per_eighth;
        const int top = static_cast<int>(tones.size()) - 1;
        for (int s = 0; s < steps; ++s) {
            const int cycle = s % (2 * top);
            const int index = cycle <= top ? cycle : 2 * top - cycle;
            const double velocity = (s % 2 == 0 ? 1.0 : 0.8) + 0.05 * rng.next();
            music_box(out, c.start + s * samples_per_eighth, seconds(samples_per_eighth),
                      frequency(tones[static_cast<std::size_t>(index)]), velocity);
        }
    }
}

// Kick on beats one and three; shaker on every eighth, stronger off the beat.
void play_percussion(loop_buffer& out, random_source& rng) {
    for (int b = 0; b < bar_count; ++b) {
        const long bar_start = static_cast<long>(b) * samples_per_bar;
        soft_kick(out, bar_start, 1.0);
        soft_kick(out, bar_start + 2L * samples_per_beat, 0.75);
        for (int e = 0; e < eighths_per_bar; ++e) {
            const double velocity = (e % 2 == 1 ? 1.0 : 0.45) + 0.1 * rng.next();
            shaker(out, bar_start + static_cast<long>(e) * samples_per_eighth, velocity, rng);
        }
    }
}

// ---- room and tone ------------------------------------------------------------------------------

// A small room: eight damped feedback delays in parallel, then four all-pass diffusers, for
// each ear, the right ear's delays slightly longer so the room sounds wide.
class room_reverb {
public:
    explicit room_reverb(int spread) {
        for (const int d : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
            combs_.push_back({std::vector<double>(static_cast<std::size_t>(d + spread), 0.0)});
        for (const int d : {556, 441, 341, 225})
            allpasses_.push_back({std::vector<double>(static_cast<std::size_t>(d + spread), 0.0)});
    }

    double process(double in) {
        constexpr double feedback = 0.80;
        constexpr double damping = 0.35;
        double sum = 0.0;
        for (delay& c : combs_) {
            const double delayed = c.line[c.pos];
            c.memory = delayed * (1.0 - damping) + c.memory * damping;
            c.line[c.pos] = in + c.memory * feedback;
            c.pos = (c.pos + 1) % c.line.size();
            sum += delayed;
        }
        for (delay& a : allpasses_) {
            const double delayed = a.line[a.pos];
            a.line[a.pos] = sum + delayed * 0.5;
            a.pos = (a.pos + 1) % a.line.size();
            sum = delayed - sum;
        }
        return sum;
    }

private:
    struct delay {
        std::vector<double> line;
        std::size_t pos = 0;
        double memory = 0.0;
    };
    std::vector<delay> combs_;
    std::vector<delay> allpasses_;
};

// Adds the room and rounds off the very top of the sound. The effects run round the loop twice
// and only the second lap is kept, so what they carry over from the end of the loop is already
// in the start, exactly as when the game repeats the tune.
void add_room_and_tone(loop_buffer& music) {
    room_reverb left_room(0), right_room(23);
    biquad left_tone = biquad::low_pass(9000.0), right_tone = biquad::low_pass(9000.0);
    std::vector<double> left(loop_samples), right(loop_samples);
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(loop_samples); ++i) {
            const double dry_l = music.left[i], dry_r = music.right[i];
            // The room's eight delays add up, so it hears the music at a fifth of its level.
            const double room_in = 0.2 * 0.5 * (dry_l + dry_r);
            const double l = dry_l + mix.reverb_wet * left_room.process(room_in);
            const double r = dry_r + mix.reverb_wet * right_room.process(room_in);
            left[i] = left_tone.process(l);
            right[i] = right_tone.process(r);
        }
    }
    music.left = std::move(left);
    music.right = std::move(right);
}

// Scales the mix so its loudest sample sits at the chosen peak.
void set_peak(loop_buffer& music) {
    double peak = 0.0;
    for (std::size_t i = 0; i < music.left.size(); ++i)
        peak = std::max({peak, std::fabs(music.left[i]), std::fabs(music.right[i])});
    if (peak <= 0.0) throw std::runtime_error("the score made no sound");
    const double scale = std::pow(10.0, mix.peak_dbfs / 20.0) / peak;
    for (std::size_t i = 0; i < music.left.size(); ++i) {
        music.left[i] *= scale;
        music.right[i] *= scale;
    }
}

loop_buffer compose() {
    loop_buffer music;
    random_source melody_rng{0x5eed0001u}, bass_rng{0x5eed0002u}, arp_rng{0x5eed0003u},
        drum_rng{0x5eed0004u};
    const std::vector<chord_span> chords = chord_spans();
    play_melody(music, melody_rng);
    play_bass(music, chords, bass_rng);
    play_pad(music, chords);
    play_arpeggio(music, chords, arp_rng);
    play_percussion(music, drum_rng);
    add_room_and_tone(music);
    set_peak(music);
    return music;
}

// ---- writing the file ---------------------------------------------------------------------------

// Writes the loop as Ogg Vorbis. The file carries LOOPSTART and LOOPLENGTH comments, which
// players such as SDL_mixer use to repeat the tune to the exact sample.
void write_ogg(const loop_buffer& music, const char* path) {
    const std::span<const double> channels[] = {music.left, music.right};
    // Variable bit rate near 75 kbit/s: about 330 KB in all.
    synth::write_ogg(path, channels, sample_rate, 0.1f,
                     {{"TITLE", "Blokkelo background"},
                      {"LOOPSTART", "0"},
                      {"LOOPLENGTH", std::to_string(loop_samples)}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_music OUT.ogg\n");
        return 1;
    }
    try {
        write_ogg(compose(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
