#include "app/keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "app/page_control.h"

namespace pelicon::app {
namespace {

// Controls whose middles lie closer than this, top to bottom, stand in one row.
constexpr int kRowTolerance = 10;

// A control of the form that Tab may reach: not a part Qt builds a control from.
bool Reachable(const QWidget* widget) {
  if (widget->objectName().isEmpty() || widget->objectName().startsWith(QStringLiteral("qt_"))) {
    return false;
  }
  if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) return false;
  const QWidget* parent = widget->parentWidget();
  return !qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractItemView*>(parent);
}

// Sorts `controls` as they stand in `form`: row by row, each row left to right.
void SortAsOnScreen(QList<QWidget*>& controls, const QWidget* form) {
  const auto place = [form](const QWidget* w) {
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
  };
  std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
    return place(a).center().y() < place(b).center().y();
  });
  auto row = controls.begin();
  while (row != controls.end()) {
    const int top = place(*row).center().y();
    const auto end = std::find_if(row, controls.end(), [&](const QWidget* w) {
      return place(w).center().y() > top + kRowTolerance;
    });
    std::stable_sort(
        row, end, [&](const QWidget* a, const QWidget* b) { return place(a).x() < place(b).x(); });
    row = end;
  }
}

// The page of `pages` that holds `widget`; -1 when none does.
int PageOf(const QWidget* widget, PageControl* pages) {
  for (int i = 0; i < pages->count(); ++i) {
    if (pages->widget(i)->isAncestorOf(widget)) return i;
  }
  return -1;
}

void TurnPage(QWidget* form, PageControl* pages, int step) {
  const int count = pages->count();
  if (count == 0) return;
  QWidget* focused = form->focusWidget();
  const bool focus_on_page = focused && pages->isAncestorOf(focused);
  const int next = ((pages->currentIndex() + step) % count + count) % count;
  pages->setCurrentIndex(next);
  if (!focus_on_page) return;
  // The focus follows to the first control of the page.
  for (QWidget* control : TabOrder(form, pages)) {
    if (PageOf(control, pages) == next && control->isEnabled()) {
      control->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  pages->setFocus(Qt::TabFocusReason);
}

}  // namespace

QList<QWidget*> TabOrder(QWidget* form, PageControl* pages) {
  std::vector<QList<QWidget*>> on_page(static_cast<std::size_t>(pages->count()));
  QList<QWidget*> others;
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    if (!Reachable(widget)) continue;
    const int page = PageOf(widget, pages);
    if (page >= 0) {
      on_page[static_cast<std::size_t>(page)].push_back(widget);
    } else if (!pages->isAncestorOf(widget)) {
      others.push_back(widget);
    }
  }
  QList<QWidget*> order;
  for (QList<QWidget*>& controls : on_page) {
    SortAsOnScreen(controls, form);
    order += controls;
  }
  SortAsOnScreen(others, form);
  // The database area, right of the folded window's edge, comes last.
  const int fold = pages->mapTo(form, QPoint(pages->width(), 0)).x();
  std::stable_partition(others.begin(), others.end(),
                        [&](const QWidget* w) { return w->mapTo(form, QPoint(0, 0)).x() < fold; });
  return order + others;
}

void SetUpKeyboard(QWidget* form, PageControl* pages) {
  // The page buttons are for the mouse; the page keys turn the pages.
  for (int i = 0; QAbstractButton* button = pages->TabButton(i); ++i) {
    button->setFocusPolicy(Qt::ClickFocus);
  }
  const QList<QWidget*> order = TabOrder(form, pages);
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  for (QWidget* control : order) {
    if (auto* button = qobject_cast<QPushButton*>(control)) button->setAutoDefault(true);
  }

  const auto turn = [form, pages](int step) {
    return [form, pages, step] { TurnPage(form, pages, step); };
  };
  const struct {
    QKeySequence keys;
    int step;
  } page_keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
  };
  for (const auto& key : page_keys) {
    auto* shortcut = new QShortcut(key.keys, form);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, form, turn(key.step));
  }
}

}  // namespace pelicon::app
