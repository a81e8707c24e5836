#pragma once

#include <string_view>

namespace forms {

// The hint text of a key hotspot ("Label1", "Label4" to "Label32"), UTF-8; empty for
// any other control.
std::string_view hintText(std::string_view hotspot);

}  // namespace forms
