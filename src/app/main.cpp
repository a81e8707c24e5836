#include <QApplication>

#include "form1.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    (void)argc;
    if (!frt::prepareDisplay()) return 1;
    // The program takes no arguments, Qt's own included.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    return frt::runStartupForm<forms::Form1>();
}
