#include "appearance.h"

#include <cmath>

#include "runtime_error.h"
#include "twips.h"

namespace frt {
namespace {

QPalette::ColorRole systemRole(unsigned index) {
    switch (index) {
        case 5:
            return QPalette::Base;  // window background
        case 8:
            return QPalette::Text;  // window text
        case 13:
            return QPalette::Highlight;
        case 14:
            return QPalette::HighlightedText;
        case 15:
            return QPalette::Button;  // button face
        case 16:
            return QPalette::Dark;  // button shadow
        case 18:
            return QPalette::ButtonText;
        case 20:
            return QPalette::Light;  // button highlight
        case 23:
            return QPalette::ToolTipText;
        case 24:
            return QPalette::ToolTipBase;
        default:
            raise(kInvalidPropertyValue, QStringLiteral("системный цвет %1").arg(index));
    }
}

}  // namespace

QColor resolveColour(Colour colour, const QPalette& palette) {
    if (colour & kSystemColour) return palette.color(QPalette::Active, systemRole(colour & 0xFFu));
    return QColor(colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
}

void installFontSubstitutions() {
    // Liberation Sans has Arial's metrics, close to MS Sans Serif; Liberation Serif has
    // Times New Roman's. Fontconfig alone would pick the wider DejaVu Sans.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
}

QFont makeFont(const std::optional<Font>& stored) {
    const Font font = stored.value_or(Font{.name = "MS Sans Serif"});
    QFont result(QString::fromUtf8(font.name.data(), qsizetype(font.name.size())));
    result.setPixelSize(int(std::lround(pointsToPixels(font.points))));
    result.setWeight(QFont::Weight(font.weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeout);
    // The character set needs no setting: the substituted families carry Cyrillic.
    return result;
}

}  // namespace frt
