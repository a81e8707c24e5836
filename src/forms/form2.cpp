/*
 * Describes the hint pop-up as constant data and builds the form from it; the main window's
 * hotspot handlers then set its caption, size and position at each move.
 */
#include "form2.h"

#include <array>

namespace forms {
namespace {

constexpr frt::Font kHintFont{
    .name = "Times New Roman", .points = 15.75f, .weight = 700, .charset = 204};

constexpr std::array kControls{
    frt::ControlLayout{.name = "Label1",
                       .width = 5490,
                       .height = 860,
                       .caption = "Label1",
                       .foreColor = 0x00400040,
                       .backColor = 0x8000000E,
                       .autoSize = true,
                       .wordWrap = true,
                       .font = kHintFont,
                       .tabIndex = 0},
};

// The client width equals the label's 5490, and Image2_MouseMove restores that same number, so all
// three must change together.
constexpr frt::FormLayout kForm2{
    .name = "Form2",
    .caption = "Form2",
    .clientWidth = 5490,
    .clientHeight = 900,
    .borderStyle = 0,
    .showInTaskbar = false,
    .startUpPosition = 3,
    .backColor = 0x8000000E,
    .controls = kControls,
};

}  // namespace

const frt::FormLayout& form2Layout() {
    return kForm2;
}

// Label1 is bound after the base has received the layout; hints are written through this
// reference.
Form2::Form2() : Form(kForm2), Label1(control<frt::Label>("Label1")) {}

}  // namespace forms
