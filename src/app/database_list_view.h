#pragma once
// The pieces of the database list view: a model that shows the window's display lines without
// copying them, a delegate that draws each line with its tabs expanded to fixed stops, and a
// key filter that lets the window see the list's key presses.

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QStringView>
#include <QStyledItemDelegate>
#include <functional>
#include <span>
#include <vector>

namespace pelicon::app {

// Height of one line of the list and the width of its scrollable drawing surface, in pixels.
inline constexpr int kListItemHeight = 13;
inline constexpr int kListExtent = 900;

// One piece of a line between tabs, drawn at x.
struct TabRun {
  int x = 0;
  qsizetype from = 0;  // position in the line
  qsizetype length = 0;
};

// Where each piece of `line` goes when its tabs are expanded the way tabbed text output does:
// the text starts at `origin`; a tab moves to the first stop (measured from `origin`) lying
// beyond the end of the text before it, so a value wider than its column pushes what follows to
// the next stop after it; with no stop left, a tab moves to the next multiple of `default_width`
// (no move when that is 0). Empty pieces are left out. `width` measures a piece of text.
std::vector<TabRun> ExpandTabs(QStringView line, std::span<const int> stops, int origin,
                               int default_width, const std::function<int(QStringView)>& width);

// The rows of the list are the lines of a QStringList owned elsewhere, read in place. Whoever
// changes the lines brackets the change with BeginRebuild and EndRebuild.
class DisplayLinesModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  DisplayLinesModel(const QStringList& lines, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void BeginRebuild() { beginResetModel(); }
  void EndRebuild() { endResetModel(); }

 private:
  const QStringList& lines_;
};

// Every item has the same size, kListExtent x kListItemHeight, and is drawn by the given
// function (the window's ListDrawItem) with the row number.
class TabbedLineDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using DrawItem = std::function<void(QPainter*, int, const QStyleOptionViewItem&)>;
  TabbedLineDelegate(DrawItem draw, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  DrawItem draw_;
};

// Passes the key code of every key press on the watched object to a function, then lets the
// key go on to the object.
class KeyDownFilter final : public QObject {
  Q_OBJECT

 public:
  KeyDownFilter(std::function<void(int)> key_down, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int)> key_down_;
};

}  // namespace pelicon::app
