// Authoring aid: turns a drawn puzzle picture into code text and the figures it adds.
//
// Usage: puzzle_code < picture.txt
// The picture is 9 lines (a board) or 1 line (a tutorial row) of 12 characters, '#' for a
// coloured cell and '.' for a blank one; empty lines are skipped. The code is printed in the
// catalogue's usual spacing (two spaces before a count of 10 or 11, "<12>" for a whole
// coloured row); the few hand-written exceptions of the catalogue are added by hand.
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t row_cells = 12;
constexpr std::size_t board_lines = 9;

struct run {
    bool coloured = false;
    int count = 0;
};

std::vector<run> runs_of(const std::string& row) {
    std::vector<run> out;
    for (char c : row) {
        const bool coloured = c == '#';
        if (out.empty() || out.back().coloured != coloured) out.push_back({coloured, 0});
        ++out.back().count;
    }
    return out;
}

std::string count_text(int count) {
    if (count == 10 || count == 11) return "  " + std::to_string(count);
    return std::to_string(count);
}

std::string code_row(const std::string& row) {
    std::string out;
    for (const run& r : runs_of(row)) {
        if (r.coloured)
            out += "<" + count_text(r.count) + ">";
        else
            out += count_text(r.count);
    }
    return out;
}

bool has_ten_or_eleven(const std::string& row) {
    for (const run& r : runs_of(row))
        if (r.count == 10 || r.count == 11) return true;
    return false;
}

// Reads the picture; on a malformed line says which and returns false.
bool read_picture(std::istream& in, std::vector<std::string>& rows) {
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty()) continue;
        if (line.size() != row_cells || line.find_first_not_of("#.") != std::string::npos) {
            std::cerr << "line " << line_number << ": expected 12 characters of '#' and '.', got \""
                      << line << "\"\n";
            return false;
        }
        rows.push_back(line);
    }
    if (rows.size() != board_lines && rows.size() != 1) {
        std::cerr << "expected 9 rows (a board) or 1 row (a tutorial), got " << rows.size() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main() {
    std::vector<std::string> rows;
    if (!read_picture(std::cin, rows)) return 1;

    std::string code;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) code += '#';
        code += code_row(rows[i]);
    }

    int coloured = 0;
    int starts_coloured = 0;
    int ends_coloured = 0;
    int whole_blank = 0;
    int whole_coloured = 0;
    int spaced_rows = 0;
    bool mirror = true;
    std::string runs_per_row;
    for (const std::string& row : rows) {
        for (char c : row) coloured += c == '#';
        starts_coloured += row.front() == '#';
        ends_coloured += row.back() == '#';
        whole_blank += row == std::string(row_cells, '.');
        whole_coloured += row == std::string(row_cells, '#');
        spaced_rows += has_ten_or_eleven(row);
        mirror = mirror && row == std::string(row.rbegin(), row.rend());
        if (!runs_per_row.empty()) runs_per_row += ' ';
        runs_per_row += std::to_string(runs_of(row).size());
    }

    std::cout << "code: \"" << code << "\"\n"
              << "length: " << code.size() << " characters\n"
              << "runs per row: " << runs_per_row << "\n"
              << "coloured cells: " << coloured << " of " << rows.size() * row_cells << "\n"
              << "rows starting coloured: " << starts_coloured << "\n"
              << "rows ending coloured: " << ends_coloured << "\n"
              << "whole rows: " << whole_blank << " blank, " << whole_coloured << " coloured\n"
              << "rows with a count of 10 or 11 (spaced): " << spaced_rows << "\n"
              << "mirror-symmetric left to right: " << (mirror ? "yes" : "no") << "\n";
    return 0;
}
