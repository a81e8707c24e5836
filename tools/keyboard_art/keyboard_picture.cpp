/*
 * Paints the keyboard from the key and lamp tables into one image, layer by layer from the back:
 * backdrop, case, key shadows, keycaps with their legends, lamp panel, grain, and last the margin
 * and frame. Table positions pass through toPicture to become pixels. Two kinds of step alternate
 * on the same image: QPainter drawing, and direct work on its scan lines for shadows and grain.
 * The painter is therefore ended before each direct step and begun again afterwards, which resets
 * its render hints. The layer order matters, as later layers cover parts of earlier ones.
 */
#include "keyboard_picture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "key_table.h"
#include "picture_geometry.h"

namespace keyboard_art {
namespace {

QColor colour(Rgb c, int alpha = 255) {
    return QColor(c.r, c.g, c.b, alpha);
}

// The top and bottom pairs are the ends of vertical gradients, lighter above, which agrees with
// shadows that fall downwards.
constexpr Rgb kBackdropTop{240, 241, 243};
constexpr Rgb kBackdropBottom{226, 227, 229};
constexpr Rgb kCaseTop{204, 203, 198};
constexpr Rgb kCaseBottom{190, 189, 184};
constexpr Rgb kSideTop{206, 206, 201};
constexpr Rgb kSideLeft{190, 190, 185};
constexpr Rgb kSideBottom{163, 163, 158};
constexpr Rgb kFaceTop{233, 233, 228};
constexpr Rgb kFaceBottom{219, 219, 214};
constexpr Rgb kLatinInk{22, 22, 24};
constexpr Rgb kCyrillicInk{196, 28, 30};

// Top face of a keycap inside its outline: the sloped sides show more at the front.
constexpr double kFaceInsetSide = 5, kFaceInsetTop = 3, kFaceInsetBottom = 7;
// Pixels between the edge of the face and its legends; drawLegends takes one pixel less at the
// top.
constexpr double kLegendPad = 3.5;

// Sizes are in pixels, so the lettering does not change with the screen's resolution setting.
// QFont needs a QGuiApplication to exist before this is called.
QFont liberationFont(const char* family, int pixels, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Qt quietly substitutes another family for a missing one, which would change the widths and
    // shapes of the legends. Comparing the resolved family with the requested one turns that into
    // an error.
    if (QFontInfo(font).family() != font.family())
        throw std::runtime_error(std::string("font not installed: ") + family);
    return font;
}

// Loads the fonts as its members are initialised, so a missing family throws before any drawing
// starts. One instance serves the whole picture.
struct Fonts {
    QFont letter = liberationFont("Liberation Sans", 16);
    QFont name = liberationFont("Liberation Sans Narrow", 11);
    QFont small = liberationFont("Liberation Sans Narrow", 9);
    QFont lamp = liberationFont("Liberation Sans Narrow", 10);
};

// Three box passes come close enough to a Gaussian for soft shadows.
void boxBlur(std::vector<float>& a, int w, int h, int radius) {
    std::vector<float> tmp(a.size());
    auto pass = [&](int count, int length, auto at) {
        for (int line = 0; line < count; ++line) {
            float sum = 0;
            // The first window reaches past the start of the line; clamping repeats the edge pixel
            // there, so a shadow does not fade merely because the picture ends.
            for (int i = -radius; i <= radius; ++i) sum += at(line, std::clamp(i, 0, length - 1));
            for (int i = 0; i < length; ++i) {
                tmp[static_cast<size_t>(line) * length + i] = sum / (2 * radius + 1);
                // Slides the window one step: the pixel entering on the right is added and the one
                // leaving on the left is taken off, both clamped in the same way as the first sum.
                sum += at(line, std::min(i + radius + 1, length - 1)) -
                       at(line, std::max(i - radius, 0));
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [&](int y, int x) { return a[static_cast<size_t>(y) * w + x]; });
        // The column pass reads `a`, so the row result has to be swapped in first; tmp is then
        // free to be overwritten.
        a.swap(tmp);
        pass(w, h, [&](int x, int y) { return a[static_cast<size_t>(y) * w + x]; });
        // The vertical pass wrote its columns as rows.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                a[static_cast<size_t>(y) * w + x] = tmp[static_cast<size_t>(x) * h + y];
    }
}

// Darkens the picture under a blurred copy of whatever `paintShape` fills.
template <typename PaintShape>
void castShadow(QImage& picture, int radius, double strength, QColor tint, PaintShape paintShape) {
    // The mask has the picture's size, so `paintShape` draws in picture coordinates. Only its
    // alpha is used later; the tint supplies the shadow's colour.
    QImage mask(picture.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the mask's pixels are read.
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        paintShape(p);
    }
    const int w = mask.width(), h = mask.height();
    std::vector<float> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = qAlpha(line[x]) / 255.f;
    }
    boxBlur(alpha, w, h, radius);
    for (int y = 0; y < h; ++y) {
        // Writes the pixels directly as QRgb, so the picture must be in a 32-bit format and
        // callers end their own painter on it first.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double a = alpha[static_cast<size_t>(y) * w + x] * strength;
            if (a <= 0) continue;
            // Moves a channel towards the tint by the share `a`. Under full cover at strength
            // 0.45, a backdrop value of 240 with tint 60 becomes 240 * 0.55 + 60 * 0.45 = 159.
            auto mix = [a](int c, int t) { return int(std::lround(c * (1 - a) + t * a)); };
            line[x] = qRgb(mix(qRed(line[x]), tint.red()), mix(qGreen(line[x]), tint.green()),
                           mix(qBlue(line[x]), tint.blue()));
        }
    }
}

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Both drawKeycap and the placing of legends use this, so text stays on the face that was painted.
// A 40 by 46 outline gives a 30 by 36 face, set 3 from the top and 7 from the bottom.
QRectF faceOf(const QRectF& outline) {
    return outline.adjusted(kFaceInsetSide, kFaceInsetTop, -kFaceInsetSide, -kFaceInsetBottom);
}

// Blends from a at t = 0 to b at t = 1: 150 towards 206 at 0.25 gives 164. t has to stay within 0
// and 1, or a channel may leave the range QColor accepts.
QColor mixed(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b));
}

void drawKeycap(QPainter& p, const QRectF& outline) {
    const QRectF face = faceOf(outline);
    // The sloped sides as nested rings from the foot up to the face, lit from above:
    // the back slope catches the light, the front one falls into shade.
    constexpr int kRings = 7;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kRings; ++i) {
        // t stops at 6/7, since the face itself is painted afterwards as the innermost shape. Each
        // ring covers the one before except for a thin border: about 0.7 pixels at the sides, 0.4
        // at the top and 1 at the front.
        const double t = double(i) / kRings;
        const QRectF ring(outline.left() + (face.left() - outline.left()) * t,
                          outline.top() + (face.top() - outline.top()) * t,
                          outline.width() + (face.width() - outline.width()) * t,
                          outline.height() + (face.height() - outline.height()) * t);
        QLinearGradient slope(ring.topLeft(), ring.bottomLeft());
        // The foot of the slope starts a quarter of the way to the full side colour, and the rings
        // brighten as they rise.
        const double lift = 0.25 + 0.75 * t;
        slope.setColorAt(0, mixed({150, 150, 146}, kSideTop, lift));
        // Keeps the bright back edge 3.5 pixels deep whatever the key's height: a 35 pixel ring
        // puts the stop at 0.1. The cap at 0.5 keeps it from passing the next stop on very low
        // rings.
        slope.setColorAt(std::min(0.5, 3.5 / ring.height()),
                         mixed({150, 150, 146}, kSideTop, lift));
        slope.setColorAt(0.5, mixed({140, 140, 136}, kSideLeft, lift));
        slope.setColorAt(1, mixed({120, 120, 116}, kSideBottom, lift));
        p.setBrush(slope);
        p.drawPath(roundedRect(ring, 3.5 + t));
    }

    const QPainterPath facePath = roundedRect(face, 4.5);
    QLinearGradient top(face.topLeft(), face.bottomLeft());
    top.setColorAt(0, colour(kFaceTop));
    top.setColorAt(1, colour(kFaceBottom));
    p.setBrush(top);
    p.drawPath(facePath);
    // A shallow dish: a little brighter towards the middle of the face.
    QRadialGradient dish(face.center() + QPointF(0, face.height() * 0.1),
                         std::max(face.width(), face.height()) * 0.55);
    dish.setColorAt(0, QColor(255, 255, 255, 34));
    dish.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(dish);
    p.drawPath(facePath);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 22), 1.0));
    p.drawPath(facePath);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.0));
    // Stops 3 pixels short at both ends so that the highlight does not run across the rounded
    // corners.
    p.drawLine(QPointF(face.left() + 3, face.top() + 0.7),
               QPointF(face.right() - 3, face.top() + 0.7));
    p.setPen(QPen(QColor(0, 0, 0, 45), 0.8));
    p.drawPath(roundedRect(outline, 3.5));
}

// Draws a shaft and a filled head along the unit vector u, with n at right angles to it. tip and
// tail must differ, as their distance is a divisor. Pen and brush are left changed; drawGlyph
// restores them.
void drawArrow(QPainter& p, QPointF tip, QPointF tail, double head) {
    const QPointF d = tip - tail;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    p.setPen(QPen(colour(kLatinInk), 1.4, Qt::SolidLine, Qt::FlatCap));
    // The shaft ends 0.8 of a head length behind the tip, inside the triangle, so its flat end is
    // hidden and the point stays sharp.
    p.drawLine(tail, tip - u * head * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(kLatinInk));
    p.drawPolygon(
        QPolygonF({tip, tip - u * head + n * head * 0.55, tip - u * head - n * head * 0.55}));
}

// Draws the figure inside `box`, centred.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box) {
    const QPointF c = box.center();
    // Half the shorter side sets the scale. Upright arrows are 2r long, but level ones use the
    // box's full width: Backspace's 20 by 8 box gives an arrow 20 long with a head of 4 * 0.8 =
    // 3.2.
    const double r = std::min(box.width(), box.height()) / 2;
    p.save();
    switch (glyph) {
        case Glyph::None:
            break;
        case Glyph::ArrowUp:
            drawArrow(p, c - QPointF(0, r), c + QPointF(0, r), r * 0.8);
            break;
        case Glyph::ArrowDown:
            drawArrow(p, c + QPointF(0, r), c - QPointF(0, r), r * 0.8);
            break;
        case Glyph::ArrowLeft:
            drawArrow(p, QPointF(box.left(), c.y()), QPointF(box.right(), c.y()), r * 0.8);
            break;
        case Glyph::ArrowRight:
            drawArrow(p, QPointF(box.right(), c.y()), QPointF(box.left(), c.y()), r * 0.8);
            break;
        case Glyph::Windows: {
            // A waving four-pane flag.
            p.setPen(Qt::NoPen);
            p.setBrush(colour(kLatinInk));
            const double s = r * 0.9, g = r * 0.12;
            for (int i = 0; i < 4; ++i) {
                // i % 2 picks the column and i / 2 the row. With r = 10 the panes are 8.4 wide and
                // start at -9 and 1.2 from the centre, leaving a gap of 1.8.
                const double x0 = c.x() - s + (i % 2) * (s + g), y0 = c.y() - s + (i / 2) * (s + g);
                const double w = s - g / 2, wave = s * 0.12;
                QPolygonF pane(
                    {{x0, y0 + wave}, {x0 + w, y0}, {x0 + w, y0 + w}, {x0, y0 + w + wave}});
                p.drawPolygon(pane);
            }
            break;
        }
        case Glyph::Menu: {
            const QRectF sheet(c.x() - r * 0.75, c.y() - r, r * 1.3, r * 2);
            p.setPen(QPen(colour(kLatinInk), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(sheet);
            for (int i = 1; i <= 3; ++i) {
                // Dividing by 4.5 puts the three lines at about 22, 44 and 67 percent of the
                // sheet, leaving its foot empty.
                const double y = sheet.top() + sheet.height() * i / 4.5;
                p.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
            }
            p.setPen(QPen(colour(kLatinInk), 0.8));
            // The pointer is filled white and drawn last so that it hides the sheet's lines
            // beneath it.
            p.setBrush(QColor(255, 255, 255));
            const QPointF tip = c + QPointF(r * 0.1, r * 0.15);
            p.drawPolygon(
                QPolygonF({tip, tip + QPointF(0, r * 1.1), tip + QPointF(r * 0.3, r * 0.8),
                           tip + QPointF(r * 0.75, r * 0.75)}));
            break;
        }
    }
    p.restore();
}

// Counts UTF-16 units. An empty string is not a single character, and the keypad test in
// drawLegends relies on that.
bool isSingleCharacter(const QString& s) {
    return s.size() == 1;
}

void drawTextAt(QPainter& p, const QFont& font, Rgb ink, const QString& text, QPointF baseline) {
    p.setFont(font);
    p.setPen(colour(ink));
    p.drawText(baseline, text);
}

// Chooses the layout from the shape of the Latin legend, not from the key's id. An empty one
// leaves only the figure, or nothing for Space; "7\nHome" is a keypad key; "!\n1" and "Q" are
// characters; "Caps\nLock" is a named key. A new table entry has to fit one of these shapes.
void drawLegends(QPainter& p, const Fonts& fonts, const Key& key, const QRectF& face) {
    const QRectF area = face.adjusted(kLegendPad, kLegendPad - 1, -kLegendPad, -kLegendPad);
    const QStringList latin =
        QString::fromUtf8(key.latin.data(), qsizetype(key.latin.size())).split(u'\n');
    // Splitting an empty string would give a list with one empty entry, and the code below would
    // then ask for its first character. An empty list avoids that.
    const QStringList cyrillic =
        key.cyrillic.empty()
            ? QStringList()
            : QString::fromUtf8(key.cyrillic.data(), qsizetype(key.cyrillic.size())).split(u'\n');
    const QFontMetricsF big(fonts.letter), name(fonts.name), small(fonts.small);
    // drawText places text by its baseline, so the ascent is added below the top edge and the
    // descent taken off above the bottom one. The extra pixel each way moves the two lines apart.
    const double topBaseline = area.top() + big.ascent() - 1;
    const double bottomBaseline = area.bottom() - big.descent() + 1;
    auto rightAligned = [&](const QString& s, double baseline) {
        drawTextAt(p, fonts.letter, kCyrillicInk, s,
                   {area.right() - big.horizontalAdvance(s), baseline});
    };

    // The second line may be empty: "4\n" splits into "4" and "", which still counts as a keypad
    // key and lets the arrow take the word's place.
    const bool keypad =
        latin.size() == 2 && isSingleCharacter(latin[0]) && !isSingleCharacter(latin[1]);
    if (latin.size() == 1 && latin[0].isEmpty()) {
        // A figure alone stands centred in the upper half, clear of the face's middle.
        const double s = std::min(area.width(), area.height()) * 0.4;
        drawGlyph(p, key.glyph, QRectF(face.center().x() - s / 2, area.top() + 2, s, s));
    } else if (keypad) {
        drawTextAt(p, fonts.letter, kLatinInk, latin[0], {area.left(), topBaseline});
        const double baseline = area.bottom() - small.descent();
        if (key.glyph != Glyph::None)
            drawGlyph(p, key.glyph, QRectF(area.left(), baseline - 9, 9, 9));
        else
            drawTextAt(p, fonts.small, kLatinInk, latin[1], {area.left(), baseline});
    } else if (std::ranges::all_of(latin, isSingleCharacter)) {
        // Letters and punctuation: shifted character above, Cyrillic to the right.
        drawTextAt(p, fonts.letter, kLatinInk, latin[0], {area.left(), topBaseline});
        if (latin.size() == 2)
            drawTextAt(p, fonts.letter, kLatinInk, latin[1], {area.left(), bottomBaseline});
        if (cyrillic.size() == 2) {
            rightAligned(cyrillic[0], topBaseline);
            rightAligned(cyrillic[1], bottomBaseline);
        } else if (cyrillic.size() == 1) {
            // A lone letter such as "Й" goes on the lower line, while a lone sign such as "№" goes
            // above, level with the shifted Latin character.
            const bool letter = cyrillic[0].at(0).isLetter() && cyrillic[0] != u"№";
            rightAligned(cyrillic[0], letter ? bottomBaseline : topBaseline);
        }
    } else {
        // Named keys: small narrow words from the top left, a figure above them if any.
        double baseline = area.top() + name.ascent() - 1;
        if (key.glyph != Glyph::None) {
            drawGlyph(p, key.glyph, QRectF(area.left(), area.top(), 20, 8));
            // The figure's box is 8 high, so the words start 2 pixels below it.
            baseline += 10;
        }
        for (const QString& line : latin) {
            drawTextAt(p, fonts.name, kLatinInk, line, {area.left(), baseline});
            baseline += name.lineSpacing() - 1;
        }
    }
}

// Expects p to be active on the picture and leaves it active again, but with only antialiasing
// set, because the shadow in between requires ending it. The fill covers just the inside; the
// margin keeps its earlier colour.
void drawBackdropAndCase(QImage& picture, QPainter& p, const QRectF& inside, const QRectF& body) {
    QLinearGradient backdrop(inside.topLeft(), inside.bottomLeft());
    backdrop.setColorAt(0, colour(kBackdropTop));
    backdrop.setColorAt(1, colour(kBackdropBottom));
    p.fillRect(inside, backdrop);
    p.end();
    castShadow(picture, 5, 0.45, QColor(60, 60, 64),
               [&](QPainter& s) { s.drawPath(roundedRect(body.translated(0, 3), 12)); });
    p.begin(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shell(body.topLeft(), body.bottomLeft());
    shell.setColorAt(0, colour(kCaseTop));
    shell.setColorAt(1, colour(kCaseBottom));
    p.setPen(QPen(QColor(120, 120, 116), 1.2));
    p.setBrush(shell);
    p.drawPath(roundedRect(body, 12));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.2));
    // The light inner line lies 2 pixels in, so its radius is 12 - 2 = 10 and its corners run
    // parallel to the case's.
    p.drawPath(roundedRect(body.adjusted(2, 2, -2, -2), 10));
}

void drawIndicatorPanel(QPainter& p, const Fonts& fonts) {
    const QRectF panel = toPicture(indicatorPanel());
    // Half the height as radius gives the panel fully round ends.
    const double r = panel.height() / 2;
    QLinearGradient recess(panel.topLeft(), panel.bottomLeft());
    recess.setColorAt(0, QColor(168, 168, 164));
    recess.setColorAt(0.25, QColor(186, 186, 181));
    recess.setColorAt(1, QColor(196, 196, 191));
    p.setPen(QPen(QColor(128, 128, 124), 1.0));
    p.setBrush(recess);
    p.drawPath(roundedRect(panel, r));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    p.drawPath(roundedRect(panel.adjusted(-1.2, -1.2, 1.2, 1.2), r + 1.2));

    const QFontMetricsF metrics(fonts.lamp);
    for (const IndicatorLight& light : indicatorLights()) {
        const QPointF c = toPicture(light.centreX, light.centreY);
        // One scale serves both axes, so a lamp stays circular even if twips map to different
        // pixel sizes across and down.
        const double radius = light.radius * kPixelsPerTwipX;
        p.setPen(Qt::NoPen);
        if (light.lit) {
            // The glow goes under the lamp and fades to nothing at 3.2 radii, so it leaves no edge
            // on the panel.
            QRadialGradient glow(c, radius * 3.2);
            glow.setColorAt(0, QColor(90, 255, 110, 120));
            glow.setColorAt(1, QColor(90, 255, 110, 0));
            p.setBrush(glow);
            p.drawEllipse(c, radius * 3.2, radius * 3.2);
        }
        QRadialGradient lamp(c - QPointF(radius * 0.3, radius * 0.35), radius * 1.2);
        if (light.lit) {
            lamp.setColorAt(0, QColor(215, 255, 200));
            lamp.setColorAt(0.45, QColor(60, 225, 70));
            lamp.setColorAt(1, QColor(20, 140, 35));
        } else {
            lamp.setColorAt(0, QColor(96, 104, 96));
            lamp.setColorAt(0.4, QColor(48, 56, 50));
            lamp.setColorAt(1, QColor(26, 30, 27));
        }
        p.setPen(QPen(QColor(70, 70, 68), 0.9));
        p.setBrush(lamp);
        p.drawEllipse(c, radius, radius);
        if (!light.lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 110));
            p.drawEllipse(c - QPointF(radius * 0.35, radius * 0.4), radius * 0.28, radius * 0.22);
        }

        const QRectF box = toPicture(light.legend);
        const QString name = QString::fromUtf8(light.name.data(), qsizetype(light.name.size()));
        const double width = metrics.horizontalAdvance(name);
        // Stops the run when a name does not fit its box, with half a pixel of tolerance in
        // height, so that text cannot run into the neighbouring legend unnoticed.
        if (width > box.width() || metrics.height() > box.height() + 0.5)
            throw std::runtime_error("lamp legend wider than its box: " + name.toStdString());
        // Centres the name on its box. With an ascent of 9 and a descent of 2 the baseline lies
        // 3.5 below the middle, so the text reaches 5.5 either way.
        drawTextAt(p, fonts.lamp, kLatinInk, name,
                   {box.center().x() - width / 2,
                    box.center().y() + (metrics.ascent() - metrics.descent()) / 2});
    }
}

// Film grain in fine and coarse sizes, from a fixed seed so every run agrees.
void addGrain(QImage& picture, const QRectF& inside) {
    std::mt19937 random(0x6b657973u);
    // Scales the generator's raw output to 0 to 1 by hand. The standard fixes the numbers mt19937
    // yields but not those of its distributions, which could differ between libraries.
    auto uniform = [&random] { return double(random()) / double(std::mt19937::max()); };
    const int cell = 12;
    // Blending also reads the grid point after the current one. At width 100 the last pixel uses
    // columns 8 and 9, and 100 / 12 + 2 = 10 columns hold both.
    const int cols = picture.width() / cell + 2, rows = picture.height() / cell + 2;
    std::vector<double> coarse(static_cast<size_t>(cols) * rows);
    for (double& v : coarse) v = (uniform() - 0.5) * 3.0;
    const QPointF centre = inside.center();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Three draws summed gather near zero, within 4.8 either way. Changing how many
            // numbers are drawn, or the picture's size, alters the grain from there on.
            const double fine = (uniform() + uniform() + uniform() - 1.5) * 3.2;
            const double fx = double(x) / cell, fy = double(y) / cell;
            const int cx = int(fx), cy = int(fy);
            // The fractions weight the four surrounding grid points: x = 18 gives 1.5, halfway
            // between columns 1 and 2.
            const double tx = fx - cx, ty = fy - cy;
            auto at = [&](int i, int j) { return coarse[static_cast<size_t>(j) * cols + i]; };
            const double blotch = (at(cx, cy) * (1 - tx) + at(cx + 1, cy) * tx) * (1 - ty) +
                                  (at(cx, cy + 1) * (1 - tx) + at(cx + 1, cy + 1) * tx) * ty;
            const double dx = (x - centre.x()) / inside.width(),
                         dy = (y - centre.y()) / inside.height();
            // Darkens towards the edges: the factor is 1 at the centre and 1 - 0.05 * 0.5 * 2 =
            // 0.95 at the corners of the inside.
            const double vignette = 1 - 0.05 * (dx * dx + dy * dy) * 2;
            auto adjust = [&](int c) {
                // The three channels get the same offset, so the grain varies in brightness and
                // not in hue. Clamping keeps sums beyond 0 to 255 from spilling into the
                // neighbouring channel.
                return std::clamp(int(std::lround(c * vignette + fine + blotch)), 0, 255);
            };
            line[x] = qRgb(adjust(qRed(line[x])), adjust(qGreen(line[x])), adjust(qBlue(line[x])));
        }
    }
}

void drawMarginAndFrame(QPainter& p, const QRectF& all) {
    const double m = kMarginWidth;
    QPainterPath outside;
    outside.addRect(all);
    // Cutting a rounded shape out of the full rectangle leaves the corners to be filled too, which
    // covers whatever the earlier layers left there.
    outside = outside.subtracted(roundedRect(all.adjusted(m, m, -m, -m), 11));
    p.setPen(Qt::NoPen);
    p.setBrush(colour(kMargin));
    p.drawPath(outside);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour(kFrame), 2.0));
    // The pen is 2 wide and centred at m + 1, so the frame covers m to m + 2, just up to where the
    // inside area begins.
    p.drawPath(roundedRect(all.adjusted(m + 1, m + 1, -m - 1, -m - 1), 10));
}

}  // namespace

QImage drawKeyboardPicture() {
    const Fonts fonts;
    // castShadow and addGrain treat each pixel as a QRgb, so the picture stays in this 32-bit
    // format until the end.
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    picture.fill(colour(kMargin));
    const QRectF all(0, 0, kPictureWidth, kPictureHeight);
    const QRectF inside =
        all.adjusted(kMarginWidth + 2, kMarginWidth + 2, -kMarginWidth - 2, -kMarginWidth - 2);
    const QRectF body = all.adjusted(16, 15, -16, -17);

    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawBackdropAndCase(picture, p, inside, body);
    p.end();

    // The keys stand in a shallow well and throw soft shadows forward, away from the light.
    castShadow(picture, 2, 0.55, QColor(70, 70, 68), [](QPainter& s) {
        for (const Key& key : keys())
            s.drawPath(roundedRect(toPicture(key.rect).adjusted(-2, -2, 2, 2), 5));
    });
    castShadow(picture, 3, 0.5, QColor(40, 40, 40), [](QPainter& s) {
        for (const Key& key : keys())
            s.drawPath(roundedRect(toPicture(key.rect).translated(0, 2.5), 4));
    });

    p.begin(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Key& key : keys()) {
        const QRectF outline = toPicture(key.rect);
        drawKeycap(p, outline);
        drawLegends(p, fonts, key, faceOf(outline));
    }
    drawIndicatorPanel(p, fonts);
    p.end();

    // Grain comes after the keys and lamps so that it covers them alike, and before the margin and
    // frame so that these keep their flat colours.
    addGrain(picture, inside);
    p.begin(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawMarginAndFrame(p, all);
    p.end();
    // Drops the unused fourth byte, so callers get three bytes per pixel in red, green, blue
    // order.
    return picture.convertToFormat(QImage::Format_RGB888);
}

}  // namespace keyboard_art
