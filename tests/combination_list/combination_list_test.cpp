// The combination list and its description box, driven on the offscreen platform as the
// pointer and the keyboard drive them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <vector>

#include "form_driver.h"

namespace {

// Lengths tell the seven texts apart; description k is known by its length alone.
constexpr int kEntryLength[7] = {17, 5, 11, 12, 5, 7, 5};
constexpr int kDescriptionLength[7] = {53, 51, 48, 60, 180, 128, 28};

bool isCyrillic(QChar c) {
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
}
bool isLatinLetter(QChar c) {
    return c.unicode() < 0x80 && c.isLetter();
}

// The whole client area as the window draws it, its widgets included; the offscreen
// screen is smaller than the layout, so the window itself cannot hold all of it.
QImage clientArea(const frt::Form& form) {
    QImage image(1280, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    form.paintClientArea(painter, image.rect());
    for (const auto& control : form.controls())
        if (auto* widget = dynamic_cast<const frt::WidgetControl*>(control.get()))
            painter.drawPixmap(widget->widget()->geometry().topLeft(), widget->widget()->grab());
    return image;
}

class CombinationList : public ::testing::Test {
  protected:
    void SetUp() override {
        kctest::clearErrors();
        // A popup ignores a release that follows its opening too closely.
        QApplication::setDoubleClickInterval(20);
        form = kctest::openForm1();
        combo = qobject_cast<QComboBox*>(form->Combo1.widget());
        ASSERT_NE(combo, nullptr);
        // The descriptions as the box shows them, found by choosing each entry once.
        for (int k = 0; k < 7; ++k) {
            chooseByMouse(k);
            descriptions.push_back(form->Label35.caption());
        }
        chooseByMouse(0);
    }
    void TearDown() override { EXPECT_TRUE(kctest::reportedErrors().isEmpty()); }

    // Drops the list down and clicks entry k in it.
    void chooseByMouse(int k) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible());
        QTest::qWait(40);
        const QPoint at = view->visualRect(view->model()->index(k, 0)).center();
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        ASSERT_FALSE(view->isVisible());
    }

    void focusField() {
        combo->setFocus(Qt::TabFocusReason);
        combo->lineEdit()->selectAll();
    }

    // Field, selection, box and list as they stand.
    void expectChosen(int k) {
        EXPECT_EQ(form->Combo1.listIndex(), k);
        EXPECT_EQ(form->Combo1.text(), form->Combo1.list(k));
        EXPECT_EQ(form->Label35.caption().size(), kDescriptionLength[k]);
        EXPECT_EQ(form->Combo1.listCount(), 7);
    }

    std::unique_ptr<forms::Form1> form;
    QComboBox* combo = nullptr;
    std::vector<QString> descriptions;
};

TEST(CombinationListStartUp, OpensOnTheFirstEntryWithItsDescription) {
    kctest::clearErrors();
    auto form = kctest::openForm1();
    EXPECT_EQ(form->Combo1.listCount(), 7);
    EXPECT_EQ(form->Combo1.listIndex(), 0);
    EXPECT_EQ(form->Combo1.text(), QStringLiteral("CTRL + ALT + DEL "));
    EXPECT_EQ(form->Combo1.text().size(), 17);
    EXPECT_EQ(form->Label35.caption(),
              QStringLiteral("Открыть Диспетчер программ и снять зависшую программу"));
    // The stored texts never reach the screen: the window first paints what Load left.
    EXPECT_NE(form->Label35.caption(), QStringLiteral("Label35"));
    for (int k = 0; k < 7; ++k) EXPECT_NE(form->Combo1.list(k), QStringLiteral("Combo1"));
    EXPECT_TRUE(kctest::reportedErrors().isEmpty());
}

// Look-alike letters are told apart only by code point.
TEST_F(CombinationList, TextsHoldTheirLettersCodePointByCodePoint) {
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const QString entry = form->Combo1.list(k);
        const QString& description = descriptions[k];
        ASSERT_EQ(entry.size(), kEntryLength[k]);
        ASSERT_EQ(description.size(), kDescriptionLength[k]);

        for (int i = 0; i < entry.size(); ++i) {
            const QChar c = entry[i];
            if (k == 3 && i == 8) {
                EXPECT_EQ(c.unicode(), 0x0421);  // Cyrillic Es in "СTRL"
            } else if (c.isLetter()) {
                EXPECT_TRUE(isLatinLetter(c)) << "entry letter " << i;
            }
        }

        const int windows = description.indexOf(QLatin1String("Windows"));
        EXPECT_EQ(windows >= 0, k == 5);
        for (int i = 0; i < description.size(); ++i) {
            const QChar c = description[i];
            if (!c.isLetter() || (windows >= 0 && i >= windows && i < windows + 7)) continue;
            if ((k == 1 || k == 4) && i == 0) {
                EXPECT_EQ(c.unicode(), 0x0043);  // Latin C opening the word
            } else {
                EXPECT_TRUE(isCyrillic(c)) << "description letter " << i;
            }
        }
        EXPECT_EQ(description, description.trimmed());
        EXPECT_FALSE(description.contains(QLatin1String("  ")));
    }
    EXPECT_TRUE(form->Combo1.list(0).endsWith(QLatin1String("DEL ")));
    EXPECT_EQ(form->Combo1.list(3), QStringLiteral("SHIFT + ") + QChar(0x0421) + "TRL");
    EXPECT_EQ(form->Combo1.list(2), QStringLiteral("SHIFT + Alt"));
}

TEST_F(CombinationList, ChoosingAnEntryByMouseShowsItsDescription) {
    for (int k : {3, 6, 0, 4, 1, 5, 2, 2}) {
        SCOPED_TRACE(k);
        chooseByMouse(k);
        expectChosen(k);
        EXPECT_EQ(form->Label35.caption(), descriptions[k]);
    }
}

TEST_F(CombinationList, ChoosingTheSelectedEntryChangesNothingVisible) {
    chooseByMouse(4);
    const QImage before = clientArea(*form);
    chooseByMouse(4);
    expectChosen(4);
    EXPECT_EQ(clientArea(*form), before);
}

TEST_F(CombinationList, ArrowKeysInTheFocusedListShowEachDescriptionAtOnce) {
    focusField();
    for (int k = 1; k < 7; ++k) {
        QTest::keyClick(combo, Qt::Key_Down);
        expectChosen(k);
        EXPECT_EQ(form->Label35.caption(), descriptions[k]);
    }
    QTest::keyClick(combo, Qt::Key_Down);  // past the end: stays
    expectChosen(6);
    for (int k = 5; k >= 0; --k) {
        QTest::keyClick(combo, Qt::Key_Up);
        expectChosen(k);
        EXPECT_EQ(form->Label35.caption(), descriptions[k]);
    }
}

struct Typing {
    const char* what;
    void (*edit)(QLineEdit&);
};

const Typing kTypings[] = {
    {"a few letters", [](QLineEdit& e) { QTest::keyClicks(&e, "abc"); }},
    {"letters then Enter",
     [](QLineEdit& e) {
         QTest::keyClicks(&e, "abc");
         QTest::keyClick(&e, Qt::Key_Return);
     }},
    {"an entry's exact text then Enter",
     [](QLineEdit& e) {
         QTest::keyClicks(&e, "RESET");
         QTest::keyClick(&e, Qt::Key_Return);
     }},
    {"an entry's text in other case then Enter",
     [](QLineEdit& e) {
         QTest::keyClicks(&e, "power");
         QTest::keyClick(&e, Qt::Key_Enter);
     }},
    {"an entry's exact text then leaving the field",
     [](QLineEdit& e) {
         QTest::keyClicks(&e, "Sleep");
         e.clearFocus();
     }},
    {"a very long paste then Enter",
     [](QLineEdit& e) {
         QApplication::clipboard()->setText(QString(100000, QChar(u'Ж')));
         e.paste();
         QTest::keyClick(&e, Qt::Key_Return);
     }},
    {"backspace then Enter",
     [](QLineEdit& e) {
         QTest::keyClick(&e, Qt::Key_End);
         QTest::keyClick(&e, Qt::Key_Backspace);
         QTest::keyClick(&e, Qt::Key_Return);
     }},
};

TEST_F(CombinationList, TypingSelectsNothingAddsNothingAndLeavesTheBox) {
    for (const Typing& typing : kTypings) {
        SCOPED_TRACE(typing.what);
        chooseByMouse(2);
        focusField();
        typing.edit(*combo->lineEdit());
        EXPECT_EQ(form->Combo1.listIndex(), -1);
        EXPECT_EQ(form->Combo1.listCount(), 7);
        EXPECT_EQ(form->Label35.caption(), descriptions[2]);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(form->Combo1.list(k).size(), kEntryLength[k]);
    }
}

TEST_F(CombinationList, AChoiceAfterTypingWorksAsUsual) {
    // Entry 1 is the one the list itself still holds as current; entry 5 is another.
    for (int k : {1, 5}) {
        SCOPED_TRACE(k);
        chooseByMouse(1);
        focusField();
        QTest::keyClicks(combo->lineEdit(), "xyz");
        ASSERT_EQ(form->Combo1.listIndex(), -1);
        chooseByMouse(k);
        expectChosen(k);
        EXPECT_EQ(form->Label35.caption(), descriptions[k]);
    }
    focusField();
    QTest::keyClicks(combo->lineEdit(), "xyz");
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_GE(form->Combo1.listIndex(), 0);
    expectChosen(form->Combo1.listIndex());
}

// Rows of the box's inside that hold the caption's ink, grouped into lines of text.
std::vector<std::pair<int, int>> inkLines(const QImage& shot, const QRect& inside, QRgb ink) {
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool any = false;
        for (int x = inside.left(); x <= inside.right() && !any; ++x) any = shot.pixel(x, y) == ink;
        if (any && !inLine) lines.push_back({y, y});
        if (any) lines.back().second = y;
        inLine = any;
    }
    return lines;
}

TEST_F(CombinationList, TheLongestDescriptionWrapsInsideTheBoxWhichKeepsItsSize) {
    const QRect box = form->Label35.pixelRect();
    const QRgb ink = qRgb(0x40, 0, 0);
    std::vector<std::size_t> lineCounts;
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        chooseByMouse(k);
        EXPECT_EQ(form->Label35.pixelRect(), box);
        const QImage shot = clientArea(*form);
        // Nothing of the text leaks out of the box, within a generous margin round it.
        const QRect around = box.adjusted(-20, -20, 20, 40);
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (!box.contains(x, y)) {
                    ASSERT_NE(shot.pixel(x, y), ink) << x << "," << y;
                }
        const auto lines = inkLines(shot, box.adjusted(1, 1, -1, -1), ink);
        ASSERT_FALSE(lines.empty());
        // Read from the top: the first line starts at the box's top edge, not scrolled.
        EXPECT_LT(lines.front().first - box.top(), 12);
        lineCounts.push_back(lines.size());
    }
    const std::size_t longest = lineCounts[4];
    EXPECT_GE(longest, 3u);
    EXPECT_EQ(longest, *std::max_element(lineCounts.begin(), lineCounts.end()));
    EXPECT_EQ(lineCounts[6], 1u);
}

TEST_F(CombinationList, PointerOverTheHeadingAndTheBoxLeavesThePopUp) {
    kctest::moveTo(*form, 2040 + 300, 1920 + 300);  // Esc
    ASSERT_TRUE(form->Form2.exists() && form->Form2().isShown());
    const QString hint = form->Form2().Label1.caption();
    for (const char* name : {"Label34", "Label35"}) {
        const QPointF p = kctest::middleOf(form->control<frt::Label>(name));
        kctest::moveTo(*form, float(p.x()), float(p.y()));
        EXPECT_TRUE(form->Form2().isShown()) << name;
        EXPECT_EQ(form->Form2().Label1.caption(), hint) << name;
    }
}

}  // namespace
