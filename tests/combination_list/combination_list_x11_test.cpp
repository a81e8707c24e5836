// The combination list in the real chart under Xvfb and openbox: dropped down and clicked
// with the real pointer, moved with the real arrow keys with the list closed and open,
// typed into. What the field and the description box show is read off screenshots and
// compared between ways of choosing.
#include <gtest/gtest.h>

#include <vector>

#include "chart_session.h"
#include "form1_layout.h"
#include "twips.h"

namespace {

QRect placeOf(const char* name) {
    const frt::ControlLayout* row = frt::findControl(forms::form1Layout(), name);
    EXPECT_NE(row, nullptr) << name;
    return row ? frt::toPixelRect(row->left, row->top, row->width, row->height) : QRect();
}

// Pixels of the two images that differ, each colour channel by more than a few levels.
int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                         std::abs(qBlue(p) - qBlue(q)) >
                     60;
        }
    return count;
}

class CombinationListOnScreen : public ::testing::Test {
  protected:
    charttest::ChartSession chart;
    const QRect combo = placeOf("Combo1");
    const QRect box = placeOf("Label35");
    const QRect check1 = placeOf("Check1");
    // The field's text, clear of the caret and the drop-down button.
    const QRect field = combo.adjusted(8, 6, -40, -6);

    QImage boxShot() const { return chart.shot(box); }
    // The box once it shows something other than `before`: what a choice must do.
    QImage boxChangedFrom(const QImage& before) const {
        chart.shotWhen([&](const QImage& seen) { return seen != before; }, box);
        return boxShot();
    }
    // The box once it shows `expected`, or what it shows when the wait gives up.
    QImage boxShowing(const QImage& expected) const {
        return chart.shotWhen([&](const QImage& seen) { return seen == expected; }, box);
    }
    // With the focus moved on from the list to Check1, so that no caret shows in the field.
    QImage fieldShotUnfocused() {
        const QImage before = chart.shot(check1);
        chart.session().key("Tab").value();
        chart.shotWhen([&](const QImage& seen) { return seen != before; }, check1);
        return chart.shot(field);
    }
    // Keys typed into the focused field, once it shows them.
    void typeIntoField(const std::string& keys, const std::string& text) {
        const QImage before = chart.shotNow(field);
        chart.session().key(keys).value();
        chart.session().type(text).value();
        chart.shotWhen([&](const QImage& seen) { return differing(seen, before) > 50; }, field);
        chart.session().key("Return").value();
    }

    std::optional<x11test::WindowGeometry> waitForList() {
        std::optional<x11test::WindowGeometry> list;
        x11test::Session::waitFor(
            [&] { return (list = chart.overrideRedirectWindow()).has_value(); },
            "the dropped-down list")
            .value();
        return list;
    }
    void waitForListClosed() {
        x11test::Session::waitFor([&] { return !chart.overrideRedirectWindow(); },
                                  "the list to close")
            .value();
    }

    void chooseByMouse(int k) {
        chart.clickAt(QPoint(combo.right() - 8, combo.center().y()));  // the arrow button
        const auto list = waitForList();
        const QRect rows = list->rect().translated(-chart.clientArea().topLeft());
        chart.clickAt(QPoint(rows.center().x(), rows.top() + (2 * k + 1) * rows.height() / 14));
        waitForListClosed();
    }
};

TEST_F(CombinationListOnScreen, ChoosingByMouseAndByKeysShowsEachDescriptionAndTypingNone) {
    const QImage startBox = boxShot(), startField = chart.shot(field);  // Check1 has the focus

    std::vector<QImage> boxes, fields;
    for (int k = 0; k < 7; ++k) {
        chooseByMouse(k);
        // The first entry is already chosen at start-up: nothing changes.
        boxes.push_back(k == 0 ? boxShot() : boxChangedFrom(boxes.back()));
        fields.push_back(fieldShotUnfocused());
        if (k == 4) chart.save(chart.shot(), "longest-description-chosen");
    }
    // Seven different descriptions; the first is what the window opened with.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b) {
            EXPECT_GT(differing(boxes[a], boxes[b]), 0) << a << " and " << b;
            EXPECT_GT(differing(fields[a], fields[b]), 0) << a << " and " << b;
        }
    EXPECT_EQ(differing(startBox, boxes[0]), 0);
    EXPECT_EQ(differing(startField, fields[0]), 0);

    // The same entry again: nothing changes.
    chooseByMouse(6);
    EXPECT_EQ(differing(boxShot(), boxes[6]), 0);
    EXPECT_EQ(differing(fieldShotUnfocused(), fields[6]), 0);

    // The arrow keys in the focused list show each description at once.
    chart.session().key("shift+Tab").value();
    for (int k = 5; k >= 0; --k) {
        chart.session().key("Up").value();
        EXPECT_EQ(differing(boxShowing(boxes[k]), boxes[k]), 0) << k;
    }
    for (int k = 1; k <= 3; ++k) {
        chart.session().key("Down").value();
        EXPECT_EQ(differing(boxShowing(boxes[k]), boxes[k]), 0) << k;
    }

    // Typing, Enter, an entry's own text, leaving the field: the box keeps description 3.
    typeIntoField("ctrl+a", "abc");
    EXPECT_EQ(differing(boxShot(), boxes[3]), 0);
    typeIntoField("ctrl+a", "RESET");
    EXPECT_EQ(differing(boxShot(), boxes[3]), 0);
    chart.session().key("Tab").value();
    EXPECT_EQ(differing(boxShot(), boxes[3]), 0);
    chart.save(chart.shot(), "after-typing");

    // A later choice works as usual.
    chooseByMouse(5);
    EXPECT_EQ(differing(boxShowing(boxes[5]), boxes[5]), 0);
    EXPECT_EQ(differing(fieldShotUnfocused(), fields[5]), 0);

    // Dropped down from the keyboard, the list takes the arrow keys as choices too: the
    // box shows each description at once wherever the list leaves it in sight.
    chart.moveTo(placeOf("Label2").center());  // the list must not open under the pointer
    chart.session().key("shift+Tab F4").value();
    const QRect list = waitForList()->rect().translated(-chart.clientArea().topLeft());
    const QRect covered = list.translated(-box.topLeft());
    const auto besideTheList = [&](const QImage& image) {
        QImage visible = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < visible.height(); ++y)
            for (int x = 0; x < visible.width(); ++x)
                if (covered.contains(x, y)) visible.setPixel(x, y, 0);
        return visible;
    };
    ASSERT_GT(differing(besideTheList(boxes[5]), besideTheList(boxes[6])), 0)
        << "nothing of the box in sight";
    for (auto [key, k] : {std::pair{"Down", 6}, {"Up", 5}, {"Up", 4}, {"Up", 3}}) {
        SCOPED_TRACE(k);
        chart.session().key(key).value();
        const QImage seen = chart.shotWhen(
            [&](const QImage& s) { return besideTheList(s) == besideTheList(boxes[k]); }, box);
        EXPECT_EQ(differing(besideTheList(seen), besideTheList(boxes[k])), 0);
        EXPECT_TRUE(chart.overrideRedirectWindow()) << "the list stays dropped down";
    }
    chart.save(chart.shotNow(), "dropped-list-moved-by-keys");

    // The pointer over the open list only highlights.
    chart.moveTo(QPoint(list.center().x(), list.top() + list.height() / 14));
    EXPECT_EQ(differing(besideTheList(boxShot()), besideTheList(boxes[3])), 0);

    // Escape closes the list and keeps what the arrows chose.
    chart.session().key("Escape").value();
    waitForListClosed();
    EXPECT_EQ(differing(boxShowing(boxes[3]), boxes[3]), 0);
    EXPECT_EQ(differing(fieldShotUnfocused(), fields[3]), 0);
}

}  // namespace
