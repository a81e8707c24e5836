/*
 * Builds an .ico file in memory: a directory of fixed-size entries, then the image bodies in the
 * same order. encodeImage makes each body, and encodeIco records its length and position before
 * appending it. Multi-byte fields go through put16 and put32, which write little-endian on any
 * host.
 */
#include "ico_file.h"

#include <QtEndian>

namespace keyboard_art {
namespace {

void put16(QByteArray& out, int v) {
    const quint16 le = qToLittleEndian(quint16(v));
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// Rounds a row up to whole 32-bit words: 20 pixels at 4 bits make 80 bits, and (80 + 31) / 32 * 4
// = 12 bytes.
int rowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

QByteArray encodeImage(const IconImage& icon) {
    const int n = icon.size;
    const int colourRow = rowBytes(n, 4), maskRow = rowBytes(n, 1);
    QByteArray out;
    put32(out, 40);
    put32(out, n);
    put32(out, 2 * n);  // the colour bitmap and the mask stacked
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);  // BI_RGB
    put32(out, (colourRow + maskRow) * n);
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (QRgb c : standardPalette()) {
        out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < n; ++x) {
            const int i = y * n + x;
            // Where the mask is set, the colour is XORed onto the screen, so entry 0 must be black
            // for the background to show unchanged.
            const int index = icon.transparent[i] ? 0 : icon.indices[i];
            row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < n; ++x)
            if (icon.transparent[y * n + x]) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

}  // namespace

QByteArray encodeIco(std::span<const IconImage> images) {
    QByteArray header;
    put16(header, 0);
    put16(header, 1);  // icon, not cursor
    put16(header, int(images.size()));
    QByteArray bodies;
    // Offsets count from the file's start: with two images the first body lies at 6 + 32 = 38.
    const int firstOffset = 6 + 16 * int(images.size());
    for (const IconImage& icon : images) {
        const QByteArray body = encodeImage(icon);
        // A size of 256 wraps to 0, which the format reads as 256.
        header.append(char(icon.size)).append(char(icon.size));
        header.append(char(16)).append('\0');
        put16(header, 1);
        put16(header, 4);
        put32(header, quint32(body.size()));
        put32(header, quint32(firstOffset + bodies.size()));
        bodies.append(body);
    }
    return header + bodies;
}

}  // namespace keyboard_art
