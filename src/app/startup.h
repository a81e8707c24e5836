// Start-up: the display check, the application, the start-up form and the event loop.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QString>
#include <memory>

#include "appearance.h"
#include "form.h"
#include "runtime_error.h"

namespace frt {

// Runs as an X11 client (on Wayland through XWayland), since the pop-up's place on the
// screen is absolute. Without a display it prints one line and gives false, where Qt
// itself would abort.
bool prepareDisplay();

// The platform to run on when QT_QPA_PLATFORM asks for `requested`: xcb or offscreen as
// asked, each with or without Qt's ":options" tail; xcb for anything else.
QByteArray platformFor(const QByteArray& requested);

// Qt's own texts (a field's context menu, the buttons of its dialogs) in Russian, from
// qtbase_ru in `folder`; false, and Qt's English, if the file is not there.
bool installQtTranslation(
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// Loads the start-up form, opens it and runs the event loop until the form is closed.
template <class StartupForm>
int runStartupForm() {
    installFontSubstitutions();
    installQtTranslation();
    std::unique_ptr<StartupForm> form;
    try {
        form = std::make_unique<StartupForm>();
    } catch (const RuntimeError& error) {
        report(error, QStringLiteral("Form"), "Initialize");
        return exitStatus();
    }
    form->load();
    if (terminating()) return exitStatus();
    // Closing the start-up form ends the program, and every other form with it.
    form->onClosed = [] { QCoreApplication::quit(); };
    form->open();
    const int status = QApplication::exec();
    form.reset();
    return terminating() ? exitStatus() : status;
}

}  // namespace frt
