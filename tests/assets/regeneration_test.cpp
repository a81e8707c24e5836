// Draws the assets again with the generator and holds the result against what is
// committed, so that the two cannot drift apart unnoticed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "committed_assets.h"

namespace asset_tests {
namespace {

// A user's font configuration that would change every legend if the generator read it:
// another face for Liberation Sans, Liberation 2.1's files first, other hinting and
// sub-pixel shading.
constexpr char kHostileFontConfig[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <match target="pattern">
    <test name="family"><string>Liberation Sans</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="font">
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

class Regenerated : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        // Run as a user with the hostile configuration, on a display-less platform
        // choice of their own and with other FreeType settings.
        const QString config = dir_->filePath(QStringLiteral("config"));
        QDir().mkpath(config + QStringLiteral("/fontconfig"));
        QFile hostile(config + QStringLiteral("/fontconfig/fonts.conf"));
        if (hostile.open(QIODevice::WriteOnly)) hostile.write(kHostileFontConfig);
        hostile.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("FREETYPE_PROPERTIES"),
                   QStringLiteral("truetype:interpreter-version=35 cff:no-stem-darkening=0"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
        QProcess generator;
        generator.setProcessEnvironment(env);
        generator.start(QStringLiteral(KC_KEYBOARD_ART), {dir_->filePath(QStringLiteral("out"))});
        ran_ = generator.waitForFinished(60000) && generator.exitStatus() == QProcess::NormalExit &&
               generator.exitCode() == 0;
        if (!ran_) errors_ = generator.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { delete dir_; }

    static QString fresh(const char* name) {
        return dir_->filePath(QStringLiteral("out/") + QString::fromLatin1(name));
    }

    static QTemporaryDir* dir_;
    static bool ran_;
    static std::string errors_;
};
QTemporaryDir* Regenerated::dir_ = nullptr;
bool Regenerated::ran_ = false;
std::string Regenerated::errors_;

// Whatever else is installed or configured, the generator draws with the fonts it was
// made with; a FreeType of another version may shade an edge a little differently.
TEST_F(Regenerated, KeyboardPictureMatchesTheCommittedOneWithinTwoLevels) {
    ASSERT_TRUE(ran_) << errors_;
    const QImage committed =
        QImage(committedPath("keyboard.png")).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = QImage(fresh("keyboard.png")).convertToFormat(QImage::Format_RGB32);
    // Equal sizes make every coordinate of the loop below valid in both images.
    ASSERT_EQ(drawn.size(), committed.size());
    int off = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = committed.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            // The counter rises for each pixel that is more than 2 off, but only the first five
            // are reported one by one. A difference of exactly 2 passes.
            if (d > 2 && off++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " differs by " << d;
        }
    EXPECT_EQ(off, 0) << "pixels differing by more than 2; run the keyboard-art-assets target";
}

TEST_F(Regenerated, IconFilesAreTheCommittedOnes) {
    ASSERT_TRUE(ran_) << errors_;
    for (const char* name :
         {"keyboard.ico", "icons/32/keyboard-chart.png", "icons/16/keyboard-chart.png"}) {
        QFile file(fresh(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // The same pixels can be compressed into different PNG bytes, so PNGs are compared as
        // decoded images, while the icon must match byte for byte.
        if (QByteArray(name).endsWith(".png"))
            EXPECT_EQ(QImage(fresh(name)), QImage(committedPath(name))) << name;
        else
            EXPECT_EQ(file.readAll(), readCommitted(name)) << name;
    }
}

}  // namespace
}  // namespace asset_tests
