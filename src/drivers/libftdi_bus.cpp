#include "drivers/libftdi_bus.h"

#include <libftdi1/ftdi.h>
#include <libusb.h>

#include <sys/time.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drivers/submitted_read.h"

namespace pelicon::drivers {
namespace {

using device::FtStatus;
using UsbContext = std::shared_ptr<libusb_context>;
constexpr int kFtdiVendor = 0x0403;
constexpr int kBaudBase = 3000000;
// A device string through sysfs, which everybody may read, for devices the user may not open.
std::string SysfsString(libusb_device* dev, const char* attribute) {
  std::uint8_t ports[8];
  const int depth = libusb_get_port_numbers(dev, ports, sizeof ports);
  if (depth <= 0) return {};
  std::string name = std::to_string(libusb_get_bus_number(dev)) + "-";
  for (int i = 0; i < depth; ++i) name += (i ? "." : "") + std::to_string(ports[i]);
  std::ifstream in("/sys/bus/usb/devices/" + name + "/" + attribute);
  std::string value;
  std::getline(in, value);
  return value;
}

// A read submitted through libftdi: a bulk transfer in flight. The chip answers it with a packet
// of its two modem-status bytes and whatever data it holds at least once a latency-timer period;
// libftdi's completion handler strips the status bytes (two in every packet), copies the data and
// submits the transfer again until enough bytes have come. Its completions are taken in by
// running libusb's event handling on the context the device was opened in, which wakes the moment
// one arrives. (libftdi's own ftdi_transfer_data_done looks for them, without ever pausing, on the
// context libftdi made for itself, which never sees this device's transfers, and without a bound.)
class FtdiTransferRead final : public SubmittedRead {
 public:
  FtdiTransferRead(libusb_context* usb, ftdi_transfer_control* control)
      : usb_(usb), control_(control) {}

  bool Ended() const override { return control_->completed != 0; }
  bool Wait(std::chrono::microseconds limit) override {
    timeval time{static_cast<time_t>(limit.count() / 1000000),
                 static_cast<suseconds_t>(limit.count() % 1000000)};
    const int result = libusb_handle_events_timeout_completed(usb_, &time, &control_->completed);
    return result == 0 || result == LIBUSB_ERROR_INTERRUPTED;
  }
  void Cancel() override {
    if (control_->transfer) libusb_cancel_transfer(control_->transfer);
  }

 private:
  libusb_context* usb_;
  ftdi_transfer_control* control_;
};

class LibFtdiPort final : public device::FtdiPort {
 public:
  LibFtdiPort(UsbContext usb, ftdi_context* ftdi) : usb_(std::move(usb)), ftdi_(ftdi) {
    // Reads end by the wait's own time-out. Without one of their own, their transfers do not have
    // libusb set and clear a timer at each of the chip's packets.
    ftdi_->usb_read_timeout = 0;
  }
  ~LibFtdiPort() override { Close(); }

  FtStatus SetDivisor(std::uint16_t divisor) override {
    if (divisor == 0) return device::kFtInvalidParameter;
    return Result(ftdi_set_baudrate(ftdi_, kBaudBase / divisor));
  }
  FtStatus SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) override {
    read_timeout_ = std::chrono::milliseconds(read_ms);
    ftdi_->usb_write_timeout = static_cast<int>(write_ms);
    return device::kFtOk;
  }
  FtStatus SetDataCharacteristics(std::uint8_t bits, std::uint8_t stop, std::uint8_t parity) override {
    return Result(ftdi_set_line_property(ftdi_, static_cast<ftdi_bits_type>(bits),
                                         static_cast<ftdi_stopbits_type>(stop),
                                         static_cast<ftdi_parity_type>(parity)));
  }
  FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t, std::uint8_t) override {
    return Result(ftdi_setflowctrl(ftdi_, flow));
  }
  FtStatus SetLatencyTimer(std::uint8_t ms) override {
    return Result(ftdi_set_latency_timer(ftdi_, ms));
  }
  FtStatus Purge(std::uint32_t) override { return Result(ftdi_tcioflush(ftdi_)); }
  FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
    *written = 0;
    if (size == 0) return device::kFtOk;
    const int done = ftdi_write_data(ftdi_, static_cast<const unsigned char*>(data),
                                     static_cast<int>(size));
    if (done < 0) return device::kFtIoError;
    *written = static_cast<std::uint32_t>(done);
    return device::kFtOk;
  }
  // Waits on the transfer itself, so that a reply is taken the moment it arrives.
  FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
    *received = 0;
    if (stray_) return device::kFtIoError;  // an earlier read never stopped
    if (size == 0) return device::kFtOk;
    // The transfer writes into a buffer of the port's own, which outlives a read that would not
    // stop.
    into_.resize(size);
    ftdi_transfer_control* control = ftdi_read_data_submit(ftdi_, into_.data(), static_cast<int>(size));
    if (!control) return device::kFtIoError;
    FtdiTransferRead read(usb_.get(), control);
    const ReadEnd end = AwaitRead(read, clock_, read_timeout_);
    const auto got = static_cast<std::uint32_t>(control->offset);
    std::memcpy(buffer, into_.data(), got);
    *received = got;
    if (end == ReadEnd::kInFlight) {
      stray_ = std::make_unique<StrayRead>(StrayRead{control, std::move(into_)});
      return device::kFtIoError;
    }
    ftdi_transfer_data_cancel(control, nullptr);  // only releases it: it has ended
    // A transfer that ended by itself short of the bytes could not be submitted again.
    const bool failed = end == ReadEnd::kFailed || (end == ReadEnd::kCompleted && got < size);
    return failed ? device::kFtIoError : device::kFtOk;
  }
  FtStatus ResetDevice() override { return Result(ftdi_usb_reset(ftdi_)); }
  FtStatus Close() override {
    if (!ftdi_) return device::kFtOk;
    const bool stray = stray_ && !EndStrayRead();
    ftdi_usb_close(ftdi_);
    if (stray) {
      // The transfer may still write into libftdi's buffer and ours: both are left allocated.
      static_cast<void>(stray_.release());
    } else {
      ftdi_free(ftdi_);
    }
    ftdi_ = nullptr;
    return device::kFtOk;
  }

 private:
  // A read that was cancelled and did not stop in time, with the buffer it writes into.
  struct StrayRead {
    ftdi_transfer_control* control;
    std::vector<unsigned char> into;
  };

  static FtStatus Result(int code) { return code < 0 ? device::kFtIoError : device::kFtOk; }

  // One more chance for a stray read to stop; true when it has and is released.
  bool EndStrayRead() {
    FtdiTransferRead read(usb_.get(), stray_->control);
    if (AwaitRead(read, clock_, std::chrono::microseconds(0)) == ReadEnd::kInFlight) return false;
    ftdi_transfer_data_cancel(stray_->control, nullptr);
    stray_.reset();
    return true;
  }

  UsbContext usb_;  // the context the device was opened in, where its transfers complete
  ftdi_context* ftdi_;
  std::chrono::microseconds read_timeout_{std::chrono::milliseconds(500)};
  // Every pause of a read goes through this clock, in AwaitRead; the real one here, since the
  // port waits on a real USB transfer. AwaitRead's own tests give it a simulated clock.
  SteadyWaitClock clock_;
  std::vector<unsigned char> into_;
  std::unique_ptr<StrayRead> stray_;
};

class LibFtdiBus final : public device::FtdiBus {
 public:
  explicit LibFtdiBus(UsbContext usb) : usb_(std::move(usb)) {}
  ~LibFtdiBus() override { Forget(); }

  FtStatus DeviceCount(std::uint32_t* count) override {
    Forget();
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(usb_.get(), &list);
    if (n < 0) {
      *count = 0;
      return device::kFtIoError;
    }
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor descriptor{};
      if (libusb_get_device_descriptor(list[i], &descriptor) == 0 &&
          descriptor.idVendor == kFtdiVendor) {
        devices_.push_back(libusb_ref_device(list[i]));
      }
    }
    libusb_free_device_list(list, 1);
    *count = static_cast<std::uint32_t>(devices_.size());
    return device::kFtOk;
  }

  FtStatus Description(std::uint32_t index, std::string* description) override {
    return String(index, description, true);
  }
  FtStatus SerialNumber(std::uint32_t index, std::string* serial) override {
    return String(index, serial, false);
  }

  FtStatus Open(std::uint32_t index, std::unique_ptr<device::FtdiPort>* port) override {
    // Tell a refusal by the system apart from other failures: it has a fix the user can apply.
    libusb_device_handle* probe = nullptr;
    if (const FtStatus opened = OpenUsb(index, &probe); opened != device::kFtOk) return opened;
    libusb_close(probe);
    libusb_device* dev = devices_[index];
    ftdi_context* ftdi = ftdi_new();
    if (!ftdi) return device::kFtOtherError;
    const int result = ftdi_usb_open_dev(ftdi, dev);
    if (result < 0) {
      ftdi_free(ftdi);
      return LibFtdiOpenStatus(result);
    }
    *port = std::make_unique<LibFtdiPort>(usb_, ftdi);
    return device::kFtOk;
  }

  std::string DriverName(std::uint32_t) override { return "libftdi1"; }

  // The kernel's serial driver keeps the device: its interface is claimed, and released at once,
  // only when no driver has it, to tell whether another program holds it.
  FtStatus ProbeOpen(std::uint32_t index) override {
    libusb_device_handle* probe = nullptr;
    if (const FtStatus opened = OpenUsb(index, &probe); opened != device::kFtOk) return opened;
    FtStatus status = device::kFtOk;
    if (libusb_kernel_driver_active(probe, 0) == 0) {
      if (libusb_claim_interface(probe, 0) == 0) {
        libusb_release_interface(probe, 0);
      } else {
        status = device::kFtDeviceNotOpened;
      }
    }
    libusb_close(probe);
    return status;
  }

 private:
  // Opens the USB device alone, not its interface.
  FtStatus OpenUsb(std::uint32_t index, libusb_device_handle** handle) {
    if (index >= devices_.size()) return device::kFtDeviceNotFound;
    const int opened = libusb_open(devices_[index], handle);
    if (opened == LIBUSB_ERROR_ACCESS) return device::kFtAccessDenied;
    return opened == 0 ? device::kFtOk : device::kFtDeviceNotOpened;
  }

  FtStatus String(std::uint32_t index, std::string* out, bool description) {
    if (index >= devices_.size()) return device::kFtDeviceNotFound;
    libusb_device* dev = devices_[index];
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(dev, &descriptor) != 0) return device::kFtIoError;
    const std::uint8_t string_index = description ? descriptor.iProduct : descriptor.iSerialNumber;
    libusb_device_handle* handle = nullptr;
    if (libusb_open(dev, &handle) == 0) {
      unsigned char text[device::kMaxDeviceString + 1] = {};
      const int n = string_index ? libusb_get_string_descriptor_ascii(handle, string_index, text,
                                                                      sizeof text - 1)
                                 : 0;
      libusb_close(handle);
      if (n < 0) return device::kFtIoError;
      out->assign(reinterpret_cast<char*>(text), static_cast<std::size_t>(n));
      return device::kFtOk;
    }
    *out = SysfsString(dev, description ? "product" : "serial");
    if (out->size() > device::kMaxDeviceString) out->resize(device::kMaxDeviceString);
    return out->empty() ? device::kFtIoError : device::kFtOk;
  }

  void Forget() {
    for (libusb_device* dev : devices_) libusb_unref_device(dev);
    devices_.clear();
  }

  UsbContext usb_;  // ports opened from it keep it
  std::vector<libusb_device*> devices_;
};

}  // namespace

device::FtStatus LibFtdiOpenStatus(int result) {
  constexpr int kOpenRefused = -4;
  constexpr int kClaimFailed = -5;
  constexpr int kNoPermission = -8;
  const bool access = result == kOpenRefused || result == kClaimFailed || result == kNoPermission;
  return access ? device::kFtAccessDenied : device::kFtDeviceNotOpened;
}

std::unique_ptr<device::FtdiBus> MakeLibFtdiBus() {
  libusb_context* usb = nullptr;
  if (libusb_init(&usb) != 0) return nullptr;
  return std::make_unique<LibFtdiBus>(UsbContext(usb, libusb_exit));
}

}  // namespace pelicon::drivers
