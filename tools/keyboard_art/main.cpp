// Draws the program's images into a folder: the keyboard picture, the window icon and
// the icon's PNGs for the desktop's icon theme. Needs no display.
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <exception>

#include "keyboard_picture.h"

namespace {

bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QImageWriter writer(path, "png");
    if (writer.write(image)) return true;
    std::fprintf(stderr, "keyboard-art: %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyboard-art OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    try {
        if (!save(keyboard_art::drawKeyboardPicture(), out.filePath("keyboard.png"))) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keyboard-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
