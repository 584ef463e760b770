// The window's fields as the device operations see them.

#include <QAbstractButton>

#include "app/Main.h"
#include "app/qt_text.h"
#include "app/widget_values.h"

namespace {

using pelicon::app::EntryOf;
using pelicon::app::SetCheckedIfChanged;
using pelicon::app::SetTextIfChanged;
using pelicon::app::ToCp1251;
using pelicon::device::InputMode;

void SetEntry(QComboBox* list, int entry) {
  if (EntryOf(list) != entry || list->currentIndex() != entry) list->setCurrentIndex(entry);
}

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

pelicon::device::TrackerFields TPeliconForm::ReadFields() const {
  pelicon::device::TrackerFields fields;
  fields.TelNum = ToCp1251(TelNum->text());
  fields.PIN = ToCp1251(PIN->text());
  fields.USSD = ToCp1251(USSD->text());
  fields.Apn = ToCp1251(Apn->text());
  fields.User = ToCp1251(User->text());
  fields.Password = ToCp1251(Password->text());

  fields.InputBox1 = EntryOf(InputBox1);
  fields.InputBox2 = EntryOf(InputBox2);
  fields.GPRS1 = GPRS1->isChecked();
  fields.GPRS2 = GPRS2->isChecked();
  fields.SMS1 = SMS1->isChecked();
  fields.SMS2 = SMS2->isChecked();
  fields.TelNum1 = ToCp1251(TelNum1->text());
  fields.TelNum2 = ToCp1251(TelNum2->text());
  fields.AnalogTime = ToCp1251(AnalogTime->text());
  fields.CounterTime = ToCp1251(CounterTime->text());
  fields.Input1 = ModeOf({RadioButton1, CheckBox1, TempBox1});
  fields.Input2 = ModeOf({RadioButton4, CheckBox2, TempBox2});

  fields.Edit6 = ToCp1251(Edit6->text());
  fields.ip = ToCp1251(ip->text());
  fields.port = ToCp1251(port->text());

  fields.WriteMethod = EntryOf(WriteMethod);
  fields.Edit1 = ToCp1251(Edit1->text());
  fields.Edit2 = ToCp1251(Edit2->text());

  fields.AkkNumber = ToCp1251(AkkNumber->text());
  fields.UnReadBox = UnReadBox->isChecked();

  fields.TelUp1 = ToCp1251(TelUp1->text());
  fields.TelUp2 = ToCp1251(TelUp2->text());

  fields.SerNum = ToCp1251(SerNum->text());
  return fields;
}

void TPeliconForm::ApplyFields(const pelicon::device::TrackerFields& fields) {
  SetTextIfChanged(TelNum, fields.TelNum);
  SetTextIfChanged(PIN, fields.PIN);
  SetTextIfChanged(USSD, fields.USSD);
  SetTextIfChanged(Apn, fields.Apn);
  SetTextIfChanged(User, fields.User);
  SetTextIfChanged(Password, fields.Password);

  SetEntry(InputBox1, fields.InputBox1);
  SetEntry(InputBox2, fields.InputBox2);
  SetCheckedIfChanged(GPRS1, fields.GPRS1);
  SetCheckedIfChanged(GPRS2, fields.GPRS2);
  SetCheckedIfChanged(SMS1, fields.SMS1);
  SetCheckedIfChanged(SMS2, fields.SMS2);
  SetTextIfChanged(TelNum1, fields.TelNum1);
  SetTextIfChanged(TelNum2, fields.TelNum2);
  SetTextIfChanged(AnalogTime, fields.AnalogTime);
  SetTextIfChanged(CounterTime, fields.CounterTime);
  SetMode({RadioButton1, CheckBox1, TempBox1}, fields.Input1);
  SetMode({RadioButton4, CheckBox2, TempBox2}, fields.Input2);

  SetTextIfChanged(Edit6, fields.Edit6);
  SetTextIfChanged(ip, fields.ip);
  SetTextIfChanged(port, fields.port);

  SetEntry(WriteMethod, fields.WriteMethod);
  SetTextIfChanged(Edit1, fields.Edit1);
  SetTextIfChanged(Edit2, fields.Edit2);

  SetTextIfChanged(AkkNumber, fields.AkkNumber);
  SetCheckedIfChanged(UnReadBox, fields.UnReadBox);

  SetTextIfChanged(TelUp1, fields.TelUp1);
  SetTextIfChanged(TelUp2, fields.TelUp2);

  SetTextIfChanged(SerNum, fields.SerNum);
}
