/*
 * Turns a file's bytes into code page 1251 text for the fleet code. ReadFileText reads a regular
 * file whole and maps each read status to a message. DecodeFileText refuses UTF-16 marks, converts
 * text with the UTF-8 mark line by line, and passes any other bytes through unchanged. A failure
 * comes back as a FileText with a line (0 for the whole file) and a message, and no text.
 */
#include "fleet/file_text.h"

#include <algorithm>
#include <cstdio>

#include "files/regular_file.h"
#include "fleet/line_message.h"

namespace pelicon::fleet {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

FileText Refusal(std::size_t line, text::Cp1251String message) {
  FileText result;
  result.error_line = line;
  result.error = std::move(message);
  return result;
}

// Converted line by line, so that a character the code page lacks is told with its line.
FileText FromUtf8(std::string_view utf8) {
  FileText result;
  std::size_t line = 1;
  for (std::size_t start = 0; start < utf8.size(); ++line) {
    // `end` is one past the next LF, or the end of the text: for "ab\ncd", the first pass gives
    // end 3 and the second finds no LF, so min(npos, 4) + 1 gives 5.
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size() - 1) + 1;
    const text::EncodeResult encoded = text::Utf8ToCp1251(utf8.substr(start, end - start));
    if (encoded.unencodable) {
      // An unencodable U+FFFD is taken as bytes that are not UTF-8 at all.
      if (*encoded.unencodable == U'\uFFFD') {
        return Refusal(line, LineMessage(line, text::Cp1251("текст не в кодировке UTF-8")));
      }
      char code[16];
      // %04X pads to at least four hex digits; larger code points print more.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*encoded.unencodable));
      return Refusal(line, LineMessage(line, text::Cp1251(std::string("знак ") + code +
                                                          ", которого нет в кодовой странице 1251")));
    }
    result.cp1251 += encoded.bytes.bytes();
    start = end;
  }
  return result;
}

}  // namespace

FileText DecodeFileText(std::string_view bytes) {
  // These are the byte-order marks of UTF-16 in either byte order.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    return Refusal(0, text::Cp1251("Файл в кодировке UTF-16: нужна кодировка Windows-1251 или "
                                   "UTF-8"));
  }
  if (bytes.starts_with(kUtf8Mark)) return FromUtf8(bytes.substr(kUtf8Mark.size()));
  FileText result;
  // Without a mark the bytes are taken as code page 1251 as they are, with no check.
  result.cp1251 = std::string(bytes);
  return result;
}

FileText ReadFileText(const std::filesystem::path& path) {
  std::string bytes;
  switch (files::ReadWholeFile(path, &bytes)) {
    case files::ReadStatus::kRead:
      return DecodeFileText(bytes);
    case files::ReadStatus::kMissing:
      return Refusal(0, text::Cp1251("Файл не найден"));
    case files::ReadStatus::kNotRegular:
      return Refusal(0, text::Cp1251("Это не файл"));
    case files::ReadStatus::kFailed:
      break;
  }
  return Refusal(0, text::Cp1251("Файл не читается"));
}

text::Cp1251String FileNameText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.filename().u8string();
  return text::Utf8ToCp1251({reinterpret_cast<const char*>(utf8.data()), utf8.size()}).bytes;
}

}  // namespace pelicon::fleet
