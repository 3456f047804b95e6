// The grid control against Qt's QTableWidget doing the same work in the same
// run, like with like: both shown at 1000 x 700 with columns 100 wide and
// rows 21 high (33 rows of 10 columns in view, no header on either side),
// the same data in the same form (texts; numbers for Qt's numeric sort,
// which the grid converts from its texts), each operation repeated with
// the order of the two sides alternating. Each operation is timed as the
// user waits for it: the call and then every event it caused, delivered
// until none is left, the repaint of the view among them (both sides are
// shown, so each repaints what it asked to, the same way). Run on request:
//   QT_QPA_PLATFORM=offscreen build/tests/test_grid --gtest_also_run_disabled_tests
//       --gtest_filter='ExtGridCompareBenchmark.*'
// Each line gives the median milliseconds of both sides, the median of the
// per-repeat ratios grid / QTableWidget and their spread (lowest to
// highest); a second table gives how each side grew from 10,000 to 100,000
// rows. The figures also go to <build>/extgrid_compare_bench.csv.
#include "grid/extgrid.h"
#include "grid/gridfilter.h"
#include "grid/sortsettings.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include "tests/support/stopwatch.h"
#include "tests/support/tablebench.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCols = 10;
constexpr int kColWidth = 100;
constexpr int kRowHeight = 21;
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kBlock = 1000;
constexpr int kRepeats = 5;
const int kRowCounts[] = {10000, 30000, 100000};

using bench::Milliseconds;
using bench::PaintNow;
using bench::Parity;

// The text of a cell is its index in row-major order, so every cell in the grid differs: column 3
// of row 5 gives 53.
QString CellText(int col, int row)
{
    return QString::number(row * kCols + col);
}

// ---- the two sides, set up alike

void Shape(TExtStringGrid& grid, int rows)
{
    bench::ShapeGrid(grid, kWidth, kHeight, kCols, rows, kColWidth, kRowHeight);
    grid.SetOptions(grid.Options() | goEditing);
}

// Fills row by row, one SetCells call a cell, so 10,000 rows take 100,000 calls.
void Fill(TExtStringGrid& grid, int rows)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.SetCells(c, r, CellText(c, r));
}

// Each cell gets a new item, which the table takes over and deletes with itself or when the item
// is replaced.
void Fill(QTableWidget& table, int rows)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            table.setItem(r, c, new QTableWidgetItem(CellText(c, r)));
}

// Heap bytes in use.
double HeapInUse()
{
    // glibc's uordblks counts bytes in allocated heap blocks and hblkhd counts bytes in blocks
    // mapped separately; both are needed because large allocations go to separate mappings and
    // would be missed otherwise.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// An item that compares by the locale, as the grid's locale sort does.
class LocaleItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // sortItems orders rows through this operator, so overriding it makes the table compare by the
    // current locale instead of by plain text.
    bool operator<(const QTableWidgetItem& other) const override
    {
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

// ---- figures

struct Sample {
    double grid = 0;
    double qt = 0;
};

// One row of the report: an operation at one table size with one Sample per repeat.
struct Line {
    std::string op;
    int rows = 0;
    std::vector<Sample> samples;
    // Figures that are no time (bytes a cell) are shown as they are.
    bool time = true;
};

// Takes the values by copy so sorting leaves the caller's order alone: {3, 1, 2} gives 2, {4, 1,
// 3, 2} gives (2 + 3) / 2 = 2.5, and an empty list gives 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Summary {
    double grid, qt, ratio, low, high;
};

// The ratio is computed per repeat before the median is taken, so one slow repeat on either side
// shifts only one ratio; a repeat with a zero Qt time counts as ratio 0.
Summary Summarise(const Line& line)
{
    std::vector<double> grid, qt, ratios;
    for (const Sample& s : line.samples) {
        grid.push_back(s.grid);
        qt.push_back(s.qt);
        ratios.push_back(s.qt > 0 ? s.grid / s.qt : 0);
    }
    return {Median(grid), Median(qt), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end())};
}

// One side's work: an untimed step before, the timed work, an untimed step
// after.
struct Work {
    // Before and after may be empty and are then skipped; timed must be set.
    std::function<void()> before;
    std::function<void()> timed;
    std::function<void()> after;
};

// Delivers every event waiting and those they post in turn (a layout
// posts a repaint), until a pass finds none: what a call leaves for the
// event loop, the repaint included.
void Settle()
{
    // sendPostedEvents delivers what is queued, and processEvents returns false once a pass found
    // nothing to do; the cap of 100 passes bounds a chain of events that keeps posting new ones.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < 100; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

double Run(const Work& work)
{
    // The steps around the timed work settle untimed: none of their events
    // is counted with it.
    if (work.before)
        work.before();
    // Events left by the untimed step are delivered here so they are not counted in the timing
    // below.
    Settle();
    // Settling inside the timed lambda makes the figure include the repaints and layouts the call
    // caused, not just the call.
    const double ms = Milliseconds([&] {
        work.timed();
        Settle();
    });
    if (work.after)
        work.after();
    Settle();
    return ms;
}

// Both sides Repeats times, the grid first in even repeats, Qt first in odd.
std::vector<Sample> Compare(const Work& grid, const Work& qt, int repeats = kRepeats)
{
    std::vector<Sample> samples;
    // With 5 repeats the grid runs first in repeats 0, 2 and 4 and Qt first in 1 and 3, so neither
    // side always pays for running first.
    for (int i = 0; i < repeats; ++i) {
        Sample s;
        if (i % 2 == 0) {
            s.grid = Run(grid);
            s.qt = Run(qt);
        } else {
            s.qt = Run(qt);
            s.grid = Run(grid);
        }
        samples.push_back(s);
    }
    return samples;
}

// ---- the operations at one size

// The sort keys: a column of random texts, and its ordered, reversed and
// rising-then-falling arrangements.
enum class Order { Random, Sorted, Reversed, RiseFall };

std::vector<int> Keys(int rows, Order order)
{
    std::vector<int> keys(static_cast<size_t>(rows));
    // A fixed seed gives the same keys on every call, so both sides and every repeat sort the same
    // data.
    std::mt19937 random(20021);
    for (int& k : keys)
        k = static_cast<int>(random() % 1000000);
    if (order == Order::Random)
        return keys;
    // The three other orders all start from the sorted keys.
    std::sort(keys.begin(), keys.end());
    if (order == Order::Reversed)
        std::reverse(keys.begin(), keys.end());
    if (order == Order::RiseFall) {
        // The even positions rising, then the odd ones falling.
        const int n = static_cast<int>(keys.size());
        std::vector<int> shaped;
        for (int i = 0; i < n; i += 2)
            shaped.push_back(keys[static_cast<size_t>(i)]);
        // The odd positions are taken from the highest downwards; the start depends on whether n
        // is even. Sorted keys 1 2 3 4 5 (n = 5) give 1 3 5 then 4 2; keys 1 2 3 4 (n = 4) give 1
        // 3 then 4 2.
        for (int i = n % 2 == 0 ? n - 1 : n - 2; i >= 1; i -= 2)
            shaped.push_back(keys[static_cast<size_t>(i)]);
        keys = shaped;
    }
    return keys;
}

QString KeyText(int key)
{
    // Zero-padded to 7 digits so text order equals numeric order: 42 becomes 0000042, and keys
    // below 1,000,000 never need more.
    return QStringLiteral("%1").arg(key, 7, 10, QLatin1Char('0'));
}

const QString kAccented[] = {QStringLiteral("ação"), QStringLiteral("Água"), QStringLiteral("avião"),
                             QStringLiteral("Éden"), QStringLiteral("esfera"), QStringLiteral("ônibus"),
                             QStringLiteral("Órgão"), QStringLiteral("uva"),  QStringLiteral("Último")};

// The word is picked by key % 9 and followed by key % 997: key 20 gives avião20.
QString LocaleText(int key)
{
    return kAccented[key % 9] + QString::number(key % 997);
}

enum class SortKind { Text, Numeric, Locale };

constexpr int kSortCol = 2;

// Called before every repeat of a sort, so each sort starts from the same unsorted column rather
// than the previous run's result; only column kSortCol is rewritten, the other columns keep
// whatever order earlier sorts left them in.
void SortSetUp(TExtStringGrid& grid, QTableWidget& table, int rows, SortKind kind, Order order)
{
    const std::vector<int> keys = Keys(rows, order);
    for (int r = 0; r < rows; ++r) {
        const int key = keys[static_cast<size_t>(r)];
        switch (kind) {
        case SortKind::Text:
            grid.SetCells(kSortCol, r, KeyText(key));
            table.setItem(r, kSortCol, new QTableWidgetItem(KeyText(key)));
            break;
        case SortKind::Numeric: {
            grid.SetCells(kSortCol, r, QString::number(key));
            auto* item = new QTableWidgetItem;
            // The double in the display role makes Qt compare numbers; the grid gets the same
            // number as text.
            item->setData(Qt::DisplayRole, static_cast<double>(key));
            table.setItem(r, kSortCol, item);
            break;
        }
        case SortKind::Locale:
            grid.SetCells(kSortCol, r, LocaleText(key));
            table.setItem(r, kSortCol, new LocaleItem(LocaleText(key)));
            break;
        }
    }
    const TSortStyle style = kind == SortKind::Text      ? ssAlphabetic
                             : kind == SortKind::Numeric ? ssNumeric
                                                         : ssAnsiAlphaCase;
    // The grid asks this callback for the sort style of a column; the lambda gives every column
    // the style chosen above and ignores the other arguments.
    grid.OnGetFormat = [style](QObject*, int, TSortStyle& AStyle, QString&, QString&) { AStyle = style; };
    grid.SortSettings()->SetColumn(kSortCol);
    grid.SortSettings()->SetDirection(sdAscending);
}

void PasteIntoTable(QTableWidget& table, const QString& text, const QString& lineEnd, QChar separator)
{
    // When the text ends with a line end, split yields one empty last entry, which is dropped:
    // "1\t2\r\n3\t4\r\n" gives two rows, not three.
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // The row count follows the number of lines, so an empty table of one row grows to the size of
    // the pasted text.
    table.setRowCount(static_cast<int>(lines.size()));
    table.setColumnCount(kCols);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList values = lines[r].split(separator);
        for (int c = 0; c < values.size(); ++c)
            table.setItem(r, c, new QTableWidgetItem(values[c]));
    }
}

// QTableWidget has no move of rows: the items of the Count rows are taken,
// the rows removed, as many inserted where the first lands and the items
// put there.
void MoveTableRows(QTableWidget& table, int from, int count, int to)
{
    std::vector<QTableWidgetItem*> items;
    items.reserve(static_cast<size_t>(count) * kCols);
    for (int r = from; r < from + count; ++r)
        for (int c = 0; c < kCols; ++c)
            items.push_back(table.takeItem(r, c));
    // After the removal, the insert index counts in the shortened table: moving 1,000 rows from
    // 2,500 to 7,500 in 10,000 rows removes 2,500 to 3,499, leaves 9,000, and the inserted rows
    // occupy 7,500 to 8,499.
    table.model()->removeRows(from, count);
    table.model()->insertRows(to, count);
    // Items were stored row by row, kCols a row, so item r * kCols + c returns to column c of the
    // r-th moved row.
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < kCols; ++c)
            table.setItem(to + r, c, items[static_cast<size_t>(r) * kCols + static_cast<size_t>(c)]);
}

void Measure(int rows, std::vector<Line>& lines)
{
    // Appends one line at the current size; time is false only for figures in bytes.
    auto add = [&](const char* op, std::vector<Sample> samples, bool time = true) {
        lines.push_back({op, rows, std::move(samples), time});
    };

    // Filling, with the heap bytes each cell took.
    std::unique_ptr<TExtStringGrid> grid;
    std::unique_ptr<QTableWidget> table;
    double gridBytes = 0;
    double qtBytes = 0;
    add("fill every cell",
        Compare({[&] {
                     // The old grid is deleted before the heap is read, so its memory is not
                     // counted as the new one's.
                     grid.reset();
                     gridBytes = HeapInUse();
                     grid = std::make_unique<TExtStringGrid>();
                     Shape(*grid, rows);
                 },
                 [&] { Fill(*grid, rows); }, [&] { gridBytes = HeapInUse() - gridBytes; }},
                {[&] {
                     table.reset();
                     qtBytes = HeapInUse();
                     table = std::make_unique<QTableWidget>();
                     bench::ShapeTable(*table, kWidth, kHeight, kCols, rows, kColWidth, kRowHeight);
                 },
                 [&] { Fill(*table, rows); }, [&] { qtBytes = HeapInUse() - qtBytes; }},
                3));
    const double cells = static_cast<double>(rows) * kCols;
    // A single sample, so the median, lowest and highest ratio are the same; the ratio compares
    // bytes a cell.
    add("heap bytes a cell", {{gridBytes / cells, qtBytes / cells}}, false);

    // Repainting the view at the end, and scrolling page by page.
    grid->SetTopRow(rows - 1);
    table->scrollToBottom();
    QApplication::processEvents();
    add("repaint at the end (x20)", Compare({nullptr,
                                             [&] {
                                                 for (int i = 0; i < 20; ++i)
                                                     PaintNow(grid->viewport());
                                             },
                                             nullptr},
                                            {nullptr,
                                             [&] {
                                                 for (int i = 0; i < 20; ++i)
                                                     PaintNow(table->viewport());
                                             },
                                             nullptr}));
    add("200 pages down, painted",
        Compare({[&] { grid->SetTopRow(0); },
                 [&] {
                     for (int i = 0; i < 200; ++i) {
                         // Each step advances by the rows in view; 200 steps of 33 rows reach row
                         // 6,600, within the smallest table of 10,000 rows.
                         grid->SetTopRow(grid->TopRow() + grid->VisibleRowCount());
                         PaintNow(grid->viewport());
                     }
                 },
                 nullptr},
                {[&] { table->scrollToTop(); },
                 [&] {
                     for (int i = 0; i < 200; ++i) {
                         table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                         PaintNow(table->viewport());
                     }
                 },
                 nullptr}));

    // A hit test at the last row in view, at the end of the grid.
    grid->SetTopRow(rows - 1);
    table->scrollToBottom();
    QApplication::processEvents();
    // The point is the centre of column 1 of the last row on each side; the checks below confirm
    // both hit tests land there before they are timed.
    const TRect last = grid->CellRect(1, rows - 1);
    const QPoint gridPoint((last.Left + last.Right) / 2, (last.Top + last.Bottom) / 2);
    const QRect lastQt = table->visualRect(table->model()->index(rows - 1, 1));
    const QPoint qtPoint = lastQt.center();
    int hitCol = -1;
    int hitRow = -1;
    grid->MouseToCell(gridPoint.x(), gridPoint.y(), hitCol, hitRow);
    EXPECT_EQ(hitRow, rows - 1);
    EXPECT_EQ(table->indexAt(qtPoint).row(), rows - 1);
    // hitCol and hitRow are overwritten by every call; only the time is used.
    add("hit test at the last row (x10000)", Compare({nullptr,
                                                      [&] {
                                                          for (int i = 0; i < 10000; ++i)
                                                              grid->MouseToCell(gridPoint.x(), gridPoint.y(), hitCol,
                                                                                hitRow);
                                                      },
                                                      nullptr},
                                                     {nullptr,
                                                      [&] {
                                                          for (int i = 0; i < 10000; ++i)
                                                              hitRow = table->indexAt(qtPoint).row();
                                                      },
                                                      nullptr}));
    grid->SetTopRow(0);
    table->scrollToTop();

    // Sorting.
    struct SortCase {
        const char* op;
        SortKind kind;
        Order order;
    };
    const SortCase sorts[] = {
        {"sort text, random", SortKind::Text, Order::Random},
        {"sort text, sorted", SortKind::Text, Order::Sorted},
        {"sort text, reversed", SortKind::Text, Order::Reversed},
        {"sort text, rise then fall", SortKind::Text, Order::RiseFall},
        {"sort numeric, random", SortKind::Numeric, Order::Random},
        {"sort locale, random", SortKind::Locale, Order::Random},
    };
    // setUp is passed as before on both sides, so each repeat rewrites the column untimed and the
    // timed step is the sort alone.
    for (const SortCase& sort : sorts) {
        const auto setUp = [&] { SortSetUp(*grid, *table, rows, sort.kind, sort.order); };
        add(sort.op, Compare({setUp, [&] { grid->SortRows(); }, nullptr},
                             {setUp, [&] { table->sortItems(kSortCol, Qt::AscendingOrder); }, nullptr}));
    }
    // Cleared so the sort style callback takes no part in the operations that follow.
    grid->OnGetFormat = nullptr;

    // Filtering every other row out, and back.
    for (int r = 0; r < rows; ++r) {
        // Column 3 of both sides gets the same texts; the Qt side hides a row when its text is not
        // "par", the same condition the grid's filter holds.
        grid->SetCells(3, r, Parity(r));
        table->item(r, 3)->setText(Parity(r));
    }
    TFilterData& condition = grid->Filter()->Add();
    condition.Column = 3;
    condition.Condition = QStringLiteral("par");
    add("filter every other row",
        Compare({nullptr, [&] { grid->SetFilterActive(true); }, [&] { grid->SetFilterActive(false); }},
                {nullptr,
                 [&] {
                     for (int r = 0; r < rows; ++r)
                         table->setRowHidden(r, table->item(r, 3)->text() != QLatin1String("par"));
                 },
                 [&] {
                     for (int r = 0; r < rows; ++r)
                         table->setRowHidden(r, false);
                 }}));
    // Removes the condition so later operations run without a filter.
    grid->Filter()->Clear();

    // Hiding the second half of the rows, and showing it again.
    const int half = rows / 2;
    // HideRows and UnHideRows take the first and last row of the range, both included.
    add("hide half the rows", Compare({nullptr, [&] { grid->HideRows(half, rows - 1); },
                                       [&] { grid->UnHideRows(half, rows - 1); }},
                                      {nullptr,
                                       [&] {
                                           for (int r = half; r < rows; ++r)
                                               table->setRowHidden(r, true);
                                       },
                                       [&] {
                                           for (int r = half; r < rows; ++r)
                                               table->setRowHidden(r, false);
                                       }}));
    // The reverse of the previous line: hiding is untimed, showing is timed.
    add("show them again", Compare({[&] { grid->HideRows(half, rows - 1); },
                                    [&] { grid->UnHideRows(half, rows - 1); }, nullptr},
                                   {[&] {
                                        for (int r = half; r < rows; ++r)
                                            table->setRowHidden(r, true);
                                    },
                                    [&] {
                                        for (int r = half; r < rows; ++r)
                                            table->setRowHidden(r, false);
                                    },
                                    nullptr}));
    // Hiding leaves the row count unchanged.
    EXPECT_EQ(grid->RowCount(), rows);

    // Copying every cell as text, and pasting it into an empty grid.
    QString copied;
    // The selection of every cell is set untimed; the after step keeps the clipboard text, so
    // copied holds the last repeat's copy.
    add("copy every cell", Compare({[&] { grid->SetSelection({0, 0, kCols - 1, rows - 1}); },
                                    [&] { grid->CopySelection(); },
                                    [&] { copied = QGuiApplication::clipboard()->mimeData()->text(); }},
                                   {nullptr, [&] { QGuiApplication::clipboard()->setText(bench::TableText(*table)); },
                                    nullptr}));
    // A grid and a table of one row that each receive every cell.
    std::unique_ptr<TExtStringGrid> pasteGrid;
    std::unique_ptr<QTableWidget> pasteTable;
    // A new grid and a new table of one row are made before each repeat and deleted after, so
    // every paste starts from the same empty state.
    const auto freshGrid = [&] {
        pasteGrid = std::make_unique<TExtStringGrid>();
        Shape(*pasteGrid, 1);
    };
    const auto freshTable = [&] {
        pasteTable = std::make_unique<QTableWidget>();
        bench::ShapeTable(*pasteTable, kWidth, kHeight, kCols, 1, kColWidth, kRowHeight);
    };
    add("paste every cell",
        Compare({freshGrid, [&] { pasteGrid->PasteText(0, 0, copied); }, [&] { pasteGrid.reset(); }},
                {freshTable, [&] { PasteIntoTable(*pasteTable, copied, QStringLiteral("\r\n"), '\t'); },
                 [&] { pasteTable.reset(); }}));

    // Loading a delimited file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.csv"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QTextStream stream(&out);
        // Rows end with \r\n and values are separated by commas, matching the separator the grid
        // is given and the one the Qt side splits on.
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kCols; ++c)
                stream << (c ? "," : "") << CellText(c, r);
            stream << "\r\n";
        }
    }
    add("load a CSV file", Compare({[&] {
                                        freshGrid();
                                        // The separator must be set before LoadFromCSV reads the
                                        // file.
                                        pasteGrid->ValueSeparator = QLatin1Char(',');
                                    },
                                    [&] { pasteGrid->LoadFromCSV(file); }, [&] { pasteGrid.reset(); }},
                                   {freshTable,
                                    [&] {
                                        QFile in(file);
                                        in.open(QIODevice::ReadOnly);
                                        // Read as Latin-1; the file holds only digits, commas and
                                        // line ends.
                                        PasteIntoTable(*pasteTable, QString::fromLatin1(in.readAll()),
                                                       QStringLiteral("\r\n"), ',');
                                    },
                                    [&] { pasteTable.reset(); }}));

    // Rows inserted, deleted and moved: 1,000 at once and one by one.
    const int middle = rows / 2;
    // For 10,000 rows: inserts and deletes at row 5,000, moves between rows 2,500 and 7,500.
    const int from = rows / 4;
    const int to = rows - rows / 4;
    // Wraps a step into a task that runs it kBlock times; the step is copied into the returned
    // lambda, so it outlives this call.
    const auto oneByOne = [](std::function<void()> step) {
        return [step] {
            for (int i = 0; i < kBlock; ++i)
                step();
        };
    };
    auto gridInsert = [&] { grid->InsertRows(middle, kBlock); };
    auto gridRemove = [&] { grid->RemoveRows(middle, kBlock); };
    auto qtInsert = [&] { table->model()->insertRows(middle, kBlock); };
    auto qtRemove = [&] { table->model()->removeRows(middle, kBlock); };
    // Each insert is undone by the after step and each delete is preceded by an insert, so every
    // repeat starts with the original row count.
    add("insert 1000 rows at once", Compare({nullptr, gridInsert, gridRemove}, {nullptr, qtInsert, qtRemove}));
    add("delete 1000 rows at once", Compare({gridInsert, gridRemove, nullptr}, {qtInsert, qtRemove, nullptr}));
    // The after step moves the block back, restoring the order for the next repeat.
    add("move 1000 rows at once", Compare({nullptr, [&] { grid->MoveRows(from, kBlock, to); },
                                           [&] { grid->MoveRows(to, kBlock, from); }},
                                          {nullptr, [&] { MoveTableRows(*table, from, kBlock, to); },
                                           [&] { MoveTableRows(*table, to, kBlock, from); }}));
    // A thousand single inserts at the same row are removed at once afterwards, restoring the
    // size.
    add("insert a row, 1000 times", Compare({nullptr, oneByOne([&] { grid->InsertRows(middle, 1); }), gridRemove},
                                            {nullptr, oneByOne([&] { table->insertRow(middle); }), qtRemove}));
    add("delete a row, 1000 times", Compare({gridInsert, oneByOne([&] { grid->RemoveRows(middle, 1); }), nullptr},
                                            {qtInsert, oneByOne([&] { table->removeRow(middle); }), nullptr}));
    // No after step: each move keeps the row count, but the rows are left in the moved order.
    add("move a row, 1000 times", Compare({nullptr, oneByOne([&] { grid->MoveRow(from, to); }), nullptr},
                                          {nullptr, oneByOne([&] { MoveTableRows(*table, from, 1, to); }), nullptr}));

    // The second half of the rows selected and deleted at once, and put
    // back with their texts.
    const auto refillGrid = [&](int first) {
        for (int r = first; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid->SetCells(c, r, CellText(c, r));
    };
    const auto refillTable = [&](int first) {
        for (int r = first; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                table->setItem(r, c, new QTableWidgetItem(CellText(c, r)));
    };
    add("delete the selected half of the rows",
        Compare({[&] {
                     // The selection of the second half is set untimed, so only the removal is
                     // measured.
                     for (int r = half; r < rows; ++r)
                         grid->SetRowSelect(r, true);
                 },
                 [&] { grid->RemoveSelectedRows(); },
                 [&] {
                     // The removed rows are inserted again empty and refilled, so the next repeat
                     // deletes rows with texts.
                     grid->InsertRows(half, rows - half);
                     refillGrid(half);
                 }},
                {nullptr, [&] { table->model()->removeRows(half, rows - half); },
                 [&] {
                     table->model()->insertRows(half, rows - half);
                     refillTable(half);
                 }}));
    // Every step above has restored the original row count on both sides.
    EXPECT_EQ(grid->RowCount(), rows);
    EXPECT_EQ(table->rowCount(), rows);

    // The same one by one with a coloured cell in the first row: the grid
    // holds a properties object from here on.
    grid->GetCellProperties(1, 0)->SetBrushColor(clRed);
    table->item(0, 1)->setBackground(Qt::red);
    add("insert a row, 1000 times, a coloured cell",
        Compare({nullptr, oneByOne([&] { grid->InsertRows(middle, 1); }), gridRemove},
                {nullptr, oneByOne([&] { table->insertRow(middle); }), qtRemove}));
    add("delete a row, 1000 times, a coloured cell",
        Compare({gridInsert, oneByOne([&] { grid->RemoveRows(middle, 1); }), nullptr},
                {qtInsert, oneByOne([&] { table->removeRow(middle); }), nullptr}));
    EXPECT_EQ(grid->RowCount(), rows);
    EXPECT_EQ(table->rowCount(), rows);
}

void Report(const std::vector<Line>& lines)
{
    // The CSV goes to the parent of the test output directory; when it cannot be opened, the
    // figures are only printed.
    QFile csv(QDir(TRIVANTO_TEST_OUT "/..").absoluteFilePath("extgrid_compare_bench.csv"));
    const bool writing = csv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    QTextStream out(&csv);
    if (writing)
        out << "operation,rows,grid_ms,qt_ms,median_ratio,lowest_ratio,highest_ratio\n";
    std::printf("Grid control against QTableWidget, %d columns, %d x %d, medians of alternating repeats\n", kCols,
                kWidth, kHeight);
    std::printf("%-42s %7s | %10s %10s | %6s  %s\n", "operation", "rows", "grid ms", "Qt ms", "ratio", "spread");
    // The std::map orders operations by name, so order keeps the order in which they were first
    // measured for the growth table.
    std::map<std::string, std::map<int, Summary>> byOp;
    std::vector<std::string> order;
    for (const Line& line : lines) {
        const Summary s = Summarise(line);
        if (!byOp.count(line.op))
            order.push_back(line.op);
        // Each operation gets one Summary for each row count.
        byOp[line.op][line.rows] = s;
        std::printf("%-42s %7d | %10.2f %10.2f | %6.2f  %.2f-%.2f%s\n", line.op.c_str(), line.rows, s.grid, s.qt,
                    s.ratio, s.low, s.high, line.time ? "" : "  (bytes, not ms)");
        if (writing)
            out << QString::fromStdString(line.op) << ',' << line.rows << ',' << s.grid << ',' << s.qt << ','
                << s.ratio << ',' << s.low << ',' << s.high << '\n';
    }
    std::printf("\nGrowth from 10,000 to 100,000 rows (10 is linear; n log n gives about 12.5)\n");
    std::printf("%-42s | %8s %8s\n", "operation", "grid", "Qt");
    for (const std::string& op : order) {
        const auto& sizes = byOp[op];
        // Operations without a figure at both 10,000 and 100,000 rows are left out.
        if (!sizes.count(10000) || !sizes.count(100000))
            continue;
        const Summary& small = sizes.at(10000);
        const Summary& large = sizes.at(100000);
        // Growth is the large time over the small one: 2 ms at 10,000 rows and 25 ms at 100,000
        // give 12.5; a small time of 0 gives 0.
        std::printf("%-42s | %8.1f %8.1f\n", op.c_str(), small.grid > 0 ? large.grid / small.grid : 0,
                    small.qt > 0 ? large.qt / small.qt : 0);
    }
    if (writing)
        std::printf("written to %s\n", qPrintable(QFileInfo(csv).absoluteFilePath()));
}

TEST(ExtGridCompareBenchmark, DISABLED_EveryOperationAgainstQTableWidget)
{
    std::vector<Line> lines;
    // Each size appends its lines to the same list, in the order of kRowCounts; 30,000 rows appear
    // only in the first table.
    for (int rows : kRowCounts)
        Measure(rows, lines);
    Report(lines);
}

} // namespace
