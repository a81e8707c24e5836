#include <array>

#include "hotspots.h"

namespace forms {
namespace {

// clang-format off
constexpr std::array<Hotspot, 30> kHotspots{{
    {.control = "Label1",  .popupHeight = 800},                                      // Esc
    {.control = "Label4",  .popupHeight = 430},                                      // F1
    {.control = "Label5",  .popupHeight = 800},                                      // Down arrow
    {.control = "Label6",  .popupHeight = 800},                                      // Up arrow
    {.control = "Label7",  .popupHeight = 800, .widthBeforeShow = 5000},             // Right arrow
    {.control = "Label8",  .popupHeight = 800},                                      // Left arrow
    {.control = "Label9",  .popupHeight = 800},                                      // Page Down
    {.control = "Label10", .popupHeight = 800},                                      // Page Up
    {.control = "Label11", .popupHeight = 430, .widthBeforeShow = 5000},             // End
    {.control = "Label12", .doubleOffset = true, .popupHeight = 430, .widthBeforeShow = 5000},  // Home
    {.control = "Label13", .popupHeight = 1200, .widthAfterShow = 5200},             // Tab
    {.control = "Label14", .doubleOffset = true, .popupHeight = 860},                // Backspace
    {.control = "Label15", .popupHeight = 860},                                      // Delete
    {.control = "Label16", .popupHeight = 1260},                                     // Enter
    {.control = "Label17", .doubleOffset = true, .popupHeight = 800},                // left Alt
    {.control = "Label18", .popupHeight = 800, .widthBeforeShow = 5050},             // left Ctrl
    {.control = "Label19", .popupHeight = 1400},                                     // left Shift
    {.control = "Label20", .popupHeight = 1400},                                     // right Shift
    {.control = "Label21", .popupHeight = 800, .widthBeforeShow = 5050},             // right Ctrl
    {.control = "Label22", .doubleOffset = true, .popupHeight = 800},                // right Alt
    {.control = "Label23", .popupHeight = 1400},                                     // Insert
    {.control = "Label24", .popupHeight = 1150, .marker = Marker::NumLock},          // Num Lock
    {.control = "Label25", .doubleOffset = true, .popupHeight = 800},                // Print Screen
    {.control = "Label26", .popupHeight = 1400},                                     // Pause/Break
    {.control = "Label27", .popupHeight = 800, .widthBeforeShow = 5000, .marker = Marker::CapsLock},  // Caps Lock
    {.control = "Label28", .popupHeight = 400, .widthBeforeShow = 1200},             // space bar
    {.control = "Label29", .popupHeight = 400, .widthBeforeShow = 5000},             // right Windows
    {.control = "Label30", .popupHeight = 400, .widthBeforeShow = 5000},             // left Windows
    {.control = "Label31", .popupHeight = 1200, .widthBeforeShow = 4850},            // context menu
    {.control = "Label32", .popupHeight = 1400},                                     // Scroll Lock
}};
// clang-format on

}  // namespace

std::span<const Hotspot> hotspotTable() {
    return kHotspots;
}

}  // namespace forms
