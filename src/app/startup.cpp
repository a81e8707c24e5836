#include "startup.h"

#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace frt {

QByteArray platformFor(const QByteArray& requested) {
    const auto names = [&](const char* platform) {
        return requested == platform || requested.startsWith(QByteArray(platform) + ':');
    };
    return names("xcb") || names("offscreen") ? requested : QByteArrayLiteral("xcb");
}

bool prepareDisplay() {
    // Offscreen (the tests) needs no display. Any other choice, such as a Wayland
    // desktop's QT_QPA_PLATFORM=wayland, gives way to X11: without its plugin Qt would
    // abort, and with it the pop-up could not be placed.
    const QByteArray platform = platformFor(qgetenv("QT_QPA_PLATFORM"));
    qputenv("QT_QPA_PLATFORM", platform);
    if (platform.startsWith("offscreen")) return true;

    // Every display Qt could not open ends here in one line, where Qt would abort.
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr,
                     "keyboard-chart: нет дисплея: переменная DISPLAY не задана "
                     "(нужен сервер X11 или XWayland)\n");
        return false;
    }
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screen);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    // The server takes a connection for a screen it does not have; Qt would not.
    const bool hasScreen =
        reachable && screen >= 0 && screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    if (!reachable)
        std::fprintf(stderr, "keyboard-chart: не удаётся подключиться к дисплею %s\n",
                     display.constData());
    else if (!hasScreen)
        std::fprintf(stderr, "keyboard-chart: на дисплее %s нет экрана %d\n", display.constData(),
                     screen);
    return hasScreen;
}

bool installQtTranslation(const QString& folder) {
    // One language for the whole program: Qt's own texts too, whatever the user's locale.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

}  // namespace frt
