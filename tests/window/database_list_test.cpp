// The list of configured trackers: its lines, the selected serial number, deleting, and how the
// lines are drawn.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <utility>

#include "app/database_list_view.h"
#include "database/display_lines.h"
#include "window/database_fixture.h"

namespace {

using pelicon::app::ExpandTabs;
using pelicon::text::Cp1251String;

// Before any rebuild the model has no rows at all, not even the header, and the serial panel shows
// its dashes.
TEST_F(DatabaseWindowTest, NoLineAtAllBeforeTheFirstRebuild) {
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("-----"));
}

// ShowClick rebuilds the list from the empty database, so the header is the only line, at row 0.
// Selecting the header gives no serial number: the panel keeps its dashes and SelectedSerial stays
// 0.
TEST_F(DatabaseWindowTest, EmptyDatabaseShowsTheHeaderWhichCanBeSelected) {
  form->ShowClick();
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(form->DisplayLines, QStringList{kListHeader});
  EXPECT_EQ(form->List->model()->index(0, 0).data().toString(), kListHeader);
  Select(0);
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("-----"));
  EXPECT_EQ(form->SelectedSerial, 0);
}

// Storing a record also rebuilds the list, so the record appears at row 1 below the header. The
// serial text "00007" is listed as 7, and the values follow the header's column order.
TEST_F(DatabaseWindowTest, StoredRecordIsListedAndItsSerialShownWithoutLeadingZeros) {
  StoreSeven();
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(form->List->model()->index(1, 0).data().toString(),
            QStringLiteral("\t7\t pass0007\t +79001234567\t 1234\t internet\t гость\t gpass\t "
                           "10.0.0.1\t 5000\t *100#\t 60\t 300\t "));
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("-----"));  // a rebuild selects nothing

  // Row 1 is the first record, because row 0 is always the header.
  Select(1);
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("7"));
  EXPECT_EQ(form->SelectedSerial, 7);

  // Selecting shows the serial number only; the setting fields keep their values.
  EXPECT_NE(form->PIN->text(), QStringLiteral("1234"));

  // Going back to the header line clears the shown serial again.
  Select(0);
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("-----"));
  EXPECT_EQ(form->SelectedSerial, 0);
}

// Serial 5 stored a second time keeps its place before 6 and carries the new password. There are 3
// rows, the header plus two records, not four.
TEST_F(DatabaseWindowTest, StoringAgainReplacesTheRecordInItsPlace) {
  ASSERT_TRUE(Store(5, "first000"));
  ASSERT_TRUE(Store(6));
  ASSERT_TRUE(Store(5, "second00"));
  ASSERT_EQ(Rows(), 3);
  EXPECT_TRUE(form->DisplayLines[1].startsWith(QStringLiteral("\t5\t second00\t")));
  EXPECT_TRUE(form->DisplayLines[2].startsWith(QStringLiteral("\t6\t")));
}

// The dashes shown for no selection cannot be parsed as a serial number, so StoreDeviceRecord
// returns false. No record is added and the list is not rebuilt, which leaves even the header
// absent.
TEST_F(DatabaseWindowTest, SerialTextThatIsNotANumberStoresAndRefreshesNothing) {
  EXPECT_FALSE(form->StoreDeviceRecord(Cp1251String("-----"), Cp1251String("1234"),
                                       Cp1251String("pass0007"), 60, 300, Cp1251String(),
                                       Cp1251String(), Cp1251String(), Cp1251String(),
                                       Cp1251String(), Cp1251String(), Cp1251String()));
  EXPECT_EQ(form->DeviceList->Count(), 0u);
  EXPECT_EQ(Rows(), 0);
}

// Down from the header (row 0) reaches row 1, serial 11, and then row 2, serial 12. Backspace is
// not a delete key here: both records stay.
TEST_F(DatabaseWindowTest, ArrowKeysMoveTheSelectionAndTheShownSerial) {
  ASSERT_TRUE(Store(11));
  ASSERT_TRUE(Store(12));
  Select(0);
  QTest::keyClick(form->List, Qt::Key_Down);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("11"));
  QTest::keyClick(form->List, Qt::Key_Down);
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("12"));
  QTest::keyClick(form->List, Qt::Key_Backspace);
  EXPECT_EQ(form->DeviceList->Count(), 2u);
}

// Each delete case is run once through the Delete button and once through the Delete key on the
// list.
enum class Trigger { kButton, kDeleteKey };

// selected and selected_after are list rows, where 0 is the header and -1 means no selection.
// shown_after is the expected serial panel text.
struct DeleteCase {
  const char* name;
  int records;  // serial numbers 1 to records
  int selected;
  std::vector<int> serials_after;
  int selected_after;
  const char* shown_after;
};

// Lets gtest print a parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteTest : public DatabaseWindowTest,
                   public ::testing::WithParamInterface<std::pair<DeleteCase, Trigger>> {};

// The serial numbers of rows 1 to records are 1 to records. Tracing MiddleLine: row 2 (serial 2)
// is deleted, so serial 3 moves up into row 2, stays selected and is shown. In OnlyRecord the
// selection falls back to the header with dashes. Header and NothingSelected delete nothing.
TEST_P(DeleteTest, RemovesTheSelectedRecordAndSelectsTheLineInItsPlace) {
  const auto& [c, trigger] = GetParam();
  for (int serial = 1; serial <= c.records; ++serial) ASSERT_TRUE(Store(serial));
  if (c.selected >= 0) Select(c.selected);

  if (trigger == Trigger::kButton) {
    form->Delete->click();
  } else {
    QTest::keyClick(form->List, Qt::Key_Delete);
  }

  EXPECT_EQ(ListedSerials(), c.serials_after);
  EXPECT_EQ(Rows(), static_cast<int>(c.serials_after.size()) + 1);
  EXPECT_EQ(Selected(), c.selected_after);
  EXPECT_EQ(form->SerNumPanel->text(), QString::fromUtf8(c.shown_after));
  // Dashes in the panel correspond to SelectedSerial 0; any other text must equal SelectedSerial
  // as a number.
  EXPECT_EQ(form->SelectedSerial, c.shown_after[0] == '-' ? 0 : QString(c.shown_after).toInt());
}

// In LastLine, deleting row 3 of three records leaves no line in its place, so row 2 (serial 2) is
// selected instead.
const DeleteCase kDeleteCases[] = {
    {"LastLine", 3, 3, {1, 2}, 2, "2"},      {"MiddleLine", 3, 2, {1, 3}, 2, "3"},
    {"FirstRecord", 3, 1, {2, 3}, 1, "2"},   {"OnlyRecord", 1, 1, {}, 0, "-----"},
    {"Header", 3, 0, {1, 2, 3}, 0, "-----"}, {"NothingSelected", 3, -1, {1, 2, 3}, -1, "-----"},
};

// Six cases times two triggers give twelve tests.
std::vector<std::pair<DeleteCase, Trigger>> DeleteCasesWithTriggers() {
  std::vector<std::pair<DeleteCase, Trigger>> cases;
  for (const DeleteCase& c : kDeleteCases) {
    cases.emplace_back(c, Trigger::kButton);
    cases.emplace_back(c, Trigger::kDeleteKey);
  }
  return cases;
}

// Builds test names such as "MiddleLineKey" from the case name and the trigger.
INSTANTIATE_TEST_SUITE_P(Lines, DeleteTest, ::testing::ValuesIn(DeleteCasesWithTriggers()),
                         [](const ::testing::TestParamInfo<std::pair<DeleteCase, Trigger>>& info) {
                           return std::string(info.param.first.name) +
                                  (info.param.second == Trigger::kButton ? "Button" : "Key");
                         });

// The tab stops of the list's columns, in pixels.
constexpr std::array<int, 13> kStops = {2,   40,  110, 200, 240, 360, 440,
                                        520, 620, 680, 740, 820, 890};

// Text measured at 2 pixels a character.
int TwoPixelsEach(QStringView text) { return 2 * static_cast<int>(text.size()); }

// origin is the x of the line's start. default_width is the spacing used once the given stops run
// out. runs holds the expected x and text of each drawn piece.
struct TabCase {
  const char* name;
  QString line;
  std::vector<int> stops;
  int origin;
  int default_width;
  std::vector<std::pair<int, QString>> runs;  // x and text of each piece drawn
};

// In "columns", the leading tab jumps to stop 2. "7" is 2 px wide and ends at 4, so the next piece
// goes to stop 40. " pw" ends at 46, so the next goes to 110. In "stops run out", "b" ends at 12
// past the only stop, and with default width 16 the next piece goes to 16. "c" then ends at 18, so
// "d" lands at 32. Without a default width, "c" starts right where "b" ends, at 12. Empty pieces
// are not drawn at all. In "scrolled sideways", every stop moves by the origin of -100.
TEST(ExpandTabsTest, PlacesEachPieceAtItsStop) {
  const std::vector<int> list_stops(kStops.begin(), kStops.end());
  const TabCase cases[] = {
      {"no tab", QStringLiteral("abc"), list_stops, 0, 0, {{0, "abc"}}},
      {"columns",
       QStringLiteral("\t7\t pw\t tel"),
       list_stops,
       0,
       0,
       {{2, "7"}, {40, " pw"}, {110, " tel"}}},
      // 20 characters from x = 2 end at 42, beyond the stop at 40.
      {"wide value pushes on",
       QStringLiteral("\t") + QString(20, u'w') + QStringLiteral("\tx"),
       list_stops,
       0,
       0,
       {{2, QString(20, u'w')}, {110, "x"}}},
      // 19 characters from x = 2 end exactly at the stop at 40, which is then taken as passed.
      {"value reaching a stop",
       QStringLiteral("\t") + QString(19, u'w') + QStringLiteral("\tx"),
       list_stops,
       0,
       0,
       {{2, QString(19, u'w')}, {110, "x"}}},
      {"scrolled sideways",
       QStringLiteral("\ta\tb"),
       list_stops,
       -100,
       0,
       {{-98, "a"}, {-60, "b"}}},
      {"empty pieces", QStringLiteral("\t\t\t"), list_stops, 0, 0, {}},
      {"stops run out",
       QStringLiteral("a\tb\tc\td"),
       {10},
       0,
       16,
       {{0, "a"}, {10, "b"}, {16, "c"}, {32, "d"}}},
      {"stops run out, no default",
       QStringLiteral("a\tb\tc"),
       {10},
       0,
       0,
       {{0, "a"}, {10, "b"}, {12, "c"}}},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, QString>> runs;
    // Each run gives its pixel x and the range of the line it draws, as from and length.
    for (const auto& run : ExpandTabs(c.line, c.stops, c.origin, c.default_width, TwoPixelsEach)) {
      runs.emplace_back(run.x, c.line.mid(run.from, run.length));
    }
    EXPECT_EQ(runs, c.runs);
  }
}

// The header has 13 pieces, and at 2 px a character each one ends before the next stop. So the x
// values equal kStops, which also ties kListTabStops to kStops.
TEST(ExpandTabsTest, EveryColumnOfTheHeaderStartsAtItsStop) {
  std::vector<int> xs;
  for (const auto& run :
       ExpandTabs(kListHeader, pelicon::database::kListTabStops, 0, 0, TwoPixelsEach)) {
    xs.push_back(run.x);
  }
  EXPECT_EQ(xs, std::vector<int>(kStops.begin(), kStops.end()));
}

// Rows are 13 px high and follow one another without a gap. The horizontal range shows a drawing
// surface 900 px wide.
TEST_F(DatabaseWindowTest, ItemsAreThirteenPixelsHighOnA900PixelSurface) {
  ASSERT_TRUE(Store(1));
  form->List->doItemsLayout();
  const QRect first = form->List->visualRect(form->List->model()->index(0, 0));
  const QRect second = form->List->visualRect(form->List->model()->index(1, 0));
  EXPECT_EQ(first.height(), 13);
  EXPECT_EQ(second.top(), first.bottom() + 1);
  EXPECT_EQ(first.left(), 0);
  EXPECT_EQ(form->List->horizontalScrollBar()->maximum(), 900 - form->List->viewport()->width());

  // Scrolled sideways, the items (and with them the tab origin) move left.
  form->List->horizontalScrollBar()->setValue(100);
  // Row 1 is the record stored above.
  EXPECT_EQ(form->List->visualRect(form->List->model()->index(1, 0)).left(), -100);
}

// Pixels are sampled 480 px right of each item's left edge. Either colour group of the palette is
// accepted, so the check holds whether the view is drawn as active or inactive.
TEST_F(DatabaseWindowTest, SelectedLineIsFilledWithTheSelectionColour) {
  ASSERT_TRUE(Store(1));
  ASSERT_TRUE(Store(2));
  Select(2);
  form->List->doItemsLayout();
  const QImage image = form->List->viewport()->grab().toImage();
  const QPalette palette = form->List->palette();
  const auto colour_at = [&](int row) {
    const QRect rect = form->List->visualRect(form->List->model()->index(row, 0));
    // Right of the last column, where no text is drawn.
    return image.pixelColor(rect.left() + 480, rect.center().y());
  };
  const QColor base = colour_at(1);
  const QColor selected = colour_at(2);
  EXPECT_NE(base, selected);
  EXPECT_TRUE(selected == palette.color(QPalette::Active, QPalette::Highlight) ||
              selected == palette.color(QPalette::Inactive, QPalette::Highlight))
      << selected.name().toStdString();
  EXPECT_TRUE(base == palette.color(QPalette::Active, QPalette::Base) ||
              base == palette.color(QPalette::Inactive, QPalette::Base))
      << base.name().toStdString();
}

// FillToCapacity leaves the view untouched, so ShowClick does the whole build of 1024 records plus
// the header. Row 1024 is the last record, serial 1024. The timing covers building, laying out,
// drawing, selecting, scrolling and drawing again.
TEST_F(DatabaseWindowTest, FullListIsBuiltAndDrawnQuickly) {
  FillToCapacity();
  QElapsedTimer timer;
  timer.start();
  form->ShowClick();
  form->List->doItemsLayout();
  const QImage image = form->List->viewport()->grab().toImage();
  Select(1024);
  form->List->scrollTo(form->List->model()->index(1024, 0));
  const QImage scrolled = form->List->viewport()->grab().toImage();
  const qint64 elapsed = timer.elapsed();
  EXPECT_EQ(Rows(), 1025);
  EXPECT_EQ(form->SerNumPanel->text(), QStringLiteral("1024"));
  EXPECT_FALSE(image.isNull());
  EXPECT_NE(image, scrolled);
  EXPECT_LT(elapsed, 1000) << "building and drawing 1025 lines took " << elapsed << " ms";
  // The measured time is stored as a test property, so it appears in gtest's XML report.
  RecordProperty("build_and_draw_ms", static_cast<int>(elapsed));
}

}  // namespace
