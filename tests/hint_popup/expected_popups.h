// Where each key hotspot puts the hint pop-up, in twips, worked out by hand from the
// stored rectangles: top + 1.5 heights (2 for Home, Backspace, both Alt keys and Print
// Screen), left + half the width. The width is what a hotspot leaves after a reset by
// the picture: its own width step, or the stored 5490.
#pragma once

#include <array>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace popup_expect {

struct Popup {
    std::string_view hotspot;
    double top, left, height, width;
};

inline constexpr std::array<Popup, 30> kPopups{{
    {"Label1", 2842.5, 2347.5, 800, 5490},     // Esc
    {"Label4", 3022.5, 3427.5, 430, 5490},     // F1
    {"Label5", 6862.5, 12787.5, 800, 5490},    // Down arrow
    {"Label6", 6142.5, 12667.5, 800, 5490},    // Up arrow
    {"Label7", 6862.5, 13387.5, 800, 5000},    // Right arrow
    {"Label8", 6862.5, 12067.5, 800, 5490},    // Left arrow
    {"Label9", 4702.5, 13327.5, 800, 5490},    // Page Down
    {"Label10", 3982.5, 13267.5, 800, 5490},   // Page Up
    {"Label11", 4702.5, 12667.5, 430, 5000},   // End
    {"Label12", 4350, 12667.5, 430, 5000},     // Home
    {"Label13", 4522.5, 2287.5, 1200, 5200},   // Tab
    {"Label14", 4350, 11107.5, 860, 5490},     // Backspace
    {"Label15", 4702.5, 12067.5, 860, 5490},   // Delete
    {"Label16", 5602.5, 10807.5, 1260, 5490},  // Enter
    {"Label17", 7230, 3667.5, 800, 5490},      // left Alt
    {"Label18", 6862.5, 2167.5, 800, 5050},    // left Ctrl
    {"Label19", 6142.5, 2467.5, 1400, 5490},   // left Shift
    {"Label20", 6142.5, 10627.5, 1400, 5490},  // right Shift
    {"Label21", 6862.5, 11107.5, 800, 5050},   // right Ctrl
    {"Label22", 7230, 8587.5, 800, 5490},      // right Alt
    {"Label23", 3982.5, 11947.5, 1400, 5490},  // Insert
    {"Label24", 3982.5, 14107.5, 1150, 5490},  // Num Lock
    {"Label25", 3270, 11947.5, 800, 5490},     // Print Screen
    {"Label26", 2902.5, 13267.5, 1400, 5490},  // Pause/Break
    {"Label27", 5422.5, 2287.5, 800, 5000},    // Caps Lock
    {"Label28", 6862.5, 6127.5, 400, 1200},    // space bar
    {"Label29", 6862.5, 9427.5, 400, 5000},    // right Windows
    {"Label30", 6862.5, 2947.5, 400, 5000},    // left Windows
    {"Label31", 6862.5, 10267.5, 1200, 4850},  // context menu
    {"Label32", 2902.5, 12547.5, 1400, 5490},  // Scroll Lock
}};

inline void PrintTo(const Popup& p, std::ostream* out) {
    *out << p.hotspot;
}

inline const Popup& popupOf(std::string_view hotspot) {
    for (const Popup& row : kPopups)
        if (row.hotspot == hotspot) return row;
    throw std::out_of_range("not a key hotspot: " + std::string(hotspot));
}

// The window the pop-up should be on the screen: each value rounded to the nearest
// pixel, halves away from zero, so that the size does not depend on the position.
struct PixelRect {
    long x, y, width, height;
    bool operator==(const PixelRect&) const = default;
};

inline void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

inline PixelRect pixelsOf(const Popup& row) {
    return {std::lround(row.left / 15), std::lround(row.top / 15), std::lround(row.width / 15),
            std::lround(row.height / 15)};
}

}  // namespace popup_expect
