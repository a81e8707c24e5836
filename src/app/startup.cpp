#include "startup.h"

#include <xcb/xcb.h>

#include <cstdio>

namespace frt {

bool prepareDisplay() {
    // Offscreen (the tests) needs no display. Any other choice, such as a Wayland
    // desktop's QT_QPA_PLATFORM=wayland, gives way to X11: without its plugin Qt would
    // abort, and with it the pop-up could not be placed.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen")) return true;
    if (!platform.startsWith("xcb")) qputenv("QT_QPA_PLATFORM", "xcb");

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
