// The floor for start-up: a bare window of the main window's size, maximised, with one
// label, that reports its first painted frame.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Вельтона IBM PC"));
    window.resize(312, 213);
    QLabel label(QStringLiteral("Вельтона IBM PC"), &window);
    label.move(128, 24);
    reportFirstFrame();
    window.showMaximized();
    return QApplication::exec();
}
