// The real question boxes: Russian buttons, and the answer each button gives.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/services.h"

namespace {

using pelicon::app::UnsavedChoice;

// Answers the message box that is about to open: presses the button with the caption `button`
// (Escape when it is empty), after noting the captions of all its buttons.
void AnswerNextBox(const QString& button, QStringList* captions) {
  // The zero-delay timer only fires once the event loop runs, which happens inside the modal box's
  // own loop while the dialog call below is waiting, so this must be set up before that call; an
  // ASSERT failure here ends only the lambda, not the test.
  QTimer::singleShot(0, [button, captions] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Captions are recorded before answering, including when the answer is Escape, so every case
    // can check the full set of buttons.
    for (QAbstractButton* b : box->buttons()) captions->push_back(b->text());
    if (button.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    // Every button whose caption matches is clicked; the first click closes the box.
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == button) b->click();
    }
  });
}

// An empty button caption in the tables stands for Escape, which must give the same answer as the
// cancelling or negative button.
TEST(DialogsTest, TheQuestionsAnswerWithTheirRussianButtons) {
  QWidget parent;
  const std::unique_ptr<pelicon::app::Dialogs> dialogs = pelicon::app::MakeWidgetDialogs(&parent);
  const QString save = QStringLiteral("Сохранить"), discard = QStringLiteral("Не сохранять"),
                cancel = QStringLiteral("Отмена");
  const struct {
    QString button;
    UnsavedChoice choice;
  } unsaved[] = {{save, UnsavedChoice::kSave},
                 {discard, UnsavedChoice::kDiscard},
                 {cancel, UnsavedChoice::kCancel},
                 {QString(), UnsavedChoice::kCancel}};
  // Each case opens a fresh box and collects its captions into its own list.
  for (const auto& c : unsaved) {
    QStringList captions;
    AnswerNextBox(c.button, &captions);
    EXPECT_EQ(dialogs->AskUnsavedChanges(QStringLiteral("?")), c.choice) << c.button.toStdString();
    // Sorting removes any dependence on the order the buttons are laid out in. By Unicode the
    // captions sort as "Не сохранять" (Н), "Отмена" (О), "Сохранить" (С), which is the expected
    // list.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{discard, cancel, save}));
  }

  const struct {
    QString button;
    bool yes;
  } questions[] = {{QStringLiteral("Да"), true}, {QStringLiteral("Нет"), false}, {QString(), false}};
  for (const auto& c : questions) {
    QStringList captions;
    AnswerNextBox(c.button, &captions);
    EXPECT_EQ(dialogs->Question(QStringLiteral("?")), c.yes) << c.button.toStdString();
    // Both boxes append to the same list, so it ends with four captions, in button order and
    // unsorted.
    AnswerNextBox(c.button, &captions);
    EXPECT_EQ(dialogs->ConfirmReplace(QStringLiteral("/a.qvt")), c.yes) << c.button.toStdString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"),
                                     QStringLiteral("Да"), QStringLiteral("Нет")}));
  }
}

}  // namespace
