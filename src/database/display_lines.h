#pragma once
// The lines of the database list view: a column header, then one line per record. Columns are
// separated by tabs that the view expands to fixed stops.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/device_list.h"
#include "text/cp1251.h"

namespace pelicon::database {

// Tab stops of the list view in pixels from its left edge, one per column and one for the final
// tab.
inline constexpr std::array<int, 13> kListTabStops = {2,   40,  110, 200, 240, 360, 440,
                                                      520, 620, 680, 740, 820, 890};

// The column header.
text::Cp1251String DisplayHeader();

// The line of one record: serial number, password, phone, PIN, APN, APN user, APN password, IP,
// port, USSD, recording period, sending period.
text::Cp1251String DisplayLine(const DeviceRecord& record);

// The header followed by the line of every record, in list order: line i + 1 shows record i.
std::vector<text::Cp1251String> DisplayLines(const DeviceList& list);

// The serial number at the start of a record's display line; nothing for the header.
std::optional<std::int32_t> SerialOfDisplayLine(const text::Cp1251String& line);

}  // namespace pelicon::database
