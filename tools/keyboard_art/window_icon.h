// The window icon: a stylised keyboard with its cable, in the 16 standard colours.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

namespace keyboard_art {

// One square image of palette indices with its transparency mask, rows from the top.
struct IconImage {
    int size = 0;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> transparent;  // 1 where the background shows through

    std::uint8_t& at(int x, int y) { return indices[static_cast<size_t>(y) * size + x]; }
};

// The 16-colour palette of the Windows standard VGA colours, as 0xAARRGGBB.
const std::array<QRgb, 16>& standardPalette();

// 32 or 16 pixels; only the large one has the shadow.
IconImage drawWindowIcon(int size);

// With alpha from the mask, for the desktop's icon theme.
QImage toImage(const IconImage& icon);

}  // namespace keyboard_art
