#pragma once
// What pelicon-cli needs of the system's console and command line. This and its two
// implementations (console_posix.cpp, console_windows.cpp) are the CLI's only platform code.

#include <string>
#include <vector>

namespace pelicon::cli {

// Makes the console take the program's output as UTF-8 (on Windows, whose console otherwise
// takes the OEM code page; the code page it had comes back when the program ends), and standard
// error take the terminal's cursor movements.
void PrepareConsole();

// Whether standard error is a terminal, where progress lines may be drawn.
bool StandardErrorIsTerminal();

// The user's language as the system knows it, when the environment (LC_ALL, LC_MESSAGES, LANG)
// does not say: a locale name such as "ru-RU", or "C".
std::string SystemLocale();

// The arguments of the command line as UTF-8 (on Windows taken from the wide command line, so that
// a file name in any script arrives whole).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace pelicon::cli
