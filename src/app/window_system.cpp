#include "window_system.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <optional>
#include <utility>

namespace frt {
namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The one window that a WINDOW property names, if the window exists and has it. An error
// comes back here instead of going to Qt, which would print it.
std::optional<xcb_window_t> windowProperty(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t property) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
        &error);
    std::free(error);
    std::optional<xcb_window_t> value;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
        xcb_get_property_value_length(reply) == 4)
        value = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

}  // namespace

bool windowManagerRunning(QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return true;

    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        connection, xcb_query_tree(connection, xcb_window_t(window.winId())), &error);
    std::free(error);
    if (!tree) return true;
    const xcb_window_t root = tree->root;
    std::free(tree);
    static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kCheck - 1, kCheck), &error);
    std::free(error);
    const xcb_atom_t check = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;  // no client ever named it

    // A window manager that has ended leaves the root's property naming a window that
    // is gone; a running one keeps that window naming itself.
    const std::optional<xcb_window_t> announced = windowProperty(connection, root, check);
    return announced && windowProperty(connection, *announced, check) == announced;
}

ExternalDestroyWatch::ExternalDestroyWatch(QWidget& window, std::function<void()> destroyed)
    : window_(&window), destroyed_(std::move(destroyed)) {
    if (x11Connection()) QCoreApplication::instance()->installNativeEventFilter(this);
}

ExternalDestroyWatch::~ExternalDestroyWatch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ExternalDestroyWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !window_ || !destroyed_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
    // When Qt destroys its own window, the notice comes once it has forgotten the window's
    // id: a match is another client's doing.
    if (destroy->window != xcb_window_t(window_->internalWinId())) return false;
    std::function<void()> destroyed = std::exchange(destroyed_, nullptr);
    destroyed();
    return false;
}

}  // namespace frt
