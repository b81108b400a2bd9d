// The end-to-end fixture: a folder of its own per test, the real binary run headless, and
// readers for its dump and log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "process.hpp"

namespace blokkelo::e2e {

namespace fs = std::filesystem;
using nlohmann::json;

class e2e : public ::testing::Test {
protected:
    e2e() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("blokkelo_e2e_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~e2e() override { fs::remove_all(dir); }

    std::vector<std::string> headless(std::vector<std::string> extra = {}) {
        std::vector<std::string> a{"--headless", "--platform", "android",
                                   "--display",  "1920x1080",  "--seed",
                                   "7",          "--log",      (dir / "log.txt").string(),
                                   "--data-dir", dir.string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    run_result run_script(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        return run_game(headless({"--script", (dir / "script.txt").string()}));
    }
    std::vector<std::string> log_lines() const {
        std::ifstream in(dir / "log.txt");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static std::vector<json> dumps(const std::string& out) {
        std::vector<json> all;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) all.push_back(json::parse(line));
        return all;
    }
    static std::vector<json> of_kind(const json& dump, const std::string& kind) {
        std::vector<json> found;
        for (const json& e : dump["entities"])
            if (e["kind"] == kind) found.push_back(e);
        return found;
    }
    static const json& cell(const json& dump, int idd) {
        for (const json& e : dump["entities"])
            if (e["kind"] == "vierkant" && e["fields"]["idd"] == idd) return e;
        throw std::runtime_error("no cell " + std::to_string(idd));
    }

    fs::path dir;
};

// The cells a code text describes: the test reads the code the way a child would.
inline std::vector<int> decode(const std::string& code) {
    std::vector<int> coloured;
    int cell = 1;
    bool inside = false;
    std::string digits;
    auto flush = [&] {
        if (digits.empty()) return;
        const int n = std::stoi(digits);
        for (int i = 0; i < n; ++i, ++cell)
            if (inside) coloured.push_back(cell);
        digits.clear();
    };
    for (char c : code) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '<') {
            flush();
            inside = true;
        } else if (c == '>') {
            flush();
            inside = false;
        } else if (c == '#')
            flush();
    }
    flush();
    return coloured;
}

// Taps on the cells a code text colours, as script lines, from a dump of the board.
inline std::string taps_solving(const json& board, const std::string& code) {
    std::string taps;
    for (int idd : decode(code))
        for (const json& e : board["entities"])
            if (e["kind"] == "vierkant" && e["fields"]["idd"] == idd)
                taps += "tap " + std::to_string(e["x"].get<int>()) + " " +
                        std::to_string(e["y"].get<int>()) + "\n";
    return taps;
}

// From launch through the splashes to the menu, then its surprise button to a board.
inline const std::string to_menu = "wait 230\n";
inline const std::string to_board = to_menu + "tap 1570 572\nwait 2\n";

}  // namespace blokkelo::e2e
