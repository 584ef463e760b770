/*
 * Turns a device record into tracker settings: each field of kRecordLine is read from the record's
 * values, with numbers converted to decimal text, and set in the given fields.
 */
#include "database/record_settings.h"

#include <string>

#include "config/setting_values.h"
#include "database/device_list.h"
#include "database/record_layout.h"

namespace pelicon::database {

void PutRecordIntoFields(const DeviceRecord& record, config::TrackerFields& fields) {
  const RecordValues values = ValuesOf(record);
  for (const RecordField& field : kRecordLine) {
    const std::string value =
        field.text != nullptr ? std::string(values.*field.text) : std::to_string(values.*field.number);
    config::SetSetting(fields, field.setting, text::Cp1251String(value));
  }
}

}  // namespace pelicon::database
