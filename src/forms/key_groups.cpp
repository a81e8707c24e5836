// Key-group highlighting: each check box shows its group's frames while it is ticked.
#include <array>
#include <string_view>
#include <vector>

#include "form1.h"

namespace forms {
namespace {

struct KeyGroup {
    std::string_view box;
    std::array<std::string_view, 6> frames;  // in the order the handler sets them
};

// clang-format off
constexpr std::array<KeyGroup, 7> kKeyGroups{{
    {"Check1", {"Shape3"}},                                                    // function keys
    {"Check2", {"Shape4", "Shape5", "Shape6"}},                                // cursor movement
    {"Check3", {"Shape7", "Shape8"}},                                          // character deletion
    {"Check4", {"Shape9", "Shape10", "Shape11"}},                              // control keys
    {"Check5", {"Shape12", "Shape13", "Shape14", "Shape15", "Shape16", "Shape17"}},  // combinations
    {"Check6", {"Shape18", "Shape19", "Shape20", "Shape21"}},                  // mode switching
    {"Check7", {"Shape22", "Shape23"}},                                        // Windows
}};
// clang-format on

}  // namespace

void Form1::bindKeyGroups() {
    for (const KeyGroup& group : kKeyGroups) {
        frt::CheckBox& box = control<frt::CheckBox>(group.box);
        std::vector<frt::Shape*> frames;
        for (std::string_view frame : group.frames)
            if (!frame.empty()) frames.push_back(&control<frt::Shape>(frame));
        box.onClick = [this, &box, frames = std::move(frames)] { Check_Click(box, frames); };
    }
}

void Form1::Check_Click(frt::CheckBox& box, std::span<frt::Shape* const> frames) {
    // Decided once, from the new state: only a tick shows the frames.
    const bool ticked = box.value() == 1;
    for (frt::Shape* frame : frames) frame->setVisible(ticked);
}

}  // namespace forms
