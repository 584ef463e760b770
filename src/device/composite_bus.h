#pragma once
// Several buses seen as one indexed device list: the devices of the first bus come first.

#include <memory>
#include <vector>

#include "device/ftdi.h"

namespace pelicon::device {

class CompositeBus final : public FtdiBus {
 public:
  void Add(std::unique_ptr<FtdiBus> bus) {
    owned_.push_back(std::move(bus));
    counts_.clear();
  }
  bool empty() const { return owned_.empty(); }

  // A failing count on one bus hides that bus only; the count fails when every bus fails. The
  // counts are kept: the queries by index that follow go to the bus that holds the index then,
  // without listing every bus again.
  FtStatus DeviceCount(std::uint32_t* count) override;
  FtStatus Description(std::uint32_t index, std::string* description) override;
  FtStatus SerialNumber(std::uint32_t index, std::string* serial) override;
  FtStatus Open(std::uint32_t index, std::unique_ptr<FtdiPort>* port) override;
  std::string DriverName(std::uint32_t index) override;
  FtStatus ProbeOpen(std::uint32_t index) override;

 private:
  // The bus that holds device `index` of the whole list, and the device's index on it.
  FtdiBus* Locate(std::uint32_t index, std::uint32_t* local);

  std::vector<std::unique_ptr<FtdiBus>> owned_;
  std::vector<std::uint32_t> counts_;  // of the last DeviceCount, one per bus (0 for a failed one)
};

}  // namespace pelicon::device
