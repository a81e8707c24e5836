/*
 * Scans a layout's rows for an exact name and returns a pointer into that table.
 */
#include "layout.h"

namespace frt {

const ControlLayout* findControl(const FormLayout& form, std::string_view name) {
    for (const ControlLayout& row : form.controls)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace frt
