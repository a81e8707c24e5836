// The combination list's entries and what each does, paired by index. Entry 0 ends in a
// space; entry 3 opens its second word with a Cyrillic "С"; descriptions 1 and 4 open
// with a Latin "C".
#include "combinations.h"

namespace forms {

// clang-format off
const std::array<Combination, 7> kCombinations{{
    {"CTRL + ALT + DEL ", "Открыть Диспетчер программ и снять зависшую программу"},
    {"RESET", "Cброс, перезагрузка ОС с тестированием оборудования"},
    {"SHIFT + Alt", "Переход на русский/латинский алфавит (умолчание)"},
    {"SHIFT + СTRL", "Переход на русский/латинский алфавит (более удобный вариант)"},
    {"Sleep", "Cпящий режим. Сохраняет текущее состояние рабочего стола на жестком диске, что позволяет возобновить работу с того места, где она была прервана, а затем завершает работу компьютера"},
    {"Wake Up", "Ждущий режим. Переводит компьютер в режим пониженного энергопотребления, что позволяет быстро возобновить сеанс работы с Windows"},
    {"Power", "Выключение электропитания ПК"},
}};
// clang-format on

}  // namespace forms
