// What the offscreen tests of the pop-up share: a fresh main window per test, the
// pointer moves a user makes, and the pop-up's and markers' state in one comparable value.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "form_driver.h"
#include "hint_texts.h"

namespace popup_test {

inline QString hintOf(std::string_view hotspot) {
    const std::string_view text = forms::hintText(hotspot);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Everything a handler may leave behind on the pop-up and the markers.
struct Snapshot {
    bool exists = false;
    QString caption;
    float top = 0, left = 0, width = 0, height = 0;
    bool shown = false;
    std::array<bool, 4> markers{};  // Shape1, Line1, Shape2, Line2
    bool operator==(const Snapshot&) const = default;
};

inline void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "{exists " << s.exists << ", \"" << s.caption.toStdString() << "\", top " << s.top
         << ", left " << s.left << ", width " << s.width << ", height " << s.height << ", shown "
         << s.shown << ", markers " << s.markers[0] << s.markers[1] << s.markers[2] << s.markers[3]
         << "}";
}

inline Snapshot snapshot(const forms::Form1& form) {
    Snapshot s;
    s.markers = {form.Shape1.visible(), form.Line1.visible(), form.Shape2.visible(),
                 form.Line2.visible()};
    // Read through get(): looking must not create the pop-up.
    if (const forms::Form2* popup = form.Form2.get()) {
        s.exists = true;
        s.caption = popup->Label1.caption();
        s.top = popup->top();
        s.left = popup->left();
        s.width = popup->width();
        s.height = popup->height();
        s.shown = popup->isShown();
    }
    return s;
}

inline constexpr std::array<bool, 4> kNoMarker{false, false, false, false};
inline constexpr std::array<bool, 4> kNumLockMarker{true, true, false, false};
inline constexpr std::array<bool, 4> kCapsLockMarker{false, false, true, true};
inline constexpr std::array<bool, 4> kBothMarkers{true, true, true, true};

// Records what the pop-up looked like at each event its window receives, from the
// moment the window is made: the caption and place it is first shown and drawn with.
class PopupWatcher : public QObject {
  public:
    struct Seen {
        QEvent::Type type;
        Snapshot state;
        QRect pixels;
    };

    explicit PopupWatcher(const forms::Form1& form) : form_(form) {
        qApp->installEventFilter(this);
    }
    ~PopupWatcher() override { qApp->removeEventFilter(this); }

    std::vector<Seen> seen;

    const Seen* first(QEvent::Type type) const {
        for (const Seen& s : seen)
            if (s.type == type) return &s;
        return nullptr;
    }
    // Lets the event loop run until the pop-up has been drawn (or two seconds pass).
    const Seen* waitForPaint() {
        QElapsedTimer clock;
        clock.start();
        while (!first(QEvent::Paint) && clock.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return first(QEvent::Paint);
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(object);
        if (window && window->isWindow() && object->objectName() == QLatin1String("Form2"))
            seen.push_back({event->type(), snapshot(form_), window->geometry()});
        return false;
    }

  private:
    const forms::Form1& form_;
};

class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override { form = kctest::openForm1(); }
    void TearDown() override {
        if (!errorsExpected) {
            EXPECT_TRUE(kctest::reportedErrors().isEmpty())
                << kctest::reportedErrors().join('\n').toStdString();
        }
        kctest::clearErrors();
    }

    frt::Label& hotspot(std::string_view name) const { return form->control<frt::Label>(name); }

    // The pointer on the middle of a hotspot, or on any point in twips.
    void pointAt(std::string_view name) const {
        const QPointF middle = kctest::middleOf(hotspot(name));
        kctest::moveTo(*form, float(middle.x()), float(middle.y()));
    }
    void pointAt(float x, float y) const { kctest::moveTo(*form, x, y); }

    // A corner of the picture that no hotspot covers.
    void pointAtPicture() const { kctest::moveTo(*form, 1500, 1500); }

    Snapshot state() const { return snapshot(*form); }

    std::unique_ptr<forms::Form1> form;
    bool errorsExpected = false;
};

}  // namespace popup_test
