// Self-test of the real-window harness against a probe window with known properties.
#include "x11_session.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QColor>
#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace x11test;
namespace fs = std::filesystem;

namespace {

// Must equal the title the probe gives its window: tests find the window by it, and _NET_WM_NAME
// is compared with it as UTF-8 text.
const std::string kTitle = "Проба";
// Compared with screenshot pixels for exact equality, so it must match what the probe paints.
const QColor kBackground(0x20, 0xa0, 0x40);
const QColor kTipColour(0xc0, 0x30, 0x30);
// Screen coordinates, handed to the probe as "100,200,50,40". The tool-tip covers x 100 to 149 and
// y 200 to 239.
const QRect kTip(100, 200, 50, 40);

// Restores an environment variable of the test process when the test ends.
class ScopedEnv {
  public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // Puts the old value back, or removes the variable if there was none. Objects for the same
    // name must therefore end in reverse order of creation, as locals do.
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_;
    // nullopt means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

// Gone, or its number already reused by another program.
bool processGone(pid_t pid, const std::string& comm) {
    // Linux cuts comm to 15 characters. "kc_probe_window" is exactly 15; a longer name passed here
    // would never match, and its process would always count as gone. A child that has ended but
    // was not reaped still has this entry, so it counts as present.
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    return !(in >> name) || name != comm;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(X11Session, StartsIgnoringCallersDisplayAndLeavesNothingBehind) {
    // Set before the Session is built and restored only after it is destroyed, so the bogus values
    // hold for its whole life.
    ScopedEnv display("DISPLAY", ":4321");
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    // Declared outside the inner block because they are checked after the Session in it has been
    // destroyed.
    pid_t xvfb = 0, wm = 0, busDaemon = 0, probe = 0;
    std::string displayName;
    fs::path folder;
    {
        Session s;
        displayName = s.display();
        folder = s.folder();
        xvfb = s.xvfbPid();
        wm = s.windowManagerPid();
        busDaemon = s.busPid();
        ASSERT_NE(displayName, ":4321");

        Process& env = s.launch("env");
        ASSERT_EQ(env.waitForExit()->code, 0);
        // With the leading newline, the first variable can be found by the same pattern as the
        // rest. The newlines on both sides make the match exact: "\nDISPLAY=:5\n" finds neither
        // WAYLAND_DISPLAY=:5 nor DISPLAY=:57.
        const std::string vars = "\n" + env.stdoutText();
        EXPECT_NE(vars.find("\nDISPLAY=" + displayName + "\n"), std::string::npos) << vars;
        EXPECT_NE(vars.find("\nQT_QPA_PLATFORM=xcb\n"), std::string::npos) << vars;
        EXPECT_NE(vars.find("\nQT_ACCESSIBILITY=0\n"), std::string::npos) << vars;
        EXPECT_NE(vars.find("\nXDG_RUNTIME_DIR=" + (folder / "runtime").string() + "\n"),
                  std::string::npos)
            << vars;
        // Its own session bus, which answers.
        const std::string ownBus =
            "\nDBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder / "runtime" / "bus").string();
        // No newline ends this pattern, since a D-Bus address may go on after the path, for
        // example with ",guid=...".
        EXPECT_NE(vars.find(ownBus), std::string::npos) << vars;
        // dbus-send finds the bus through DBUS_SESSION_BUS_ADDRESS, so exit code 0 shows that the
        // address leads to a bus that replies.
        Process& ask =
            s.launch("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                   "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"});
        const auto asked = ask.waitForExit();
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->code, 0) << ask.stderrText();

        // Left running on purpose: the destructor must end it.
        Process& p = s.launch(KC_PROBE_WINDOW);
        probe = p.pid();
        // Once its window is up, the probe is known to be running when the block ends and the
        // destructor has to stop it.
        ASSERT_TRUE(s.waitForWindow(kTitle, probe));
    }
    EXPECT_TRUE(processGone(xvfb, "Xvfb"));
    EXPECT_TRUE(processGone(wm, "openbox"));
    EXPECT_TRUE(processGone(busDaemon, "dbus-daemon"));
    EXPECT_TRUE(processGone(probe, "kc_probe_window"));
    EXPECT_FALSE(fs::exists(folder));
    // Another session may already own the display number again; then the lock names its server.
    std::ifstream lock("/tmp/.X" + displayName.substr(1) + "-lock");
    pid_t owner = 0;
    // If the file is absent the read fails and there is nothing to check.
    if (lock >> owner) {
        EXPECT_NE(owner, xvfb) << "Xvfb left its lock file behind";
    }
}

TEST(X11Session, MissingToolsNameTheirPackages) {
    const fs::path empty =
        fs::temp_directory_path() / ("kc-x11-nopath-" + std::to_string(getpid()));
    fs::create_directories(empty);
    // An empty folder as the whole PATH hides every tool at once.
    ScopedEnv path("PATH", empty.c_str());
    try {
        Session s;
        ADD_FAILURE() << "a session started without Xvfb";
    } catch (const Error& e) {
        const std::string msg = e.what();
        // All these names are looked for in one message, so the constructor has to collect
        // everything missing before it throws, not stop at the first tool.
        for (const char* pkg : {"xvfb", "openbox", "xdotool", "wmctrl", "x11-utils", "imagemagick",
                                "x11-xkb-utils", "dbus-daemon"})
            EXPECT_NE(msg.find(std::string("Debian package ") + pkg), std::string::npos) << msg;
    }
    fs::remove(empty);
}

TEST(X11Session, ExitStatusTellsCrashFromExit) {
    Session s;
    struct Case {
        const char* script;
        // For a process ended by a signal, code keeps its default of -1; for a normal exit, signal
        // is 0.
        int code, signal;
    } cases[] = {{"exit 0", 0, 0}, {"exit 3", 3, 0}, {"kill -SEGV $$", -1, SIGSEGV}};
    for (const auto& c : cases) {
        auto st = s.launch("sh", {"-c", c.script}).waitForExit();
        ASSERT_TRUE(st) << c.script;
        EXPECT_EQ(st->code, c.code) << c.script;
        EXPECT_EQ(st->signal, c.signal) << c.script;
        EXPECT_EQ(st->normal(), c.signal == 0) << c.script;
    }
}

class ProbeTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each gets its own Session and probe. The
    // main window is found by title; the tool-tip is then whichever other mapped window the
    // probe's pid has.
    void SetUp() override {
        const std::string tip = std::to_string(kTip.x()) + "," + std::to_string(kTip.y()) + "," +
                                std::to_string(kTip.width()) + "," + std::to_string(kTip.height());
        probe = &s.launch(KC_PROBE_WINDOW, {"--tooltip", tip});
        ASSERT_TRUE(probe->waitForOutput("ready"));
        auto w = s.waitForWindow(kTitle, probe->pid());
        ASSERT_TRUE(w);
        main = *w;
        auto all = s.windowsOfPid(probe->pid());
        ASSERT_TRUE(all);
        for (WindowId id : *all)
            if (id != main) tip_ = id;
        ASSERT_NE(tip_, 0u) << "the tool-tip window is not visible";
    }

    Session s;
    // Owned by s; valid as long as s lives.
    Process* probe = nullptr;
    // 0 stands for "not found yet".
    WindowId main = 0, tip_ = 0;
};

TEST_F(ProbeTest, ReadsWindowProperties) {
    auto g = s.geometry(main).value();
    EXPECT_EQ(g.width, 400);
    EXPECT_EQ(g.height, 300);
    EXPECT_TRUE(g.viewable());
    EXPECT_FALSE(g.overrideRedirect);
    EXPECT_GE(g.y, 19) << "openbox's title bar is above the client area";

    // Sizes and images come in the same order, so index 0 below is the 32-pixel icon and index 1
    // the 16-pixel one.
    EXPECT_EQ(s.iconSizes(main).value(), (std::vector<QSize>{{32, 32}, {16, 16}}));
    auto icons = s.icons(main).value();
    EXPECT_EQ(QColor(icons.at(0).pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(icons.at(1).pixel(5, 5)), QColor(Qt::blue));

    EXPECT_EQ(s.wmClass(main)->instance, "kc_probe_window");
    EXPECT_EQ(s.windowType(main).value(), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
    EXPECT_FALSE(contains(s.netWmState(main).value(), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(s.property(main, "_NET_WM_NAME").value(),
              "_NET_WM_NAME(UTF8_STRING) = \"" + kTitle + "\"");
    // A property the window lacks is a successful answer holding nullopt; value() would throw if
    // the query itself had failed.
    EXPECT_EQ(s.property(main, "_NO_SUCH_PROPERTY_HERE").value(), std::nullopt);

    auto t = s.geometry(tip_).value();
    EXPECT_EQ(t.rect(), kTip);
    EXPECT_TRUE(s.isOverrideRedirect(tip_).value());
    EXPECT_TRUE(contains(s.windowType(tip_).value(), "_NET_WM_WINDOW_TYPE_TOOLTIP"));

    // The window manager gives focus some time after the window is mapped, so it is awaited before
    // the active window is read. ok() comes first because * throws on a failed result.
    ASSERT_TRUE(
        Session::waitFor([&] { return s.focusedWindow().ok() && *s.focusedWindow() == main; },
                         "focus on the probe"));
    EXPECT_EQ(s.activeWindow().value(), main);
}

TEST(X11Session, ReadsMaximisedState) {
    Session s;
    Process& p = s.launch(KC_PROBE_WINDOW, {"--maximized"});
    WindowId w = s.waitForWindow(kTitle, p.pid()).value();
    ASSERT_TRUE(Session::waitFor(
        [&] {
            auto st = s.netWmState(w);
            return st && contains(*st, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                   contains(*st, "_NET_WM_STATE_MAXIMIZED_HORZ");
        },
        "_NET_WM_STATE_MAXIMIZED_*"));
    // The screen is 1280 wide; the limit of 1200 leaves room for a frame, yet is far above the
    // probe's usual 400. The new size is awaited apart from the state, as the two need not change
    // together.
    ASSERT_TRUE(Session::waitFor([&] { return s.geometry(w)->width > 1200; }, "full width"));
}

TEST_F(ProbeTest, PointerMovesReachTheWindowUnderThePointer) {
    ASSERT_TRUE(s.mouseMoveInWindow(main, 123, 45));
    // The newline is part of the match, so "move 123 456" would not pass.
    EXPECT_TRUE(probe->waitForOutput("move 123 45\n"));

    // Screen point 110,215 is 10,15 inside the tool-tip, which is what the probe must report.
    ASSERT_TRUE(s.mouseMove(kTip.x() + 10, kTip.y() + 15));
    EXPECT_EQ(s.pointerPosition().value(), QPoint(kTip.x() + 10, kTip.y() + 15));
    EXPECT_TRUE(probe->waitForOutput("tip-move 10 15\n"));
}

TEST_F(ProbeTest, KeysAndTextReachTheFocusedWindow) {
    // Keys sent without a window go to whatever has the focus, so typing must not start earlier.
    ASSERT_TRUE(
        Session::waitFor([&] { return s.focusedWindow().ok() && *s.focusedWindow() == main; },
                         "focus on the probe"));
    // waitForOutput searches stdout from its beginning, so each expected line must differ from the
    // ones before it. A line holds the key's name, a space and the text it produced; Shift+Tab
    // arrives as Backtab with no text.
    struct Case {
        std::string keys, seen;
    } cases[] = {{"Tab", "key Tab \t\n"},
                 {"shift+Tab", "key Shift+Backtab \n"},
                 {"space", "key Space  \n"},
                 {"Down", "key Down \n"},
                 {"Return", "key Return \r\n"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(s.key(c.keys));
        EXPECT_TRUE(probe->waitForOutput(c.seen)) << c.keys;
    }
    // Given a window, the key goes straight to it by XSendEvent, without regard to focus.
    ASSERT_TRUE(s.key("Escape", main));
    EXPECT_TRUE(probe->waitForOutput("key Esc \x1b\n"));

    ASSERT_TRUE(s.type("Проба1"));
    // One string for all six keys also checks their order, and that none is lost or doubled. The
    // capital letter arrives with Shift.
    EXPECT_TRUE(
        probe->waitForOutput("key Shift+П П\nkey Р р\nkey О о\nkey Б б\nkey А а\nkey 1 1\n"));
}

TEST_F(ProbeTest, ScreenshotShowsTheWindows) {
    const QRect client = s.geometry(main)->rect();
    // Both windows drawn: the probe paints them after it says it is ready.
    QImage shot = s.screenshotWhen([&](const QImage& seen) {
                       return QColor(seen.pixel(client.bottomRight())) == kBackground &&
                              QColor(seen.pixel(kTip.center())) == kTipColour;
                   }).value();
    // Without a region the shot covers the whole screen, so screen coordinates serve directly as
    // pixel positions.
    ASSERT_EQ(shot.size(), QSize(1280, 1024));
    for (QPoint p : {client.topLeft(), client.center(), client.bottomRight()})
        EXPECT_EQ(QColor(shot.pixel(p)), kBackground) << p.x() << "," << p.y();
    EXPECT_NE(QColor(shot.pixel(client.center().x(), client.top() - 5)), kBackground)
        << "title bar";
    EXPECT_EQ(QColor(shot.pixel(kTip.center())), kTipColour);

    QImage part = s.screenshot(kTip).value();
    EXPECT_EQ(part.size(), kTip.size());
    // A region's picture has its own origin: pixel 0,0 here is screen point 100,200.
    EXPECT_EQ(QColor(part.pixel(0, 0)), kTipColour);

    auto path = s.saveScreenshot(shot, "probe");
    ASSERT_TRUE(path);
    EXPECT_TRUE(fs::exists(*path)) << *path;
}

TEST_F(ProbeTest, CloseButtonEndsTheProgramNormally) {
    ASSERT_TRUE(s.closeWindow(main));
    auto st = probe->waitForExit(10s);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->normal() && st->code == 0) << st->describe();
    // This line shows that the probe handled the close request itself; the exit status alone would
    // not.
    EXPECT_NE(probe->stdoutText().find("closed\n"), std::string::npos);
}

TEST_F(ProbeTest, FailuresNameWhatFailed) {
    auto g = s.geometry(0x7ffffff);
    ASSERT_FALSE(g);
    EXPECT_NE(g.error().find("xwininfo -id 0x7ffffff"), std::string::npos) << g.error();

    // The full timeout has to pass before this fails, hence the short one. Pid 0 means a window of
    // any program.
    auto w = s.waitForWindow("Нет такого окна", 0, 300ms);
    ASSERT_FALSE(w);
    EXPECT_NE(w.error().find("Нет такого окна"), std::string::npos) << w.error();
    EXPECT_NE(w.error().find("\"" + kTitle + "\""), std::string::npos)
        << "lists the visible windows: " << w.error();

    auto slow = runCommand({"sleep", "5"}, {}, 200ms);
    ASSERT_FALSE(slow);
    EXPECT_NE(slow.error().find("`sleep 5` did not finish"), std::string::npos) << slow.error();

    EXPECT_THROW(s.geometry(0x7ffffff).value(), Error);
    // launch returns a reference, not an Expected, so a program that cannot start is reported by
    // an exception.
    EXPECT_THROW(s.launch("/nonexistent/program"), Error);
}
