// The window's fields as the device operations see them.

#include <QAbstractButton>

#include "app/Main.h"
#include "app/qt_text.h"
#include "app/widget_values.h"

namespace {

using pelicon::app::EntryOf;
using pelicon::app::SetCheckedIfChanged;
using pelicon::app::SetEntryIfChanged;
using pelicon::app::SetTextIfChanged;
using pelicon::app::ToCp1251;
using pelicon::config::InputMode;

struct ModeButtons {
  QAbstractButton* normal;
  QAbstractButton* cumulative;
  QAbstractButton* periodic;
};

InputMode ModeOf(const ModeButtons& group) {
  if (group.normal->isChecked()) return InputMode::kNormal;
  if (group.cumulative->isChecked()) return InputMode::kCumulative;
  if (group.periodic->isChecked()) return InputMode::kPeriodic;
  return InputMode::kNone;
}

void SetMode(const ModeButtons& group, InputMode mode) {
  if (ModeOf(group) == mode) return;
  switch (mode) {
    case InputMode::kNormal:
      group.normal->setChecked(true);
      break;
    case InputMode::kCumulative:
      group.cumulative->setChecked(true);
      break;
    case InputMode::kPeriodic:
      group.periodic->setChecked(true);
      break;
    case InputMode::kNone:
      // A radio group refuses to lose its checked button while it keeps them exclusive.
      for (QAbstractButton* button : {group.normal, group.cumulative, group.periodic}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
      }
      break;
  }
}

}  // namespace

pelicon::config::TrackerFields TPeliconForm::ReadFields() const {
  pelicon::config::TrackerFields fields;
  fields.phone = ToCp1251(TelNum->text());
  fields.pin = ToCp1251(PIN->text());
  fields.ussd = ToCp1251(USSD->text());
  fields.apn = ToCp1251(Apn->text());
  fields.apn_user = ToCp1251(User->text());
  fields.apn_password = ToCp1251(Password->text());

  fields.input1_trigger = EntryOf(InputBox1);
  fields.input2_trigger = EntryOf(InputBox2);
  fields.input1_gprs = GPRS1->isChecked();
  fields.input2_gprs = GPRS2->isChecked();
  fields.input1_sms = SMS1->isChecked();
  fields.input2_sms = SMS2->isChecked();
  fields.input1_phone = ToCp1251(TelNum1->text());
  fields.input2_phone = ToCp1251(TelNum2->text());
  fields.analog_period = ToCp1251(AnalogTime->text());
  fields.counter_period = ToCp1251(CounterTime->text());
  fields.input1_mode = ModeOf({RadioButton1, CheckBox1, TempBox1});
  fields.input2_mode = ModeOf({RadioButton4, CheckBox2, TempBox2});

  fields.server_password = ToCp1251(Edit6->text());
  fields.server_address = ToCp1251(ip->text());
  fields.server_port = ToCp1251(port->text());

  fields.write_method = EntryOf(WriteMethod);
  fields.recording_period = ToCp1251(Edit1->text());
  fields.sending_period = ToCp1251(Edit2->text());

  fields.battery_phone = ToCp1251(AkkNumber->text());
  fields.skip_reading = UnReadBox->isChecked();

  fields.answer_phone1 = ToCp1251(TelUp1->text());
  fields.answer_phone2 = ToCp1251(TelUp2->text());

  fields.serial_number = ToCp1251(SerNum->text());
  return fields;
}

void TPeliconForm::ApplyFields(const pelicon::config::TrackerFields& fields) {
  SetTextIfChanged(TelNum, fields.phone);
  SetTextIfChanged(PIN, fields.pin);
  SetTextIfChanged(USSD, fields.ussd);
  SetTextIfChanged(Apn, fields.apn);
  SetTextIfChanged(User, fields.apn_user);
  SetTextIfChanged(Password, fields.apn_password);

  SetEntryIfChanged(InputBox1, fields.input1_trigger);
  SetEntryIfChanged(InputBox2, fields.input2_trigger);
  SetCheckedIfChanged(GPRS1, fields.input1_gprs);
  SetCheckedIfChanged(GPRS2, fields.input2_gprs);
  SetCheckedIfChanged(SMS1, fields.input1_sms);
  SetCheckedIfChanged(SMS2, fields.input2_sms);
  SetTextIfChanged(TelNum1, fields.input1_phone);
  SetTextIfChanged(TelNum2, fields.input2_phone);
  SetTextIfChanged(AnalogTime, fields.analog_period);
  SetTextIfChanged(CounterTime, fields.counter_period);
  SetMode({RadioButton1, CheckBox1, TempBox1}, fields.input1_mode);
  SetMode({RadioButton4, CheckBox2, TempBox2}, fields.input2_mode);

  SetTextIfChanged(Edit6, fields.server_password);
  SetTextIfChanged(ip, fields.server_address);
  SetTextIfChanged(port, fields.server_port);

  SetEntryIfChanged(WriteMethod, fields.write_method);
  SetTextIfChanged(Edit1, fields.recording_period);
  SetTextIfChanged(Edit2, fields.sending_period);

  SetTextIfChanged(AkkNumber, fields.battery_phone);
  SetCheckedIfChanged(UnReadBox, fields.skip_reading);

  SetTextIfChanged(TelUp1, fields.answer_phone1);
  SetTextIfChanged(TelUp2, fields.answer_phone2);

  SetTextIfChanged(SerNum, fields.serial_number);
}
