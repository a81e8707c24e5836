// The main window: the keyboard picture with its thirty key hotspots, the indicator
// markers, the key-group frames with their check boxes, and the combination list.
#pragma once

#include <array>
#include <span>

#include "form.h"
#include "form2.h"
#include "hotspots.h"

namespace forms {

class Form1 : public frt::Form {
  public:
    Form1();

    // The hint pop-up: empty until a handler first names it, then kept for the run.
    frt::FormInstance<forms::Form2> Form2;

    frt::Image& Image2;
    frt::Shape& Shape1;
    frt::Line& Line1;
    frt::Shape& Shape2;
    frt::Line& Line2;
    frt::Shape &Shape3, &Shape4, &Shape5, &Shape6, &Shape7, &Shape8, &Shape9, &Shape10, &Shape11,
        &Shape12, &Shape13, &Shape14, &Shape15, &Shape16, &Shape17, &Shape18, &Shape19, &Shape20,
        &Shape21, &Shape22, &Shape23;
    frt::CheckBox &Check1, &Check2, &Check3, &Check4, &Check5, &Check6, &Check7;
    frt::ComboBox& Combo1;
    frt::Label& Label35;

  private:
    void Form_Load();
    void Image2_MouseMove();
    void Hotspot_MouseMove(const Hotspot& row, frt::Label& hotspot, const QString& text);
    void Check_Click(frt::CheckBox& box, std::span<frt::Shape* const> frames);
    void Combo1_Click();

    // The three marker steps.
    void hideMarkers();
    void showNumLockMarker();
    void showCapsLockMarker();

    void bindHotspots();
    void bindKeyGroups();

    std::array<QString, 7> descriptions_;  // converted once, not at every choice
};

}  // namespace forms
