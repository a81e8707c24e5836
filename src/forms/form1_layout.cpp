// The main window as stored: the window itself and its 69 controls in stacking order,
// the first on top. Lines store X1, Y1, X2, Y2 where other controls store their rectangle.
#include "form1_layout.h"

namespace forms {
namespace {

using frt::ControlLayout;
using frt::Font;
using frt::Kind;
using frt::ShapeKind;

// Used by Label2 alone, the heading over the keyboard picture. At 20 twips to the point, 24 points
// take 480 twips of the label's 855. The label ends at 360 + 855 = 1215, which leaves 225 twips
// before the picture starts at 1440, so a larger font or box has little room to grow. This is the
// one font of the three that sets a weight; the others keep the default of frt::Font. All three
// are constexpr and stand before the table because kControls is constexpr too and needs them as
// constants.
constexpr Font kTitleFont{.name = "MS Sans Serif", .points = 24, .weight = 700, .charset = 204};
// Shared by the combination list, its heading Label34 and the instruction line Label3, so a change
// of size here affects all three. The tightest fit is Label34: 18 points are 360 twips and the
// label is 375 high, which leaves 15. Combo1, at 555, and Label3, at 615, have more room. Raising
// the size therefore means raising Label34's height as well, and its box now ends at 7440 + 375 =
// 7815, with Combo1 starting at 8160.
constexpr Font kListFont{.name = "MS Sans Serif", .points = 18, .charset = 204};
// Shared by the seven check boxes, the description box Label35 and the caption Label33. The check
// boxes are 495 high but stand 480 apart (Check1 at 8400, Check2 at 8880, and so on to Check7 at
// 11280), so neighbours already overlap by 15 twips and a taller row needs a new spacing. Label35
// wraps its text inside a fixed height of 2055: at 270 twips for 13.5 points that is at most seven
// lines, and fewer once line spacing is counted. A longer description or a larger font has to be
// checked against that limit.
constexpr Font kBoxFont{.name = "MS Sans Serif", .points = 13.5f, .charset = 204};

// clang-format off
constexpr ControlLayout kControls[] = {
    {.name = "Combo1", .kind = Kind::ComboBox, .left = 11040, .top = 8160, .width = 4575, .height = 555, .caption = "Combo1", .foreColor = 0x00404080, .font = kListFont, .tabIndex = 41},
    {.name = "Check7", .kind = Kind::CheckBox, .left = 360, .top = 11280, .width = 4815, .height = 495, .caption = "Клавиши для работы в Windows", .foreColor = 0x00800000, .font = kBoxFont, .tabIndex = 39},
    {.name = "Check6", .kind = Kind::CheckBox, .left = 360, .top = 10800, .width = 6135, .height = 495, .caption = "Клавиши переключения режимов работы", .foreColor = 0x00000000, .font = kBoxFont, .tabIndex = 38},
    {.name = "Check5", .kind = Kind::CheckBox, .left = 360, .top = 10320, .width = 8775, .height = 495, .caption = "Клавиши, используемые в комбинации с другими клавишами", .foreColor = 0x00008000, .font = kBoxFont, .tabIndex = 37},
    {.name = "Check4", .kind = Kind::CheckBox, .left = 360, .top = 9840, .width = 3975, .height = 495, .caption = "Управляющие клавиши", .foreColor = 0x00FF00FF, .font = kBoxFont, .tabIndex = 36},
    {.name = "Check3", .kind = Kind::CheckBox, .left = 360, .top = 9360, .width = 4815, .height = 495, .caption = "Клавиши удаления символов", .foreColor = 0x00000040, .font = kBoxFont, .tabIndex = 35},
    {.name = "Check2", .kind = Kind::CheckBox, .left = 360, .top = 8880, .width = 6615, .height = 495, .caption = "Клавиши управления перемещением курсора", .foreColor = 0x00004000, .font = kBoxFont, .tabIndex = 34},
    {.name = "Check1", .kind = Kind::CheckBox, .left = 360, .top = 8400, .width = 4095, .height = 495, .caption = "Функциональные клавиши", .foreColor = 0x00800080, .font = kBoxFont, .tabIndex = 33},
    {.name = "Label35", .left = 10560, .top = 8880, .width = 6375, .height = 2055, .caption = "Label35", .foreColor = 0x00000040, .borderStyle = 1, .wordWrap = true, .font = kBoxFont, .tabIndex = 42},
    {.name = "Label34", .left = 9840, .top = 7440, .width = 8535, .height = 375, .caption = "Кнопки и комбинации клавиш для работы с ОС", .foreColor = 0x000000C0, .font = kListFont, .tabIndex = 40},
    {.name = "Shape23", .kind = Kind::Shape, .left = 9000, .top = 5760, .width = 1695, .height = 735, .borderColor = 0x00800000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape22", .kind = Kind::Shape, .left = 2520, .top = 5760, .width = 735, .height = 735, .borderColor = 0x00800000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape21", .kind = Kind::Shape, .left = 13800, .top = 2880, .width = 615, .height = 735, .borderColor = 0x00000000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape20", .kind = Kind::Shape, .left = 11640, .top = 1800, .width = 1935, .height = 735, .borderColor = 0x00000000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape19", .kind = Kind::Shape, .left = 11640, .top = 2880, .width = 735, .height = 735, .borderColor = 0x00000000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape18", .kind = Kind::Shape, .left = 1800, .top = 4320, .width = 1095, .height = 735, .borderColor = 0x00000000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape17", .kind = Kind::Shape, .left = 9720, .top = 5040, .width = 1815, .height = 735, .borderColor = 0x0000C000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape16", .kind = Kind::Shape, .left = 1680, .top = 5040, .width = 1455, .height = 735, .borderColor = 0x0000C000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape15", .kind = Kind::Shape, .left = 10680, .top = 5760, .width = 855, .height = 735, .borderColor = 0x0000C000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape14", .kind = Kind::Shape, .left = 8160, .top = 5760, .width = 855, .height = 735, .borderColor = 0x0000C000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape13", .kind = Kind::Shape, .left = 3240, .top = 5760, .width = 855, .height = 735, .borderColor = 0x0000C000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape12", .kind = Kind::Shape, .left = 1680, .top = 5760, .width = 855, .height = 735, .borderColor = 0x0000C000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape11", .kind = Kind::Shape, .left = 1920, .top = 1800, .width = 855, .height = 855, .borderColor = 0x00FF00FF, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape10", .kind = Kind::Shape, .left = 15840, .top = 5040, .width = 615, .height = 1455, .borderColor = 0x00FF00FF, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape9", .kind = Kind::Shape, .left = 10080, .top = 3600, .width = 1455, .height = 1455, .borderColor = 0x00FF00FF, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape8", .kind = Kind::Shape, .left = 10800, .top = 2880, .width = 735, .height = 735, .borderColor = 0x00000040, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape7", .kind = Kind::Shape, .left = 11640, .top = 3600, .width = 735, .height = 735, .borderColor = 0x00000040, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape6", .kind = Kind::Shape, .left = 1800, .top = 3600, .width = 975, .height = 735, .borderColor = 0x00004000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape5", .kind = Kind::Shape, .left = 12240, .top = 2880, .width = 1455, .height = 1455, .borderColor = 0x00004000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape4", .kind = Kind::Shape, .left = 11640, .top = 5040, .width = 2175, .height = 1575, .borderColor = 0x00004000, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Shape3", .kind = Kind::Shape, .left = 3000, .top = 1800, .width = 8535, .height = 855, .borderColor = 0x00800080, .borderWidth = 3, .shape = ShapeKind::RoundedRectangle},
    {.name = "Label33", .left = 240, .top = 7680, .width = 3015, .height = 375, .caption = "Показать (выделить):", .foreColor = 0x00000040, .font = kBoxFont, .tabIndex = 32},
    // Scroll Lock
    {.name = "Label32", .left = 12240, .top = 1800, .width = 615, .height = 735, .transparent = true, .tabIndex = 31},
    // context-menu key
    {.name = "Label31", .left = 9960, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 30},
    // left Windows key
    {.name = "Label30", .left = 2640, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 29},
    // right Windows key
    {.name = "Label29", .left = 9120, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 28},
    // space bar
    {.name = "Label28", .left = 4080, .top = 5760, .width = 4095, .height = 735, .transparent = true, .tabIndex = 27},
    {.name = "Line2", .kind = Kind::Line, .left = 2400, .top = 4680, .width = 14520, .height = 2280, .borderColor = 0x000000FF, .borderWidth = 2},
    {.name = "Shape2", .kind = Kind::Shape, .left = 14520, .top = 1800, .width = 735, .height = 735, .borderColor = 0x000000C0, .borderWidth = 2, .shape = ShapeKind::Oval},
    {.name = "Line1", .kind = Kind::Line, .left = 14160, .top = 3000, .width = 14280, .height = 2520, .borderColor = 0x000000FF, .borderWidth = 2},
    {.name = "Shape1", .kind = Kind::Shape, .left = 14040, .top = 1800, .width = 735, .height = 735, .borderColor = 0x000000C0, .borderWidth = 2, .shape = ShapeKind::Oval},
    // Caps Lock
    {.name = "Label27", .left = 1800, .top = 4320, .width = 975, .height = 735, .transparent = true, .tabIndex = 26},
    // Pause/Break
    {.name = "Label26", .left = 12960, .top = 1800, .width = 615, .height = 735, .transparent = true, .tabIndex = 25},
    // Print Screen
    {.name = "Label25", .left = 11640, .top = 1800, .width = 615, .height = 735, .transparent = true, .tabIndex = 24},
    // Num Lock
    {.name = "Label24", .left = 13800, .top = 2880, .width = 615, .height = 735, .transparent = true, .tabIndex = 23},
    // Insert
    {.name = "Label23", .left = 11640, .top = 2880, .width = 615, .height = 735, .transparent = true, .tabIndex = 22},
    // right Alt
    {.name = "Label22", .left = 8280, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 21},
    // right Ctrl
    {.name = "Label21", .left = 10800, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 20},
    // right Shift
    {.name = "Label20", .left = 9720, .top = 5040, .width = 1815, .height = 735, .transparent = true, .tabIndex = 19},
    // left Shift
    {.name = "Label19", .left = 1800, .top = 5040, .width = 1335, .height = 735, .transparent = true, .tabIndex = 18},
    // left Ctrl
    {.name = "Label18", .left = 1800, .top = 5760, .width = 735, .height = 735, .transparent = true, .tabIndex = 17},
    // left Alt
    {.name = "Label17", .left = 3360, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 16},
    // Enter (main block)
    {.name = "Label16", .left = 10200, .top = 3600, .width = 1215, .height = 1335, .transparent = true, .tabIndex = 15},
    // Delete
    {.name = "Label15", .left = 11760, .top = 3600, .width = 615, .height = 735, .transparent = true, .tabIndex = 14},
    // Backspace
    {.name = "Label14", .left = 10800, .top = 2880, .width = 615, .height = 735, .transparent = true, .tabIndex = 13},
    // Tab
    {.name = "Label13", .left = 1800, .top = 3600, .width = 975, .height = 615, .transparent = true, .tabIndex = 12},
    // Home
    {.name = "Label12", .left = 12360, .top = 2880, .width = 615, .height = 735, .transparent = true, .tabIndex = 11},
    // End
    {.name = "Label11", .left = 12360, .top = 3600, .width = 615, .height = 735, .transparent = true, .tabIndex = 10},
    // Page Up
    {.name = "Label10", .left = 12960, .top = 2880, .width = 615, .height = 735, .transparent = true, .tabIndex = 9},
    // Page Down
    {.name = "Label9", .left = 13080, .top = 3600, .width = 495, .height = 735, .transparent = true, .tabIndex = 8},
    // Left arrow
    {.name = "Label8", .left = 11760, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 7},
    // Right arrow
    {.name = "Label7", .left = 13080, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 6},
    // Up arrow
    {.name = "Label6", .left = 12360, .top = 5040, .width = 615, .height = 735, .transparent = true, .tabIndex = 5},
    // Down arrow
    {.name = "Label5", .left = 12480, .top = 5760, .width = 615, .height = 735, .transparent = true, .tabIndex = 4},
    // F1
    {.name = "Label4", .left = 3120, .top = 1920, .width = 615, .height = 735, .transparent = true, .tabIndex = 3},
    {.name = "Label3", .left = 120, .top = 14040, .width = 12015, .height = 615, .caption = "Чтобы узнать назначение клавиши, наведите курсор мыши на нее", .font = kListFont, .tabIndex = 2},
    {.name = "Label2", .left = 1920, .top = 360, .width = 9135, .height = 855, .caption = "Вельтона IBM PC", .foreColor = 0x000000C0, .font = kTitleFont, .tabIndex = 1},
    // Esc
    {.name = "Label1", .left = 2040, .top = 1920, .width = 615, .height = 615, .transparent = true, .tabIndex = 0},
    {.name = "Image2", .kind = Kind::Image, .left = 1440, .top = 1440, .width = 15375, .height = 5535, .stretch = true, .picture = ":/keyboard.png"},
};
// clang-format on

constexpr frt::FormLayout kForm1{
    .name = "Form1",
    .caption = "Вельтона IBM PC",
    .icon = ":/keyboard.ico",
    .left = 60,
    .top = 345,
    .clientWidth = 4680,
    .clientHeight = 3195,
    .windowState = 2,
    .startUpPosition = 3,
    .controls = kControls,
};

}  // namespace

// The layout is a compile-time constant with static storage, so the reference stays valid for the
// whole run and is ready before any form is built. Control names act as keys: Form1's constructor,
// the hotspot table, the hint texts and the key groups all use them, so a renamed row must be
// renamed there too. Hotspot rectangles also place the pop-up: for Label4 the top is 735 * 1.5 +
// 1920 = 3022.5 and the left is 615 / 2 + 3120 = 3427.5. Image2 stays last, beneath the hotspots,
// so that its own mouse move means the bare picture.
const frt::FormLayout& form1Layout() {
    return kForm1;
}

}  // namespace forms
