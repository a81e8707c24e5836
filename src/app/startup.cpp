#include "startup.h"

#include <xcb/xcb.h>

#include <cstdio>

namespace frt {

bool prepareDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!platform.startsWith("xcb"))
        return true;  // offscreen and other platforms need no display

    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr,
                     "keyboard-chart: нет дисплея: переменная DISPLAY не задана "
                     "(нужен сервер X11 или XWayland)\n");
        return false;
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable)
        std::fprintf(stderr, "keyboard-chart: не удаётся подключиться к дисплею %s\n",
                     display.constData());
    return reachable;
}

}  // namespace frt
