/*
 * Finds the tracker's device on the bus, opens and configures it, and carries the raw bytes of one
 * command and its reply. OpenLink must succeed before purge, send and read do anything; each of
 * those returns kFtInvalidHandle on a closed link.
 */
#include "device/link.h"

namespace pelicon::device {

FtStatus Link::FindTarget(std::uint32_t* index) {
  *index = 0;
  // An empty target takes device 0 without asking the bus for its list.
  if (target_serial_.empty()) return kFtOk;
  std::uint32_t count = 0;
  if (FtStatus status = bus_.DeviceCount(&count); status != kFtOk) return status;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string serial;
    // A device whose serial cannot be read is passed over, and the first match wins.
    if (bus_.SerialNumber(i, &serial) == kFtOk && serial == target_serial_) {
      *index = i;
      return kFtOk;
    }
  }
  return kFtDeviceNotFound;
}

bool Link::OpenLink() {
  // Any earlier handle is reset and closed before the new open.
  CloseLink();
  std::uint32_t index = 0;
  last_open_status_ = FindTarget(&index);
  if (last_open_status_ != kFtOk) return false;
  last_open_status_ = bus_.Open(index, &DeviceHandle);
  if (last_open_status_ != kFtOk || !DeviceHandle) {
    DeviceHandle.reset();
    // An open that reported success but returned no handle still counts as a failure.
    if (last_open_status_ == kFtOk) last_open_status_ = kFtDeviceNotOpened;
    return false;
  }
  FtdiPort& port = *DeviceHandle;
  FtStatus status = port.SetDivisor(kBaudDivisor);
  if (status == kFtOk) status = port.SetTimeouts(kReadTimeoutMs, kWriteTimeoutMs);
  if (status == kFtOk) status = port.SetDataCharacteristics(kBits8, kStopBits1, kParityNone);
  if (status == kFtOk) status = port.SetFlowControl(kFlowNone, 0, 0);
  if (status == kFtOk) status = port.SetLatencyTimer(kLatencyMs);
  // The first failing setting stops the chain, and its status is the one reported.
  if (status != kFtOk) {
    last_open_status_ = status;
    CloseLink();
    return false;
  }
  return true;
}

FtStatus Link::PurgeLink() {
  if (!DeviceHandle) return kFtInvalidHandle;
  return DeviceHandle->Purge(kPurgeRx | kPurgeTx);
}

FtStatus Link::SendCommand() {
  // Zeroed before the handle check, so a closed link reports no bytes sent.
  BytesTransferred = 0;
  if (!DeviceHandle) return kFtInvalidHandle;
  return DeviceHandle->Write(CommandText.data(), static_cast<std::uint32_t>(CommandText.size()),
                            &BytesTransferred);
}

FtStatus Link::ReadReply(void* buffer, std::uint32_t n) {
  BytesTransferred = 0;
  if (!DeviceHandle) return kFtInvalidHandle;
  return DeviceHandle->Read(buffer, n, &BytesTransferred);
}

void Link::CloseLink() {
  if (!DeviceHandle) return;
  DeviceHandle->ResetDevice();
  DeviceHandle->Close();
  DeviceHandle.reset();
}

}  // namespace pelicon::device
