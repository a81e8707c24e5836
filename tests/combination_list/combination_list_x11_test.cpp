// The combination list in the real chart under Xvfb and openbox: dropped down and clicked
// with the real pointer, moved with the real arrow keys, typed into. What the field and
// the description box show is read off screenshots and compared between ways of choosing.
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

class CombinationListOnScreen : public ::testing::Test {
  protected:
    charttest::ChartSession chart;
    const QRect combo = placeOf("Combo1");
    const QRect box = placeOf("Label35");
    // The field's text, clear of the caret and the drop-down button.
    const QRect field = combo.adjusted(8, 6, -40, -6);

    QImage boxShot() const { return chart.shot(box); }
    // With the focus moved on to Check1, so that no blinking caret shows in the field.
    QImage fieldShotUnfocused() {
        chart.session().key("Tab").value();
        return chart.shot(field);
    }

    void chooseByMouse(int k) {
        chart.clickAt(QPoint(combo.right() - 8, combo.center().y()));  // the arrow button
        std::optional<x11test::WindowGeometry> list;
        x11test::Session::waitFor(
            [&] { return (list = chart.overrideRedirectWindow()).has_value(); },
            "the dropped-down list")
            .value();
        chart.session().settle(list->rect()).value();
        const QRect rows = list->rect().translated(-chart.clientArea().topLeft());
        chart.clickAt(QPoint(rows.center().x(), rows.top() + (2 * k + 1) * rows.height() / 14));
        x11test::Session::waitFor([&] { return !chart.overrideRedirectWindow(); },
                                  "the list to close")
            .value();
    }
};

TEST_F(CombinationListOnScreen, ChoosingByMouseAndByKeysShowsEachDescriptionAndTypingNone) {
    const QImage startBox = boxShot(), startField = chart.shot(field);  // Check1 has the focus

    std::vector<QImage> boxes, fields;
    for (int k = 0; k < 7; ++k) {
        chooseByMouse(k);
        boxes.push_back(boxShot());
        fields.push_back(fieldShotUnfocused());
        if (k == 4) chart.save(chart.shot(), "longest-description-chosen");
    }
    // Seven different descriptions; the first is what the window opened with.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b) {
            EXPECT_NE(boxes[a], boxes[b]) << a << " and " << b;
            EXPECT_NE(fields[a], fields[b]) << a << " and " << b;
        }
    EXPECT_EQ(startBox, boxes[0]);
    EXPECT_EQ(startField, fields[0]);

    // The same entry again: nothing changes.
    chooseByMouse(6);
    EXPECT_EQ(boxShot(), boxes[6]);
    EXPECT_EQ(fieldShotUnfocused(), fields[6]);

    // The arrow keys in the focused list show each description at once.
    chart.session().key("shift+Tab").value();
    for (int k = 5; k >= 0; --k) {
        chart.session().key("Up").value();
        EXPECT_EQ(boxShot(), boxes[k]) << k;
    }
    for (int k = 1; k <= 3; ++k) {
        chart.session().key("Down").value();
        EXPECT_EQ(boxShot(), boxes[k]) << k;
    }

    // Typing, Enter, an entry's own text, leaving the field: the box keeps description 3.
    chart.session().key("ctrl+a").value();
    chart.session().type("abc").value();
    chart.session().key("Return").value();
    EXPECT_EQ(boxShot(), boxes[3]);
    chart.session().key("ctrl+a").value();
    chart.session().type("RESET").value();
    chart.session().key("Return").value();
    EXPECT_EQ(boxShot(), boxes[3]);
    chart.session().key("Tab").value();
    EXPECT_EQ(boxShot(), boxes[3]);
    chart.save(chart.shot(), "after-typing");

    // A later choice works as usual.
    chooseByMouse(5);
    EXPECT_EQ(boxShot(), boxes[5]);
    EXPECT_EQ(fieldShotUnfocused(), fields[5]);
}

}  // namespace
