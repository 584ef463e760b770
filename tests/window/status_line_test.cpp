// The status line shows every message whole in its fixed size.

#include <gtest/gtest.h>

#include "app/status_label.h"
#include "window/form_fixture.h"

namespace {

TEST_F(FormFixture, TheStatusLineShowsLongMessagesWhole) {
  struct Case {
    const char* text;
    int point_size;  // 0: the form's 21 px
  };
  const Case cases[] = {
      {"Данные успешно считаны из устройства", 0},
      {"Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\"", 12},
      {"Ошибка чтения периода записи аналоговых входов", 0},
      {"Поле \"Точка доступа (APN)\" содержит недопустимый символ «$». Ничего не записано в "
       "устройство",
       0},
  };
  auto* status = qobject_cast<pelicon::app::StatusLabel*>(form->CommandInfo);
  ASSERT_NE(status, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QFont font = status->font();
    if (c.point_size) font.setPointSize(c.point_size);
    status->setFont(font);
    status->setText(QString::fromUtf8(c.text));
    const auto fit = status->FitText();
    EXPECT_LE(fit.lines * fit.line_spacing, status->contentsRect().height());
    EXPECT_GE(fit.pixel_size, 9);
  }
  // A message that fits keeps its size and its natural spacing.
  status->setFont(form->font());
  QFont font = status->font();
  font.setPixelSize(21);
  status->setFont(font);
  status->setText(QStringLiteral("Файл cars.qvt открыт"));
  EXPECT_EQ(status->FitText().pixel_size, 21);
  EXPECT_EQ(status->FitText().lines, 1);
  // A device operation's progress is a line of its own under the message, not part of its text.
  status->SetProgress(QStringLiteral("Чтение: шаг 2"));
  EXPECT_EQ(status->FitText().lines, 2);
  EXPECT_EQ(status->text(), QStringLiteral("Файл cars.qvt открыт"));
  status->SetProgress({});
  EXPECT_EQ(status->FitText().lines, 1);
}

}  // namespace
