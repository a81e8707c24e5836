// What a control shows before any handler has touched it, and how a self-sizing label
// follows its caption.
#include <gtest/gtest.h>

#include <QPainter>

#include "form.h"
#include "form1.h"

namespace {

using frt::ControlLayout;
using frt::Kind;

TEST(StoredLayout, Form1BeforeLoadShowsWhatItsLayoutStores) {
    forms::Form1 form;  // created, not loaded
    int shapesAndLines = 0;
    for (const auto& control : form.controls()) {
        if (control->kind() == Kind::Shape || control->kind() == Kind::Line) {
            ++shapesAndLines;
            EXPECT_TRUE(control->visible()) << control->name().toStdString();
        }
        if (control->kind() == Kind::CheckBox) {
            EXPECT_EQ(static_cast<frt::CheckBox&>(*control).value(), 0)
                << control->name().toStdString();
        }
    }
    EXPECT_EQ(shapesAndLines, 25);
    EXPECT_EQ(form.Combo1.listCount(), 0);
    EXPECT_EQ(form.Combo1.listIndex(), -1);
    EXPECT_EQ(form.Combo1.text(), "Combo1");
    EXPECT_EQ(form.Label35.caption(), "Label35");
}

// An opaque label with no stored colours over one with its own background.
constexpr frt::Font kBigFont{.name = "MS Sans Serif", .points = 48, .weight = 700};
// clang-format off
constexpr ControlLayout kColourControls[] = {
    {.name = "Plain", .left = 0, .top = 0, .width = 3000, .height = 1500, .caption = "ШШШ", .font = kBigFont},
    {.name = "Red", .left = 0, .top = 0, .width = 4500, .height = 1500, .backColor = 0x000000FF},
};
// clang-format on
constexpr frt::FormLayout kColourForm{
    .name = "Colours", .clientWidth = 4500, .clientHeight = 1500, .controls = kColourControls};

TEST(StoredLayout, LabelsWithoutColoursUseTheButtonFaceAndButtonTextOfThePalette) {
    frt::Form form(kColourForm);
    // Colours no default palette has, so only the system-colour lookup can produce them.
    QPalette palette = form.window().palette();
    const QColor face(0x20, 0x40, 0x60), text(0xC0, 0x80, 0x20);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::ButtonText, text);
    form.window().setPalette(palette);
    form.open();
    const QImage shot = form.window().grab().toImage();

    EXPECT_EQ(shot.pixelColor(198, 98), face) << "label background, not the red beneath";
    EXPECT_EQ(shot.pixelColor(250, 50), QColor(255, 0, 0)) << "beyond the label";
    int textPixels = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) textPixels += shot.pixelColor(x, y) == text;
    EXPECT_GT(textPixels, 100) << "caption in the button-text colour";
}

// Self-sizing, word-wrapping, with and without a border, 100 px wide.
// clang-format off
constexpr ControlLayout kSizingControls[] = {
    {.name = "Wrapped", .left = 150, .top = 150, .width = 1500, .height = 9000, .caption = "Label1", .autoSize = true, .wordWrap = true},
    {.name = "Boxed", .left = 1800, .top = 150, .width = 1500, .height = 15, .caption = "Label2", .borderStyle = 1, .autoSize = true, .wordWrap = true},
};
// clang-format on
constexpr frt::FormLayout kSizingForm{
    .name = "Sizing", .clientWidth = 4500, .clientHeight = 9000, .controls = kSizingControls};

// How far down ink reaches when the text is wrapped at this width with nothing cutting it off.
int inkDepth(const QString& text, const QFont& font, int width) {
    QImage canvas(width, 1000, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, 1000), Qt::AlignLeft | Qt::TextWordWrap, text);
    painter.end();
    for (int y = canvas.height() - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            if (canvas.pixelColor(x, y) != Qt::white) return y + 1;
    return 0;
}

TEST(SelfSizingLabel, KeepsItsWidthAndFitsItsHeightToTheWrappedCaption) {
    frt::Form form(kSizingForm);
    const QString longText = QStringLiteral(
        "Переход на русский/латинский алфавит (более удобный вариант) и ещё немного слов");
    for (const char* name : {"Wrapped", "Boxed"}) {
        SCOPED_TRACE(name);
        frt::Label& label = form.control<frt::Label>(name);
        const int border = name == std::string_view("Boxed") ? 2 : 0;
        const QFontMetrics metrics(label.font());
        const int lineHeight = metrics.lineSpacing();
        const auto holdsOneLine = [&](int pixels) {
            return pixels >= metrics.height() + border && pixels <= lineHeight + 1 + border;
        };

        // The stored height gives way to one line at once.
        EXPECT_EQ(label.width(), 1500);
        EXPECT_PRED1(holdsOneLine, label.pixelRect().height());

        label.setCaption(longText);
        EXPECT_EQ(label.width(), 1500);
        const int height = label.pixelRect().height();
        EXPECT_GE(height, 3 * metrics.height());
        EXPECT_GE(height - border, inkDepth(longText, label.font(), 100 - border));
        EXPECT_LE(height - border, inkDepth(longText, label.font(), 100 - border) + lineHeight);

        label.setCaption(QStringLiteral("Да"));
        EXPECT_EQ(label.width(), 1500);
        EXPECT_PRED1(holdsOneLine, label.pixelRect().height());
    }
}

}  // namespace
