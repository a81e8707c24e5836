#pragma once

#include <array>
#include <string_view>

namespace forms {

struct Combination {
    std::string_view entry;        // UTF-8
    std::string_view description;  // UTF-8
};

// Entry k of the combination list and its description k.
extern const std::array<Combination, 7> kCombinations;

}  // namespace forms
