// The window's fields as the device operations and the settings file see them: the controls of
// the table in field_controls.h.

#include "app/Main.h"
#include "app/field_controls.h"

pelicon::config::TrackerFields TPeliconForm::ReadFields() const {
  return pelicon::app::ReadControls(pelicon::app::FieldControls(*this));
}

void TPeliconForm::ApplyFields(const pelicon::config::TrackerFields& fields) {
  pelicon::app::ApplyToControls(pelicon::app::FieldControls(*this), fields);
}
