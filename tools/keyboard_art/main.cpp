// Draws the program's images into a folder: the keyboard picture, the window icon and
// the icon's PNGs for the desktop's icon theme. Needs no display.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <exception>

#include "ico_file.h"
#include "keyboard_picture.h"
#include "window_icon.h"

namespace {

// The format is given outright, so the file is PNG whatever its suffix. The folder is made first
// because QImageWriter creates none, and icons/32 and icons/16 may not exist yet.
bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QImageWriter writer(path, "png");
    if (writer.write(image)) return true;
    std::fprintf(stderr, "keyboard-art: %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

// Unlike the image overload, this one makes no folder, so the file's folder must already exist.
bool save(const QByteArray& bytes, const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
    std::fprintf(stderr, "keyboard-art: %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The same pixels wherever it runs: its own font configuration, and no display whose
    // font settings (Xft resources) or FreeType properties could shade a glyph otherwise.
    qputenv("FONTCONFIG_FILE", KC_GENERATOR_FONTS_CONF);
    qunsetenv("FONTCONFIG_PATH");
    qunsetenv("FONTCONFIG_SYSROOT");
    qunsetenv("FREETYPE_PROPERTIES");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyboard-art OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    try {
        using namespace keyboard_art;
        const IconImage icons[] = {drawWindowIcon(32), drawWindowIcon(16)};
        const bool saved = save(drawKeyboardPicture(), out.filePath("keyboard.png")) &&
                           save(encodeIco(icons), out.filePath("keyboard.ico")) &&
                           save(toImage(icons[0]), out.filePath("icons/32/keyboard-chart.png")) &&
                           save(toImage(icons[1]), out.filePath("icons/16/keyboard-chart.png"));
        if (!saved) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keyboard-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
