// A handler that fails: one report naming it, no handler after it, and the program ends
// with status 1, from the event loop as from start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include "form.h"
#include "form_driver.h"
#include "startup.h"

namespace {

using frt::ControlLayout;
using frt::Kind;

// clang-format off
constexpr ControlLayout kControls[] = {
    {.name = "Check", .kind = Kind::CheckBox, .left = 0, .top = 1500, .width = 1500, .height = 300, .caption = "Check", .tabIndex = 0},
    {.name = "Failing", .left = 0, .top = 0, .width = 600, .height = 600, .transparent = true},
    {.name = "Counting", .left = 750, .top = 0, .width = 600, .height = 600, .transparent = true},
};
// clang-format on
constexpr frt::FormLayout kLayout{
    .name = "Probe", .clientWidth = 3000, .clientHeight = 3000, .controls = kControls};

// One handler that fails and two that count. After a failure handlersRun must stay 0, which shows
// that no other handler was let through.
class ErrorPath : public ::testing::Test {
  protected:
    void SetUp() override {
        kctest::clearErrors();
        // The layout has no control of this name, so the lookup raises the error before
        // setCaption() is reached.
        form.control<frt::Label>("Failing").onMouseMove = [this](int, int, float, float) {
            form.control<frt::Label>("NoSuchLabel").setCaption("x");  // a failing control call
        };
        form.control<frt::Label>("Counting").onMouseMove = [this](int, int, float, float) {
            ++handlersRun;
        };
        form.control<frt::CheckBox>("Check").onClick = [this] { ++handlersRun; };
        form.open();
    }
    void TearDown() override { kctest::clearErrors(); }

    // Runs the event loop with the actions queued in it; gives its exit status.
    int runLoop(const std::function<void()>& actions) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If nothing ends the loop within 5 seconds it exits with 99, which no test expects, so a
        // hang shows up as a wrong status.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        QTimer::singleShot(0, actions);
        return QApplication::exec();
    }

    frt::Form form{kLayout};
    int handlersRun = 0;
};

TEST_F(ErrorPath, OneReportNamesTheHandlerAndNoLaterHandlerRuns) {
    ::testing::internal::CaptureStderr();
    const int status = runLoop([this] {
        // In pixels Failing covers x 0 to 39 and Counting x 50 to 89. The first move fails; the
        // second and the click would each raise handlersRun, and the third would add a second
        // report if handlers still ran.
        kctest::moveToPixel(form, {10, 10});
        kctest::moveToPixel(form, {60, 10});
        kctest::moveToPixel(form, {10, 10});
        qobject_cast<QCheckBox*>(form.control<frt::CheckBox>("Check").widget())->click();
    });
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    // An assertion, since front() below needs an entry.
    ASSERT_EQ(kctest::reportedErrors().size(), 1);
    const QString report = kctest::reportedErrors().front();
    // The report names the handler as control, underscore, event, and carries the error number and
    // the name that was not found.
    EXPECT_TRUE(report.contains("Failing_MouseMove")) << report.toStdString();
    EXPECT_TRUE(report.contains("424")) << report.toStdString();
    EXPECT_TRUE(report.contains("NoSuchLabel")) << report.toStdString();
    EXPECT_EQ(handlersRun, 0);
    // Exactly one newline, so the failure is written as a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Failing_MouseMove"), std::string::npos) << err;
    EXPECT_EQ(frt::exitStatus(), 1);
}

TEST_F(ErrorPath, ACheckBoxClickThatFailsEndsTheLoopToo) {
    // Replaces the counting handler from SetUp, so handlersRun can now rise only through the move
    // over Counting.
    form.control<frt::CheckBox>("Check").onClick = [] { frt::raise(frt::kInvalidCall); };
    ::testing::internal::CaptureStderr();
    const int status = runLoop([this] {
        qobject_cast<QCheckBox*>(form.control<frt::CheckBox>("Check").widget())->click();
        kctest::moveToPixel(form, {60, 10});
    });
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    ASSERT_EQ(kctest::reportedErrors().size(), 1);
    EXPECT_TRUE(kctest::reportedErrors().front().contains("Check_Click"));
    EXPECT_EQ(handlersRun, 0);
}

// A start-up form whose Load fails: the window is never shown and the loop never runs.
struct FailingStartup : frt::Form {
    // Starts as true, so the false expected later also proves that the Load handler ran. Both
    // flags are static because runStartupForm() creates the form itself and the test has no object
    // to ask.
    static inline bool shownDuringLoad = true;
    static inline bool everShown = false;
    FailingStartup() : Form(kLayout) {
        onLoad = [this] {
            shownDuringLoad = window().isVisible();
            // No such control is in the layout, so Load ends here with an error.
            control<frt::ComboBox>("Missing");
        };
        control<frt::Label>("Counting").onMouseMove = [](int, int, float, float) {};
    }
    // Reads the state when the form is destroyed; the base class, and the window with it, still
    // exists at this point.
    ~FailingStartup() override { everShown = window().isVisible(); }
};

TEST(StartUpError, AFailingLoadEndsWithStatusOneBeforeTheWindowShows) {
    kctest::clearErrors();
    ::testing::internal::CaptureStderr();
    // If the loop were started after all, this timer would end it with 99 instead of the expected
    // 1.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    const int status = frt::runStartupForm<FailingStartup>();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(FailingStartup::shownDuringLoad);
    EXPECT_FALSE(FailingStartup::everShown);
    ASSERT_EQ(kctest::reportedErrors().size(), 1);
    // For an event of the form itself the report uses the form's name from the layout.
    EXPECT_TRUE(kctest::reportedErrors().front().contains("Probe_Load"));
    kctest::clearErrors();
}

}  // namespace

// A picture that cannot be read fails while the window paints, outside every handler:
// the run time still reports it and ends the loop instead of letting it escape.
TEST(ErrorPathOutsideHandlers, APictureThatCannotBeReadIsReportedNotThrownThroughQt) {
    kctest::clearErrors();
    // clang-format off
    static constexpr ControlLayout kPicture[] = {
        {.name = "Picture", .kind = Kind::Image, .width = 600, .height = 600, .stretch = true, .picture = ":/no-such-picture.png"},
    };
    // clang-format on
    static constexpr frt::FormLayout kForm{
        .name = "Broken", .clientWidth = 900, .clientHeight = 900, .controls = kPicture};
    frt::Form form{kForm};
    // The form opens although the picture cannot be read; the failure comes only with painting,
    // which grab() below forces at once.
    form.open();
    ::testing::internal::CaptureStderr();
    (void)form.window().grab();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(kctest::reportedErrors().size(), 1);
    // Painting belongs to no handler, so the report joins the form's name with Paint.
    EXPECT_TRUE(kctest::reportedErrors().front().contains("Broken_Paint"))
        << kctest::reportedErrors().front().toStdString();
    // No event loop runs in this test, so the flag is checked in place of an exit status.
    EXPECT_TRUE(frt::terminating());
    kctest::clearErrors();
}
