/*
 * Builds the main window from its stored layout, attaches its handlers and sets its opening state.
 * The constructor works in a fixed order: the base class takes the layout, the references are
 * resolved by control name, the descriptions are converted, and the callbacks are attached last.
 * The load callback then runs Form_Load, which hides the markers and frames, fills the combination
 * list and shows the first description. Form_Load reads descriptions_, so the constructor has to
 * fill that array before the window loads.
 */
#include "form1.h"

#include "combinations.h"
#include "form1_layout.h"

namespace forms {

namespace {
// The size is passed explicitly because a string_view need not end in a null. It counts bytes, not
// letters: entry 3, "SHIFT + СTRL", has 12 characters but 13 bytes, as its Cyrillic letter takes
// two.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
}  // namespace

// The base is initialised before the members, so control() can already look names up when the
// references are bound. A reference cannot be rebound later, so each name and type here must agree
// with a row of the layout.
Form1::Form1()
    : Form(form1Layout()),
      Image2(control<frt::Image>("Image2")),
      Shape1(control<frt::Shape>("Shape1")),
      Line1(control<frt::Line>("Line1")),
      Shape2(control<frt::Shape>("Shape2")),
      Line2(control<frt::Line>("Line2")),
      Shape3(control<frt::Shape>("Shape3")),
      Shape4(control<frt::Shape>("Shape4")),
      Shape5(control<frt::Shape>("Shape5")),
      Shape6(control<frt::Shape>("Shape6")),
      Shape7(control<frt::Shape>("Shape7")),
      Shape8(control<frt::Shape>("Shape8")),
      Shape9(control<frt::Shape>("Shape9")),
      Shape10(control<frt::Shape>("Shape10")),
      Shape11(control<frt::Shape>("Shape11")),
      Shape12(control<frt::Shape>("Shape12")),
      Shape13(control<frt::Shape>("Shape13")),
      Shape14(control<frt::Shape>("Shape14")),
      Shape15(control<frt::Shape>("Shape15")),
      Shape16(control<frt::Shape>("Shape16")),
      Shape17(control<frt::Shape>("Shape17")),
      Shape18(control<frt::Shape>("Shape18")),
      Shape19(control<frt::Shape>("Shape19")),
      Shape20(control<frt::Shape>("Shape20")),
      Shape21(control<frt::Shape>("Shape21")),
      Shape22(control<frt::Shape>("Shape22")),
      Shape23(control<frt::Shape>("Shape23")),
      Check1(control<frt::CheckBox>("Check1")),
      Check2(control<frt::CheckBox>("Check2")),
      Check3(control<frt::CheckBox>("Check3")),
      Check4(control<frt::CheckBox>("Check4")),
      Check5(control<frt::CheckBox>("Check5")),
      Check6(control<frt::CheckBox>("Check6")),
      Check7(control<frt::CheckBox>("Check7")),
      Combo1(control<frt::ComboBox>("Combo1")),
      Label35(control<frt::Label>("Label35")) {
    // The loop bound comes from kCombinations, while descriptions_ has its own fixed size of 7.
    // Both sizes must change together, or the index would run past the member array.
    for (std::size_t k = 0; k < kCombinations.size(); ++k)
        descriptions_[k] = utf8(kCombinations[k].description);

    onLoad = [this] { Form_Load(); };
    Image2.onMouseMove = [this](int, int, float, float) { Image2_MouseMove(); };
    bindHotspots();
    bindKeyGroups();
    Combo1.onClick = [this] { Combo1_Click(); };
}

void Form1::Form_Load() {
    // The indicator markers.
    hideMarkers();

    // The group highlight frames.
    Shape3.setVisible(false);
    Shape4.setVisible(false);
    Shape5.setVisible(false);
    Shape6.setVisible(false);
    Shape7.setVisible(false);
    Shape8.setVisible(false);
    Shape9.setVisible(false);
    Shape10.setVisible(false);
    Shape11.setVisible(false);
    Shape12.setVisible(false);
    Shape13.setVisible(false);
    Shape14.setVisible(false);
    Shape15.setVisible(false);
    Shape16.setVisible(false);
    Shape17.setVisible(false);
    Shape18.setVisible(false);
    Shape19.setVisible(false);
    Shape20.setVisible(false);
    Shape21.setVisible(false);
    Shape22.setVisible(false);
    Shape23.setVisible(false);

    // The combination list. Selecting the entry raises no Click; the box is set here.
    Combo1.addItem(utf8(kCombinations[0].entry));
    // Entries go in by table index, so list position k pairs with descriptions_[k].
    Combo1.addItem(utf8(kCombinations[1].entry));
    Combo1.addItem(utf8(kCombinations[2].entry));
    Combo1.addItem(utf8(kCombinations[3].entry));
    Combo1.addItem(utf8(kCombinations[4].entry));
    Combo1.addItem(utf8(kCombinations[5].entry));
    Combo1.addItem(utf8(kCombinations[6].entry));
    Combo1.setListIndex(0);
    // Replaces the stored placeholder caption, "Label35", with the text for the entry selected
    // just above.
    Label35.setCaption(descriptions_[0]);
}

}  // namespace forms
