#pragma once
// The window's ways out to the desktop and the hardware, behind small interfaces so that tests can
// script them: file dialogs, message boxes, the web browser, tones, the USB bus and the clock.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace pelicon::device {
class Clock;
class FtdiBus;
}  // namespace pelicon::device

namespace pelicon::app {

// The answer to the question asked before changes of the database list would be lost.
enum class UnsavedChoice { kSave, kDiscard, kCancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The open and save file dialogs with the filter "Quorvanta db (*.qvt)", starting at `start`.
  // Nothing when the user cancels.
  virtual std::optional<QString> ChooseOpenFile(const QString& start) = 0;
  virtual std::optional<QString> ChooseSaveFile(const QString& start) = 0;
  // True when the user agrees to replace the existing file `path`.
  virtual bool ConfirmReplace(const QString& path) = 0;
  // A question answered "Да" (true) or "Нет".
  virtual bool Question(const QString& text) = 0;
  // A question answered "Сохранить", "Не сохранять" or "Отмена".
  virtual UnsavedChoice AskUnsavedChanges(const QString& text) = 0;
  // A modal error message box.
  virtual void ErrorBox(const QString& text) = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual void OpenUrl(const QString& url) = 0;
  // Blocks until the tone has sounded; returns at once when there is no sound device.
  virtual void Tone(std::uint32_t hz, std::uint32_t ms) = 0;
};

// Everything the main window needs from outside. Null members get the real implementations.
struct FormServices {
  device::FtdiBus* bus = nullptr;
  device::Clock* clock = nullptr;
  Dialogs* dialogs = nullptr;
  Desktop* desktop = nullptr;
  // Where the settings file lives; empty: beside the executable, with its copy in the user's
  // configuration folder (see ini_location.h).
  QString ini_file_name;
  // With ini_file_name: the copy read first when it exists, and written when ini_file_name cannot
  // be; empty: none.
  QString ini_copy_file_name;
};

// The real implementations.
std::unique_ptr<Dialogs> MakeWidgetDialogs(class QWidget* parent);
std::unique_ptr<Desktop> MakeSystemDesktop();

}  // namespace pelicon::app
