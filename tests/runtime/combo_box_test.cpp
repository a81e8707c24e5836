// The drop-down combo box with its editable field: what AddItem and ListIndex do, and
// what typing, pasting, Enter and the arrow keys do to the selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "form.h"
#include "form_driver.h"

namespace {

// clang-format off
constexpr frt::ControlLayout kComboControls[] = {
    {.name = "Combo", .kind = frt::Kind::ComboBox, .left = 150, .top = 150, .width = 3000, .height = 450, .caption = "Combo", .tabIndex = 0},
};
// clang-format on
constexpr frt::FormLayout kComboForm{
    .name = "List", .clientWidth = 4500, .clientHeight = 3000, .controls = kComboControls};

// Each test gets a new open form with an empty list. clicks records the index that the handler
// sees at the moment of each click, so both the number and the order of clicks can be checked.
class ComboBox : public ::testing::Test {
  protected:
    void SetUp() override {
        combo.onClick = [this] { clicks.push_back(combo.listIndex()); };
        form.open();
    }
    void TearDown() override { kctest::clearErrors(); }
    // Gives indexes 0 to 2. The space at the end of the first entry is intended: the tests expect
    // it back unchanged.
    void fill() {
        for (const char* entry : {"CTRL + ALT + DEL ", "RESET", "Power"})
            combo.addItem(QString::fromLatin1(entry));
    }
    // The line edit exists only while the combo box is editable; otherwise Qt returns null here.
    QLineEdit* field() const { return qobject_cast<QComboBox*>(combo.widget())->lineEdit(); }

    // Must be declared before combo, because members are initialised in this order and combo
    // refers to a control inside the form.
    frt::Form form{kComboForm};
    frt::ComboBox& combo = form.control<frt::ComboBox>("Combo");
    std::vector<int> clicks;
};

TEST_F(ComboBox, AddItemAppendsAndSelectsNothing) {
    fill();
    EXPECT_EQ(combo.listCount(), 3);
    EXPECT_EQ(combo.list(0), "CTRL + ALT + DEL ");
    EXPECT_EQ(combo.list(2), "Power");
    EXPECT_EQ(combo.listIndex(), -1);
    // With nothing selected the field still shows the caption from the layout.
    EXPECT_EQ(combo.text(), "Combo");

    combo.setListIndex(1);
    combo.addItem(QStringLiteral("Sleep"));
    EXPECT_EQ(combo.list(3), "Sleep");
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(combo.text(), "RESET");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBox, SettingListIndexShowsTheEntryAndRaisesNoClick) {
    fill();
    combo.setListIndex(0);
    EXPECT_EQ(combo.listIndex(), 0);
    EXPECT_EQ(combo.text(), "CTRL + ALT + DEL ");
    // Typing changes the text away from the entry, so the next call has work to do although it
    // passes the same index as before.
    QTest::keyClicks(field(), "xyz");
    combo.setListIndex(0);  // the same entry again restores its text
    EXPECT_EQ(combo.text(), "CTRL + ALT + DEL ");
    combo.setListIndex(-1);
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBox, AnIndexOutsideTheListIsTheRunTimeError) {
    fill();
    combo.setListIndex(2);
    // With three entries -1 to 2 are valid, so -2 and 3 are the nearest values on either side.
    for (int index : {-2, 3, 4, 32767}) {
        SCOPED_TRACE(index);
        try {
            combo.setListIndex(index);
            ADD_FAILURE() << "no error";
        } catch (const frt::RuntimeError& error) {
            EXPECT_EQ(error.number(), frt::kInvalidPropertyValue);
        }
        // The failed call must leave the earlier selection and its text as they were.
        EXPECT_EQ(combo.listIndex(), 2);
        EXPECT_EQ(combo.text(), "Power");
    }
}

TEST_F(ComboBox, EditingTheFieldInAnyWayLeavesNoEntrySelected) {
    fill();
    // The same text as entry 1, so the paste case cannot pass merely because the pasted text is
    // unknown to the list.
    QApplication::clipboard()->setText(QStringLiteral("RESET"));
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> edit;
    };
    const Case cases[] = {
        {"typing", [](QLineEdit* f) { QTest::keyClicks(f, "R"); }},
        {"Backspace", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Backspace); }},
        {"Ctrl+V", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier); }},
        {"Ctrl+X",
         [](QLineEdit* f) {
             f->selectAll();
             QTest::keyClick(f, Qt::Key_X, Qt::ControlModifier);
         }},
        {"Delete on a selection",
         [](QLineEdit* f) {
             f->selectAll();
             QTest::keyClick(f, Qt::Key_Delete);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts again from a selected entry, since the one before left none selected.
        combo.setListIndex(1);
        // Puts the cursor at the end with nothing selected, so Backspace leaves "RESE" and the
        // paste gives "RESETRESET".
        field()->end(false);
        c.edit(field());
        EXPECT_EQ(combo.listIndex(), -1);
        EXPECT_EQ(combo.listCount(), 3);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBox, EnterNeverAddsNorSelectsAnEntry) {
    fill();
    // By default an editable QComboBox adds typed text to its list on Enter; the count of 3 shows
    // that this one does not.
    for (const char* typed : {"Wake Up", "RESET"}) {  // a new text, and one equal to an entry
        SCOPED_TRACE(typed);
        combo.setListIndex(0);
        field()->clear();
        QTest::keyClicks(field(), typed);
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_EQ(combo.listCount(), 3);
        EXPECT_EQ(combo.listIndex(), -1);
        EXPECT_EQ(combo.text(), QString::fromLatin1(typed));
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBox, ArrowKeysAndTheDroppedListRaiseClickWithTheNewIndex) {
    fill();
    combo.setListIndex(0);
    // From index 0 the keys lead to 1, 2 and back to 1, with one click for each.
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_Up);
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(combo.text(), "RESET");

    // Typed text, then the same entry chosen again from the list.
    QTest::keyClicks(field(), "abc");
    auto* box = qobject_cast<QComboBox*>(combo.widget());
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The list is a window of its own; its rows have a usable position for the mouse click only
    // once it is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(box->model()->index(1, 0)).center());
    // Three clicks from the arrow keys and one from the list; the typing added none.
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks.back(), 1);
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(combo.text(), "RESET");
}

}  // namespace

TEST_F(ComboBox, InTheDroppedListEachArrowKeyChoosesAtOnceAndTheMouseOnlyHighlights) {
    fill();
    combo.setListIndex(0);
    auto* box = qobject_cast<QComboBox*>(combo.widget());
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));

    struct Step {
        Qt::Key key;
        int chosen;  // ListIndex after the key
        const char* field;
    };
    const Step steps[] = {
        {Qt::Key_Down, 1, "RESET"}, {Qt::Key_Down, 2, "Power"},
        {Qt::Key_Down, 2, "Power"}, {Qt::Key_Home, 0, "CTRL + ALT + DEL "},
        {Qt::Key_End, 2, "Power"},  {Qt::Key_Up, 1, "RESET"},
    };
    std::vector<int> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.field);
        QTest::keyClick(view, step.key);
        EXPECT_EQ(combo.listIndex(), step.chosen);
        EXPECT_EQ(combo.text().toStdString(), step.field);
        if (expected.empty() || expected.back() != step.chosen) expected.push_back(step.chosen);
    }
    EXPECT_EQ(clicks, expected) << "one Click for each move, none at the end of the list";
    EXPECT_TRUE(view->isVisible()) << "the list stays dropped down";

    // Pointing at an entry only highlights it.
    QTest::mouseMove(view->viewport(), view->visualRect(box->model()->index(2, 0)).center());
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(combo.text(), "RESET");
    EXPECT_EQ(clicks, expected);

    // Escape closes the list and keeps what the arrows chose.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(combo.text(), "RESET");
    EXPECT_EQ(clicks, expected);
}
