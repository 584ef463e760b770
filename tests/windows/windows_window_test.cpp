// What the window does only on Windows: it takes the system's device-change message, sounds its
// tones through the system, and finds the vendor's FTD2XX.DLL (here the simulated trackers' one,
// beside the test program, as an installed driver would be found).

#include <windows.h>

#include <gtest/gtest.h>

#include "app/tone.h"
#include "drivers/shared_library.h"
#include "sim/d2xx/d2xx_sim_hooks.h"
#include "sim/tracker_settings.h"
#include "window/form_fixture.h"

namespace {

namespace filled = pelicon::sim::filled;

constexpr WPARAM kDevicesChanged = 0x0007;  // DBT_DEVNODES_CHANGED

class WindowsWindowTest : public FormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
  }
  // Shows the window with a new database chosen at start-up.
  void Start() {
    MakeForm();
    dialogs.open_answers.push_back(folder.filePath(QStringLiteral("cars.qvt")));
    ShowAndSettle();
  }
};

TEST_F(WindowsWindowTest, TheSystemsDeviceChangeMessageRunsDetection) {
  Start();
  const QString nothing_attached = form->SerNum->text();
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  const auto window = reinterpret_cast<HWND>(form->winId());

  SendMessageW(window, WM_USER + 0x0219, kDevicesChanged, 0);  // another message: nothing happens
  WaitForDevice();
  EXPECT_EQ(form->SerNum->text(), nothing_attached);

  SendMessageW(window, WM_DEVICECHANGE, kDevicesChanged, 0);
  WaitForDevice();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00042"));
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно считаны из устройства"));
}

TEST_F(WindowsWindowTest, TheWindowReadsATrackerThroughFtd2xxDllBesideTheProgram) {
  pelicon::drivers::SharedLibrary library("FTD2XX.DLL");
  auto configure = reinterpret_cast<PeliconD2xxSimConfigureFn>(library.Symbol(kPeliconD2xxSimConfigure));
  ASSERT_NE(configure, nullptr) << "FTD2XX.DLL beside the test program is not the simulated one";
  ASSERT_EQ(configure("00042:Quorvanta:RIZE-3.6g:filled"), 1);

  use_system_bus = true;
  Start();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00042"));
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно считаны из устройства"));
  EXPECT_EQ(form->PIN->text(), QString::fromUtf8(filled::kPin.data(), filled::kPin.size()));
  EXPECT_EQ(form->FirmwareVersion, 36);
}

TEST(WindowsToneTest, ATonePlaysThroughTheSystem) {
  EXPECT_TRUE(pelicon::app::PlayTone(880, 20));
}

}  // namespace
