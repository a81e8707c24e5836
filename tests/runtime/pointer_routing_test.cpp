// Stacking on a small form of its own: which control a pointer move reaches, and which
// control's paint lies on top where two overlap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <array>

#include "form.h"
#include "form_driver.h"

namespace {

using frt::ControlLayout;
using frt::Kind;

// Pixels are twips / 15: Upper covers 20..59, Silent 40..79, Lower 0..79, Picture 0..199 x 0..179.
// clang-format off
constexpr ControlLayout kRoutingControls[] = {
    {.name = "Box", .kind = Kind::CheckBox, .left = 0, .top = 3000, .width = 1500, .height = 300, .caption = "Box", .tabIndex = 0},
    {.name = "Frame", .kind = Kind::Shape, .left = 0, .top = 0, .width = 1500, .height = 1500, .borderColor = 0x000000FF, .borderWidth = 3},
    {.name = "Stroke", .kind = Kind::Line, .left = 0, .top = 0, .width = 1500, .height = 1500, .borderWidth = 3},
    {.name = "Upper", .left = 300, .top = 300, .width = 600, .height = 600, .transparent = true},
    {.name = "Silent", .left = 600, .top = 600, .width = 600, .height = 600, .transparent = true},
    {.name = "Lower", .left = 0, .top = 0, .width = 1200, .height = 1200, .transparent = true},
    {.name = "Under", .left = 0, .top = 3000, .width = 1500, .height = 300, .transparent = true},
    {.name = "Picture", .kind = Kind::Image, .left = 0, .top = 0, .width = 3000, .height = 2700, .stretch = true, .picture = ":/keyboard.png"},
};
// clang-format on
constexpr frt::FormLayout kRoutingForm{
    .name = "Routing", .clientWidth = 4500, .clientHeight = 4500, .controls = kRoutingControls};

class PointerRouting : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"Upper", "Lower", "Under"})
            form.control<frt::Label>(name).onMouseMove = [this, name](int, int, float, float) {
                received.push_back(QString::fromLatin1(name));
            };
        form.control<frt::Image>("Picture").onMouseMove = [this](int, int, float, float) {
            received.push_back(QStringLiteral("Picture"));
        };
        form.open();
    }
    QString receiverOf(QPoint pixel) {
        received.clear();
        kctest::moveToPixel(form, pixel);
        EXPECT_LE(received.size(), 1u);
        return received.empty() ? QString() : received.front();
    }

    frt::Form form{kRoutingForm};
    std::vector<QString> received;
};

TEST_F(PointerRouting, TheTopmostVisibleLabelOrTheImageTakesTheMove) {
    struct Case {
        QPoint pixel;
        const char* receiver;  // empty: no handler runs
    };
    const Case cases[] = {
        {{30, 30}, "Upper"},      // also on the line and inside the shape
        {{50, 50}, "Upper"},      // over Silent too, which lies lower
        {{70, 70}, ""},           // Silent takes it, though it has no handler
        {{10, 70}, "Lower"},      //
        {{1, 1}, "Lower"},        // on the shape's border
        {{150, 150}, "Picture"},  // no label here
        {{199, 179}, "Picture"},  // the picture's last pixel
        {{200, 100}, ""},         // bare background
    };
    for (const Case& c : cases)
        EXPECT_EQ(receiverOf(c.pixel), QLatin1String(c.receiver))
            << "at " << c.pixel.x() << "," << c.pixel.y();
}

TEST_F(PointerRouting, HiddenLabelsLetTheMoveThrough) {
    form.control<frt::Label>("Upper").setVisible(false);
    form.control<frt::Label>("Silent").setVisible(false);
    EXPECT_EQ(receiverOf({30, 30}), "Lower");
    EXPECT_EQ(receiverOf({70, 70}), "Lower");
    form.control<frt::Label>("Lower").setVisible(false);
    EXPECT_EQ(receiverOf({30, 30}), "Picture");
    form.control<frt::Label>("Upper").setVisible(true);
    EXPECT_EQ(receiverOf({30, 30}), "Upper");
}

TEST_F(PointerRouting, AMoveOverACheckBoxNeverReachesTheLabelBeneath) {
    QWidget* box = form.control<frt::CheckBox>("Box").widget();
    received.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    EXPECT_TRUE(received.empty());
}

// Paint order: two opaque labels overlapping, a frame over both, and a label under the
// picture that must not show through it.
// clang-format off
constexpr ControlLayout kPaintControls[] = {
    {.name = "Frame", .kind = Kind::Shape, .left = 0, .top = 0, .width = 900, .height = 900, .borderColor = 0x0000FF00, .borderWidth = 3},
    {.name = "Front", .left = 0, .top = 0, .width = 600, .height = 600, .backColor = 0x000000FF},
    {.name = "Back", .left = 300, .top = 300, .width = 600, .height = 600, .backColor = 0x00FF0000},
    {.name = "Picture", .kind = Kind::Image, .left = 1500, .top = 0, .width = 1500, .height = 1500, .stretch = true, .picture = ":/keyboard.png"},
    {.name = "Hidden", .left = 1500, .top = 0, .width = 1500, .height = 1500, .backColor = 0x00FF0000},
};
// clang-format on
constexpr frt::FormLayout kPaintForm{
    .name = "Paint", .clientWidth = 3000, .clientHeight = 1500, .controls = kPaintControls};

TEST(Painting, ControlsEarlierInTheLayoutLieOnTop) {
    frt::Form form(kPaintForm);
    form.open();
    const QImage shot = form.window().grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(255, 0, 0)) << "Front over Back";
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(0, 0, 255)) << "Back alone";
    EXPECT_EQ(shot.pixelColor(1, 30), QColor(0, 255, 0)) << "the frame over Front";
    EXPECT_EQ(shot.pixelColor(59, 45), QColor(0, 255, 0)) << "the frame over Back";
    EXPECT_NE(shot.pixelColor(150, 50), QColor(0, 0, 255)) << "the picture over Hidden";
}

}  // namespace
