#pragma once
// A record's values as the settings of a tracker: what was written to one tracker, put back into
// the fields to be written to another (its replacement).

#include "config/tracker_fields.h"
#include "database/device_record.h"

namespace pelicon::database {

// Puts every setting the record keeps into `fields`; the serial number and the settings a record
// does not keep stay as they are. A period is put as its decimal text.
void PutRecordIntoFields(const DeviceRecord& record, config::TrackerFields& fields);

}  // namespace pelicon::database
