// The indicator markers: an oval round the Num Lock or Caps Lock light and a line from
// the key to it. Each step is a fixed sequence of Visible writes.
#include "form1.h"

namespace forms {

void Form1::hideMarkers() {
    Shape1.setVisible(false);
    Line1.setVisible(false);
    Shape2.setVisible(false);
    Line2.setVisible(false);
}

void Form1::showNumLockMarker() {
    Shape1.setVisible(true);
    Line1.setVisible(true);
}

void Form1::showCapsLockMarker() {
    Shape2.setVisible(true);
    Line2.setVisible(true);
}

}  // namespace forms
