// The files in assets/ as committed, and the layout rows the tests hold them against.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string_view>

#include "form1_layout.h"
#include "key_table.h"

namespace asset_tests {

// Gives the asset tests their shared inputs: paths and bytes of committed files, layout rows found
// by control name and keys found by id. Both lookups throw on an unknown name, so a mistyped name
// ends the test instead of handing back a null row. rectOf turns a layout row into the key table's
// integer rectangle, which lets the tests compare form and keyboard directly in twips.
inline QString committedPath(const char* name) {
    return QStringLiteral(KC_ASSETS_DIR "/") + QString::fromLatin1(name);
}

inline QByteArray readCommitted(const char* name) {
    QFile file(committedPath(name));
    // An ASSERT cannot stand in a function that returns a value. After a failed open the result is
    // empty, so callers that index into the bytes assert on the size first.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

inline const frt::ControlLayout& control(std::string_view name) {
    const frt::ControlLayout* row = frt::findControl(forms::form1Layout(), name);
    if (row == nullptr) throw std::invalid_argument(std::string(name));
    return *row;
}

inline keyboard_art::TwipRect rectOf(const frt::ControlLayout& row) {
    // The casts drop any fraction of a twip towards zero.
    return {int(row.left), int(row.top), int(row.width), int(row.height)};
}

inline const keyboard_art::Key& key(std::string_view id) {
    const keyboard_art::Key* k = keyboard_art::findKey(id);
    if (k == nullptr) throw std::invalid_argument(std::string(id));
    return *k;
}

// Which key lies under each hotspot.
struct HotspotKey {
    const char* hotspot;
    const char* key;
};
inline constexpr HotspotKey kHotspotKeys[] = {
    {"Label1", "Esc"},        {"Label4", "F1"},           {"Label5", "Down"},
    {"Label6", "Up"},         {"Label7", "Right"},        {"Label8", "Left"},
    {"Label9", "PageDown"},   {"Label10", "PageUp"},      {"Label11", "End"},
    {"Label12", "Home"},      {"Label13", "Tab"},         {"Label14", "Backspace"},
    {"Label15", "Delete"},    {"Label16", "Enter"},       {"Label17", "LeftAlt"},
    {"Label18", "LeftCtrl"},  {"Label19", "LeftShift"},   {"Label20", "RightShift"},
    {"Label21", "RightCtrl"}, {"Label22", "RightAlt"},    {"Label23", "Insert"},
    {"Label24", "NumLock"},   {"Label25", "PrintScreen"}, {"Label26", "Pause"},
    {"Label27", "CapsLock"},  {"Label28", "Space"},       {"Label29", "RightWin"},
    {"Label30", "LeftWin"},   {"Label31", "Menu"},        {"Label32", "ScrollLock"},
};

}  // namespace asset_tests
