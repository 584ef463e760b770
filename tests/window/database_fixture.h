#pragma once
// The real window with its database list and file commands, records stored the way the write
// operation stores them, and files in the fixture's temporary folder.

#include <QFile>
#include <QItemSelectionModel>
#include <QListView>
#include <string>

#include "database/device_list.h"
#include "window/form_fixture.h"

// The header line of the list.
inline const QString kListHeader = QStringLiteral(
    "\tСер. \t Пароль\t Телефон\t PIN\t APN\t APN User\t APN Password\t IP\t Порт\t USSD\t"
    " Т записи\t Т отсылки\t ");

// The tracker with serial number 7 as the write operation hands it over (texts in code page 1251,
// the APN user is "гость"), its database file with this one record, and its server-password file.
inline constexpr char kSevenDatabase[] =
    "Quorvanta database 1.3\r\n1 records\r\n"
    "00007:\tPASSWORD=pass0007;\tTELNUM=+79001234567;\tPIN=1234;\tPERIODWR=60;\tPERIODSEND=300;"
    "\tAPNAPN=internet;\tAPNUSR=\xe3\xee\xf1\xf2\xfc;\tAPNPWD=gpass;\tIP=10.0.0.1;\tPORT=5000;"
    "\tUSSD=*100#\r\n";
inline constexpr char kSevenServerPasswords[] =
    "Quorvanta database 1.3\r\n1 records\r\n00007:\tPASSWORD=pass0007;\r\n";

class DatabaseWindowTest : public FormFixture {
 protected:
  QString Path(const QString& name) const { return folder.filePath(name); }

  int Rows() const { return form->List->model()->rowCount(); }

  // The selected line of the list, -1 for none.
  int Selected() const {
    const QModelIndexList rows = form->List->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
  }

  void Select(int row) { form->List->setCurrentIndex(form->List->model()->index(row, 0)); }

  void StoreSeven() {
    ASSERT_TRUE(form->StoreDeviceRecord(
        pelicon::text::Cp1251String("00007"), pelicon::text::Cp1251String("1234"),
        pelicon::text::Cp1251String("pass0007"), 60, 300, pelicon::text::Cp1251String("internet"),
        pelicon::text::Cp1251String("\xe3\xee\xf1\xf2\xfc"), pelicon::text::Cp1251String("gpass"),
        pelicon::text::Cp1251String("10.0.0.1"), pelicon::text::Cp1251String("5000"),
        pelicon::text::Cp1251String("+79001234567"), pelicon::text::Cp1251String("*100#")));
  }

  // A tracker with this serial number and password.
  bool Store(int serial, const std::string& password = "secret00") {
    return form->StoreDeviceRecord(
        pelicon::text::Cp1251String(std::to_string(serial)), pelicon::text::Cp1251String("0000"),
        pelicon::text::Cp1251String(password), 10, 20, pelicon::text::Cp1251String("apn"),
        pelicon::text::Cp1251String(), pelicon::text::Cp1251String(),
        pelicon::text::Cp1251String("1.1.1.1"), pelicon::text::Cp1251String("80"),
        pelicon::text::Cp1251String(), pelicon::text::Cp1251String());
  }

  // The serial numbers of the listed records, in list order.
  std::vector<int> ListedSerials() const {
    std::vector<int> serials;
    for (std::uint32_t i = 0; i < form->DeviceList->Count(); ++i) {
      serials.push_back(form->DeviceList->At(i).SerialNumber);
    }
    return serials;
  }

  // Fills the list to its capacity with serial numbers 1 to 1024, without refreshing the view.
  void FillToCapacity() {
    for (int serial = 1; serial <= static_cast<int>(pelicon::database::DeviceList::kCapacity);
         ++serial) {
      pelicon::database::RecordValues values;
      values.SerialNumber = serial;
      values.ServerPassword = "secret00";
      values.ApnName = "internet.example";
      values.ServerIp = "192.168.100.200";
      values.ServerPort = "20100";
      values.TelNumber = "+79001234567";
      values.PeriodWrite = 30;
      values.PeriodSend = 600;
      form->DeviceList->PutRecord(values);
    }
  }

  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return file.readAll();
  }

  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
};
