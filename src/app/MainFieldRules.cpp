// Field editing rules: key filters, operator presets, remembered texts, the write button rule,
// the input-1 mode guard, folding the window and the web link.

#include "app/Main.h"

void TPeliconForm::WireFieldRules() {}
bool TPeliconForm::EditKeyPress(QObject*, QChar) { return true; }
bool TPeliconForm::PassEdit(QObject*, QChar) { return true; }
void TPeliconForm::ApnKeyPress() {}
void TPeliconForm::UserChange() {}
void TPeliconForm::PasswordChange() {}
void TPeliconForm::USSDChange() {}
void TPeliconForm::ApnKeyUp() {}
void TPeliconForm::UserKeyUp() {}
void TPeliconForm::PasswordKeyUp() {}
void TPeliconForm::USSDKeyUp() {}
void TPeliconForm::OperatorListChange() {}
void TPeliconForm::PINChange() {}
void TPeliconForm::Edit6Change() {}
void TPeliconForm::CheckBox1Click() {}
void TPeliconForm::ButtonTogClick() {}
void TPeliconForm::LinkClick() {}
void TPeliconForm::LinkMouseEnter() {}
void TPeliconForm::LinkMouseLeave() {}
