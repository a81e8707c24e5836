// The keyboard as data: every key and indicator light in the twips of the main window's
// client area, where the hotspots and frames are given too. The picture is drawn from
// these tables alone.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace keyboard_art {

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr bool contains(const TwipRect& r) const {
        return r.left >= left && r.top >= top && r.right() <= right() && r.bottom() <= bottom();
    }
    constexpr bool intersects(const TwipRect& r) const {
        return r.left < right() && left < r.right() && r.top < bottom() && top < r.bottom();
    }
};

// A legend the fonts cannot spell well at key size, drawn as a figure instead.
enum class Glyph : std::uint8_t { None, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Windows, Menu };

struct Key {
    std::string_view id;
    TwipRect rect;              // the keycap's outline, sloped sides included
    std::string_view latin;     // black; lines split by '\n', the shifted character first
    std::string_view cyrillic;  // red; empty where the Russian layout prints nothing
    Glyph glyph = Glyph::None;
};

struct IndicatorLight {
    std::string_view id;
    int centreX = 0, centreY = 0;  // twips
    int radius = 0;                // twips across; the lamp is drawn round in pixels
    TwipRect legend;               // the name printed under the lamp fits in here
    std::string_view name;
    bool lit = false;
};

std::span<const Key> keys();
const Key* findKey(std::string_view id);  // nullptr if there is no such key

std::span<const IndicatorLight> indicatorLights();
const IndicatorLight* findLight(std::string_view id);

// The rounded panel at the top right that holds the lights.
TwipRect indicatorPanel();

}  // namespace keyboard_art
