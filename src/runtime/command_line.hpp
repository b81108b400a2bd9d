// The game's command line: options for play, headless runs and test automation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.hpp"

namespace blokkelo {

// The largest display a run may ask for, in pixels a side.
inline constexpr int max_display_side = 8192;

struct options {
    bool headless = false;
    std::optional<std::string> script;  // a path, or "-" for standard input
    std::optional<long long> frames;
    int display_w = 1920;
    int display_h = 1080;
    std::optional<platform> platform_override;
    std::optional<std::string> data_dir;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> log_file;
    std::optional<std::string> dump_file;
    bool help = false;
    bool version = false;
};

struct parsed_options {
    options opts;
    std::string error;  // empty when the command line was understood
};

parsed_options parse_command_line(const std::vector<std::string>& args);

// The usage of --help, made from the table of options.
std::string usage_text();

}  // namespace blokkelo
