// The window as the form resource builds it: every control with its kind, caption, limit,
// appearance and place; the tabs; nothing clipped and nothing overlapping.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>
#include <string>

#include "app/field_guards.h"
#include "app/page_control.h"
#include "sim/faults.h"
#include "window/caption_fits.h"
#include "window/device_work_fixture.h"

namespace {

// Edits whose table row gives no limit keep this default, so an edit that the window never limits
// compares equal to the table.
constexpr int kNoLimit = 32767;  // QLineEdit's own maximum

// kCombo: a drop-down list that also takes typing; kPick: one that only picks from its entries.
enum class Kind { kLabel, kPanel, kButton, kEdit, kCombo, kPick, kCheck, kRadio, kGroup, kList, kPage, kPages };

// One row of the control table. The name is matched against the object names of all the window's
// descendants. The kind decides both the class check in IsKind and how ContentOf reads the content
// back.
struct Control {
  const char* name;
  Kind kind;
  // Caption, initial text, group title, page title, or the combo box's items joined by "|"
  // with the current one marked by a leading "*".
  const char* content;
  // Compared only for rows of kind kEdit; every other row keeps the default and its value is
  // ignored.
  int limit = kNoLimit;  // edits only
};

// Every control of the window.
const Control kControls[] = {
    {"Label24", Kind::kLabel, "Серийный номер прибора"},
    {"SerNum", Kind::kPanel, "-----"},
    {"PageControl1", Kind::kPages, ""},
    {"Button1", Kind::kButton, "&Считать"},
    {"Button5", Kind::kButton, "&Установить"},
    {"ButtonCancel", Kind::kButton, "Отм&ена"},
    {"Label2", Kind::kLabel, "Файл с настройками:"},
    {"DbFileName", Kind::kLabel, "..."},
    {"ButtonTog", Kind::kButton, ">>"},
    {"Open", Kind::kButton, "&Открыть..."},
    {"OpenLast", Kind::kButton, "Открыть: ..."},
    {"SaveAs", Kind::kButton, "Сохранить &как..."},
    {"Save", Kind::kButton, "Сохранить ..."},
    {"CommandInfo", Kind::kLabel, ""},
    {"Link", Kind::kLabel, "www.quorvanta.example"},
    {"List", Kind::kList, ""},
    {"FullFileName", Kind::kLabel, "-"},
    {"Label22", Kind::kLabel, "Выбранный серийный номер:"},
    {"SerNumPanel", Kind::kPanel, "-----"},
    {"Delete", Kind::kButton, "Уд&алить"},
    // Tab 1.
    {"TabSheet1", Kind::kPage, "Настройки  GSM/GPRS"},
    {"Panel2", Kind::kPanel, ""},
    {"TelNumLabel", Kind::kLabel, "Номер телефона"},
    {"TelNum", Kind::kEdit, "", 20},
    {"PINLabel", Kind::kLabel, "PIN - код "},
    {"PIN", Kind::kEdit, "", 4},
    {"USSDLabel", Kind::kLabel, "USSD"},
    {"USSD", Kind::kEdit, ""},
    {"Label11", Kind::kLabel, "Оператор"},
    {"OperatorList", Kind::kCombo, "МТС|Билайн|Мегафон|U-tel|*Другой"},
    {"GroupBox3", Kind::kGroup, "Настройки GPRS"},
    {"ApnLabel", Kind::kLabel, "Точка доступа (APN)"},
    {"Apn", Kind::kEdit, "", 50},
    {"UserLabel", Kind::kLabel, "Имя пользователя (User)"},
    {"User", Kind::kEdit, "", 30},
    {"PasswordLabel", Kind::kLabel, "Пароль (Password)"},
    {"Password", Kind::kEdit, "", 30},
    {"Label15", Kind::kLabel,
     "Настройки GPRS и USSD можно выбирать из уже предустановленных путём выбора поля \"Оператор\""},
    {"Label16", Kind::kLabel, "Внимание! Неправильно введённый PIN - код приведёт к блокировке сим-карты!"},
    // Tab 2.
    {"TabSheet2", Kind::kPage, "Настройки входов"},
    {"Panel1", Kind::kPanel, ""},
    {"Label8", Kind::kLabel, "Вх"},
    {"Label6", Kind::kLabel, "1"},
    {"Label7", Kind::kLabel, "2"},
    {"Label3", Kind::kLabel, "Состояние срабатывания"},
    {"Label5", Kind::kLabel, "Отсылать по"},
    {"Label9", Kind::kLabel, "GPRS"},
    {"Label10", Kind::kLabel, "SMS"},
    {"Label4", Kind::kLabel, "Номер телефона"},
    {"InputBox1", Kind::kPick, "*Масса (-)|Питание (+)"},
    {"InputBox2", Kind::kPick, "*Масса (-)|Питание (+)"},
    {"GPRS1", Kind::kCheck, ""},
    {"GPRS2", Kind::kCheck, ""},
    {"SMS1", Kind::kCheck, ""},
    {"SMS2", Kind::kCheck, ""},
    {"TelNum1", Kind::kEdit, "", 20},
    {"TelNum2", Kind::kEdit, "", 20},
    {"Label12", Kind::kLabel, "Период опроса аналоговых входов, с"},
    {"AnalogTime", Kind::kEdit, "3600"},
    {"Label27", Kind::kLabel, "Период записи показаний счётчиков, с"},
    {"CounterTime", Kind::kEdit, "3600"},
    {"Label14", Kind::kLabel, "Использовать цифровые входы как:"},
    {"Label30", Kind::kLabel, "Входы:       Первый        Второй"},
    {"Label32", Kind::kLabel, "Обычный вход"},
    {"Label33", Kind::kLabel, "Накопительный счётчик"},
    {"Label34", Kind::kLabel, "Периодический счётчик"},
    {"Panel6", Kind::kPanel, ""},
    {"RadioButton1", Kind::kRadio, "*"},
    {"CheckBox1", Kind::kRadio, ""},
    {"TempBox1", Kind::kRadio, ""},
    {"Panel7", Kind::kPanel, ""},
    {"RadioButton4", Kind::kRadio, "*"},
    {"CheckBox2", Kind::kRadio, ""},
    {"TempBox2", Kind::kRadio, ""},
    // Tab 3.
    {"TabSheet3", Kind::kPage, "Настройки сервера"},
    {"Panel4", Kind::kPanel, ""},
    {"Label26", Kind::kLabel, "Пароль:"},
    {"Edit6", Kind::kEdit, "", 8},
    {"ipLabel", Kind::kLabel, "IP"},
    {"ip", Kind::kEdit, "192.0.2.10"},
    {"portLabel", Kind::kLabel, "Порт"},
    {"port", Kind::kEdit, "2225"},
    {"Label23", Kind::kLabel,
     "Необходимо ввести IP-адрес и порт того сервера, на который будут передаваться данные о маршруте "
     "транспортного средства."},
    {"Label25", Kind::kLabel,
     "Пароль необходим для защиты данных на сервере: не зная его, диспетчерская программа не сможет "
     "забирать данные с сервера. Пароль должен состоять из не более 8 печатных символов. "},
    {"Label18", Kind::kLabel,
     "Этот же пароль необходим для управления устройством с помощью команд, передаваемых по SMS."},
    // Tab 4.
    {"TabSheet4", Kind::kPage, "Настройки устройства"},
    {"Panel3", Kind::kPanel, ""},
    {"Label19", Kind::kLabel, "Способ записи:"},
    {"WriteMethod", Kind::kPick, "Запись по времени|*Адаптивная запись"},
    {"Label17", Kind::kLabel, "Период записи (сек):"},
    {"Edit1", Kind::kEdit, "", 3},
    {"Label1", Kind::kLabel, "Период отсылки данных по GPRS (сек):"},
    {"Edit2", Kind::kEdit, "", 5},
    {"Label20", Kind::kLabel,
     "При способе записи \"по времени\" запись в память прибора производится через равные промежутки "
     "времени независимо от состояния входов и характера движения."},
    {"Label21", Kind::kLabel,
     "При адаптивном свособе записи прибор анализирует характер движения, состояния входов и  принимает "
     "решение, делать запись в память или нет. Таким образом экономится передаваемая информация."},
    {"LabelNDIST", Kind::kLabel,
     "Период записи - интервал времени, с которым в память прибора будут добавляться записи о текущем "
     "местоположении"},
    // Tab 5.
    {"TabSheet5", Kind::kPage, "Дополнительно"},
    {"Panel5", Kind::kPanel, ""},
    {"Label28", Kind::kLabel, "Отсылать информацию о разряде аккумулятора на телефон с помощью SMS"},
    {"Label31", Kind::kLabel, "Тел."},
    {"AkkNumber", Kind::kEdit, ""},
    {"Label29", Kind::kLabel,
     "При снижении напряжения резервного питания ниже 11В на указанный номер будет прислано "
     "соответствующее предупреждение"},
    {"UnReadBox", Kind::kCheck, "Не считывать настройки из устройства"},
    {"Label13", Kind::kLabel,
     "Применяется, когда необходимо в несколько устройств прошить одни и те же настройки"},
    // Tab 6.
    {"TabSheet6", Kind::kPage, "Голосовая связь"},
    {"Panel8", Kind::kPanel, ""},
    {"Label35", Kind::kLabel,
     "При входящем звонке с данных телефонных номеров прибор \"берёт трубку\" - отвечает на входящий "
     "звонок."},
    {"Label36", Kind::kLabel, "Тел."},
    {"TelUp1", Kind::kEdit, ""},
    {"Label38", Kind::kLabel, "Тел."},
    {"TelUp2", Kind::kEdit, ""},
    {"Label37", Kind::kLabel,
     "Телефонный номер следует вводить слитно, без префикса выхода на межгород. Примеры:"},
    {"Panel9", Kind::kPanel, "9125553311"},
    {"Panel10", Kind::kPanel, "5553311"},
};

// Turns the UTF-8 literals of the tables, most of them Cyrillic captions, into QString so they
// compare with the widgets' texts and names.
QString U(const char* text) { return QString::fromUtf8(text); }

// The control's content in the notation of the table.
QString ContentOf(QWidget* widget, Kind kind) {
  // Reads each widget back into the table's notation so one string comparison covers captions,
  // titles, checked state and list items. The casts follow the kind, so IsKind must agree with the
  // row for the read to reach the right class.
  switch (kind) {
    case Kind::kLabel:
      return qobject_cast<QLabel*>(widget)->text();
    case Kind::kPanel:
      // A panel that is a plain frame holding controls has no text of its own and reads as empty,
      // which matches the "" of such rows.
      if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
      return QString();
    case Kind::kButton:
    case Kind::kCheck:
      return qobject_cast<QAbstractButton*>(widget)->text();
    case Kind::kRadio: {
      auto* radio = qobject_cast<QRadioButton*>(widget);
      // A checked radio button with no caption reads as "*", which is how RadioButton1 and
      // RadioButton4 are written in the table; an unchecked one with no caption reads as "".
      return (radio->isChecked() ? QStringLiteral("*") : QString()) + radio->text();
    }
    case Kind::kEdit:
      return qobject_cast<QLineEdit*>(widget)->text();
    case Kind::kCombo:
    case Kind::kPick: {
      auto* combo = qobject_cast<QComboBox*>(widget);
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) {
        // For example, OperatorList with current index 4 reads as
        // "МТС|Билайн|Мегафон|U-tel|*Другой", and InputBox1 with index 0 reads as "*Масса
        // (-)|Питание (+)".
        items << (i == combo->currentIndex() ? QStringLiteral("*") : QString()) + combo->itemText(i);
      }
      return items.join(QLatin1Char('|'));
    }
    case Kind::kGroup:
      return qobject_cast<QGroupBox*>(widget)->title();
    case Kind::kPage:
      // A page's title is its window title; the tab test below also requires each tab button to
      // show this same text.
      return widget->windowTitle();
    case Kind::kList:
    // The list and the page control carry no text, so their rows hold "".
    case Kind::kPages:
      return QString();
  }
  return QString();
}

// Checks that the widget is of the class its row demands. The editable flag is what tells a typing
// combo box from a pick-only one.
bool IsKind(QWidget* widget, Kind kind) {
  switch (kind) {
    case Kind::kLabel:
      return qobject_cast<QLabel*>(widget) != nullptr;
    case Kind::kPanel:
      // A panel with a caption is a framed label; a panel holding controls is a plain frame.
      if (auto* label = qobject_cast<QLabel*>(widget)) return label->frameShape() != QFrame::NoFrame;
      // The comparison is on the exact meta-object, so a QFrame subclass such as a QLabel without
      // a frame does not pass as a container panel.
      return widget->metaObject() == &QFrame::staticMetaObject;
    case Kind::kButton:
      return qobject_cast<QPushButton*>(widget) != nullptr;
    case Kind::kEdit:
      return qobject_cast<QLineEdit*>(widget) != nullptr;
    case Kind::kCombo:
      return qobject_cast<QComboBox*>(widget) && qobject_cast<QComboBox*>(widget)->isEditable();
    case Kind::kPick:
      return qobject_cast<QComboBox*>(widget) && !qobject_cast<QComboBox*>(widget)->isEditable();
    case Kind::kCheck:
      return qobject_cast<QCheckBox*>(widget) != nullptr;
    case Kind::kRadio:
      return qobject_cast<QRadioButton*>(widget) != nullptr;
    case Kind::kGroup:
      return qobject_cast<QGroupBox*>(widget) != nullptr;
    case Kind::kList:
      return qobject_cast<QListView*>(widget) != nullptr;
    case Kind::kPage:
      // A page is recognised by its parent being the page control rather than by its own class, so
      // any widget placed directly in the page control counts.
      return qobject_cast<pelicon::app::PageControl*>(widget->parentWidget()) != nullptr;
    case Kind::kPages:
      return qobject_cast<pelicon::app::PageControl*>(widget) != nullptr;
  }
  return false;
}

// Checks every table row against the live window: name, class, content and typing limit.
TEST_F(FormFixture, EveryControlExistsWithItsKindContentAndLimit) {
  std::map<QString, std::vector<QWidget*>> by_name;
  // Groups every descendant by object name, so a name used twice is caught rather than hidden
  // behind findChild taking the first match.
  for (QWidget* widget : form->findChildren<QWidget*>()) by_name[widget->objectName()].push_back(widget);

  for (const Control& c : kControls) {
    // The trace names the row in any failure that follows.
    SCOPED_TRACE(c.name);
    const auto found = by_name.find(U(c.name));
    // An ASSERT inside the loop returns from the test, so the first missing or duplicated control
    // ends the check for all later rows.
    ASSERT_NE(found, by_name.end());
    ASSERT_EQ(found->second.size(), 1u);
    QWidget* widget = found->second.front();
    EXPECT_TRUE(IsKind(widget, c.kind)) << widget->metaObject()->className();
    EXPECT_EQ(ContentOf(widget, c.kind), U(c.content));
    if (c.kind == Kind::kEdit) {
      const int limit = pelicon::app::InsertGuard::TypingLimit(qobject_cast<QLineEdit*>(widget));
      // TypingLimit gives 0 when the edit has no limit, and that is mapped to 32767 to meet
      // kNoLimit. For example, USSD expects 32767 while PIN expects 4.
      EXPECT_EQ(limit == 0 ? 32767 : limit, c.limit);
    }
  }
}

// Each of these edits has a label named after it plus "Label", and that label has the edit as its
// buddy, so the label's mnemonic moves focus to the edit.
TEST_F(FormFixture, LabelledEditsNameTheirLabelsAfterThem) {
  for (const char* name : {"TelNum", "PIN", "USSD", "Apn", "User", "Password", "ip", "port"}) {
    auto* label = form->findChild<QLabel*>(U(name) + QStringLiteral("Label"));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->buddy(), form->findChild<QLineEdit*>(U(name))) << name;
  }
}

// The window has a fixed 292 by 565 size because its minimum and maximum are equal. It can be
// minimised but not maximised, it is centred on the primary screen's available area, and its font
// is 11 px.
TEST_F(FormFixture, WindowIsFixedCentredAndWithoutMaximise) {
  EXPECT_EQ(form->windowTitle(), U("Установка параметров GSM 1.6"));
  EXPECT_EQ(form->minimumSize(), QSize(292, 565));
  EXPECT_EQ(form->maximumSize(), QSize(292, 565));
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Allows two pixels of Manhattan distance for the rounding that halving sizes brings when
  // centring, such as the odd height of 565.
  EXPECT_LE((form->geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(form->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(form->font().pixelSize(), 11);
}

// A control's expected geometry in the coordinates of its parent.
struct Rect {
  const char* name;
  QRect rect;
};

// The places of the controls around the tabs, in the window's client area. The read and write
// buttons share the row under the tabs; while a device operation runs, "Отмена" takes their place.
const Rect kRects[] = {
    {"SerNum", {210, 5, 65, 25}},          {"PageControl1", {2, 32, 287, 345}},
    {"Button1", {8, 380, 89, 25}},         {"Button5", {104, 380, 177, 25}},
    {"ButtonCancel", {8, 380, 273, 25}},
    {"Label2", {8, 414, 137, 17}},
    {"DbFileName", {152, 416, 105, 15}},   {"ButtonTog", {264, 408, 25, 25}},
    {"Open", {8, 440, 89, 25}},            {"OpenLast", {104, 440, 185, 25}},
    {"SaveAs", {8, 472, 97, 25}},          {"Save", {112, 472, 177, 25}},
    {"CommandInfo", {8, 504, 281, 45}},    {"List", {296, 8, 497, 481}},
    {"FullFileName", {296, 496, 497, 17}}, {"Label22", {296, 522, 273, 33}},
    {"SerNumPanel", {576, 520, 97, 33}},   {"Delete", {680, 520, 113, 33}},
};

// Checks that every control outside the tabs sits exactly at its table rectangle.
TEST_F(FormFixture, ControlsAroundTheTabsTakeTheirPlaces) {
  for (const Rect& r : kRects) {
    auto* widget = form->findChild<QWidget*>(U(r.name));
    ASSERT_NE(widget, nullptr) << r.name;
    EXPECT_EQ(widget->geometry(), r.rect) << r.name;
  }
  // Only the position is fixed here, so the label's size may follow its text.
  EXPECT_EQ(form->Label24->pos(), QPoint(27, 8));
  // The web address is longer than the original one: the link keeps its top and right edge.
  EXPECT_EQ(form->Link->y(), 552);
  // QRect::right() is left plus width minus one, so a link ending where a 71-pixel control
  // starting at x 208 ends has its right edge at 278.
  EXPECT_EQ(form->Link->geometry().right(), 208 + 71 - 1);
  // A gap between the status line's last line and the link.
  EXPECT_GE(form->Link->y() - form->CommandInfo->geometry().bottom(), 3);
}

// The list and the controls that go with it must start at x 292 or more, the fixed width checked
// above, and end by x 799. They therefore sit wholly outside the 292-pixel window.
TEST_F(FormFixture, DatabaseAreaLiesBetweenTheTwoWidths) {
  for (QWidget* widget : {static_cast<QWidget*>(form->List), static_cast<QWidget*>(form->FullFileName),
                          static_cast<QWidget*>(form->Label22), static_cast<QWidget*>(form->SerNumPanel),
                          static_cast<QWidget*>(form->Delete)}) {
    EXPECT_GE(widget->geometry().left(), 292) << widget->objectName().toStdString();
    EXPECT_LE(widget->geometry().right(), 799) << widget->objectName().toStdString();
  }
}

// The expected font and text colour of one control.
struct Look {
  const char* name;
  int pixels;
  bool bold;
  QPalette::ColorRole role;  // the role that carries the colour of the text
  QColor color;              // invalid: the system colour
};

// Plain RGB values: for example, navy is (0, 0, 128) and maroon is (128, 0, 0).
const QColor kRed(255, 0, 0), kNavy(0, 0, 128), kBlue(0, 0, 255), kGreen(0, 128, 0), kMaroon(128, 0, 0);
// Labels and group boxes colour their text with WindowText and edits with Text; buttons use
// ButtonText in their rows.
constexpr auto kLabelText = QPalette::WindowText;
constexpr auto kEditText = QPalette::Text;

const Look kLooks[] = {
    {"Label24", 13, false, kLabelText, kRed},     {"SerNum", 16, true, kLabelText, kRed},
    {"Button5", 19, true, QPalette::ButtonText, kRed},
    {"Button1", 15, false, QPalette::ButtonText, {}},
    {"ButtonCancel", 15, true, QPalette::ButtonText, {}},
    {"Label2", 13, false, kLabelText, {}},        {"DbFileName", 11, false, kLabelText, {}},
    {"CommandInfo", 21, false, kLabelText, {}},   {"Label22", 20, false, kLabelText, {}},
    {"SerNumPanel", 21, false, kLabelText, {}},   {"Delete", 19, false, QPalette::ButtonText, {}},
    {"PIN", 15, false, kEditText, kRed},          {"PINLabel", 11, false, kLabelText, kRed},
    {"TelNum", 11, false, kEditText, {}},         {"GroupBox3", 13, false, kLabelText, kNavy},
    {"Apn", 13, false, kEditText, kNavy},         {"ApnLabel", 13, false, kLabelText, kNavy},
    {"User", 13, false, kEditText, kNavy},        {"UserLabel", 13, false, kLabelText, kNavy},
    {"Password", 13, false, kEditText, kNavy},    {"PasswordLabel", 13, false, kLabelText, kNavy},
    {"Label16", 11, false, kLabelText, kRed},     {"Label14", 11, false, kLabelText, kGreen},
    {"Label30", 11, false, kLabelText, kGreen},   {"Label32", 11, false, kLabelText, kGreen},
    {"Label33", 11, false, kLabelText, kGreen},   {"Label34", 11, false, kLabelText, kGreen},
    {"Label26", 15, true, kLabelText, kRed},      {"Label25", 11, false, kLabelText, kRed},
    {"Label19", 11, false, kLabelText, kBlue},    {"Label17", 11, false, kLabelText, kBlue},
    {"Label1", 11, false, kLabelText, kBlue},     {"Label28", 11, false, kLabelText, kMaroon},
    {"Label31", 11, false, kLabelText, kMaroon},  {"AkkNumber", 11, false, kEditText, kMaroon},
    {"Label29", 11, false, kLabelText, kMaroon},  {"UnReadBox", 11, false, kLabelText, kGreen},
    {"Label13", 11, false, kLabelText, kGreen},   {"Label35", 11, false, kLabelText, kGreen},
    {"Label36", 11, false, kLabelText, kGreen},   {"Label38", 11, false, kLabelText, kGreen},
    {"TelUp1", 11, false, kEditText, kGreen},     {"TelUp2", 11, false, kEditText, kGreen},
    {"Panel9", 13, true, kLabelText, kRed},       {"Panel10", 13, true, kLabelText, kRed},
};

// Checks every row's font pixel size, weight, family and text colour.
TEST_F(FormFixture, ControlsHaveTheirFontSizesAndColours) {
  const QPalette system = QApplication::palette();
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    auto* widget = form->findChild<QWidget*>(U(look.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->font().pixelSize(), look.pixels);
    EXPECT_EQ(widget->font().bold(), look.bold);
    EXPECT_EQ(widget->font().family(), QStringLiteral("MS Sans Serif"));
    // An invalid colour in a row means the control keeps the system colour of that role. For
    // example, Button1 must show the application palette's ButtonText.
    const QColor expected = look.color.isValid() ? look.color : system.color(look.role);
    // Reads the Active colour group, the one a focused window paints with.
    EXPECT_EQ(widget->palette().color(QPalette::Active, look.role), expected);
  }
}

// Counts the font changes that reach line edits while it lives.
class LineEditFontChanges final : public QObject {
 public:
  // A filter on the application object sees the events of every object, so edits made after this
  // point are counted from the moment they exist.
  LineEditFontChanges() { QCoreApplication::instance()->installEventFilter(this); }
  // Removing the filter in the destructor keeps the application from calling into a counter that
  // no longer exists.
  ~LineEditFontChanges() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FontChange && qobject_cast<QLineEdit*>(watched)) {
      // Counted per object name, so all changes to a field add up under one key.
      ++changes[watched->objectName().toStdString()];
    }
    // Returning false lets every event go on to its edit unchanged.
    return false;
  }
  std::map<std::string, int> changes;
};

// Checks that fields settle their font once, at construction, rather than changing it afterwards.
TEST_F(FormFixture, EachFieldIsLaidOutInTheFontItKeeps) {
  LineEditFontChanges seen;
  // The fixture's form was built in SetUp before the counter existed, so a second form is built
  // here for the counter to see from its start.
  MakeForm();
  // Only a field with a size of its own changes font once it is made (it is made in the font of
  // its panel); the others never do, however the form resource builds them. The application's
  // font, which a field lays out its empty text in first, is the form's only while it is built.
  EXPECT_EQ(seen.changes, (std::map<std::string, int>{{"PIN", 1}}));
  // After construction the application font is no longer the form's, so the form's font is set on
  // the form itself.
  EXPECT_NE(QApplication::font().family(), form->font().family());
}

// Each container panel must fill its background, because without autoFillBackground the palette
// colour would never be painted, and that colour must be the palette's Base.
TEST_F(FormFixture, PanelsShowTheWindowColour) {
  const QColor window = QApplication::palette().color(QPalette::Base);
  for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Panel7", "Panel8"}) {
    auto* panel = form->findChild<QFrame*>(U(name));
    ASSERT_NE(panel, nullptr) << name;
    EXPECT_TRUE(panel->autoFillBackground()) << name;
    EXPECT_EQ(panel->palette().color(panel->backgroundRole()), window) << name;
  }
}

// There are seven pages with the first current, and their tab buttons wrap into more than one row.
// No tab overlaps another, and every page lies below the lowest tab and reaches the control's
// bottom.
TEST_F(FormFixture, TabsAreButtonsInRowsOverThePages) {
  pelicon::app::PageControl* pages = form->PageControl1;
  ASSERT_EQ(pages->count(), 7);
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_GT(pages->TabRows(), 1);

  int lowest = 0;
  for (int i = 0; i < pages->count(); ++i) {
    QAbstractButton* button = pages->TabButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), pages->widget(i)->windowTitle());
    EXPECT_EQ(button->isChecked(), i == 0);
    EXPECT_TRUE(pages->rect().contains(button->geometry())) << i;
    // Each tab must be at least 8 px wider than its caption, which leaves room around the text.
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8) << i;
    // Each tab is compared with every earlier one, so all pairs are checked once.
    for (int j = 0; j < i; ++j) EXPECT_FALSE(button->geometry().intersects(pages->TabButton(j)->geometry()));
    lowest = std::max(lowest, button->geometry().bottom());
  }
  // An index one past the last page has no button.
  EXPECT_EQ(pages->TabButton(7), nullptr);
  for (int i = 0; i < pages->count(); ++i) {
    // Page geometry is relative to the page control, the pages' direct parent, which lets it be
    // compared with the buttons' geometry.
    EXPECT_GT(pages->widget(i)->geometry().top(), lowest) << i;
    EXPECT_EQ(pages->widget(i)->geometry().bottom(), pages->rect().bottom()) << i;
  }

  // The window is shown so the clicks reach visible buttons. The order 3, 5, 0 ends back on the
  // first page, which checks a return as well as a move.
  ShowAndSettle();
  for (int i : {3, 5, 0}) {
    QTest::mouseClick(pages->TabButton(i), Qt::LeftButton);
    EXPECT_EQ(pages->currentIndex(), i);
    EXPECT_TRUE(pages->TabButton(i)->isChecked());
    EXPECT_TRUE(pages->widget(i)->isVisible());
    // A page keeps its place below the tabs after a switch.
    EXPECT_GT(pages->widget(i)->geometry().top(), lowest);
  }
}

// Every control of `form` lies inside its parent with its caption fitting, and no two shown side by
// side cover one another (a control hidden to give its place to another is left out).
void ExpectNothingClippedAndNothingOverlapping(TPeliconForm& form) {
  // The controls of the form, not the parts Qt builds them from.
  const auto ours = [](QWidget* widget) {
    // Keeps only named controls of the form. It leaves out Qt's "qt_" parts, separate windows and
    // the pieces inside combo boxes and list views.
    QWidget* parent = widget->parentWidget();
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(QStringLiteral("qt_")) &&
           !widget->isWindow() && !qobject_cast<QComboBox*>(parent) && !qobject_cast<QListView*>(parent);
  };
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    if (!ours(widget)) continue;
    QWidget* parent = widget->parentWidget();
    // The whole geometry must lie inside the parent's rectangle, so a control clipped by even one
    // pixel fails.
    EXPECT_TRUE(parent->rect().contains(widget->geometry()))
        << widget->objectName().toStdString() << " in " << parent->objectName().toStdString();
    ExpectCaptionFits(widget);
  }

  // Siblings do not cover one another.
  QList<QWidget*> parents = form.findChildren<QWidget*>();
  // The form itself joins the parents so its direct children, the controls around the tabs, are
  // compared as well.
  parents.push_front(&form);
  for (QWidget* parent : parents) {
    // The pages share one place; the page control's own test looks after its buttons.
    if (qobject_cast<pelicon::app::PageControl*>(parent)) continue;
    // Only direct children are taken, and j below i visits each pair of siblings once.
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < children.size(); ++i) {
      for (qsizetype j = 0; j < i; ++j) {
        QWidget* a = children[i];
        QWidget* b = children[j];
        // Hidden controls are skipped. ButtonCancel at (8, 380, 273, 25) covers both Button1 and
        // Button5, but only one of the two sides is ever shown at a time.
        if (!ours(a) || !ours(b) || a->isHidden() || b->isHidden()) continue;
        const QRect common = a->geometry() & b->geometry();
        // Rectangles that only touch, such as one ending at x 9 and another starting at x 10, have
        // an empty intersection and pass.
        if (common.isEmpty()) continue;
        ADD_FAILURE() << a->objectName().toStdString() << " covers "
                      << b->objectName().toStdString();
      }
    }
  }
}

// Checks the idle, widened window for clipping and overlap.
TEST_F(FormFixture, NothingIsClippedAndNothingOverlaps) {
  ShowAndSettle();
  form->ButtonTogClick();  // every control inside the client area
  ExpectNothingClippedAndNothingOverlapping(*form);
  // While idle the cancel button stays hidden, which is what lets it share its row with the read
  // and write buttons.
  EXPECT_TRUE(form->ButtonCancel->isHidden());
}

// While a write waits on the last attempt of a step with a two-digit number, "Отмена" stands where
// the read and write buttons were, and the status line holds the step's message and the longest
// progress.
TEST_F(DeviceWorkFixture, WhileAnOperationRunsNothingIsClippedAndNothingOverlaps) {
  // Plugs one simulated tracker into the fixture's bus so that start-up detection finds a device
  // to write to.
  pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  ShowAndSettle();
  form->ButtonTogClick();
  // Every attempt of this step goes unanswered, so the write keeps retrying it up to its last
  // attempt.
  tracker.InjectFault("FL_SET_COUNT_R", pelicon::sim::Fault::Silence(), pelicon::sim::kAlways);
  gated.gate.Close();
  QTest::mouseClick(form->Button5, Qt::LeftButton);
  gated.gate.Pass(9);
  RunUntilWaiting(gated.gate);
  // "шаг 17 из 19, попытка 10 из 10" has two digits in the step number and in both attempt
  // numbers. It is the longest progress text, so it is the hardest case for the status line.
  EXPECT_EQ(form->CommandInfo->Progress(),
            QStringLiteral("Запись: шаг 17 из 19, попытка 10 из 10"));
  // The step's message and the progress both fit in the status line.
  const auto fit = form->CommandInfo->FitText();
  // The fitted lines times their spacing must fit within the label's contents height.
  EXPECT_LE(fit.lines * fit.line_spacing, form->CommandInfo->contentsRect().height());
  // The fit may shrink the text, but never below 9 px.
  EXPECT_GE(fit.pixel_size, 9);
  EXPECT_TRUE(form->Button1->isHidden());
  EXPECT_TRUE(form->Button5->isHidden());
  EXPECT_FALSE(form->ButtonCancel->isHidden());
  ExpectNothingClippedAndNothingOverlapping(*form);
  // The write is cancelled and waited for, so the test ends with no device operation running.
  form->ButtonCancel->click();
  WaitForDevice();
}

// Each input's three mode buttons sit in a panel of their own. Auto-exclusivity works among
// siblings, so this makes each input an independent choice.
TEST_F(FormFixture, ModeGridHasOneRadioGroupPerInput) {
  const struct {
    QFrame* panel;
    std::vector<QRadioButton*> buttons;
  } groups[] = {
      {form->Panel6, {form->RadioButton1, form->CheckBox1, form->TempBox1}},
      {form->Panel7, {form->RadioButton4, form->CheckBox2, form->TempBox2}},
  };
  const QLabel* rows[] = {form->Label32, form->Label33, form->Label34};
  for (const auto& group : groups) {
    for (std::size_t i = 0; i < group.buttons.size(); ++i) {
      QRadioButton* button = group.buttons[i];
      EXPECT_EQ(button->parentWidget(), group.panel);
      EXPECT_TRUE(button->autoExclusive());
      EXPECT_TRUE(button->text().isEmpty());
      // Each button stands in the row of its mode.
      const int middle = button->mapTo(form->Panel1, button->rect().center()).y();
      EXPECT_TRUE(rows[i]->geometry().contains(rows[i]->x(), middle)) << i;
    }
  }
  // The radio columns stand under "Первый" and "Второй".
  const QFontMetrics metrics = form->Label30->fontMetrics();
  const QString heading = form->Label30->text();
  // A word's centre is the label's x, plus the width of the text before the word, plus half the
  // word's width. For example, with 40 px before the word and a 36 px word, it lies at the label's
  // x plus 58.
  const auto middle_of = [&](const QString& word) {
    const int start = metrics.horizontalAdvance(heading.left(heading.indexOf(word)));
    return form->Label30->x() + start + metrics.horizontalAdvance(word) / 2;
  };
  const auto column_of = [&](QRadioButton* button) {
    return button->mapTo(form->Panel1, button->rect().center()).x();
  };
  // Each radio column must be centred within 4 px of its heading word.
  EXPECT_NEAR(column_of(form->RadioButton1), middle_of(U("Первый")), 4);
  EXPECT_NEAR(column_of(form->RadioButton4), middle_of(U("Второй")), 4);
}

}  // namespace
