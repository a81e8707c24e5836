// Stored layouts: a form and its controls as plain data, one row per control in stacking
// order (first row on top). A field left at its default means "not stored": the control
// keeps the run time's default for its kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace frt {

using Twips = float;
using Colour = std::uint32_t;  // 0x00BBGGRR, or 0x800000NN for system colour NN

enum class Kind : std::uint8_t { Label, CheckBox, ComboBox, Shape, Line, Image };

enum class ShapeKind : std::uint8_t {
    Rectangle = 0,
    Square = 1,
    Oval = 2,
    Circle = 3,
    RoundedRectangle = 4,
    RoundedSquare = 5,
};

struct Font {
    std::string_view name{};
    float points = 8.25f;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 0;
};

struct ControlLayout {
    std::string_view name{};
    Kind kind = Kind::Label;
    // For a line these are X1, Y1, X2, Y2.
    Twips left = 0, top = 0, width = 0, height = 0;
    std::string_view caption{};  // UTF-8; a label's or check box's Caption, a combo box's Text
    std::optional<Colour> foreColor{};
    std::optional<Colour> backColor{};
    std::optional<Colour> borderColor{};
    bool transparent = false;  // BackStyle 0
    int borderStyle = 0;       // labels: 0 none, 1 single line
    bool autoSize = false;
    bool wordWrap = false;
    int borderWidth = 1;  // pixels
    ShapeKind shape = ShapeKind::Rectangle;
    std::optional<Font> font{};
    int tabIndex = -1;  // -1: not stored (shapes, lines, images)
    bool stretch = false;
    std::string_view picture{};  // Qt resource path
};

struct FormLayout {
    std::string_view name{};
    std::string_view caption{};
    std::string_view icon{};  // Qt resource path, empty for none
    Twips left = 0, top = 0;
    Twips clientWidth = 0, clientHeight = 0;
    int borderStyle = 2;  // 0 none, 2 sizable
    int windowState = 0;  // 0 normal, 2 maximised
    bool showInTaskbar = true;
    int startUpPosition = 0;  // 3: the window system's default place
    std::optional<Colour> backColor{};
    std::span<const ControlLayout> controls{};
};

// The first row with this name, or nullptr.
const ControlLayout* findControl(const FormLayout& form, std::string_view name);

}  // namespace frt
