/*
 * Declares the D2XX entry points, status values and listing flags as plain types, so the library
 * can be loaded at run time without its header. PELICON_D2XX_FUNCTIONS is an X-macro pairing each
 * exported name with its pointer type. Callers expand it once to declare fields and once to
 * resolve symbols, so adding a call means one new line here.
 */
#pragma once
// Our own declarations of the FTDI D2XX calls the program makes, written from the library's
// published interface: the function types, the status of success and the listing flags.

#include <cstdint>

namespace pelicon::drivers::d2xx {

using Status = std::uint32_t;  // FT_STATUS
using Handle = void*;          // FT_HANDLE
using Dword = std::uint32_t;

// The only status the program treats as success; every other value is passed on as a failure.
constexpr Status kOk = 0;
// Used with FT_ListDevices to ask for the device count alone.
constexpr Dword kListNumberOnly = 0x80000000;
// Combined with kOpenByDescription or kOpenBySerialNumber to fetch one device's string by its
// index.
constexpr Dword kListByIndex = 0x40000000;
constexpr Dword kOpenBySerialNumber = 1;
constexpr Dword kOpenByDescription = 2;
// Size of the buffer a listed string is written into, including its terminating NUL.
constexpr std::size_t kListStringSize = 64;

#if defined(_WIN32) && !defined(_WIN64)
// Only 32-bit Windows needs an explicit __stdcall. Elsewhere there is a single calling convention,
// so the macro expands to nothing.
#define PELICON_D2XX_CALL __stdcall
#else
#define PELICON_D2XX_CALL
#endif

using OpenFn = Status(PELICON_D2XX_CALL*)(int device, Handle* handle);
using CloseFn = Status(PELICON_D2XX_CALL*)(Handle);
using ReadFn = Status(PELICON_D2XX_CALL*)(Handle, void* buffer, Dword size, Dword* received);
using WriteFn = Status(PELICON_D2XX_CALL*)(Handle, void* buffer, Dword size, Dword* written);
using ResetDeviceFn = Status(PELICON_D2XX_CALL*)(Handle);
using SetDataCharacteristicsFn = Status(PELICON_D2XX_CALL*)(Handle, unsigned char bits,
                                                            unsigned char stop_bits,
                                                            unsigned char parity);
using SetFlowControlFn = Status(PELICON_D2XX_CALL*)(Handle, unsigned short flow, unsigned char xon,
                                                    unsigned char xoff);
using PurgeFn = Status(PELICON_D2XX_CALL*)(Handle, Dword mask);
using SetTimeoutsFn = Status(PELICON_D2XX_CALL*)(Handle, Dword read_ms, Dword write_ms);
using SetDivisorFn = Status(PELICON_D2XX_CALL*)(Handle, unsigned short divisor);
using ListDevicesFn = Status(PELICON_D2XX_CALL*)(void* arg1, void* arg2, Dword flags);
using SetLatencyTimerFn = Status(PELICON_D2XX_CALL*)(Handle, unsigned char ms);

// The library's exported names.
#define PELICON_D2XX_FUNCTIONS(X)                        \
  X(FT_Open, OpenFn)                                     \
  X(FT_Close, CloseFn)                                   \
  X(FT_Read, ReadFn)                                     \
  X(FT_Write, WriteFn)                                   \
  X(FT_ResetDevice, ResetDeviceFn)                       \
  X(FT_SetDataCharacteristics, SetDataCharacteristicsFn) \
  X(FT_SetFlowControl, SetFlowControlFn)                 \
  X(FT_Purge, PurgeFn)                                   \
  X(FT_SetTimeouts, SetTimeoutsFn)                       \
  X(FT_SetDivisor, SetDivisorFn)                         \
  X(FT_ListDevices, ListDevicesFn)                       \
  X(FT_SetLatencyTimer, SetLatencyTimerFn)

}  // namespace pelicon::drivers::d2xx
