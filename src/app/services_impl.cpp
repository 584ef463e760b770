// The real dialogs, message boxes, browser and tones.

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "app/services.h"
#include "app/tone.h"

namespace pelicon::app {
namespace {

// These are the name filters shown in the file dialogs. Each one is a caption followed by its
// pattern in parentheses, which is the form QFileDialog parses.
const QString kDatabaseFilter = QStringLiteral("Quorvanta db (*.qvt)");
const QString kProfileFilter = QStringLiteral("Профиль Pelicon (*.qvp)");
const QString kTrackerListFilter = QStringLiteral("Список приборов (*.csv)");

class WidgetDialogs final : public Dialogs {
 public:
  explicit WidgetDialogs(QWidget* parent) : parent_(parent) {}

  std::optional<QString> ChooseOpenFile(const QString& start) override {
    QFileDialog dialog(parent_, QCoreApplication::translate("Dialogs", "Выберите базу приборов"),
                       start, kDatabaseFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // the file need not exist yet
    return Run(dialog);
  }

  std::optional<QString> ChooseSaveFile(const QString& start) override {
    QFileDialog dialog(parent_, QString(), start, kDatabaseFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the caller asks when it matters
    return Run(dialog);
  }

  std::optional<QString> ChooseFleetFile(FleetFile file, const QString& start) override {
    const bool profile = file != FleetFile::kTrackerList;
    QFileDialog dialog(parent_, QString(), start, profile ? kProfileFilter : kTrackerListFilter);
    if (file == FleetFile::kProfileToSave) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setDefaultSuffix(QStringLiteral("qvp"));
    } else {
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
    }
    return Run(dialog);
  }

  bool ConfirmReplace(const QString& path) override {
    // The path is put in place of %1, so a translation of this question must keep the %1. The
    // answer is whatever Question returns.
    return Question(
        QCoreApplication::translate("Dialogs", "Файл %1 уже существует. Заменить его?").arg(path));
  }

  bool Question(const QString& text) override {
    // The buttons are added by hand with translated captions, and "No" is the default, so Enter
    // answers no. Only a click on "Yes" returns true, so closing the box counts as no.
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent_);
    const QAbstractButton* yes =
        box.addButton(QCoreApplication::translate("Dialogs", "Да"), QMessageBox::YesRole);
    box.setDefaultButton(
        box.addButton(QCoreApplication::translate("Dialogs", "Нет"), QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
  }

  // Cancel is both the default and the escape button, so Enter, Escape and any answer other than
  // the first two give kCancel.
  UnsavedChoice AskUnsavedChanges(const QString& text) override {
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, parent_);
    const QAbstractButton* save =
        box.addButton(QCoreApplication::translate("Dialogs", "Сохранить"), QMessageBox::AcceptRole);
    const QAbstractButton* discard = box.addButton(
        QCoreApplication::translate("Dialogs", "Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel =
        box.addButton(QCoreApplication::translate("Dialogs", "Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return UnsavedChoice::kSave;
    if (box.clickedButton() == discard) return UnsavedChoice::kDiscard;
    return UnsavedChoice::kCancel;
  }

  void ErrorBox(const QString& text) override {
    // The box has an empty title and QMessageBox's default OK button, and it blocks until the user
    // closes it.
    QMessageBox::critical(parent_, QString(), text);
  }

 private:
  // An accepted dialog can still hand back no file, or an empty name. Both count as a cancel, so a
  // caller gets a path only when it is non-empty.
  static std::optional<QString> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return files.front();
  }

  // The parent is not deleted here; each dialog and box is created as its modal child.
  QWidget* parent_;
};

class SystemDesktop final : public Desktop {
 public:
  void OpenUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }
  // This blocks until the tone has sounded, as the Desktop interface requires.
  void Tone(std::uint32_t hz, std::uint32_t ms) override { PlayTone(hz, ms); }
};

}  // namespace

std::unique_ptr<Dialogs> MakeWidgetDialogs(QWidget* parent) {
  return std::make_unique<WidgetDialogs>(parent);
}

std::unique_ptr<Desktop> MakeSystemDesktop() { return std::make_unique<SystemDesktop>(); }

}  // namespace pelicon::app
