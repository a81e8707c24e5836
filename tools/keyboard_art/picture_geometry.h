// Where the picture lies in the main window: 1289 x 436 pixels stretched over
// 15375 x 5535 twips at 1440, 1440 of the client area, x and y scaled apart.
#pragma once

#include <QPointF>
#include <QRectF>

#include "key_table.h"

namespace keyboard_art {

inline constexpr int kPictureWidth = 1289;
inline constexpr int kPictureHeight = 436;
inline constexpr int kPictureLeft = 1440;  // twips
inline constexpr int kPictureTop = 1440;
inline constexpr int kPictureTwipsWide = 15375;
inline constexpr int kPictureTwipsHigh = 5535;

inline constexpr double kPixelsPerTwipX = double(kPictureWidth) / kPictureTwipsWide;
inline constexpr double kPixelsPerTwipY = double(kPictureHeight) / kPictureTwipsHigh;

inline QPointF toPicture(double x, double y) {
    return {(x - kPictureLeft) * kPixelsPerTwipX, (y - kPictureTop) * kPixelsPerTwipY};
}

inline QRectF toPicture(const TwipRect& r) {
    return {toPicture(r.left, r.top), toPicture(r.right(), r.bottom())};
}

}  // namespace keyboard_art
