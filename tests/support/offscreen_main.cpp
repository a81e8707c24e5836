// Runs a test executable on Qt's offscreen platform, with the run time's error dialog
// replaced by a recorder (see form_driver.h).
#include <gtest/gtest.h>

#include <QApplication>

#include "appearance.h"
#include "form_driver.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    frt::installFontSubstitutions();
    kctest::recordErrors();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
