/*
 * Turns a numbered fault into an exception with a worded message, and a caught one into the end of
 * the program. raise() throws; dispatch() or another catcher hands the error to report(), which
 * sets a process-wide flag that dispatch(), terminating() and exitStatus() consult from then on.
 */
#include "runtime_error.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>

namespace frt {
namespace {

QString wording(int number) {
    switch (number) {
        case kInvalidCall:
            return QStringLiteral("недопустимый вызов процедуры или аргумент");
        case kOverflow:
            return QStringLiteral("переполнение");
        case kDivisionByZero:
            return QStringLiteral("деление на ноль");
        case kInvalidPropertyValue:
            return QStringLiteral("недопустимое значение свойства");
        case kObjectRequired:
            return QStringLiteral("требуется объект");
        default:
            return QStringLiteral("ошибка, определяемая приложением");
    }
}

void messageBox(const QString& title, const QString& text) {
    QMessageBox::critical(nullptr, title, text);
}

// A local static is built on first use, so the dialog can be replaced at any time, even before the
// first error.
ErrorDialog& dialogSlot() {
    static ErrorDialog dialog = messageBox;
    return dialog;
}

bool g_terminating = false;

}  // namespace

// description() reads number_ and detail_, so what_ must stay declared after them.
RuntimeError::RuntimeError(int number, QString detail)
    : number_(number), detail_(std::move(detail)), what_(description().toStdString()) {}

QString RuntimeError::description() const {
    QString text = QStringLiteral("Ошибка выполнения %1: %2").arg(number_).arg(wording(number_));
    if (!detail_.isEmpty()) text += QStringLiteral(" (%1)").arg(detail_);
    return text;
}

void raise(int number, QString detail) {
    throw RuntimeError(number, std::move(detail));
}

void setErrorDialog(ErrorDialog dialog) {
    dialogSlot() = std::move(dialog);
}

void report(const RuntimeError& error, const QString& owner, const char* event) {
    // Set before the dialog opens, because the message box runs an event loop in which handlers
    // must already be barred.
    g_terminating = true;
    // Owner Form1 and event Load end the text with "в Form1_Load".
    const QString text =
        QStringLiteral("%1 в %2_%3").arg(error.description(), owner, QLatin1String(event));
    std::fprintf(stderr, "keyboard-chart: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    // An empty function set as the dialog leaves just the line on standard error.
    if (dialogSlot()) dialogSlot()(QStringLiteral("Вельтона IBM PC"), text);
    // Inside the event loop this ends it; during start-up the caller sees terminating().
    QCoreApplication::exit(1);
}

bool terminating() {
    return g_terminating;
}

int exitStatus() {
    return g_terminating ? 1 : 0;
}

void testing::resetTerminating() {
    g_terminating = false;
}

}  // namespace frt
