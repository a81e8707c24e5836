// The committed keyboard picture: its file format, its margin and frame, and what lies
// under the hotspots and the lamps.
#include <gtest/gtest.h>

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "committed_assets.h"
#include "keyboard_picture.h"
#include "picture_geometry.h"

namespace keyboard_art {
// Checks the committed picture against the sizes, colours and positions held in keyboard_art. The
// suite loads the image once into a static pointer, and the tests read its pixels through at and
// medianAround; the format test also reads the raw bytes. Positions given in twips go through
// toPicture before a pixel is looked up. This operator prints colours in failure messages and
// stands in the namespace of Rgb so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}
}  // namespace keyboard_art

namespace asset_tests {
namespace {

using keyboard_art::kPictureHeight;
using keyboard_art::kPictureWidth;
using keyboard_art::Rgb;

class CommittedPicture : public ::testing::Test {
  protected:
    // Runs once, before the suite's first test. A file that cannot be loaded leaves a null image,
    // not a null pointer.
    static void SetUpTestSuite() { picture_ = new QImage(committedPath("keyboard.png")); }
    static void TearDownTestSuite() { delete picture_; }

    static Rgb at(int x, int y) {
        const QRgb c = picture_->pixel(x, y);
        return {qRed(c), qGreen(c), qBlue(c)};
    }
    // The middle value of each channel over a small square, so that a stroke of a
    // legend passing through does not decide it.
    static Rgb medianAround(QPointF p, int half = 3) {
        // The default half of 3 takes 7 by 7 pixels, 49 values a channel. The square is not
        // clipped, so the point must lie at least half pixels inside the picture's edges.
        std::array<std::vector<int>, 3> channels;
        for (int y = int(p.y()) - half; y <= int(p.y()) + half; ++y)
            for (int x = int(p.x()) - half; x <= int(p.x()) + half; ++x) {
                const Rgb c = at(x, y);
                channels[0].push_back(c.r);
                channels[1].push_back(c.g);
                channels[2].push_back(c.b);
            }
        // Only the middle element needs its sorted place: index 24 of 49 has 24 values on either
        // side. Channels are handled apart, so the result may be a colour that no single pixel
        // has.
        for (auto& ch : channels)
            std::nth_element(ch.begin(), ch.begin() + ch.size() / 2, ch.end());
        return {channels[0][channels[0].size() / 2], channels[1][channels[1].size() / 2],
                channels[2][channels[2].size() / 2]};
    }
    // The tolerance is inclusive and applies to each channel by itself; 0 demands the exact
    // colour.
    static bool near(Rgb a, Rgb b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    static QImage* picture_;
};
QImage* CommittedPicture::picture_ = nullptr;

TEST_F(CommittedPicture, IsA24BitRgbPngOfTheStatedSize) {
    const QByteArray png = readCommitted("keyboard.png");
    // The fixed start of a PNG: 8 bytes of signature, 4 of length, 4 of chunk name, 13 of IHDR
    // data and 4 of checksum make 33. The data therefore begins at byte 16.
    ASSERT_GE(png.size(), 33);
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    ASSERT_EQ(png.mid(12, 4), "IHDR");
    const auto* ihdr = reinterpret_cast<const uchar*>(png.constData()) + 16;
    // PNG stores its numbers big-endian, unlike the icon format.
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr), quint32(kPictureWidth));
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr + 4), quint32(kPictureHeight));
    EXPECT_EQ(ihdr[8], 8) << "bits per channel";
    EXPECT_EQ(ihdr[9], 2) << "colour type: RGB without alpha";
    EXPECT_FALSE(picture_->isNull());
}

TEST_F(CommittedPicture, HasAWhiteMarginAndAPaleBlueRoundedFrame) {
    const int m = keyboard_art::kMarginWidth, w = kPictureWidth, h = kPictureHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool margin = x < m || y < m || x >= w - m || y >= h - m;
            if (margin && !near(at(x, y), keyboard_art::kMargin, 0)) {
                ADD_FAILURE() << "margin pixel " << x << "," << y << " is " << at(x, y);
                // Stops at the first bad pixel, so a shifted picture gives one message instead of
                // thousands; the frame checks below are then skipped too.
                return;
            }
        }
    // Two points on each side, one on the frame's outermost pixel and one a pixel further in, all
    // well away from the rounded corners. The last column inside the right margin is w - m - 1.
    const QPoint frame[] = {{m, h / 2}, {m + 1, h / 3}, {w - m - 1, h / 2}, {w - m - 2, h / 3},
                            {w / 2, m}, {w / 3, m + 1}, {w / 2, h - m - 1}, {w / 3, h - m - 2}};
    for (QPoint p : frame) {
        const Rgb c = at(p.x(), p.y());
        EXPECT_TRUE(near(c, keyboard_art::kFrame, 12)) << p.x() << "," << p.y() << " " << c;
        // The tolerance above lets each channel drift separately, so the lead of blue over red is
        // checked on its own.
        EXPECT_GT(c.b, c.r + 40) << "pale blue at " << p.x() << "," << p.y();
    }
    // Rounded: where the two straight edges would meet, the margin shows instead.
    for (QPoint corner :
         {QPoint(m, m), QPoint(w - m - 1, m), QPoint(m, h - m - 1), QPoint(w - m - 1, h - m - 1)})
        EXPECT_TRUE(near(at(corner.x(), corner.y()), keyboard_art::kMargin, 16))
            << corner.x() << "," << corner.y();
}

TEST_F(CommittedPicture, ShowsAKeyTopUnderTheMiddleOfEveryHotspot) {
    for (const HotspotKey& pair : kHotspotKeys) {
        const frt::ControlLayout& hotspot = control(pair.hotspot);
        const QPointF middle = keyboard_art::toPicture(hotspot.left + hotspot.width / 2,
                                                       hotspot.top + hotspot.height / 2);
        const Rgb c = medianAround(middle);
        EXPECT_TRUE(near(c, keyboard_art::kKeyFace, 16))
            << pair.hotspot << " (" << pair.key << ") at " << middle.x() << "," << middle.y()
            << " shows " << c;
    }
}

TEST_F(CommittedPicture, NumLockLampIsLitGreenAndTheOthersAreDark) {
    const std::pair<const char*, bool> cases[] = {
        {"NumLock", true}, {"CapsLock", false}, {"ScrollLock", false}};
    for (const auto& [id, lit] : cases) {
        const keyboard_art::IndicatorLight* light = keyboard_art::findLight(id);
        ASSERT_NE(light, nullptr) << id;
        // A half of 1 keeps the sample to the nine pixels at the lamp's centre.
        const Rgb c = medianAround(keyboard_art::toPicture(light->centreX, light->centreY), 1);
        if (lit) {
            EXPECT_GT(c.g, 150) << id << " " << c;
            // Brightness alone would also accept white: (255,255,255) passes the check above but
            // fails this one, while (60,200,80) passes all three.
            EXPECT_GT(c.g, c.r + 60) << id << " " << c;
            EXPECT_GT(c.g, c.b + 60) << id << " " << c;
        } else {
            // The brightest channel is tested, so a dark lamp may not glow in any colour.
            EXPECT_LT(std::max({c.r, c.g, c.b}), 90) << id << " " << c;
        }
    }
}

}  // namespace
}  // namespace asset_tests
