// Colours and fonts as layouts store them, resolved for Qt.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include "layout.h"

namespace frt {

inline constexpr Colour kSystemColour = 0x80000000u;
inline constexpr Colour kButtonFace = kSystemColour | 15;
inline constexpr Colour kButtonText = kSystemColour | 18;
inline constexpr Colour kWindowText = kSystemColour | 8;

// 0x00BBGGRR, or a system colour by index taken from the palette.
QColor resolveColour(Colour colour, const QPalette& palette);

// Maps the stored font names to installed fonts with Cyrillic; call before any font is made.
void installFontSubstitutions();

// The stored font at 96 dpi; the run time's default font where none is stored.
QFont makeFont(const std::optional<Font>& stored);

}  // namespace frt
