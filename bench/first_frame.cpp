/*
 * Installs an application-wide event filter that waits for a top-level widget's first paint event,
 * then prints the process's peak resident memory and ends the event loop. The application object
 * must exist before the filter is installed.
 */
#include "first_frame.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    // No VmHWM line was found; the report then reads "first-frame -1".
    return -1;
}

class FirstFrame : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // Removed at the first hit, so later paints cannot print a second report.
            qApp->removeEventFilter(this);
            // The whole frame, children included, is painted and flushed within the same
            // update request; the timer fires after it.
            QTimer::singleShot(0, [] {
                std::printf("first-frame %ld\n", peakResidentKiB());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

}  // namespace

void reportFirstFrame() {
    qApp->installEventFilter(new FirstFrame);
}
