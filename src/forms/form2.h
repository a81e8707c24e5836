// The hint pop-up: a borderless window with no caption bar and no task-bar button,
// holding one word-wrapping label that keeps its width and fits its height to the text.
#pragma once

#include "form.h"

namespace forms {

const frt::FormLayout& form2Layout();

class Form2 : public frt::Form {
  public:
    Form2();
    frt::Label& Label1;
};

}  // namespace forms
