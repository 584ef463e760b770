// The database list and its file commands: opening, reopening, saving and trimming the database
// file, the labels that name it, and the list of configured trackers.

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPainter>
#include <filesystem>

#include "app/Main.h"
#include "app/database_list_view.h"
#include "app/elided_caption.h"
#include "app/file_names.h"
#include "app/language.h"
#include "app/qt_text.h"
#include "device/write_validation.h"
#include "database/device_list.h"
#include "database/display_lines.h"
#include "database/file_stamp.h"
#include "database/load_database.h"
#include "database/save_database.h"
#include "text/integer_text.h"

namespace db = pelicon::database;
using pelicon::app::FilesystemPath;
using pelicon::app::FromCp1251;
using pelicon::app::ToCp1251;

namespace {

const QString kNoSerial = QStringLiteral("-----");

pelicon::app::DisplayLinesModel& ListModel(QListView& list) {
  return *static_cast<pelicon::app::DisplayLinesModel*>(list.model());
}

int SelectedIndex(const QListView& list) {
  const QModelIndexList rows = list.selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void SelectIndex(QListView& list, int index) {
  if (index < 0) {
    list.selectionModel()->clear();
  } else {
    list.setCurrentIndex(list.model()->index(index, 0));
  }
}

// Why a tracker is not in the database.
QString FullListRefusal(const QString& serial) {
  return TPeliconForm::tr("База заполнена (%1 записи): прибор %2 не записан в базу")
      .arg(db::DeviceList::kCapacity)
      .arg(serial);
}

// Takes a confirmed name as the current database and shows it in the captions that follow it.
void AdoptDatabaseName(TPeliconForm& form, const QString& chosen) {
  form.DbName.Adopt(chosen);
  form.ShowDatabaseName();
}

// The Save button names the file a save writes.
void ShowSaveCaption(TPeliconForm& form) {
  pelicon::app::SetElidedCaption(form.Save, pelicon::app::DatabaseName::SavePrefix(),
                                 form.DbName.Caption(), form.DbName.FullPathTooltip());
}

enum class SaveChoice {
  kCancelled,        // the current name stays and is written
  kAdopted,          // a new name is current and is written
  kReplaceDeclined,  // the chosen file exists and is to be kept: nothing is written
};

// The save dialog. A chosen file that already exists is replaced only when the user agrees;
// otherwise no name changes.
SaveChoice AskDatabaseToSave(TPeliconForm& form) {
  const std::optional<QString> chosen = form.dialogs().ChooseSaveFile(form.SaveDialogName);
  if (!chosen || chosen->isEmpty()) return SaveChoice::kCancelled;
  const QString path = pelicon::app::DatabasePathOf(*chosen);
  if (QFileInfo::exists(path) && !form.dialogs().ConfirmReplace(path)) {
    return SaveChoice::kReplaceDeclined;
  }
  form.SaveDialogName = *chosen;
  AdoptDatabaseName(form, *chosen);
  ShowSaveCaption(form);
  // The user has named this file to be written, so whatever it holds now may be replaced.
  form.DbNotADatabase = false;
  form.DbUnreadLines = 0;
  form.DbStamp = {};
  return SaveChoice::kAdopted;
}

// The current file is there but could not be read (no permission, a folder): it is no new
// database, and no save may replace it.
bool ExistsUnreadable(const TPeliconForm& form, db::LoadCode code) {
  return code == db::LoadCode::kCannotOpen && !form.DbName.LastDbPath().isEmpty() &&
         QFileInfo::exists(form.DbName.LastDbPath());
}

// Reads the current database file into the list. A file that turns out not to be a database is
// remembered, so that no save replaces it by mistake.
db::LoadCode LoadCurrentDatabase(TPeliconForm& form) {
  const db::LoadResult result =
      db::LoadDatabase(FilesystemPath(form.DbName.LastDbPath()), *form.DeviceList);
  form.DbNotADatabase = db::IsNotADatabase(result.code) || ExistsUnreadable(form, result.code);
  form.DbUnreadLines = result.unread_lines;
  if (result.code == db::LoadCode::kLoaded) {
    form.DbStamp = result.stamp;
    form.ShowClick();
  } else {
    form.CommandInfo->setText(pelicon::app::LibraryText(FromCp1251(result.message)));
  }
  return result.code;
}

// The loaded file is the database now.
void ReportOpened(TPeliconForm& form) {
  QString message = TPeliconForm::tr("Файл %1 открыт").arg(form.DbName.Caption());
  if (form.DbUnreadLines > 0) {
    message += TPeliconForm::tr(". Нераспознанных строк: %1").arg(form.DbUnreadLines);
  }
  form.CommandInfo->setText(message);
  ShowSaveCaption(form);
}

// The file could not be opened, normally because it does not exist yet: a new, empty database
// starts under its name and reaches the disk with the next save.
void StartNewDatabase(TPeliconForm& form) {
  ShowSaveCaption(form);
  form.CommandInfo->setText(TPeliconForm::tr("Создан новый файл"));
  form.DeviceList->ClearDeviceList();
  form.DbStamp = db::ReadFileStamp(FilesystemPath(form.DbName.LastDbPath()));
  form.ShowClick();
}

// Whether the current file may be written over although lines of it gave no record: the user is
// asked, and agreeing holds until the next load.
bool MayLoseUnreadLines(TPeliconForm& form) {
  if (form.DbUnreadLines <= 0) return true;
  if (!form.dialogs().Question(
          TPeliconForm::tr("Файл %1 содержит нераспознанные строки (%2). При сохранении базы в "
                           "этот файл они будут потеряны. Сохранить базу в файл %1?")
              .arg(form.DbName.FileName())
              .arg(form.DbUnreadLines))) {
    return false;
  }
  form.DbUnreadLines = 0;
  return true;
}

// Why a save did not bring the list into both files, for the error box of a write.
QString SaveFailure(const TPeliconForm& form, db::SaveCode code) {
  const QString name = form.DbName.FileName();
  const QString& path = form.DbName.LastDbPath();
  switch (code) {
    case db::SaveCode::kSaved:
      return {};
    case db::SaveCode::kNoFileChosen:
      return TPeliconForm::tr("файл базы не выбран");
    case db::SaveCode::kDatabaseNotWritten:
      return path.isEmpty() ? TPeliconForm::tr("файл базы не открыт")
                            : TPeliconForm::tr("не удалось записать файл %1").arg(path);
    case db::SaveCode::kServerPasswordNotWritten:
      return TPeliconForm::tr("не удалось записать файл %1")
          .arg(QString::fromStdU16String(db::ServerPasswordPath(FilesystemPath(path)).u16string()));
    case db::SaveCode::kChangedUnreadable:
      return TPeliconForm::tr("файл %1 изменён другой программой и не читается как база").arg(name);
  }
  return {};
}

// Writes the list under the current name, unless that name belongs to a file that is not a
// database, or one with lines that gave no record and the user keeps it. A tracker that could not
// be recorded is reported ahead of the outcome. Gives why the list did not reach both files;
// empty when it did.
QString WriteCurrentDatabase(TPeliconForm& form) {
  QString message, failure;
  const QString name = form.DbName.FileName();
  if (form.DbNotADatabase) {
    message = TPeliconForm::tr(
                  "Файл %1 не является базой Pelicon, он не перезаписан. Выберите другой файл "
                  "командой «Сохранить как...»")
                  .arg(name);
    failure = TPeliconForm::tr("файл %1 не является базой Pelicon").arg(name);
  } else if (!MayLoseUnreadLines(form)) {
    message = TPeliconForm::tr(
                  "Файл %1 не перезаписан: в нём есть нераспознанные строки. Выберите другой "
                  "файл командой «Сохранить как...»")
                  .arg(name);
    failure = TPeliconForm::tr("файл %1 содержит нераспознанные строки").arg(name);
  } else {
    // While the remembered file has not loaded, no file has been chosen to write (the empty
    // name tells the save so).
    const QString shown_name = form.DbName.Caption();
    const db::SaveResult result =
        db::SaveDatabaseMerging(*form.DeviceList, FilesystemPath(form.DbName.LastDbPath()),
                                ToCp1251(shown_name), form.DbStamp);
    message = result.code == db::SaveCode::kSaved
                  ? TPeliconForm::tr("Файл %1 успешно сохранён").arg(shown_name)
                  : pelicon::app::LibraryText(FromCp1251(result.message));
    failure = SaveFailure(form, result.code);
    if (result.merged) {
      // The list now holds what the other program wrote, too.
      form.ShowClick();
      if (result.code == db::SaveCode::kSaved) {
        message +=
            TPeliconForm::tr(" вместе с изменениями, которые внесла в него другая программа");
      }
    }
    for (const std::int32_t serial : result.left_out) {
      message = FullListRefusal(QString::number(serial)) + u'\n' + message;
    }
  }
  if (!form.StoreRefusal.isEmpty()) {
    message = form.StoreRefusal + u'\n' + message;
    form.StoreRefusal.clear();
  }
  form.CommandInfo->setText(message);
  return failure;
}

}  // namespace

void TPeliconForm::WireDatabaseControls() {
  List->setModel(new pelicon::app::DisplayLinesModel(DisplayLines, List));
  List->setItemDelegate(new pelicon::app::TabbedLineDelegate(
      [this](QPainter* canvas, int index, const QStyleOptionViewItem& option) {
        ListDrawItem(canvas, index, option);
      },
      List));
  List->setUniformItemSizes(true);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  List->installEventFilter(
      new pelicon::app::KeyDownFilter([this](int key) { ListKeyDown(key); }, List));
  connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ListClick(); });

  connect(Open, &QPushButton::clicked, this, [this] { OpenClick(); });
  connect(OpenLast, &QPushButton::clicked, this, [this] { OpenLastClick(); });
  connect(Save, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(SaveAs, &QPushButton::clicked, this, [this] { SaveAsClick(); });
  connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
}

bool TPeliconForm::ChooseDatabaseToOpen() {
  // Until a name has been confirmed in it, the dialog starts in the user's documents folder.
  const QString start = OpenDialogName.isEmpty() ? pelicon::app::DocumentsFolder() : OpenDialogName;
  const std::optional<QString> chosen = dialogs().ChooseOpenFile(start);
  if (!chosen || chosen->isEmpty()) return false;
  OpenDialogName = *chosen;
  AdoptDatabaseName(*this, *chosen);
  return true;
}

bool TPeliconForm::ChooseDatabaseToSave() {
  return AskDatabaseToSave(*this) == SaveChoice::kAdopted;
}

void TPeliconForm::OpenClick() {
  if (!MayDiscardChanges()) return;
  // Cancelling keeps the current name, which is then read again from disk.
  ChooseDatabaseToOpen();
  switch (LoadCurrentDatabase(*this)) {
    case db::LoadCode::kLoaded:
      ReportOpened(*this);
      break;
    case db::LoadCode::kCannotOpen:
      if (!ExistsUnreadable(*this, db::LoadCode::kCannotOpen)) StartNewDatabase(*this);
      break;
    default:
      break;
  }
}

void TPeliconForm::RememberDatabase(const QString& path) {
  DbName.Remember(path);
  ShowDatabaseName();
}

void TPeliconForm::ShowDatabaseName() {
  using pelicon::app::SetElidedCaption;
  const QString shown = DbName.FullPathTooltip();
  SetElidedCaption(DbFileName, QString(), DbName.Caption(), shown);
  SetElidedCaption(OpenLast, pelicon::app::DatabaseName::OpenLastPrefix(), DbName.OpenLastName(),
                   DbName.LastDbPath());
  SetElidedCaption(FullFileName, QString(), DbName.FullPathCaption(), shown);
  ShowJournalName();
}

void TPeliconForm::OpenLastClick() {
  if (!MayDiscardChanges()) return;
  if (DbName.state() == pelicon::app::DatabaseName::State::kNoneChosen) ChooseDatabaseToOpen();
  switch (LoadCurrentDatabase(*this)) {
    case db::LoadCode::kLoaded:
      DbName.ShowLoaded();
      ShowDatabaseName();
      ReportOpened(*this);
      break;
    case db::LoadCode::kCannotOpen:
      if (!ExistsUnreadable(*this, db::LoadCode::kCannotOpen)) StartNewDatabase(*this);
      break;
    default:
      break;
  }
}

void TPeliconForm::SaveAsClick() {
  // Cancelling writes the current file; declining to replace an existing one writes nothing.
  if (AskDatabaseToSave(*this) == SaveChoice::kReplaceDeclined) return;
  WriteCurrentDatabase(*this);
}

QString TPeliconForm::SaveClick() {
  // A remembered file that has not loaded is not written over unasked: ask for the name first. A
  // cancelled or declined dialog leaves it so, and nothing is written.
  if (DbName.state() == pelicon::app::DatabaseName::State::kRemembered) AskDatabaseToSave(*this);
  return WriteCurrentDatabase(*this);
}

bool TPeliconForm::MayDiscardChanges() {
  if (!DeviceList->HasUnsavedChanges()) return true;
  switch (dialogs().AskUnsavedChanges(
      tr("Записи базы приборов изменены, но не сохранены в файл. Сохранить изменения?"))) {
    case pelicon::app::UnsavedChoice::kSave:
      // With no file at all, the records are saved under a name chosen first, as Save as does.
      if (DbName.state() == pelicon::app::DatabaseName::State::kNoneChosen &&
          AskDatabaseToSave(*this) != SaveChoice::kAdopted) {
        return false;
      }
      return SaveClick().isEmpty();
    case pelicon::app::UnsavedChoice::kDiscard:
      return true;
    case pelicon::app::UnsavedChoice::kCancel:
      break;
  }
  return false;
}

bool TPeliconForm::StoreDeviceRecord(
    const pelicon::text::Cp1251String& SerialText, const pelicon::text::Cp1251String& Pin,
    const pelicon::text::Cp1251String& ServerPassword, std::int32_t PeriodWrite,
    std::int32_t PeriodSend, const pelicon::text::Cp1251String& ApnName,
    const pelicon::text::Cp1251String& ApnUser, const pelicon::text::Cp1251String& ApnPassword,
    const pelicon::text::Cp1251String& ServerIp, const pelicon::text::Cp1251String& ServerPort,
    const pelicon::text::Cp1251String& TelNumber, const pelicon::text::Cp1251String& UssdCode) {
  const db::StoreResult result = db::StoreDeviceRecord(
      *DeviceList, SerialText, Pin, ServerPassword, PeriodWrite, PeriodSend, ApnName, ApnUser,
      ApnPassword, ServerIp, ServerPort, TelNumber, UssdCode);
  if (result.outcome == db::StoreOutcome::kNotAnInteger) return false;
  StoreRefusal.clear();
  if (result.outcome == db::StoreOutcome::kRefusedFull) {
    StoreRefusal = FullListRefusal(FromCp1251(SerialText));
  }
  ShowClick();
  if (!StoreRefusal.isEmpty()) CommandInfo->setText(StoreRefusal);
  return true;
}

bool TPeliconForm::RecordWrittenTracker(const pelicon::config::TrackerFields& f, QString& unsaved) {
  const auto period_write = pelicon::text::ParseInteger(f.recording_period.view());
  const auto period_send = pelicon::text::ParseInteger(f.sending_period.view());
  if (!period_write || !period_send) {
    dialogs().ErrorBox(FromCp1251(
        !period_write ? pelicon::device::NotAnIntegerMessage(f.recording_period,
                                                             pelicon::config::SettingId::kRecordingPeriod)
                      : pelicon::device::NotAnIntegerMessage(f.sending_period,
                                                             pelicon::config::SettingId::kSendingPeriod)));
    return false;
  }
  if (!StoreDeviceRecord(f.serial_number, f.pin, f.server_password, *period_write, *period_send,
                         f.apn, f.apn_user, f.apn_password, f.server_address, f.server_port,
                         f.phone, f.ussd)) {
    dialogs().ErrorBox(FromCp1251(
        pelicon::device::NotAnIntegerMessage(f.serial_number, pelicon::config::SettingId::kSerialNumber)));
    return false;
  }
  // The save shows a refusal in the status line, but the write's last words replace it.
  const bool refused = !StoreRefusal.isEmpty();
  const QString failure = SaveClick();
  // A merge with another program's records may also have found the list full.
  const bool listed = DeviceList->FindRecord(*pelicon::text::ParseInteger(f.serial_number.view())) >= 0;
  const QString reason =
      refused || !listed ? tr("база заполнена (%1 записи)").arg(db::DeviceList::kCapacity)
                         : failure;
  if (!reason.isEmpty()) {
    unsaved = tr("Прибор %1 настроен, но не записан в базу: %2")
                  .arg(FromCp1251(f.serial_number), reason);
  }
  return true;
}

void TPeliconForm::DeleteClick() {
  int selected = SelectedIndex(*List);
  // The header is line 0, so record i is line i + 1; the header or no selection removes nothing.
  DeviceList->DeleteRecordAt(selected - 1);
  ShowClick();
  if (selected == DisplayLines.size()) --selected;
  SelectIndex(*List, selected);
  ListClick();
}

void TPeliconForm::ListKeyDown(int Key) {
  // The key does what the button does, and only while the button may be pressed (not while a
  // device operation runs).
  if (Key == Qt::Key_Delete && Delete->isEnabled()) DeleteClick();
}

void TPeliconForm::ListClick() {
  const int selected = SelectedIndex(*List);
  if (selected > 0 && selected < DisplayLines.size()) {
    const std::optional<std::int32_t> serial =
        db::SerialOfDisplayLine(ToCp1251(DisplayLines.at(selected)));
    if (serial) {
      SelectedSerial = *serial;
      SerNumPanel->setText(QString::number(*serial));
      return;
    }
  }
  SerNumPanel->setText(kNoSerial);
  SelectedSerial = 0;
}

void TPeliconForm::ShowClick() {
  pelicon::app::DisplayLinesModel& model = ListModel(*List);
  model.BeginRebuild();
  DisplayLines.clear();
  const std::vector<pelicon::text::Cp1251String> lines = db::DisplayLines(*DeviceList);
  DisplayLines.reserve(static_cast<qsizetype>(lines.size()));
  for (const pelicon::text::Cp1251String& line : lines) DisplayLines.push_back(FromCp1251(line));
  // The header's captions in the window's language.
  if (!DisplayLines.isEmpty())
    DisplayLines.front() = pelicon::app::LibraryColumns(DisplayLines.front());
  model.EndRebuild();
  ListClick();
}

void TPeliconForm::ListDrawItem(QPainter* Canvas, int Index, const QStyleOptionViewItem& Option) {
  const QPalette::ColorGroup group = !(Option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (Option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
  const bool selected = Option.state & QStyle::State_Selected;
  Canvas->save();
  Canvas->setClipRect(Option.rect);
  Canvas->fillRect(Option.rect,
                   Option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
  if (Index >= 0 && Index < DisplayLines.size()) {
    const QString& line = DisplayLines.at(Index);
    const QFontMetrics metrics(Option.font);
    Canvas->setFont(Option.font);
    Canvas->setPen(
        Option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // The item starts at x = 0 of the list's drawing surface, so its left edge is the tab origin
    // also while the list is scrolled sideways.
    const int baseline = Option.rect.top() + metrics.ascent();
    for (const pelicon::app::TabRun& run : pelicon::app::ExpandTabs(
             line, db::kListTabStops, Option.rect.left(), 8 * metrics.averageCharWidth(),
             [&metrics](QStringView text) { return metrics.horizontalAdvance(text.toString()); })) {
      Canvas->drawText(run.x, baseline, line.mid(run.from, run.length));
    }
  }
  if (Option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(Option);
    focus.backgroundColor =
        Option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QWidget* widget = Option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Canvas, widget);
  }
  Canvas->restore();
}
