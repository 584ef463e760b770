/*
 * FieldControls lists each setting with the form control that shows it, in the tabs' order. Three
 * walks over that list move values between the controls and a TrackerFields: reading, showing, and
 * enabling by firmware version. A plain control is handled by its widget type, which must match
 * the alternative its setting's value holds. Each mode group turns three buttons into the one
 * InputMode member that its cumulative flag's declaration points at.
 */
#include "app/field_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/Main.h"
#include "app/qt_text.h"
#include "app/widget_values.h"
#include "config/setting_values.h"

namespace pelicon::app {
namespace {

using config::InputMode;
using S = config::SettingId;

// Edits and labels give their text as code page 1251, a combo box gives its entry number, and any
// other control is taken as a button, giving its check state.
config::SettingValue ValueOf(const SettingControl& row) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(row.control)) {
    return ToCp1251(edit->text());
  }
  if (const auto* caption = qobject_cast<const QLabel*>(row.control)) {
    return ToCp1251(caption->text());
  }
  if (const auto* list = qobject_cast<const QComboBox*>(row.control)) {
    return std::int32_t{EntryOf(list)};
  }
  return qobject_cast<const QAbstractButton*>(row.control)->isChecked();
}

// std::get throws std::bad_variant_access when the value's alternative does not fit the control's
// type, the same pairing that ValueOf makes.
void Show(const SettingControl& row, const config::SettingValue& value) {
  if (auto* edit = qobject_cast<QLineEdit*>(row.control)) {
    SetTextIfChanged(edit, std::get<text::Cp1251String>(value));
  } else if (auto* caption = qobject_cast<QLabel*>(row.control)) {
    SetTextIfChanged(caption, std::get<text::Cp1251String>(value));
  } else if (auto* list = qobject_cast<QComboBox*>(row.control)) {
    SetEntryIfChanged(list, std::get<std::int32_t>(value));
  } else {
    SetCheckedIfChanged(qobject_cast<QAbstractButton*>(row.control), std::get<bool>(value));
  }
}

// The input's mode, kept by the mode flags' declarations.
InputMode config::TrackerFields::*ModeOfInput(const ModeButtons& group) {
  // The cumulative flag's declaration holds a ModeFlag whose mode is a pointer to the
  // TrackerFields member for this input; std::get throws if the declaration holds another kind.
  return std::get<config::ModeFlag>(config::Declaration(group.cumulative_flag).member).mode;
}

InputMode ModeOf(const ModeButtons& group) {
  // The first checked button counts, in the order normal, cumulative, periodic; with none checked
  // the mode reads as kNone.
  if (group.normal->isChecked()) return InputMode::kNormal;
  if (group.cumulative->isChecked()) return InputMode::kCumulative;
  if (group.periodic->isChecked()) return InputMode::kPeriodic;
  return InputMode::kNone;
}

void SetMode(const ModeButtons& group, InputMode mode) {
  // Buttons that already show the mode are left untouched.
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
        // Exclusivity is off only around each uncheck, so the buttons act as a radio group again
        // afterwards.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
      }
      break;
  }
}

void EnableFrom(QWidget* control, config::SettingId setting, int firmware_version) {
  // A setting with since_version 0 keeps whatever enabled state its control has; only versioned
  // settings follow the firmware.
  if (config::Declaration(setting).since_version > 0) {
    control->setEnabled(config::SupportedBy(setting, firmware_version));
  }
}

}  // namespace

std::vector<FieldControl> FieldControls(const TPeliconForm& form) {
  return {
      // Tab "Настройки  GSM/GPRS".
      SettingControl{S::kPhone, form.TelNum},
      SettingControl{S::kPin, form.PIN},
      SettingControl{S::kUssd, form.USSD},
      SettingControl{S::kApn, form.Apn},
      SettingControl{S::kApnUser, form.User},
      SettingControl{S::kApnPassword, form.Password},
      // Tab "Настройки входов".
      SettingControl{S::kInput1Trigger, form.InputBox1},
      SettingControl{S::kInput2Trigger, form.InputBox2},
      SettingControl{S::kInput1Gprs, form.GPRS1},
      SettingControl{S::kInput2Gprs, form.GPRS2},
      SettingControl{S::kInput1Sms, form.SMS1},
      SettingControl{S::kInput2Sms, form.SMS2},
      SettingControl{S::kInput1Phone, form.TelNum1},
      SettingControl{S::kInput2Phone, form.TelNum2},
      SettingControl{S::kAnalogPeriod, form.AnalogTime},
      SettingControl{S::kCounterPeriod, form.CounterTime},
      ModeButtons{form.RadioButton1, form.CheckBox1, S::kInput1Cumulative, form.TempBox1,
                  S::kInput1Periodic},
      ModeButtons{form.RadioButton4, form.CheckBox2, S::kInput2Cumulative, form.TempBox2,
                  S::kInput2Periodic},
      // Tab "Настройки сервера".
      SettingControl{S::kServerPassword, form.Edit6},
      SettingControl{S::kServerAddress, form.ip},
      SettingControl{S::kServerPort, form.port},
      // Tab "Настройки устройства".
      SettingControl{S::kWriteMethod, form.WriteMethod},
      SettingControl{S::kRecordingPeriod, form.Edit1},
      SettingControl{S::kSendingPeriod, form.Edit2},
      // Tab "Дополнительно".
      SettingControl{S::kBatteryPhone, form.AkkNumber},
      SettingControl{S::kSkipReading, form.UnReadBox},
      // Tab "Голосовая связь".
      SettingControl{S::kAnswerPhone1, form.TelUp1},
      SettingControl{S::kAnswerPhone2, form.TelUp2},
      // Header.
      SettingControl{S::kSerialNumber, form.SerNum},
  };
}

config::TrackerFields ReadControls(const std::vector<FieldControl>& controls) {
  // Starts from default fields, so members that no control covers keep their defaults.
  config::TrackerFields fields;
  for (const FieldControl& row : controls) {
    if (const auto* shown = std::get_if<SettingControl>(&row)) {
      config::SetSetting(fields, shown->setting, ValueOf(*shown));
    } else {
      const auto& group = std::get<ModeButtons>(row);
      // Reading the three buttons sets a single member, the one the group's declaration names.
      fields.*ModeOfInput(group) = ModeOf(group);
    }
  }
  return fields;
}

void ApplyToControls(const std::vector<FieldControl>& controls,
                     const config::TrackerFields& fields) {
  for (const FieldControl& row : controls) {
    if (const auto* shown = std::get_if<SettingControl>(&row)) {
      Show(*shown, config::GetSetting(fields, shown->setting));
    } else {
      const auto& group = std::get<ModeButtons>(row);
      // Checking one button of an exclusive group unchecks the others, so only the target mode
      // stays checked.
      SetMode(group, fields.*ModeOfInput(group));
    }
  }
}

void EnableForVersion(const std::vector<FieldControl>& controls, int firmware_version) {
  for (const FieldControl& row : controls) {
    if (const auto* shown = std::get_if<SettingControl>(&row)) {
      EnableFrom(shown->control, shown->setting, firmware_version);
    } else {
      const auto& group = std::get<ModeButtons>(row);
      // The normal button has no flag of its own and keeps its enabled state; the other two follow
      // their flags' versions.
      EnableFrom(group.cumulative, group.cumulative_flag, firmware_version);
      EnableFrom(group.periodic, group.periodic_flag, firmware_version);
    }
  }
}

}  // namespace pelicon::app
