#pragma once
// The calls that the D2XX-compatible simulated tracker library exports besides the D2XX ones, for
// tests that load it: they choose the trackers, script failures and look at what was done.
//
// The trackers come from the environment variable PELICON_D2XX_SIM, read at the library's first
// use: trackers separated by ";", each "SERIAL[:DESCRIPTION[:VERSION[:filled|unset]]]", e.g.
// "00042:Quorvanta:RIZE-3.6g:filled;00107:Quorvanta:REDA-3.3g:unset". Unset, or malformed: none.

#include <cstddef>

extern "C" {

// Replaces the trackers (same text as the variable); handles open so far stop working. The number
// of trackers, or -1 when the text is malformed (nothing changes then).
using PeliconD2xxSimConfigureFn = int (*)(const char* trackers);
// The D2XX call `call` ("FT_Open", "FT_SetDivisor", "FT_Read" ...) of this tracker answers
// `status` from now on (0 lets it through again). With no serial, "FT_ListDevices" for the whole
// library. 0, or -1 when there is no such tracker or call.
using PeliconD2xxSimFailFn = int (*)(const char* serial, const char* call, unsigned status);
// A firmware fault as "COMMAND=KIND[:TIMES]" (see sim/setup_text.h). 0, or -1.
using PeliconD2xxSimFaultFn = int (*)(const char* serial, const char* order);
// The replies of this tracker can be read `microseconds` after the write of their command, as if
// the wire and the firmware took that long (0 at first). 0, or -1 when there is no such tracker.
using PeliconD2xxSimReplyDelayFn = int (*)(const char* serial, unsigned microseconds);
// Text about a tracker, one item a line: the D2XX calls made on it ("FT_Open(0)",
// "FT_SetDivisor(3)", "FT_Write(16)", "FT_Read(10)", "FT_ResetDevice", "FT_Close" ...), or the
// commands it received, escaped as by sim::EscapeBytes. Copies what fits into `buffer` with a NUL
// and gives the whole length (0 for an unknown serial).
using PeliconD2xxSimTextFn = std::size_t (*)(const char* serial, char* buffer, std::size_t size);

}

inline constexpr const char* kPeliconD2xxSimConfigure = "pelicon_d2xx_sim_configure";
inline constexpr const char* kPeliconD2xxSimFail = "pelicon_d2xx_sim_fail";
inline constexpr const char* kPeliconD2xxSimFault = "pelicon_d2xx_sim_fault";
inline constexpr const char* kPeliconD2xxSimReplyDelay = "pelicon_d2xx_sim_reply_delay";
inline constexpr const char* kPeliconD2xxSimCalls = "pelicon_d2xx_sim_calls";
inline constexpr const char* kPeliconD2xxSimReceived = "pelicon_d2xx_sim_received";
inline constexpr const char* kPeliconD2xxSimVariable = "PELICON_D2XX_SIM";
