// The seven check boxes and the frames they show, driven as the pointer and the keyboard
// drive them on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "form_driver.h"
#include "twips.h"

namespace {

// One check box and the complete list of frames it controls. The names sit in a std::set so that
// they compare directly with what visibleFrames returns, whatever order the form keeps its
// controls in.
struct Group {
    const char* box;
    std::set<std::string> frames;
};

// Order counts here: the overlap test takes entry i as the upper box and entry i + 1 as the lower
// one. The group sizes 1 + 3 + 2 + 3 + 6 + 4 + 2 add up to the 21 frames asserted below, so a
// change to a group changes that number too.
const std::vector<Group> kGroups = {
    {"Check1", {"Shape3"}},
    {"Check2", {"Shape4", "Shape5", "Shape6"}},
    {"Check3", {"Shape7", "Shape8"}},
    {"Check4", {"Shape9", "Shape10", "Shape11"}},
    {"Check5", {"Shape12", "Shape13", "Shape14", "Shape15", "Shape16", "Shape17"}},
    {"Check6", {"Shape18", "Shape19", "Shape20", "Shape21"}},
    {"Check7", {"Shape22", "Shape23"}},
};

// Goes through all the form's controls, not just the names in kGroups, so a shape that shows up
// without belonging to a group also breaks the comparison. Shape1 and Shape2 are left out because
// they are pointer markers, which the boxes do not control.
std::set<std::string> visibleFrames(const forms::Form1& form) {
    std::set<std::string> shown;
    for (const auto& control : form.controls()) {
        const std::string name = control->name().toStdString();
        if (control->kind() == frt::Kind::Shape && control->visible() && name != "Shape1" &&
            name != "Shape2")
            shown.insert(name);
    }
    return shown;
}

QWidget* boxWidget(const forms::Form1& form, const char* name) {
    return form.control<frt::CheckBox>(name).widget();
}

// Sends the click straight to the box's widget, with no search for what lies on top at that point.
// Tests that depend on stacking go through clickWindowAt instead.
void clickBox(const forms::Form1& form, const char* name) {
    QWidget* box = boxWidget(form, name);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
}

void pressSpace(const forms::Form1& form, const char* name) {
    QWidget* box = boxWidget(form, name);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
}

// A click where the window system would deliver it: to the topmost child under the point.
void clickWindowAt(frt::Form& form, QPoint pixel) {
    // childAt gives null where no child lies. The ASSERT then leaves only this helper: the calling
    // test carries on and meets its own expectations with no click made.
    QWidget* target = form.window().childAt(pixel);
    ASSERT_NE(target, nullptr) << "nothing at " << pixel.x() << "," << pixel.y();
    // mouseClick wants a position in the target's own coordinates, hence the mapping from the
    // window's.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form.window(), pixel));
}

std::set<std::string> unionOf(const std::vector<const Group*>& groups) {
    std::set<std::string> all;
    for (const Group* g : groups) all.insert(g->frames.begin(), g->frames.end());
    return all;
}

class KeyGroups : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before the form opens, so that errors left by an earlier test don't count here
        // while those raised during opening still reach the check in TearDown.
        kctest::clearErrors();
        form = kctest::openForm1();
        // Offscreen nothing maximises the window; the boxes must lie inside it.
        form->window().resize(1280, 1000);
    }
    void TearDown() override { EXPECT_TRUE(kctest::reportedErrors().isEmpty()); }
    std::unique_ptr<forms::Form1> form;
};

TEST_F(KeyGroups, StartWithEveryBoxUntickedAndEveryFrameHidden) {
    EXPECT_TRUE(visibleFrames(*form).empty());
    for (const Group& g : kGroups) EXPECT_EQ(form->control<frt::CheckBox>(g.box).value(), 0);
}

TEST_F(KeyGroups, ClickOrSpaceShowsExactlyItsGroupAndAgainHidesIt) {
    using Toggle = void (*)(const forms::Form1&, const char*);
    const std::pair<const char*, Toggle> ways[] = {{"click", clickBox}, {"Space", pressSpace}};
    for (const auto& [how, toggle] : ways) {
        for (const Group& g : kGroups) {
            SCOPED_TRACE(std::string(g.box) + " by " + how);
            const frt::CheckBox& box = form->control<frt::CheckBox>(g.box);
            // Each round ends unticked, which gives the next round, group and way of toggling the
            // same empty start. Repeating shows that the box keeps alternating.
            for (int round = 0; round < 3; ++round) {
                toggle(*form, g.box);
                EXPECT_EQ(box.value(), 1);
                EXPECT_EQ(visibleFrames(*form), g.frames);
                toggle(*form, g.box);
                EXPECT_EQ(box.value(), 0);
                EXPECT_TRUE(visibleFrames(*form).empty());
            }
        }
    }
}

TEST_F(KeyGroups, AllTickedShowAllFramesAndUntickingOneHidesOnlyItsOwn) {
    std::vector<const Group*> all;
    for (const Group& g : kGroups) {
        clickBox(*form, g.box);
        all.push_back(&g);
    }
    ASSERT_EQ(visibleFrames(*form).size(), 21u);

    for (const Group& g : kGroups) {
        SCOPED_TRACE(g.box);
        clickBox(*form, g.box);
        std::vector<const Group*> rest;
        // Groups are told apart by address, which works because both pointers refer to elements of
        // kGroups. With Check5 unticked, for example, 21 - 6 = 15 frames must remain.
        for (const Group* other : all)
            if (other != &g) rest.push_back(other);
        EXPECT_EQ(visibleFrames(*form), unionOf(rest));
        clickBox(*form, g.box);
        EXPECT_EQ(visibleFrames(*form).size(), 21u);
    }
}

// Boxes stand 480 twips apart but are 495 high; in the shared strip the lower box is on
// top and a click there, on the tick square's column or on the caption's, toggles it.
TEST_F(KeyGroups, ClickInTheOverlapStripTogglesTheLowerBox) {
    // Seven boxes make six neighbouring pairs; the last box is never the upper one.
    for (std::size_t i = 0; i + 1 < kGroups.size(); ++i) {
        const Group& upper = kGroups[i];
        const Group& lower = kGroups[i + 1];
        SCOPED_TRACE(std::string(upper.box) + "/" + lower.box);
        const frt::CheckBox& below = form->control<frt::CheckBox>(lower.box);
        const QRect strip =
            form->control<frt::CheckBox>(upper.box).pixelRect().intersected(below.pixelRect());
        ASSERT_EQ(strip.height(), 1);  // 15 twips
        for (int x : {strip.left() + 8, strip.left() + 100}) {
            const QPoint p(x, strip.top());
            // Checked before the click, so a wrong stacking order is reported separately from a
            // box that fails to toggle.
            EXPECT_EQ(form->window().childAt(p), below.widget());
            clickWindowAt(*form, p);
            EXPECT_EQ(below.value(), 1);
            EXPECT_EQ(visibleFrames(*form), lower.frames);
            clickWindowAt(*form, p);
            EXPECT_EQ(below.value(), 0);
            EXPECT_TRUE(visibleFrames(*form).empty());
        }
        EXPECT_EQ(form->control<frt::CheckBox>(upper.box).value(), 0);
    }
}

// What a pointer move does, as the user can tell: the pop-up's text, place and
// visibility, and the markers.
struct Outcome {
    bool exists, shown;
    QString caption;
    float left, top, width;
    bool numLock, capsLock;
    bool operator==(const Outcome&) const = default;
};

// Reads the pop-up only if there is one. Otherwise its fields stay false, empty and zero, and
// exists tells a pop-up not yet made from one that is hidden.
Outcome outcomeOf(forms::Form1& form) {
    Outcome o{form.Form2.exists(),  false, {}, 0, 0, 0, form.Shape1.visible(),
              form.Shape2.visible()};
    if (auto* popup = form.Form2.get()) {
        o.shown = popup->isShown();
        o.caption = popup->Label1.caption();
        o.left = popup->left();
        o.top = popup->top();
        o.width = popup->width();
    }
    return o;
}

// Every pixel of every frame's border, pointed at with all frames shown, does what it does
// with none: hotspots under a frame answer as before, the picture too.
TEST_F(KeyGroups, PointerThroughShownFramesReachesWhatLiesBeneath) {
    std::vector<QPoint> points;
    for (const Group& g : kGroups)
        for (const std::string& name : g.frames) {
            const QRect r = form->control<frt::Shape>(name).pixelRect();
            // d steps inwards through the border's three pixels. QRect's bottom() and right() are
            // the last row and column inside the rectangle, so subtracting d stays within the
            // frame. Corner pixels are collected more than once, which does no harm.
            for (int d = 0; d < 3; ++d)
                for (int x = r.left(); x <= r.right(); ++x) {
                    points.emplace_back(x, r.top() + d);
                    points.emplace_back(x, r.bottom() - d);
                }
            for (int d = 0; d < 3; ++d)
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    points.emplace_back(r.left() + d, y);
                    points.emplace_back(r.right() - d, y);
                }
        }

    // An outcome depends on the moves before it as well as on the point: jumping from one lock key
    // to the other, for instance, leaves both markers on. Both walks must therefore take the same
    // points in the same order.
    auto walk = [&](forms::Form1& f) {
        std::vector<Outcome> seen;
        for (QPoint p : points) {
            kctest::moveToPixel(f, p);
            seen.push_back(outcomeOf(f));
        }
        return seen;
    };
    const std::vector<Outcome> without = walk(*form);

    // A second form, so that this walk also starts with no pop-up or marker left over from the
    // first.
    auto framed = kctest::openForm1();
    for (const Group& g : kGroups) clickBox(*framed, g.box);
    ASSERT_EQ(visibleFrames(*framed).size(), 21u);
    const std::vector<Outcome> with = walk(*framed);

    ASSERT_EQ(with.size(), without.size());
    int popupsShown = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        // Stops at the first difference, since a state carried along the walk could make many
        // later points differ too.
        ASSERT_EQ(with[i], without[i]) << "at " << points[i].x() << "," << points[i].y();
        popupsShown += with[i].shown;
    }
    // The walk really crossed hotspots and the bare picture.
    EXPECT_GT(popupsShown, 0);
    EXPECT_LT(popupsShown, int(with.size()));
}

}  // namespace
