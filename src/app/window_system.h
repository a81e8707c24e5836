// What the X11 window system tells the run time beyond what Qt reports: whether a window
// manager runs, and when another client destroys one of the program's windows.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace frt {

// False only on X11 with no window manager, where nothing would honour a maximised
// window: a kiosk's bare X server. Every other platform manages its windows itself.
bool windowManagerRunning(QWidget& window);

// Calls `destroyed` once when another client destroys the window's X window, as
// XDestroyWindow does; Qt itself would go on as if the window were still there.
class ExternalDestroyWatch : public QAbstractNativeEventFilter {
  public:
    ExternalDestroyWatch(QWidget& window, std::function<void()> destroyed);
    ~ExternalDestroyWatch() override;
    ExternalDestroyWatch(const ExternalDestroyWatch&) = delete;
    ExternalDestroyWatch& operator=(const ExternalDestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    QPointer<QWidget> window_;
    std::function<void()> destroyed_;
};

}  // namespace frt
