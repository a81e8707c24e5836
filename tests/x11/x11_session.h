// Real-window test harness: each Session owns a private Xvfb screen with openbox on it, launches
// programs there and looks at them the way a person would, through the X tools
// (xdotool, xwininfo, xprop, wmctrl, import).
//
// Usage (link kc_x11; give the test LABELS x11 and a TIMEOUT):
//
//   x11test::Session s;                               // Xvfb + openbox, 1280x1024x24, 96 dpi
//   auto& app = s.launch(KC_APP_PATH, {"--flag"});
//   auto w = s.waitForWindow("Клавиатура", app.pid()).value();
//   auto g = s.geometry(w).value();                   // client area, screen coordinates
//   ASSERT_TRUE(s.mouseMove(g.x + 10, g.y + 10));     // failure text names the command
//   ASSERT_TRUE(s.settle());                          // wait until the screen stops changing
//   QImage shot = s.screenshot(g.rect()).value();
//   s.saveScreenshot(shot, "after-move");             // <screenshot
//   dir>/<Suite.Test>-after-move.png ASSERT_TRUE(s.closeWindow(w)); auto st =
//   app.waitForExit().value(); EXPECT_TRUE(st.normal() && st.code == 0) << st.describe();
//
// Every helper returns Expected<T>: test it with ASSERT_TRUE (the failure shows the command, its
// exit status and stderr) or call .value(), which throws x11test::Error with that text; GoogleTest
// reports the exception as a failure of the test. Every helper command runs with a timeout.
//
// A Session needs nothing from the calling environment: DISPLAY and the caller's session bus, if
// set, are ignored; the session has a D-Bus session bus of its own, as a desktop session does, and
// HOME/XDG dirs are private to a temp folder removed by the destructor. The destructor kills the
// process groups of all launched programs, openbox, the bus and Xvfb. If the current test has
// failed, it first saves a screenshot and prints the stderr of openbox and the launched programs.
//
// Waiting: where an action must change what the screen shows, wait for that change itself, with
// screenshotWhen() or waitFor(); a loaded machine may let the program answer late. settle() polls
// screenshots of a region every 60 ms until three in a row are equal (the screen unchanged for at
// least 120 ms): it is only for checking that something does not change, and for a stable picture
// once a change has been seen. It never settles over a blinking text cursor. It cannot see work
// that does not change pixels; for that, wait for the program's own output
// (Process::waitForOutput) or for a window property (waitFor).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QImage>
#include <QRect>
#include <QSize>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace x11test {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;
using WindowId = unsigned long;

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Failure {
    std::string message;
};
inline Failure fail(std::string message) {
    return Failure{std::move(message)};
}

// A value or the reason there is none. Converts to ::testing::AssertionResult so that
// ASSERT_TRUE(expected) prints the reason.
template <class T>
class Expected {
  public:
    Expected(T v) : value_(std::move(v)) {}
    Expected(Failure f) : error_(std::move(f.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

    T& value() & { return check(), *value_; }
    const T& value() const& { return check(), *value_; }
    T&& value() && { return check(), std::move(*value_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    operator ::testing::AssertionResult() const {
        return ok() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << error_;
    }

  private:
    void check() const {
        if (!value_) throw Error(error_);
    }
    std::optional<T> value_;
    std::string error_;
};

template <>
class Expected<void> {
  public:
    Expected() = default;
    Expected(Failure f) : failed_(true), error_(std::move(f.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    void value() const {
        if (failed_) throw Error(error_);
    }
    operator ::testing::AssertionResult() const {
        return ok() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << error_;
    }

  private:
    bool failed_ = false;
    std::string error_;
};
using Status = Expected<void>;

// How a process ended.
struct ExitStatus {
    int code = -1;   // exit code if it exited
    int signal = 0;  // terminating signal if it was killed or crashed
    bool normal() const { return signal == 0; }
    std::string describe() const;  // "exit code 0", "killed by signal 11 (Segmentation fault)"
};

// The output of a finished helper command.
struct CommandResult {
    ExitStatus status;
    std::string out;
    std::string err;
};

using Env = std::map<std::string, std::optional<std::string>>;  // nullopt: unset the variable

// Runs argv[0] (looked up in PATH) with the given environment changes applied to this
// process's environment. Fails if it cannot start or does not end within the timeout (it is
// then killed with its process group); a non-zero exit is not a failure here.
Expected<CommandResult> runCommand(const std::vector<std::string>& argv, const Env& env = {},
                                   Millis timeout = 10s);

// A program started by Session::launch. Its stdout and stderr go to files in the session's
// folder, so they can be read while it runs. Owned by the Session.
class Process {
  public:
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& name() const { return name_; }
    bool running();
    // The exit status, once it has ended; a failure if it is still running after the timeout.
    Expected<ExitStatus> waitForExit(Millis timeout = 10s);
    std::string stdoutText() const;
    std::string stderrText() const;
    // Waits until stdout contains the text; the failure quotes what stdout and stderr hold.
    Status waitForOutput(const std::string& text, Millis timeout = 10s);
    // SIGTERM to the whole process group, SIGKILL after a grace period; returns how it ended.
    ExitStatus terminate(Millis grace = 3s);

  private:
    friend class Session;
    Process() = default;
    void reap(int waitStatus);

    pid_t pid_ = -1;
    std::string name_;
    std::filesystem::path outFile_, errFile_;
    std::optional<ExitStatus> exit_;
};

// Absolute geometry of a window as xwininfo reports it (for a managed window: its client
// area, without openbox's frame).
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    std::string mapState;  // IsViewable, IsUnMapped, IsUnviewable
    bool overrideRedirect = false;
    QRect rect() const { return QRect(x, y, width, height); }
    bool viewable() const { return mapState == "IsViewable"; }
};

struct WmClass {
    std::string instance, className;
};

struct SessionOptions {
    int width = 1280, height = 1024, depth = 24;
    int dpi = 96;               // fixed, so point sizes turn into the same pixels on every machine
    bool windowManager = true;  // false: a bare X server, as a kiosk started with xinit has
};

class Session {
  public:
    // Starts Xvfb and openbox; throws Error (naming the missing Debian package, or quoting the
    // server's log) if either cannot start.
    explicit Session(SessionOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& display() const { return display_; }  // ":N"
    pid_t xvfbPid() const { return xvfb_ ? xvfb_->pid() : -1; }
    pid_t windowManagerPid() const { return wm_ ? wm_->pid() : -1; }
    pid_t busPid() const { return bus_ ? bus_->pid() : -1; }
    const std::filesystem::path& folder() const { return dir_; }
    QSize screenSize() const { return QSize(options_.width, options_.height); }
    // The environment given to launched programs (before extraEnv): DISPLAY,
    // QT_QPA_PLATFORM=xcb, QT_ACCESSIBILITY=0, LANG=C.UTF-8, private HOME and XDG dirs,
    // DBUS_SESSION_BUS_ADDRESS of the session's own bus.
    const Env& environment() const { return env_; }

    Process& launch(const std::string& path, const std::vector<std::string>& args = {},
                    const Env& extraEnv = {});

    // Runs an X tool on this session's display; fails on a non-zero exit, quoting stderr.
    Expected<std::string> tool(const std::vector<std::string>& argv, Millis timeout = 10s) const;

    // --- windows
    Expected<std::vector<WindowId>> windowsOfPid(pid_t pid) const;  // mapped ones
    Expected<std::vector<WindowId>> windowsByName(const std::string& title, pid_t pid = 0) const;
    Expected<WindowId> waitForWindow(const std::string& title, pid_t pid = 0,
                                     Millis timeout = 15s) const;
    Expected<std::string> windowName(WindowId w) const;
    Expected<WindowGeometry> geometry(WindowId w) const;
    // xprop's text for one property ("NAME(TYPE) = ..."); nullopt if the window lacks it.
    Expected<std::optional<std::string>> property(WindowId w, const std::string& name) const;
    Expected<std::vector<std::string>> atoms(WindowId w, const std::string& name) const;
    Expected<std::vector<long>> cardinals(WindowId w, const std::string& name) const;
    Expected<std::vector<std::string>> netWmState(WindowId w) const;
    Expected<std::vector<std::string>> windowType(WindowId w) const;
    Expected<std::vector<QImage>> icons(WindowId w) const;  // from _NET_WM_ICON
    Expected<std::vector<QSize>> iconSizes(WindowId w) const;
    Expected<bool> isOverrideRedirect(WindowId w) const;
    Expected<WmClass> wmClass(WindowId w) const;
    Expected<WindowId> focusedWindow() const;  // xdotool getwindowfocus
    Expected<WindowId> activeWindow() const;   // _NET_ACTIVE_WINDOW
    Status activate(WindowId w) const;         // as clicking its task-bar entry would

    // --- input (through XTEST, as from real devices)
    Status mouseMove(int x, int y) const;  // absolute screen coordinates; one motion event
    Status mouseMoveInWindow(WindowId w, int x, int y) const;  // relative to its client area
    Expected<QPoint> pointerPosition() const;
    Status click(int button = 1) const;
    // Keysym names as xdotool takes them: "Tab", "shift+Tab", "space", "Down", "Return".
    // With a window, the keys are sent to it (XSendEvent) instead of to the focus.
    Status key(const std::string& keys, WindowId window = 0) const;
    Status type(const std::string& utf8) const;
    Status closeWindow(WindowId w) const;  // wmctrl -i -c: as the close button does

    // --- waiting
    // Polls pred every 30 ms until it returns true; the failure names what was awaited.
    static Status waitFor(const std::function<bool()>& pred, const std::string& what,
                          Millis timeout = 10s);
    Status settle(std::optional<QRect> region = std::nullopt, Millis timeout = 5s) const;
    // Screenshots of the region until one shows what the test waits for: that one, or the last
    // one taken when the timeout has passed, for the test's own checks to say what is wrong.
    // Waits for the program's answer itself, however late a busy machine lets it come.
    Expected<QImage> screenshotWhen(const std::function<bool(const QImage&)>& seen,
                                    std::optional<QRect> region = std::nullopt,
                                    Millis timeout = 10s) const;

    // --- screenshots
    Expected<QImage> screenshot(std::optional<QRect> region = std::nullopt) const;
    // Saves as PNG under screenshotDir(), named after the running test; returns the path.
    Expected<std::filesystem::path> saveScreenshot(const QImage& image,
                                                   const std::string& name) const;
    // KC_SCREENSHOT_DIR if set, else <build folder>/test-screenshots.
    static std::filesystem::path screenshotDir();

  private:
    void start();
    void startWindowManager();
    void stop();
    void reportForFailure() const;
    std::unique_ptr<Process> spawn(const std::string& path, const std::vector<std::string>& args,
                                   const Env& env, const std::string& label, int keepFd = -1);
    std::string spawnAndReadLine(std::unique_ptr<Process>& server, const std::string& path,
                                 const std::vector<std::string>& args, const std::string& what);

    SessionOptions options_;
    std::filesystem::path dir_;
    std::string display_;
    Env env_;
    std::unique_ptr<Process> xvfb_, bus_, wm_;
    std::deque<std::unique_ptr<Process>> launched_;
    int launchCount_ = 0;
};

std::string hexId(WindowId w);  // "0x400006"

}  // namespace x11test
