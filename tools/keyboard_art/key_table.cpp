/*
 * Holds the keyboard's layout as constant tables and hands them out read-only. The arrays take
 * their length from their initialisers and live for the whole run, so the spans and pointers given
 * out stay valid and nobody has to free them. Iteration follows the order in which the entries are
 * written, and lookup by id scans that same order through one shared template. The tables are
 * fixed at compile time, so no call has to come before another.
 */
#include "key_table.h"

#include <algorithm>
#include <array>

namespace keyboard_art {
namespace {

// Rows run 720 twips apart, as the hotspots do; a key sits 20 twips inside its hotspot so
// that no neighbouring hotspot reaches onto it (Pause and Page Up narrower still, to line
// up with Page Down). Keys without a hotspot share the width of an ordinary key and
// spread evenly over what their row leaves free.
// clang-format off
constexpr std::array kKeys{
    // Function row
    Key{"Esc",          {2060, 1940, 575, 575},   "Esc", ""},
    Key{"F1",           {3140, 1940, 575, 575},   "F1", ""},
    Key{"F2",           {3780, 1940, 575, 575},   "F2", ""},
    Key{"F3",           {4420, 1940, 575, 575},   "F3", ""},
    Key{"F4",           {5060, 1940, 575, 575},   "F4", ""},
    Key{"F5",           {6010, 1940, 575, 575},   "F5", ""},
    Key{"F6",           {6650, 1940, 575, 575},   "F6", ""},
    Key{"F7",           {7290, 1940, 575, 575},   "F7", ""},
    Key{"F8",           {7930, 1940, 575, 575},   "F8", ""},
    Key{"F9",           {8880, 1940, 575, 575},   "F9", ""},
    Key{"F10",          {9520, 1940, 575, 575},   "F10", ""},
    Key{"F11",          {10160, 1940, 575, 575},  "F11", ""},
    Key{"F12",          {10800, 1940, 575, 575},  "F12", ""},
    Key{"PrintScreen",  {11660, 1940, 575, 575},  "Print\nScreen", ""},
    Key{"ScrollLock",   {12260, 1940, 575, 575},  "Scroll\nLock", ""},
    Key{"Pause",        {13100, 1940, 455, 575},  "Pause\nBreak", ""},
    // Number row
    Key{"Backquote",    {1834, 2900, 575, 695},   "~\n`", "Ё"},
    Key{"1",            {2477, 2900, 575, 695},   "!\n1", ""},
    Key{"2",            {3120, 2900, 575, 695},   "@\n2", "\""},
    Key{"3",            {3762, 2900, 575, 695},   "#\n3", "№"},
    Key{"4",            {4405, 2900, 575, 695},   "$\n4", ";"},
    Key{"5",            {5048, 2900, 575, 695},   "%\n5", ""},
    Key{"6",            {5691, 2900, 575, 695},   "^\n6", ":"},
    Key{"7",            {6334, 2900, 575, 695},   "&\n7", "?"},
    Key{"8",            {6977, 2900, 575, 695},   "*\n8", ""},
    Key{"9",            {7620, 2900, 575, 695},   "(\n9", ""},
    Key{"0",            {8262, 2900, 575, 695},   ")\n0", ""},
    Key{"Minus",        {8905, 2900, 575, 695},   "_\n-", ""},
    Key{"Equals",       {9548, 2900, 575, 695},   "+\n=", ""},
    Key{"Backslash",    {10191, 2900, 575, 695},  "|\n\\", "/"},
    Key{"Backspace",    {10820, 2900, 575, 695},  "Back\nspace", "", Glyph::ArrowLeft},
    Key{"Insert",       {11660, 2900, 575, 695},  "Insert", ""},
    Key{"Home",         {12380, 2900, 575, 695},  "Home", ""},
    Key{"PageUp",       {13100, 2900, 455, 695},  "Page\nUp", ""},
    Key{"NumLock",      {13820, 2900, 575, 695},  "Num\nLock", ""},
    Key{"KpDivide",     {14500, 2900, 575, 695},  "/", ""},
    Key{"KpMultiply",   {15180, 2900, 575, 695},  "*", ""},
    Key{"KpMinus",      {15860, 2900, 575, 695},  "-", ""},
    // Tab row; Enter reaches down through the Caps Lock row
    Key{"Tab",          {1820, 3620, 935, 575},   "Tab", ""},
    Key{"Q",            {2797, 3620, 575, 695},   "Q", "Й"},
    Key{"W",            {3416, 3620, 575, 695},   "W", "Ц"},
    Key{"E",            {4034, 3620, 575, 695},   "E", "У"},
    Key{"R",            {4653, 3620, 575, 695},   "R", "К"},
    Key{"T",            {5272, 3620, 575, 695},   "T", "Е"},
    Key{"Y",            {5891, 3620, 575, 695},   "Y", "Н"},
    Key{"U",            {6509, 3620, 575, 695},   "U", "Г"},
    Key{"I",            {7128, 3620, 575, 695},   "I", "Ш"},
    Key{"O",            {7747, 3620, 575, 695},   "O", "Щ"},
    Key{"P",            {8366, 3620, 575, 695},   "P", "З"},
    Key{"LeftBracket",  {8984, 3620, 575, 695},   "{\n[", "Х"},
    Key{"RightBracket", {9603, 3620, 575, 695},   "}\n]", "Ъ"},
    Key{"Enter",        {10220, 3620, 1175, 1295}, "Enter", ""},
    Key{"Delete",       {11780, 3620, 575, 695},  "Delete", ""},
    Key{"End",          {12380, 3620, 575, 695},  "End", ""},
    Key{"PageDown",     {13100, 3620, 455, 695},  "Page\nDown", ""},
    Key{"Kp7",          {13820, 3620, 575, 695},  "7\nHome", ""},
    Key{"Kp8",          {14500, 3620, 575, 695},  "8\n", "", Glyph::ArrowUp},
    Key{"Kp9",          {15180, 3620, 575, 695},  "9\nPgUp", ""},
    Key{"KpPlus",       {15860, 3620, 575, 1415}, "+", ""},
    // Caps Lock row
    Key{"CapsLock",     {1820, 4340, 935, 695},   "Caps\nLock", ""},
    Key{"A",            {2825, 4340, 575, 695},   "A", "Ф"},
    Key{"S",            {3500, 4340, 575, 695},   "S", "Ы"},
    Key{"D",            {4175, 4340, 575, 695},   "D", "В"},
    Key{"F",            {4850, 4340, 575, 695},   "F", "А"},
    Key{"G",            {5525, 4340, 575, 695},   "G", "П"},
    Key{"H",            {6200, 4340, 575, 695},   "H", "Р"},
    Key{"J",            {6875, 4340, 575, 695},   "J", "О"},
    Key{"K",            {7550, 4340, 575, 695},   "K", "Л"},
    Key{"L",            {8225, 4340, 575, 695},   "L", "Д"},
    Key{"Semicolon",    {8900, 4340, 575, 695},   ":\n;", "Ж"},
    Key{"Quote",        {9575, 4340, 575, 695},   "\"\n'", "Э"},
    Key{"Kp4",          {13820, 4340, 575, 695},  "4\n", "", Glyph::ArrowLeft},
    Key{"Kp5",          {14500, 4340, 575, 695},  "5", ""},
    Key{"Kp6",          {15180, 4340, 575, 695},  "6\n", "", Glyph::ArrowRight},
    // Shift row
    Key{"LeftShift",    {1820, 5060, 1295, 695},  "Shift", ""},
    Key{"Z",            {3177, 5060, 575, 695},   "Z", "Я"},
    Key{"X",            {3835, 5060, 575, 695},   "X", "Ч"},
    Key{"C",            {4494, 5060, 575, 695},   "C", "С"},
    Key{"V",            {5152, 5060, 575, 695},   "V", "М"},
    Key{"B",            {5811, 5060, 575, 695},   "B", "И"},
    Key{"N",            {6469, 5060, 575, 695},   "N", "Т"},
    Key{"M",            {7128, 5060, 575, 695},   "M", "Ь"},
    Key{"Comma",        {7786, 5060, 575, 695},   "<\n,", "Б"},
    Key{"Period",       {8445, 5060, 575, 695},   ">\n.", "Ю"},
    Key{"Slash",        {9103, 5060, 575, 695},   "?\n/", ",\n."},
    Key{"RightShift",   {9740, 5060, 1775, 695},  "Shift", ""},
    Key{"Up",           {12380, 5060, 575, 695},  "", "", Glyph::ArrowUp},
    Key{"Kp1",          {13820, 5060, 575, 695},  "1\nEnd", ""},
    Key{"Kp2",          {14500, 5060, 575, 695},  "2\n", "", Glyph::ArrowDown},
    Key{"Kp3",          {15180, 5060, 575, 695},  "3\nPgDn", ""},
    Key{"KpEnter",      {15860, 5060, 575, 1415}, "Enter", ""},
    // Bottom row
    Key{"LeftCtrl",     {1820, 5780, 695, 695},   "Ctrl", ""},
    Key{"LeftWin",      {2660, 5780, 575, 695},   "", "", Glyph::Windows},
    Key{"LeftAlt",      {3380, 5780, 575, 695},   "Alt", ""},
    Key{"Space",        {4100, 5780, 4055, 695},  "", ""},
    Key{"RightAlt",     {8300, 5780, 575, 695},   "Alt", ""},
    Key{"RightWin",     {9140, 5780, 575, 695},   "", "", Glyph::Windows},
    Key{"Menu",         {9980, 5780, 575, 695},   "", "", Glyph::Menu},
    Key{"RightCtrl",    {10820, 5780, 575, 695},  "Ctrl", ""},
    Key{"Left",         {11780, 5780, 575, 695},  "", "", Glyph::ArrowLeft},
    Key{"Down",         {12500, 5780, 575, 695},  "", "", Glyph::ArrowDown},
    Key{"Right",        {13100, 5780, 575, 695},  "", "", Glyph::ArrowRight},
    Key{"Kp0",          {13820, 5780, 1255, 695}, "0\nIns", ""},
    Key{"KpDecimal",    {15180, 5780, 575, 695},  ".\nDel", ""},
};

// Each lamp stands within 120 twips of the centre of the oval that marks it.
constexpr std::array kLights{
    IndicatorLight{"NumLock",    14385, 2090, 60, {14150, 2195, 470, 150}, "Num Lock", true},
    IndicatorLight{"CapsLock",   14910, 2090, 60, {14675, 2195, 470, 150}, "Caps Lock", false},
    IndicatorLight{"ScrollLock", 15520, 2090, 60, {15260, 2195, 520, 150}, "Scroll Lock", false},
};
// clang-format on

constexpr TwipRect kPanel{13990, 1915, 1930, 510};

// Shared by findKey and findLight, so both treat a missing or repeated id alike. Row is deduced
// from the span's element type, which works only when the argument already is a span; that is why
// the callers pass keys() and indicatorLights() rather than the arrays themselves, for which
// deduction would fail.
template <typename Row>
const Row* findById(std::span<const Row> rows, std::string_view id) {
    // A linear scan from the front that compares the id member of each row by content, case
    // included: "Kp7" is found, "kp7" is not. If an id stood in a table twice, the first entry
    // would win and the second could not be reached by name.
    auto it = std::ranges::find(rows, id, &Row::id);
    // The end iterator must not be dereferenced, hence the test before taking the address. The
    // pointer leads into the static array behind the span, not into the span, which is a local
    // copy, so it remains good after the return.
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// The legend strings steer the drawing as well as supply its text. "8\n" splits into "8" and an
// empty second line, which drawLegends takes for a keypad key with a figure below; without the
// newline the arrow would not be drawn. Keys that reach over two rows do so by height alone:
// KpPlus ends at 3620 + 1415 = 5035, level with the Caps Lock row's letters at 4340 + 695.
std::span<const Key> keys() {
    return kKeys;
}
// Ids are unique only within their own table: "NumLock" and "CapsLock" name both a key and a lamp,
// so the choice between findKey and findLight decides which one a caller gets.
const Key* findKey(std::string_view id) {
    return findById(keys(), id);
}

// Each legend box is centred under its lamp, so moving one means moving the other: Num Lock's box
// has its middle at 14150 + 470 / 2 = 14385, the lamp's centreX. The lamp ends at 2090 + 60 = 2150
// and the box begins at 2195, which keeps the two apart.
std::span<const IndicatorLight> indicatorLights() {
    return kLights;
}
// Returns nullptr for an unknown id, as findKey does, so the result has to be tested before use.
const IndicatorLight* findLight(std::string_view id) {
    return findById(indicatorLights(), id);
}

// The panel has to enclose the lamps and their legend boxes, which are placed in client
// coordinates and not relative to it. It spans 13990 to 15920 across; the rightmost legend ends at
// 15260 + 520 = 15780. Moving the panel alone would leave the lamps behind.
TwipRect indicatorPanel() {
    return kPanel;
}

}  // namespace keyboard_art
