// ReadFields and ApplyFields: the window's fields as the device operations see them.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <map>
#include <set>

#include "app/field_controls.h"
#include "app/qt_text.h"
#include "window/form_fixture.h"

namespace {

using pelicon::app::ToCp1251;
using pelicon::config::InputMode;
using pelicon::config::TrackerFields;
using pelicon::text::Cp1251;
using pelicon::text::Cp1251String;

// Converts a UTF-8 literal through QString into code page 1251 bytes, so that Cyrillic values
// compare equal to what the window's own text is encoded to.
Cp1251String Bytes(const char* utf8) { return ToCp1251(QString::fromUtf8(utf8)); }

// A configuration in which every field differs from the window's initial one.
TrackerFields Configured() {
  TrackerFields f;
  f.phone = Cp1251("+79125553311");
  f.pin = Cp1251("0000");
  f.ussd = Cp1251("#105#");
  f.apn = Cp1251("apn.example");
  f.apn_user = Bytes("пользователь");
  f.apn_password = Bytes("пароль");
  // Index 1 of each input-source list; AppliedFieldsReadBackTheSame checks that InputBox1 then
  // shows "Питание (+)".
  f.input1_trigger = 1;
  f.input2_trigger = 1;
  f.input1_gprs = true;
  f.input2_gprs = true;
  f.input1_sms = true;
  f.input2_sms = true;
  f.input1_phone = Cp1251("9125550001");
  f.input2_phone = Cp1251("9125550002");
  f.analog_period = Cp1251("60");
  f.counter_period = Cp1251("120");
  f.input1_mode = InputMode::kPeriodic;
  f.input2_mode = InputMode::kCumulative;
  f.server_password = Bytes("ключ");
  f.server_address = Cp1251("198.51.100.7");
  f.server_port = Cp1251("5000");
  f.write_method = 0;
  f.recording_period = Cp1251("30");
  f.sending_period = Cp1251("600");
  f.battery_phone = Cp1251("5553311");
  f.skip_reading = true;
  f.answer_phone1 = Cp1251("111");
  f.answer_phone2 = Cp1251("222");
  f.serial_number = Cp1251("00042");
  return f;
}

// Every declared setting is shown by one control of the window, and each control shows one.
TEST_F(FormFixture, EverySettingHasAControlOfItsOwn) {
  // shown counts how many controls claim each setting, controls collects the distinct widgets, and
  // rows counts widgets as listed; a widget used twice makes the set smaller than rows.
  std::map<pelicon::config::SettingId, int> shown;
  std::set<const QWidget*> controls;
  int rows = 0;
  for (const pelicon::app::FieldControl& row : pelicon::app::FieldControls(*form)) {
    if (const auto* one = std::get_if<pelicon::app::SettingControl>(&row)) {
      ++shown[one->setting];
      controls.insert(one->control);
      ++rows;
    } else {
      // A mode group is three radio buttons that carry two flag settings, so it adds three widgets
      // but counts only the cumulative and periodic flags.
      const auto& group = std::get<pelicon::app::ModeButtons>(row);
      ++shown[group.cumulative_flag];
      ++shown[group.periodic_flag];
      controls.insert({group.normal, group.cumulative, group.periodic});
      rows += 3;
    }
  }
  // operator[] inserts 0 for a setting that no control claimed, so a missing control fails as 0
  // and a doubled one as 2.
  for (const pelicon::config::SettingDecl& setting : pelicon::config::kSettings) {
    EXPECT_EQ(shown[setting.id], 1) << setting.name;
  }
  EXPECT_EQ(static_cast<int>(controls.size()), rows);
  // A null control would still enter the set and pass the size check, so it is tested on its own.
  EXPECT_EQ(controls.count(nullptr), 0u);
}

TEST_F(FormFixture, FieldsOfAFreshWindow) {
  // Apart from these five fields, a fresh window reads as a default-constructed TrackerFields.
  const TrackerFields f = form->ReadFields();
  TrackerFields expected;
  expected.analog_period = Cp1251("3600");
  expected.counter_period = Cp1251("3600");
  expected.server_address = Cp1251("192.0.2.10");
  expected.server_port = Cp1251("2225");
  expected.serial_number = Cp1251("-----");
  EXPECT_EQ(f, expected);
}

TEST_F(FormFixture, AppliedFieldsReadBackTheSame) {
  const TrackerFields configured = Configured();
  // A round trip through the controls: Cyrillic text is decoded for display, and list fields
  // become entries chosen by index.
  form->ApplyFields(configured);
  EXPECT_EQ(form->ReadFields(), configured);
  EXPECT_EQ(form->User->text(), QString::fromUtf8("пользователь"));
  EXPECT_EQ(form->InputBox1->currentText(), QString::fromUtf8("Питание (+)"));
  EXPECT_EQ(form->WriteMethod->currentText(), QString::fromUtf8("Запись по времени"));
  EXPECT_TRUE(form->TempBox1->isChecked());
  EXPECT_TRUE(form->CheckBox2->isChecked());
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00042"));
}

TEST_F(FormFixture, ApplyingWritesOnlyWhatDiffers) {
  form->ApplyFields(Configured());
  form->OperatorList->setCurrentIndex(0);
  // The edit boxes of the window, not the text fields of its lists.
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
    // Skips line edits owned by a combo box, because their text follows the list's selection
    // rather than a field.
    if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;
    spies.push_back(std::make_unique<QSignalSpy>(edit, &QLineEdit::textChanged));
  }
  QSignalSpy operator_spy(form->OperatorList, &QComboBox::currentIndexChanged);

  // Same fields again: no edit may emit textChanged and the operator choice may not move.
  form->ApplyFields(Configured());
  for (const auto& spy : spies) EXPECT_EQ(spy->count(), 0);
  EXPECT_EQ(operator_spy.count(), 0);

  // A configuration read from a tracker that changes User switches the operator to "Другой".
  TrackerFields changed = Configured();
  changed.apn_user = Cp1251("other");
  form->ApplyFields(changed);
  int changes = 0;
  // Exactly one signal across all edits: only User changed, and its change alone moves
  // OperatorList to entry 4.
  for (const auto& spy : spies) changes += static_cast<int>(spy->count());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(form->OperatorList->currentIndex(), 4);
}

TEST_F(FormFixture, InputModesIncludingNone) {
  // kNone appears at both ends, so the 25 nested passes, each starting from what the previous one
  // left, also go from every mode into kNone and back out of it.
  const InputMode modes[] = {InputMode::kNone, InputMode::kNormal, InputMode::kCumulative,
                             InputMode::kPeriodic, InputMode::kNone};
  for (InputMode one : modes) {
    for (InputMode two : modes) {
      // Starts from the window's current fields so that only the two modes vary.
      TrackerFields f = form->ReadFields();
      f.input1_mode = one;
      f.input2_mode = two;
      form->ApplyFields(f);
      const TrackerFields read = form->ReadFields();
      EXPECT_EQ(read.input1_mode, one);
      EXPECT_EQ(read.input2_mode, two);
    }
  }
  // After the program left no mode checked, the buttons are exclusive again.
  TrackerFields f = form->ReadFields();
  f.input2_mode = InputMode::kNone;
  form->ApplyFields(f);
  // Checking TempBox2 after CheckBox2 must uncheck CheckBox2, which holds only while the group is
  // exclusive.
  form->CheckBox2->setChecked(true);
  form->TempBox2->setChecked(true);
  EXPECT_FALSE(form->CheckBox2->isChecked());
  EXPECT_TRUE(form->CheckBox2->autoExclusive());
}

TEST_F(FormFixture, ListEntriesOutsideTheListsReadAsNone) {
  TrackerFields f = form->ReadFields();
  // -1 is outside both lists: the list shows no entry and reads back -1 instead of being clamped.
  f.input2_trigger = -1;
  f.write_method = -1;
  form->ApplyFields(f);
  EXPECT_EQ(form->InputBox2->currentText(), QString());
  EXPECT_EQ(form->ReadFields().input2_trigger, -1);
  EXPECT_EQ(form->ReadFields().write_method, -1);
}

// The input-source and write-method lists pick from their entries only: what they show is what is
// sent, and a read replaces it.
TEST_F(FormFixture, ListsOfFixedEntriesTakeNoTypedText) {
  // Key events reach a list only when the window is shown and the list can take focus.
  ShowAndSettle();
  for (QComboBox* list : {form->InputBox1, form->InputBox2, form->WriteMethod}) {
    SCOPED_TRACE(list->objectName().toStdString());
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->lineEdit(), nullptr);
    list->setFocus();
    const int before = list->currentIndex();
    // The typed keys must not select any entry by keyboard search or add text, so the index and
    // shown text stay as before.
    QTest::keyClicks(list, QStringLiteral("xyz?"));
    EXPECT_EQ(list->currentIndex(), before);
    EXPECT_EQ(list->currentText(), list->itemText(before));
  }
  // Keys move between the entries, and the choice is what the fields read.
  form->WriteMethod->setFocus();
  // Moving up lands on entry 0, which also relabels the recording period to seconds.
  QTest::keyClick(form->WriteMethod, Qt::Key_Up);
  EXPECT_EQ(form->WriteMethod->currentIndex(), 0);
  EXPECT_EQ(form->ReadFields().write_method, 0);
  EXPECT_EQ(form->Label17->text(), QString::fromUtf8("Период записи (сек):"));
}

}  // namespace
