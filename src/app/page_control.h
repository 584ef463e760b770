#pragma once
// The settings tabs of the main window: a stack of pages with a button for each page above them.
// The buttons take as many rows as their captions need, so every page is reachable at a glance;
// a button's caption is its page's window title.

#include <QStackedWidget>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace pelicon::app {

class PageControl : public QStackedWidget {
  Q_OBJECT

 public:
  explicit PageControl(QWidget* parent = nullptr);
  ~PageControl() override;

  // Adding pages here (as the form resource does) gives them their buttons at once.
  int addWidget(QWidget* page);
  int insertWidget(int index, QWidget* page);

  // The button of page `index`, null when there is no such page.
  QAbstractButton* TabButton(int index);
  // How many rows the buttons take.
  int TabRows();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Makes the buttons follow the pages: one per page, in page order, captioned with its title.
  void SyncTabs();
  // The buttons follow the pages and stand in their places. Pages added one after another, as the
  // form resource adds them, are placed once, when the control is polished or asked about them.
  void EnsurePlaced();
  // Places the buttons in rows across the width and the pages below the last row.
  void PlaceTabs();
  void ShowCurrent(int index);

  QButtonGroup* group_;
  std::vector<QPushButton*> buttons_;
  std::vector<QWidget*> pages_;
  int rows_ = 0;
  bool placed_ = false;
  QSize placed_size_;
};

}  // namespace pelicon::app
