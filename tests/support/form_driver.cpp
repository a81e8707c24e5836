/*
 * Drives a form without a real pointer or a dialog: pointer moves become Qt mouse events sent
 * straight to its window, and error texts gather in one process-wide list that carries over from
 * test to test until it is cleared.
 */
#include "form_driver.h"

#include <QApplication>
#include <QMouseEvent>

#include "runtime_error.h"
#include "twips.h"

namespace kctest {
namespace {
QStringList g_errors;
}  // namespace

std::unique_ptr<forms::Form1> openForm1() {
    auto form = std::make_unique<forms::Form1>();
    form->load();
    form->open();
    return form;
}

void moveToPixel(frt::Form& form, QPoint pixel) {
    QWidget& window = form.window();
    // sendEvent runs the form's handlers before it returns, so a test can check their effect at
    // once.
    QMouseEvent event(QEvent::MouseMove, QPointF(pixel), window.mapToGlobal(QPointF(pixel)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

void moveTo(frt::Form& form, float xTwips, float yTwips) {
    // The pixel that holds the twip: twips 0..14 lie in pixel 0.
    moveToPixel(form, QPoint(int(xTwips / frt::kTwipsPerPixel), int(yTwips / frt::kTwipsPerPixel)));
}

QPointF middleOf(const frt::Control& control) {
    return {control.left() + control.width() / 2, control.top() + control.height() / 2};
}

void recordErrors() {
    frt::setErrorDialog([](const QString&, const QString& text) { g_errors.append(text); });
}

QStringList reportedErrors() { return g_errors; }

void clearErrors() {
    g_errors.clear();
    frt::testing::resetTerminating();
}

}  // namespace kctest
