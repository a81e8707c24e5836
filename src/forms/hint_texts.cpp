// What each key hotspot's pop-up says, character for character: some texts keep a
// leading, trailing or doubled space, and "ESC" and "CTRL" are written in Latin letters.
#include "hint_texts.h"

#include <array>

namespace forms {
namespace {

struct HintText {
    std::string_view hotspot;
    std::string_view text;
};

// clang-format off
constexpr std::array<HintText, 30> kHintTexts{{
    {"Label1", "ESC - отмена предыдущего действия. Закрыть вторичное окно"},  // Esc
    {"Label4", "F1 - помощь, справка по программе"},  // F1
    {"Label5", "DownArrow - перемещает курсор вниз по тексту на 1 строку"},  // Down arrow
    {"Label6", "UpArrow - перемещает курсор вверх по тексту на 1 строку"},  // Up arrow
    {"Label7", "RightArrow - перемещает курсор вправо на символ"},  // Right arrow
    {"Label8", "LeftArrow - перемещает курсор влево на символ"},  // Left arrow
    {"Label9", "Page Down - перемещает курсор вниз на экран (страницу)"},  // Page Down
    {"Label10", "Page Up - перемещает курсор вверх на экран (страницу)"},  // Page Up
    {"Label11", "End - переход на конец строки"},  // End
    {"Label12", "Home - переход на начало строки"},  // Home
    {"Label13", "TAB - перемещение по кнопкам, полям, в редакторе - переход на определенное количество символов"},  // Tab
    {"Label14", "BackSpace - удаляет символ, находящийся слева (перед) от курсора"},  // Backspace
    {"Label15", "Delete - удаляет символ после (над, под) курсора"},  // Delete
    {"Label16", "ENTER - запуск программы на исполнение, ввод нового абзаца при работе в редакторе"},  // Enter (main block)
    {"Label17", "ALT (alternate) - используют в комбинации с другими клавишами"},  // left Alt
    {"Label18", " CTRL (control)  - используют в комбинации с другими клавишами"},  // left Ctrl
    {"Label19", "SHIFT  - используют в комбинации с другими клавишами. Печать заглавной буквы и  знаков пунктуации"},  // left Shift
    {"Label20", "SHIFT  - используют в комбинации с другими клавишами. Печать заглавной буквы и  знаков пунктуации"},  // right Shift
    {"Label21", "CTRL (control)  - используют в комбинации с другими клавишами"},  // right Ctrl
    {"Label22", "ALT (alternate) - используют в комбинации с другими клавишами"},  // right Alt
    {"Label23", "Insert - переключения режима замены/вставки символов при наборе текста. Во многих прикладных программах ввод новой записи "},  // Insert
    {"Label24", "Num Lock - включает/выключает цифровой режим на малой цифровой клавиатуре"},  // Num Lock
    {"Label25", "Print Screen - копирование содержимого экрана в буфер обмена"},  // Print Screen
    {"Label26", "Pause/Break - временный останов программы. Возобновить - любая клавиша (пробел). Использовалась в программах под MS DOS"},  // Pause/Break
    {"Label27", "Caps Lock - включает/выключает режим заглавных букв"},  // Caps Lock
    {"Label28", "Пробел"},  // Space bar
    {"Label29", "Открывает меню Пуск в Windows"},  // right Windows key
    {"Label30", "Открывает меню Пуск в Windows"},  // left Windows key
    {"Label31", "вызов контекстного меню (соответствует нажатию правой кнопки мыши)"},  // context-menu key
    {"Label32", "Scroll Lock - коды функциональных клавиш принятые с клавиатуры обрабатываются по другому. Задается в программе"},  // Scroll Lock
}};
// clang-format on

}  // namespace

std::string_view hintText(std::string_view hotspot) {
    for (const HintText& row : kHintTexts)
        if (row.hotspot == hotspot) return row.text;
    return {};
}

}  // namespace forms
