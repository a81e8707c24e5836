// The real program under Xvfb with openbox: what a person sees at start-up, where the
// keyboard focus goes, what restoring and closing the window do, and how a run-time error
// and a missing display end the program.
#include <signal.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>

#include "chart_session.h"
#include "x11_session.h"

using namespace x11test;

namespace {

const std::string kTitle = "Вельтона IBM PC";

// Client-area rectangles in pixels (stored twips / 15).
const QRect kPicture(96, 96, 1025, 369);
const QRect kTitleLabel(128, 24, 609, 57);
const QRect kInstruction(8, 936, 801, 41);
const QRect kGroupsHeading(16, 512, 201, 25);
const QRect kListHeading(656, 496, 569, 25);
const QRect kCombo(736, 544, 305, 37);
const QRect kDescription(704, 592, 425, 137);
const QRect kFunctionKeyFrame(200, 120, 569, 57);  // Shape3, shown by Check1
const QPoint kEscKey(156, 148);
// Moving here from a key hides the pop-up, and in the error probe it sets off the picture's
// failing handler.
const QPoint kKeypadEnter(1076, 400);  // on the picture, under no hotspot

// Boxes lie 32 pixels apart but are 33 high, so neighbours share a row: box 1 covers rows 560 to
// 592 and box 2 starts at 592. A k outside 1 to 7 gives a place with no box.
QRect checkBox(int k) {  // Check1..Check7, the tick and the first letters
    return QRect(24, 560 + 32 * (k - 1), 120, 33);
}

// The tolerance bounds the sum of the three channel differences, not each one. (180, 20, 10)
// against (192, 0, 0) gives 12 + 20 + 10 = 42, so it is not near at 40. Tolerance 0 asks for the
// same colour exactly.
bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           tolerance;
}

int pixelsNear(const QImage& image, QRect area, QColor colour, int tolerance = 40) {
    int count = 0;
    // Clipping keeps the loops inside the image. An area wholly outside it becomes empty and
    // counts 0, since QRect's bottom and right are inclusive and then lie before top and left.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixelColor(x, y), colour, tolerance);
    return count;
}

// Pixels of the two images that differ by more than the tolerance.
int differingPixels(const QImage& a, const QImage& b, int tolerance) {
    // Images of different sizes count as more different than two of a's size ever could: 14 x 25
    // pixels give 351. That fails a check for few differences without reading outside the smaller
    // image.
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += !near(a.pixelColor(x, y), b.pixelColor(x, y), tolerance);
    return count;
}

// Rows holding the colour, counted as separate bands (lines of text).
int textBands(const QImage& image, QRect area, QColor colour) {
    int bands = 0;
    bool inBand = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const bool ink = pixelsNear(image, QRect(area.left(), y, area.width(), 1), colour) > 0;
        // A band is counted on its first inked row, where the row above had none. Rows of none,
        // ink, ink, none, ink make two bands, and a band that reaches the bottom edge still
        // counts.
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

int lineCount(const std::string& text, const std::string& prefix) {
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline is counted too, while a newline at the very end adds no
        // empty line, because the loop stops once start reaches the size.
        if (end == std::string::npos) end = text.size();
        // The prefix must stand at the start of the line. The same words further along a line do
        // not count.
        count += text.compare(start, prefix.size(), prefix) == 0;
        start = end + 1;
    }
    return count;
}

// One session, one launched program and its main window, waited for until it shows
// maximised and has stopped drawing.
class MainWindow : public ::testing::Test {
  protected:
    // May be called again within one test, once the earlier program has ended; app, window and
    // client then describe the new one. An ASSERT that fails in here returns from launch() alone,
    // so a caller that loops must look at HasFatalFailure() before going on.
    void launch(const std::string& program = KC_APP, const Env& env = {}) {
        // Away from the picture, so that a window opening under the pointer sees no key.
        ASSERT_TRUE(warp(QPoint(1279, 1023)));
        app = &session.launch(program, {}, env);
        window = session.waitForWindow(kTitle, app->pid()).value();
        ASSERT_TRUE(Session::waitFor(
            [&] {
                // A read that fails counts as not yet maximised and is tried again. Both
                // directions are required, as a window can be maximised in just one.
                auto state = session.netWmState(window);
                return state && contains(*state, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                       contains(*state, "_NET_WM_STATE_MAXIMIZED_HORZ");
            },
            "the main window to be maximised"));
        // Keys go to the focused window, so a test that pressed one before this point could lose
        // it.
        ASSERT_TRUE(Session::waitFor(
            [&] {
                auto active = session.activeWindow();
                return active && *active == window;
            },
            "the main window to be active"));
        // Read after maximising, since the area changes with it, and before the first shot(),
        // which photographs this rectangle. A test that resizes or moves the window has to read it
        // again.
        client = session.geometry(window).value().rect();
        ASSERT_TRUE(Session::waitFor([&] { return charttest::firstFrameShown(shot()); },
                                     "the first frame"));
        ASSERT_TRUE(session.settle(client));
    }
    QImage shot() { return session.screenshot(client).value(); }
    // The program's mapped windows.
    std::vector<WindowId> windows() { return session.windowsOfPid(app->pid()).value(); }
    // Takes client-area pixels, like the constants above, whereas warp() takes screen pixels. The
    // two differ by the client area's corner, which lies below the title bar.
    Status moveTo(QPoint p) { return warp(client.topLeft() + p); }
    Status warp(QPoint screen) { return session.mouseMove(screen.x(), screen.y()); }
    // Tells whether Check1 is ticked by looking for Shape3's purple. A 3-pixel border round 569 x
    // 57 has about 3,700 pixels, so 300 leaves room for rounded corners and blended edges.
    // Check1's caption has the same colour but lies outside this area.
    bool frameShown() { return pixelsNear(shot(), kFunctionKeyFrame, QColor(128, 0, 128)) > 300; }
    // Sends the keys and waits until the screen shows what they must do.
    Status press(const std::string& keys, const std::function<bool()>& seen,
                 const std::string& what) {
        // Keys that could not be sent are reported at once, instead of as a wait that ran out.
        if (auto done = session.key(keys); !done) return done;
        // The condition should be false before the key is pressed; otherwise the wait ends at once
        // and proves nothing about the key.
        return Session::waitFor(seen, what);
    }

    Session session;
    // Null until launch() has run, then the process of the latest launch.
    Process* app = nullptr;
    WindowId window = 0;
    QRect client;
};

TEST_F(MainWindow, OpensMaximisedWithItsTitleIconAndNothingElse) {
    launch();
    EXPECT_EQ(session.windowName(window).value(), kTitle);
    const auto icons = session.iconSizes(window).value();
    EXPECT_TRUE(std::count(icons.begin(), icons.end(), QSize(32, 32)) == 1) << icons.size();
    EXPECT_TRUE(std::count(icons.begin(), icons.end(), QSize(16, 16)) == 1) << icons.size();
    EXPECT_EQ(windows(), std::vector<WindowId>{window}) << "no pop-up and no other window";
    // The height is what remains below the title bar: one of 20 pixels would leave 1004. The full
    // width also means no border at the sides.
    EXPECT_EQ(client.size(), QSize(1280, 1024 - client.y())) << "fills the screen below its title";
}

TEST_F(MainWindow, ShowsThePictureAndTheTextsWithNothingDrawnOver) {
    launch();
    const QImage screen = shot();
    session.saveScreenshot(screen, "start-up").value();

    // The picture exactly there, stretched to its control, with no frame or marker on it.
    const QImage picture =
        QImage(KC_KEYBOARD_PICTURE)
            .scaled(kPicture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    // A picture file that cannot be loaded gives a null image, and scaling and converting keep it
    // null. Stopping here keeps that apart from a picture drawn wrongly.
    ASSERT_FALSE(picture.isNull());
    const int atPlace = differingPixels(screen.copy(kPicture), picture, 30);
    // One pixel in a thousand may differ: 1025 x 369 is 378,225 pixels, so up to 378.
    EXPECT_LE(atPlace, kPicture.width() * kPicture.height() / 1000) << "differing pixels";
    // Flat parts of the picture look alike even when moved, so a good match alone does not prove
    // the place. One pixel off has to be clearly worse: above 100 differences if the match was
    // perfect, above 3,880 if it had 378.
    for (QPoint shift : {QPoint(1, 0), QPoint(0, 1), QPoint(-1, -1)})
        EXPECT_GT(differingPixels(screen.copy(kPicture.translated(shift)), picture, 30),
                  10 * atPlace + 100)
            << "the picture matches one pixel off too: " << shift.x() << "," << shift.y();

    // Sampled in the corner, left of and above all the areas checked here.
    const QColor background = screen.pixelColor(2, 2);
    EXPECT_GT(pixelsNear(screen, kTitleLabel, QColor(192, 0, 0)), 500) << "title";
    EXPECT_GT(pixelsNear(screen, kInstruction, QColor(0, 0, 0), 60), 300) << "instruction line";
    EXPECT_GT(pixelsNear(screen, kGroupsHeading, QColor(64, 0, 0)), 100) << "heading of the boxes";
    EXPECT_GT(pixelsNear(screen, kListHeading, QColor(192, 0, 0)), 200) << "heading of the list";
    EXPECT_GT(pixelsNear(screen, kCombo, QColor(128, 64, 64)), 100) << "the combo box's text";
    // Two pixels are cut off each side so that the box's border cannot pass for text. A
    // description on a single line would give one band.
    EXPECT_GE(textBands(screen, kDescription.adjusted(2, 2, -2, -2), QColor(64, 0, 0)), 2)
        << "the first description, wrapped";
    EXPECT_FALSE(
        near(screen.pixelColor(kDescription.center().x(), kDescription.top()), background, 60))
        << "the description box's border";

    // Seven boxes in one state; the captions in their colours.
    const QColor captions[] = {{128, 0, 128}, {0, 64, 0}, {64, 0, 0}, {255, 0, 255},
                               {0, 128, 0},   {0, 0, 0},  {0, 0, 128}};
    // Relative to a box's corner. It stops short of the caption, whose colour differs from box to
    // box, and of the top and bottom rows shared with the neighbours.
    const QRect tick(0, 4, 14, 25);
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        // Tolerance 0: each tick square must equal Check1's pixel for pixel, so one box that
        // starts ticked or greyed shows up.
        EXPECT_EQ(differingPixels(screen.copy(tick.translated(checkBox(k).topLeft())),
                                  screen.copy(tick.translated(checkBox(1).topLeft())), 0),
                  0);
        EXPECT_GT(pixelsNear(screen, checkBox(k), captions[k - 1], 30), 50);
    }
}

TEST_F(MainWindow, TheFocusStartsOnCheck1AndGoesRoundTheBoxesAndTheList) {
    launch();
    const QRect tick(24, 564, 14, 25);
    const QImage before = shot();
    ASSERT_FALSE(frameShown());
    const auto shown = [this] { return frameShown(); };
    const auto hidden = [this] { return !frameShown(); };

    ASSERT_TRUE(press("space", shown, "Space to tick Check1"));
    EXPECT_GT(differingPixels(shot().copy(tick), before.copy(tick), 0), 0) << "Check1's tick";
    ASSERT_TRUE(press("space", hidden, "Space to untick Check1"));

    // Backwards from Check1 to the list: its field takes the focus, and the arrow key then
    // picks its next entry. The field's caret blinks, so the entry's text is what counts.
    const QImage unfocused = shot().copy(kCombo);
    // One step back from Check1 must reach the list, the last stop in the round. Any changed pixel
    // in the field is enough here.
    ASSERT_TRUE(press(
        "shift+Tab", [&] { return differingPixels(shot().copy(kCombo), unfocused, 0) > 0; },
        "Shift+Tab to move the focus to Combo1"));
    // Taken after the focus has arrived, so that the focus's own marks do not count as the new
    // entry.
    const QImage focused = shot().copy(kCombo);
    // A caret one pixel wide covers at most 37 pixels of this 37-row area, so its blinking stays
    // below the 100 needed.
    ASSERT_TRUE(press(
        "Down", [&] { return differingPixels(shot().copy(kCombo), focused, 60) > 100; },
        "Down to pick the next entry"));
    EXPECT_FALSE(frameShown());

    // Forwards from the list to Check1.
    ASSERT_TRUE(session.key("Tab"));
    // Check1 was left unticked above, so the frame appears if this Space reaches it. On another
    // control it would not.
    ASSERT_TRUE(press("space", shown, "Space, after Tab from Combo1, to tick Check1"));

    // Eight stops in the round: seven boxes and the list.
    ASSERT_TRUE(session.key("Tab Tab Tab Tab Tab Tab Tab Tab"));
    // With more or fewer than eight stops the focus would now be on another control, and Space
    // would leave Check1 ticked.
    ASSERT_TRUE(press("space", hidden, "Space, after eight Tabs, to untick Check1"));

    // Clicking the picture or a label takes the focus from nobody.
    for (QPoint target : {kKeypadEnter, kDescription.center(), kTitleLabel.center()}) {
        ASSERT_TRUE(moveTo(target));
        ASSERT_TRUE(session.click());
    }
    // Check1 is unticked at this point. Had a click taken the focus, Space would go elsewhere and
    // no frame would appear.
    ASSERT_TRUE(press("space", shown, "Space, after the clicks, to tick Check1"));
}

TEST_F(MainWindow, APlatformOtherThanX11OrOffscreenStillGetsTheX11Window) {
    // The last two names merely begin like real platforms, so a test of the prefix alone would let
    // them through.
    for (const char* platform : {"wayland", "xcbX", "offscreenX"}) {
        SCOPED_TRACE(platform);
        launch(KC_APP, {{"QT_QPA_PLATFORM", platform}, {"WAYLAND_DISPLAY", "wayland-97531"}});
        // The ASSERTs in launch() end that function but not this loop.
        if (HasFatalFailure()) return;
        EXPECT_TRUE(app->running());
        // Closed in each round, so that the next launch starts with no earlier chart on the
        // screen.
        ASSERT_TRUE(session.closeWindow(window));
        const auto status = app->waitForExit(std::chrono::seconds(20)).value();
        EXPECT_TRUE(status.normal() && status.code == 0) << status.describe();
    }
}

TEST_F(MainWindow, RestoredItShowsTheTopLeftCornerAndNothingMoves) {
    launch();
    const QRect corner(0, 0, 312, 213);
    // Copied before restoring, as the reference for the smaller window. Comparing them shows that
    // the contents are neither scaled nor laid out anew.
    const QImage maximised = shot().copy(corner);
    ASSERT_TRUE(session.tool(
        {"wmctrl", "-i", "-r", hexId(window), "-b", "remove,maximized_vert,maximized_horz"}));
    ASSERT_TRUE(Session::waitFor(
        [&] {
            auto g = session.geometry(window);
            return g && g->width == 312 && g->height == 213;
        },
        "a restored client area of 312 x 213"))
        << "now " << session.geometry(window).value().width << " x "
        << session.geometry(window).value().height;
    const auto state = session.netWmState(window).value();
    EXPECT_FALSE(contains(state, "_NET_WM_STATE_MAXIMIZED_VERT"));
    // Restoring can move the window as well as shrink it, so the old rectangle would photograph
    // the wrong place.
    client = session.geometry(window).value().rect();
    const QImage restored =
        session.screenshotWhen([&](const QImage& seen) { return seen == maximised; }, client)
            .value();
    session.saveScreenshot(restored, "restored").value();
    EXPECT_EQ(differingPixels(restored, maximised, 0), 0);
}

TEST_F(MainWindow, ClosingOrDestroyingTheWindowEndsTheProgramWhateverThePopUpDoes) {
    struct Case {
        const char* popUp;
        std::function<void()> before;
    };
    // Counts the program's mapped windows: two with the pop-up, one without. A hidden pop-up is
    // unmapped and drops out of the count, so "hidden" and "never created" look the same here; the
    // steps before tell them apart.
    const auto popUpShows = [this](bool shown) {
        return Session::waitFor(
            [=, this] {
                auto found = session.windowsOfPid(app->pid());
                return found && found->size() == (shown ? 2u : 1u);
            },
            shown ? "the pop-up" : "the pop-up to hide");
    };
    const Case cases[] = {
        {"never created", [] {}},
        {"shown",
         [&] {
             ASSERT_TRUE(moveTo(kEscKey));
             ASSERT_TRUE(popUpShows(true));
         }},
        {"hidden",
         [&] {
             ASSERT_TRUE(moveTo(kEscKey));
             ASSERT_TRUE(popUpShows(true));
             ASSERT_TRUE(moveTo(kKeypadEnter));
             ASSERT_TRUE(popUpShows(false));
         }},
    };
    // The window system's close command, and another client destroying the window
    // (XDestroyWindow, as xdotool windowclose does): either ends the program as closing does.
    const std::pair<const char*, std::function<Status(WindowId)>> endings[] = {
        {"closed", [this](WindowId w) { return session.closeWindow(w); }},
        {"destroyed",
         [this](WindowId w) -> Status {
             // The tool's result is of another type than Status, so just its error is passed on
             // and its output dropped.
             if (auto done = session.tool({"xdotool", "windowclose", std::to_string(w)}); !done)
                 return fail(done.error());
             return {};
         }},
    };
    // Two endings by three pop-up states make six runs, each with a newly launched program in the
    // same X session.
    for (const auto& [how, end] : endings)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(how) + ", pop-up " + c.popUp);
            launch();
            c.before();
            // Covers launch() and the ASSERTs inside the case's own lambda, which return from that
            // lambda alone.
            if (HasFatalFailure()) return;
            // Started before the request is sent, so the time includes the tool that sends it.
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(end(window));
            const auto status = app->waitForExit(std::chrono::seconds(20)).value();
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            EXPECT_TRUE(status.normal() && status.code == 0) << status.describe();
            std::cout << "[ closing ] " << how << ", pop-up " << c.popUp << ": the process ended "
                      << took.count() << " ms after\n";
            // The name is built from the state, and "never created" is shortened because it holds
            // a space: closed_ms_none, destroyed_ms_hidden.
            RecordProperty(std::string(how) + "_ms_" + (c.popUp[0] == 'n' ? "none" : c.popUp),
                           int(took.count()));
        }
}

TEST_F(MainWindow, AFailingControlCallIsReportedInADialogAndEndsTheProgram) {
    launch(KC_ERROR_PROBE);
    ASSERT_TRUE(moveTo(kKeypadEnter));  // the picture's handler makes the failing call
    WindowId dialog = 0;
    ASSERT_TRUE(Session::waitFor(
        [&] {
            auto windows = session.windowsOfPid(app->pid());
            if (!windows) return false;
            // The main window is known, so another mapped window of the process must be the
            // dialog.
            for (WindowId w : *windows)
                if (w != window) dialog = w;
            return dialog != 0;
        },
        "the error dialog"));
    const WindowGeometry box = session.geometry(dialog).value();
    // The dialog is an ordinary window under the window manager's control, unlike the hint pop-up.
    EXPECT_FALSE(box.overrideRedirect);
    ASSERT_TRUE(session.settle(box.rect()));
    session.saveScreenshot(session.screenshot(box.rect()).value(), "error-dialog").value();
    EXPECT_TRUE(app->running()) << "the report waits for the user";

    // While it waits, no handler runs: pointing at a key opens no pop-up.
    ASSERT_TRUE(moveTo(kEscKey));
    ASSERT_TRUE(session.settle());
    // The main window and the dialog. A pop-up would make three, and settling first gives it time
    // to appear.
    EXPECT_EQ(windows().size(), 2u);

    // Return must reach the dialog, not the chart behind it.
    ASSERT_TRUE(session.activate(dialog));
    ASSERT_TRUE(session.key("Return"));
    const auto status = app->waitForExit(std::chrono::seconds(20)).value();
    // Normal but not zero: the program exits by itself with a failure status and is not ended by a
    // signal.
    EXPECT_TRUE(status.normal()) << status.describe();
    EXPECT_NE(status.code, 0);
    const std::string err = app->stderrText();
    // Exactly one report line on stderr, and it must name the handler in which the call failed.
    EXPECT_EQ(lineCount(err, "keyboard-chart: "), 1) << err;
    EXPECT_NE(err.find("Image2_MouseMove"), std::string::npos) << err;
}

// Where no window manager runs (a kiosk's bare X server, or one whose window manager has
// crashed), nobody would honour "maximised": the window takes the whole screen itself.
TEST(NoWindowManager, TheMainWindowTakesTheWholeScreen) {
    const std::pair<const char*, bool> cases[] = {{"none ever ran", false},
                                                  {"openbox killed", true}};
    for (const auto& [what, crashed] : cases) {
        SCOPED_TRACE(what);
        // Openbox is started just for the case that kills it.
        Session bare(SessionOptions{.windowManager = crashed});
        if (crashed) {
            // It leaves the root's property naming its check window, which is gone.
            const std::string check =
                bare.tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).value();
            // Takes what follows "# " in xprop's answer: "window id # 0x40001d" gives "0x40001d".
            const std::string id = check.substr(check.find("# ") + 2);
            // SIGKILL cannot be caught, so openbox gets no chance to tidy up its property on the
            // root window.
            ASSERT_EQ(kill(bare.windowManagerPid(), SIGKILL), 0);
            // The X server removes a dead client's windows a little later. Launching sooner could
            // let the program still find the check window.
            ASSERT_TRUE(Session::waitFor(
                [&] {
                    // xwininfo fails once the window no longer exists, and that failure is what
                    // the wait is for.
                    return !bare.tool({"xwininfo", "-id", id});
                },
                "openbox's check window to go"));
        }
        Process& app = bare.launch(KC_APP);
        const WindowId window = bare.waitForWindow(kTitle, app.pid()).value();
        // From the very corner, as there is no title bar to leave room for.
        const QRect screen(QPoint(0, 0), bare.screenSize());
        EXPECT_TRUE(Session::waitFor(
            [&] {
                auto g = bare.geometry(window);
                return g && g->rect() == screen;
            },
            "the window to cover the screen"))
            << "at " << bare.geometry(window).value().x << "," << bare.geometry(window).value().y
            << ", " << bare.geometry(window).value().width << " x "
            << bare.geometry(window).value().height;
        const QImage seen = bare.screenshotWhen(charttest::firstFrameShown).value();
        bare.saveScreenshot(seen, crashed ? "window-manager-crashed" : "no-window-manager").value();
        // The wait hands back its last picture even when it gives up, so the picture is checked
        // again.
        EXPECT_TRUE(charttest::firstFrameShown(seen));
        // Right of the list's heading, the rightmost control, lies bare background.
        const QRect beyondTheLayout(1230, 0, 50, 1024);
        // All 51,200 pixels must have exactly the corner's colour. The count is clipped to the
        // image, so a smaller picture would fail as well.
        EXPECT_EQ(pixelsNear(seen, beyondTheLayout, seen.pixelColor(1279, 1023), 0), 50 * 1024);
    }
}

TEST(NoDisplay, EveryBadDisplaySaysSoInOneLineAndExitsWithStatus1) {
    // A live server, for a screen number it does not have.
    Session server(SessionOptions{.windowManager = false});
    const std::pair<std::string, Env> cases[] = {
        {"DISPLAY unset", {{"DISPLAY", std::nullopt}}},
        {"DISPLAY empty", {{"DISPLAY", ""}}},
        {"DISPLAY not a display name", {{"DISPLAY", "no display"}}},
        {"DISPLAY names no server", {{"DISPLAY", ":97531"}}},
        {"DISPLAY names a screen the server lacks", {{"DISPLAY", server.display() + ".5"}}},
        {"Wayland asked for, no X server",
         {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "wayland"}}},
        {"a platform named like xcb, no X server",
         {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcbX"}}},
        {"a platform named like xcb, a screen the server lacks",
         {{"DISPLAY", server.display() + ".1"}, {"QT_QPA_PLATFORM", "xcbX"}}},
    };
    // Taken by value, because the environment is completed below and the table is const.
    for (auto [what, env] : cases) {
        SCOPED_TRACE(what);
        // Adds the entry just where the case has not chosen a platform, so that a setting from the
        // tester's own environment cannot leak in. The Wayland display is cleared in every case.
        env.try_emplace("QT_QPA_PLATFORM", std::nullopt);
        env["WAYLAND_DISPLAY"] = std::nullopt;
        const auto run = runCommand({KC_APP}, env, std::chrono::seconds(20)).value();
        EXPECT_TRUE(run.status.normal() && run.status.code == 1) << run.status.describe();
        // Together with the next check: one line in all, and that line carries the program's
        // prefix, so the platform library adds no messages of its own.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(lineCount(run.err, "keyboard-chart: "), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

}  // namespace
