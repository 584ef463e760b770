// The database list and its file commands.

#include "app/Main.h"

void TPeliconForm::WireDatabaseControls() {}
void TPeliconForm::OpenClick() {}
void TPeliconForm::OpenLastClick() {}
void TPeliconForm::SaveClick() {}
void TPeliconForm::SaveAsClick() {}
void TPeliconForm::DeleteClick() {}
void TPeliconForm::ListKeyDown(int) {}
void TPeliconForm::ListClick() {}
void TPeliconForm::ShowClick() {}
bool TPeliconForm::ChooseDatabaseToOpen() { return false; }
bool TPeliconForm::ChooseDatabaseToSave() { return false; }
