#pragma once
// Code page 1251 bytes at the window's edge.

#include <QString>
#include <optional>
#include <string>

namespace pelicon::app {

QString FromCp1251(const std::string& bytes);
// The bytes of a text; characters the code page lacks are left out.
std::string ToCp1251(const QString& text);
// True when every character of `text` has a code page 1251 byte.
bool IsCp1251(const QString& text);

}  // namespace pelicon::app
