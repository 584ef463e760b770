// The field editing rules, driven through key and mouse events on the real window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "database/device_list.h"

#include "window/form_fixture.h"
#include "window/typing.h"

namespace {

using window_test::Press;
using window_test::Type;

QString U(const char* text) { return QString::fromUtf8(text); }

// Every test starts from a shown, settled window.
class FieldRules : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    ShowAndSettle();
  }

  // The user picks an entry of OperatorList from its drop-down list.
  void ChooseOperator(int entry) {
    // setCurrentIndex alone does not emit activated, which only fires on a user's pick, so the
    // signal is emitted by hand; SelectingAnOperatorFromTheProgramAppliesNoPreset relies on that
    // difference.
    form->OperatorList->setCurrentIndex(entry);
    emit form->OperatorList->activated(entry);
  }

  void Paste(QLineEdit* edit, const QString& text) {
    // Pasting goes through the clipboard with no key event, so these cases test the filter on
    // inserted text rather than on key presses.
    QGuiApplication::clipboard()->setText(text);
    edit->paste();  // what the context menu's "Paste" does
  }

  QString Operator() const { return form->OperatorList->currentText(); }
};

// EditKeyPress returns whether the key may reach PIN. Backspace (8) passes, but Ctrl+V (22) and
// Enter (13) do not, and neither does the Arabic-Indic three: only ASCII 0 to 9 count as digits.
TEST_F(FieldRules, DigitFilterAcceptsDigitsAndBackspaceOnly) {
  const struct {
    QChar key;
    bool accepted;
  } cases[] = {
      {u'0', true},  {u'5', true},  {u'9', true},   {QChar(8), true},  {u'a', false},
      {u'/', false}, {u':', false}, {u' ', false},  {QChar(22), false}, {QChar(13), false},
      {u'я', false}, {u'З', false}, {u'٣', false},  // a digit of another script
  };
  for (const auto& c : cases) {
    EXPECT_EQ(form->EditKeyPress(form->PIN, c.key), c.accepted) << int{c.key.unicode()};
  }
}

TEST_F(FieldRules, PasswordFilterRejectsTheNineCharactersOnly) {
  for (QChar banned : QStringView(u"\\/\":*?<>|")) {
    EXPECT_FALSE(form->PassEdit(form->Edit6, banned)) << int{banned.unicode()};
  }
  for (QChar fine : QStringView(u" .aZ0я-_'!#%&@~")) {
    EXPECT_TRUE(form->PassEdit(form->Edit6, fine)) << int{fine.unicode()};
  }
}

TEST_F(FieldRules, TypingIntoDigitFieldsKeepsDigitsOnly) {
  for (QLineEdit* edit : {form->PIN, form->Edit1, form->Edit2}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    edit->clear();
    Type(edit, QStringLiteral("1a2"));
    Type(edit, U("я"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    Press(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    // Keyboard paste is the character 22, not a digit.
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    // Ctrl+V arrives as character 22, which the digit filter refuses, so nothing is pasted here,
    // unlike the server password below.
    Press(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
  }
}

TEST_F(FieldRules, TypingOneTwoATheFourLeavesOneTwoFour) {
  form->PIN->clear();
  // The rejected 'a' does not block the keys after it: '4' still arrives.
  Type(form->PIN, QStringLiteral("12a4"));
  EXPECT_EQ(form->PIN->text(), QStringLiteral("124"));
}

TEST_F(FieldRules, TypingIntoTheServerPasswordDropsTheNineCharacters) {
  form->Edit6->clear();
  // The C++ text is a:b\, and the colon and backslash are dropped, leaving "ab".
  Type(form->Edit6, QStringLiteral("a:b\\"));
  EXPECT_EQ(form->Edit6->text(), QStringLiteral("ab"));
  Type(form->Edit6, U(" я."));
  EXPECT_EQ(form->Edit6->text(), U("ab я."));
}

// A paste holding any refused character is dropped whole, as with PIN "12a4" and Edit1 " 12"; an
// acceptable paste is cut to the field's limit, so "pass word" becomes "pass wor" at Edit6's 8.
TEST_F(FieldRules, PastedTextObeysTheFieldsCharacterRules) {
  const struct {
    QLineEdit* edit;
    const char* pasted;
    const char* after;
  } cases[] = {
      {form->PIN, "12a4", ""},      {form->PIN, "1234", "1234"},  {form->Edit1, " 12", ""},
      {form->Edit2, "300", "300"},  {form->Edit6, "ab:c", ""},    {form->Edit6, "pass word", "pass wor"},
      {form->Edit6, "пароль", "пароль"},
  };
  for (const auto& c : cases) {
    c.edit->clear();
    Paste(c.edit, U(c.pasted));
    EXPECT_EQ(c.edit->text(), U(c.after)) << c.edit->objectName().toStdString() << " " << c.pasted;
  }
  // Keyboard paste into the server password goes through the same rule.
  form->Edit6->clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("a|b"));
  Press(form->Edit6, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form->Edit6->text(), QString());
  QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
  Press(form->Edit6, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form->Edit6->text(), QStringLiteral("ab"));
}

// A program-set text is kept with its non-digit. Typing or pasting at the end is still filtered,
// but a digit typed at the start goes in, giving "51x".
TEST_F(FieldRules, TextsSetByTheProgramAreNotFilteredAndStayEditable) {
  form->Edit1->setText(QStringLiteral("1x"));
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("1x"));
  Type(form->Edit1, QStringLiteral("b"));
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("1x"));
  Paste(form->Edit1, QStringLiteral("c"));
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("1x"));
  form->Edit1->home(false);
  Type(form->Edit1, QStringLiteral("5"));
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("51x"));

  form->Edit6->setText(QStringLiteral("a:b"));
  // Backspace from the end deletes the 'b' even though the text holds a refused colon.
  Press(form->Edit6, Qt::Key_Backspace);
  EXPECT_EQ(form->Edit6->text(), QStringLiteral("a:"));
}

// U+4E2D has no byte in code page 1251, while ё and € do. A paste mixing "a" with the foreign
// character is refused whole, and the rule holds for the combo box's own line edit too.
TEST_F(FieldRules, CharactersWithoutACodePageByteAreRejectedEverywhere) {
  const QString foreign = U("中");
  for (QLineEdit* edit : {form->TelNum, form->USSD, form->Apn, form->User, form->Password, form->Edit6,
                          form->ip, form->AkkNumber, form->TelUp1, form->OperatorList->lineEdit()}) {
    SCOPED_TRACE(edit->objectName().toStdString() + " in " +
                 edit->parentWidget()->objectName().toStdString());
    edit->setText(QStringLiteral("x"));
    Type(edit, foreign);
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    Paste(edit, U("a中"));
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    Type(edit, U("ё€"));  // both are in code page 1251
    EXPECT_EQ(edit->text(), U("xё€"));
  }
}

// Choosing entry 2 fills Мегафон's preset. A refused key must neither reach Apn nor switch the
// operator to Другой, unlike the accepted keys in EveryCharacterKeyInApnSwitchesBeforeItArrives.
TEST_F(FieldRules, RejectedForeignKeyInApnLeavesTheOperator) {
  ChooseOperator(2);
  Type(form->Apn, U("中"));
  EXPECT_EQ(Operator(), U("Мегафон"));
  EXPECT_EQ(form->Apn->text(), QStringLiteral("internet"));
}

TEST_F(FieldRules, EditsTakeNoMoreThanTheirLimitByTyping) {
  const struct {
    QLineEdit* edit;
    // A limit of 0 means the field takes all 120 typed characters.
    int limit;  // 0: none
  } cases[] = {
      {form->PIN, 4},      {form->Edit6, 8},       {form->Edit1, 3},        {form->Edit2, 5},
      {form->Apn, 50},     {form->User, 30},       {form->Password, 30},    {form->TelNum, 20},
      {form->TelNum1, 20}, {form->TelNum2, 20},    {form->USSD, 0},         {form->ip, 0},
      {form->port, 0},     {form->AnalogTime, 0},  {form->CounterTime, 0},  {form->AkkNumber, 0},
      {form->TelUp1, 0},   {form->TelUp2, 0},
  };
  for (const auto& c : cases) {
    c.edit->clear();
    // Three characters over the limit are typed, so PIN with limit 4 gets seven sevens and keeps
    // four.
    const int typed = c.limit == 0 ? 120 : c.limit + 3;
    Type(c.edit, QString(typed, QLatin1Char('7')));
    EXPECT_EQ(c.edit->text().size(), c.limit == 0 ? typed : c.limit) << c.edit->objectName().toStdString();
  }
}

// A value the program puts in (read from a tracker or the settings file) is shown whole even when
// it is longer than a user may type; typing cannot make it longer, but can shorten it.
TEST_F(FieldRules, TextsSetByTheProgramAreNeverCut) {
  form->Edit1->setText(QStringLiteral("3600"));
  // Edit2 takes 5 by typing but keeps the six-character program value, and Edit1 keeps four digits
  // against its 3.
  form->Edit2->setText(QStringLiteral("100000"));
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("3600"));
  EXPECT_EQ(form->Edit2->text(), QStringLiteral("100000"));
  form->Edit2->setFocus();
  form->Edit2->end(false);
  // At six characters a typed digit is refused, since the text is over the limit.
  Type(form->Edit2, QStringLiteral("7"));
  EXPECT_EQ(form->Edit2->text(), QStringLiteral("100000"));
  QTest::keyClick(form->Edit2, Qt::Key_Backspace);
  // Backspace shortens the text to 5, which is the limit, so the next digit is still refused.
  EXPECT_EQ(form->Edit2->text(), QStringLiteral("10000"));
  Type(form->Edit2, QStringLiteral("7"));
  EXPECT_EQ(form->Edit2->text(), QStringLiteral("10000"));
}

// One entry of OperatorList, given as its index and the texts its preset puts into USSD, Apn, User
// and Password.
struct Preset {
  int entry;
  const char* name;
  const char* ussd;
  const char* apn;
  const char* user;
  const char* password;
};

// Entries 0 to 3 carry presets; entry 4 is Другой, which carries none.
const Preset kPresets[] = {
    {0, "МТС", "*100#", "internet.mts.ru", "mts", "kqz"},
    {1, "Билайн", "*102#", "internet.beeline.ru", "beeline", "vortlan"},
    {2, "Мегафон", "*100#", "internet", "", ""},
    {3, "U-tel", "*100#", "internet.usi.ru", "", ""},
};

TEST_F(FieldRules, ChoosingAnOperatorFillsItsPresetAndKeepsItSelected) {
  // Presets fill the fields but must leave the remembered typed Apn alone, as checked after the
  // loop.
  form->TypedApn = QStringLiteral("typed apn");
  for (const Preset& p : kPresets) {
    SCOPED_TRACE(p.name);
    // Whatever the fields held before, including the preset's own values.
    form->USSD->setText(p.entry == 0 ? QStringLiteral("*100#") : QStringLiteral("#0#"));
    form->User->setText(QStringLiteral("someone"));
    ChooseOperator(p.entry);
    EXPECT_EQ(Operator(), U(p.name));
    EXPECT_EQ(form->OperatorList->currentIndex(), p.entry);
    EXPECT_EQ(form->USSD->text(), U(p.ussd));
    EXPECT_EQ(form->Apn->text(), U(p.apn));
    EXPECT_EQ(form->User->text(), U(p.user));
    EXPECT_EQ(form->Password->text(), U(p.password));
  }
  EXPECT_EQ(form->TypedApn, QStringLiteral("typed apn"));
}

// Beeline's values are filled first; choosing Другой afterwards must leave them as they are.
TEST_F(FieldRules, ChoosingOtherChangesNothing) {
  ChooseOperator(1);
  ChooseOperator(4);
  EXPECT_EQ(Operator(), U("Другой"));
  EXPECT_EQ(form->USSD->text(), QStringLiteral("*102#"));
  EXPECT_EQ(form->Apn->text(), QStringLiteral("internet.beeline.ru"));
  EXPECT_EQ(form->User->text(), QStringLiteral("beeline"));
  EXPECT_EQ(form->Password->text(), QStringLiteral("vortlan"));
}

TEST_F(FieldRules, SelectingAnOperatorFromTheProgramAppliesNoPreset) {
  form->Apn->setText(QStringLiteral("mine"));
  // A selection made by the program does not emit activated, so Apn keeps "mine".
  form->OperatorList->setCurrentIndex(0);
  EXPECT_EQ(form->Apn->text(), QStringLiteral("mine"));
  // Called directly, as the settings do at start, it applies the selected entry.
  form->OperatorListChange();
  EXPECT_EQ(form->Apn->text(), QStringLiteral("internet.mts.ru"));
  EXPECT_EQ(Operator(), U("МТС"));
}

TEST_F(FieldRules, TypingIntoAPresetFieldSwitchesToOtherKeepingTheRest) {
  // Typing appends to the preset text at the cursor, so the typed field ends with an "x" and the
  // other three keep the MTS values.
  for (QLineEdit* edit : {form->User, form->Password, form->USSD, form->Apn}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    ChooseOperator(0);
    Type(edit, QStringLiteral("x"));
    EXPECT_EQ(Operator(), U("Другой"));
    const Preset& mts = kPresets[0];
    EXPECT_EQ(form->USSD->text(), U(mts.ussd) + (edit == form->USSD ? "x" : ""));
    EXPECT_EQ(form->Apn->text(), U(mts.apn) + (edit == form->Apn ? "x" : ""));
    EXPECT_EQ(form->User->text(), U(mts.user) + (edit == form->User ? "x" : ""));
    EXPECT_EQ(form->Password->text(), U(mts.password) + (edit == form->Password ? "x" : ""));
  }
}

TEST_F(FieldRules, ProgramChangesOfUserPasswordOrUssdSwitchToOther) {
  for (QLineEdit* edit : {form->User, form->Password, form->USSD}) {
    ChooseOperator(1);
    // Setting the same text counts as no change and keeps Билайн.
    edit->setText(edit->text());  // the same text: no change
    EXPECT_EQ(Operator(), U("Билайн"));
    edit->setText(QStringLiteral("other"));
    EXPECT_EQ(Operator(), U("Другой")) << edit->objectName().toStdString();
  }
  // Apn follows only the keyboard.
  ChooseOperator(1);
  form->Apn->setText(QStringLiteral("other.apn"));
  Paste(form->Apn, QStringLiteral(".ru"));
  EXPECT_EQ(Operator(), U("Билайн"));
}

// Keys that produce a character switch to Другой: Backspace (8), Ctrl+A (1) and Escape (27). Left,
// Delete and Home produce no text and do not switch.
TEST_F(FieldRules, EveryCharacterKeyInApnSwitchesBeforeItArrives) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool switches;
  } cases[] = {
      {Qt::Key_Backspace, Qt::NoModifier, true}, {Qt::Key_A, Qt::ControlModifier, true},
      {Qt::Key_Escape, Qt::NoModifier, true},    {Qt::Key_Left, Qt::NoModifier, false},
      {Qt::Key_Delete, Qt::NoModifier, false},   {Qt::Key_Home, Qt::NoModifier, false},
  };
  for (const auto& c : cases) {
    ChooseOperator(3);
    Press(form->Apn, c.key, c.modifiers);
    EXPECT_EQ(Operator(), c.switches ? U("Другой") : U("U-tel")) << c.key;
  }

  ChooseOperator(3);
  QString apn_when_switched;
  // The handler records Apn at the moment of the switch, so the test can show the switch happens
  // before the 'z' is inserted.
  QObject::connect(form->OperatorList, &QComboBox::currentIndexChanged, form.get(),
                   [&] { apn_when_switched = form->Apn->text(); });
  Type(form->Apn, QStringLiteral("z"));
  EXPECT_EQ(apn_when_switched, QStringLiteral("internet.usi.ru"));
  EXPECT_EQ(form->Apn->text(), QStringLiteral("internet.usi.ruz"));
}

TEST_F(FieldRules, KeyReleasesRememberTheTypedTexts) {
  const struct {
    QLineEdit* edit;
    // A pointer to the member that remembers the typed text of this field, so one loop covers all
    // four fields.
    QString TPeliconForm::*typed;
  } fields[] = {
      {form->Apn, &TPeliconForm::TypedApn},
      {form->User, &TPeliconForm::TypedUser},
      {form->Password, &TPeliconForm::TypedPassword},
      {form->USSD, &TPeliconForm::TypedUssd},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.edit->objectName().toStdString());
    form.get()->*f.typed = QString();
    f.edit->setText(QStringLiteral("set"));
    EXPECT_EQ(form.get()->*f.typed, QString());  // the program's texts are not remembered
    // Any key release copies the field's text into the remembered text, even for a navigation key
    // that changes nothing.
    Press(f.edit, Qt::Key_End);  // a navigation key counts
    EXPECT_EQ(form.get()->*f.typed, QStringLiteral("set"));
    Type(f.edit, U("ы"));
    EXPECT_EQ(form.get()->*f.typed, U("setы"));
    // A release alone, as after the Tab key that brought the focus here.
    QTest::sendKeyEvent(QTest::Release, f.edit, Qt::Key_Tab, QString(), Qt::NoModifier);
    f.edit->setText(QStringLiteral("later"));
    EXPECT_EQ(form.get()->*f.typed, U("setы"));
    QTest::sendKeyEvent(QTest::Release, f.edit, Qt::Key_Tab, QString(), Qt::NoModifier);
    EXPECT_EQ(form.get()->*f.typed, QStringLiteral("later"));
  }
  // Presets leave the remembered texts alone.
  ChooseOperator(0);
  EXPECT_EQ(form->TypedApn, QStringLiteral("later"));
}

// Button5 is enabled only with a four-digit PIN and a non-empty Edit6. It is disabled first so
// that each step shows the rule itself turning it on.
TEST_F(FieldRules, WriteButtonFollowsPinAndServerPassword) {
  form->PIN->clear();
  form->Edit6->clear();
  form->Button5->setEnabled(false);
  Type(form->PIN, QStringLiteral("1234"));
  EXPECT_FALSE(form->Button5->isEnabled());  // no server password yet
  Type(form->Edit6, QStringLiteral("s"));
  EXPECT_TRUE(form->Button5->isEnabled());
  Press(form->PIN, Qt::Key_Backspace);
  EXPECT_FALSE(form->Button5->isEnabled());
  Type(form->PIN, QStringLiteral("9"));
  EXPECT_TRUE(form->Button5->isEnabled());
  Press(form->Edit6, Qt::Key_Backspace);
  EXPECT_FALSE(form->Button5->isEnabled());
  Type(form->Edit6, QStringLiteral("x"));
  EXPECT_TRUE(form->Button5->isEnabled());
}

// In every row both handlers give the same answer, enabled only for a four-digit PIN with a
// non-empty password, whichever field changed last.
TEST_F(FieldRules, WriteButtonRulesOfBothFields) {
  const struct {
    const char* pin;
    const char* password;
    bool pin_rule;       // after a change of PIN
    bool password_rule;  // after a change of Edit6
  } cases[] = {
      {"", "", false, false},       {"123", "p", false, false}, {"1234", "", false, false},
      {"1234", "p", true, true},    {"12", "pass", false, false},
  };
  for (const auto& c : cases) {
    form->PIN->setText(QString::fromLatin1(c.pin));
    form->Edit6->setText(QString::fromLatin1(c.password));
    form->PINChange();
    EXPECT_EQ(form->Button5->isEnabled(), c.pin_rule) << c.pin << "/" << c.password;
    form->Edit6Change();
    EXPECT_EQ(form->Button5->isEnabled(), c.password_rule) << c.pin << "/" << c.password;
  }
}

TEST_F(FieldRules, ButtonTogFoldsTheWindowOutAndIn) {
  // Folding out widens the window to 800 and brings in the list and Delete button. Folding back
  // returns it to 292 with a fixed size, since minimum equals maximum.
  QTest::mouseClick(form->ButtonTog, Qt::LeftButton);
  EXPECT_TRUE(form->Expanded);
  EXPECT_EQ(form->size(), QSize(800, 565));
  EXPECT_EQ(form->ButtonTog->text(), QStringLiteral("<<"));
  EXPECT_TRUE(form->rect().contains(form->Delete->geometry()));
  EXPECT_TRUE(form->rect().contains(form->List->geometry()));

  QTest::mouseClick(form->ButtonTog, Qt::LeftButton);
  EXPECT_FALSE(form->Expanded);
  EXPECT_EQ(form->size(), QSize(292, 565));
  EXPECT_EQ(form->ButtonTog->text(), QStringLiteral(">>"));
  EXPECT_FALSE(form->rect().intersects(form->List->geometry()));
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

TEST_F(FieldRules, TheFoldedOutWindowStaysOnItsScreen) {
  form->show();
  const QRect room = form->screen()->availableGeometry();
  // Placed against the right edge, the wider window must still end inside the screen. If it is
  // wider than the screen, its left edge lines up with the screen's.
  form->move(room.right() - form->frameGeometry().width(), room.top());
  QTest::mouseClick(form->ButtonTog, Qt::LeftButton);
  const QRect frame = form->frameGeometry();
  EXPECT_EQ(form->width(), 800);
  if (frame.width() <= room.width()) {
    EXPECT_LE(frame.right(), room.right());
  } else {
    EXPECT_EQ(frame.left(), room.left());  // wider than the screen: its left part stays in view
  }
}

// Whether a control lies, at least in part, outside the folded window.
bool OutsideTheFoldedWindow(const TPeliconForm& form, const QWidget* control) {
  // The control's rectangle is mapped into form coordinates and checked against the folded 292 by
  // 565 area; lying partly outside counts as outside.
  const QRect place(control->mapTo(&form, QPoint(0, 0)), control->size());
  return !QRect(0, 0, 292, 565).contains(place);
}

// Presses Tab `presses` times from the control that has the focus and, at every control reached,
// Down, Down and Delete, as a user looking for the list would; gives the controls reached.
QList<QWidget*> TabAndDelete(int presses) {
  QList<QWidget*> reached;
  // The loop stops early if nothing has the focus. Down, Down and Delete would remove a record if
  // the list were reached.
  for (int i = 0; i < presses && QApplication::focusWidget(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.push_back(QApplication::focusWidget());
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Delete}) {
      QTest::keyClick(QApplication::focusWidget(), key);
    }
  }
  return reached;
}

TEST_F(FieldRules, WhatTheFoldedWindowHidesTakesNoFocusAndNoKeys) {
  const auto fill_list = [this] {
    // Three records, serials 7, 8 and 9, are put in and shown so that a Delete on the list would
    // change the count.
    for (int serial : {7, 8, 9}) {
      pelicon::database::RecordValues values;
      values.SerialNumber = serial;
      values.ServerPassword = "secret00";
      form->DeviceList->PutRecord(values);
    }
    form->ShowClick();
  };
  fill_list();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

  // Folded: whatever is outside the window is out of reach of the mouse and the keyboard.
  for (QWidget* control : form->findChildren<QWidget*>()) {
    // Only direct children of the form are checked for visibility.
    if (control->parentWidget() == form.get() && OutsideTheFoldedWindow(*form, control)) {
      EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
    }
  }
  form->Save->setFocus();
  for (QWidget* reached : TabAndDelete(60)) {
    EXPECT_FALSE(OutsideTheFoldedWindow(*form, reached)) << reached->objectName().toStdString();
  }
  // No key reached the list, so all three records remain.
  EXPECT_EQ(form->DeviceList->Count(), 3u);

  // Folded out, the same keys reach the list.
  QTest::mouseClick(form->ButtonTog, Qt::LeftButton);
  form->Save->setFocus();
  EXPECT_TRUE(TabAndDelete(60).contains(form->List));
  // Folded out, the list is reached and Delete removes at least one record.
  EXPECT_LT(form->DeviceList->Count(), 3u);

  // Folded again, the list gives up the focus it had.
  fill_list();
  form->List->setFocus();
  // Folding while the list has the focus must move the focus inside the folded area, so the later
  // keys cannot delete.
  QTest::mouseClick(form->ButtonTog, Qt::LeftButton);
  EXPECT_FALSE(OutsideTheFoldedWindow(*form, QApplication::focusWidget()));
  TabAndDelete(60);
  EXPECT_EQ(form->DeviceList->Count(), 3u);
}

TEST_F(FieldRules, RadioButtonsAreExclusiveWithinTheirInput) {
  // TempBox1, RadioButton1 and CheckBox1 form input 1's modes, and RadioButton4 and CheckBox2
  // belong to input 2; a click clears only its own input's other modes.
  QTest::mouseClick(form->TempBox1, Qt::LeftButton);
  EXPECT_TRUE(form->TempBox1->isChecked());
  EXPECT_FALSE(form->RadioButton1->isChecked());
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_TRUE(form->RadioButton4->isChecked());  // the other input keeps its mode

  QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
  EXPECT_TRUE(form->CheckBox2->isChecked());
  EXPECT_FALSE(form->RadioButton4->isChecked());
  EXPECT_TRUE(form->TempBox1->isChecked());
}

TEST_F(FieldRules, InputOneAlwaysKeepsAMode) {
  pelicon::config::TrackerFields fields = form->ReadFields();
  fields.input1_mode = pelicon::config::InputMode::kNone;
  fields.input2_mode = pelicon::config::InputMode::kNone;
  // Applying kNone to both inputs leaves no mode checked, which the guard below then corrects.
  form->ApplyFields(fields);
  ASSERT_FALSE(form->RadioButton1->isChecked() || form->CheckBox1->isChecked() || form->TempBox1->isChecked());

  // With nothing checked in input 1, the handler falls back to RadioButton1.
  form->CheckBox1Click();
  EXPECT_TRUE(form->RadioButton1->isChecked());
  // Input 2 has no guard.
  EXPECT_FALSE(form->RadioButton4->isChecked() || form->CheckBox2->isChecked() || form->TempBox2->isChecked());

  // A click on one of the counters keeps the counter.
  QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
  EXPECT_TRUE(form->CheckBox1->isChecked());
  EXPECT_FALSE(form->RadioButton1->isChecked());
}

TEST_F(FieldRules, LinkOpensTheMakersSiteAndLightsUpUnderTheMouse) {
  EXPECT_EQ(form->Link->cursor().shape(), Qt::PointingHandCursor);
  const QColor hyperlink = form->Link->palette().color(QPalette::Link);
  EXPECT_EQ(form->Link->palette().color(QPalette::WindowText), hyperlink);

  // Bold is set here to show that hovering changes only the colour and underline and keeps the
  // rest of the font.
  QFont bold = form->Link->font();
  bold.setBold(true);
  form->Link->setFont(bold);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(form->Link, &enter);
  // Under the mouse the colour is pure blue with underline; leaving restores the palette's link
  // colour.
  EXPECT_EQ(form->Link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(form->Link->font().underline());
  EXPECT_TRUE(form->Link->font().bold());

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(form->Link, &leave);
  EXPECT_EQ(form->Link->palette().color(QPalette::WindowText), hyperlink);
  EXPECT_FALSE(form->Link->font().underline());
  EXPECT_TRUE(form->Link->font().bold());

  // Nothing is opened before the click, and the click opens exactly one address.
  EXPECT_TRUE(desktop.urls.isEmpty());
  QTest::mouseClick(form->Link, Qt::LeftButton);
  EXPECT_EQ(desktop.urls, QStringList{QStringLiteral("https://www.quorvanta.example")});
}

}  // namespace
