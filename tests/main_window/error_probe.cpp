// The real program with one handler changed: a move over the bare keyboard picture makes
// a control call that fails, so a test can watch the run time's error path in a real window.
#include <QApplication>

#include "form1.h"
#include "startup.h"

namespace {

class FailingForm1 : public forms::Form1 {
  public:
    FailingForm1() {
        Image2.onMouseMove = [this](int, int, float, float) { Combo1.setListIndex(7); };
    }
};

}  // namespace

int main(int, char* argv[]) {
    if (!frt::prepareDisplay()) return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    return frt::runStartupForm<FailingForm1>();
}
