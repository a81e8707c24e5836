// The committed window icon, read byte by byte as the Windows icon format lays it out,
// then through Qt's own ICO reader, and the theme PNGs beside it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <set>

#include "committed_assets.h"

namespace asset_tests {
namespace {

// The 16 colours of the standard VGA palette, as the BMP palette stores them (B, G, R).
constexpr uchar kStandardPalette[16][3] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

// The two vectors run in parallel with size * size entries each, so pixel (x, y) is at y * size +
// x in both. When parseEntry gives up early, size stays 0 and the vectors stay empty, which the
// caller's size assertion catches before it indexes them.
struct IcoImage {
    int size = 0;
    std::vector<int> indices;  // rows from the top
    std::vector<bool> transparent;
};

// The format stores its numbers little-endian whatever the host. Nothing is checked here: the
// caller must know that two bytes lie at the offset.
quint16 u16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
quint32 u32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// Parses one directory entry and its bitmap, checking every field on the way.
IcoImage parseEntry(const QByteArray& ico, int entry) {
    IcoImage image;
    // Six bytes of file header come first, then 16 bytes an entry, so entry 0 begins at 6 and
    // entry 1 at 22.
    const int e = 6 + 16 * entry;
    // The size is a single byte; uchar keeps values of 128 and over from turning negative where
    // char is signed.
    const int size = uchar(ico[e]);
    EXPECT_EQ(uchar(ico[e + 1]), size) << "square";
    EXPECT_EQ(uchar(ico[e + 2]), 16) << "colour count";
    EXPECT_EQ(u16(ico, e + 4), 1) << "planes";
    EXPECT_EQ(u16(ico, e + 6), 4) << "bits a pixel";
    const quint32 bytes = u32(ico, e + 8), offset = u32(ico, e + 12);
    // Rows of both bitmaps are padded to whole 32-bit words. At 16 pixels the colours take (64 +
    // 31) / 32 * 4 = 8 bytes and the mask 4, though two would hold its bits; at 32 pixels they
    // take 16 and 4.
    const int colourRow = (size * 4 + 31) / 32 * 4, maskRow = (size + 31) / 32 * 4;
    // Header, palette of 16 four-byte entries and both bitmaps: 104 + 16 * 12 = 296 bytes for the
    // small image, 104 + 32 * 20 = 744 for the large one.
    EXPECT_EQ(bytes, quint32(40 + 16 * 4 + size * (colourRow + maskRow)));
    // The reads below index the array directly, so an entry that claims more than the file holds
    // is reported and returned with size 0.
    if (offset + bytes > quint32(ico.size())) {
        ADD_FAILURE() << "entry " << entry << " runs past the end of the file";
        return image;
    }
    const int h = int(offset);
    EXPECT_EQ(u32(ico, h), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(int(u32(ico, h + 4)), size);
    EXPECT_EQ(int(u32(ico, h + 8)), 2 * size) << "height counts the mask too";
    EXPECT_EQ(u16(ico, h + 12), 1);
    EXPECT_EQ(u16(ico, h + 14), 4);
    EXPECT_EQ(u32(ico, h + 16), 0u) << "uncompressed";
    // Palette entries are four bytes apart, but only the three colour bytes are compared.
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(uchar(ico[h + 40 + 4 * i + c]), kStandardPalette[i][c]) << "palette " << i;

    image.size = size;
    // The colour rows start right after header and palette, and the mask rows follow the last
    // colour row without a gap.
    const int colours = h + 40 + 64, mask = colours + size * colourRow;
    for (int y = 0; y < size; ++y) {
        const int row = size - 1 - y;  // stored bottom-up
        for (int x = 0; x < size; ++x) {
            // Two pixels share a byte, the left one in the high half: 0x7f gives 7 for the even x
            // and 15 for the odd one.
            const uchar pair = uchar(ico[colours + row * colourRow + x / 2]);
            image.indices.push_back(x % 2 ? pair & 0x0f : pair >> 4);
            // One bit a pixel, leftmost in the highest bit, and a set bit means transparent. For x
            // = 10 this tests 0x20 in the row's second byte.
            image.transparent.push_back(uchar(ico[mask + row * maskRow + x / 8]) &
                                        (0x80 >> (x % 8)));
        }
    }
    return image;
}

TEST(CommittedIcon, HoldsA32AndA16Pixel4BitImageWithMasks) {
    const QByteArray ico = readCommitted("keyboard.ico");
    ASSERT_GE(ico.size(), 6 + 2 * 16);
    EXPECT_EQ(u16(ico, 0), 0);
    EXPECT_EQ(u16(ico, 2), 1) << "an icon, not a cursor";
    ASSERT_EQ(u16(ico, 4), 2);
    const int sizes[] = {32, 16};
    for (int entry = 0; entry < 2; ++entry) {
        const IcoImage image = parseEntry(ico, entry);
        // Fixes the order of the entries, large image first, and stops before the pixel checks
        // below if parseEntry returned an empty image.
        ASSERT_EQ(image.size, sizes[entry]);
        std::set<int> used;
        int clear = 0;
        for (size_t i = 0; i < image.indices.size(); ++i) {
            if (image.transparent[i]) {
                ++clear;
                // Windows combines the colours with the background by XOR, so any other index
                // under a set mask bit would alter what shows through.
                EXPECT_EQ(image.indices[i], 0) << "masked pixels must be black to stay clear";
            } else {
                used.insert(image.indices[i]);
            }
        }
        EXPECT_GT(clear, 0) << "a transparent background";
        // Black, silver, grey and white only; grey is the big image's shadow.
        const std::set<int> expected =
            entry == 0 ? std::set<int>{0, 7, 8, 15} : std::set<int>{0, 7, 15};
        // Comparing whole sets works both ways: a stray colour fails, and so does an expected
        // colour that no opaque pixel uses.
        EXPECT_EQ(used, expected) << image.size;
        EXPECT_FALSE(image.transparent[0]) << "the cable reaches the top-left corner";
        EXPECT_EQ(image.indices[0], 0);
    }
}

TEST(CommittedIcon, ReadsInQtWithBothSizesAndTheirTransparency) {
    QImageReader reader(committedPath("keyboard.ico"), "ico");
    ASSERT_EQ(reader.imageCount(), 2) << qPrintable(reader.errorString());
    std::set<int> sizes;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << qPrintable(reader.errorString());
        EXPECT_EQ(image.width(), image.height());
        // The sizes are collected and compared at the end, so this test does not depend on which
        // image comes first.
        sizes.insert(image.width());
        EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << "bottom-left is clear";
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() * 3 / 4)), 255)
            << "the body is opaque";

        // The theme's PNG of the same size shows the same pixels.
        const QString png = committedPath(image.width() == 32 ? "icons/32/keyboard-chart.png"
                                                              : "icons/16/keyboard-chart.png");
        // Both images go to the same format so that their pixel values can be compared directly. A
        // PNG that fails to load stays null and fails the size assertion before any pixel is read.
        const QImage theme = QImage(png).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(theme.size(), image.size()) << qPrintable(png);
        const QImage icon = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb a = icon.pixel(x, y), b = theme.pixel(x, y);
                // Two fully transparent pixels look the same whatever colour is stored beneath, so
                // that colour is not compared.
                if (qAlpha(a) == 0 && qAlpha(b) == 0) continue;
                ASSERT_EQ(a, b) << qPrintable(png) << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

}  // namespace
}  // namespace asset_tests
