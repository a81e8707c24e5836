// The real chart in a private X session: started, maximised, with its client area known,
// and the pointer and screenshots given in client-area pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "x11_session.h"

namespace charttest {

class ChartSession {
  public:
    ChartSession() : app_(session_.launch(KC_APP)) {
        window_ = session_.waitForWindow("Вельтона IBM PC", app_.pid()).value();
        // Opened maximised: wait until openbox has given it the whole screen's width.
        session_
            .waitFor([&] { return clientArea().width() == session_.screenSize().width(); },
                     "the maximised main window")
            .value();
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
