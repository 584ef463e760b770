/*
 * Builds the message for a link that failed to open, adding a udev hint only for kFtAccessDenied.
 */
#include "device/status_texts.h"

namespace pelicon::device {

std::string OpenFailureText(FtStatus status, std::string_view usual) {
  std::string text(usual);
  if (status == kFtAccessDenied) {
    text += ": нет прав доступа к устройству. Установите правило udev для FTDI (см. README) "
            "и переподключите прибор";
  }
  return text;
}

}  // namespace pelicon::device
