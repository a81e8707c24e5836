// The key-group frames as a person sees them: the real chart under Xvfb and openbox,
// boxes ticked with the real pointer, frames read off screenshots.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <string>
#include <vector>

#include "chart_session.h"
#include "form1_layout.h"
#include "twips.h"

namespace {

struct Group {
    const char* box;
    QRgb colour;
    std::vector<const char*> frames;
};

const std::vector<Group> kGroups = {
    {"Check1", qRgb(0x80, 0x00, 0x80), {"Shape3"}},
    {"Check2", qRgb(0x00, 0x40, 0x00), {"Shape4", "Shape5", "Shape6"}},
    {"Check3", qRgb(0x40, 0x00, 0x00), {"Shape7", "Shape8"}},
    {"Check4", qRgb(0xFF, 0x00, 0xFF), {"Shape9", "Shape10", "Shape11"}},
    {"Check5",
     qRgb(0x00, 0xC0, 0x00),
     {"Shape12", "Shape13", "Shape14", "Shape15", "Shape16", "Shape17"}},
    {"Check6", qRgb(0x00, 0x00, 0x00), {"Shape18", "Shape19", "Shape20", "Shape21"}},
    {"Check7", qRgb(0x00, 0x00, 0x80), {"Shape22", "Shape23"}},
};

// Where a control lies in the client area, in pixels, as the layout places it.
QRect placeOf(const char* name) {
    const frt::ControlLayout* row = frt::findControl(forms::form1Layout(), name);
    EXPECT_NE(row, nullptr) << name;
    if (!row) return {};
    return frt::toPixelRect(row->left, row->top, row->width, row->height);
}

int numberOf(const char* shape) {
    return std::stoi(std::string(shape).substr(5));
}

// Points in the middle of the 3-pixel border on the straight part of each edge: a quarter,
// half and three quarters along, clear of the rounded corners.
std::vector<QPoint> edgePoints(const QRect& r) {
    std::vector<QPoint> points;
    for (double f : {0.25, 0.5, 0.75}) {
        const int x = r.left() + int(f * r.width()), y = r.top() + int(f * r.height());
        points.insert(points.end(), {QPoint(x, r.top() + 1), QPoint(x, r.bottom() - 1),
                                     QPoint(r.left() + 1, y), QPoint(r.right() - 1, y)});
    }
    return points;
}

QPoint boxPoint(const char* box) {
    const QRect r = placeOf(box);
    return QPoint(r.left() + 60, r.center().y());  // on the caption
}

std::string hex(QRgb c) {
    return QColor(c).name().toStdString();
}

class KeyGroupsOnScreen : public ::testing::Test {
  protected:
    charttest::ChartSession chart;
    const QRect picture = placeOf("Image2");

    void toggle(const Group& g) { chart.clickAt(boxPoint(g.box)); }

    // Where a frame of the group does not show its colour on its edges, but where a frame of
    // another shown group lies over it; empty once the group shows.
    static std::vector<std::string> notShown(const QImage& shot, const Group& g,
                                             const std::vector<const Group*>& shown = {}) {
        std::vector<std::string> wrong;
        for (const char* frame : g.frames)
            for (QPoint p : edgePoints(placeOf(frame)))
                if (!coveredBy(shown, p, &g) && shot.pixel(p) != g.colour)
                    wrong.push_back(describe(frame, p, shot.pixel(p), g.colour));
        return wrong;
    }
    // Where an edge of the group's frames does not look as the bare picture does, wherever
    // no frame of the shown groups covers it; empty once no frame of the group shows.
    static std::vector<std::string> notHidden(const QImage& shot, const QImage& bare,
                                              const Group& g,
                                              const std::vector<const Group*>& shown = {}) {
        std::vector<std::string> wrong;
        for (const char* frame : g.frames)
            for (QPoint p : edgePoints(placeOf(frame)))
                if (!coveredBy(shown, p) && shot.pixel(p) != bare.pixel(p))
                    wrong.push_back(describe(frame, p, shot.pixel(p), bare.pixel(p)));
        return wrong;
    }
    static std::string describe(const char* frame, QPoint p, QRgb seen, QRgb expected) {
        return std::string(frame) + " at " + std::to_string(p.x()) + "," + std::to_string(p.y()) +
               ": " + hex(seen) + ", not " + hex(expected);
    }
    static bool coveredBy(const std::vector<const Group*>& groups, QPoint p,
                          const Group* except = nullptr) {
        for (const Group* other : groups)
            if (other != except)
                for (const char* f : other->frames)
                    if (placeOf(f).contains(p)) return true;
        return false;
    }
    void expectShown(const QImage& shot, const Group& g,
                     const std::vector<const Group*>& shown = {}) {
        for (const std::string& wrong : notShown(shot, g, shown)) ADD_FAILURE() << wrong;
    }
    void expectHidden(const QImage& shot, const QImage& bare, const Group& g,
                      const std::vector<const Group*>& shown = {}) {
        for (const std::string& wrong : notHidden(shot, bare, g, shown)) ADD_FAILURE() << wrong;
    }

    // The client area once the group shows, or as it is when the wait gives up.
    QImage shotOnceShown(const Group& g, const std::vector<const Group*>& shown = {}) const {
        return chart.shotWhen([&](const QImage& seen) { return notShown(seen, g, shown).empty(); });
    }
    // The picture once it is back as bare as it was, or as it is when the wait gives up.
    QImage pictureOnceBare(const QImage& bare) const {
        return chart.shotWhen([&](const QImage& seen) { return seen == bare.copy(picture); },
                              picture);
    }
};

TEST_F(KeyGroupsOnScreen, EachGroupShowsItsColourExactlyWhileItsBoxIsTicked) {
    const QImage bare = chart.shot();
    for (const Group& g : kGroups) {
        SCOPED_TRACE(g.box);
        toggle(g);
        const QImage ticked = shotOnceShown(g);
        expectShown(ticked, g);
        for (const Group& other : kGroups)
            if (&other != &g) expectHidden(ticked, bare, other, {&g});
        toggle(g);
        // Unticked, the picture is back as it was, pixel for pixel.
        EXPECT_TRUE(pictureOnceBare(bare) == bare.copy(picture));
    }
}

TEST_F(KeyGroupsOnScreen, AllGroupsShowAtOnceAndTheHigherFrameLiesOnTop) {
    const QImage bare = chart.shot();
    for (const Group& g : kGroups) toggle(g);
    // The clicks are handled in order: once the last group shows, all do.
    shotOnceShown(kGroups.back());
    const QImage all = chart.shot();
    chart.save(all, "all-groups");

    struct Frame {
        const char* name;
        QRgb colour;
        QRect place;
    };
    std::vector<Frame> frames;
    for (const Group& g : kGroups)
        for (const char* f : g.frames) frames.push_back({f, g.colour, placeOf(f)});

    for (const Frame& f : frames)
        for (QPoint p : edgePoints(f.place)) {
            bool underAnother = false;
            for (const Frame& o : frames)
                underAnother |= &o != &f && o.colour != f.colour && o.place.contains(p);
            if (!underAnother) {
                EXPECT_EQ(hex(all.pixel(p)), hex(f.colour))
                    << f.name << " at " << p.x() << "," << p.y();
            }
        }

    // Neighbours of different groups share a strip one pixel wide; there the frame with
    // the higher number is drawn over the other.
    int strips = 0;
    for (const Frame& a : frames)
        for (const Frame& b : frames) {
            if (a.colour == b.colour || numberOf(a.name) >= numberOf(b.name)) continue;
            const QRect shared = a.place.intersected(b.place);
            if (shared.isEmpty() || std::min(shared.width(), shared.height()) != 1 ||
                std::max(shared.width(), shared.height()) < 20)
                continue;
            ++strips;
            EXPECT_EQ(hex(all.pixel(shared.center())), hex(b.colour))
                << b.name << " over " << a.name;
        }
    EXPECT_GE(strips, 8);

    // Unticking one group hides only its frames.
    const Group& combos = kGroups[4];
    toggle(combos);
    std::vector<const Group*> rest;
    for (const Group& g : kGroups)
        if (&g != &combos) rest.push_back(&g);
    const QImage without = chart.shotWhen(
        [&](const QImage& seen) { return notHidden(seen, bare, combos, rest).empty(); });
    for (const Group* g : rest) expectShown(without, *g, rest);
    expectHidden(without, bare, combos, rest);
}

TEST_F(KeyGroupsOnScreen, AClickInTheStripWhereTwoBoxesOverlapTogglesTheLowerBox) {
    const QImage bare = chart.shot();
    for (std::size_t i = 0; i + 1 < kGroups.size(); ++i) {
        const Group& upper = kGroups[i];
        const Group& lower = kGroups[i + 1];
        SCOPED_TRACE(std::string(upper.box) + "/" + lower.box);
        const QRect strip = placeOf(upper.box).intersected(placeOf(lower.box));
        ASSERT_EQ(strip.height(), 1);
        // On the tick square's column for some, on the caption for others.
        const QPoint p(strip.left() + (i % 2 ? 80 : 8), strip.top());
        chart.clickAt(p);
        const QImage shot = shotOnceShown(lower);
        expectShown(shot, lower);
        expectHidden(shot, bare, upper, {&lower});
        chart.clickAt(p);
        EXPECT_TRUE(pictureOnceBare(bare) == bare.copy(picture));
    }
}

// A red pixel of a marker line, not there on the bare picture.
bool isLineRed(QRgb c, QRgb bare) {
    return c != bare && qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60;
}

// Pixels along the middle of a frame's border, straight parts only.
std::vector<QPoint> borderRing(const QRect& r) {
    const int corner = std::min(r.width(), r.height()) / 4;
    std::vector<QPoint> ring;
    for (int x = r.left() + corner; x <= r.right() - corner; ++x)
        ring.insert(ring.end(), {QPoint(x, r.top() + 1), QPoint(x, r.bottom() - 1)});
    for (int y = r.top() + corner; y <= r.bottom() - corner; ++y)
        ring.insert(ring.end(), {QPoint(r.left() + 1, y), QPoint(r.right() - 1, y)});
    return ring;
}

TEST_F(KeyGroupsOnScreen, FramesAreDrawnOverTheMarkerLines) {
    const QImage bare = chart.shot();
    const Group& modes = kGroups[5];
    // The key whose pointing shows the marker, and the frame its line starts in.
    const struct {
        const char* hotspot;
        const char* frame;
    } cases[] = {{"Label27", "Shape18"}, {"Label24", "Shape21"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hotspot);
        const auto crossingsIn = [&](const QImage& seen) {
            std::vector<QPoint> crossings;
            for (QPoint p : borderRing(placeOf(c.frame)))
                if (isLineRed(seen.pixel(p), bare.pixel(p))) crossings.push_back(p);
            return crossings;
        };
        chart.moveTo(placeOf(c.hotspot).center());
        chart.shotWhen([&](const QImage& seen) { return !crossingsIn(seen).empty(); });
        const std::vector<QPoint> crossings = crossingsIn(chart.shot());
        ASSERT_FALSE(crossings.empty()) << "no marker line crosses " << c.frame;

        // Reaching the box jumps off the picture, so the marker stays.
        const auto framedEverywhere = [&](const QImage& seen) {
            return std::all_of(crossings.begin(), crossings.end(),
                               [&](QPoint p) { return seen.pixel(p) == modes.colour; });
        };
        const auto redAgainEverywhere = [&](const QImage& seen) {
            return std::all_of(crossings.begin(), crossings.end(),
                               [&](QPoint p) { return isLineRed(seen.pixel(p), bare.pixel(p)); });
        };
        toggle(modes);
        const QImage framed = chart.shotWhen(framedEverywhere);
        for (QPoint p : crossings)
            EXPECT_EQ(hex(framed.pixel(p)), hex(modes.colour)) << p.x() << "," << p.y();
        chart.save(framed, std::string("over-") + c.hotspot);
        toggle(modes);
        const QImage unframed = chart.shotWhen(redAgainEverywhere);
        for (QPoint p : crossings) EXPECT_TRUE(isLineRed(unframed.pixel(p), bare.pixel(p)));
    }
}

// The pop-up's place once pointing at a place has brought it up.
std::optional<QRect> popupOnceShown(const charttest::ChartSession& chart) {
    std::optional<QRect> shown;
    x11test::Session::waitFor(
        [&] {
            const auto popup = chart.overrideRedirectWindow();
            if (popup) shown = popup->rect();
            return popup.has_value();
        },
        "the pop-up");
    return shown;
}

bool popupHidden(const charttest::ChartSession& chart) {
    return x11test::Session::waitFor([&] { return !chart.overrideRedirectWindow(); },
                                     "the pop-up to hide")
        .ok();
}

TEST_F(KeyGroupsOnScreen, HotspotsUnderAShownFrameStillAnswerThePointer) {
    for (const Group& g : kGroups) toggle(g);
    shotOnceShown(kGroups.back());
    const QPoint barePicture = placeOf("Image2").topLeft() + QPoint(4, 4);

    std::vector<std::string> hotspots{"Label1"};
    for (int n = 4; n <= 32; ++n) hotspots.push_back("Label" + std::to_string(n));

    // For each group, a pixel of a frame's border over a key hotspot, inside that one
    // hotspot only (Shape5's left edge lies over the Delete key).
    struct Case {
        const char* frame;
        std::string hotspot;
        QPoint onBorder;
    };
    std::vector<Case> cases;
    for (const Group& g : kGroups) {
        std::optional<Case> found;
        for (const char* frame : g.frames)
            for (QPoint p : borderRing(placeOf(frame))) {
                std::vector<std::string> under;
                for (const std::string& h : hotspots)
                    if (placeOf(h.c_str()).contains(p)) under.push_back(h);
                if (under.size() == 1 && !found) found = Case{frame, under[0], p};
            }
        if (found) cases.push_back(*found);
    }
    ASSERT_GE(cases.size(), 6u);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " over " + c.hotspot);
        // From the bare picture, which hides the pop-up, to the hotspot's middle and to the
        // frame's border over it: both bring up the hotspot's own pop-up.
        chart.moveTo(barePicture);
        ASSERT_TRUE(popupHidden(chart));
        chart.moveTo(placeOf(c.hotspot.c_str()).center());
        const auto expected = popupOnceShown(chart);
        ASSERT_TRUE(expected.has_value());
        chart.moveTo(barePicture);
        EXPECT_TRUE(popupHidden(chart)) << "the bare picture hides it";
        chart.moveTo(c.onBorder);
        EXPECT_EQ(popupOnceShown(chart), expected);
    }
}

}  // namespace
