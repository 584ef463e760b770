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
using pelicon::app::FilesystemPath;
using pelicon::app::SetEntryIfChanged;
using pelicon::app::ToCp1251;
using pelicon::settings::IniFile;
using pelicon::settings::SettingsValues;

}  // namespace

void TPeliconForm::FormShow() {
  // The file is read once, whole; the values then go into the fields. A text written into User,
  // Password or Edit6 raises their change handlers; checking a mode button unchecks the other
  // modes of its input.
  const IniFile ini(FilesystemPath(IniFileName));
  const SettingsValues values = pelicon::settings::LoadSettings(ini);
  pelicon::config::TrackerFields fields = ReadFields();
  pelicon::settings::PutIntoFields(values, fields);
  ApplyFields(fields);

  // The remembered texts hold the file's values, before any preset replaces the fields.
  TypedUssd = USSD->text();
  TypedApn = Apn->text();
  TypedPassword = Password->text();
  TypedUser = User->text();

  // The operator and its preset.
  SetEntryIfChanged(OperatorList, values.Operator);
  OperatorListChange();

  // The last database file. Until it has loaded, no name is shown as the current one.
  const QString last = QString::fromStdString(pelicon::settings::LastDatabasePath(values));
  if (!last.isEmpty()) RememberDatabase(last);

  // The check of a write and line mode.
  VerifyWrites = values.Verify != 0;
  VerifyBox->setChecked(VerifyWrites);
  LineMode = values.LineMode != 0;
  LineModeBox->setChecked(LineMode);

  // Reopens it. When none is remembered, the open dialog asks for one once the window is on the
  // screen, over it; start-up detection runs meanwhile.
  if (DbName.state() == pelicon::app::DatabaseName::State::kNoneChosen) {
    QMetaObject::invokeMethod(this, [this] { OpenLastClick(); }, Qt::QueuedConnection);
  } else {
    OpenLastClick();
  }

  Expanded = false;
}

void TPeliconForm::FormDestroy() {
  if (DeviceList) DeviceList->ClearDeviceList();

  // Apn, User, Password and USSD are saved as last typed by hand, not as shown: a preset or a
  // tracker's values there are not the user's defaults.
  IniFile ini(FilesystemPath(IniFileName));
  pelicon::config::TrackerFields fields = ReadFields();
  fields.apn = ToCp1251(TypedApn);
  fields.apn_user = ToCp1251(TypedUser);
  fields.apn_password = ToCp1251(TypedPassword);
  fields.ussd = ToCp1251(TypedUssd);
  SettingsValues values;
  pelicon::settings::TakeFromFields(values, fields);
  values.Operator = EntryOf(OperatorList);
  pelicon::settings::SetLastDatabasePath(values, DbName.LastDbPath().toStdString());
  values.Verify = VerifyWrites ? 1 : 0;
  values.LineMode = LineMode ? 1 : 0;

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
