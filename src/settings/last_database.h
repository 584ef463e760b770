#pragma once
// The last database path in the settings file. "LastRoziDB" holds it in code page 1251, as every
// version of the program reads it. A path the code page cannot carry (a Chinese folder name) is
// kept whole, as UTF-8, in "LastRoziDBUtf8" beside it, while "LastRoziDB" gets what the code page
// can hold, as before.
//
// A program that knows only "LastRoziDB" may change it later and leave "LastRoziDBUtf8" behind,
// so the UTF-8 path is taken only while it still names what "LastRoziDB" names: its code page 1251
// form (the characters the code page lacks left out) is "LastRoziDB". Otherwise "LastRoziDB"
// wins.

#include <string>
#include <string_view>

#include "settings/settings_keys.h"

namespace pelicon::settings {

// The last database path, as UTF-8.
std::string LastDatabasePath(const SettingsValues& values);

// Sets both keys from a UTF-8 path; "LastRoziDBUtf8" is emptied when the code page carries the
// whole path.
void SetLastDatabasePath(SettingsValues& values, std::string_view utf8_path);

}  // namespace pelicon::settings
