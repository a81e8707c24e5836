// The chart's own start-up, as main() runs it, reporting its first painted frame.
#include <QApplication>

#include "first_frame.h"
#include "form1.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    (void)argc;
    if (!frt::prepareDisplay()) return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    reportFirstFrame();
    return frt::runStartupForm<forms::Form1>();
}
