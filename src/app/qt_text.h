#pragma once
// Code page 1251 text at the window's edge.

#include <QString>

#include "text/cp1251.h"

namespace pelicon::app {

QString FromCp1251(const text::Cp1251String& text);
// Characters the code page lacks are left out.
text::Cp1251String ToCp1251(const QString& text);
// True when every character of `text` has a code page 1251 byte.
bool IsCp1251(const QString& text);

}  // namespace pelicon::app
