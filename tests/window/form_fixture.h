#pragma once
// The real main window, offscreen, with scripted dialogs, a silent desktop, a virtual clock and a
// bus of simulated trackers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/Main.h"
#include "device/clock.h"
#include "sim/sim_bus.h"

class ScriptedDialogs final : public pelicon::app::Dialogs {
 public:
  std::optional<QString> ChooseOpenFile(const QString& start) override {
    open_starts.push_back(start);
    if (on_open) on_open();  // what the window is like while the dialog is open
    return Next(open_answers);
  }
  std::optional<QString> ChooseSaveFile(const QString& start) override {
    save_starts.push_back(start);
    if (on_save) on_save();  // what happens while the dialog is open
    return Next(save_answers);
  }
  std::optional<QString> ChooseFleetFile(pelicon::app::FleetFile file,
                                         const QString& start) override {
    fleet_dialogs.push_back(file);
    fleet_starts.push_back(start);
    return Next(fleet_answers);
  }
  bool ConfirmReplace(const QString& path) override {
    confirmed.push_back(path);
    return replace_answer;
  }
  bool Question(const QString& text) override {
    questions.push_back(text);
    if (question_answers.empty()) return false;
    const bool answer = question_answers.front();
    question_answers.pop_front();
    return answer;
  }
  pelicon::app::UnsavedChoice AskUnsavedChanges(const QString& text) override {
    unsaved_questions.push_back(text);
    if (unsaved_answers.empty()) return pelicon::app::UnsavedChoice::kCancel;
    const pelicon::app::UnsavedChoice answer = unsaved_answers.front();
    unsaved_answers.pop_front();
    return answer;
  }
  void ErrorBox(const QString& text) override {
    errors.push_back(text);
    if (on_error) on_error();  // what the window shows behind the box
  }

  // Answers in order; a null text or no answer left means the user cancels.
  std::deque<QString> open_answers;
  std::deque<QString> save_answers;
  std::deque<QString> fleet_answers;
  std::vector<pelicon::app::FleetFile> fleet_dialogs;
  QStringList fleet_starts;
  bool replace_answer = true;
  std::deque<bool> question_answers;  // none left: "Нет"
  std::deque<pelicon::app::UnsavedChoice> unsaved_answers;  // none left: "Отмена"
  QStringList unsaved_questions;
  std::function<void()> on_open;
  std::function<void()> on_save;
  std::function<void()> on_error;
  QStringList open_starts, save_starts, confirmed, questions, errors;

 private:
  static std::optional<QString> Next(std::deque<QString>& answers) {
    QString answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    if (answer.isNull()) return std::nullopt;
    return std::make_optional(answer);
  }
};

class RecordingDesktop final : public pelicon::app::Desktop {
 public:
  void OpenUrl(const QString& url) override { urls.push_back(url); }
  void Tone(std::uint32_t hz, std::uint32_t ms) override { tones.emplace_back(hz, ms); }
  QStringList urls;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tones;
};

class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    MakeForm();
  }

  void MakeForm() {
    pelicon::app::FormServices services;
    services.bus = use_system_bus ? nullptr : form_bus;
    services.clock = form_clock;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.ini_file_name =
        ini_file_name.isEmpty() ? folder.filePath(QStringLiteral("pelicon.ini")) : ini_file_name;
    services.ini_copy_file_name = ini_copy_file_name;
    form = std::make_unique<TPeliconForm>(services);
  }

  // Shows the window and lets the posted start-up messages run, detection included.
  void ShowAndSettle() {
    form->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    WaitForDevice();
  }

  // Lets the window's thread take what the device worker posts until no device operation runs.
  // Each turn waits for the next event (the worker's posts wake it); what the end of the operation
  // posts in turn (a deferred device change, a deferred close) is left for the test to let run.
  // Fails the test, rather than hang it, when the operation has not ended after a minute.
  static void WaitForDevice(TPeliconForm& window) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake_up;  // so that a turn ends also when nothing comes
    wake_up.start(1000);
    while (window.DeviceBusy()) {
      if (waited.elapsed() > 60000) {
        ADD_FAILURE() << "the device operation did not end";
        return;
      }
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  void WaitForDevice() { WaitForDevice(*form); }

  QTemporaryDir folder;
  // The settings file (empty: pelicon.ini in the folder) and its copy (empty: none) of the windows
  // MakeForm makes.
  QString ini_file_name;
  QString ini_copy_file_name;
  pelicon::sim::SimBus bus;
  bool use_system_bus = false;  // the window's own devices (and watchers) instead of `bus`
  pelicon::device::VirtualClock clock;
  // The bus and the clock of the windows MakeForm makes.
  pelicon::device::FtdiBus* form_bus = &bus;
  pelicon::device::Clock* form_clock = &clock;
  ScriptedDialogs dialogs;
  RecordingDesktop desktop;
  std::unique_ptr<TPeliconForm> form;
};
