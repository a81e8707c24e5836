// The main window as start-up leaves it, before the user has done anything.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <array>

#include "combinations.h"
#include "form_driver.h"

namespace {

// The pointers go into the form, so they are valid only while it lives. Callers rely on the order:
// box k + 1 lies further down the window than box k.
std::array<frt::CheckBox*, 7> checkBoxes(forms::Form1& form) {
    return {&form.Check1, &form.Check2, &form.Check3, &form.Check4,
            &form.Check5, &form.Check6, &form.Check7};
}

// The expected names come to 4 + 35 + 23 + 7 = 69. A set drops duplicates, so the separate size
// check is what catches two controls sharing a name.
TEST(Form1AfterLoad, HoldsAllSixtyNineControlsWithThePictureAtTheBottom) {
    auto form = kctest::openForm1();
    QSet<QString> expected{"Combo1", "Image2", "Line1", "Line2"};
    for (int k = 1; k <= 35; ++k) expected.insert(QStringLiteral("Label%1").arg(k));
    for (int k = 1; k <= 23; ++k) expected.insert(QStringLiteral("Shape%1").arg(k));
    for (int k = 1; k <= 7; ++k) expected.insert(QStringLiteral("Check%1").arg(k));
    QSet<QString> names;
    for (const auto& control : form->controls()) names.insert(control->name());
    EXPECT_EQ(form->controls().size(), 69u);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(form->controls().back()->name(), "Image2");
}

TEST(Form1AfterLoad, LoadHidesEveryFrameAndMarkerAndFillsTheList) {
    auto form = kctest::openForm1();
    for (const auto& control : form->controls()) {
        if (control->kind() == frt::Kind::Shape || control->kind() == frt::Kind::Line) {
            EXPECT_FALSE(control->visible()) << control->name().toStdString();
        }
    }
    // Stops the test here on a wrong count, so the loop below never asks for an entry the list
    // lacks.
    ASSERT_EQ(form->Combo1.listCount(), 7);
    for (int k = 0; k < 7; ++k)  // appended in order, never sorted
        EXPECT_EQ(form->Combo1.list(k).toStdString(), forms::kCombinations[k].entry);
    EXPECT_EQ(form->Combo1.listIndex(), 0);
    EXPECT_EQ(form->Combo1.text(), "CTRL + ALT + DEL ");
    EXPECT_EQ(form->Label35.caption(), "Открыть Диспетчер программ и снять зависшую программу");
    for (const frt::CheckBox* box : checkBoxes(*form)) EXPECT_EQ(box->value(), 0);
}

TEST(Form1AfterLoad, OnlyTheMainWindowExistsAndCheck1HasTheFocus) {
    auto form = kctest::openForm1();
    EXPECT_FALSE(form->Form2.exists());
    int shown = 0;
    // topLevelWidgets() also returns hidden windows, so only the visible ones are counted.
    for (QWidget* widget : QApplication::topLevelWidgets()) shown += widget->isVisible();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(form->window().windowState() & Qt::WindowMaximized);
    // Asks the window for its own focus child, which does not depend on the window being the
    // active one.
    EXPECT_EQ(form->window().focusWidget(), form->Check1.widget());
}

TEST(Form1AfterLoad, TheLowerOfTwoOverlappingCheckBoxesLiesOnTop) {
    auto form = kctest::openForm1();
    // childAt() finds nothing outside the window's rectangle, so the window must reach below the
    // last check box.
    form->window().resize(1300, 1000);  // offscreen has no maximised size
    const auto boxes = checkBoxes(*form);
    // Check1 ends at 8895 twips, Check2 starts at 8880: pixel row 592 holds both.
    for (std::size_t k = 0; k + 1 < boxes.size(); ++k) {
        const QRect upper = boxes[k]->widget()->geometry();
        const QRect lower = boxes[k + 1]->widget()->geometry();
        ASSERT_TRUE(upper.intersects(lower)) << k;
        // The middle column of the upper box and the first row of the lower one: for Check1 and
        // Check2 that is row 592, where childAt() must return Check2.
        const QPoint shared(upper.center().x(), lower.top());
        EXPECT_EQ(form->window().childAt(shared), boxes[k + 1]->widget()) << k;
    }
}

TEST(Form1AfterLoad, ThePictureShowsWithNothingDrawnOnIt) {
    auto form = kctest::openForm1();
    const QRect area = form->Image2.pixelRect();
    ASSERT_EQ(area, QRect(96, 96, 1025, 369));
    form->window().resize(1300, 1000);
    // Both images get the same pixel format, so the comparison below sees only colour differences.
    const QImage shot = form->window().grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = QImage(":/keyboard.png")
                               .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), picture.size());
    int different = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor a = shot.pixelColor(x, y), b = picture.pixelColor(x, y);
            // The sum is taken before the comparison, so each pixel adds 0 or 1: channel
            // differences of 20, 20 and 8 make 48 and pass, while 20, 20 and 9 make 49 and count
            // as different.
            different += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                             std::abs(a.blue() - b.blue()) >
                         48;
        }
    EXPECT_EQ(different, 0);
}

}  // namespace
