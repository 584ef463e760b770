#include "app/library_texts.h"

#include <QtGlobal>

namespace pelicon::app {
namespace {

const char* const kLibraryTexts[] = {
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка при открытии порта USB"),
    QT_TRANSLATE_NOOP("pelicon::library", "Ошибка чтения версии устройства"),
    QT_TRANSLATE_NOOP("pelicon::library", "Неизвестная версия"),
    QT_TRANSLATE_NOOP("pelicon::library", "Параметры не были считаны"),
    QT_TRANSLATE_NOOP("pelicon::library", "Данные успешно считаны из устройства"),
    QT_TRANSLATE_NOOP("pelicon::library", "Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\""),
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
};

}  // namespace

std::span<const char* const> LibraryTexts() { return kLibraryTexts; }

}  // namespace pelicon::app
