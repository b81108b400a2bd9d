// The soak run: a monkey plays the real game on the null backend while the rules are checked.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "app/install.hpp"
#include "faults.hpp"
#include "monkey.hpp"
#include "rules.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo::soak {

namespace {

// The defaults hold for whatever the command line leaves out, except the seed: parse replaces it
// with a random one when --seed is not given.
struct options {
    long long frames = 100000;
    std::uint64_t seed = 0;
    platform where = platform::android;
    const fault_def* fault = nullptr;
    bool require_all_places = false;
    int display_w = 1920;  // the phone's or window's pixels
    int display_h = 1080;
};

void usage(std::ostream& out) {
    out << "usage: soak [--frames N] [--seed N] [--platform android|windows|ios]\n"
           "            [--display WxH] [--require-all-places] [--plant FAULT]\n"
           "Plays the game at random for N frames (100000) and checks its rules every frame.\n"
           "--require-all-places fails a run that never reached one of the game's places.\n"
           "--plant breaks one rule on purpose, to show the run notices:\n";
    for (const fault_def& f : fault_table())
        out << "  " << f.name << ": " << f.what << " (rule " << f.rule << ")\n";
}

// Accepts a decimal number only if it fills the whole text, so "12x" is refused. A minus sign is
// refused first because strtoull would take it and wrap the value round. Null, which parse passes
// when a flag comes last, is refused too.
bool whole_number(const char* text, unsigned long long& out) {
    if (text == nullptr || *text == '\0' || *text == '-') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would make
    // a good number look bad.
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0';
}

// Gives nothing back at the first argument it cannot use, and main then prints the usage. Each
// branch that takes a value steps i once more, so the value is not read as a flag.
std::optional<options> parse(int argc, char** argv) {
    options o;
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        if (a == "--frames" && whole_number(value, n) && n > 0) {
            o.frames = static_cast<long long>(n);
            ++i;
        } else if (a == "--seed" && whole_number(value, n)) {
            o.seed = n;
            seeded = true;
            ++i;
        } else if (a == "--platform" && value != nullptr) {
            const auto p = platform_from_name(value);
            const auto choosable = choosable_platforms();
            if (!p || std::find(choosable.begin(), choosable.end(), *p) == choosable.end())
                return std::nullopt;
            o.where = *p;
            ++i;
        } else if (a == "--plant" && value != nullptr && find_fault(value) != nullptr) {
            o.fault = find_fault(value);
            ++i;
        } else if (a == "--display" && value != nullptr) {
            int dw = 0;
            int dh = 0;
            char tail = 0;
            // The extra %c catches leftovers: "1920x1080" fills two fields, while "1920x1080p"
            // fills three and is refused.
            if (std::sscanf(value, "%dx%d%c", &dw, &dh, &tail) != 2 || dw < 64 || dh < 64 ||
                dw > 8192 || dh > 8192)
                return std::nullopt;
            o.display_w = dw;
            o.display_h = dh;
            ++i;
        } else if (a == "--require-all-places") {
            o.require_all_places = true;
        } else {
            // A known flag with a bad value also ends here, since the value is part of each
            // condition: "--frames 0" fails n > 0 and matches no later branch.
            return std::nullopt;
        }
    }
    // Kept under a million so it is short to retype. The chosen seed is printed with the result,
    // so a run without --seed can be repeated as well.
    if (!seeded) o.seed = std::random_device{}() % 1000000;
    return o;
}

struct memory {
    long rss_kb = -1;
    long hwm_kb = -1;
};

// A figure that is not found stays at -1, as do both when the status file cannot be opened.
memory read_memory() {
    memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The 6 steps over "VmRSS:"; atol then skips the blanks and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0) m.rss_kb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.hwm_kb = std::atol(line.c_str() + 6);
    }
    return m;
}

// A folder of the run's own for the settings file and screenshots, removed at the end.
class private_folder {
public:
    private_folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "blokkelo_soak_XXXXXX").string();
        // mkdtemp writes the real name over the X's in the string itself. If it fails, path_ stays
        // empty, which run() checks before it goes on.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~private_folder() {
        std::error_code ignored;
        // The form with an error code is used so that a failed removal does not throw out of the
        // destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Each world of the run draws its game's random numbers from a seed of its own.
std::uint64_t world_seed(std::uint64_t seed, int index) {
    // Neighbouring worlds differ by only one here, and the shifts and multiplications below spread
    // that over all the bits. The added 1 makes seed 0 with world 0 start from 1; a 0 would stay 0
    // through every step. Unsigned overflow simply wraps.
    std::uint64_t z = seed * UINT64_C(0x9E3779B97F4A7C15) + static_cast<std::uint64_t>(index) + 1;
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

// What a crash report needs, kept where a signal handler may read it.
std::atomic<long long> crash_frame{0};
std::atomic<std::uint64_t> crash_seed{0};

// Uses only the stack and write(), because it runs while the process is dying and the heap or the
// streams may be unusable. The digits come out last first, so 305 is gathered as 5, 0, 3 and then
// turned round. The do loop makes 0 print one digit, and 24 places are enough for the 20 of the
// largest 64-bit number.
void write_number(unsigned long long n) {
    char digits[24];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && len < 24);
    char out[24];
    for (int i = 0; i < len; ++i) out[i] = digits[len - 1 - i];
    ssize_t ignored = ::write(STDERR_FILENO, out, static_cast<std::size_t>(len));
    (void)ignored;
}

void write_text(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Names the frame and the seed of a run that dies, so it can be repeated.
void report_death() {
    write_text("soak: the game crashed in frame ");
    write_number(static_cast<unsigned long long>(crash_frame.load()));
    write_text(", seed ");
    write_number(crash_seed.load());
    write_text("\n");
}

#if !defined(__SANITIZE_ADDRESS__)
// After the report the default action is put back and the signal raised again, so the process
// still dies of that signal and whoever started it can see so.
void on_crash_signal(int sig) {
    report_death();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
#endif

void watch_for_crashes() {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer handles crashes itself, so the report hangs on its death callback and
    // no signal handlers are set here.
    __asan_set_death_callback(report_death);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, on_crash_signal);
#endif
}

// One set for the whole run, shared by the drivers of all its worlds. That is how the frame budget
// and the count of entries carry on from one world to the next.
struct run_stats {
    long long frames = 0;  // frames begun, over all worlds
    int worlds = 0;
    int ended_by_close = 0;
    std::array<long long, place_count> frames_in{};
    std::array<long long, place_count> entries{};
    place last = place::other;
    bool first = true;
};

// The event source of the run: before each frame it checks the frame before, then lets the
// monkey move and the planted fault act.
class soak_driver : public event_source {
public:
    soak_driver(monkey& m, rules& r, planted_fault& f, run_stats& stats, long long budget)
        : monkey_(m), rules_(r), fault_(f), stats_(stats), budget_(budget) {}

    // Returning false stops the loop. The check comes before the budget test, so the last frame
    // allowed is still looked at. The snapshot must come before the fault, or the rules would
    // compare against a world the fault had already changed.
    bool pump(world& w) override {
        if (unchecked_ && !check(w)) return false;
        if (stats_.frames >= budget_) return false;
        monkey_.before_frame(w);
        rules_.before_frame(w);
        fault_.before_frame(w);
        ++stats_.frames;
        // Set before the frame runs, so a crash is reported under the number of the frame that was
        // under way.
        crash_frame = stats_.frames;
        unchecked_ = true;
        return true;
    }

    // After the loop: the frame that ended the world has not been looked at yet.
    bool finish(world& w) { return !unchecked_ || check(w); }

    const std::optional<broken_rule>& failure() const { return failure_; }
    bool ended_by_close() const { return ended_by_close_; }

private:
    bool check(world& w) {
        // Cleared first, so that finish() does not check the same frame again after pump() has
        // stopped the loop on it.
        unchecked_ = false;
        const place p = place_of(w);
        const auto i = static_cast<std::size_t>(p);
        ++stats_.frames_in[i];
        // An entry is a change of place: menu, menu, gate, menu counts two entries for the menu
        // and one for the gate. The flag for the first frame is needed because last starts as a
        // real place, place::other.
        if (stats_.first || p != stats_.last) ++stats_.entries[i];
        stats_.first = false;
        stats_.last = p;
        verdict v = rules_.after_frame(w);
        ended_by_close_ = v.ended_by_close;
        if (v.broken) {
            failure_ = std::move(v.broken);
            return false;
        }
        return true;
    }

    monkey& monkey_;
    rules& rules_;
    planted_fault& fault_;
    run_stats& stats_;
    long long budget_;
    bool unchecked_ = false;
    bool ended_by_close_ = false;
    std::optional<broken_rule> failure_;
};

void print_summary(const options& o, const run_stats& s, const monkey& m, const rules& r,
                   const memory& start, const memory& end, double seconds) {
    std::cout << "soak: " << s.frames << " frames on " << platform_name(o.where) << " at "
              << o.display_w << "x" << o.display_h << ", seed " << o.seed << ", in " << seconds
              << " s (" << static_cast<long long>(static_cast<double>(s.frames) / seconds)
              << " frames a second)\n";
    std::cout << "worlds: " << s.worlds << " (" << s.ended_by_close
              << " ended by the close button and started again)\n";
    std::cout << "places: frames spent (times entered)\n";
    for (std::size_t i = 0; i < place_count; ++i) {
        // The row for unknown screens appears only when frames were spent there.
        if (static_cast<place>(i) == place::other && s.frames_in[i] == 0) continue;
        char line[128];
        std::snprintf(line, sizeof line, "  %-28s %9lld (%lld)\n",
                      std::string(place_name(static_cast<place>(i))).c_str(), s.frames_in[i],
                      s.entries[i]);
        std::cout << line;
    }
    const monkey_tally& t = m.tally();
    std::cout << "monkey: " << t.taps << " taps (" << t.button_taps << " on buttons, "
              << t.aimed_taps << " aimed, " << t.anywhere_taps << " anywhere), " << t.drags
              << " drags, " << t.keys << " keys, " << t.waits << " pauses, " << t.hovers
              << " hovers\n";
    std::cout << "entities: at most " << r.max_entities() << " (bound " << entity_bound << ")\n";
    std::cout << "memory: start VmRSS " << start.rss_kb << " kB, VmHWM " << start.hwm_kb
              << " kB; end VmRSS " << end.rss_kb << " kB, VmHWM " << end.hwm_kb << " kB\n";
}

// Returns 0 when all rules held, 1 when a rule broke or a place was missing or unknown, and 2 when
// the folder could not be made.
int run(const options& o) {
    // Stored before the handlers are set up, so that even an early crash names the right seed.
    crash_seed = o.seed;
    watch_for_crashes();
    private_folder folder;
    if (folder.path().empty()) {
        std::cerr << "soak: cannot make a temporary folder\n";
        return 2;
    }
    // Stopped at one moment, so screenshot names repeat from run to run.
    const fixed_clock clock{{2026, 6, 1, 10, 30, 0}};
    // These outlive the single worlds. The monkey's generator runs on from world to world, so a
    // late world can only be repeated by playing the run from its first frame.
    monkey m(o.seed);
    rules r;
    planted_fault fault(o.fault);
    run_stats stats;
    const memory start = read_memory();
    memory end;
    const auto began = std::chrono::steady_clock::now();
    std::optional<broken_rule> failure;
    std::string world_line;
    std::string move;

    while (stats.frames < o.frames) {
        // Backend and audio are declared before the world that uses them, so they are destroyed
        // after it.
        null_backend backend(o.display_w, o.display_h);
        null_audio audio;
        world w(backend);
        w.set_platform(o.where);
        // The count is raised only further down, so the first world has index 0. The seed is fixed
        // before install_game, so that numbers drawn during set-up repeat as well.
        w.rng().fix_seed(world_seed(o.seed, stats.worlds));
        w.set_data_dir(folder.path());
        w.set_working_dir(folder.path());
        w.set_audio(&audio);
        w.set_clock(&clock);
        install_game(w);
        ++stats.worlds;
        m.new_world();
        r.new_world();
        fault.new_world();

        soak_driver driver(m, r, fault, stats, o.frames);
        no_pacing pacing;
        frame_loop loop(w, driver, pacing);
        try {
            loop.run();
            // The result can be dropped because a broken rule is kept in the driver and fetched
            // below.
            driver.finish(w);
        } catch (const std::exception& e) {
            failure = broken_rule{"no_exception", std::string("the frame threw: ") + e.what()};
        }
        // An exception caught above takes precedence over a broken rule.
        if (!failure) failure = driver.failure();
        if (failure) {
            // Put into words now, because the world is destroyed when the loop is left and the
            // report is printed after that.
            world_line = describe(w);
            move = m.current_move();
            break;
        }
        // An ending that was not the close button's has already failed as unexpected_end, so it
        // does not reach this count.
        if (w.ended()) ++stats.ended_by_close;
        // Read inside the loop, so the end figure is taken while the last world still exists.
        if (stats.frames >= o.frames) end = read_memory();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    if (failure) {
        // The frame count is that of the failing frame, the last one begun, so the printed command
        // plays exactly up to it and no further.
        std::cout << "soak: rule broken: " << failure->rule << " in frame " << stats.frames
                  << " (world " << stats.worlds << ")\n"
                  << "  " << failure->detail << "\n"
                  << "  world: " << world_line << "\n"
                  << "  the monkey's move: " << move << "\n"
                  << "  seed " << o.seed << "; repeat with: soak --seed " << o.seed << " --frames "
                  << stats.frames << " --platform " << platform_name(o.where) << " --display "
                  << o.display_w << "x" << o.display_h
                  << (o.fault != nullptr ? " --plant " + std::string(o.fault->name) : "") << "\n";
        return 1;
    }
    print_summary(o, stats, m, r, start, end, seconds);
    if (o.require_all_places) {
        std::string missing;
        for (std::size_t i = 0; i < place_count; ++i)
            if (static_cast<place>(i) != place::other && stats.frames_in[i] == 0)
                missing +=
                    (missing.empty() ? "" : ", ") + std::string(place_name(static_cast<place>(i)));
        if (!missing.empty()) {
            std::cout << "soak: never reached: " << missing << " (seed " << o.seed << ")\n";
            return 1;
        }
    }
    // This fails the run even without --require-all-places.
    if (stats.frames_in[static_cast<std::size_t>(place::other)] > 0) {
        std::cout << "soak: frames on a screen outside the game's table (seed " << o.seed << ")\n";
        return 1;
    }
    std::cout << "all rules held\n";
    return 0;
}

}  // namespace

}  // namespace blokkelo::soak

int main(int argc, char** argv) {
    // Looked for ahead of parse, so --help works even beside arguments that parse would refuse.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") {
            blokkelo::soak::usage(std::cout);
            return 0;
        }
    const auto o = blokkelo::soak::parse(argc, argv);
    if (!o) {
        blokkelo::soak::usage(std::cerr);
        return 2;
    }
    return blokkelo::soak::run(*o);
}
