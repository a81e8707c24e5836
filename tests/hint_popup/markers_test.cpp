// The Num Lock and Caps Lock markers: shown by their keys, hidden only by the picture.
#include "popup_fixture.h"

using namespace popup_test;

TEST(Markers, CreatedVisibleAndHiddenByLoadBeforeTheWindowShows) {
    forms::Form1 form;
    EXPECT_EQ(snapshot(form).markers, kBothMarkers);
    form.load();
    EXPECT_EQ(snapshot(form).markers, kNoMarker);
    EXPECT_FALSE(form.Form2.exists());
}

TEST_F(PopupTest, NumLockMarkerShowsBeforeThePopupIsTouched) {
    // The first operation on the pop-up creates it: the marker must already show then.
    PopupWatcher watcher(*form);
    pointAt("Label24");
    ASSERT_FALSE(watcher.seen.empty()) << "the pop-up window was never made";
    const Snapshot& atCreation = watcher.seen.front().state;
    EXPECT_EQ(atCreation.markers, kNumLockMarker);
    EXPECT_NE(atCreation.caption, hintOf("Label24"));

    EXPECT_EQ(state().markers, kNumLockMarker);
    EXPECT_EQ(state().caption, hintOf("Label24"));
}

TEST_F(PopupTest, MarkersStayAcrossHotspotsUntilThePicture) {
    pointAtPicture();
    pointAt("Label24");
    pointAt("Label27");  // a jump: no move over the picture in between
    EXPECT_EQ(state().markers, kBothMarkers);
    pointAt("Label10");
    pointAt("Label24");
    EXPECT_EQ(state().markers, kBothMarkers);
    EXPECT_EQ(state().caption, hintOf("Label24"));

    pointAtPicture();
    EXPECT_EQ(state().markers, kNoMarker);
    pointAt("Label27");
    EXPECT_EQ(state().markers, kCapsLockMarker);
}

TEST_F(PopupTest, MarkerLinesTakeNoPointer) {
    pointAtPicture();
    pointAt("Label24");
    pointAt("Label27");
    ASSERT_EQ(state().markers, kBothMarkers);

    // Line1 near its foot, over the Num Lock key: Num Lock answers.
    pointAt(14175, 2940);
    EXPECT_EQ(state().caption, hintOf("Label24"));
    EXPECT_EQ(state().markers, kBothMarkers);

    // Line2 halfway, where it lies over the bare picture: the picture answers.
    pointAt(8460, 3480);
    EXPECT_EQ(state().markers, kNoMarker);
    EXPECT_FALSE(state().shown);
}
