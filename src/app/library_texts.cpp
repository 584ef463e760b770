/*
 * Keeps, in two static arrays, the Russian source texts of the libraries' messages under the
 * translation context "pelicon::library". QT_TRANSLATE_NOOP marks each one so that Qt's extraction
 * tool collects it, while the program itself gets the bare literal back, untranslated. Texts that
 * are whole sit in one array and texts with %1 and %2 markers sit in the other. Two functions hand
 * each array out as a read-only span over the array itself, in the order written here, with
 * nothing copied. A lookup under any other context would not find the translations made for these
 * entries.
 */
#include "app/library_texts.h"

#include <QtGlobal>

namespace pelicon::app {
namespace {

// A message is translated only when its characters match an entry here exactly, escaped quotes,
// punctuation and spelling included. If a library changes a wording and this list is not changed
// the same way, that message stays in Russian.
const char* const kLibraryTexts[] = {
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка при открытии порта USB"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения версии устройства"),
    QT_TRANSLATE_NOOP("pelicon::library", "Неизвестная версия"),
    QT_TRANSLATE_NOOP("pelicon::library", "Параметры не были считаны"),
    QT_TRANSLATE_NOOP("pelicon::library", "Данные успешно считаны из устройства"),
    QT_TRANSLATE_NOOP(
        "pelicon::library",
        "Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\""),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка при открытии USB"),
    QT_TRANSLATE_NOOP("pelicon::library", "Данные успешно записаны в устройство"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения IP и порта сервера"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения точки доступа"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения периода записи"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения периода отправки"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения периода записи аналоговых входов"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения флагов"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения периода записи счётчиков"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения пин-кода"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения пароля"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения дополнительного номера телефона"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения номера телефона"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения способа записи"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка установки PIN"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка установки телефонного номера"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка установки дополнительного телефонного номера"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка установки номера дозвона"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка настройки входов"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка установки периода записи аналоговых данных"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка установки периода входов счётчиков"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка установки периода записи счётчиков"),
    QT_TRANSLATE_NOOP("pelicon::library", "Пожалуйста, введите PIN-код и пароль"),
    QT_TRANSLATE_NOOP("pelicon::library", "Пожалуйста, введите PIN-код"),
    QT_TRANSLATE_NOOP("pelicon::library", "Пароль должем иметь как минимум 1 символ"),
    QT_TRANSLATE_NOOP("pelicon::library", "Файл не открыт"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка открытия файла"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения заголовка"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка считывания числа записей"),
    QT_TRANSLATE_NOOP("pelicon::library", "Файл srv не сохранён"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка сохранения файла"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка сохранения файла srv"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка отправки данных устройству"),
    // The captions of the database list's header.
    QT_TRANSLATE_NOOP("pelicon::library", "Сер."),
    QT_TRANSLATE_NOOP("pelicon::library", "Пароль"),
    QT_TRANSLATE_NOOP("pelicon::library", "Телефон"),
    QT_TRANSLATE_NOOP("pelicon::library", "Порт"),
    QT_TRANSLATE_NOOP("pelicon::library", "Т записи"),
    QT_TRANSLATE_NOOP("pelicon::library", "Т отсылки"),
    // The captions of the settings that the checks before a write name.
    QT_TRANSLATE_NOOP("pelicon::library", "Номер телефона"),
    QT_TRANSLATE_NOOP("pelicon::library", "PIN - код"),
    QT_TRANSLATE_NOOP("pelicon::library", "Точка доступа (APN)"),
    QT_TRANSLATE_NOOP("pelicon::library", "Имя пользователя (User)"),
    QT_TRANSLATE_NOOP("pelicon::library", "Пароль (Password)"),
    QT_TRANSLATE_NOOP("pelicon::library", "Номер телефона входа 1"),
    QT_TRANSLATE_NOOP("pelicon::library", "Номер телефона входа 2"),
    QT_TRANSLATE_NOOP("pelicon::library", "Период опроса аналоговых входов"),
    QT_TRANSLATE_NOOP("pelicon::library", "Период записи показаний счётчиков"),
    QT_TRANSLATE_NOOP("pelicon::library", "Период записи"),
    QT_TRANSLATE_NOOP("pelicon::library", "Период отсылки данных по GPRS"),
    QT_TRANSLATE_NOOP("pelicon::library", "Тел. для SMS о разряде аккумулятора"),
    QT_TRANSLATE_NOOP("pelicon::library", "Тел. 1 голосовой связи"),
    QT_TRANSLATE_NOOP("pelicon::library", "Тел. 2 голосовой связи"),
    QT_TRANSLATE_NOOP("pelicon::library", "Серийный номер"),
    // What they find wrong in a text.
    QT_TRANSLATE_NOOP("pelicon::library", "недопустимый символ «$»"),
    QT_TRANSLATE_NOOP("pelicon::library", "недопустимый символ «\"»"),
    QT_TRANSLATE_NOOP("pelicon::library", "управляющий символ"),
    // An operation stopped from outside.
    QT_TRANSLATE_NOOP("pelicon::library", "Чтение прервано: настройки не считаны"),
    QT_TRANSLATE_NOOP("pelicon::library", "Запись прервана: в устройство ничего не записано"),
};

// The markers stay in the source text as they are, so a translator can move them within the
// sentence. Every translation must keep the same markers, since the parts are put where the
// markers stand.
const char* const kLibraryTemplates[] = {
    QT_TRANSLATE_NOOP(
        "pelicon::library",
        "Поле \"%1\" должно содержать число от 0 до %2. Ничего не записано в устройство"),
    QT_TRANSLATE_NOOP("pelicon::library",
                      "Поле \"%1\" содержит %2. Ничего не записано в устройство"),
    QT_TRANSLATE_NOOP("pelicon::library", "'%1' is not a valid integer value\nПоле \"%2\""),
    QT_TRANSLATE_NOOP("pelicon::library",
                      "%1: нет прав доступа к устройству. Установите правило udev для FTDI (см. "
                      "README) и переподключите прибор"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка настройки данных о сервере:%1"),
    QT_TRANSLATE_NOOP("pelicon::library",
                      "Чтение прервано на шаге %1 из %2: считаны не все настройки"),
    QT_TRANSLATE_NOOP("pelicon::library",
                      "Запись прервана на шаге %1 из %2: устройство может быть настроено не "
                      "полностью; прибор уже записан в базу"),
    QT_TRANSLATE_NOOP("pelicon::library",
                      "Запись прервана на шаге %1 из %2: устройство может быть настроено не "
                      "полностью, в базу ничего не записано"),
};

}  // namespace

// The span views the static array, which lives as long as the program, so it stays valid for any
// caller. Its length is the array's count of entries, fixed when the program is built.
std::span<const char* const> LibraryTexts() { return kLibraryTexts; }

// As with LibraryTexts, the span views the static array and so never outlives it.
std::span<const char* const> LibraryTemplates() { return kLibraryTemplates; }

}  // namespace pelicon::app
