/*
 * Lines reach the view through the model, which reads the window's list in place. The delegate
 * hands each row number to the draw function, ExpandTabs gives the x of each tab-separated piece,
 * and the key filter only watches key presses.
 */
#include "app/database_list_view.h"

#include <QKeyEvent>

namespace pelicon::app {

std::vector<TabRun> ExpandTabs(QStringView line, std::span<const int> stops, int origin,
                               int default_width, const std::function<int(QStringView)>& width) {
  std::vector<TabRun> runs;
  int x = origin;
  std::size_t next_stop = 0;
  qsizetype from = 0;
  // After a trailing tab the loop runs once more with from equal to the size; that empty piece is
  // left out and the break ends the loop.
  while (from <= line.size()) {
    qsizetype tab = line.indexOf(u'\t', from);
    const bool at_tab = tab >= 0;
    if (!at_tab) tab = line.size();
    const qsizetype length = tab - from;
    int end = x;
    if (length > 0) {
      runs.push_back({x, from, length});
      end += width(line.mid(from, length));
    }
    if (!at_tab) break;
    while (next_stop < stops.size() && origin + stops[next_stop] <= end) ++next_stop;
    if (next_stop < stops.size()) {
      x = origin + stops[next_stop];
    } else if (default_width > 0) {
      // Example: origin 10, width 40, end 90: (80 / 40 + 1) * 40 = 120, so x = 130. An end exactly
      // on a multiple still moves a full width.
      x = origin + ((end - origin) / default_width + 1) * default_width;
    } else {
      x = end;
    }
    from = tab + 1;
  }
  return runs;
}

DisplayLinesModel::DisplayLinesModel(const QStringList& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines) {}

int DisplayLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant DisplayLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lines_.size()) return {};
  return lines_.at(index.row());
}

Qt::ItemFlags DisplayLinesModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                         : Qt::NoItemFlags;
}

TabbedLineDelegate::TabbedLineDelegate(DrawItem draw, QObject* parent)
    : QStyledItemDelegate(parent), draw_(std::move(draw)) {}

void TabbedLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  draw_(painter, index.row(), option);
}

QSize TabbedLineDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(kListExtent, kListItemHeight);
}

KeyDownFilter::KeyDownFilter(std::function<void(int)> key_down, QObject* parent)
    : QObject(parent), key_down_(std::move(key_down)) {}

bool KeyDownFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) key_down_(static_cast<QKeyEvent*>(event)->key());
  // The base filter returns false, so the watched list still gets every key.
  return QObject::eventFilter(watched, event);
}

}  // namespace pelicon::app
