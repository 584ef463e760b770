// The settings file: loaded into the fields when the window is first shown, saved at exit.

#include "app/Main.h"

void TPeliconForm::FormShow() { Expanded = false; }
void TPeliconForm::FormDestroy() {}
