#include "combinations.h"

#include "form1.h"

namespace forms {

// Seven separate tests, each reading the selection anew; -1 (typed text) matches none,
// so the box keeps what it showed.
void Form1::Combo1_Click() {
    for (int k = 0; k < int(kCombinations.size()); ++k)
        if (Combo1.listIndex() == k) Label35.setCaption(descriptions_[k]);
}

}  // namespace forms
