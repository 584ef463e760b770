// The settings file: loaded into the fields when the window is first shown, saved when it is
// destroyed. The file holds code page 1251 bytes; the fields show Unicode.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "app/Main.h"
#include "app/file_names.h"
#include "app/qt_text.h"
#include "app/widget_values.h"
#include "database/device_list.h"
#include "settings/ini_file.h"
#include "settings/last_database.h"
#include "settings/settings_keys.h"

namespace {

using pelicon::app::EntryOf;
using pelicon::app::FileNameOf;
using pelicon::app::FilesystemPath;
using pelicon::app::SetCheckedIfChanged;
using pelicon::app::SetTextIfChanged;
using pelicon::app::ToCp1251;
using pelicon::settings::IniFile;
using pelicon::settings::SettingsValues;

// An index outside the list selects no entry.
void SelectEntry(QComboBox* list, int entry) {
  list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : -1);
}

}  // namespace

void TPeliconForm::FormShow() {
  // The file is read once, whole; the values then go into the fields one by one.
  const IniFile ini(FilesystemPath(IniFileName));
  const SettingsValues values = pelicon::settings::LoadSettings(ini);

  // In the order of the file's keys. A text written into User, Password or Edit6 raises their
  // change handlers; checking a mode button unchecks the other modes of its input.
  SetTextIfChanged(Apn, values.ApnDef);
  SetTextIfChanged(User, values.UserDef);
  SetTextIfChanged(Password, values.PasswordDef);
  SetTextIfChanged(Edit6, values.ServPassDef);
  SetTextIfChanged(ip, values.IP);
  SetTextIfChanged(port, values.Port);
  SetTextIfChanged(Edit2, values.PeriodSendDef);
  SetTextIfChanged(Edit1, values.PeriodDef);
  SetCheckedIfChanged(SMS1, values.SMS1);
  SetCheckedIfChanged(SMS2, values.SMS2);
  SetCheckedIfChanged(CheckBox1, values.COUNT1);
  SetCheckedIfChanged(CheckBox2, values.COUNT2);
  SetCheckedIfChanged(TempBox1, values.TEMP1);
  SetCheckedIfChanged(TempBox2, values.TEMP2);
  SetCheckedIfChanged(GPRS1, values.GPRS1);
  SetCheckedIfChanged(GPRS2, values.GPRS2);
  SelectEntry(InputBox1, values.InputBox1);
  SelectEntry(InputBox2, values.InputBox2);
  SetTextIfChanged(TelNum1, values.TelNum1);
  SetTextIfChanged(TelNum2, values.TelNum2);
  SetTextIfChanged(AnalogTime, values.AnalogTime);
  SetTextIfChanged(CounterTime, values.CounterTime);
  SetCheckedIfChanged(UnReadBox, values.UnRead);
  SetTextIfChanged(AkkNumber, values.AkkNumber);
  SetTextIfChanged(TelUp1, values.TelUp1);
  SetTextIfChanged(TelUp2, values.TelUp2);

  SetTextIfChanged(USSD, values.USSD);

  // The remembered texts hold the file's values, before any preset replaces the fields.
  TypedUssd = USSD->text();
  TypedApn = Apn->text();
  TypedPassword = Password->text();
  TypedUser = User->text();

  // The operator and its preset.
  SelectEntry(OperatorList, values.Operator);
  OperatorListChange();

  // The last database file; a name without any "." is taken as a database name without its
  // extension. Until the file has loaded, no name is shown as the current one.
  LastDbPath = QString::fromStdString(pelicon::settings::LastDatabasePath(values));
  if (!LastDbPath.isEmpty()) {
    if (!LastDbPath.contains(QLatin1Char('.'))) LastDbPath += QStringLiteral(".qvt");
    DbFileName->setText(FileNameOf(LastDbPath));
    OpenLast->setText(QStringLiteral("Открыть: ") + DbFileName->text());
    DbFileName->setText(QString());
  }

  // Reopens it, or asks for one when none is remembered.
  OpenLastClick();

  Expanded = false;
}

void TPeliconForm::FormDestroy() {
  if (DeviceList) DeviceList->ClearDeviceList();

  // Apn, User, Password and USSD are saved as last typed by hand, not as shown: a preset or a
  // tracker's values there are not the user's defaults.
  IniFile ini(FilesystemPath(IniFileName));
  SettingsValues values;
  values.ApnDef = ToCp1251(TypedApn);
  values.UserDef = ToCp1251(TypedUser);
  values.PasswordDef = ToCp1251(TypedPassword);
  values.ServPassDef = ToCp1251(Edit6->text());
  values.IP = ToCp1251(ip->text());
  values.Port = ToCp1251(port->text());
  values.PeriodSendDef = ToCp1251(Edit2->text());
  values.PeriodDef = ToCp1251(Edit1->text());
  pelicon::settings::SetLastDatabasePath(values, LastDbPath.toStdString());
  values.Operator = EntryOf(OperatorList);
  values.USSD = ToCp1251(TypedUssd);
  values.SMS1 = SMS1->isChecked();
  values.SMS2 = SMS2->isChecked();
  values.COUNT1 = CheckBox1->isChecked();
  values.COUNT2 = CheckBox2->isChecked();
  values.TEMP1 = TempBox1->isChecked();
  values.TEMP2 = TempBox2->isChecked();
  values.GPRS1 = GPRS1->isChecked();
  values.GPRS2 = GPRS2->isChecked();
  values.InputBox1 = EntryOf(InputBox1);
  values.InputBox2 = EntryOf(InputBox2);
  values.TelNum1 = ToCp1251(TelNum1->text());
  values.TelNum2 = ToCp1251(TelNum2->text());
  values.AkkNumber = ToCp1251(AkkNumber->text());
  values.TelUp1 = ToCp1251(TelUp1->text());
  values.TelUp2 = ToCp1251(TelUp2->text());
  values.AnalogTime = ToCp1251(AnalogTime->text());
  values.CounterTime = ToCp1251(CounterTime->text());
  values.UnRead = UnReadBox->isChecked();

  // A settings file that cannot be written is saved whole as the copy in the user's configuration
  // folder, which is read from then on. The keys after one that cannot be written are not written;
  // the window closes all the same.
  const bool saved =
      pelicon::settings::SaveSettingsOrCopy(ini, values, FilesystemPath(IniCopyFileName));
  if (ini.Path() != FilesystemPath(IniFileName)) IniFileName = IniCopyFileName;
  if (!saved) {
    // The path as the system names it, not code page 1251 text.
    dialogs().ErrorBox(
        QString::fromStdString(pelicon::settings::UnableToWriteMessage(IniFileName.toStdString())));
  }
}
