// What start-up takes from the machine: the platform to run on, and Qt's own texts in the
// program's one language.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "startup.h"

namespace {

TEST(StartUp, RunsOnX11UnlessAskedForX11OrOffscreenExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "xcb"},
        {"xcb", "xcb"},
        {"xcb:nograb", "xcb:nograb"},
        {"offscreen", "offscreen"},
        {"offscreen:configfile=/dev/null", "offscreen:configfile=/dev/null"},
        {"wayland", "xcb"},
        {"wayland;xcb", "xcb"},
        {"xcbX", "xcb"},
        {"xcb-egl", "xcb"},
        {"offscreenX", "xcb"},
        {"XCB", "xcb"},
        {" xcb", "xcb"},
        {"eglfs", "xcb"},
    };
    for (const auto& [requested, chosen] : cases)
        EXPECT_EQ(frt::platformFor(requested).toStdString(), chosen) << '"' << requested << '"';
}

// The texts of a field's context menu, without their accelerator marks and shortcuts.
QStringList contextMenuTexts() {
    QLineEdit field(QStringLiteral("RESET"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return texts;
}

TEST(StartUp, QtsOwnTextsAreRussianAndEnglishOnlyWithoutTheTranslation) {
    const QTemporaryDir empty;
    EXPECT_FALSE(frt::installQtTranslation(empty.path()));
    const QStringList english = contextMenuTexts();
    EXPECT_TRUE(english.contains(QStringLiteral("Undo"))) << english.join(", ").toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("Select All"))) << english.join(", ").toStdString();

    ASSERT_TRUE(frt::installQtTranslation()) << "qtbase_ru from qt6-translations-l10n";
    const QStringList russian = contextMenuTexts();
    ASSERT_EQ(russian.size(), english.size());
    EXPECT_GE(russian.size(), 7);  // Undo, Redo, Cut, Copy, Paste, Delete, Select All
    const QRegularExpression latin(QStringLiteral("[A-Za-z]")),
        cyrillic(QStringLiteral("\\p{Cyrillic}"));
    for (const QString& text : russian) {
        EXPECT_TRUE(text.contains(cyrillic)) << text.toStdString();
        EXPECT_FALSE(text.contains(latin)) << text.toStdString();
    }
}

}  // namespace
