// A long random session on the main window, delivered through the window system's path
// (the top-level window routes each event to the widget under the point): pointer moves
// all over the client area, clicks and Space on the check boxes, choices, arrow keys,
// typing and pasting in the combination list. After every event the chart must be in a
// state a person could see: markers whole, the pop-up where the pointer says, frames
// matching their boxes, the list and its description intact.
//
// KC_SOAK_SEED and KC_SOAK_EVENTS override the seed and the number of events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "combinations.h"
#include "form_driver.h"
#include "hint_texts.h"
#include "hotspots.h"

namespace {

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const qulonglong parsed = value.toULongLong(&ok);
    return ok ? parsed : fallback;
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A control's stored rectangle in pixels. Every stored edge is a multiple of 15 twips.
QRect pixelsOf(const frt::Control& control) {
    return QRect(int(control.left() / 15), int(control.top() / 15), int(control.width() / 15),
                 int(control.height() / 15));
}

const std::array<frt::Twips, 6> kPopupWidths{5490, 5000, 5050, 5200, 1200, 4850};

class Soak {
  public:
    Soak(std::uint64_t seed) : random_(seed), form_(kctest::openForm1()) {
        // Large enough for the whole layout, as on a 1280 x 1024 screen.
        form_->window().showNormal();
        form_->window().setGeometry(0, 0, 1280, 1000);
        QCoreApplication::processEvents();
        window_ = form_->window().windowHandle();
        combo_ = static_cast<QComboBox*>(form_->Combo1.widget());

        for (const forms::Hotspot& row : forms::hotspotTable())
            hotspots_.push_back({pixelsOf(form_->control<frt::Label>(row.control)),
                                 utf8(forms::hintText(row.control))});
        for (std::size_t a = 0; a < hotspots_.size(); ++a)
            for (std::size_t b = a + 1; b < hotspots_.size(); ++b)
                if (hotspots_[a].rect.intersects(hotspots_[b].rect))
                    overlaps_.push_back(hotspots_[a].rect.intersected(hotspots_[b].rect));
        picture_ = pixelsOf(form_->Image2);
        learnGroups();
        for (const forms::Combination& combination : forms::kCombinations) {
            entries_.push_back(utf8(combination.entry));
            descriptions_.push_back(utf8(combination.description));
        }
    }

    std::size_t overlapCount() const { return overlaps_.size(); }
    std::size_t framesInGroups() const {
        std::size_t count = 0;
        for (const auto& frames : frames_) count += frames.size();
        return count;
    }

    // One random event and the checks after it; false once a check has failed.
    bool step(long index) {
        what_ = {};
        const int kind = uniform(0, 99);
        if (kind < 30)
            pointerAt(pointIn(hotspots_[uniform(0, int(hotspots_.size()) - 1)].rect));
        else if (kind < 40)
            pointerAt(pointIn(overlaps_[uniform(0, int(overlaps_.size()) - 1)]));
        else if (kind < 58)
            pointerAt(pointIn(picture_));
        else if (kind < 70)
            pointerAt(pointIn(form_->window().rect()));
        else if (kind < 76)
            clickBox();
        else if (kind < 80)
            spaceOnBox();
        else if (kind < 86)
            arrowKey();
        else if (kind < 88)
            choose();
        else if (kind < 94)
            type();
        else if (kind < 97)
            paste();
        else
            editingKey();
        return check(index);
    }

  private:
    struct Hotspot {
        QRect rect;
        QString hint;
    };

    // Which frames each box shows, as the program itself answers a tick and an untick;
    // from then on the boxes and their frames must keep agreeing, whatever comes.
    void learnGroups() {
        for (int k = 1; k <= 7; ++k) {
            frt::CheckBox& box = form_->control<frt::CheckBox>("Check" + std::to_string(k));
            boxes_.push_back(&box);
            QTest::keyClick(box.widget(), Qt::Key_Space);
            std::vector<const frt::Shape*> frames;
            for (const auto& control : form_->controls())
                if (auto* shape = dynamic_cast<const frt::Shape*>(control.get());
                    shape && shape->visible() && shape != &form_->Shape1 && shape != &form_->Shape2)
                    frames.push_back(shape);
            QTest::keyClick(box.widget(), Qt::Key_Space);
            frames_.push_back(std::move(frames));
        }
    }

    int uniform(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    QPoint pointIn(const QRect& rect) {
        return {uniform(rect.left(), rect.right()), uniform(rect.top(), rect.bottom())};
    }

    // The topmost hotspot under a pixel: the one with the higher number.
    const Hotspot* hotspotAt(QPoint pixel) const {
        for (auto it = hotspots_.rbegin(); it != hotspots_.rend(); ++it)
            if (it->rect.contains(pixel)) return &*it;
        return nullptr;
    }

    void pointerAt(QPoint pixel) {
        if (pixel.isNull()) pixel = {0, 1};  // QTest reads (0, 0) as "the middle"
        what_ = "move to " + std::to_string(pixel.x()) + "," + std::to_string(pixel.y());
        QTest::mouseMove(window_, pixel);
        if (const Hotspot* hotspot = hotspotAt(pixel))
            lastHint_ = hotspot->hint;
        else if (picture_.contains(pixel))
            lastHint_.reset();
        // Anywhere else no handler runs and the pop-up stays as it was.
    }

    void clickBox() {
        const int k = uniform(0, 6);
        const QRect rect = pixelsOf(*boxes_[k]);
        // Half the clicks on the tick square, which certainly toggles; the rest anywhere
        // in the box, the strips it shares with its neighbours included.
        const bool onTick = uniform(0, 1) == 0;
        const QPoint pixel = onTick ? QPoint(rect.left() + 8, rect.center().y())
                                    : pointIn(rect.adjusted(0, -1, 0, 1));
        what_ = "click at " + std::to_string(pixel.x()) + "," + std::to_string(pixel.y());
        std::array<std::int16_t, 7> before{};
        for (int i = 0; i < 7; ++i) before[i] = boxes_[i]->value();
        QTest::mouseClick(window_, Qt::LeftButton, {}, pixel);
        // Only the box on top at that point may change: the one further down.
        int topmost = -1;
        for (int i = 0; i < 7; ++i)
            if (pixelsOf(*boxes_[i]).contains(pixel)) topmost = i;
        for (int i = 0; i < 7; ++i)
            if (i != topmost && boxes_[i]->value() != before[i])
                fail("Check" + std::to_string(i + 1) + " changed, not the box on top");
        if (onTick && boxes_[k]->value() == before[k])
            fail("a click on the tick square of Check" + std::to_string(k + 1) + " did nothing");
    }

    void spaceOnBox() {
        const int k = uniform(0, 6);
        what_ = "Space on Check" + std::to_string(k + 1);
        QWidget* box = boxes_[k]->widget();
        box->setFocus(Qt::TabFocusReason);
        const std::int16_t before = boxes_[k]->value();
        QTest::keyClick(box, Qt::Key_Space);
        if (boxes_[k]->value() == before) fail("Space did not toggle the box");
    }

    void expectChosen(int index) {
        if (form_->Combo1.listIndex() != index)
            fail("ListIndex " + std::to_string(form_->Combo1.listIndex()) + ", expected " +
                 std::to_string(index));
        else if (form_->Label35.caption() != descriptions_[index])
            fail("the description box does not show description " + std::to_string(index));
        else if (form_->Combo1.text() != entries_[index])
            fail("the field does not show entry " + std::to_string(index));
    }

    void arrowKey() {
        const bool down = uniform(0, 1) == 0;
        what_ = down ? "Down in Combo1" : "Up in Combo1";
        combo_->setFocus(Qt::TabFocusReason);
        const int from = combo_->currentIndex();
        const QString caption = form_->Label35.caption();
        QTest::keyClick(combo_, down ? Qt::Key_Down : Qt::Key_Up);
        const int to = std::clamp(from + (down ? 1 : -1), 0, 6);
        if (to != from)
            expectChosen(to);
        else if (form_->Label35.caption() != caption)
            fail("an arrow key at the end of the list changed the description");
    }

    void choose() {
        const int k = uniform(0, 6);
        what_ = "choose entry " + std::to_string(k) + " in the dropped-down list";
        combo_->showPopup();
        QAbstractItemView* view = combo_->view();
        view->setCurrentIndex(combo_->model()->index(k, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (view->isVisible()) fail("the list stayed dropped down");
        expectChosen(k);
    }

    QString randomText() {
        static const QString kAlphabet =
            QStringLiteral("abcXYZ +-Сброс ждущий CTRL ALT DEL 0123456789,./()");
        QString text;
        for (int n = uniform(1, 12); n > 0; --n)
            text += kAlphabet[uniform(0, int(kAlphabet.size()) - 1)];
        return text;
    }

    void expectEditedField(const QString& caption) {
        if (form_->Combo1.listIndex() != -1) fail("ListIndex is not -1 after editing the field");
        if (form_->Label35.caption() != caption) fail("editing the field changed the description");
    }

    void type() {
        const QString text = randomText();
        what_ = "type \"" + text.toStdString() + "\" into Combo1";
        const QString caption = form_->Label35.caption();
        for (QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, combo_->lineEdit(), Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
        expectEditedField(caption);
    }

    void paste() {
        const QString text = randomText();
        what_ = "paste \"" + text.toStdString() + "\" into Combo1";
        const QString caption = form_->Label35.caption();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(combo_->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        expectEditedField(caption);
    }

    // Return, Escape, Backspace and Delete in the field: none of them may add an entry.
    void editingKey() {
        static constexpr std::array kKeys{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Backspace,
                                          Qt::Key_Delete, Qt::Key_Home,   Qt::Key_End};
        const Qt::Key key = kKeys[uniform(0, int(kKeys.size()) - 1)];
        what_ = "key " + QKeySequence(key).toString().toStdString() + " in Combo1";
        QTest::keyClick(combo_->lineEdit(), key);
    }

    void fail(const std::string& message) {
        if (failure_.empty()) failure_ = message;
    }

    bool check(long index) {
        if (failure_.empty()) checkInvariants();
        if (failure_.empty()) return true;
        ADD_FAILURE() << "event " << index << " (" << what_ << "): " << failure_;
        return false;
    }

    void checkInvariants() {
        if (!kctest::reportedErrors().isEmpty())
            return fail("run-time error: " + kctest::reportedErrors().join("; ").toStdString());
        if (form_->Shape1.visible() != form_->Line1.visible())
            return fail("Shape1 and Line1 disagree");
        if (form_->Shape2.visible() != form_->Line2.visible())
            return fail("Shape2 and Line2 disagree");

        forms::Form2* popup = form_->Form2.get();
        const bool shown = popup && popup->isShown();
        if (shown != lastHint_.has_value())
            return fail(shown ? "the pop-up shows after a move over the bare picture"
                              : "the pop-up is hidden after a move over a hotspot");
        if (shown && popup->Label1.caption() != *lastHint_)
            return fail("the pop-up shows another key's hint");
        if (popup && std::find(kPopupWidths.begin(), kPopupWidths.end(), popup->width()) ==
                         kPopupWidths.end())
            return fail("pop-up width " + std::to_string(popup->width()));

        for (std::size_t k = 0; k < boxes_.size(); ++k)
            for (const frt::Shape* frame : frames_[k])
                if (frame->visible() != (boxes_[k]->value() == 1))
                    return fail(frame->name().toStdString() + " disagrees with its box");

        if (form_->Combo1.listCount() != 7)
            return fail("the list holds " + std::to_string(form_->Combo1.listCount()) + " entries");
        for (int k = 0; k < 7; ++k)
            if (form_->Combo1.list(k) != entries_[k])
                return fail("entry " + std::to_string(k) + " is not the stored one");
        if (!descriptions_.contains(form_->Label35.caption()))
            return fail("the description box holds \"" + form_->Label35.caption().toStdString() +
                        "\"");
    }

    std::mt19937_64 random_;
    std::unique_ptr<forms::Form1> form_;
    QWindow* window_ = nullptr;
    QComboBox* combo_ = nullptr;
    std::vector<Hotspot> hotspots_;
    std::vector<QRect> overlaps_;
    QRect picture_;
    std::vector<frt::CheckBox*> boxes_;
    std::vector<std::vector<const frt::Shape*>> frames_;
    QStringList entries_, descriptions_;

    std::optional<QString> lastHint_;  // the hint of the last handled pointer event, if a hotspot's
    std::string what_, failure_;
};

// The offscreen platform says so each time the pop-up is shown; a hundred thousand
// events would bury the test's own output.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}

TEST(Soak, RandomEventsKeepTheChartConsistent) {
    qInstallMessageHandler(quietOffscreenWarnings);
    const std::uint64_t seed = fromEnvironment("KC_SOAK_SEED", 20240611);
    const long events = long(fromEnvironment("KC_SOAK_EVENTS", 100000));
    std::printf("soak: seed %llu, %ld events (KC_SOAK_SEED, KC_SOAK_EVENTS)\n",
                static_cast<unsigned long long>(seed), events);
    std::fflush(stdout);

    kctest::clearErrors();
    Soak soak(seed);
    ASSERT_EQ(soak.overlapCount(), 18u);
    ASSERT_EQ(soak.framesInGroups(), 21u);

    constexpr long kWarmUp = 1000;
    long residentAfterWarmUp = 0;
    for (long i = 0; i < events; ++i) {
        ASSERT_TRUE(soak.step(i));
        if (i + 1 == kWarmUp) residentAfterWarmUp = residentKiB();
    }
    if (events <= kWarmUp) return;
    const long growth = residentKiB() - residentAfterWarmUp;
    std::printf("soak: resident memory grew by %ld KiB after event %ld\n", growth, kWarmUp);
    // Address sanitizer keeps freed memory in quarantine, so its figure grows by design;
    // its leak checker answers there instead.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(growth, 2048) << "resident memory grew after the first " << kWarmUp << " events";
#endif
}

}  // namespace
