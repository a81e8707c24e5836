// The keyboard picture: a photograph-like view from above of the keys in key_table.h.
#pragma once

#include <QImage>

namespace keyboard_art {

struct Rgb {
    int r, g, b;
};

// What the picture's checks look for: a keycap's top face, the white margin, the frame.
inline constexpr Rgb kKeyFace{226, 226, 221};
inline constexpr Rgb kMargin{255, 255, 255};
inline constexpr Rgb kFrame{150, 186, 228};
inline constexpr int kMarginWidth = 8;  // pixels; the frame's 2-pixel line follows it

// 1289 x 436, RGB888. Throws std::runtime_error if the Liberation fonts are missing,
// since any substitute would change the picture.
QImage drawKeyboardPicture();

}  // namespace keyboard_art
