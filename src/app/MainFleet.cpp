// Fleet work in the window: profiles and the list of trackers put into the fields, the check of a
// write shown under its message, the journal beside the database, and a database record put back
// into the fields. The work itself is the fleet library's; this file puts it on the controls.

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QUrl>

#include "app/Main.h"
#include "app/file_names.h"
#include "app/qt_text.h"
#include "app/status_label.h"
#include "app/widget_values.h"
#include "database/device_list.h"
#include "database/record_settings.h"
#include "fleet/journal.h"
#include "fleet/journal_entries.h"
#include "fleet/tracker_values.h"
#include "text/integer_text.h"

namespace fleet = pelicon::fleet;
using pelicon::app::FilesystemPath;
using pelicon::app::FileNameOf;
using pelicon::app::FromCp1251;
using pelicon::app::ToCp1251;

namespace {

using pelicon::app::kStatusGreen;
using pelicon::app::kStatusNavy;
using pelicon::app::kStatusRed;

// Shown in the profile and tracker list labels while the window holds no such file.
const QString kNotLoaded = QStringLiteral("не загружен");

// Wraps a name in guillemets for the status and error messages, e.g. «trackers.csv».
QString Quoted(const QString& name) { return u'«' + name + u'»'; }

QString FromPath(const std::filesystem::path& path) {
  // Goes through UTF-16 so Cyrillic and other non-Latin path names reach the label unchanged.
  return QString::fromStdU16String(path.u16string());
}

// A file's name in a label of fixed width, shortened in the middle when it is too long; the whole
// path in its tip.
void ShowFileName(QLabel* label, const QString& path, const QString& none, const QString& more = {}) {
  // With no path the placeholder stands alone; otherwise `more` follows the bare file name, as "
  // (12)" after a tracker list of twelve rows.
  const QString text = path.isEmpty() ? none : FileNameOf(path) + more;
  // Elided to the label's width at the time of the call, so a label resized later keeps the old
  // cut.
  label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
  // An empty path also empties the tip.
  label->setToolTip(path);
}

// Refreshes both file labels from the held profile and list; called after each load and after
// clearing.
void ShowFleetFiles(TPeliconForm& form) {
  ShowFileName(form.ProfileName, form.FleetProfile ? form.FleetProfilePath : QString(), kNotLoaded);
  // A list with twelve rows reads as "list.csv (12)"; without a list the label shows the
  // placeholder only.
  ShowFileName(form.TrackerListName, form.FleetTrackers ? form.FleetTrackersPath : QString(),
               kNotLoaded,
               form.FleetTrackers
                   ? QStringLiteral(" (%1)").arg(form.FleetTrackers->rows.size())
                   : QString());
}

// Adds a line to the journal of the current database, when one is open.
void Journalize(TPeliconForm& form, const fleet::JournalEntry& entry) {
  const QString path = form.JournalFileName();
  // With no database open there is no journal, and the entry is dropped without a message.
  if (path.isEmpty()) return;
  const fleet::JournalAppend appended = fleet::Journal(FilesystemPath(path)).Append(entry);
  // A failed append only turns the journal label red with the reason in its tip; the operation
  // that journalled is not undone.
  if (!appended.appended) form.ShowJournalProblem(appended.message);
}

}  // namespace

void TPeliconForm::WireFleetControls() {
  connect(LoadProfile, &QPushButton::clicked, this, [this] { LoadProfileClick(); });
  connect(SaveProfile, &QPushButton::clicked, this, [this] { SaveProfileClick(); });
  connect(LoadTrackerList, &QPushButton::clicked, this, [this] { LoadTrackerListClick(); });
  connect(ClearFleet, &QPushButton::clicked, this, [this] { ClearFleetClick(); });
  connect(OpenJournal, &QPushButton::clicked, this, [this] { OpenJournalClick(); });
  connect(VerifyBox, &QAbstractButton::clicked, this, [this] { VerifyBoxClick(); });
  connect(LineModeBox, &QAbstractButton::clicked, this, [this] { LineModeBoxClick(); });
  connect(ConfigureAgain, &QPushButton::clicked, this, [this] { ConfigureAgainClick(); });
  // A double click and the context menu action below both run ListDblClick.
  connect(List, &QAbstractItemView::doubleClicked, this, [this] { ListDblClick(); });
  // The action is parented to List, which owns and deletes it.
  auto* take = new QAction(QStringLiteral("Внести настройки прибора в окно"), List);
  take->setObjectName(QStringLiteral("TakeRecord"));
  connect(take, &QAction::triggered, this, [this] { ListDblClick(); });
  List->addAction(take);
  // Makes a right click on List show its actions as a menu.
  List->setContextMenuPolicy(Qt::ActionsContextMenu);
  ShowFleetFiles(*this);
  ShowJournalName();
}

void TPeliconForm::ChooseOperator(std::int32_t entry) {
  pelicon::app::SetEntryIfChanged(OperatorList, entry);
  // OperatorListChange is connected only to the user's choice, so a choice made in code fills the
  // preset by calling it here; entry 4 or any entry outside the preset table leaves the fields as
  // they are.
  OperatorListChange();
}

void TPeliconForm::TypeFields(const pelicon::config::TrackerFields& fields) {
  // Texts taken before ApplyFields so that only fields whose text actually changed run their
  // handlers below.
  const QString ussd = USSD->text(), apn = Apn->text(), user = User->text(),
                password = Password->text();
  const int write_method = WriteMethod->currentIndex();
  ApplyFields(fields);
  // Typing into Apn chooses "Другой" (the other three do it by their change handlers).
  if (Apn->text() != apn) ApnKeyPress();
  // A text typed is remembered as a key released in its field remembers it.
  if (USSD->text() != ussd) USSDKeyUp();
  // Each handler copies its field's new text into the remembered Typed value, as releasing a key
  // in that field would.
  if (Apn->text() != apn) ApnKeyUp();
  if (User->text() != user) UserKeyUp();
  if (Password->text() != password) PasswordKeyUp();
  // Choosing a recording method relabels the period.
  if (WriteMethod->currentIndex() != write_method) WriteMethodChange();
}

QString TPeliconForm::JournalFileName() const {
  // The journal exists only beside a database the window shows; any other state gives an empty
  // name, which callers read as "no journal".
  if (DbName.state() != pelicon::app::DatabaseName::State::kShown || DbName.LastDbPath().isEmpty()) {
    return {};
  }
  return FromPath(fleet::JournalPath(FilesystemPath(DbName.LastDbPath())));
}

void TPeliconForm::ShowJournalName() {
  // Takes the window's palette back, clearing the red that ShowJournalProblem leaves.
  JournalName->setPalette(palette());
  ShowFileName(JournalName, JournalFileName(), QStringLiteral("нет: база не открыта"));
}

std::pair<QString, QColor> TPeliconForm::PutFleetValues() {
  // The returned pair is empty when nothing was applied; callers show its text as a note in its
  // colour.
  if (!FleetProfile && !FleetTrackers) return {};
  // The operator first, as the user chooses it: its preset fills the fields the profile may type
  // over.
  if (FleetProfile && FleetProfile->operator_entry) ChooseOperator(*FleetProfile->operator_entry);
  // Starts from what the window holds, so settings neither the profile nor the list row sets keep
  // their values.
  pelicon::config::TrackerFields fields = ReadFields();
  QStringList given;
  QString missing;
  if (FleetProfile) {
    FleetProfile->ApplyTo(fields);
    given << QStringLiteral("профиль ") + Quoted(FileNameOf(FleetProfilePath));
  }
  // LastSerial 0 means no tracker has been read, and the list is not consulted.
  if (FleetTrackers && LastSerial != 0) {
    const QString list = Quoted(FileNameOf(FleetTrackersPath));
    if (const fleet::TrackerRow* row = FleetTrackers->Find(LastSerial)) {
      fleet::ApplyTrackerRow(*row, fields);
      given << QStringLiteral("строка %1 списка %2").arg(row->line).arg(list);
    } else {
      // The serial in the message comes from the SerNum label, not from LastSerial.
      missing = QStringLiteral("Прибора %1 нет в списке %2: его PIN и номер телефона не заданы")
                    .arg(SerNum->text(), list);
    }
  }
  TypeFields(fields);
  // A missing row outweighs what was applied: profile applied but tracker absent gives only the
  // red message.
  if (!missing.isEmpty()) return {missing, kStatusRed};
  if (given.isEmpty()) return {};
  // E.g. "В окно внесены профиль «a.pro» и строка 5 списка «b.csv»".
  return {QStringLiteral("В окно внесены ") + given.join(QStringLiteral(" и ")), kStatusNavy};
}

void TPeliconForm::ShowJournalProblem(const pelicon::text::Cp1251String& why) {
  QPalette palette = JournalName->palette();
  palette.setColor(QPalette::WindowText, kStatusRed);
  JournalName->setPalette(palette);
  // The file name gets ": не дописан"; the tip, set to the path by ShowFileName, is then replaced
  // by the reason.
  ShowFileName(JournalName, JournalFileName(), {}, QStringLiteral(": не дописан"));
  JournalName->setToolTip(FromCp1251(why));
}

void TPeliconForm::ShowCheckResult(const fleet::CheckResult& check, const QString& serial) {
  // The first line is the verdict for the serial; each setting that differs adds one line below
  // it.
  QStringList lines{QStringLiteral("Прибор ") + serial + QStringLiteral(": ") +
                    FromCp1251(fleet::CheckVerdict(check, 0))};
  for (const fleet::SettingDifference& difference : check.differences) {
    lines << FromCp1251(fleet::DifferenceText(difference));
  }
  QPalette palette = CheckResult->palette();
  // Green only when the check passed; the text colour, not the window text, is set because
  // CheckResult shows plain text.
  palette.setColor(QPalette::Text, check.Passed() ? kStatusGreen : kStatusRed);
  CheckResult->setPalette(palette);
  CheckResult->setPlainText(lines.join(u'\n'));
}

void TPeliconForm::ShowFleetMessage(const QString& text, const QColor& color) {
  QPalette palette = CommandInfo->palette();
  palette.setColor(QPalette::WindowText, color);
  CommandInfo->setPalette(palette);
  CommandInfo->setText(text);
}

void TPeliconForm::AfterTrackerRead(const pelicon::device::ReadOutcome& outcome,
                                    const pelicon::config::TrackerFields& read) {
  // Journalled before the outcome is tested, so failed reads are recorded too, with the status
  // line's current text.
  Journalize(*this, fleet::ReadEntry(LastSerial, outcome.firmware_version,
                                     ToCp1251(CommandInfo->text())));
  TrackerHolds.reset();
  if (!outcome.ok) return;
  // What the tracker holds is known only after a good read that did not skip reading; otherwise it
  // stays empty.
  if (!read.skip_reading) TrackerHolds = read;
  const auto [note, color] = PutFleetValues();
  if (!note.isEmpty()) CommandInfo->SetNote(note, color);
}

void TPeliconForm::AfterWrite(const fleet::WriteCheckOutcome& outcome) {
  // An unvalidated write leaves the journal and TrackerHolds untouched.
  if (!outcome.write.validated) return;
  const std::int32_t serial =
      pelicon::text::ParseInteger(outcome.written.serial_number.view()).value_or(0);
  // The entry receives the holdings from before the write, or null when they are unknown.
  Journalize(*this, fleet::WriteEntry(serial, FirmwareVersion, ToCp1251(CommandInfo->text()),
                                      TrackerHolds ? &*TrackerHolds : nullptr, outcome.written));
  // A write that stopped may have left part of the settings in the tracker.
  TrackerHolds.reset();
  if (!outcome.write.ok) return;
  // After a good write the tracker is taken to hold what was sent, until a check reads it back.
  TrackerHolds = outcome.written;
  if (!outcome.check) return;
  Journalize(*this, fleet::CheckEntry(serial, FirmwareVersion, *outcome.check));
  if (outcome.check->read) TrackerHolds = outcome.check->read_back;
  CommandInfo->SetNote(FromCp1251(fleet::CheckVerdict(*outcome.check, 1)),
                       outcome.check->Passed() ? kStatusGreen : kStatusRed);
  ShowCheckResult(*outcome.check, FromCp1251(outcome.written.serial_number));
}

void TPeliconForm::LoadProfileClick() {
  const std::optional<QString> chosen =
      dialogs().ChooseFleetFile(pelicon::app::FleetFile::kProfileToOpen, FleetProfilePath);
  // A cancelled dialog or an empty name changes nothing.
  if (!chosen || chosen->isEmpty()) return;
  const fleet::ProfileResult read = fleet::LoadProfile(FilesystemPath(*chosen));
  if (!read.Ok()) {
    dialogs().ErrorBox(QStringLiteral("Профиль %1 не загружен: ничего не изменено.\n%2")
                           .arg(Quoted(FileNameOf(*chosen)), FromCp1251(read.error)));
    return;
  }
  // Profile and path are replaced only after a successful load, so a failed load keeps the
  // previous profile.
  FleetProfile = read.profile;
  FleetProfilePath = *chosen;
  ShowFleetFiles(*this);
  // The note PutFleetValues returns is not shown here; the load message below takes the status
  // line.
  PutFleetValues();
  ShowFleetMessage(QStringLiteral("Профиль %1 загружен").arg(Quoted(FileNameOf(*chosen))));
}

void TPeliconForm::SaveProfileClick() {
  std::optional<QString> chosen =
      dialogs().ChooseFleetFile(pelicon::app::FleetFile::kProfileToSave, FleetProfilePath);
  if (!chosen || chosen->isEmpty()) return;
  // The profile extension is added only when the name has none, so "a.b" is saved as it is.
  if (QFileInfo(*chosen).suffix().isEmpty()) *chosen += QString::fromLatin1(fleet::kProfileExtension);
  const QString name = Quoted(FileNameOf(*chosen));
  const fleet::Profile profile =
      fleet::Profile::Of(ReadFields(), pelicon::app::EntryOf(OperatorList));
  // A profile is saved only as it can be loaded again.
  const fleet::ProfileResult check = fleet::ReadProfile(fleet::ProfileContent(profile));
  if (!check.Ok()) {
    dialogs().ErrorBox(QStringLiteral("Профиль %1 не сохранён: значение в окне не подходит.\n%2")
                           .arg(name, FromCp1251(check.error)));
    return;
  }
  if (!fleet::SaveProfile(FilesystemPath(*chosen), profile)) {
    // This message names the full chosen path rather than the quoted file name.
    dialogs().ErrorBox(QStringLiteral("Не удалось сохранить профиль %1").arg(*chosen));
    return;
  }
  ShowFleetMessage(QStringLiteral("Профиль %1 сохранён").arg(name));
}

void TPeliconForm::LoadTrackerListClick() {
  const std::optional<QString> chosen =
      dialogs().ChooseFleetFile(pelicon::app::FleetFile::kTrackerList, FleetTrackersPath);
  if (!chosen || chosen->isEmpty()) return;
  const fleet::TrackerCsvResult read = fleet::LoadTrackerValues(FilesystemPath(*chosen));
  if (!read.Ok()) {
    dialogs().ErrorBox(QStringLiteral("Список приборов %1 не загружен.\n%2")
                           .arg(Quoted(FileNameOf(*chosen)), FromCp1251(read.error)));
    return;
  }
  FleetTrackers = read.table;
  FleetTrackersPath = *chosen;
  ShowFleetFiles(*this);
  const auto [note, color] = PutFleetValues();
  ShowFleetMessage(QStringLiteral("Список приборов %1 загружен: приборов %2")
                         .arg(Quoted(FileNameOf(*chosen)))
                         .arg(read.table.rows.size()));
  // The note from applying the new list follows the load message, e.g. a red line when the
  // attached tracker is not in it.
  if (!note.isEmpty()) CommandInfo->SetNote(note, color);
}

void TPeliconForm::ClearFleetClick() {
  // The fields keep the values already put in; only later reads stop applying the profile and
  // list.
  FleetProfile.reset();
  FleetTrackers.reset();
  ShowFleetFiles(*this);
  ShowFleetMessage(QStringLiteral("Профиль и список приборов больше не применяются"));
}

void TPeliconForm::OpenJournalClick() {
  const QString path = JournalFileName();
  if (path.isEmpty()) {
    ShowFleetMessage(QStringLiteral("Журнал ведётся рядом с базой приборов: откройте базу"));
    return;
  }
  // The journal file appears only with its first entry, so an open database may have none yet.
  if (!QFileInfo::exists(path)) {
    ShowFleetMessage(QStringLiteral("Журнал %1 пока пуст").arg(Quoted(FileNameOf(path))));
    return;
  }
  desktop().OpenUrl(QUrl::fromLocalFile(path).toString());
}

// Line mode jobs copy this flag when they start, so a change applies from the next tracker.
void TPeliconForm::VerifyBoxClick() { VerifyWrites = VerifyBox->isChecked(); }

void TPeliconForm::ListDblClick() {
  // SelectedSerial 0 means no record is selected; FindRecord gives a negative index for a serial
  // the database lacks.
  const std::int32_t index = SelectedSerial == 0 ? -1 : DeviceList->FindRecord(SelectedSerial);
  if (index < 0) return;
  pelicon::config::TrackerFields fields = ReadFields();
  // The record is laid over the current fields, which TypeFields then puts into the window with
  // the usual handlers.
  pelicon::database::PutRecordIntoFields(DeviceList->At(static_cast<std::uint32_t>(index)), fields);
  TypeFields(fields);
  ShowFleetMessage(QStringLiteral("Настройки прибора %1 из базы внесены в окно: их можно записать "
                                    "в другой прибор")
                         .arg(SelectedSerial));
}
