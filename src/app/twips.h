// Twips, logical pixels and the checked arithmetic of computed positions.
#pragma once

#include <QRect>
#include <cmath>

#include "layout.h"

namespace frt {

inline constexpr float kTwipsPerPixel = 15.0f;

// Half a pixel rounds away from zero: 2347.5 twips (156.5 px) lands on pixel 157.
// Values beyond any screen are clamped so that no pixel arithmetic overflows.
inline int toPixels(double twips) {
    double pixels = twips / kTwipsPerPixel;
    if (!(pixels > -1e8)) pixels = -1e8;
    if (!(pixels < 1e8)) pixels = 1e8;
    return static_cast<int>(std::lround(pixels));
}

// Edges are rounded, not sizes, so rectangles that touch in twips touch in pixels.
inline QRect toPixelRect(Twips left, Twips top, Twips width, Twips height) {
    const int x = toPixels(left), y = toPixels(top);
    return QRect(x, y, toPixels(double(left) + width) - x, toPixels(double(top) + height) - y);
}

// Font points to logical pixels at 96 dpi, whatever the display's own dpi.
inline double pointsToPixels(double points) {
    return points * 96.0 / 72.0;
}

// Starts a computation whose floating-point status is tested afterwards.
void beginChecked();

// Raises the run time's error if the computation since beginChecked() raised an
// invalid operation, a division by zero or an overflow, or if its result is not a
// number or does not fit single precision; otherwise gives the result as a float.
float checkedSingle(double result);

}  // namespace frt
