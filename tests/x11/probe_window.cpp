// A known window for the harness self-test. It reports what it receives on stdout, one line per
// event, so a test can tell that real input arrived:
//   ready | move X Y | tip-move X Y | key KEYS TEXT | closed
// Options: --title T, --size WxH, --color #rrggbb, --maximized, --tooltip X,Y,W,H
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <cstdio>

namespace {

// Flushed at once: the test reads the file while the probe runs.
void report(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The palette supplies the colour and auto-fill makes Qt paint it, so no paint handler is needed.
void paintBackground(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

class Surface : public QWidget {
  public:
    Surface(QString movePrefix, Qt::WindowFlags flags)
        : QWidget(nullptr, flags), prefix_(std::move(movePrefix)) {
        // Without tracking, Qt delivers moves only while a button is held down.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        report(QStringLiteral("%1 %2 %3").arg(prefix_).arg(p.x()).arg(p.y()));
    }
    // Tab and Backtab never reach keyPressEvent: QWidget::event turns them into focus moves.
    bool event(QEvent* e) override {
        // Taking the key here and returning true also keeps Tab from moving the focus. Both texts
        // go into one arg() call, so a percent sign in the first is not taken for a placeholder of
        // the second.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString keys = QKeySequence(k->keyCombination()).toString();
            report(QStringLiteral("key %1 %2").arg(keys, k->text()));
            return true;
        }
        return QWidget::event(e);
    }
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        // The prefix also tells the two windows apart: closing the tip must neither report nor end
        // the program.
        if (prefix_ == QLatin1String("move")) {
            report(QStringLiteral("closed"));
            QApplication::quit();
        }
    }

  private:
    QString prefix_;
};

QPixmap iconPixmap(int size, const QColor& colour) {
    QPixmap p(size, size);
    p.fill(colour);
    return p;
}

}  // namespace

// Qt removes its own options before arguments() is read. An option at the very end without its
// value gets an empty string, and an unknown one ends the probe with code 2 before a window
// exists.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString title = QStringLiteral("Проба");
    QSize size(400, 300);
    QColor colour(0x20, 0xa0, 0x40);
    bool maximized = false;
    QList<int> tip;

    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--title")) {
            title = next, ++i;
        } else if (a == QLatin1String("--size")) {
            const QStringList wh = next.split(QLatin1Char('x'));
            // "640x480" splits into two parts and is used; a value with another number of parts
            // leaves the size at 400 by 300.
            if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
            ++i;
        } else if (a == QLatin1String("--color")) {
            colour = QColor(next), ++i;
        } else if (a == QLatin1String("--maximized")) {
            maximized = true;
        } else if (a == QLatin1String("--tooltip")) {
            for (const QString& n : next.split(QLatin1Char(','))) tip.append(n.toInt());
            ++i;
        } else {
            std::fprintf(stderr, "probe_window: unknown argument %s\n", qPrintable(a));
            return 2;
        }
    }

    Surface main(QStringLiteral("move"), Qt::Window);
    main.setWindowTitle(title);
    QIcon icon;
    // The two sizes differ in colour, so a test can tell which icon it was given, not just how
    // large it is.
    icon.addPixmap(iconPixmap(32, Qt::red));
    icon.addPixmap(iconPixmap(16, Qt::blue));
    main.setWindowIcon(icon);
    paintBackground(&main, colour);
    main.resize(size);
    if (maximized)
        main.showMaximized();
    else
        main.show();

    Surface popup(QStringLiteral("tip-move"), Qt::ToolTip | Qt::FramelessWindowHint);
    // The tip is shown only for exactly four numbers. It has no parent, so they are screen
    // coordinates, and it must not activate, or the main window would lose the keyboard.
    if (tip.size() == 4) {
        popup.setAttribute(Qt::WA_ShowWithoutActivating);
        paintBackground(&popup, QColor(0xc0, 0x30, 0x30));
        popup.setGeometry(tip[0], tip[1], tip[2], tip[3]);
        popup.show();
    }
    // Printed after the show() calls but before the event loop runs, so a reader may still have to
    // wait for the window to appear.
    report(QStringLiteral("ready"));
    return app.exec();
}
