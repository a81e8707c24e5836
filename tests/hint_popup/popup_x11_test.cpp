// The real program under Xvfb and openbox: the real pointer on the keys, the hint pop-up
// read back with xwininfo and xprop, the markers and frames looked at in screenshots.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "chart_session.h"
#include "expected_popups.h"
#include "form1_layout.h"
#include "x11_session.h"

using namespace x11test;
using popup_expect::kPopups;
using popup_expect::pixelsOf;

namespace {

// A point of the main window's client area, in pixels.
QPoint middleOfControl(std::string_view name) {
    for (const frt::ControlLayout& row : forms::form1Layout().controls)
        if (row.name == name)
            return QPoint(int((row.left + row.width / 2) / 15),
                          int((row.top + row.height / 2) / 15));
    throw Error("no control " + std::string(name));
}

const QPoint kBarePicture(100, 100);

class HintPopupX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        app = &s.launch(KC_APP);
        main = s.waitForWindow("Вельтона IBM PC", app->pid()).value();
        ASSERT_TRUE(Session::waitFor([&] { return client().width() == s.screenSize().width(); },
                                     "the window maximised"));
        ASSERT_TRUE(s.screenshotWhen(charttest::firstFrameShown, client()));
        ASSERT_TRUE(s.settle());
    }

    QRect client() const { return s.geometry(main).value().rect(); }

    void pointAt(QPoint clientPixel) const {
        const QPoint at = client().topLeft() + clientPixel;
        s.mouseMove(at.x(), at.y()).value();
    }

    // The pop-up's X window: found when it first shows, kept when it is hidden again.
    std::optional<WindowGeometry> popup() {
        if (!popupId) {
            const std::vector<WindowId> mapped = s.windowsOfPid(app->pid()).value();
            for (WindowId w : mapped)
                if (s.isOverrideRedirect(w).value()) popupId = w;
            if (!popupId) return std::nullopt;
        }
        return s.geometry(*popupId).value();
    }
    bool popupShownAt(const QRect& where) {
        const auto g = popup();
        return g && g->viewable() && g->rect() == where;
    }
    bool popupHidden() {
        const auto g = popup();
        return !g || !g->viewable();
    }
    std::string describePopup() {
        const auto g = popup();
        if (!g) return "no pop-up window";
        std::ostringstream out;
        out << g->x << "," << g->y << " " << g->width << "x" << g->height << " " << g->mapState;
        return out.str();
    }

    // A part of the client area once the screen has stopped changing.
    QImage shot(const QRect& part) const {
        const QRect onScreen = part.translated(client().topLeft());
        s.settle(onScreen).value();
        return s.screenshot(onScreen).value();
    }
    // A part of the client area once it shows what the test waits for, or as it is when the
    // wait gives up.
    QImage shotWhen(const QRect& part, const std::function<bool(const QImage&)>& seen) const {
        return s.screenshotWhen(seen, part.translated(client().topLeft())).value();
    }

    Session s;
    Process* app = nullptr;
    WindowId main = 0;
    std::optional<WindowId> popupId;
};

QRect rectOf(const popup_expect::PixelRect& r) {
    return QRect(int(r.x), int(r.y), int(r.width), int(r.height));
}

int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                    std::abs(p.blue() - q.blue()) >
                90)
                ++count;
        }
    return count;
}

bool isRed(QColor c) {
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}
bool isDark(QColor c) {
    return c.red() < 80 && c.green() < 80 && c.blue() < 80;
}

// The two marker circles' boxes, in client pixels.
const QRect kNumLockCircle(936, 120, 49, 49);
const QRect kCapsLockCircle(968, 120, 49, 49);

}  // namespace

TEST_F(HintPopupX11, EachKeyPutsThePopupAtItsOwnPlaceOnTheScreen) {
    for (const popup_expect::Popup& want : kPopups) {
        SCOPED_TRACE(std::string(want.hotspot));
        pointAt(kBarePicture);
        ASSERT_TRUE(Session::waitFor([&] { return popupHidden(); }, "the pop-up hidden"))
            << describePopup();
        pointAt(middleOfControl(want.hotspot));
        // Client-area twips taken as screen twips: the main window's own place plays no part.
        const QRect expected = rectOf(pixelsOf(want));
        EXPECT_TRUE(Session::waitFor([&] { return popupShownAt(expected); }, "the pop-up placed"))
            << "expected " << expected.x() << "," << expected.y() << " " << expected.width() << "x"
            << expected.height() << ", got " << describePopup();
    }

    // Num Lock's, the last shown at the full width, reaches past the right edge and stays.
    pointAt(kBarePicture);
    pointAt(middleOfControl("Label24"));
    ASSERT_TRUE(Session::waitFor(
        [&] { return popupShownAt(rectOf(pixelsOf(popup_expect::popupOf("Label24")))); },
        "the Num Lock pop-up"));
    const WindowGeometry g = *popup();
    EXPECT_GT(g.x + g.width, s.screenSize().width());
    EXPECT_TRUE(g.overrideRedirect);

    // No task-bar entry, and the focus stays in the main window.
    const std::string clients = s.tool({"xprop", "-root", "_NET_CLIENT_LIST"}).value();
    EXPECT_EQ(clients.find(hexId(*popupId)), std::string::npos) << clients;
    EXPECT_NE(clients.find(hexId(main)), std::string::npos) << clients;
    EXPECT_EQ(s.activeWindow().value(), main);
    EXPECT_NE(s.focusedWindow().value(), *popupId);

    // The text is drawn in the pop-up's colours.
    const QRect visible = g.rect().intersected(QRect(QPoint(0, 0), s.screenSize()));
    const auto ink = [](const QImage& hint) {
        int count = 0;
        for (int y = 0; y < hint.height(); ++y)
            for (int x = 0; x < hint.width(); ++x) {
                const QColor c = hint.pixelColor(x, y);
                if (c.green() < 60 && c.red() < 140 && c.blue() < 140 && c.red() > 20) ++count;
            }
        return count;
    };
    const QImage hint =
        s.screenshotWhen([&](const QImage& seen) { return ink(seen) > 100; }, visible).value();
    s.saveScreenshot(s.screenshot().value(), "num-lock-hint").value();
    EXPECT_GT(ink(hint), 100) << "no text in the pop-up";
}

TEST_F(HintPopupX11, BothMarkersAfterAJumpAndFramesDrawnOverTheirLines) {
    const QImage numBefore = shot(kNumLockCircle), capsBefore = shot(kCapsLockCircle);

    // From Num Lock straight to Caps Lock: a warp, no move over the picture between.
    pointAt(middleOfControl("Label24"));
    pointAt(middleOfControl("Label27"));
    ASSERT_TRUE(Session::waitFor(
        [&] { return popupShownAt(rectOf(pixelsOf(popup_expect::popupOf("Label27")))); },
        "the Caps Lock pop-up"))
        << describePopup();
    const auto circleDrawn = [](const QImage& before) {
        return [&before](const QImage& seen) { return differingPixels(seen, before) > 60; };
    };
    EXPECT_GT(differingPixels(shotWhen(kNumLockCircle, circleDrawn(numBefore)), numBefore), 60)
        << "no Num Lock circle";
    EXPECT_GT(differingPixels(shotWhen(kCapsLockCircle, circleDrawn(capsBefore)), capsBefore), 60)
        << "no Caps Lock circle";

    // Where the mode keys' frames will cross the lines: the top of Num Lock's frame
    // (Line1) and the right side of Caps Lock's (Line2).
    const QRect numLockFrameTop(923, 192, 35, 3), capsLockFrameRight(190, 296, 3, 33);
    const QImage lineOnly1 = shot(numLockFrameTop), lineOnly2 = shot(capsLockFrameRight);

    // Tick the mode keys' box with a real click; the pointer gets there without crossing
    // the picture.
    pointAt(middleOfControl("Check6"));
    s.click().value();
    // Framed: none of the line's red left where the frame lies.
    const auto framedOver = [](const QImage& lineOnly) {
        return [&lineOnly](const QImage& seen) {
            for (int y = 0; y < lineOnly.height(); ++y)
                for (int x = 0; x < lineOnly.width(); ++x)
                    if (isRed(lineOnly.pixelColor(x, y)) && !isDark(seen.pixelColor(x, y)))
                        return false;
            return true;
        };
    };
    const QImage framed1 = shotWhen(numLockFrameTop, framedOver(lineOnly1)),
                 framed2 = shotWhen(capsLockFrameRight, framedOver(lineOnly2));
    s.saveScreenshot(s.screenshot(client()).value(), "frames-over-marker-lines").value();
    for (auto [before, after] :
         {std::pair{&lineOnly1, &framed1}, std::pair{&lineOnly2, &framed2}}) {
        int crossed = 0;
        for (int y = 0; y < before->height(); ++y)
            for (int x = 0; x < before->width(); ++x)
                if (isRed(before->pixelColor(x, y))) {
                    ++crossed;
                    EXPECT_TRUE(isDark(after->pixelColor(x, y)))
                        << "line drawn over the frame at " << x << "," << y;
                }
        EXPECT_GT(crossed, 0) << "the line does not cross the frame here";
    }
    // Ticking a box leaves the markers as they were.
    EXPECT_GT(differingPixels(shot(kNumLockCircle), numBefore), 60);
    EXPECT_GT(differingPixels(shot(kCapsLockCircle), capsBefore), 60);

    // The picture hides both markers; the frames stay.
    pointAt(kBarePicture);
    ASSERT_TRUE(Session::waitFor([&] { return popupHidden(); }, "the pop-up hidden"));
    const auto circleGone = [](const QImage& before) {
        return [&before](const QImage& seen) { return differingPixels(seen, before) < 5; };
    };
    EXPECT_LT(differingPixels(shotWhen(kNumLockCircle, circleGone(numBefore)), numBefore), 5);
    EXPECT_LT(differingPixels(shotWhen(kCapsLockCircle, circleGone(capsBefore)), capsBefore), 5);
    EXPECT_GT(differingPixels(shot(numLockFrameTop), lineOnly1), 0);
}

TEST_F(HintPopupX11, MovesOntoThePopupOrOffThePictureChangeNothing) {
    pointAt(kBarePicture);
    const QImage noCircle = shot(kCapsLockCircle);
    pointAt(middleOfControl("Label27"));
    const QRect capsLock = rectOf(pixelsOf(popup_expect::popupOf("Label27")));
    ASSERT_TRUE(Session::waitFor([&] { return popupShownAt(capsLock); }, "the Caps Lock pop-up"));
    shotWhen(kCapsLockCircle,
             [&](const QImage& seen) { return differingPixels(seen, noCircle) > 60; });
    const QImage circle = shot(kCapsLockCircle);

    // The pop-up lies over the left Shift key here: on it, the key underneath gets nothing.
    const QPoint onPopup = capsLock.center();
    const std::vector<std::pair<QPoint, std::string>> places{
        {onPopup, "the pop-up"},
        {QPoint(client().x() + 400, client().y() - 8), "the title bar"},
        {client().topLeft() + middleOfControl("Check6"), "a check box"},
        {client().topLeft() + middleOfControl("Combo1"), "the list"},
        {client().topLeft() + middleOfControl("Label35"), "the description"},
        {client().topLeft() + middleOfControl("Label2"), "the title"},
    };
    for (const auto& [where, what] : places) {
        s.mouseMove(where.x(), where.y()).value();
        ASSERT_TRUE(s.settle());
        EXPECT_TRUE(popupShownAt(capsLock)) << what << ": " << describePopup();
        EXPECT_LT(differingPixels(shot(kCapsLockCircle), circle), 5) << what;
    }
}
