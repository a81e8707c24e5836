// The hint pop-up as the thirty key hotspots and the picture write it: where it goes,
// what it says, what a move over the picture resets and what carries over between keys.
#include <QMouseEvent>
#include <QPointF>
#include <cmath>
#include <limits>

#include "expected_popups.h"
#include "popup_fixture.h"
#include "runtime_error.h"

using popup_expect::kPopups;
using popup_expect::pixelsOf;
using popup_expect::popupOf;
using namespace popup_test;

namespace {

popup_expect::PixelRect pixelsOnScreen(const forms::Form1& form) {
    const QRect g = form.Form2.get()->window().geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void expectPopupOf(const forms::Form1& form, std::string_view name) {
    const popup_expect::Popup& want = popupOf(name);
    const Snapshot got = snapshot(form);
    ASSERT_TRUE(got.exists);
    EXPECT_TRUE(got.shown);
    EXPECT_EQ(got.caption, hintOf(name));
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.width, want.width);
}

}  // namespace

// --- Each hotspot after a reset -------------------------------------------------------

class EachHotspot : public PopupTest, public ::testing::WithParamInterface<popup_expect::Popup> {};

TEST_P(EachHotspot, ShowsItsTextBelowTheKeyAtItsSize) {
    const popup_expect::Popup& want = GetParam();
    pointAtPicture();
    PopupWatcher watcher(*form);
    pointAt(want.hotspot);
    expectPopupOf(*form, want.hotspot);
    EXPECT_EQ(pixelsOnScreen(*form), pixelsOf(want));

    // Already filled, placed and sized when it appears; only Tab narrows after that.
    const PopupWatcher::Seen* shown = watcher.first(QEvent::Show);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->state.caption, hintOf(want.hotspot));
    popup_expect::PixelRect atShow = pixelsOf(want);
    if (want.hotspot == "Label13") atShow.width = 366;
    EXPECT_EQ(shown->pixels, QRect(atShow.x, atShow.y, atShow.width, atShow.height));

    // Moving about inside the key repeats the whole sequence with no change.
    const Snapshot first = state();
    const frt::Label& key = hotspot(want.hotspot);
    pointAt(key.left() + key.width() / 4, key.top() + key.height() / 4);
    pointAt(want.hotspot);
    EXPECT_EQ(state(), first);
}

INSTANTIATE_TEST_SUITE_P(Hotspots, EachHotspot, ::testing::ValuesIn(kPopups),
                         [](const auto& info) { return std::string(info.param.hotspot); });

// --- Creation and the reset by the picture --------------------------------------------

TEST_F(PopupTest, FirstMoveOverThePictureCreatesThePopupHidden) {
    EXPECT_FALSE(form->Form2.exists());
    pointAtPicture();
    ASSERT_TRUE(form->Form2.exists());
    Snapshot stored;
    stored.exists = true;
    stored.caption = QStringLiteral("Label1");
    stored.width = 5490;
    stored.height = 900;
    EXPECT_EQ(state(), stored);
    EXPECT_FALSE(form->Form2.get()->window().isVisible());
}

TEST_F(PopupTest, FirstMoveOverAHotspotShowsThePopupAlreadyFilledAndPlaced) {
    PopupWatcher watcher(*form);
    pointAt("Label1");

    const PopupWatcher::Seen* shown = watcher.first(QEvent::Show);
    ASSERT_NE(shown, nullptr) << "the pop-up was never shown";
    EXPECT_EQ(shown->state.caption, hintOf("Label1"));
    EXPECT_EQ(shown->pixels, QRect(157, 190, 366, 53));

    const PopupWatcher::Seen* painted = watcher.waitForPaint();
    ASSERT_NE(painted, nullptr) << "the pop-up was never drawn";
    for (const PopupWatcher::Seen& seen : watcher.seen)
        if (seen.type == QEvent::Paint) {
            EXPECT_EQ(seen.state.caption, hintOf("Label1"));
        }
}

TEST_F(PopupTest, PictureHidesPopupAndMarkersAndRestoresOnlyTheWidth) {
    pointAtPicture();
    pointAt("Label27");  // Caps Lock: width 5000 and its marker
    Snapshot expected = state();
    ASSERT_TRUE(expected.shown);
    ASSERT_EQ(expected.width, 5000);

    expected.shown = false;
    expected.width = 5490;
    expected.markers = kNoMarker;
    pointAtPicture();
    EXPECT_EQ(state(), expected);
    EXPECT_FALSE(form->Form2.get()->window().isVisible());

    // Again over the picture, elsewhere, and over a highlight frame lying on it.
    pointAt(16000, 6500);
    form->Shape3.setVisible(true);
    pointAt(form->Shape3.left() + 8, form->Shape3.top() + 8);
    EXPECT_EQ(state(), expected);
}

// --- Overlapping hotspots -------------------------------------------------------------

struct Probe {
    float x, y;  // twips in the client area
    std::string_view answers;
};

void PrintTo(const Probe& p, std::ostream* out) {
    *out << p.x << "," << p.y << " -> " << p.answers;
}

class Overlap : public PopupTest, public ::testing::WithParamInterface<Probe> {};

TEST_P(Overlap, TheHigherNumberedHotspotAnswers) {
    pointAtPicture();
    pointAt(GetParam().x, GetParam().y);
    expectPopupOf(*form, GetParam().answers);
}

// The middle of each 15-twip strip or square, and a few points just beside one.
INSTANTIATE_TEST_SUITE_P(Strips, Overlap,
                         ::testing::Values(Probe{12727, 5767, "Label6"},   // Down / Up
                                           Probe{13087, 6127, "Label7"},   // Down / Right
                                           Probe{12367, 5767, "Label8"},   // Up / Left
                                           Probe{13327, 3607, "Label10"},  // Page Down / Up
                                           Probe{12967, 3247, "Label12"},  // Page Up / Home
                                           Probe{12667, 3607, "Label12"},  // End / Home
                                           Probe{12367, 3967, "Label15"},  // End / Delete
                                           Probe{11107, 3607, "Label16"},  // Backspace / Enter
                                           Probe{12007, 3607, "Label23"},  // Delete / Insert
                                           Probe{2167, 5767, "Label19"},   // left Ctrl / Shift
                                           Probe{2287, 5047, "Label27"},   // left Shift / Caps
                                           Probe{2887, 5767, "Label30"},   // left Shift / Win
                                           Probe{11107, 5767, "Label21"},  // right Shift / Ctrl
                                           Probe{9727, 5767, "Label29"},   // right Shift / Win
                                           Probe{10267, 5767, "Label31"},  // right Shift / menu
                                           Probe{12247, 2167, "Label32"},  // Print / Scroll
                                           // Squares in three hotspots.
                                           Probe{12967, 3607, "Label12"},  // Page Up, End, Home
                                           Probe{12367, 3607, "Label15"},  // End, Home, Delete
                                           // One pixel beside a strip, the lower one.
                                           Probe{2287, 5062, "Label19"},
                                           Probe{13072, 6127, "Label5"},
                                           Probe{12232, 2167, "Label25"},
                                           Probe{12667, 3622, "Label11"}));

// --- What carries over between hotspots -------------------------------------------------

TEST_F(PopupTest, CapsLockWidthAndMarkerCarryIntoLeftShiftAcrossTheirStrip) {
    pointAtPicture();
    pointAt("Label27");
    pointAt(2287, 5047);  // the strip: still Caps Lock
    pointAt(2287, 5062);  // left Shift, without touching the picture
    EXPECT_EQ(state().caption, hintOf("Label19"));
    EXPECT_EQ(state().width, 5000);
    EXPECT_EQ(state().markers, kCapsLockMarker);

    // The other way round Caps Lock's own width and marker apply.
    pointAtPicture();
    pointAt("Label19");
    pointAt(2287, 5047);
    expectPopupOf(*form, "Label27");
    EXPECT_EQ(state().markers, kCapsLockMarker);
}

TEST_F(PopupTest, RightArrowWidthCarriesIntoDownArrow) {
    pointAtPicture();
    pointAt("Label7");
    pointAt(13087, 6127);  // the strip: still Right arrow
    pointAt(13072, 6127);  // Down arrow
    EXPECT_EQ(state().caption, hintOf("Label5"));
    EXPECT_EQ(state().width, 5000);
    EXPECT_EQ(state().left, popupOf("Label5").left);
}

TEST_F(PopupTest, TabAfterAResetIsShownAtTheStoredWidthThenNarrowed) {
    pointAtPicture();
    pointAt("Label7");  // leaves 5000
    pointAtPicture();   // back to 5490
    PopupWatcher watcher(*form);
    pointAt("Label13");

    const PopupWatcher::Seen* shown = watcher.first(QEvent::Show);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->state.caption, hintOf("Label13"));
    EXPECT_EQ(shown->state.width, 5490);
    EXPECT_EQ(shown->pixels.width(), 366);
    EXPECT_EQ(state().width, 5200);
    EXPECT_EQ(pixelsOnScreen(*form), pixelsOf(popupOf("Label13")));
}

// --- Moves that reach no handler ------------------------------------------------------

TEST_F(PopupTest, MovesOffThePictureChangeNothing) {
    pointAtPicture();
    pointAt("Label24");
    const Snapshot before = state();
    ASSERT_TRUE(before.shown);
    ASSERT_EQ(before.markers, kNumLockMarker);

    // Onto the pop-up itself.
    kctest::moveToPixel(*form->Form2.get(), QPoint(10, 10));
    EXPECT_EQ(state(), before);
    // Onto the window's background and the labels that lie off the picture.
    for (const char* name : {"Label2", "Label3", "Label33", "Label34", "Label35"}) {
        const QPointF middle = kctest::middleOf(*form->find(name));
        pointAt(float(middle.x()), float(middle.y()));
        EXPECT_EQ(state(), before) << name;
    }
    pointAt(300, 300);
    EXPECT_EQ(state(), before);
    // Onto the real widgets: the check boxes and the list.
    for (frt::WidgetControl* control : {static_cast<frt::WidgetControl*>(&form->Check6),
                                        static_cast<frt::WidgetControl*>(&form->Combo1)}) {
        QWidget* widget = control->widget();
        const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        EXPECT_EQ(state(), before) << control->name().toStdString();
    }
}

// --- The checked arithmetic -----------------------------------------------------------

struct BadGeometry {
    std::string_view hotspot;
    void (*spoil)(frt::Label&);
    bool leftFails;  // else Top fails
    int error;
};

void PrintTo(const BadGeometry& c, std::ostream* out) {
    *out << c.hotspot << (c.leftFails ? " Left" : " Top") << " error " << c.error;
}

class BadGeometryTest : public PopupTest, public ::testing::WithParamInterface<BadGeometry> {};

TEST_P(BadGeometryTest, RaisesTheRunTimeErrorBeforeThePositionIsSet) {
    const BadGeometry& c = GetParam();
    errorsExpected = true;
    // A hidden pop-up with the space bar's place and size.
    pointAtPicture();
    pointAt("Label28");
    pointAtPicture();
    const Snapshot before = state();

    frt::Label& key = hotspot(c.hotspot);
    c.spoil(key);
    frt::dispatch(key.name(), "MouseMove", [&] { key.onMouseMove(0, 0, 0, 0); });

    const QStringList errors = kctest::reportedErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Ошибка выполнения %1:").arg(c.error)))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(key.name() + "_MouseMove")) << errors[0].toStdString();
    EXPECT_TRUE(frt::terminating());

    // The text step ran; nothing after the failing computation did.
    Snapshot expected = before;
    expected.caption = hintOf(c.hotspot);
    if (c.leftFails) {
        expected.top = popupOf(c.hotspot).top;
        expected.height = popupOf(c.hotspot).height;
    }
    if (c.hotspot == "Label27") expected.markers = kCapsLockMarker;
    EXPECT_EQ(state(), expected);

    // The program is ending: no further handler runs.
    pointAt("Label1");
    pointAtPicture();
    EXPECT_EQ(state(), expected);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, BadGeometryTest,
    ::testing::Values(
        // Beyond single precision, and the marker step already done.
        BadGeometry{"Label27", [](frt::Label& l) { l.setHeight(3e38f); }, false, frt::kOverflow},
        // The same with the factor 2.
        BadGeometry{"Label12", [](frt::Label& l) { l.setHeight(2e38f); }, false, frt::kOverflow},
        BadGeometry{"Label4", [](frt::Label& l) { l.setTop(kInf); }, false, frt::kOverflow},
        BadGeometry{"Label5", [](frt::Label& l) { l.setTop(-kInf); }, false, frt::kOverflow},
        BadGeometry{"Label6", [](frt::Label& l) { l.setTop(kNaN); }, false, frt::kInvalidCall},
        // Infinity minus infinity: an invalid operation.
        BadGeometry{"Label13",
                    [](frt::Label& l) {
                        l.setHeight(kInf);
                        l.setTop(-kInf);
                    },
                    false, frt::kInvalidCall},
        // Left fails after Top and Height are set; Right arrow's width step never runs.
        BadGeometry{"Label7", [](frt::Label& l) { l.setLeft(kNaN); }, true, frt::kInvalidCall},
        BadGeometry{"Label8", [](frt::Label& l) { l.setWidth(kInf); }, true, frt::kOverflow},
        BadGeometry{"Label9",
                    [](frt::Label& l) {
                        l.setWidth(std::numeric_limits<float>::max());
                        l.setLeft(std::numeric_limits<float>::max());
                    },
                    true, frt::kOverflow}));

TEST_F(PopupTest, AnOverflowFromThePointerIsReportedAsTheHotspotsError) {
    errorsExpected = true;
    const QPointF middle = kctest::middleOf(hotspot("Label1"));
    hotspot("Label1").setHeight(3e38f);  // still under the pointer: it grows downwards
    pointAt(float(middle.x()), float(middle.y()));
    ASSERT_EQ(kctest::reportedErrors().size(), 1);
    EXPECT_TRUE(kctest::reportedErrors()[0].contains("Label1_MouseMove"));
    EXPECT_EQ(state().caption, hintOf("Label1"));
    EXPECT_FALSE(state().shown);
    EXPECT_EQ(state().top, 0);
}

// --- The pop-up label -----------------------------------------------------------------

TEST_F(PopupTest, LabelKeepsItsWidthAndFitsItsHeightToTheWrappedText) {
    pointAt("Label28");  // one word
    const frt::Label& label = form->Form2.get()->Label1;
    const float oneLine = label.height();
    EXPECT_EQ(label.width(), 5490);
    EXPECT_GT(oneLine, 0);

    pointAt("Label23");  // the longest text wraps
    EXPECT_EQ(label.width(), 5490);
    EXPECT_GE(label.height(), 2 * oneLine);
    EXPECT_EQ(label.left(), 0);
    EXPECT_EQ(label.top(), 0);
}
