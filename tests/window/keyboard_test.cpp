// The window at the keyboard: Tab follows the screen on the visible page, the page keys turn the
// pages, buttons have mnemonics, and Enter presses buttons but does nothing in a field.

#include "app/keyboard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <set>

#include "window/form_fixture.h"

namespace {

class KeyboardTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    dialogs.open_answers = {folder.filePath(QStringLiteral("cars.qvt"))};
    ShowAndSettle();
    QApplication::setActiveWindow(form.get());
  }

  QWidget* Focused() const { return QApplication::focusWidget(); }

  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused() ? Focused() : form.get(), static_cast<Qt::Key>(key), modifiers);
  }

  // The controls Tab reaches from the first field of the shown page, once round.
  QList<QWidget*> TabRound() {
    QList<QWidget*> visited;
    for (int i = 0; i < 200; ++i) {
      QWidget* focused = Focused();
      if (!visited.isEmpty() && focused == visited.front()) break;
      visited.push_back(focused);
      Press(Qt::Key_Tab);
    }
    return visited;
  }

  QRect Place(const QWidget* w) const {
    return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size());
  }
};

// Each control follows the one before it on the screen: in a lower row, or further right in its
// row.
void ExpectScreenOrder(const QList<QWidget*>& controls, const QWidget* form) {
  for (qsizetype i = 1; i < controls.size(); ++i) {
    const QRect a(controls[i - 1]->mapTo(form, QPoint(0, 0)), controls[i - 1]->size());
    const QRect b(controls[i]->mapTo(form, QPoint(0, 0)), controls[i]->size());
    const bool same_row = std::abs(a.center().y() - b.center().y()) <= 10;
    EXPECT_TRUE(same_row ? a.x() < b.x() : a.center().y() < b.center().y())
        << controls[i - 1]->objectName().toStdString() << " before "
        << controls[i]->objectName().toStdString();
  }
}

TEST_F(KeyboardTest, TabFollowsTheScreenOnTheVisiblePage) {
  // The write button enabled, so that Tab reaches it.
  form->PIN->setText(QStringLiteral("1234"));
  form->Edit6->setText(QStringLiteral("pw"));
  ASSERT_TRUE(form->Button5->isEnabled());
  for (int page = 0; page < form->PageControl1->count(); ++page) {
    SCOPED_TRACE(page);
    form->PageControl1->setCurrentIndex(page);
    const QList<QWidget*> order = pelicon::app::TabOrder(form.get(), form->PageControl1);
    QWidget* first = nullptr;
    for (QWidget* w : order) {
      if (w->isVisible() && w->isEnabled()) {
        first = w;
        break;
      }
    }
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> round = TabRound();
    QList<QWidget*> fields, below;
    for (QWidget* w : round) {
      EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
      (form->PageControl1->isAncestorOf(w) ? fields : below).push_back(w);
    }
    // Fields first, then the rest: the write button, then the database file buttons.
    EXPECT_FALSE(fields.isEmpty());
    EXPECT_EQ(round.mid(0, fields.size()), fields);
    ExpectScreenOrder(fields, form.get());
    ASSERT_GE(below.size(), 6);
    EXPECT_EQ(below[0], form->Button5);
    ExpectScreenOrder(below, form.get());
    EXPECT_EQ(below.back(), form->Save);
    // The folded database area and the page buttons are never reached.
    EXPECT_FALSE(round.contains(form->List));
    EXPECT_FALSE(round.contains(form->PageControl1->TabButton(page)));
  }
  // Unfolded, the list and its button come last.
  form->ButtonTogClick();
  form->Button5->setFocus(Qt::TabFocusReason);
  const QList<QWidget*> round = TabRound();
  const qsizetype save = round.indexOf(form->Save);
  ASSERT_GE(save, 0);
  ASSERT_GE(round.size(), save + 3);
  EXPECT_EQ(round[save + 1], form->List);
  EXPECT_EQ(round[save + 2], form->Delete);
}

TEST_F(KeyboardTest, PageKeysTurnThePagesAndTheFocusFollows) {
  form->TelNum->setFocus(Qt::TabFocusReason);
  const int last = form->PageControl1->count() - 1;
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    int page;
  } steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_PageDown, Qt::ControlModifier, 2},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
      {Qt::Key_PageUp, Qt::ControlModifier, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, last},
      {Qt::Key_Tab, Qt::ControlModifier, 0},
  };
  for (const auto& step : steps) {
    Press(step.key, step.modifiers);
    EXPECT_EQ(form->PageControl1->currentIndex(), step.page);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(form->PageControl1->widget(step.page)->isAncestorOf(Focused()))
        << Focused()->objectName().toStdString();
  }
  // The fields keep what they hold.
  EXPECT_TRUE(form->TelNum->text().isEmpty());
}

TEST_F(KeyboardTest, ButtonsHaveMnemonicsOfTheirOwn) {
  std::set<QString> keys;
  for (QPushButton* button : {form->Button5, form->Open, form->SaveAs, form->Delete}) {
    const QKeySequence mnemonic = button->shortcut();
    EXPECT_FALSE(mnemonic.isEmpty()) << button->objectName().toStdString();
    EXPECT_TRUE(keys.insert(mnemonic.toString()).second) << button->objectName().toStdString();
  }
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonAndDoesNothingInAField) {
  form->OperatorList->setCurrentIndex(2);
  form->OperatorListChange();
  const pelicon::config::TrackerFields before = form->ReadFields();
  const QString status = form->CommandInfo->text();
  for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
    if (!edit->isVisible()) continue;
    edit->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter);
  }
  EXPECT_TRUE(form->ReadFields() == before);
  EXPECT_EQ(form->OperatorList->currentIndex(), 2);
  EXPECT_EQ(form->CommandInfo->text(), status);
  EXPECT_EQ(dialogs.open_starts.size(), 1);

  dialogs.open_answers = {QString()};  // cancelled
  form->Open->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Return);
  EXPECT_EQ(dialogs.open_starts.size(), 2);
}

}  // namespace
