// The key table against the main window's layout: the hotspots, the group frames, the
// marker ovals and lines all have to find their keys where the picture draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "committed_assets.h"
#include "picture_geometry.h"

namespace asset_tests {
namespace {

using keyboard_art::Key;
using keyboard_art::keys;
using keyboard_art::TwipRect;

// Holds the key table, the indicator lights and the form's layout rows against each other, all in
// twips. Hotspots and frames are checked by whether they contain or touch key rectangles; ovals
// become circles, so that distances to lamps and legends can be measured. Names go through control
// and key, which throw when nothing is found, while a light is asserted to exist before use. This
// helper only words rectangles for failure messages.
std::string describe(const TwipRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

TEST(KeyTable, HoldsA104KeyKeyboardOfSeparateKeysOnThePicture) {
    const TwipRect picture = rectOf(control("Image2"));
    std::set<std::string_view> ids;
    for (const Key& k : keys()) {
        EXPECT_TRUE(ids.insert(k.id).second) << "two keys named " << k.id;
        EXPECT_TRUE(picture.contains(k.rect)) << k.id;
        // A key is skipped by address, not by id, so two rows that share an id are still tested
        // for overlap.
        for (const Key& other : keys())
            EXPECT_TRUE(&other == &k || !k.rect.intersects(other.rect))
                << k.id << " / " << other.id;
    }
    EXPECT_EQ(ids.size(), 104u);
}

// Wherever the pointer rests on a key, the hotspot that answers is that key's own.
TEST(KeyTable, EveryPointOfAKeyLiesInItsHotspotAndNoOther) {
    std::map<std::string_view, std::string_view> keyOfHotspot;
    // The map keeps one key for each hotspot; if the table named a hotspot twice, the later row
    // would win.
    for (const HotspotKey& pair : kHotspotKeys) keyOfHotspot[pair.hotspot] = pair.key;
    for (const auto& [hotspot, id] : keyOfHotspot) {
        const TwipRect area = rectOf(control(hotspot));
        EXPECT_TRUE(area.contains(key(id).rect))
            << hotspot << " " << describe(area) << " does not cover " << id << " "
            << describe(key(id).rect);
        // With the containment above, this leaves just one listed hotspot under any point of its
        // key. Hotspots may still overlap each other between keys. Keys that have no hotspot, such
        // as F2, must stay clear of all of them.
        for (const Key& k : keys())
            EXPECT_TRUE(k.id == id || !area.intersects(k.rect))
                << hotspot << " reaches onto " << k.id;
    }
}

struct FrameCase {
    const char* frame;
    std::set<std::string_view> keys;
};

// Each frame holds exactly the keys of its row in the frame table, and no key stands in
// frames of two groups (a group's frames share one colour).
TEST(KeyTable, EachFrameSurroundsExactlyItsKeys) {
    const std::vector<FrameCase> cases = {
        {"Shape3", {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"}},
        {"Shape4", {"Up", "Left", "Down", "Right"}},
        {"Shape5", {"Home", "PageUp", "End", "PageDown"}},
        {"Shape6", {"Tab"}},
        {"Shape7", {"Delete"}},
        {"Shape8", {"Backspace"}},
        {"Shape9", {"Enter"}},
        {"Shape10", {"KpEnter"}},
        {"Shape11", {"Esc"}},
        {"Shape12", {"LeftCtrl"}},
        {"Shape13", {"LeftAlt"}},
        {"Shape14", {"RightAlt"}},
        {"Shape15", {"RightCtrl"}},
        {"Shape16", {"LeftShift"}},
        {"Shape17", {"RightShift"}},
        {"Shape18", {"CapsLock"}},
        {"Shape19", {"Insert"}},
        {"Shape20", {"PrintScreen", "ScrollLock", "Pause"}},
        {"Shape21", {"NumLock"}},
        {"Shape22", {"LeftWin"}},
        {"Shape23", {"RightWin", "Menu"}},
    };
    std::map<std::string_view, std::set<frt::Colour>> groupsOfKey;
    for (const FrameCase& c : cases) {
        const frt::ControlLayout& frame = control(c.frame);
        std::set<std::string_view> inside;
        // Only a key wholly within the frame counts. An expected key that sticks out is therefore
        // missing from the set and fails the comparison below.
        for (const Key& k : keys())
            if (rectOf(frame).contains(k.rect)) {
                inside.insert(k.id);
                // The border colour stands for the group. A key inside two frames of one colour
                // still has a single entry here, while two colours make two entries and fail the
                // last check.
                groupsOfKey[k.id].insert(frame.borderColor.value());
            }
        EXPECT_EQ(inside, c.keys) << c.frame;
    }
    for (const auto& [id, groups] : groupsOfKey) EXPECT_EQ(groups.size(), 1u) << id;
}

struct Circle {
    double x, y, r;
    double distance(double px, double py) const { return std::hypot(px - x, py - y); }
};

// The radius comes from the width alone; the height only places the centre. A row with left 100
// and width 400 gives x = 300 and r = 200.
Circle circleOf(const char* oval) {
    const frt::ControlLayout& row = control(oval);
    return {row.left + row.width / 2.0, row.top + row.height / 2.0, row.width / 2.0};
}

// The oval is round in twips; the lamp is round in pixels, so its reach in twips is
// the larger of its two radii.
double lampReach(const keyboard_art::IndicatorLight& light) {
    // The radius counts horizontal twips; this turns it into pixels and back into vertical twips.
    // With scales of 0.1 across and 0.08 down, 80 twips would be 8 pixels and reach 100 twips. It
    // is the larger radius only while the vertical scale is the smaller one.
    return light.radius * keyboard_art::kPixelsPerTwipX / keyboard_art::kPixelsPerTwipY;
}

TEST(KeyTable, NumLockAndCapsLockLampsSitNearTheirOvalsCentresWithTheirNames) {
    const std::pair<const char*, const char*> cases[] = {{"Shape1", "NumLock"},
                                                         {"Shape2", "CapsLock"}};
    for (const auto& [oval, id] : cases) {
        const Circle circle = circleOf(oval);
        const keyboard_art::IndicatorLight* light = keyboard_art::findLight(id);
        ASSERT_NE(light, nullptr) << id;
        EXPECT_LT(circle.distance(light->centreX, light->centreY), 120) << id;
        // Adding the reach tests the lamp's far edge rather than its centre: at distance 100 with
        // a reach of 80, the oval's radius must exceed 180.
        EXPECT_LT(circle.distance(light->centreX, light->centreY) + lampReach(*light), circle.r)
            << id;
        const TwipRect& name = light->legend;
        // A circle is convex, so once the four corners are inside, the whole legend is.
        for (int x : {name.left, name.right()})
            for (int y : {name.top, name.bottom()})
                EXPECT_LT(circle.distance(x, y), circle.r)
                    << id << " legend corner " << x << "," << y;
    }
}

TEST(KeyTable, ScrollLockLampLiesOutsideBothOvals) {
    const keyboard_art::IndicatorLight* light = keyboard_art::findLight("ScrollLock");
    ASSERT_NE(light, nullptr);
    for (const char* oval : {"Shape1", "Shape2"}) {
        const Circle circle = circleOf(oval);
        // Here the reach is subtracted, because the lamp's nearest edge decides whether all of it
        // stays outside.
        EXPECT_GT(circle.distance(light->centreX, light->centreY) - lampReach(*light), circle.r)
            << oval;
    }
}

TEST(KeyTable, MarkerLinesStartOnTheirKeys) {
    const std::pair<const char*, const char*> cases[] = {{"Line1", "NumLock"},
                                                         {"Line2", "CapsLock"}};
    for (const auto& [line, id] : cases) {
        const frt::ControlLayout& row = control(line);  // left, top hold X1, Y1
        // A rectangle without width or height stands for a single point, so the same contains test
        // serves. The line's other end is not checked.
        const TwipRect start{int(row.left), int(row.top), 0, 0};
        EXPECT_TRUE(key(id).rect.contains(start)) << line << " starts off " << id;
    }
}

}  // namespace
}  // namespace asset_tests
