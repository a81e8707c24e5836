/*
 * Gives Form1's constructor the main window's constant layout without exposing the control table.
 */
#pragma once

#include "layout.h"

namespace forms {

const frt::FormLayout& form1Layout();

}  // namespace forms
