// A Windows .ico file of 4-bit images: each a BITMAPINFOHEADER of doubled height, its
// 16-colour palette, the colour bitmap and the 1-bit AND mask, rows bottom-up and
// padded to 32 bits.
#pragma once

#include <QByteArray>
#include <span>

#include "window_icon.h"

namespace keyboard_art {

QByteArray encodeIco(std::span<const IconImage> images);

}  // namespace keyboard_art
