// The real chart in a private X session, for the real-window tests of every part: started,
// maximised, with its client area known, and the pointer and screenshots in client pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "x11_session.h"

namespace charttest {

// Whether a screenshot of the client area shows the chart's first frame. It is drawn in one
// go, the picture decoded before it: once the title shows in its dark red, everything does.
inline bool firstFrameShown(const QImage& client) {
    const QRect title(128, 24, 609, 57);  // Label2
    int red = 0;
    for (int y = title.top(); y <= title.bottom() && y < client.height(); ++y)
        for (int x = title.left(); x <= title.right() && x < client.width(); ++x) {
            const QColor c = client.pixelColor(x, y);
            red += std::abs(c.red() - 192) + c.green() + c.blue() <= 40;
        }
    return red > 500;
}

class ChartSession {
  public:
    ChartSession() : app_(session_.launch(KC_APP)) {
        window_ = session_.waitForWindow("Вельтона IBM PC", app_.pid()).value();
        // Opened maximised: wait until openbox has given it the whole screen's width.
        session_
            .waitFor([&] { return clientArea().width() == session_.screenSize().width(); },
                     "the maximised main window")
            .value();
        shotWhen(firstFrameShown);
        session_.settle().value();
    }

    x11test::Session& session() { return session_; }
    x11test::Process& app() { return app_; }

    QRect clientArea() const { return session_.geometry(window_).value().rect(); }

    void moveTo(QPoint client) const {
        const QRect area = clientArea();
        const QPoint target = area.topLeft() + client;
        session_.mouseMove(target.x(), target.y()).value();
    }
    void clickAt(QPoint client) const {
        moveTo(client);
        session_.click().value();
    }

    // The client area, or a part of it, once the screen has stopped changing.
    QImage shot(std::optional<QRect> part = std::nullopt) const {
        const QRect area = clientArea();
        const QRect wanted = part ? part->translated(area.topLeft()) : area;
        session_.settle(wanted).value();
        return session_.screenshot(wanted).value().convertToFormat(QImage::Format_RGB32);
    }

    // The client area, or a part of it, as it is now, for a part that never settles, such
    // as a focused field with its blinking caret.
    QImage shotNow(std::optional<QRect> part = std::nullopt) const {
        return shotWhen([](const QImage&) { return true; }, part);
    }

    // The client area, or a part of it, once it shows what the test waits for, or as it is
    // when the wait gives up.
    QImage shotWhen(const std::function<bool(const QImage&)>& seen,
                    std::optional<QRect> part = std::nullopt) const {
        const QRect area = clientArea();
        const QRect wanted = part ? part->translated(area.topLeft()) : area;
        return session_.screenshotWhen(seen, wanted).value();
    }

    // The pop-up-like windows of the program (the hint, a dropped-down list) now mapped.
    std::optional<x11test::WindowGeometry> overrideRedirectWindow() const {
        const std::vector<x11test::WindowId> windows = session_.windowsOfPid(app_.pid()).value();
        for (x11test::WindowId w : windows) {
            const auto g = session_.geometry(w);
            if (g && g->overrideRedirect && g->viewable()) return *g;
        }
        return std::nullopt;
    }

    void save(const QImage& image, const std::string& name) const {
        session_.saveScreenshot(image, name).value();
    }

  private:
    x11test::Session session_;
    x11test::Process& app_;
    x11test::WindowId window_ = 0;
};

}  // namespace charttest
