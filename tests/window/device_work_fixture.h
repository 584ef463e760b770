#pragma once
// The window with its device operations held at will: the clock's pauses and the reply to a chosen
// command wait at gates (tests/support/gate.h) while the test looks at the window, clicks "Отмена"
// or closes it. Nothing depends on how fast the device worker runs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "support/gated_clock.h"
#include "support/holding_bus.h"
#include "window/form_fixture.h"

class DeviceWorkFixture : public FormFixture {
 protected:
  void SetUp() override {
    form_clock = &gated;
    form_bus = &holding;
    gated.gate.OnWait(WakeWindow);
    holding.gate.OnWait(WakeWindow);
    FormFixture::SetUp();
  }

  // Wakes the window's event loop from the device worker.
  static void WakeWindow() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  }

  // Shows the window with a new database and lets start-up detection begin, without waiting for
  // it to end.
  void Start() {
    dialogs.open_answers.push_back(folder.filePath(QStringLiteral("cars.qvt")));
    form->show();
    QCoreApplication::processEvents();
  }

  // Lets the window's thread take what the worker posts until the operation waits at `gate`, and
  // then what it posted before it began to wait.
  void RunUntilWaiting(pelicon::test_support::Gate& gate) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake_up;  // so that a turn ends also when nothing comes
    wake_up.start(1000);
    while (!gate.Waiting()) {
      if (!form->DeviceBusy()) {
        ADD_FAILURE() << "the operation ended without waiting at the gate";
        return;
      }
      if (waited.elapsed() > 60000) {
        ADD_FAILURE() << "the operation never came to the gate";
        return;
      }
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
  }

  pelicon::test_support::GatedClock gated;
  pelicon::test_support::HoldingBus holding{bus};
};
