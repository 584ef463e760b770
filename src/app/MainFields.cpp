// The window's fields as the device operations see them.

#include "app/Main.h"

pelicon::device::TrackerFields TPeliconForm::ReadFields() const { return {}; }
void TPeliconForm::ApplyFields(const pelicon::device::TrackerFields&) {}
