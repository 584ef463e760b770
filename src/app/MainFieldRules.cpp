// Field editing rules: key filters, operator presets, remembered texts, the write button rule,
// the input-1 mode guard, folding the window and the web link.

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <variant>
#include <initializer_list>

#include "app/Main.h"
#include "app/field_controls.h"
#include "app/field_guards.h"
#include "app/form_look.h"
#include "app/qt_text.h"

namespace {

using pelicon::app::EventHooks;
using pelicon::app::InsertGuard;

constexpr int kCollapsedWidth = 292;
constexpr int kExpandedWidth = 800;
constexpr int kClientHeight = 565;

// OperatorList entry that carries no preset.
constexpr int kOtherOperator = 4;

const QString kMakerSite = QStringLiteral("https://www.quorvanta.example");

struct OperatorPreset {
  const char* ussd;
  const char* apn;
  const char* user;
  const char* password;
};

// OperatorList entries 0 to 3: МТС, Билайн, Мегафон, U-tel.
constexpr OperatorPreset kPresets[] = {
    {"*100#", "internet.mts.ru", "mts", "kqz"},
    {"*102#", "internet.beeline.ru", "beeline", "vortlan"},
    {"*100#", "internet", "", ""},
    {"*100#", "internet.usi.ru", "", ""},
};

// The typing rule of the setting an edit shows; none for an edit that shows none.
std::function<bool(QChar)> TypingRuleOf(const TPeliconForm& form, const QLineEdit* edit) {
  for (const pelicon::app::FieldControl& row : pelicon::app::FieldControls(form)) {
    const auto* shown = std::get_if<pelicon::app::SettingControl>(&row);
    if (shown == nullptr || shown->control != edit) continue;
    const pelicon::config::Typing typing = pelicon::config::Declaration(shown->setting).typing;
    if (typing == pelicon::config::Typing::kAny) return {};
    return [typing](QChar c) { return pelicon::app::TypingAccepts(typing, c); };
  }
  return {};
}

// The database area lies right of the folded window's edge. While the window is folded its
// controls are hidden, so that neither the mouse nor the keyboard (Tab, arrows, Delete) reaches
// what cannot be seen.
void ShowDatabaseArea(TPeliconForm& form, bool shown) {
  for (QWidget* control : std::initializer_list<QWidget*>{form.List, form.FullFileName, form.Label22,
                                                          form.SerNumPanel, form.Delete}) {
    control->setVisible(shown);
  }
}

// A change of the PIN or the server password enables or disables Button5; when the user's typing
// disables it, the status line says why.
void SetWriteEnabledByFields(TPeliconForm& form, bool enabled) {
  const bool was_enabled = form.Button5->isEnabled();
  form.SetWriteEnabled(enabled);
  if (was_enabled && !enabled && (form.PIN->hasFocus() || form.Edit6->hasFocus())) {
    form.CommandInfo->setText(form.WriteBlockedReason());
  }
}

}  // namespace

void TPeliconForm::WireFieldRules() {
  pelicon::app::ApplyFormLook(this);

  // The window: fixed size, minimise and system menu only, centred on the screen.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(kCollapsedWidth, kClientHeight);
  ShowDatabaseArea(*this, false);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  // Every text field takes only characters of code page 1251; the numeric fields and the server
  // password keep their own typing rules (their settings' declarations) for pasted text too.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    InsertGuard::Attach(edit, TypingRuleOf(*this, edit));
  }

  // Key filters.
  for (QLineEdit* edit : {PIN, Edit1, Edit2}) {
    EventHooks::Of(edit).character = [this, edit](QChar key) { return EditKeyPress(edit, key); };
  }
  EventHooks::Of(Edit6).character = [this](QChar key) { return PassEdit(Edit6, key); };
  EventHooks::Of(Apn).character = [this](QChar key) {
    // Enter types nothing into a field, and leaves the operator as it is.
    if (key != QChar(13)) ApnKeyPress();
    return true;
  };

  // Hand edits switch the operator to "Другой"; the texts typed by hand are remembered.
  connect(User, &QLineEdit::textChanged, this, &TPeliconForm::UserChange);
  connect(Password, &QLineEdit::textChanged, this, &TPeliconForm::PasswordChange);
  connect(USSD, &QLineEdit::textChanged, this, &TPeliconForm::USSDChange);
  EventHooks::Of(Apn).key_up = [this] { ApnKeyUp(); };
  EventHooks::Of(User).key_up = [this] { UserKeyUp(); };
  EventHooks::Of(Password).key_up = [this] { PasswordKeyUp(); };
  EventHooks::Of(USSD).key_up = [this] { USSDKeyUp(); };
  connect(OperatorList, &QComboBox::activated, this, &TPeliconForm::OperatorListChange);

  // The write button.
  connect(PIN, &QLineEdit::textChanged, this, &TPeliconForm::PINChange);
  connect(Edit6, &QLineEdit::textChanged, this, &TPeliconForm::Edit6Change);

  // Input 1 always has a mode.
  connect(CheckBox1, &QAbstractButton::clicked, this, &TPeliconForm::CheckBox1Click);
  connect(TempBox1, &QAbstractButton::clicked, this, &TPeliconForm::CheckBox1Click);

  connect(ButtonTog, &QAbstractButton::clicked, this, &TPeliconForm::ButtonTogClick);

  // The web link, drawn in the hyperlink colour until the mouse is over it.
  LinkMouseLeave();
  EventHooks& link = EventHooks::Of(Link);
  link.click = [this] { LinkClick(); };
  link.mouse_enter = [this] { LinkMouseEnter(); };
  link.mouse_leave = [this] { LinkMouseLeave(); };
}

bool TPeliconForm::EditKeyPress(QObject*, QChar Key) {
  return Key == QChar(8) || pelicon::app::TypingAccepts(pelicon::config::Typing::kDigits, Key);
}

bool TPeliconForm::PassEdit(QObject*, QChar Key) {
  return pelicon::app::TypingAccepts(pelicon::config::Typing::kServerPassword, Key);
}

void TPeliconForm::ApnKeyPress() { OperatorList->setCurrentIndex(kOtherOperator); }

void TPeliconForm::UserChange() { OperatorList->setCurrentIndex(kOtherOperator); }

void TPeliconForm::PasswordChange() { OperatorList->setCurrentIndex(kOtherOperator); }

void TPeliconForm::USSDChange() { OperatorList->setCurrentIndex(kOtherOperator); }

void TPeliconForm::ApnKeyUp() { TypedApn = Apn->text(); }

void TPeliconForm::UserKeyUp() { TypedUser = User->text(); }

void TPeliconForm::PasswordKeyUp() { TypedPassword = Password->text(); }

void TPeliconForm::USSDKeyUp() { TypedUssd = USSD->text(); }

void TPeliconForm::OperatorListChange() {
  const int entry = OperatorList->currentIndex();
  if (entry < 0 || entry >= static_cast<int>(std::size(kPresets))) return;
  const OperatorPreset& preset = kPresets[entry];
  USSD->setText(QString::fromLatin1(preset.ussd));
  Apn->setText(QString::fromLatin1(preset.apn));
  User->setText(QString::fromLatin1(preset.user));
  Password->setText(QString::fromLatin1(preset.password));
  // Filling the fields has switched the list to "Другой": show the chosen operator again.
  OperatorList->setCurrentIndex(entry);
}

void TPeliconForm::PINChange() {
  SetWriteEnabledByFields(*this, PIN->text().size() >= 4 && !Edit6->text().isEmpty());
}

void TPeliconForm::Edit6Change() {
  SetWriteEnabledByFields(*this, !Edit6->text().isEmpty() && PIN->text().size() == 4);
}

void TPeliconForm::CheckBox1Click() {
  if (!CheckBox1->isChecked() && !TempBox1->isChecked()) RadioButton1->setChecked(true);
}

void TPeliconForm::ButtonTogClick() {
  if (!Expanded) {
    setFixedSize(kExpandedWidth, kClientHeight);
    ShowDatabaseArea(*this, true);
    ButtonTog->setText(QStringLiteral("<<"));
    Expanded = true;
    // The wider window stays on its screen: it moves left as far as it would stick out.
    if (const QScreen* screen = this->screen()) {
      const QRect room = screen->availableGeometry();
      const int overflow = frameGeometry().left() + frameGeometry().width() - 1 - room.right();
      if (overflow > 0) move(std::max(room.left(), x() - overflow), y());
    }
  } else {
    ShowDatabaseArea(*this, false);
    setFixedSize(kCollapsedWidth, kClientHeight);
    ButtonTog->setText(QStringLiteral(">>"));
    Expanded = false;
  }
}

void TPeliconForm::LinkClick() { desktop().OpenUrl(kMakerSite); }

void TPeliconForm::LinkMouseEnter() {
  QPalette palette = Link->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  Link->setPalette(palette);
  QFont font = Link->font();
  font.setUnderline(true);
  Link->setFont(font);
}

void TPeliconForm::LinkMouseLeave() {
  QPalette palette = Link->palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
  Link->setPalette(palette);
  QFont font = Link->font();
  font.setUnderline(false);
  Link->setFont(font);
}
