/*
 * Draws the icon pixel by pixel at two sizes and converts the result to a QImage. A Canvas starts
 * fully transparent, and each shape it draws ends in dot(), which sets a palette index and makes
 * that pixel opaque. Later shapes overwrite earlier ones, so each drawing runs from back to front
 * and then hands its pixels over with take(). Colours stay palette indices until toImage() looks
 * them up.
 */
#include "window_icon.h"

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace keyboard_art {
namespace {

// The values are indices into standardPalette(), so the two must stay in step.
enum Colour : std::uint8_t { Black = 0, Silver = 7, Grey = 8, White = 15 };

// Pixel art needs exact pixels, so the icon is set by hand rather than painted.
class Canvas {
  public:
    explicit Canvas(int size) {
        icon_.size = size;
        icon_.indices.assign(static_cast<size_t>(size) * size, Black);
        icon_.transparent.assign(static_cast<size_t>(size) * size, 1);
    }

    // Coordinates must lie within 0 to size - 1, as neither vector access is checked.
    void dot(int x, int y, Colour c) {
        icon_.at(x, y) = c;
        icon_.transparent[static_cast<size_t>(y) * icon_.size + x] = 0;
    }
    // Both corners are included: fill(9, 24, 16, 24, White) sets eight pixels.
    void fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) dot(x, y, c);
    }
    void box(int x0, int y0, int x1, int y1, Colour inside) {
        fill(x0, y0, x1, y1, Black);
        fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, inside);
    }
    // Every other pixel of a row, as the keys of a block.
    void keyRow(int x0, int x1, int y) {
        for (int x = x0; x <= x1; x += 2) dot(x, y, White);
    }
    // Needs at least one point. The first pass draws from the first point to itself, a single dot.
    void polyline(std::initializer_list<std::pair<int, int>> points) {
        auto from = *points.begin();
        for (auto to : points) {
            line(from.first, from.second, to.first, to.second);
            from = to;
        }
    }
    IconImage take() { return std::move(icon_); }

  private:
    // Bresenham's line, both ends included, in any direction. From (11, 11) to (15, 8), err starts
    // at 4 - 3 = 1 and the dots are (11, 11), (12, 10), (13, 9), (14, 9), (15, 8).
    void line(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            dot(x0, y0, Black);
            if (x0 == x1 && y0 == y1) return;
            // Taken once before err changes, so both tests see the same error and one pass can
            // step diagonally.
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }

    IconImage icon_;
};

IconImage large() {
    Canvas c(32);
    // Drawn first: the body then covers all but its two rightmost columns and two lowest rows.
    c.fill(5, 17, 31, 29, Grey);  // shadow, lower right
    c.box(2, 14, 29, 27, Silver);
    c.box(4, 16, 21, 25, Black);
    c.keyRow(5, 19, 17);
    c.keyRow(6, 20, 19);
    c.keyRow(5, 19, 21);
    c.keyRow(6, 20, 23);
    c.fill(9, 24, 16, 24, White);  // space bar
    c.box(23, 16, 27, 25, Black);
    c.keyRow(24, 26, 17);
    c.keyRow(24, 26, 19);
    c.keyRow(24, 26, 21);
    c.keyRow(24, 26, 23);
    // Runs from just above the body's top edge to the image's corner.
    c.polyline({{11, 13}, {11, 11}, {15, 8}, {8, 6}, {11, 3}, {4, 2}, {0, 0}});
    return c.take();
}

IconImage small() {
    Canvas c(16);
    c.box(0, 8, 15, 14, Silver);
    c.fill(2, 10, 10, 12, Black);
    c.keyRow(3, 9, 10);
    c.keyRow(4, 8, 12);
    c.fill(12, 10, 13, 12, Black);
    c.dot(12, 10, White);
    c.dot(13, 12, White);
    c.polyline({{6, 7}, {6, 6}, {8, 4}, {3, 3}, {0, 0}});
    return c.take();
}

}  // namespace

const std::array<QRgb, 16>& standardPalette() {
    static const std::array<QRgb, 16> palette{
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

IconImage drawWindowIcon(int size) {
    if (size == 32) return large();
    if (size == 16) return small();
    throw std::invalid_argument("the icon comes in 32 and 16 pixels");
}

QImage toImage(const IconImage& icon) {
    QImage image(icon.size, icon.size, QImage::Format_ARGB32);
    for (int y = 0; y < icon.size; ++y)
        for (int x = 0; x < icon.size; ++x) {
            const size_t i = static_cast<size_t>(y) * icon.size + x;
            // The mask decides first, because an undrawn pixel still holds index 0 and would come
            // out opaque black.
            image.setPixel(
                x, y, icon.transparent[i] ? qRgba(0, 0, 0, 0) : standardPalette()[icon.indices[i]]);
        }
    return image;
}

}  // namespace keyboard_art
