/*
 * Converts between Qt strings and code page 1251 bytes by way of UTF-8, through the text library's
 * converters.
 */
#include "app/qt_text.h"

#include "text/cp1251.h"

namespace pelicon::app {

QString FromCp1251(const text::Cp1251String& text) {
  return QString::fromStdString(text::Cp1251ToUtf8(text));
}

text::Cp1251String ToCp1251(const QString& text) {
  return text::Utf8ToCp1251(text.toStdString()).bytes;
}

bool IsCp1251(const QString& text) {
  return !text::Utf8ToCp1251(text.toStdString()).unencodable.has_value();
}

}  // namespace pelicon::app
