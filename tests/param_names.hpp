// How a parameterised test case is named in ctest and --gtest_filter: after its own `name`.
#pragma once

#include <string>

namespace blokkelo::test_support {

// The name generator for INSTANTIATE_TEST_SUITE_P, for cases that carry a `name` field.
struct by_name {
    template <class Info>
    std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace blokkelo::test_support
