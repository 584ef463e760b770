// The window as a technician sees it all day: its own light colours on a dark desktop, long
// database paths, which tracker the fields belong to, why the write button is disabled, and the
// first start without a database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/elided_caption.h"
#include "app/file_names.h"
#include "window/form_fixture.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The contrast ratio of two colours (1 to 21), as the web's accessibility guidelines define it.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
  QPalette dark(QColor(230, 230, 230), QColor(53, 53, 53));
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Link, QColor(120, 170, 255));
  return dark;
}

class DarkDesktop : public FormFixture {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    FormFixture::SetUp();
  }
  void TearDown() override {
    form.reset();
    QApplication::setPalette(saved_);
  }

 private:
  QPalette saved_;
};

// The colour a label's text is drawn in, over the colour behind it (its own background where it
// paints one, else the nearest parent's that does).
void ExpectReadable(QWidget* widget, double least) {
  const QColor text = widget->palette().color(widget->foregroundRole());
  QWidget* behind = widget;
  while (behind->parentWidget() && !behind->autoFillBackground()) behind = behind->parentWidget();
  const QColor back = behind->palette().color(behind->backgroundRole());
  EXPECT_GE(Contrast(text, back), least)
      << widget->objectName().toStdString() << " " << text.name().toStdString() << " on "
      << back.name().toStdString();
}

TEST_F(DarkDesktop, TheWindowKeepsItsOwnLightColours) {
  ShowAndSettle();
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(240, 240, 240));
  EXPECT_EQ(form->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_EQ(form->Apn->palette().color(QPalette::Base), QColor(255, 255, 255));
  EXPECT_EQ(form->Panel2->palette().color(QPalette::Window), QColor(255, 255, 255));
  // The specified colours stay as designed, and read on what is behind them.
  EXPECT_EQ(form->Label24->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  for (QWidget* label : std::initializer_list<QWidget*>{form->Label24, form->Label14, form->Label19,
                                                        form->Label28, form->Label35, form->Label15,
                                                        form->CommandInfo, form->Link}) {
    ExpectReadable(label, 3.4);  // pure red on the button face is 3.5; everything else more
  }
  ExpectReadable(form->GroupBox3, 4.5);
  for (QLineEdit* edit : {form->Apn, form->AkkNumber, form->TelUp1, form->PIN}) {
    const QColor text = edit->palette().color(QPalette::Text);
    EXPECT_GE(Contrast(text, edit->palette().color(QPalette::Base)), 3.9)
        << edit->objectName().toStdString();
  }
  // A failure in red and a success in black, on the window's own face.
  form->CommandInfo->setText(U("Ошибка чтения версии устройства"));
  ExpectReadable(form->CommandInfo, 3.4);
}

TEST_F(FormFixture, LongDatabasePathsLoseTheirMiddleAndShowWholeAsATooltip) {
  // A 339-byte path of Cyrillic folders.
  QString path = folder.path();
  while (path.toUtf8().size() < 300) path += U("/Папка с базами приборов");
  QDir().mkpath(path);
  path += U("/Автобусы парка номер три.qvt");
  ASSERT_GE(path.toUtf8().size(), 339);
  dialogs.open_answers = {path};
  ShowAndSettle();  // no database remembered: the dialog names one, a new database
  ASSERT_EQ(form->DbName.LastDbPath(), path);
  form->ButtonTogClick();

  const QString name = U("Автобусы парка номер три.qvt");
  struct Caption {
    QWidget* control;
    QString text, prefix, whole;
  };
  const Caption captions[] = {
      {form->OpenLast, form->OpenLast->text(), U("Открыть: "), name},
      {form->Save, form->Save->text(), U("Сохранить "), name},
      {form->DbFileName, form->DbFileName->text(), QString(), name},
      {form->FullFileName, form->FullFileName->text(), QString(), path},
  };
  for (const Caption& c : captions) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    EXPECT_EQ(c.control->toolTip(), path);
    EXPECT_TRUE(c.text.startsWith(c.prefix));
    EXPECT_TRUE(c.text.contains(QChar(0x2026)));  // "…"
    // The start and the end of the name are there: the middle gave way.
    const QString shown = c.text.mid(c.prefix.size());
    EXPECT_TRUE(c.whole.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
    EXPECT_TRUE(c.whole.endsWith(shown.mid(shown.indexOf(QChar(0x2026)) + 1)));
    EXPECT_TRUE(shown.endsWith(U(".qvt")));
    EXPECT_LE(c.control->fontMetrics().horizontalAdvance(c.text),
              pelicon::app::CaptionRoom(c.control));
  }

  // A short name is shown whole.
  dialogs.open_answers = {folder.filePath(QStringLiteral("cars.qvt"))};
  form->Open->click();
  EXPECT_EQ(form->OpenLast->text(), U("Открыть: cars.qvt"));
  EXPECT_EQ(form->Save->text(), U("Сохранить cars.qvt"));
  EXPECT_EQ(form->FullFileName->text(), folder.filePath(QStringLiteral("cars.qvt")));
  EXPECT_EQ(form->OpenLast->toolTip(), folder.filePath(QStringLiteral("cars.qvt")));
}

class TrackerState : public FormFixture {
 protected:
  void Start() {
    dialogs.open_answers = {folder.filePath(QStringLiteral("cars.qvt"))};
    ShowAndSettle();
  }
  void ChangeDevices() {
    form->PostDeviceChange();
    QCoreApplication::processEvents();
    WaitForDevice();
  }
};

TEST_F(TrackerState, TheFirmwareIsShownAndAnUnpluggedTrackerLeavesFieldsOfNone) {
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  Start();
  EXPECT_EQ(form->SerNum->toolTip(), U("RIZE-3.6g, версия 3.6"));
  EXPECT_EQ(form->FieldsSerial, 42);

  bus.Unplug("00042");
  ChangeDevices();
  EXPECT_EQ(form->SerNum->text(), U("-----"));
  EXPECT_EQ(form->CommandInfo->text(),
            U("Прибор 00042 отключён: значения в полях не относятся ни к одному подключённому "
              "прибору"));
  EXPECT_EQ(form->SerNum->toolTip(),
            U("Прибор не подключён. Значения в полях считаны из прибора 00042 и не относятся ни к "
              "одному подключённому прибору."));
  EXPECT_FALSE(form->Button5->isEnabled());

  // Another tracker, not read: the fields are still the first one's, and it says so.
  form->UnReadBox->setChecked(true);
  bus.Plug({"00107", "Quorvanta", "REDA-3.3g", true});
  ChangeDevices();
  EXPECT_EQ(form->SerNum->text(), U("00107"));
  EXPECT_EQ(form->SerNum->toolTip(),
            U("REDA-3.3g, версия 3.3. Значения в полях считаны из прибора 00042."));

  // Read, the fields are its own.
  bus.Unplug("00107");
  ChangeDevices();
  form->UnReadBox->setChecked(false);
  bus.Plug({"00107", "Quorvanta", "REDA-3.3g", true});
  ChangeDevices();
  EXPECT_EQ(form->SerNum->toolTip(), U("REDA-3.3g, версия 3.3"));
  EXPECT_EQ(form->FieldsSerial, 107);
}

TEST_F(TrackerState, TheDisabledWriteButtonSaysWhy) {
  Start();
  EXPECT_FALSE(form->Button5->isEnabled());
  EXPECT_EQ(form->Button5->toolTip(),
            U("Запись недоступна: прибор не подключён; PIN-код должен состоять из 4 цифр; не "
              "введён пароль сервера"));

  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  ChangeDevices();
  ASSERT_TRUE(form->Button5->isEnabled());
  EXPECT_EQ(form->Button5->toolTip(), QString());

  // The user empties the server password: the button and the status line say why.
  form->activateWindow();
  form->PageControl1->setCurrentIndex(2);
  form->Edit6->setFocus();
  form->Edit6->selectAll();
  QTest::keyClick(form->Edit6, Qt::Key_Delete);
  EXPECT_FALSE(form->Button5->isEnabled());
  EXPECT_EQ(form->Button5->toolTip(), U("Запись недоступна: не введён пароль сервера"));
  EXPECT_EQ(form->CommandInfo->text(), form->Button5->toolTip());

  QTest::keyClicks(form->Edit6, QStringLiteral("pw"));
  EXPECT_TRUE(form->Button5->isEnabled());
  form->PageControl1->setCurrentIndex(0);
  form->PIN->setFocus();
  QTest::keyClick(form->PIN, Qt::Key_Backspace);
  EXPECT_FALSE(form->Button5->isEnabled());
  EXPECT_EQ(form->CommandInfo->text(), U("Запись недоступна: PIN-код должен состоять из 4 цифр"));
}

TEST_F(FormFixture, TheFirstStartAsksForTheDatabaseOverTheShownWindow) {
  bool window_on_screen = false;
  dialogs.on_open = [&] {
    window_on_screen = form->windowHandle() && form->windowHandle()->isVisible();
  };
  ShowAndSettle();
  EXPECT_TRUE(window_on_screen);
  EXPECT_EQ(dialogs.open_starts, QStringList{pelicon::app::DocumentsFolder()});
}

}  // namespace
