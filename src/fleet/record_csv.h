#pragma once
// The records of a database as a per-tracker values file (tracker_csv.h), and back.
//
// The columns are "Serial" and, for every setting a record keeps, its profile key, in the order
// of a record line: ServPassDef, TelNum, PIN, PeriodDef, PeriodSendDef, ApnDef, UserDef,
// PasswordDef, IP, Port, USSD. A value is the record's text as it stands, a period its decimal
// number.
//
// Importing adds or replaces one record per row, all rows or none. A row may leave columns out:
// a record it replaces keeps those values, a new record has them empty (a period 0). A row is
// refused, and with it the whole file, when its record would hold no server password (the
// database keeps no such record), when a text is longer than the record's field, or when a period
// is not a number from 0 to the largest its setting takes.

#include <cstddef>
#include <string_view>
#include <vector>

#include "database/device_list.h"
#include "fleet/tracker_csv.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

// The profile keys of a record's settings, in the order of a record line ("Serial" aside).
std::vector<std::string_view> RecordColumns();

// The values of a record in the order of RecordColumns().
std::vector<text::Cp1251String> RecordCells(const database::DeviceRecord& record);

// The records of `list` as a table: one row per record, every column.
TrackerTable RecordTable(const database::DeviceList& list);

struct RecordImport {
  std::size_t added = 0;
  std::size_t replaced = 0;
  std::size_t error_line = 0;  // the line of the row refused; 0 when the refusal is about the whole
  text::Cp1251String error;    // empty when every row was taken

  bool Ok() const { return error.empty(); }
};

// Adds or replaces the record of every row of `table` in `list`; when a row is refused, or the
// list has no room for the new records, nothing is changed.
RecordImport ImportRecords(const TrackerTable& table, database::DeviceList& list);

}  // namespace pelicon::fleet
