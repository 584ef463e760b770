// Device detection, reading the tracker and writing it.

#include "app/Main.h"

void TPeliconForm::WireDeviceControls() {}

void TPeliconForm::DetectDevice() {
  LastSerial = 0;
  SerNum->setText(QStringLiteral("-----"));
  Button5->setEnabled(false);
}

bool TPeliconForm::Button1Click(QObject*) { return false; }
void TPeliconForm::Button5Click() {}
void TPeliconForm::WriteMethodChange() {}
void TPeliconForm::ApplyVersionGates() {}
