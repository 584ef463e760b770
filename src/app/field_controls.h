#pragma once
// The window's controls that show tracker settings, in one table: each control with the setting it
// shows. Reading the fields, applying them (through which the settings file is loaded and saved)
// and enabling the controls a firmware version supports all work from it. The handlers keep their
// controls' names; the settings' names live in their declarations.

#include <variant>
#include <vector>

#include "config/settings_table.h"
#include "config/tracker_fields.h"

class QAbstractButton;
class QWidget;
class TPeliconForm;

namespace pelicon::app {

// A control that shows one setting: a line edit or a caption for a text, a check box for a flag, a
// list box for an entry.
struct SettingControl {
  config::SettingId setting;
  QWidget* control;
};

// The three radio buttons of one digital input: "Обычный вход" and the buttons of its two counter
// flags. Checking one unchecks the others.
struct ModeButtons {
  QAbstractButton* normal;
  QAbstractButton* cumulative;
  config::SettingId cumulative_flag;
  QAbstractButton* periodic;
  config::SettingId periodic_flag;
};

using FieldControl = std::variant<SettingControl, ModeButtons>;

// In the order the fields are applied.
std::vector<FieldControl> FieldControls(const TPeliconForm& form);

// The settings the controls show.
config::TrackerFields ReadControls(const std::vector<FieldControl>& controls);

// Writes back only what differs, so change handlers fire exactly when a value really changes.
void ApplyToControls(const std::vector<FieldControl>& controls,
                     const config::TrackerFields& fields);

// Enables the controls of settings that a tracker with this firmware version takes, and disables
// those of the others; controls of settings every version takes are left as they are.
void EnableForVersion(const std::vector<FieldControl>& controls, int firmware_version);

}  // namespace pelicon::app
