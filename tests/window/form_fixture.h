#pragma once
// The real main window, offscreen, with scripted dialogs, a silent desktop, a virtual clock and a
// bus of simulated trackers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

#include "app/Main.h"
#include "device/clock.h"
#include "sim/sim_bus.h"

class ScriptedDialogs final : public pelicon::app::Dialogs {
 public:
  std::optional<QString> ChooseOpenFile(const QString& start) override {
    open_starts.push_back(start);
    return Next(open_answers);
  }
  std::optional<QString> ChooseSaveFile(const QString& start) override {
    save_starts.push_back(start);
    if (on_save) on_save();  // what happens while the dialog is open
    return Next(save_answers);
  }
  bool ConfirmReplace(const QString& path) override {
    confirmed.push_back(path);
    return replace_answer;
  }
  void ErrorBox(const QString& text) override { errors.push_back(text); }

  // Answers in order; a null text or no answer left means the user cancels.
  std::deque<QString> open_answers;
  std::deque<QString> save_answers;
  bool replace_answer = true;
  std::function<void()> on_save;
  QStringList open_starts, save_starts, confirmed, errors;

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
    services.bus = use_system_bus ? nullptr : &bus;
    services.clock = &clock;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.ini_file_name = folder.filePath(QStringLiteral("pelicon.ini"));
    form = std::make_unique<TPeliconForm>(services);
  }

  // Shows the window and lets the posted start-up messages run.
  void ShowAndSettle() {
    form->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  QTemporaryDir folder;
  pelicon::sim::SimBus bus;
  bool use_system_bus = false;  // the window's own devices (and watchers) instead of `bus`
  pelicon::device::VirtualClock clock;
  ScriptedDialogs dialogs;
  RecordingDesktop desktop;
  std::unique_ptr<TPeliconForm> form;
};
