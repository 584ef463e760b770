#include "app/page_control.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>

namespace pelicon::app {
namespace {

// Room around a caption inside its button, and between the last row and the pages.
constexpr int kCaptionPadding = 12;
constexpr int kButtonExtraHeight = 8;
constexpr int kGapBelowButtons = 2;

}  // namespace

PageControl::PageControl(QWidget* parent) : QStackedWidget(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, &QStackedWidget::setCurrentIndex);
  connect(this, &QStackedWidget::currentChanged, this, &PageControl::ShowCurrent);
  connect(this, &QStackedWidget::widgetRemoved, this, &PageControl::SyncTabs);
}

PageControl::~PageControl() {
  // The pages go after this part of the object: their removal must not reach it.
  disconnect(this, nullptr, this, nullptr);
}

int PageControl::addWidget(QWidget* page) {
  const int index = QStackedWidget::addWidget(page);
  SyncTabs();
  return index;
}

int PageControl::insertWidget(int index, QWidget* page) {
  const int at = QStackedWidget::insertWidget(index, page);
  SyncTabs();
  return at;
}

QAbstractButton* PageControl::TabButton(int index) {
  EnsurePlaced();
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

int PageControl::TabRows() {
  EnsurePlaced();
  return rows_;
}

bool PageControl::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Polish:
      EnsurePlaced();
      break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
      PlaceTabs();
      break;
    default:
      break;
  }
  return QStackedWidget::event(event);
}

bool PageControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      if (pages_[i] == watched) buttons_[i]->setText(pages_[i]->windowTitle());
    }
    PlaceTabs();
  }
  return QStackedWidget::eventFilter(watched, event);
}

void PageControl::resizeEvent(QResizeEvent* event) {
  QStackedWidget::resizeEvent(event);
  // A control polished before it is first shown gets its resize event only then, at the size it
  // was placed for.
  if (!placed_ || size() != placed_size_) PlaceTabs();
}

void PageControl::SyncTabs() {
  std::vector<QWidget*> pages;
  for (int i = 0; i < count(); ++i) pages.push_back(widget(i));
  if (pages == pages_) return;

  // The buttons of the pages that keep their places stay.
  std::size_t kept = 0;
  while (kept < pages.size() && kept < pages_.size() && pages[kept] == pages_[kept]) ++kept;
  for (std::size_t i = kept; i < buttons_.size(); ++i) delete buttons_[i];
  buttons_.resize(kept);
  pages_ = std::move(pages);
  for (std::size_t i = kept; i < pages_.size(); ++i) {
    auto* button = new QPushButton(pages_[i]->windowTitle(), this);
    button->setObjectName(pages_[i]->objectName() + QStringLiteral("Button"));
    button->setCheckable(true);
    button->setAutoDefault(false);
    group_->addButton(button, static_cast<int>(i));
    button->show();
    buttons_.push_back(button);
    pages_[i]->installEventFilter(this);  // a title change renames the button
  }
  // Before the control is polished nothing is drawn or asked about, and more pages may follow.
  if (testAttribute(Qt::WA_WState_Polished)) {
    PlaceTabs();
  } else {
    placed_ = false;
  }
  ShowCurrent(currentIndex());
}

void PageControl::EnsurePlaced() {
  SyncTabs();
  if (!placed_) PlaceTabs();
}

void PageControl::PlaceTabs() {
  const int full_width = width();
  // Rows of button indices, filled in page order.
  std::vector<std::vector<std::size_t>> rows;
  std::vector<int> natural(buttons_.size());
  int used = 0;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    natural[i] = buttons_[i]->fontMetrics().horizontalAdvance(buttons_[i]->text()) + kCaptionPadding;
    if (rows.empty() || (used + natural[i] > full_width && !rows.back().empty())) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(i);
    used += natural[i];
  }

  const int row_height =
      buttons_.empty() ? 0 : buttons_.front()->fontMetrics().height() + kButtonExtraHeight;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Each row spans the whole width: the room left over is shared among its buttons.
    int row_natural = 0;
    for (std::size_t i : rows[r]) row_natural += natural[i];
    const int spare = full_width - row_natural;
    const int n = static_cast<int>(rows[r].size());
    int x = 0;
    for (int k = 0; k < n; ++k) {
      const std::size_t i = rows[r][static_cast<std::size_t>(k)];
      int w = natural[i] + spare / n;
      if (k == n - 1) w = full_width - x;
      buttons_[i]->setGeometry(x, static_cast<int>(r) * row_height, w, row_height);
      x += w;
    }
  }
  rows_ = static_cast<int>(rows.size());
  placed_ = true;
  placed_size_ = size();
  const int top = rows_ == 0 ? 0 : rows_ * row_height + kGapBelowButtons;
  setContentsMargins(0, top, 0, 0);
  // Hidden pages take their place too, not only when they are first shown.
  for (QWidget* page : pages_) page->setGeometry(contentsRect());
}

void PageControl::ShowCurrent(int index) {
  if (index >= 0 && index < static_cast<int>(buttons_.size())) {
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    return;
  }
  group_->setExclusive(false);
  for (QPushButton* button : buttons_) button->setChecked(false);
  group_->setExclusive(true);
}

}  // namespace pelicon::app
