// The grid control against Qt's QTableWidget doing the same work in the same
// run, at 10,000, 30,000 and 100,000 rows of 10 columns. Run on request:
//   QT_QPA_PLATFORM=offscreen build/tests/test_grid --gtest_also_run_disabled_tests --gtest_filter='ExtGridBenchmark.*'
// Each line gives milliseconds, milliseconds per 1,000 rows and the ratio
// grid / QTableWidget; the same figures go to a CSV file in the build folder.
#include "grid/extgrid.h"
#include "grid/gridfilter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextStream>
#include "tests/support/stopwatch.h"
#include "tests/support/tablebench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using BenchGrid = TExtStringGrid;

// Every subject is built with this many columns, and CellText uses it as the row stride, so each
// cell gets its own number.
constexpr int kCols = 10;
// The number of page-down steps timed in a single run of Measure.
constexpr int kPages = 1000;
// Short operations (a repaint) are timed this many times; the best time is
// shown, as the one least disturbed by the rest of the machine.
constexpr int kRounds = 5;
// Each of the first two tests loops over these sizes and adds one set of figures for each size.
const int kRowCounts[] = {10000, 30000, 100000};

using bench::Milliseconds;
using bench::PaintNow;
using bench::Parity;

// Forwards the work to bench::BestOf with the round count fixed, so every short operation is timed
// the same number of times.
template <typename F>
double Best(F&& work)
{
    return bench::BestOf(kRounds, work);
}

// The text is the cell's place in row-major order. For example, column 3 of row 2 gives 2 * 10 + 3
// = "23". Both widgets therefore store the same distinct strings.
QString CellText(int col, int row)
{
    return QString::number(row * kCols + col);
}

// One output line: an operation label, the row count it ran at, and the milliseconds taken by the
// grid and by QTableWidget for the same work.
struct Figure {
    std::string operation;
    int rows;
    double grid;
    double qt;
};

// Prints the figures as a table and writes them to <build>/<file>.
void Report(const char* title, const std::vector<Figure>& figures, const QString& file)
{
    std::printf("%s\n", title);
    std::printf("%-22s %7s | %10s %9s | %10s %9s | %6s\n", "operation", "rows", "grid ms", "ms/1000", "Qt ms",
                "ms/1000", "ratio");
    // The CSV goes to the parent of TRIVANTO_TEST_OUT, and absoluteFilePath joins the given file
    // name onto it.
    QFile csv(QDir(TRIVANTO_TEST_OUT "/..").absoluteFilePath(file));
    // If the file cannot be opened, the table is still printed. Only the CSV lines and the closing
    // path message are skipped.
    const bool writing = csv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    QTextStream out(&csv);
    if (writing)
        out << "operation,rows,grid_ms,grid_ms_per_1000_rows,qt_ms,qt_ms_per_1000_rows,ratio\n";
    for (const Figure& f : figures) {
        // The row count in thousands. For example, 30,000 rows gives 30, so 60 ms prints as 2.000
        // ms/1000.
        const double thousands = f.rows / 1000.0;
        // When the Qt time is zero, the ratio is printed as 0 instead of dividing by zero.
        const double ratio = f.qt > 0 ? f.grid / f.qt : 0;
        std::printf("%-22s %7d | %10.2f %9.3f | %10.2f %9.3f | %6.2f\n", f.operation.c_str(), f.rows, f.grid,
                    f.grid / thousands, f.qt, f.qt / thousands, ratio);
        if (writing)
            out << QString::fromStdString(f.operation) << ',' << f.rows << ',' << f.grid << ',' << f.grid / thousands
                << ',' << f.qt << ',' << f.qt / thousands << ',' << ratio << '\n';
    }
    if (writing)
        std::printf("written to %s\n", qPrintable(QFileInfo(csv).absoluteFilePath()));
}

// ---- filling, repainting and scrolling

struct Subject {
    // Four closures over one widget. Measure drives only these, so the same timing code serves
    // both the grid and QTableWidget.
    std::function<void()> fill;
    std::function<void(double where)> scrollTo; // 0 top .. 1 end
    std::function<void()> repaint;
    std::function<void()> pageDown; // wraps to the top at the end
};

// Both sides show the same cells: no header row or column, the same column
// width and row height.
constexpr int kColWidth = 80;
constexpr int kRowHeight = 21;

// The closures capture the grid by reference, so the grid must outlive both the returned Subject
// and the Measure call that uses it.
Subject GridSubject(BenchGrid& grid, int rows)
{
    bench::ShapeGrid(grid, 800, 600, kCols, rows, kColWidth, kRowHeight);
    Subject s;
    s.fill = [&grid, rows] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid.SetCells(c, r, CellText(c, r));
    };
    // A fraction of 0 maps to the first scrollable row and 1 maps to the last top row.
    s.scrollTo = [&grid](double where) {
        // The last top row is the one that still fills the view.
        const int last = grid.RowCount() - grid.VisibleRowCount();
        // Example: 10,000 rows, 28 visible rows and no fixed rows give last = 9,972, so where =
        // 0.5 sets the top row to 4,986.
        grid.SetTopRow(grid.FixedRows() + static_cast<int>(where * (last - grid.FixedRows())));
    };
    s.repaint = [&grid] { PaintNow(grid.viewport()); };
    // Moves the top row down by one screen of visible rows. The paint at the end makes each step
    // include drawing.
    s.pageDown = [&grid] {
        const int top = grid.TopRow();
        grid.SetTopRow(top + grid.VisibleRowCount());
        // If SetTopRow left the top row where it was, as happens at the end of the data, paging
        // restarts at the first scrollable row. This keeps the 1000 pages going past the end.
        if (grid.TopRow() == top)
            grid.SetTopRow(grid.FixedRows());
        PaintNow(grid.viewport());
    };
    return s;
}

// Gives QTableWidget the same 800×600 size, columns, column width and row height as GridSubject.
// Scrolling goes through the vertical scroll bar's range instead of row numbers.
Subject TableSubject(QTableWidget& table, int rows)
{
    bench::ShapeTable(table, 800, 600, kCols, rows, kColWidth, kRowHeight);
    Subject s;
    s.fill = [&table, rows] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                table.setItem(r, c, new QTableWidgetItem(CellText(c, r)));
    };
    s.scrollTo = [&table](double where) {
        QScrollBar* bar = table.verticalScrollBar();
        // Maps the fraction linearly onto the scroll bar, from its minimum at 0 to its maximum at
        // 1.
        bar->setValue(bar->minimum() + static_cast<int>(where * (bar->maximum() - bar->minimum())));
    };
    s.repaint = [&table] { PaintNow(table.viewport()); };
    s.pageDown = [&table] {
        QScrollBar* bar = table.verticalScrollBar();
        // At the maximum, it wraps to the minimum, like the grid's pageDown. Otherwise it takes
        // the scroll bar's own page step.
        if (bar->value() >= bar->maximum())
            bar->setValue(bar->minimum());
        else
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        PaintNow(table.viewport());
    };
    return s;
}

// Milliseconds for each measured phase of one subject. The fields are filled by Measure.
struct PaintTimes {
    double fill = 0;
    double top = 0;
    double middle = 0;
    double end = 0;
    double pages = 0;
};

// The order matters: the fill comes first, so every later repaint draws real text. Each place gets
// one untimed repaint before the best-of-five. Paging starts again from the top, so both widgets
// page over the same range.
PaintTimes Measure(Subject s)
{
    PaintTimes t;
    t.fill = Milliseconds(s.fill);
    // Pairs each scroll fraction with the field that receives the time measured there.
    const std::pair<double, double*> places[] = {{0.0, &t.top}, {0.5, &t.middle}, {1.0, &t.end}};
    for (auto [where, time] : places) {
        s.scrollTo(where);
        // An untimed paint right after scrolling keeps first-paint work out of the timed rounds.
        s.repaint();
        *time = Best(s.repaint);
    }
    s.scrollTo(0);
    t.pages = Milliseconds([&] {
        for (int i = 0; i < kPages; ++i)
            s.pageDown();
    });
    return t;
}

// Each widget lives in its own block, so the grid is destroyed before the table is built and only
// one large widget exists at a time.
TEST(ExtGridBenchmark, DISABLED_FillRepaintAndScroll)
{
    std::vector<Figure> figures;
    for (int rows : kRowCounts) {
        PaintTimes ours;
        {
            BenchGrid grid;
            ours = Measure(GridSubject(grid, rows));
        }
        PaintTimes qt;
        {
            QTableWidget table;
            qt = Measure(TableSubject(table, rows));
        }
        // Five figures for each row count, in the same order for every size.
        figures.push_back({"fill every cell", rows, ours.fill, qt.fill});
        figures.push_back({"repaint at the top", rows, ours.top, qt.top});
        figures.push_back({"repaint in the middle", rows, ours.middle, qt.middle});
        figures.push_back({"repaint at the end", rows, ours.end, qt.end});
        figures.push_back({"1000 pages down", rows, ours.pages, qt.pages});
    }
    Report("Grid control against QTableWidget, 10 columns (Cells against setItem; repaints best of 5)", figures,
           "extgrid_bench_paint.csv");
}

} // namespace

// ---- filtering and nodes

struct RowTimes {
    // Milliseconds for switching the filter on and off and for collapsing and expanding the node,
    // taken for one widget at one size.
    double filterOn = 0;
    double filterOff = 0;
    double collapse = 0;
    double expand = 0;
};

// The grid has rows + 1 rows. Row 0 is left empty and data goes in rows 1..rows. Column 1 holds
// Parity(r), which the filter condition on "par" is tested against.
RowTimes OurRows(int rows)
{
    RowTimes t;
    BenchGrid grid;
    grid.resize(800, 600);
    grid.SetColCount(kCols);
    grid.SetRowCount(rows + 1);
    grid.show();
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.SetCells(c, r, c == 1 ? Parity(r) : CellText(c, r));
    // Add returns a reference to a new condition. Its column and text must be set before
    // SetFilterActive, because only the activation is timed.
    TFilterData& condition = grid.Filter()->Add();
    condition.Column = 1;
    condition.Condition = QStringLiteral("par");
    t.filterOn = Milliseconds([&] { grid.SetFilterActive(true); });
    t.filterOff = Milliseconds([&] { grid.SetFilterActive(false); });
    // One node over every row.
    TCellGraphic* node = grid.CreateCellGraphic(0, 1);
    // The node sits at row 1, the first data row, so ContractNode(1) and ExpandNode(1) work on the
    // block below it.
    node->CellType = ctNode;
    node->CellIndex = 0;
    t.collapse = Milliseconds([&] { grid.ContractNode(1); });
    t.expand = Milliseconds([&] { grid.ExpandNode(1); });
    // After expanding, the grid must be back to its full rows + 1, so the collapse was fully
    // undone.
    EXPECT_EQ(grid.RowCount(), rows + 1);
    return t;
}

// The Qt side of OurRows, written with setRowHidden loops. The filter hides rows whose column 1
// text is not "par". The collapse hides rows 2..rows and leaves row 1 visible, matching the grid's
// node at row 1.
RowTimes TableRows(int rows)
{
    RowTimes t;
    // Row 0 gets no items. The loops below start at row 1, where every item(r, 1) exists because
    // the fill set it.
    QTableWidget table(rows + 1, kCols);
    table.resize(800, 600);
    table.show();
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < kCols; ++c)
            table.setItem(r, c, new QTableWidgetItem(c == 1 ? Parity(r) : CellText(c, r)));
    t.filterOn = Milliseconds([&] {
        for (int r = 1; r <= rows; ++r)
            table.setRowHidden(r, table.item(r, 1)->text() != QLatin1String("par"));
    });
    t.filterOff = Milliseconds([&] {
        for (int r = 1; r <= rows; ++r)
            table.setRowHidden(r, false);
    });
    t.collapse = Milliseconds([&] {
        for (int r = 2; r <= rows; ++r)
            table.setRowHidden(r, true);
    });
    t.expand = Milliseconds([&] {
        for (int r = 2; r <= rows; ++r)
            table.setRowHidden(r, false);
    });
    return t;
}

// OurRows and TableRows each build and free their own widget, so the two never exist together.
TEST(ExtGridBenchmark, DISABLED_FilterAndNodes)
{
    std::vector<Figure> figures;
    for (int rows : kRowCounts) {
        const RowTimes ours = OurRows(rows);
        const RowTimes qt = TableRows(rows);
        figures.push_back({"filter every other row", rows, ours.filterOn, qt.filterOn});
        figures.push_back({"filter removed", rows, ours.filterOff, qt.filterOff});
        figures.push_back({"collapse one node", rows, ours.collapse, qt.collapse});
        figures.push_back({"expand it", rows, ours.expand, qt.expand});
    }
    Report("Filter and node against QTableWidget's setRowHidden, 10 columns", figures, "extgrid_bench_rows.csv");
}

// ---- hiding rows one call at a time

namespace {

// Each size doubles the one before it, so time that grows in step with rows shows a ratio of 4
// from the first size to the last.
const int kHideRowCounts[] = {10000, 20000, 40000};

struct HideTimes {
    double hide = 0;
    double show = 0;
};

// Every other row hidden with one call each, then shown again the same way.
HideTimes OurHides(int rows)
{
    BenchGrid grid;
    bench::ShapeGrid(grid, 800, 600, kCols, rows, kColWidth, kRowHeight);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.SetCells(c, r, CellText(c, r));
    HideTimes t;
    t.hide = Milliseconds([&] {
        // Hides rows 1, 3, 5 … with one call each. For 10,000 rows that is 5,000 calls.
        for (int r = 1; r < rows; r += 2)
            grid.HideRows(r, r);
    });
    // Hidden rows leave RowCount: 10,000 rows gives 5,000, and 5 rows would lose rows 1 and 3 and
    // give 3.
    EXPECT_EQ(grid.RowCount(), rows - rows / 2);
    t.show = Milliseconds([&] {
        for (int r = 1; r < rows; r += 2)
            grid.UnHideRows(r, r);
    });
    // Showing each row again must bring RowCount back to the full count.
    EXPECT_EQ(grid.RowCount(), rows);
    return t;
}

// The same fill and the same every-other-row pattern through setRowHidden. No row count is checked
// here.
HideTimes TableHides(int rows)
{
    QTableWidget table;
    bench::ShapeTable(table, 800, 600, kCols, rows, kColWidth, kRowHeight);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            table.setItem(r, c, new QTableWidgetItem(CellText(c, r)));
    HideTimes t;
    t.hide = Milliseconds([&] {
        for (int r = 1; r < rows; r += 2)
            table.setRowHidden(r, true);
    });
    t.show = Milliseconds([&] {
        for (int r = 1; r < rows; r += 2)
            table.setRowHidden(r, false);
    });
    return t;
}

} // namespace

TEST(ExtGridBenchmark, DISABLED_HideRowsOneCallEach)
{
    std::vector<Figure> figures;
    for (int rows : kHideRowCounts) {
        const HideTimes ours = OurHides(rows);
        const HideTimes qt = TableHides(rows);
        figures.push_back({"hide a row, every other", rows, ours.hide, qt.hide});
        figures.push_back({"show it again", rows, ours.show, qt.show});
    }
    Report("Every other row hidden and shown one call each, against setRowHidden, 10 columns", figures,
           "extgrid_bench_hide.csv");
    // Linear growth is 4 from the first size to the last.
    const size_t last = figures.size() - 2;
    // Each ratio divides the last size's time by the first size's. For example, 40 ms against 10
    // ms prints 4.0; a ratio well above 4 means the time grew faster than the row count.
    std::printf("growth %d -> %d rows: hide %.1f (Qt %.1f), show %.1f (Qt %.1f)\n", kHideRowCounts[0],
                kHideRowCounts[2], figures[last].grid / figures[0].grid, figures[last].qt / figures[0].qt,
                figures[last + 1].grid / figures[1].grid, figures[last + 1].qt / figures[1].qt);
}
