/*
 * Windows versions of the console functions: the output code page becomes UTF-8 and standard error
 * handles escape sequences, the message language is Russian or C by the UI language, and the
 * arguments are rebuilt as UTF-8 from the wide command line. The old code page waits in a
 * file-level variable for the exit handler that puts it back.
 */
#include <windows.h>
// After windows.h:
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "cli/console.h"

namespace pelicon::cli {
namespace {

UINT original_output_code_page = 0;

void RestoreOutputCodePage() { SetConsoleOutputCP(original_output_code_page); }

std::string ToUtf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // Size 1 is only the terminating NUL, so an empty argument becomes an empty string.
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

}  // namespace

void PrepareConsole() {
  original_output_code_page = GetConsoleOutputCP();
  if (original_output_code_page != 0 && SetConsoleOutputCP(CP_UTF8)) {
    std::atexit(RestoreOutputCodePage);
  }
  // The progress lines of several trackers are drawn with the terminal's cursor movements.
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (error != INVALID_HANDLE_VALUE && GetConsoleMode(error, &mode)) {
    SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

std::string SystemLocale() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? "ru-RU" : "C";
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // With no wide list, or one whose count differs from argc, the narrow argv is kept as it is.
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(ToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace pelicon::cli
