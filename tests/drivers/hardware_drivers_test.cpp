// The drivers of real hardware, as far as they can be tried without a device attached.

#include <gtest/gtest.h>

#include <filesystem>

#include "drivers/d2xx_bus.h"
#include "drivers/shared_library.h"
#include "drivers/test_support.h"
#ifdef PELICON_HAVE_LIBFTDI
#include "drivers/libftdi_bus.h"
#endif
#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace pelicon::drivers {
namespace {

// A library of the system that loads but has none of the D2XX calls.
#ifdef _WIN32
constexpr char kSystemLibrary[] = "kernel32.dll";
#else
constexpr char kSystemLibrary[] = "libm.so.6";
#endif

// A D2XX library that works: the simulated trackers' one.
const std::filesystem::path kD2xxLibrary(u8"" PELICON_D2XX_SIM_LIBRARY);

TEST(D2xxLoadingTest, ALibraryThatIsMissingOrLacksTheCallsGivesNoBus) {
  EXPECT_EQ(LoadD2xxBus("no-such-lib" + kD2xxLibrary.extension().string()), nullptr);
  EXPECT_EQ(LoadD2xxBus(std::filesystem::path("/no/such/folder") / DefaultD2xxLibrary()), nullptr);
  ASSERT_TRUE(SharedLibrary(kSystemLibrary).loaded());
  EXPECT_EQ(LoadD2xxBus(kSystemLibrary), nullptr);  // loads, but has none of the calls
}

TEST(D2xxLoadingTest, TheUsualNameOfTheLibrary) {
#ifdef _WIN32
  EXPECT_EQ(DefaultD2xxLibrary(), "FTD2XX.DLL");
#else
  EXPECT_EQ(DefaultD2xxLibrary(), "libftd2xx.so");
#endif
}

// A path is taken as it is, whatever its folders are called.
TEST(D2xxLoadingTest, ALibraryLoadsFromAFolderWithACyrillicName) {
  testing::TempFolder folder;
  const std::filesystem::path copy = folder.path() / u8"Драйвер FTDI" / kD2xxLibrary.filename();
  std::filesystem::create_directory(copy.parent_path());
  std::filesystem::copy_file(kD2xxLibrary, copy);
  EXPECT_NE(LoadD2xxBus(copy), nullptr);
}

// A bare name is looked for only where the system keeps its libraries: a file of that name in the
// current folder or on PATH, where anyone may have put one, is never taken.
TEST(D2xxLoadingTest, ABareNameIsNotTakenFromTheCurrentFolderOrPath) {
  testing::TempFolder folder;
  const std::filesystem::path name = "planted" + kD2xxLibrary.extension().string();
  std::filesystem::copy_file(kD2xxLibrary, folder.path() / name);
  ASSERT_NE(LoadD2xxBus(folder.path() / name), nullptr);  // it would work if it were taken

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
#ifdef _WIN32
  const std::wstring path_before = _wgetenv(L"PATH") ? _wgetenv(L"PATH") : L"";
  _wputenv_s(L"PATH", (folder.path().wstring() + L";" + path_before).c_str());
#endif
  EXPECT_EQ(LoadD2xxBus(name), nullptr);
#ifdef _WIN32
  _wputenv_s(L"PATH", path_before.c_str());
#endif
  std::filesystem::current_path(previous);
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

// The refusals the user can fix (the udev rule, the kernel's serial driver) get the access hint.
TEST(LibFtdiBusTest, OpenFailuresAreMappedByWhatTheyMean) {
  const struct {
    int result;
    device::FtStatus status;
  } cases[] = {
      {-4, device::kFtAccessDenied},     {-5, device::kFtAccessDenied},
      {-8, device::kFtAccessDenied},     {-1, device::kFtDeviceNotOpened},
      {-3, device::kFtDeviceNotOpened},  {-6, device::kFtDeviceNotOpened},
      {-7, device::kFtDeviceNotOpened},  {-9, device::kFtDeviceNotOpened},
      {-10, device::kFtDeviceNotOpened}, {-12, device::kFtDeviceNotOpened},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LibFtdiOpenStatus(c.result), c.status) << c.result;
  }
}
#endif

}  // namespace
}  // namespace pelicon::drivers
