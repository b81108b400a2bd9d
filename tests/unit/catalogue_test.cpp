// Checks the puzzle catalogue: code grammar, decoding to the pictures, lookups and figures.
#include "puzzle/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace blokkelo;

namespace {

// ---- reading code text -------------------------------------------------------------------------

// One run as it is written in a code row.
struct written_run {
    // In "1<  10>1" the middle run is coloured, with count 10 and two spaces.
    bool coloured = false;
    int count = 0;
    int spaces = 0;  // spaces written before the count
};

// Either the runs of a whole valid row or an error with no runs; callers must look at error before
// they use the first or last run.
struct row_reading {
    std::vector<written_run> runs;
    int stray_closers = 0;  // '>' repeated right after a coloured run
    std::string error;      // empty when the row follows the grammar
};

// Reads one code row by the grammar the child is taught, saying what is wrong when it is not.
row_reading read_row(std::string_view row) {
    row_reading out;
    // Clearing the runs keeps a half-read row from being counted by a caller that only loops over
    // them.
    auto fail = [&](const std::string& why) {
        out.error = why + " in \"" + std::string(row) + "\"";
        out.runs.clear();
        return out;
    };
    if (row.empty()) return fail("empty row");
    // Settles the alphabet first, so the loop below meets only digits, spaces and angle brackets.
    // A '#' is refused too, as rows are split before they get here.
    if (const std::size_t bad = row.find_first_not_of("0123456789 <>");
        bad != std::string_view::npos)
        return fail(std::string("character '") + row[bad] + "' not allowed");

    int sum = 0;
    std::size_t i = 0;
    while (i < row.size()) {
        // A coloured run takes its own '>' further down, so one met here closes nothing. In
        // "3<4>>5" the second '>' is counted and skipped, while in "3>4<5>" it follows a blank run
        // and is an error.
        if (row[i] == '>') {
            if (out.runs.empty() || !out.runs.back().coloured)
                return fail("'>' that does not follow a coloured run");
            ++out.stray_closers;
            ++i;
            continue;
        }
        written_run r;
        if (row[i] == '<') {
            r.coloured = true;
            ++i;
        }
        // Spaces are taken only in front of a count. In "3 <4>5" the space therefore opens a new
        // run, which then finds '<' where a digit should be.
        while (i < row.size() && row[i] == ' ') {
            ++r.spaces;
            ++i;
        }
        const std::size_t digits = i;
        while (i < row.size() && std::isdigit(static_cast<unsigned char>(row[i]))) {
            r.count = r.count * 10 + (row[i] - '0');
            // Stopping at three digits keeps a long string of digits from overflowing the int.
            if (r.count > 99) return fail("count too long");
            ++i;
        }
        // Must come before the next check, which reads row[digits] and would run past the end when
        // the row stops here.
        if (i == digits) return fail("a run without a count");
        // Looks at the first digit and not at the value, so "0" and "03" are both caught.
        if (row[digits] == '0') return fail("count 0 or with a leading zero");
        if (r.count > board_columns) return fail("count " + std::to_string(r.count) + " above 12");
        if (r.spaces > 2) return fail("more than two spaces before a count");
        if (r.spaces > 0 && r.count < 10) return fail("space before a count below 10");
        if (r.coloured) {
            // The end of the row is tested first, so "3<9" is reported as unclosed without reading
            // beyond the text.
            if (i >= row.size() || row[i] != '>') return fail("coloured run not closed by '>'");
            ++i;
        }
        // Neighbouring runs of one colour should have been written as a single count. This catches
        // "<3><4>5", and also "2 10", which has a proper space and even adds up to 12.
        if (!out.runs.empty() && out.runs.back().coloured == r.coloured)
            return fail(r.coloured ? "two coloured runs side by side"
                                   : "two blank runs side by side");
        out.runs.push_back(r);
        sum += r.count;
    }
    // Each count can be valid and the row still wrong: "3<4>4" gives 11 and "3<4>6" gives 13.
    if (sum != board_columns) return fail("counts sum to " + std::to_string(sum) + ", not 12");
    return out;
}

// Decodes a code row into cells ('#' coloured, '.' blank) the way the game reads it: a count
// inside "<...>" is coloured, a bare count blank, and a '>' that closes nothing is ignored.
std::string decode_row(std::string_view row) {
    std::string cells;
    bool coloured = false;
    // Minus one means that no digit has been read since the last flush, which is different from a
    // count of 0.
    int count = -1;
    // Writes the pending count in the colour now in force, so it has to run before the colour
    // changes. After it the count is -1 again, which is why a repeated '>' adds nothing.
    auto flush = [&] {
        if (count >= 0) cells.append(static_cast<std::size_t>(count), coloured ? '#' : '.');
        count = -1;
    };
    for (char c : row) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Digits extend the pending count until a bracket flushes it. A space does not end it:
            // "1 2" would be read as 12, a form that read_row turns away.
            count = (count < 0 ? 0 : count * 10) + (c - '0');
        } else if (c == '<') {
            flush();
            coloured = true;
        } else if (c == '>') {
            flush();
            coloured = false;
        } else if (c != ' ') {
            // This text can never equal a picture row of '#' and '.', so the comparison in the
            // test fails visibly.
            return "bad character";
        }
    }
    // A row that ends in a blank run has no bracket to flush its last count, such as the 5 in
    // "3<4>5".
    flush();
    return cells;
}

// Always returns at least one row, and keeps empty ones: "a##b" gives three rows, the middle one
// empty. A '#' too many therefore shows up as a wrong row count.
std::vector<std::string> split_rows(std::string_view code) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = code.find('#', start);
        // For the last row the length is npos, which substr takes as everything up to the end.
        rows.emplace_back(code.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return rows;
        start = end + 1;
    }
}

// ---- the checker on its own: it must turn away what the grammar forbids ---------------------

struct bad_row_case {
    // The label becomes part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* label;
    const char* row;
    const char* complaint;  // part of the expected error
};

void PrintTo(const bad_row_case& c, std::ostream* os) { *os << '"' << c.row << '"'; }

// Feeds rows that each break one rule to read_row. Without these, a reader that accepted
// everything would let the catalogue tests pass.
class row_grammar_rejects : public ::testing::TestWithParam<bad_row_case> {};

TEST_P(row_grammar_rejects, with_the_reason) {
    const row_reading r = read_row(GetParam().row);
    // Only part of the message is compared, because the full error also quotes the row and
    // sometimes a number.
    EXPECT_NE(r.error.find(GetParam().complaint), std::string::npos)
        << "row \"" << GetParam().row << "\" gave error \"" << r.error << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    catalogue, row_grammar_rejects,
    ::testing::Values(bad_row_case{"empty", "", "empty row"},
                      bad_row_case{"letter", "3<4>x5", "not allowed"},
                      bad_row_case{"zero_count", "3<0>4<5>", "count 0"},
                      bad_row_case{"leading_zero", "03<4>5", "leading zero"},
                      bad_row_case{"count_above_twelve", "13", "above 12"},
                      bad_row_case{"space_before_small_count", "3< 4>5", "space before a count below 10"},
                      bad_row_case{"three_spaces", "<   10>2", "more than two spaces"},
                      bad_row_case{"space_after_digits", "3 <4>5", "a run without a count"},
                      bad_row_case{"unclosed", "3<9", "not closed"},
                      bad_row_case{"coloured_side_by_side", "<3><4>5", "two coloured runs"},
                      bad_row_case{"stray_closer_after_blank", "3>4<5>", "does not follow a coloured run"},
                      bad_row_case{"sum_short", "3<4>4", "sum to 11"},
                      bad_row_case{"sum_long", "3<4>6", "sum to 13"}),
    [](const auto& test_case) { return std::string(test_case.param.label); });
// clang-format on

TEST(catalogue_reader, reads_good_rows_and_ignores_a_repeated_closer) {
    const row_reading plain = read_row("3<4>1<2>2");
    ASSERT_TRUE(plain.error.empty()) << plain.error;
    // Blank 3, coloured 4, blank 1, coloured 2 and blank 2 make five runs and 12 cells.
    ASSERT_EQ(plain.runs.size(), 5u);
    EXPECT_EQ(decode_row("3<4>1<2>2"), "...####.##..");

    const row_reading repeated = read_row("3<4>>5");
    ASSERT_TRUE(repeated.error.empty()) << repeated.error;
    // The extra closer is recorded, but it adds no run and no cell.
    EXPECT_EQ(repeated.stray_closers, 1);
    EXPECT_EQ(repeated.runs.size(), 3u);
    EXPECT_EQ(decode_row("3<4>>5"), "...####.....");

    // The spaces only pad the text; the row still has 1 + 10 + 1 cells.
    EXPECT_EQ(decode_row("1<  10>1"), ".##########.");
    EXPECT_EQ(decode_row("<  12>"), "############");
    EXPECT_EQ(decode_row("  11<1>"), "...........#");
}

// ---- the catalogue as two lists of the same shape
// ------------------------------------------------

struct entry {
    // Boards and tutorials are numbered separately from 1, so a number names a puzzle only
    // together with this flag.
    bool is_board = true;
    int number = 0;
    std::string name;
    std::string code;
    // One string for each picture row: board_rows of them for a board, a single one for a
    // tutorial.
    std::vector<std::string> target;
};

// Copies the catalogue's texts into strings, so an entry owns all it holds.
std::vector<entry> board_entries() {
    std::vector<entry> out;
    for (int n = 1; n <= catalogue_size; ++n) {
        const board_puzzle& p = board(n);
        entry e{true, n, std::string(p.name), std::string(p.code), {}};
        for (std::string_view row : p.target) e.target.emplace_back(row);
        out.push_back(e);
    }
    return out;
}

std::vector<entry> tutorial_entries() {
    std::vector<entry> out;
    for (int n = 1; n <= catalogue_size; ++n) {
        const tutorial_puzzle& p = tutorial(n);
        // The tutorial's single row is wrapped in a list, so the same tests can loop over both
        // kinds.
        out.push_back(
            {false, n, std::string(p.name), std::string(p.code), {std::string(p.target)}});
    }
    return out;
}

std::string label(const entry& e) {
    return std::string(e.is_board ? "board " : "tutorial ") + std::to_string(e.number) + " (" +
           e.name + ")";
}

void PrintTo(const entry& e, std::ostream* os) { *os << label(e); }

// Counts through the bit lookups and not through the picture, so the figures tests exercise those
// lookups too. Cells are numbered from 1.
int coloured_cells(const entry& e) {
    const int cells = e.is_board ? board_cells : board_columns;
    int n = 0;
    for (int k = 1; k <= cells; ++k)
        n += e.is_board ? board_bit(e.number, k) : tutorial_bit(e.number, k);
    return n;
}

// Means left to right only: each row must read the same backwards, whatever the rows above and
// below it look like.
bool mirror_symmetric(const entry& e) {
    return std::all_of(e.target.begin(), e.target.end(), [](const std::string& r) {
        return std::equal(r.begin(), r.end(), r.rbegin());
    });
}

// ---- every puzzle: grammar, decoding, lookups
// ------------------------------------------------------

std::vector<entry> all_entries() {
    std::vector<entry> all = board_entries();
    const std::vector<entry> t = tutorial_entries();
    all.insert(all.end(), t.begin(), t.end());
    return all;
}

// Runs each test below once for every board and every tutorial, so a failure names a single
// puzzle.
class each_puzzle : public ::testing::TestWithParam<entry> {};

TEST_P(each_puzzle, code_follows_the_grammar) {
    const entry& e = GetParam();
    // Stops the test here on empty text, for which front() and back() below are undefined.
    ASSERT_FALSE(e.code.empty()) << label(e) << " has no code";
    // A '#' at either end would split off an empty row; naming it here explains the wrong row
    // count that follows.
    EXPECT_NE(e.code.front(), '#') << label(e) << ": code begins with '#'";
    EXPECT_NE(e.code.back(), '#') << label(e) << ": code ends with '#'";
    const std::vector<std::string> rows = split_rows(e.code);
    ASSERT_EQ(rows.size(), e.is_board ? static_cast<std::size_t>(board_rows) : 1u)
        << label(e) << ": wrong number of '#'-separated rows in \"" << e.code << "\"";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const row_reading reading = read_row(rows[r]);
        // EXPECT and not ASSERT, so one run lists every bad row of the puzzle.
        EXPECT_TRUE(reading.error.empty())
            << label(e) << ", row " << r + 1 << ": " << reading.error;
    }
}

TEST_P(each_puzzle, code_decodes_to_the_picture) {
    const entry& e = GetParam();
    const std::vector<std::string> rows = split_rows(e.code);
    // Both lists are indexed by the same r below, so the test must stop when their lengths differ.
    ASSERT_EQ(rows.size(), e.target.size())
        << label(e) << ": code and picture have different row counts";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(e.target[r].size(), static_cast<std::size_t>(board_columns))
            << label(e) << ", picture row " << r + 1 << " is not 12 cells";
        EXPECT_EQ(e.target[r].find_first_not_of("#."), std::string::npos)
            << label(e) << ", picture row " << r + 1 << " holds something other than '#' and '.'";
        // The decoder is deliberately separate from read_row, so a mistake in one of them is not
        // hidden by the other.
        EXPECT_EQ(decode_row(rows[r]), e.target[r])
            << label(e) << ", row " << r + 1 << ": code \"" << rows[r]
            << "\" does not draw the picture row";
    }
}

TEST_P(each_puzzle, bits_count_row_by_row_from_the_top_left) {
    const entry& e = GetParam();
    auto bit = [&](int k) {
        return e.is_board ? board_bit(e.number, k) : tutorial_bit(e.number, k);
    };
    const int cells = static_cast<int>(e.target.size()) * board_columns;
    for (int k = 1; k <= cells; ++k) {
        // Turns a number counted from 1 into row and column. Bit 14 gives 13 / 12 = 1 and 13 % 12
        // = 1, the second cell of the second row.
        const char cell = e.target[static_cast<std::size_t>((k - 1) / board_columns)]
                                  [static_cast<std::size_t>((k - 1) % board_columns)];
        ASSERT_EQ(bit(k), cell == '#') << label(e) << ", bit " << k;
    }
    EXPECT_EQ(bit(1), e.target.front().front() == '#')
        << label(e) << ": bit 1 is not the top-left cell";
    EXPECT_EQ(bit(12), e.target.front().back() == '#')
        << label(e) << ": bit 12 is not the top-right cell";
    EXPECT_EQ(bit(cells), e.target.back().back() == '#')
        << label(e) << ": last bit is not the bottom-right cell";
    // A tutorial has one row, so target[1] exists only for a board.
    if (e.is_board) {
        EXPECT_EQ(bit(13), e.target[1].front() == '#')
            << label(e) << ": bit 13 is not the first cell of row 2";
    }
}

INSTANTIATE_TEST_SUITE_P(catalogue, each_puzzle, ::testing::ValuesIn(all_entries()),
                         [](const auto& test_case) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants unique names. The kind and number keep names unique even when
                             // two puzzle names become alike once other characters turn into '_'.
                             std::string n =
                                 std::string(test_case.param.is_board ? "board_" : "tutorial_") +
                                 (test_case.param.number < 10 ? "0" : "") +
                                 std::to_string(test_case.param.number) + "_";
                             for (char c : test_case.param.name)
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(catalogue_lookup, numbers_outside_the_catalogue_throw) {
    EXPECT_THROW(board(0), std::out_of_range);
    EXPECT_THROW(board(catalogue_size + 1), std::out_of_range);
    EXPECT_THROW(tutorial(0), std::out_of_range);
    EXPECT_THROW(tutorial(catalogue_size + 1), std::out_of_range);
    // The cell number has its own limits, apart from the puzzle number: board_cells for a board
    // but only board_columns for a tutorial.
    EXPECT_THROW(board_bit(1, 0), std::out_of_range);
    EXPECT_THROW(board_bit(1, board_cells + 1), std::out_of_range);
    EXPECT_THROW(board_bit(catalogue_size + 1, 1), std::out_of_range);
    EXPECT_THROW(tutorial_bit(1, 0), std::out_of_range);
    EXPECT_THROW(tutorial_bit(1, board_columns + 1), std::out_of_range);
    // The highest valid pair must pass, which pins the upper limit from both sides.
    EXPECT_NO_THROW(board_bit(catalogue_size, board_cells));
    EXPECT_NO_THROW(tutorial_bit(catalogue_size, board_columns));
}

TEST(catalogue_names, are_present_and_all_different) {
    std::set<std::string> seen;
    // Boards and tutorials share one set, so a board may not have the name of a tutorial either.
    for (const entry& e : all_entries()) {
        EXPECT_FALSE(e.name.empty()) << label(e) << " has no name";
        // insert reports false in second when the name was already there.
        EXPECT_TRUE(seen.insert(e.name).second)
            << label(e) << ": the name \"" << e.name << "\" is used twice";
    }
}

// ---- spacing: how counts of 10 to 12 are written
// -----------------------------------------------------

TEST(catalogue_spacing, board_counts_of_ten_to_twelve_follow_the_house_style) {
    int single_spaced = 0;
    int spaced_twelves = 0;
    for (const entry& e : board_entries()) {
        const std::vector<std::string> rows = split_rows(e.code);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // The loop's reference to the runs keeps the whole temporary reading alive. A row that
            // breaks the grammar has no runs and so adds nothing here.
            for (const written_run& run : read_row(rows[r]).runs) {
                const std::string where =
                    label(e) + ", row " + std::to_string(r + 1) + " \"" + rows[r] + "\"";
                if (run.count == 10 || run.count == 11) {
                    EXPECT_GE(run.spaces, 1)
                        << where << ": a count of 10 or 11 needs spaces before it";
                    // The comparison adds 1 or 0, so this counts the tens and elevens written with
                    // one space instead of two.
                    single_spaced += run.spaces == 1;
                } else if (run.count == 12 && run.spaces > 0) {
                    // A 12 without spaces is accepted and not counted; only a spaced one has to be
                    // coloured and have exactly two.
                    EXPECT_TRUE(run.coloured && run.spaces == 2)
                        << where << ": a spaced 12 must be a whole coloured row written \"<  12>\"";
                    ++spaced_twelves;
                }
            }
        }
    }
    // The exceptions are pinned by number, so a change of spacing in any board code shows up even
    // when each count still obeys the rules above.
    EXPECT_EQ(single_spaced, 1) << "exactly one count of 10 or 11 is written with a single space";
    EXPECT_EQ(spaced_twelves, 3) << "exactly three whole coloured rows are written \"<  12>\"";
}

// ---- the figures of the whole catalogue
// -------------------------------------------------------------

struct expected_figures {
    // The values below are given with designated initialisers, which C++ wants in declaration
    // order, so moving a field here means moving it there too.
    const char* label;
    bool boards;
    int rows;
    int min_runs;
    int max_runs;
    bool mostly_three_five_or_seven_runs;  // only asked of the boards
    int largest_count;
    // From here to whole_coloured the figures count rows over all puzzles.
    int starts_coloured;
    int ends_coloured;
    int whole_blank;
    int whole_coloured;
    // The least and most coloured cells in a single picture, not a number of rows.
    int min_coloured;
    int max_coloured;
    std::size_t min_length;
    std::size_t max_length;
    int mirror_symmetric;
    int rows_with_spaces;
};

struct measured_figures {
    int rows = 0;
    // Minimums start at 1000, far above any real value, so the first puzzle always replaces them;
    // maximums start at 0 for the same reason.
    int min_runs = 1000;
    int max_runs = 0;
    int rows_with_three_five_or_seven_runs = 0;
    int largest_count = 0;
    int starts_coloured = 0;
    int ends_coloured = 0;
    int whole_blank = 0;
    int whole_coloured = 0;
    int min_coloured = 1000;
    // The names beside the figures only serve the failure messages, to point at the puzzle that
    // set the extreme.
    std::string fewest_coloured;
    int max_coloured = 0;
    std::string most_coloured;
    std::size_t min_length = 1000;
    std::string shortest;
    std::size_t max_length = 0;
    std::string longest;
    std::size_t distinct_targets = 0;
    int mirror_symmetric = 0;
    std::string symmetric_names;
    int rows_with_spaces = 0;
    int unreadable_rows = 0;
};

// Goes over the entries once: figures about rows come from reading the code text, figures about
// cells from the bit lookups, and the comparison of pictures from the targets.
measured_figures measure(const std::vector<entry>& entries) {
    measured_figures m;
    std::set<std::vector<std::string>> targets;
    for (const entry& e : entries) {
        for (const std::string& row : split_rows(e.code)) {
            ++m.rows;
            const row_reading reading = read_row(row);
            // An unreadable row has no runs, so front() and back() below would be undefined. It is
            // counted apart and skipped, though it stays in the total of rows.
            if (!reading.error.empty()) {
                ++m.unreadable_rows;
                continue;
            }
            const int runs = static_cast<int>(reading.runs.size());
            m.min_runs = std::min(m.min_runs, runs);
            m.max_runs = std::max(m.max_runs, runs);
            m.rows_with_three_five_or_seven_runs += runs == 3 || runs == 5 || runs == 7;
            for (const written_run& r : reading.runs)
                m.largest_count = std::max(m.largest_count, r.count);
            m.starts_coloured += reading.runs.front().coloured;
            m.ends_coloured += reading.runs.back().coloured;
            // Counts must sum to 12, so a single run fills the whole row. The conditional picks
            // which of the two counters is raised.
            if (runs == 1) (reading.runs.front().coloured ? m.whole_coloured : m.whole_blank) += 1;
            m.rows_with_spaces += row.find(' ') != std::string::npos;
        }
        const int coloured = coloured_cells(e);
        // The comma keeps the figure and its name together under one condition. Being strict, the
        // comparison names the first puzzle when several share the extreme.
        if (coloured < m.min_coloured) m.min_coloured = coloured, m.fewest_coloured = e.name;
        if (coloured > m.max_coloured) m.max_coloured = coloured, m.most_coloured = e.name;
        if (e.code.size() < m.min_length) m.min_length = e.code.size(), m.shortest = e.name;
        if (e.code.size() > m.max_length) m.max_length = e.code.size(), m.longest = e.name;
        // Equal pictures fall together in the set, so its size drops below the number of puzzles
        // when two are the same.
        targets.insert(e.target);
        if (mirror_symmetric(e)) {
            ++m.mirror_symmetric;
            m.symmetric_names += " " + e.name + ";";
        }
    }
    m.distinct_targets = targets.size();
    return m;
}

void PrintTo(const expected_figures& x, std::ostream* os) { *os << x.label; }

class catalogue_figures : public ::testing::TestWithParam<expected_figures> {
protected:
    // Runs before every test, so each one measures afresh, over either the boards or the
    // tutorials.
    void SetUp() override { m = measure(GetParam().boards ? board_entries() : tutorial_entries()); }
    measured_figures m;
};

TEST_P(catalogue_figures, rows_and_runs) {
    const expected_figures& x = GetParam();
    // Checked first, because skipped rows would also throw off the other figures.
    EXPECT_EQ(m.unreadable_rows, 0) << "some rows break the grammar; see the grammar test";
    EXPECT_EQ(m.rows, x.rows);
    EXPECT_EQ(m.min_runs, x.min_runs) << "fewest runs in a row";
    EXPECT_EQ(m.max_runs, x.max_runs) << "most runs in a row";
    if (x.mostly_three_five_or_seven_runs) {
        // Doubling avoids a rounded half: of 270 rows, 135 give 270 and fail, while 136 give 272
        // and pass.
        EXPECT_GT(2 * m.rows_with_three_five_or_seven_runs, m.rows)
            << "rows with 3, 5 or 7 runs should be more than half";
    }
    EXPECT_EQ(m.largest_count, x.largest_count) << "largest count anywhere";
}

TEST_P(catalogue_figures, rows_at_the_edges_and_whole_rows) {
    const expected_figures& x = GetParam();
    // A picture moved sideways by one column can still follow the grammar and sum to 12, but it
    // tends to change how many rows touch the edges.
    EXPECT_EQ(m.starts_coloured, x.starts_coloured)
        << "rows beginning with a coloured run (a shifted picture?)";
    EXPECT_EQ(m.ends_coloured, x.ends_coloured)
        << "rows ending with a coloured run (a shifted picture?)";
    EXPECT_EQ(m.whole_blank, x.whole_blank) << "wholly blank rows";
    EXPECT_EQ(m.whole_coloured, x.whole_coloured) << "wholly coloured rows";
}

TEST_P(catalogue_figures, coloured_cells_and_code_lengths) {
    const expected_figures& x = GetParam();
    // These totals are tied to the present pictures, so changing a puzzle on purpose may mean
    // changing the expected figures as well.
    EXPECT_EQ(m.min_coloured, x.min_coloured) << "fewest coloured cells, in " << m.fewest_coloured;
    EXPECT_EQ(m.max_coloured, x.max_coloured) << "most coloured cells, in " << m.most_coloured;
    EXPECT_EQ(m.min_length, x.min_length) << "shortest code text, " << m.shortest;
    EXPECT_EQ(m.max_length, x.max_length) << "longest code text, " << m.longest;
}

TEST_P(catalogue_figures, pictures_differ_and_some_are_mirror_symmetric) {
    const expected_figures& x = GetParam();
    EXPECT_EQ(m.distinct_targets, static_cast<std::size_t>(catalogue_size))
        << "two puzzles share a picture";
    // The message lists the symmetric pictures found, so a wrong count can be traced to the puzzle
    // that joined or left them.
    EXPECT_EQ(m.mirror_symmetric, x.mirror_symmetric)
        << "mirror-symmetric pictures:" << m.symmetric_names;
}

TEST_P(catalogue_figures, rows_written_with_spaces) {
    // Counts rows and not runs, and looks for a space anywhere in the text.
    EXPECT_EQ(m.rows_with_spaces, GetParam().rows_with_spaces)
        << "rows with a spaced count (10 or 11, or a \"<  12>\")";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    catalogue, catalogue_figures,
    ::testing::Values(
        expected_figures{.label = "boards", .boards = true, .rows = 270,
                         .min_runs = 1, .max_runs = 12, .mostly_three_five_or_seven_runs = true,
                         .largest_count = 12, .starts_coloured = 54, .ends_coloured = 61,
                         .whole_blank = 20, .whole_coloured = 15,
                         .min_coloured = 29, .max_coloured = 75, .min_length = 50, .max_length = 155,
                         .mirror_symmetric = 12, .rows_with_spaces = 29},
        expected_figures{.label = "tutorials", .boards = false, .rows = 30,
                         .min_runs = 2, .max_runs = 6, .mostly_three_five_or_seven_runs = false,
                         .largest_count = 8, .starts_coloured = 13, .ends_coloured = 17,
                         .whole_blank = 0, .whole_coloured = 0,
                         .min_coloured = 2, .max_coloured = 10, .min_length = 4, .max_length = 12,
                         .mirror_symmetric = 6, .rows_with_spaces = 0}),
    [](const auto& test_case) { return std::string(test_case.param.label); });
// clang-format on

}  // namespace
