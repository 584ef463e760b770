// A record put back into a tracker's settings.

#include "database/record_settings.h"

#include <gtest/gtest.h>

#include "database/device_list.h"
#include "text/cp1251.h"

namespace pelicon::database {
namespace {

using text::Cp1251;

// The record's eight-character password with trailing blanks comes back with the blanks, and
// PeriodWrite and PeriodSend come back as their decimal text.
TEST(RecordSettingsTest, EverySettingTheRecordKeepsGoesBackIntoTheFields) {
  DeviceList list;
  list.PutRecord({.SerialNumber = 42,
                  .ServerPassword = "pw1     ",
                  .Pin = "1234",
                  .PeriodWrite = 30,
                  .PeriodSend = 120,
                  .ApnName = "internet",
                  .ApnUser = "",
                  .ApnPassword = "secret",
                  .ServerIp = "10.0.0.1",
                  .ServerPort = "9000",
                  .TelNumber = "+79001112233",
                  .UssdCode = "*100#"});
  // The fields are filled beforehand to show which ones the record replaces: apn_user is replaced
  // by the record's empty ApnUser, while serial_number and analog_period keep what they held.
  config::TrackerFields fields;
  fields.serial_number = Cp1251("00107");
  fields.apn_user = Cp1251("someone");
  fields.analog_period = Cp1251("600");
  PutRecordIntoFields(list.At(0), fields);

  // Every member not set here keeps its default, so apn_user is expected to have lost "someone".
  config::TrackerFields expected;
  expected.serial_number = Cp1251("00107");  // the tracker attached now
  expected.analog_period = Cp1251("600");    // no record keeps it
  expected.server_password = Cp1251("pw1     ");
  expected.pin = Cp1251("1234");
  expected.recording_period = Cp1251("30");
  expected.sending_period = Cp1251("120");
  expected.apn = Cp1251("internet");
  expected.apn_password = Cp1251("secret");
  expected.server_address = Cp1251("10.0.0.1");
  expected.server_port = Cp1251("9000");
  expected.phone = Cp1251("+79001112233");
  expected.ussd = Cp1251("*100#");
  EXPECT_EQ(fields, expected);
}

}  // namespace
}  // namespace pelicon::database
