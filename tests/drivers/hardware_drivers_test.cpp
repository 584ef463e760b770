// The drivers of real hardware, as far as they can be tried without a device attached.

#include <gtest/gtest.h>

#include "drivers/d2xx_bus.h"
#ifdef PELICON_HAVE_LIBFTDI
#include "drivers/libftdi_bus.h"
#endif

namespace pelicon::drivers {
namespace {

TEST(D2xxLoadingTest, ALibraryThatIsMissingOrLacksTheCallsGivesNoBus) {
  EXPECT_EQ(LoadD2xxBus("no-such-lib.so"), nullptr);
  EXPECT_EQ(LoadD2xxBus("/no/such/folder/libftd2xx.so"), nullptr);
  EXPECT_EQ(LoadD2xxBus("libm.so.6"), nullptr);  // loads, but has none of the calls
}

TEST(D2xxLoadingTest, TheUsualNameOfTheLibrary) {
#ifdef _WIN32
  EXPECT_EQ(DefaultD2xxLibrary(), "FTD2XX.DLL");
#else
  EXPECT_EQ(DefaultD2xxLibrary(), "libftd2xx.so");
#endif
}

#ifdef PELICON_HAVE_LIBFTDI
TEST(LibFtdiBusTest, WithoutADeviceNothingIsListedAndNothingOpens) {
  auto bus = MakeLibFtdiBus();
  if (!bus) GTEST_SKIP() << "no USB support on this machine";
  std::unique_ptr<device::FtdiPort> port;
  EXPECT_EQ(bus->Open(0, &port), device::kFtDeviceNotFound);  // nothing listed yet
  std::uint32_t count = 99;
  ASSERT_EQ(bus->DeviceCount(&count), device::kFtOk);
  EXPECT_EQ(count, 0u) << "an FTDI device is attached to this machine";
  std::string text = "kept";
  EXPECT_EQ(bus->Description(count, &text), device::kFtDeviceNotFound);
  EXPECT_EQ(bus->SerialNumber(count, &text), device::kFtDeviceNotFound);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(bus->Open(count, &port), device::kFtDeviceNotFound);
  EXPECT_EQ(port, nullptr);
}
#endif

}  // namespace
}  // namespace pelicon::drivers
