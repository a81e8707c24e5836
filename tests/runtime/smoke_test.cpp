/*
 * Opens the main window once and spot-checks what loading leaves behind, without sending it any
 * input.
 */
#include <gtest/gtest.h>

#include "form_driver.h"

TEST(StartUp, LoadLeavesFramesAndMarkersHiddenAndTheFirstEntryChosen) {
    auto form = kctest::openForm1();
    EXPECT_FALSE(form->Shape1.visible());
    EXPECT_FALSE(form->Shape23.visible());
    EXPECT_EQ(form->Combo1.listIndex(), 0);
    EXPECT_EQ(form->Combo1.text(), QStringLiteral("CTRL + ALT + DEL "));
    EXPECT_FALSE(form->Form2.exists());
}
