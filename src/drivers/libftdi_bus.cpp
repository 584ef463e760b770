#include "drivers/libftdi_bus.h"

#include <libftdi1/ftdi.h>
#include <libusb.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "drivers/poll_read.h"

namespace pelicon::drivers {
namespace {

using device::FtStatus;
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

class LibFtdiPort final : public device::FtdiPort {
 public:
  explicit LibFtdiPort(ftdi_context* ftdi) : ftdi_(ftdi) {}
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
  // libftdi hands over what has arrived at once; wait for the rest until the read time-out.
  FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
    const std::int64_t got = ReadUntil(
        [this](unsigned char* into, std::uint32_t wanted) {
          return ftdi_read_data(ftdi_, into, static_cast<int>(wanted));
        },
        static_cast<unsigned char*>(buffer), size, read_timeout_);
    *received = got < 0 ? 0 : static_cast<std::uint32_t>(got);
    return got < 0 ? device::kFtIoError : device::kFtOk;
  }
  FtStatus ResetDevice() override { return Result(ftdi_usb_reset(ftdi_)); }
  FtStatus Close() override {
    if (!ftdi_) return device::kFtOk;
    ftdi_usb_close(ftdi_);
    ftdi_free(ftdi_);
    ftdi_ = nullptr;
    return device::kFtOk;
  }

 private:
  static FtStatus Result(int code) { return code < 0 ? device::kFtIoError : device::kFtOk; }

  ftdi_context* ftdi_;
  std::chrono::milliseconds read_timeout_{500};
};

class LibFtdiBus final : public device::FtdiBus {
 public:
  explicit LibFtdiBus(libusb_context* usb) : usb_(usb) {}
  ~LibFtdiBus() override {
    Forget();
    libusb_exit(usb_);
  }

  FtStatus DeviceCount(std::uint32_t* count) override {
    Forget();
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(usb_, &list);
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
    if (index >= devices_.size()) return device::kFtDeviceNotFound;
    libusb_device* dev = devices_[index];
    // Tell a refusal by the system apart from other failures: it has a fix the user can apply.
    libusb_device_handle* probe = nullptr;
    const int opened = libusb_open(dev, &probe);
    if (opened == LIBUSB_ERROR_ACCESS) return device::kFtAccessDenied;
    if (opened != 0) return device::kFtDeviceNotOpened;
    libusb_close(probe);

    ftdi_context* ftdi = ftdi_new();
    if (!ftdi) return device::kFtOtherError;
    const int result = ftdi_usb_open_dev(ftdi, dev);
    if (result < 0) {
      ftdi_free(ftdi);
      return result == -8 ? device::kFtAccessDenied : device::kFtDeviceNotOpened;
    }
    *port = std::make_unique<LibFtdiPort>(ftdi);
    return device::kFtOk;
  }

 private:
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

  libusb_context* usb_;
  std::vector<libusb_device*> devices_;
};

}  // namespace

std::unique_ptr<device::FtdiBus> MakeLibFtdiBus() {
  libusb_context* usb = nullptr;
  if (libusb_init(&usb) != 0) return nullptr;
  return std::make_unique<LibFtdiBus>(usb);
}

}  // namespace pelicon::drivers
