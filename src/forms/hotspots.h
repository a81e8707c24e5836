// The key hotspots: what each one's MouseMove does to the hint pop-up.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "layout.h"

namespace forms {

enum class Marker { None, NumLock, CapsLock };

struct Hotspot {
    std::string_view control{};
    // The pop-up's top is the hotspot's top plus this many of its heights: 1.5 or 2.
    bool doubleOffset = false;
    frt::Twips popupHeight = 0;
    std::optional<frt::Twips> widthBeforeShow{};
    std::optional<frt::Twips> widthAfterShow{};
    Marker marker = Marker::None;
};

// One row per hotspot, in the order of the control numbers.
std::span<const Hotspot> hotspotTable();

}  // namespace forms
