// Marking cells right or wrong against a target, for both catalogues.
#include <gtest/gtest.h>

#include "game_fixture.hpp"
#include "puzzle/marking.hpp"

namespace blokkelo::testing {
namespace {

// Each test starts with puzzle 0 already open, so the cells it fills and marks exist.
class marking_test : public game_test {
protected:
    marking_test() { start_puzzle(0); }
};

TEST_F(marking_test, a_board_equal_to_its_target_is_right_everywhere_and_one_flip_is_wrong_once) {
    for (int number : {1, 17, 30}) {
        solve_board(number);
        check_code(w, catalogue_kind::board, number);
        EXPECT_EQ(count_right(w, catalogue_kind::board), 108) << "puzzle " << number;
        // set is 0 or 1, so 1 - set gives the other value. goed keeps its old mark until
        // check_code runs again.
        cell(13)->set = 1 - cell(13)->set;
        check_code(w, catalogue_kind::board, number);
        for (int k = 1; k <= 108; ++k) ASSERT_EQ(cell(k)->goed, k == 13 ? 0 : 1) << "cell " << k;
    }
}

TEST_F(marking_test, marking_never_changes_set_and_leaves_cells_outside_the_range_alone) {
    solve_board(5);
    cell(108)->idd = 200;  // a cell with a number the board does not have
    cell(200)->goed = 1;
    // cell() looks a cell up by idd, so cell(200) is now the former cell 108. It holds the
    // opposite of bit 108 and would lose its mark if it were still judged as 108.
    cell(200)->set = board_bit(5, 108) ? 0 : 1;
    check_code(w, catalogue_kind::board, 5);
    EXPECT_EQ(cell(200)->goed, 1) << "an out-of-range cell must keep its mark";
    EXPECT_EQ(count_right(w, catalogue_kind::board), 107) << "and is never counted";
    for (int k = 1; k <= 107; ++k) EXPECT_EQ(cell(k)->set, board_bit(5, k) ? 1 : 0);
}

TEST_F(marking_test, the_tutorial_marks_only_the_first_twelve_numbers) {
    // Cell 13 takes bit 1 and cell 24 bit 12, so cell 13 holds a fitting value and only the range
    // limit can leave it unmarked.
    w.each<vierkant>([](vierkant& v) { v.set = tutorial_bit(9, ((v.idd - 1) % 12) + 1) ? 1 : 0; });
    w.each<vierkant>([](vierkant& v) { v.goed = 0; });
    check_code(w, catalogue_kind::tutorial, 9);
    EXPECT_EQ(count_right(w, catalogue_kind::tutorial), 12);
    EXPECT_EQ(cell(13)->goed, 0) << "cell 13 is outside the tutorial row";
}

}  // namespace
}  // namespace blokkelo::testing
