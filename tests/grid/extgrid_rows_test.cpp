// Rows, columns, nodes, selection and navigation of the grid control.
#include "grid/extgrid.h"
#include "grid/gridfilter.h"

#include "platform/forms.h"
#include "platform/spans.h"
#include "tests/support/input.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Column 1 of each row says which row it was: "r<n>".
QString Label(int row)
{
    // Because every label names the real row it was written to, comparing a column read back with
    // Labels(...) checks both the order of the rows and that no row's text went missing or was
    // duplicated.
    return QStringLiteral("r%1").arg(row);
}

// Only column 1 is written, so columns 0 and 2 stay empty. Row 0 gets "r0" as well, even where it
// later acts as a fixed row. Callers that need more than three columns widen the grid afterwards,
// as the hidden-row and column-change tests do.
void FillLabels(TExtStringGrid& grid, int rows)
{
    grid.SetColCount(3);
    grid.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        grid.SetCells(1, r, Label(r));
}

// The loop reads display rows 0 to RowCount()-1. The tests expect hidden rows to drop out of
// RowCount(), so the list holds only the rows shown, in the order shown.
QStringList Column(TExtStringGrid& grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts << grid.Cells(col, r);
    return texts;
}

// Example: Labels({0, 2}) gives {"r0", "r2"}, the texts Column would read from a grid that shows
// real rows 0 and 2.
QStringList Labels(std::initializer_list<int> rows)
{
    QStringList texts;
    for (int r : rows)
        texts << Label(r);
    return texts;
}

// A grid control of Cols x Rows filling a window of Width x Height.
TExtStringGrid* GridInWindow(TForm& window, int Width, int Height, int Cols, int Rows)
{
    // The window is passed as the grid's parent, and the window gets the same size as the grid's
    // geometry, so the whole grid lies inside the window and can be painted and clicked.
    auto* grid = new TExtStringGrid(&window);
    grid->setGeometry(0, 0, Width, Height);
    window.resize(Width, Height);
    grid->SetColCount(Cols);
    grid->SetRowCount(Rows);
    return grid;
}

// An editing grid of 3 columns whose Enter moves on to the next cell.
TExtStringGrid* AdvancingGrid(TForm& window, int Height, int Rows)
{
    // Options() is OR-ed with goEditing, so the grid's other option bits are kept. The width is
    // fixed at 300 for every caller.
    TExtStringGrid* grid = GridInWindow(window, 300, Height, 3, Rows);
    grid->SetOptions(grid->Options() | goEditing);
    grid->Navigation()->AdvanceOnEnter = true;
    return grid;
}

// ---- columns

struct ColumnCase {
    // The name doubles as the generated test's suffix, so it must be a valid identifier and unique
    // among the cases.
    const char* name;
    // Real column indexes, hidden one after another in this order before any mapping is checked.
    std::vector<int> hidden;
    // Each pair is checked in both directions: RealColIndex(display) must give real, and
    // DisplayColIndex(real) must give display.
    std::vector<std::pair<int, int>> displayToReal;
};

// gtest uses this overload to print a parameter, so a failing case is shown by its name instead of
// a dump of its bytes. The other PrintTo overloads below serve the same purpose.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

class ColumnMapping : public ::testing::TestWithParam<ColumnCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnMapping,
    ::testing::Values(ColumnCase{"NoneHidden", {}, {{0, 0}, {1, 1}, {3, 3}, {600, 600}}},
                      ColumnCase{"ColumnOneOfFour", {1}, {{0, 0}, {1, 2}, {2, 3}}},
                      ColumnCase{"TwoApart", {0, 2}, {{0, 1}, {1, 3}, {2, 4}}},
                      ColumnCase{"NearTheLastFlag", {5}, {{4, 4}, {5, 6}, {511, 512}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(ColumnMapping, DisplayAndRealColumnsMapBothWays)
{
    // A fresh four-column grid for each case keeps hidden flags from carrying over between cases.
    const ColumnCase& c = GetParam();
    TExtStringGrid grid;
    grid.SetColCount(4);
    // Some cases hide column indexes at or beyond ColCount, such as 5 in "NearTheLastFlag". The
    // test expects the flag to be kept and counted anyway.
    for (int col : c.hidden)
        grid.SetColumnVisibleFlag(col, false);
    // No case lists a column twice, so the expected hidden count is simply the length of the list.
    EXPECT_EQ(grid.HiddenColCount(), static_cast<int>(c.hidden.size()));
    for (auto [display, real] : c.displayToReal) {
        EXPECT_EQ(grid.RealColIndex(display), real) << display;
        EXPECT_EQ(grid.DisplayColIndex(real), display) << real;
    }
    // Display columns from 512 on are themselves.
    EXPECT_EQ(grid.RealColIndex(512), 512);
    // 700 lies well past both the grid's four columns and the 512 boundary, so this checks the
    // identity mapping far out.
    EXPECT_EQ(grid.RealColIndex(700), 700);
}

TEST(GridColumns, HiddenColumnsCountAmongTheFixedOnesAtTheRight)
{
    TExtStringGrid grid;
    grid.SetColCount(4);
    grid.SetFixedRightCols(1);
    // With four columns and one fixed column at the right, only column 3 is fixed before any
    // column is hidden, so column 2 must not be.
    EXPECT_FALSE(grid.IsFixed(2, 1));
    grid.SetColumnVisibleFlag(1, false);
    // ColCount + hidden - FixedRightCols = 4: column 3 is no longer fixed.
    EXPECT_FALSE(grid.IsFixed(3, 1));
    // Showing column 1 again brings the count back to ColCount - FixedRightCols = 3, so column 3
    // is fixed once more.
    grid.SetColumnVisibleFlag(1, true);
    EXPECT_TRUE(grid.IsFixed(3, 1));
}

// Hiding any one column, the last included: the grid paints, the keys move
// over every shown column and its editor edits the real column behind it.
TEST(GridColumns, HidingAnyColumnPaintsNavigatesAndEdits)
{
    // Each pass builds a new window and grid, so the column hidden in one pass does not affect the
    // next. An ASSERT failure inside a pass returns from the whole test, not just from that pass.
    for (int hidden = 0; hidden < 4; ++hidden) {
        SCOPED_TRACE(hidden);
        QWidget window;
        auto* grid = new TExtStringGrid(&window);
        grid->setGeometry(0, 0, 400, 150);
        grid->SetColCount(4);
        grid->SetRowCount(3);
        grid->SetOptions(grid->Options() | goEditing);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                grid->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        grid->SetColumnVisibleFlag(hidden, false);
        // The window is made slightly larger than the grid, so the grid's 400 x 150 area is fully
        // on screen when keys and paints run.
        window.resize(420, 170);
        // Key events are sent only after the window is active. Otherwise they might not reach the
        // grid, and the column checks would test nothing.
        ASSERT_TRUE(input::Activate(&window));
        grid->setFocus();
        // The cursor starts in display column 1. Four Right presses from there run into the last
        // shown column and stay there, so visited holds each shown column from 1 on, plus repeats
        // of the last one.
        grid->FocusCell(1, 1);
        input::Settle();
        // grab() renders the widget into a pixmap, so the paint code runs with the column hidden.
        // A crash or an exception there fails the pass.
        grid->grab();
        std::vector<int> visited{grid->Col()};
        for (int step = 0; step < 4; ++step) {
            input::Key(Qt::Key_Right);
            visited.push_back(grid->Col());
        }
        // End and Home send the cursor to both ends of the row. Only the paint that follows is
        // exercised here; nothing is asserted on the columns they reach.
        input::Key(Qt::Key_End);
        input::Key(Qt::Key_Home);
        input::Settle();
        grid->grab();
        // Every column the cursor reached stands for a real, shown column.
        for (int col : visited) {
            EXPECT_LT(grid->RealColIndex(col), grid->ColCount()) << col;
            EXPECT_NE(grid->RealColIndex(col), hidden) << col;
        }
        // The last shown column edits the real column behind it.
        const int last = *std::max_element(visited.begin(), visited.end());
        // F2 opens the editor, End puts the caret after the existing text, "!" is appended, and
        // Return commits. The edit is then expected to land in the real column behind the display
        // column.
        grid->FocusCell(last, 1);
        input::Key(Qt::Key_F2);
        input::Key(Qt::Key_End);
        input::Type("!");
        input::Key(Qt::Key_Return);
        input::Settle();
        const int real = grid->RealColIndex(last);
        // Worked example: with real column 1 hidden, display column 2 maps to real 3, so cell (3,
        // 1) must read "3,1!".
        EXPECT_EQ(grid->Cells(real, 1), QStringLiteral("%1,1!").arg(real));
        // Cells() is indexed by real column here, so this confirms that the hidden column's cell
        // in the edited row kept its original text.
        EXPECT_EQ(grid->Cells(hidden, 1), QStringLiteral("%1,1").arg(hidden)) << "the hidden column is left alone";
        grid->grab();
    }
}

// ---- hidden rows

struct RowCase {
    const char* name;
    std::vector<std::pair<int, int>> hide; // runs of real rows, in order
    // The texts of column 1 for every display row after the runs are hidden, in display order.
    QStringList shown;
    // Only a few sample pairs per case. Each is checked both ways, and its real row must be
    // reported as shown.
    std::vector<std::pair<int, int>> displayToReal;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class HiddenRows : public ::testing::TestWithParam<RowCase> {};

// "AnAlreadyHiddenFirstRowDoesNothing": the second run starts at row 4, which the first run
// already hid, so rows 6 and 7 stay shown. "OverlappingRunSkipsTheHiddenOnes": 3..6 starts at a
// shown row, so it hides 3 and 6 around the already hidden 4 and 5, and display 3 becomes real 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenRows,
    ::testing::Values(
        RowCase{"OneRun", {{3, 5}}, Labels({0, 1, 2, 6, 7, 8, 9}), {{2, 2}, {3, 6}, {6, 9}}},
        RowCase{"TwoRuns", {{2, 3}, {6, 8}}, Labels({0, 1, 4, 5, 9}), {{1, 1}, {2, 4}, {3, 5}, {4, 9}}},
        RowCase{"RunsHiddenBackwards", {{6, 8}, {2, 3}}, Labels({0, 1, 4, 5, 9}), {{2, 4}, {4, 9}}},
        RowCase{"AnAlreadyHiddenFirstRowDoesNothing", {{4, 5}, {4, 7}}, Labels({0, 1, 2, 3, 6, 7, 8, 9}),
                {{4, 6}}},
        RowCase{"OverlappingRunSkipsTheHiddenOnes", {{4, 5}, {3, 6}}, Labels({0, 1, 2, 7, 8, 9}), {{3, 7}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(HiddenRows, DisplayAndRealRowsMapBothWaysAndUnhideRestoresTheOrder)
{
    const RowCase& c = GetParam();
    TExtStringGrid grid;
    FillLabels(grid, 10);
    for (auto [from, to] : c.hide)
        grid.HideRows(from, to);
    // Hiding the runs in reverse order ("RunsHiddenBackwards") must give the same shown rows as
    // hiding them forwards, so the result depends only on which rows are hidden.
    EXPECT_EQ(Column(grid, 1), c.shown);
    for (auto [display, real] : c.displayToReal) {
        EXPECT_EQ(grid.RealRowIndex(display), real) << display;
        EXPECT_EQ(grid.DisplayRowIndex(real), display) << real;
        EXPECT_FALSE(grid.IsHiddenRow(real));
    }
    // Ten rows were filled, so every label missing from the shown list must be counted as hidden.
    EXPECT_EQ(grid.NumHiddenRows(), 10 - c.shown.size());
    // UnHideRowsAll must put every row back at its real index, so the labels read r0 to r9 in
    // order again, whatever order the runs were hidden in.
    grid.UnHideRowsAll();
    EXPECT_EQ(Column(grid, 1), Labels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid.NumHiddenRows(), 0);
}

TEST(GridHiddenRows, UnhidingARangeWhoseFirstRowIsShownDoesNothing)
{
    TExtStringGrid grid;
    FillLabels(grid, 8);
    grid.HideRows(3, 5);
    // Row 2 is shown, so the whole call is ignored, even though rows 3 to 5 inside the range are
    // hidden.
    grid.UnHideRows(2, 5);
    EXPECT_EQ(Column(grid, 1), Labels({0, 1, 2, 6, 7}));
    // A single hidden row can come back alone. Row 4 returns between r2 and r6, at its real place,
    // while 3 and 5 stay hidden.
    grid.UnHideRows(4, 4);
    EXPECT_EQ(Column(grid, 1), Labels({0, 1, 2, 4, 6, 7}));
}

// The rows one call at a time, in a mixed order, against a plain model of
// the rows: which real rows are hidden, which row (by its label) stands at
// each real index, and each row's marks (its selection flag and its
// selected cells). Hidden rows keep their real index; a sort, a move or an
// exchange puts the shown rows in a new order among the shown places.
// After every step the grid shows the rows the model leaves, in order, each
// with its own cells (every fifth row has a coloured cell, which travels
// with it and knows where it stands) and its own marks, and both mappings
// agree with the model.
class RowsModel {
public:
    // One row's marks: flag is its whole-row selection, and cols holds the columns of its
    // individually selected cells.
    struct Marks {
        bool flag = false;
        std::set<int> cols;
    };

    // hidden_ and labels_ are indexed by real row. Initially each real row r holds label r and
    // nothing is hidden.
    explicit RowsModel(int Rows) : hidden_(static_cast<size_t>(Rows), false), labels_(static_cast<size_t>(Rows))
    {
        std::iota(labels_.begin(), labels_.end(), 0);
    }

    // As HideRows: nothing when First is hidden; at least one row stays.
    void Hide(int First, int Last, int RowCount)
    {
        // First is used as an index before any range check, so callers must pass 0 <= First < the
        // model's row count. Last may exceed First only within that count, or the loop reads past
        // hidden_.
        if (First > Last || hidden_[static_cast<size_t>(First)])
            return;
        // RowCount is the number of rows shown before this call. Each newly hidden row uses one
        // unit of room, while rows already hidden are skipped for free. Example: with 3 rows shown
        // and a run of 5 shown rows, only the first 2 are hidden.
        int room = RowCount - 1;
        for (int r = First; r <= Last && room > 0; ++r)
            if (!hidden_[static_cast<size_t>(r)]) {
                hidden_[static_cast<size_t>(r)] = true;
                --room;
            }
    }
    // As UnHideRows: only when First is hidden.
    void Show(int First, int Last)
    {
        // First must be a valid real index. When it is hidden, every row up to Last is marked
        // shown, including rows in between that were never hidden.
        if (!hidden_[static_cast<size_t>(First)])
            return;
        for (int r = First; r <= Last; ++r)
            hidden_[static_cast<size_t>(r)] = false;
    }
    void ShowAll() { hidden_.assign(hidden_.size(), false); }
    // The shown rows whose label Keep refuses are hidden at once, from
    // display row First on (a filter).
    void HideUnless(int First, const std::function<bool(int)>& Keep)
    {
        // The shown rows are taken once before any change, so display index d keeps meaning the
        // same row while the loop hides entries. Rows before First, such as fixed rows, are never
        // tested against Keep.
        const std::vector<int> shown = Shown();
        for (size_t d = static_cast<size_t>(First); d < shown.size(); ++d)
            if (!Keep(labels_[static_cast<size_t>(shown[d])]))
                hidden_[static_cast<size_t>(shown[d])] = true;
    }
    bool Hidden(int Row) const { return hidden_[static_cast<size_t>(Row)]; }
    // The list is rebuilt on each call by scanning every real row, so it always reflects the
    // latest hide or show.
    std::vector<int> Shown() const
    {
        std::vector<int> rows;
        for (size_t r = 0; r < hidden_.size(); ++r)
            if (!hidden_[r])
                rows.push_back(static_cast<int>(r));
        return rows;
    }
    // The label of the row at a real index.
    int LabelAt(int Real) const { return labels_[static_cast<size_t>(Real)]; }
    // Display must be below the number of shown rows. The label comes from the real row standing
    // at that display position.
    int LabelShown(int Display) const { return LabelAt(Shown()[static_cast<size_t>(Display)]); }
    // std::map::operator[] inserts default Marks for a label seen for the first time, so a row
    // that was never marked reads as unselected with no selected cells.
    Marks& MarksOf(int Label) { return marks_[Label]; }

    // The shown rows take a new order: display row d gets the row shown at
    // From[d]. Marks follow their rows, or stay where they were shown.
    void Reorder(const std::vector<int>& From, bool MarksFollow)
    {
        // Both the labels in display order and their marks are copied before labels_ is rewritten,
        // because the rewrite below overwrites the very entries the copy is read from.
        const std::vector<int> shown = Shown();
        std::vector<int> before;
        for (int real : shown)
            before.push_back(labels_[static_cast<size_t>(real)]);
        std::vector<Marks> placed;
        for (int label : before)
            placed.push_back(marks_[label]);
        // Only real rows that are shown receive new labels. Hidden rows keep their label at their
        // own real index, as the class comment requires.
        for (size_t d = 0; d < shown.size(); ++d)
            labels_[static_cast<size_t>(shown[d])] = before[static_cast<size_t>(From[d])];
        // Marks are keyed by label, so they follow their rows without any work. Otherwise each
        // display place gives its old marks to the label now standing there. Example: labels [7,
        // 3] with From {1, 0} become [3, 7], and label 3 then takes the marks 7 had.
        if (!MarksFollow)
            for (size_t d = 0; d < shown.size(); ++d)
                marks_[labels_[static_cast<size_t>(shown[d])]] = placed[d];
    }

private:
    // One entry per real row, true when that row is hidden.
    std::vector<bool> hidden_;
    // The label of the row now standing at each real index. This is changed only by Reorder.
    std::vector<int> labels_;
    // Marks per label, so they stay with a row across hiding. They are rewritten only when a
    // reorder leaves them in place.
    std::map<int, Marks> marks_;
};

TEST(GridHiddenRows, RandomStepsKeepEachRowItsPlaceCellsMarksAndOwners)
{
    // Three hundred rows and three thousand steps are enough to reach runs, filters, sorts and
    // moves with many rows hidden at once.
    constexpr int kRows = 300;
    constexpr int kCols = 5;
    TExtStringGrid grid;
    FillLabels(grid, kRows);
    // FillLabels set three columns, so the grid is widened after it to make room for the key in
    // column 3 and the class in column 4.
    grid.SetColCount(kCols);
    // Column 3 holds a key no two rows share, column 4 a class to filter by.
    std::vector<int> keys(kRows);
    std::iota(keys.begin(), keys.end(), 0);
    // The fixed seed makes the shuffle, and so every sort order, the same on each run. This keeps
    // a failing step reproducible.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
    const QStringList classes{"a", "b", "c"};
    for (int r = 0; r < kRows; ++r) {
        // Keys below 300 are zero-padded to three digits, so the text order the grid sorts by
        // matches the numeric order the model sorts by. For example, "k007" sorts before "k100".
        grid.SetCells(3, r, QStringLiteral("k%1").arg(keys[static_cast<size_t>(r)], 3, 10, QLatin1Char('0')));
        grid.SetCells(4, r, classes[r % 3]);
    }
    // Label equals real row at this point, so exactly the labels divisible by 5 carry a red cell
    // in column 2. The check expects the cell to travel with that label.
    for (int r = 0; r < kRows; r += 5)
        grid.GetCellProperties(2, r)->SetBrushColor(clRed);
    // The filter's column is set once. Its Condition is chosen each time case 5 switches the
    // filter on.
    TFilterData& filter = grid.Filter()->Add();
    filter.Column = 4;
    // The sort column is column 3, whose keys are unique, so no two rows tie and the model's order
    // is fully determined.
    grid.SortSettings()->SetColumn(3);
    grid.SortSettings()->SetAutoFormat(false);
    RowsModel model(kRows);
    // A second fixed seed drives the choice of operations, so the whole run repeats exactly.
    std::mt19937 random(47);
    // Gives a value from 0 to below-1. below must be positive, which is why case 5 clamps its
    // argument with std::max.
    auto any = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    // ASSERT inside the lambda returns only from the lambda. The loop below therefore checks
    // HasFatalFailure itself to stop after the first broken step.
    auto check = [&](int step) {
        const std::vector<int> shown = model.Shown();
        // The grid counts only shown rows, so its RowCount must match the number of rows the model
        // leaves shown.
        ASSERT_EQ(grid.RowCount(), static_cast<int>(shown.size())) << step;
        ASSERT_EQ(grid.NumHiddenRows(), kRows - static_cast<int>(shown.size())) << step;
        for (int d = 0; d < grid.RowCount(); ++d) {
            const int real = shown[static_cast<size_t>(d)];
            const int label = model.LabelAt(real);
            ASSERT_EQ(grid.Cells(1, d), Label(label)) << step << " row " << d;
            // Both mappings are checked against the model's real index for this display row, in
            // each direction.
            ASSERT_EQ(grid.RealRowIndex(d), real) << step;
            ASSERT_EQ(grid.DisplayRowIndex(real), d) << step;
            // Exactly the rows whose label is divisible by 5 may carry properties in column 2.
            // Properties created or lost elsewhere by a move would fail here.
            ASSERT_EQ(grid.HasCellProperties(2, d), label % 5 == 0) << step << " row " << d;
            if (label % 5 == 0) {
                const TCellProperties* props = grid.GetCellProperties(2, d);
                ASSERT_EQ(props->BrushColor(), clRed) << step << " row " << d;
                // The properties object must name the display row it stands in now, so owners are
                // renumbered after every hide, sort, move or filter.
                ASSERT_EQ(props->OwnerRow, d) << step << " row " << d;
                ASSERT_EQ(props->OwnerCol, 2) << step << " row " << d;
            }
            // Marks are looked up by the row's label, so a row that moved keeps the marks the
            // model gave that label.
            const RowsModel::Marks& marks = model.MarksOf(label);
            ASSERT_EQ(grid.RowSelect(d), marks.flag) << step << " row " << d;
            for (int c = 0; c < kCols; ++c)
                ASSERT_EQ(grid.CellSelected(c, d), marks.cols.count(c) == 1) << step << " cell " << c << "," << d;
        }
        // IsHiddenRow takes real indexes, so all 300 rows are compared, hidden ones included.
        for (int r = 0; r < kRows; ++r)
            ASSERT_EQ(grid.IsHiddenRow(r), model.Hidden(r)) << step << " row " << r;
    };
    // The marks follow a sort or an exchange only when the rows carry them.
    auto marksFollow = [&] { return grid.MouseActions()->DisjunctRowSelect && grid.Navigation()->MoveRowOnSort; };
    // The selection, sort, filter, move and exchange branches share the step loop with hiding, so
    // each operation runs while other rows are already hidden.
    for (int step = 0; step < 3000; ++step) {
        // Drawn on every step so the random sequence does not depend on the branch. Only the
        // default branch uses it, as a real row index.
        const int row = any(kRows);
        const int shown = grid.RowCount();
        // Of 24 outcomes, 2 set row flags, 2 set cell marks, 1 sorts, 1 toggles the filter, 1
        // moves, 1 exchanges, and the remaining 16 hide or show rows.
        switch (any(24)) {
        case 0:
        case 1: {
            const int d = any(shown);
            // Half the flag steps clear a flag, so flags are set and cleared about equally often.
            const bool on = any(2) == 0;
            grid.SetRowSelect(d, on);
            model.MarksOf(model.LabelShown(d)).flag = on;
            break;
        }
        case 2:
        case 3: {
            const int c = any(kCols);
            const int d = any(shown);
            // Two in three cell steps select, so selected cells accumulate and more of them are
            // carried through the reorders.
            const bool on = any(3) != 0;
            grid.SetCellSelected(c, d, on);
            auto& cols = model.MarksOf(model.LabelShown(d)).cols;
            // The conditional runs insert or erase for its side effect only. The casts to void let
            // both branches of the ?: have the same type.
            on ? (void)cols.insert(c) : (void)cols.erase(c);
            break;
        }
        case 4: {
            grid.MouseActions()->DisjunctRowSelect = any(2) == 0;
            grid.Navigation()->MoveRowOnSort = any(2) == 0;
            const bool up = any(2) == 0;
            grid.SortSettings()->SetDirection(up ? sdAscending : sdDescending);
            grid.SortRows();
            // Starts as the identity. The sort below turns it into the list Reorder expects:
            // display row d takes the row that was shown at from[d].
            std::vector<int> from(static_cast<size_t>(shown));
            std::iota(from.begin(), from.end(), 0);
            std::vector<int> shownKeys;
            for (int real : model.Shown())
                shownKeys.push_back(keys[static_cast<size_t>(model.LabelAt(real))]);
            auto key = [&](int d) { return shownKeys[static_cast<size_t>(d)]; };
            // Sorting starts after the fixed rows, so they keep their places, as the grid is
            // expected to keep them. Keys are unique, so std::sort being unstable cannot change
            // the result.
            std::sort(from.begin() + grid.FixedRows(), from.end(),
                      [&](int a, int b) { return up ? key(a) < key(b) : key(a) > key(b); });
            // Whether marks follow the sort depends on the two switches drawn just above, as
            // marksFollow reads them.
            model.Reorder(from, marksFollow());
            break;
        }
        case 5: {
            // Switching the filter off is expected to show every row again, including rows hidden
            // by HideRows, so the model shows all rows too.
            if (grid.FilterActive()) {
                grid.SetFilterActive(false);
                model.ShowAll();
                break;
            }
            // A class some normal row shows, so that the filter never
            // leaves the fixed rows alone.
            const int d = grid.FixedRows() + any(std::max(shown - grid.FixedRows(), 1));
            // When only fixed rows are shown, d lands past them. The step is skipped so that a
            // filter is never built from a fixed row's class.
            if (d >= shown)
                break;
            const int kind = model.LabelShown(d) % 3;
            filter.Condition = classes[kind];
            grid.SetFilterActive(true);
            // Labels keep their original row number, and column 4 was filled with classes[r % 3],
            // so label % 3 is the row's class. Rows before FixedRows() are never filtered out.
            model.HideUnless(grid.FixedRows(), [&](int label) { return label % 3 == kind; });
            break;
        }
        case 6: {
            // Blocks of one to three rows. A block larger than the rows shown is skipped rather
            // than clipped.
            const int count = 1 + any(3);
            if (count > shown)
                break;
            const int from = any(shown - count + 1);
            const int to = any(shown - count + 1);
            grid.MoveRows(from, count, to);
            // IndexAfterMove gives, as used here, the display row that row d stands at after the
            // move. Writing d there inverts it into the From list Reorder wants.
            std::vector<int> moved(static_cast<size_t>(shown));
            for (int d = 0; d < shown; ++d)
                moved[static_cast<size_t>(IndexAfterMove(d, from, count, to))] = d;
            // Marks always follow a move, unlike a sort or an exchange.
            model.Reorder(moved, true);
            break;
        }
        case 7: {
            // first may equal second. The exchange then changes nothing, and the swap below leaves
            // the identity, so the model changes nothing either.
            const int first = any(shown);
            const int second = any(shown);
            grid.ExchangeRows(first, second);
            std::vector<int> from(static_cast<size_t>(shown));
            std::iota(from.begin(), from.end(), 0);
            std::swap(from[static_cast<size_t>(first)], from[static_cast<size_t>(second)]);
            model.Reorder(from, marksFollow());
            break;
        }
        default: {
            // Mostly one row a call, hiding and showing alike, now and then
            // a short run, forwards through the rows or anywhere.
            const int last = any(10) == 0 ? std::min(row + any(4), kRows - 1) : row;
            if (any(2) == 0) {
                // The model reads grid.RowCount() before the grid hides anything. Calling it after
                // HideRows would give the reduced count and let the model hide fewer rows than the
                // grid.
                model.Hide(row, last, grid.RowCount());
                grid.HideRows(row, last);
            } else {
                model.Show(row, last);
                grid.UnHideRows(row, last);
            }
            break;
        }
        }
        // Every step is checked, so a failure names the first step at which grid and model
        // disagree.
        check(step);
        // Needed because check's ASSERTs return only from the lambda. Without this, later steps
        // would run on a grid already known to be wrong.
        if (HasFatalFailure())
            return;
    }
    // Every other row hidden one call each, and shown again the same way.
    grid.SetFilterActive(false);
    // Switching the filter off and then showing all rows gives the final phase a plain grid of all
    // 300 rows.
    grid.UnHideRowsAll();
    model.ShowAll();
    // Hides 150 single odd rows one call each. The room passed to the model is kRows, so it never
    // limits these hides.
    for (int r = 1; r < kRows; r += 2) {
        grid.HideRows(r, r);
        // The model's room uses kRows instead of the shrinking grid count. Nearly half the rows
        // are still shown throughout, so the model hides every odd row just as the grid is
        // expected to.
        model.Hide(r, r, kRows);
    }
    check(-1);
    // Rows 1, 5, 9 and so on are odd rows hidden above. Each is shown alone, while the other odd
    // rows between them stay hidden.
    for (int r = 1; r < kRows; r += 4) {
        grid.UnHideRows(r, r);
        model.Show(r, r);
    }
    check(-2);
    grid.UnHideRowsAll();
    // After everything, all 300 rows must be shown again with none counted as hidden.
    EXPECT_EQ(grid.RowCount(), kRows);
    EXPECT_EQ(grid.NumHiddenRows(), 0);
}

TEST(GridHiddenRows, HiddenRowsComeBackWithTheirPropertiesGraphicsAndCheckBoxes)
{
    TExtStringGrid grid;
    FillLabels(grid, 6);
    grid.GetCellProperties(1, 3)->SetBrushColor(clRed);
    grid.GetCellProperties(1, 3)->FontStyle = fsBold;
    // The check box is on row 4 and the node on row 3, both inside the run 2..4 hidden below, so
    // both come back through UnHideRows.
    TCellGraphic* check = grid.CreateCellGraphic(2, 4);
    check->CellType = ctCheckBox;
    check->CellBoolean = true;
    TCellGraphic* node = grid.CreateCellGraphic(0, 3);
    node->CellType = ctNode;
    node->CellIndex = 2;
    // Hiding 2..4 of six rows leaves rows 0, 1 and 5, hence RowCount 3.
    grid.HideRows(2, 4);
    EXPECT_EQ(grid.RowCount(), 3);
    grid.UnHideRows(2, 4);
    ASSERT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cells(1, 3), Label(3));
    ASSERT_TRUE(grid.HasCellProperties(1, 3));
    EXPECT_EQ(grid.GetCellProperties(1, 3)->BrushColor(), clRed);
    EXPECT_EQ(grid.GetCellProperties(1, 3)->FontStyle, fsBold);
    // The same object must come back, not a copy or a new one, so callers holding the pointer
    // still reach the cell.
    EXPECT_EQ(grid.GetCellGraphicObject(2, 4), check);
    EXPECT_TRUE(grid.GetCheckBoxState(2, 4));
    // The node on row 3 is still recognised after its row was hidden and shown. Its CellIndex of 2
    // is kept as well.
    EXPECT_TRUE(grid.IsNode(3));
    EXPECT_EQ(grid.GetCellGraphicObject(0, 3)->CellIndex, 2);
}

TEST(GridHiddenRows, AHiddenRowKeepsItsOwnHeightAndAMoveLeavesItInPlace)
{
    // The default height changes while row 2 is hidden: the rows shown take
    // it, row 2 comes back with its own; a move of rows without
    // EnhRowColMove then leaves every height where it was.
    TExtStringGrid grid;
    FillLabels(grid, 6);
    // Only row 2 gets its own height. The others keep the default until it changes below.
    grid.SetRowHeights(2, 40);
    grid.HideRows(2, 2);
    // Row 2 is hidden at this point, so the new default should reach only the shown rows.
    grid.SetDefaultRowHeight(30);
    grid.UnHideRows(2, 2);
    // Real row 2 keeps 40 while every other row takes the new default of 30.
    const std::vector<int> heights{30, 30, 40, 30, 30, 30};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(grid.RowHeights(r), heights[static_cast<size_t>(r)]) << r;
    // Moves two rows from display row 1 to position 3: labels r1 and r2 end up after r3 and r4.
    grid.MoveRows(1, 2, 3);
    // Heights stay by position: display row 2 now shows label r4 but still has the height 40.
    EXPECT_EQ(Column(grid, 1), Labels({0, 3, 4, 1, 2, 5}));
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(grid.RowHeights(r), heights[static_cast<size_t>(r)]) << r;
}

struct ColumnChangeCase {
    const char* name;
    std::function<void(TExtStringGrid&)> change;
    int labelCol;    // where column 1's texts stand afterwards
    int selectedCol; // where the selected cell of column 2 stands (-1: gone)
};

TEST(GridHiddenRows, HiddenRowsTakePartInEveryChangeOfTheColumns)
{
    // Row 3 is hidden while the columns change; when it comes back its
    // cells and its selected cell stand where those of the other rows do.
    const std::vector<ColumnChangeCase> cases{
        {"a column inserted before", [](TExtStringGrid& g) { g.InsertCols(1, 2); }, 3, 4},
        {"a column removed before", [](TExtStringGrid& g) { g.RemoveCols(0, 1); }, 0, 1},
        {"the selected cell's column removed", [](TExtStringGrid& g) { g.RemoveCols(2, 1); }, 1, -1},
        {"columns moved", [](TExtStringGrid& g) { g.MoveCols(1, 1, 3); }, 3, 1},
    };
    // Worked cases: inserting 2 columns at 1 moves column 1's labels to 3 and column 2's selection
    // to 4. Removing column 0 moves them to 0 and 1. Moving column 1 to 3 shifts column 2 down to
    // 1.
    for (const ColumnChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TExtStringGrid grid;
        FillLabels(grid, 6);
        // Widened after FillLabels so that column 3 holds "d" texts and the moves and removals
        // have a column to shift past.
        grid.SetColCount(4);
        for (int r = 0; r < 6; ++r)
            grid.SetCells(3, r, QStringLiteral("d%1").arg(r));
        grid.GetCellProperties(1, 3)->SetBrushColor(clRed);
        // Row 3 is the one hidden during the change and row 4 stays shown, so both paths must
        // carry the selection the same way.
        grid.SetCellSelected(2, 3, true);
        grid.SetCellSelected(2, 4, true);
        grid.HideRows(3, 3);
        c.change(grid);
        // All rows are shown again after the change, so the hidden row's cells can be compared
        // with those of the shown rows.
        grid.UnHideRowsAll();
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(grid.Cells(c.labelCol, r), Label(r)) << r;
            for (int col = 0; col < grid.ColCount(); ++col)
                EXPECT_EQ(grid.CellSelected(col, r), r >= 3 && r <= 4 && col == c.selectedCol) << col << "," << r;
        }
        ASSERT_TRUE(grid.HasCellProperties(c.labelCol, 3));
        EXPECT_EQ(grid.GetCellProperties(c.labelCol, 3)->BrushColor(), clRed);
        // The properties must name the column they now stand in, not the column 1 they were
        // created in.
        EXPECT_EQ(grid.GetCellProperties(c.labelCol, 3)->OwnerCol, c.labelCol);
        EXPECT_EQ(grid.GetCellProperties(c.labelCol, 3)->OwnerRow, 3);
    }
}

// ---- nodes

struct NodeCase {
    const char* name;
    int cellIndex;      // of the node at row 1
    int collapseRow;    // display row collapsed
    QStringList collapsed;
};

void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }

// "ItsOwnRowCount": CellIndex 3 on the node at row 1 covers rows 1 to 3, so only 2 and 3 are
// hidden. CellIndex 0 hides up to the next node, or, for the last node, up to the footer row 8.
class Nodes : public ::testing::TestWithParam<NodeCase> {};

// Rows 1 and 5 are nodes; row 8 is the footer.
INSTANTIATE_TEST_SUITE_P(
    Cases, Nodes,
    ::testing::Values(NodeCase{"UpToTheNextNode", 0, 1, Labels({0, 1, 5, 6, 7, 8})},
                      NodeCase{"ItsOwnRowCount", 3, 1, Labels({0, 1, 4, 5, 6, 7, 8})},
                      NodeCase{"TheLastNodeStopsBeforeTheFooter", 0, 5, Labels({0, 1, 2, 3, 4, 5, 8})}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(Nodes, CollapseHidesTheRowsUnderTheNodeAndExpandBringsThemBackInOrder)
{
    const NodeCase& c = GetParam();
    TExtStringGrid grid;
    FillLabels(grid, 9);
    // The footer row is made fixed before the nodes are built, so collapsing the last node must
    // stop before it.
    grid.SetFixedFooters(1);
    for (int r : {1, 5}) {
        TCellGraphic* node = grid.CreateCellGraphic(0, r);
        node->CellType = ctNode;
        // Only the node at row 1 takes the case's CellIndex. The node at row 5 always uses 0.
        node->CellIndex = r == 1 ? c.cellIndex : 0;
    }
    grid.ContractNode(c.collapseRow);
    EXPECT_EQ(Column(grid, 1), c.collapsed);
    // The node's CellBoolean is expected to turn true while it is collapsed and false again after
    // expanding.
    EXPECT_TRUE(grid.GetCellGraphicObject(0, c.collapseRow)->CellBoolean);
    // A second collapse must not hide more rows or otherwise change the rows shown.
    grid.ContractNode(c.collapseRow); // already collapsed: nothing more
    EXPECT_EQ(Column(grid, 1), c.collapsed);
    grid.ExpandNode(c.collapseRow);
    EXPECT_EQ(Column(grid, 1), Labels({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(grid.GetCellGraphicObject(0, c.collapseRow)->CellBoolean);
}

TEST(GridRows, LinesOfATextEndAtEachKindOfLineBreak)
{
    // "\r\n" counts as one break, while "\n\r" counts as two. For example, "a\r\r\nb\n" has the
    // breaks \r, \r\n and \n, giving 4 lines. The empty text still counts as one line.
    const std::pair<const char*, int> cases[] = {
        {"", 1},        {"a", 1},        {"a\nb", 2},        {"a\r\nb", 2},     {"a\rb", 2},
        {"a\r", 2},     {"\r\n\r\n", 3}, {"a\n\rb", 3},      {"a\r\r\nb\n", 4},
    };
    // TextLineCount is called on the class, without a grid.
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(TExtStringGrid::TextLineCount(QString::fromLatin1(text)), lines) << text;
}

// The node at row 1 has CellIndex 3, so rows 2 and 3 lie under it by count, and rows 4 to 7 follow
// past it.
TEST(GridNodes, TreePositionOfEachRow)
{
    TExtStringGrid grid;
    FillLabels(grid, 8);
    TCellGraphic* node = grid.CreateCellGraphic(0, 1);
    node->CellType = ctNode;
    node->CellIndex = 3;
    // The values per row are pinned exactly as the grid reports them for this layout.
    const int expected[] = {0, 0, 2, 1, 2, 2, 2, 1};
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(grid.NodeTreePosition(r), expected[r]) << r;
    // Marking the node collapsed does not change the value reported for row 3, one of the rows
    // under it.
    node->CellBoolean = true;
    EXPECT_EQ(grid.NodeTreePosition(3), 2);
}

// Writes two images for inspection and checks only the row counts. The pictures themselves are not
// compared.
TEST(GridNodes, ScreenshotsOfANodeGridCollapsedAndExpanded)
{
    TForm window;
    TExtStringGrid* grid = GridInWindow(window, 320, 260, 3, 10);
    // The tree lines are switched on so the images show the node levels.
    grid->CellNode()->SetShowTree(true);
    for (int r = 1; r < 10; ++r) {
        grid->SetCells(1, r, r == 1 || r == 5 ? QStringLiteral("Grupo %1").arg(r == 1 ? 1 : 2)
                                              : QStringLiteral("Ramal %1").arg(20 + r));
        if (r == 1 || r == 5) {
            TCellGraphic* node = grid->CreateCellGraphic(0, r);
            node->CellType = ctNode;
        } else {
            // The rows between the nodes get level 1. Only rows 1 and 5 carry node graphics.
            grid->GetCellProperties(0, r)->NodeLevel = 1;
        }
    }
    window.show();
    // TRIVANTO_TEST_OUT must be a string literal, since it is joined with the file names at
    // compile time. mkpath creates the directory if needed before the saves.
    QDir().mkpath(TRIVANTO_TEST_OUT);
    grid->grab().save(TRIVANTO_TEST_OUT "/node_grid_expanded.png");
    // Collapsing the node at row 1 hides rows 2 to 4, the rows up to the next node, leaving 7 of
    // 10.
    grid->ContractNode(1);
    EXPECT_EQ(grid->RowCount(), 7);
    grid->grab().save(TRIVANTO_TEST_OUT "/node_grid_collapsed.png");
    grid->ExpandNode(1);
    EXPECT_EQ(grid->RowCount(), 10);
}

// ---- what belongs to a row goes with it

// A grid with one fixed row and the data rows A to G (column 1); A, C, E
// and G hold "x" in column 2. The cell of E in column 2 is coloured.
struct MarksCase {
    const char* name;
    std::function<void(TExtStringGrid&)> steps;
    QString shown;         // the labels of the rows shown, in order
    QString selectedRows;  // the labels of the rows that show selected
    QString selectedCells; // column and label of each cell that shows selected
};

void PrintTo(const MarksCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every case starts from the grid built in the test below. Only the case's steps and expected
// strings differ.
class RowMarks : public ::testing::TestWithParam<MarksCase> {};

// Searches the shown rows by the text in column 1, so a hidden row is never selected by it. Every
// matching row is selected.
void SelectLabel(TExtStringGrid& grid, const char* label)
{
    for (int r = 0; r < grid.RowCount(); ++r)
        if (grid.Cells(1, r) == QLatin1String(label))
            grid.SetRowSelect(r, true);
}

// The filter is added only once, so switching it off and on again reuses the same column-2 "x"
// condition.
void FilterX(TExtStringGrid& grid, bool on)
{
    // A grid without filters gets one that keeps rows whose column 2 holds "x", namely A, C, E and
    // G.
    if (grid.Filter()->Count() == 0) {
        TFilterData& data = grid.Filter()->Add();
        data.Column = 2;
        data.Condition = "x";
    }
    grid.SetFilterActive(on);
}

// Each case's expected strings list labels in display order. selectedCells pairs a column number
// with a row label, so "2E" means column 2 of row E.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowMarks,
    ::testing::Values(
        MarksCase{"SelectedThenARowAboveHidden", [](TExtStringGrid& g) { SelectLabel(g, "E"); g.HideRows(2, 2); },
                  "ACDEFG", "E", "2E"},
        MarksCase{"SelectedRowRemovedWhileARowAboveIsHidden",
                  [](TExtStringGrid& g) {
                      SelectLabel(g, "E");
                      g.HideRows(2, 2);
                      // E is removed while B is hidden, so removal must use E's real row. E's
                      // selected and coloured cell goes with it, leaving no selected cells.
                      g.RemoveSelectedRows();
                      g.UnHideRowsAll();
                  },
                  "ABCDFG", "", ""},
        MarksCase{"SelectedWhileARowAboveIsHiddenThenShown",
                  [](TExtStringGrid& g) {
                      // B is hidden before E is selected, so E is selected at display row 4. The
                      // mark must still land on E once B returns.
                      g.HideRows(2, 2);
                      SelectLabel(g, "E");
                      g.UnHideRows(2, 2);
                  },
                  "ABCDEFG", "E", "2E"},
        MarksCase{"SelectedThenFiltered", [](TExtStringGrid& g) { SelectLabel(g, "E"); FilterX(g, true); }, "ACEG",
                  "E", "2E"},
        MarksCase{"SelectedThenFilteredAndBack",
                  [](TExtStringGrid& g) {
                      FilterX(g, true);
                      SelectLabel(g, "C");
                      FilterX(g, false);
                  },
                  "ABCDEFG", "C", "2E"},
        MarksCase{"ASelectedRowHiddenComesBackSelected",
                  [](TExtStringGrid& g) {
                      SelectLabel(g, "C");
                      g.HideRows(2, 4);
                      g.UnHideRowsAll();
                  },
                  "ABCDEFG", "C", "2E"},
        MarksCase{"AFilteredOutRowKeepsItsMark",
                  [](TExtStringGrid& g) {
                      SelectLabel(g, "D");
                      FilterX(g, true);
                      // D is filtered out, so removing the selected rows is expected to leave it
                      // alone, and D comes back still selected.
                      g.RemoveSelectedRows();
                      FilterX(g, false);
                  },
                  "ABCDEFG", "D", "2E"},
        MarksCase{"ClearingTheSelectionReachesHiddenRows",
                  [](TExtStringGrid& g) {
                      SelectLabel(g, "C");
                      // Selects cell (1, 3) in C's row. With the coloured cell of E, two selected
                      // cells are cleared here, one of them on a row about to be hidden.
                      g.SetCellSelected(1, 3, true);
                      g.HideRows(3, 3);
                      // Both clears run while C is hidden, so they must also reach the flags and
                      // cells of hidden rows.
                      g.ClearRowSelect();
                      g.ClearCellSelect();
                      g.UnHideRowsAll();
                  },
                  "ABCDEFG", "", ""},
        MarksCase{"ACollapsedNodeKeepsTheMarksUnderIt",
                  [](TExtStringGrid& g) {
                      // A node at A's row with the default CellIndex. Collapsing it hides the rows
                      // under it, F among them.
                      g.CreateCellGraphic(0, 1)->CellType = ctNode;
                      SelectLabel(g, "F");
                      g.ContractNode(1);
                      g.ExpandNode(1);
                  },
                  "ABCDEFG", "F", "2E"}),
    [](const auto& row) { return std::string(row.param.name); });

// In each case the initial marks are row E's cell in column 2 (selected and red), plus whatever
// the case's steps add.
TEST_P(RowMarks, SelectionFlagsSelectedCellsAndOwnersStayWithTheirRows)
{
    const MarksCase& c = GetParam();
    TExtStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(8);
    const QString labels = "ABCDEFG";
    for (int r = 1; r <= 7; ++r) {
        grid.SetCells(1, r, labels.mid(r - 1, 1));
        grid.SetCells(2, r, r % 2 ? "x" : "");
    }
    // Row 5 is E. Its cell in column 2 is both selected and given properties, so each case can
    // follow one row carrying both.
    grid.SetCellSelected(2, 5, true);
    grid.GetCellProperties(2, 5)->SetBrushColor(clRed);
    c.steps(grid);
    QString shown, selectedRows, selectedCells;
    // Starts below the fixed row, so row 0's empty label never enters the strings compared.
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        const QString label = grid.Cells(1, r);
        shown += label;
        // RowSelect is asked by display row, so a selected row is found only while it is shown.
        if (grid.RowSelect(r))
            selectedRows += label;
        for (int col = 0; col < grid.ColCount(); ++col)
            if (grid.CellSelected(col, r))
                selectedCells += QString::number(col) + label;
        // Every properties object knows the cell it stands in: a colour
        // set through it repaints that cell.
        for (int col = 0; col < grid.ColCount(); ++col)
            if (grid.HasCellProperties(col, r)) {
                // Owners must be display indexes: after B is hidden, E's properties must report
                // row 4, not 5.
                EXPECT_EQ(grid.GetCellProperties(col, r)->OwnerRow, r) << label.toStdString();
                EXPECT_EQ(grid.GetCellProperties(col, r)->OwnerCol, col) << label.toStdString();
            }
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(selectedRows, c.selectedRows);
    EXPECT_EQ(selectedCells, c.selectedCells);
}

// ---- row selection, cell controls

TEST(GridRowSelect, RowsOutsideTheGridAreRefused)
{
    // Four rows, so 0 to 3 are valid and -1 and 4 lie just outside on each side.
    TExtStringGrid grid;
    grid.SetRowCount(4);
    // Both sides of the range are tried with the setter and with the getter.
    for (int row : {-1, 4}) {
        // A setter that returns normally is reported as a failure for that row. Otherwise the
        // catch checks the exception's text.
        try {
            grid.SetRowSelect(row, true);
            ADD_FAILURE() << row;
        } catch (const EExtGridError& e) {
            // The message is checked exactly, so changing its wording breaks this test.
            EXPECT_STREQ(e.what(), "Invalid Row accessed");
        }
        // The getter must refuse the same rows. The cast to void discards the result without a
        // warning.
        EXPECT_THROW((void)grid.RowSelect(row), EExtGridError);
    }
    grid.SetRowSelect(3, true);
    EXPECT_TRUE(grid.RowSelect(3));
    EXPECT_FALSE(grid.RowSelect(2));
    grid.ClearRowSelect();
    EXPECT_FALSE(grid.RowSelect(3));
}

TEST(GridRowSelect, SelectionMarksTheRowsItSpans)
{
    TExtStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(6);
    grid.SetRowSelect(5, true);
    // With the rectangle given in this order, the test expects rows 2 and 3 to be the rows it
    // spans.
    grid.SetSelection({1, 2, 2, 3});
    // With false, the earlier mark on row 5 is kept, and rows 2 and 3 are added to it.
    grid.SelectRowsFromSelection(false);
    EXPECT_TRUE(grid.RowSelect(2) && grid.RowSelect(3) && grid.RowSelect(5));
    // With true, marks outside the selection are cleared, so row 5 loses its flag.
    grid.SelectRowsFromSelection(true);
    EXPECT_TRUE(grid.RowSelect(2) && grid.RowSelect(3));
    EXPECT_FALSE(grid.RowSelect(5));
}

TEST(GridCellSelect, ScatteredCellsKeepRowsBeyondSixteenBits)
{
    TExtStringGrid grid;
    grid.SetColCount(3);
    // Seventy thousand rows is enough to reach row indexes above 65535.
    grid.SetRowCount(70000);
    // 65537 differs from row 1 only above the low sixteen bits, so a truncated row index would
    // wrongly report row 1 as selected.
    grid.SetCellSelected(1, 65537, true);
    EXPECT_TRUE(grid.CellSelected(1, 65537));
    EXPECT_FALSE(grid.CellSelected(1, 1));
    EXPECT_FALSE(grid.CellSelected(2, 65537));
    // 32768 differs from 0 only in bit 15, so a row kept in sixteen signed bits would go negative
    // or collide with another row.
    grid.SetCellSelected(2, 32768, true);
    EXPECT_TRUE(grid.CellSelected(2, 32768));
    EXPECT_FALSE(grid.CellSelected(2, 0));
    grid.ClearCellSelect();
    EXPECT_FALSE(grid.CellSelected(1, 65537));
}

struct CheckCase {
    const char* name;
    TCellType type;
    QString text;
    // The answer OnCanEditCell gives for the cell.
    bool canEdit;
    // Passed to ToggleCellCheck: whether to ask OnCanEditCell before toggling.
    bool ask;
    // Whether ToggleCellCheck is expected to report a change.
    bool toggled;
    QString textAfter;
    // The check state GetCheckBoxState reports afterwards.
    bool stateAfter;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CellChecks : public ::testing::TestWithParam<CheckCase> {};

// A data check box turns "N" into "Y" and "Y" into "N", and any other text into "Y". A refusal
// counts only when the grid is told to ask. A radio cell is never toggled.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellChecks,
    ::testing::Values(CheckCase{"DataCheckBoxNToY", ctDataCheckBox, "N", true, true, true, "Y", true},
                      CheckCase{"DataCheckBoxYToN", ctDataCheckBox, "Y", true, true, true, "N", false},
                      CheckCase{"DataCheckBoxOtherTextToY", ctDataCheckBox, "x", true, false, true, "Y", true},
                      CheckCase{"CheckBoxFlips", ctCheckBox, "", true, true, true, "", true},
                      CheckCase{"RefusedWhenAsked", ctCheckBox, "", false, true, false, "", false},
                      CheckCase{"NotAskedNotRefused", ctCheckBox, "", false, false, true, "", true},
                      CheckCase{"NotACheckBox", ctRadio, "a", true, true, false, "a", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(CellChecks, ToggleCellCheck)
{
    const CheckCase& c = GetParam();
    TExtStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.CreateCellGraphic(1, 1)->CellType = c.type;
    grid.SetCells(1, 1, c.text);
    // The handler answers for every cell. Whether it is consulted at all depends on the ask
    // argument.
    grid.OnCanEditCell = [&](QObject*, int, int, bool& can) { can = c.canEdit; };
    // The cell's text is written after the graphic is created, so a data check box starts from the
    // case's text.
    EXPECT_EQ(grid.ToggleCellCheck(1, 1, c.ask), c.toggled);
    EXPECT_EQ(grid.Cells(1, 1), c.textAfter);
    EXPECT_EQ(grid.GetCheckBoxState(1, 1), c.stateAfter);
}

TEST(GridCellControls, CheckStatesWriteTheCheckTextOfDataCheckBoxes)
{
    TExtStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.CreateCellGraphic(1, 1)->CellType = ctDataCheckBox;
    // Supplies the text written for a checked data check box. No handler is set for the unchecked
    // state, and the test expects "N" there.
    grid.OnGetCheckTrue = [](QObject*, int, int, QString& v) { v = "Sim"; };
    grid.SetCheckBoxState(1, 1, true);
    EXPECT_EQ(grid.Cells(1, 1), "Sim");
    EXPECT_TRUE(grid.GetCheckBoxState(1, 1));
    // Clearing the state writes "N", and the state read back follows that text.
    grid.SetCheckBoxState(1, 1, false);
    EXPECT_EQ(grid.Cells(1, 1), "N");
    EXPECT_FALSE(grid.GetCheckBoxState(1, 1));
    EXPECT_TRUE(grid.IsCheckCell(1, 1));
    EXPECT_TRUE(grid.IsCellControl(1, 1));
    // Cell (2, 1) has no graphic, so it is not a check cell.
    EXPECT_FALSE(grid.IsCheckCell(2, 1));
}

// ---- filter

struct FilterCase {
    const char* name;
    std::vector<std::tuple<int, QString, bool>> conditions; // column, condition, case sensitive
    QStringList shown;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// Rows 1 to 4 form the data: "CaseSensitive" keeps only "Ana", and "CaseInsensitive" keeps both
// spellings. "BothConditions" keeps only "ana" with a 2, so the conditions must all hold.
// "Wildcard" "*a" keeps the names ending in a.
class Filters : public ::testing::TestWithParam<FilterCase> {};

// Rows 1 to 4 hold "Ana", "ana", "Bruno", "Carla" in column 1, and 1, 2, 3,
// 4 in column 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filters,
    ::testing::Values(FilterCase{"CaseSensitive", {{1, "Ana", true}}, {"", "Ana"}},
                      FilterCase{"CaseInsensitive", {{1, "ana", false}}, {"", "Ana", "ana"}},
                      FilterCase{"BothConditions", {{1, "ana", false}, {2, "2", true}}, {"", "ana"}},
                      FilterCase{"Wildcard", {{1, "*a", true}}, {"", "Ana", "ana", "Carla"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(Filters, RowsThatDoNotMatchAreHiddenAndComeBack)
{
    const FilterCase& c = GetParam();
    TExtStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);
    const QStringList names{"", "Ana", "ana", "Bruno", "Carla"};
    for (int r = 1; r < 5; ++r) {
        grid.SetCells(1, r, names[r]);
        grid.SetCells(2, r, QString::number(r));
    }
    // Each condition becomes its own filter entry, on its own column.
    for (const auto& [col, condition, sensitive] : c.conditions) {
        TFilterData& data = grid.Filter()->Add();
        data.Column = static_cast<std::int16_t>(col);
        data.Condition = condition;
        data.CaseSensitive = sensitive;
    }
    std::vector<int> progress;
    // Collects every progress value reported while the filter runs.
    grid.OnFilterProgress = [&](QObject*, short p) { progress.push_back(p); };
    grid.SetFilterActive(true);
    EXPECT_EQ(Column(grid, 1), c.shown);
    // With four data rows, one report per row is expected, as a share of the rows done: 1 of 4
    // gives 25, up to 100.
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    grid.SetFilterActive(false);
    // The names list includes the empty row 0, so every row, the fixed one included, must be back
    // in its original order.
    EXPECT_EQ(Column(grid, 1), names);
}

TEST(GridFilter, EveryRowFilteredOutLeavesOneEmptyRowUnderTheFixedOne)
{
    TExtStringGrid grid;
    FillLabels(grid, 4);
    TFilterData& data = grid.Filter()->Add();
    data.Column = 1;
    data.Condition = "nada";
    grid.SetFilterActive(true);
    // No row holds "nada", so only the fixed row r0 and one empty row under it remain.
    EXPECT_EQ(Column(grid, 1), (QStringList{Label(0), ""}));
    EXPECT_EQ(grid.FixedRows(), 1);
    grid.SetFilterActive(false);
    EXPECT_EQ(Column(grid, 1), Labels({0, 1, 2, 3}));
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(GridFilter, FilteredRowsKeepTheirCellObjects)
{
    TExtStringGrid grid;
    FillLabels(grid, 4);
    grid.GetCellProperties(2, 2)->SetBrushColor(clYellow);
    TFilterData& data = grid.Filter()->Add();
    data.Column = 1;
    // Keeps only r1. Row 2, whose cell carries properties, is filtered out.
    data.Condition = Label(1);
    grid.SetFilterActive(true);
    // The fixed row r0 and the matching r1 remain.
    EXPECT_EQ(grid.RowCount(), 2);
    grid.SetFilterActive(false);
    ASSERT_TRUE(grid.HasCellProperties(2, 2));
    EXPECT_EQ(grid.GetCellProperties(2, 2)->BrushColor(), clYellow);
}

TEST(GridFilter, SwitchedOffAfterRowsWereRemovedTheFixedRowsStayBelowTheRowCount)
{
    // The filter leaves only the fixed rows (and one empty row under them);
    // the rows removed meanwhile take the fixed rows with them, and the
    // two hidden rows that come back cannot hold three fixed rows.
    TExtStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(5);
    grid.SetFixedRows(3);
    TFilterData& data = grid.Filter()->Add();
    data.Column = 1;
    data.Condition = "nada";
    grid.SetFilterActive(true);
    // Removes from row 0 a count of nine, more rows than the grid holds while filtered. The test
    // expects no exception from this call.
    grid.RemoveRows(0, 9);
    ASSERT_NO_THROW(grid.SetFilterActive(false));
    EXPECT_FALSE(grid.FilterActive());
    // Three rows are back, and the fixed row count is reduced to two so that it stays below the
    // row count.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 2);
    // The next filter starts from the grid as it is now.
    grid.SetFilterActive(true);
    ASSERT_NO_THROW(grid.SetFilterActive(false));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 2);
}

// ---- ranges from the caller: what lies beyond the grid is not there

struct RangeCase {
    const char* name;
    std::function<void(TExtStringGrid&)> call;
    std::vector<int> shown; // the labels of the rows shown afterwards
    int cols;               // the columns afterwards
};

void PrintTo(const RangeCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every case starts from eleven labelled rows. Counts and row numbers reaching INT_MAX or INT_MIN
// must be clipped to the grid without overflowing or throwing.
class Ranges : public ::testing::TestWithParam<RangeCase> {};

// Inclusive at both ends: Span(2, 10) is 2 to 10. When first exceeds last the result is empty.
std::vector<int> Span(int first, int last)
{
    std::vector<int> rows;
    for (int r = first; r <= last; ++r)
        rows.push_back(r);
    return rows;
}

// a is taken by value, so the caller's vector is left unchanged and the joined copy is returned.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A grid of 3 columns and 11 rows labelled r0 to r10 in column 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ranges,
    ::testing::Values(
        RangeCase{"HideToTheLargestRow", [](TExtStringGrid& g) { g.HideRows(2, INT_MAX); }, {0, 1}, 3},
        RangeCase{"HideFarPastTheEnd", [](TExtStringGrid& g) { g.HideRows(2, 100000000); }, {0, 1}, 3},
        RangeCase{"HideFromBeforeTheFirstRow", [](TExtStringGrid& g) { g.HideRows(-5, 1); }, Span(2, 10), 3},
        RangeCase{"HideEveryIndex", [](TExtStringGrid& g) { g.HideRows(INT_MIN, INT_MAX); }, {10}, 3},
        RangeCase{"HideOnlyPastTheEnd", [](TExtStringGrid& g) { g.HideRows(20, INT_MAX); }, Span(0, 10), 3},
        RangeCase{"ShowToTheLargestRow",
                  [](TExtStringGrid& g) {
                      g.HideRows(2, 5);
                      g.HideRows(8, 9);
                      g.UnHideRows(2, INT_MAX);
                  },
                  Span(0, 10), 3},
        RangeCase{"ShowEveryIndexFromAShownRowDoesNothing",
                  [](TExtStringGrid& g) {
                      g.HideRows(2, 5);
                      g.UnHideRows(INT_MIN, INT_MAX);
                  },
                  Join({0, 1}, Span(6, 10)), 3},
        RangeCase{"CollapseANodeCountingMoreRowsThanThereAre",
                  [](TExtStringGrid& g) {
                      TCellGraphic* node = g.CreateCellGraphic(0, 2);
                      node->CellType = ctNode;
                      node->CellIndex = INT_MAX;
                      g.ContractNode(2);
                  },
                  {0, 1, 2}, 3},
        RangeCase{"ExpandANodeCountingMoreRowsThanThereAre",
                  [](TExtStringGrid& g) {
                      TCellGraphic* node = g.CreateCellGraphic(0, 2);
                      node->CellType = ctNode;
                      node->CellIndex = INT_MAX;
                      g.ContractNode(2);
                      g.ExpandNode(2);
                  },
                  Span(0, 10), 3},
        RangeCase{"RemoveToTheLargestRow", [](TExtStringGrid& g) { g.RemoveRows(2, INT_MAX); }, {0, 1}, 3},
        RangeCase{"RemoveFromPastTheEnd", [](TExtStringGrid& g) { g.RemoveRows(INT_MAX, 1); }, Span(0, 10), 3},
        RangeCase{"RemoveAtFromTheMiddle", [](TExtStringGrid& g) { g.RemoveRowsAt(5, INT_MAX); }, Span(0, 4), 3},
        RangeCase{"MoveMoreRowsThanThereAre", [](TExtStringGrid& g) { g.MoveRows(1, INT_MAX, 3); }, Span(0, 10), 3},
        RangeCase{"MoveRowsPastTheEnd", [](TExtStringGrid& g) { g.MoveRows(2, 3, INT_MAX); }, Span(0, 10), 3},
        RangeCase{"MoveMoreColumnsThanThereAre", [](TExtStringGrid& g) { g.MoveCols(1, INT_MAX, 0); }, Span(0, 10),
                  3},
        RangeCase{"RemoveMoreColumnsThanThereAre", [](TExtStringGrid& g) { g.RemoveCols(2, INT_MAX); }, Span(0, 10),
                  2}),
    [](const auto& row) { return std::string(row.param.name); });

// "HideEveryIndex" keeps r10: rows are hidden from the first until one row is left.
// "ShowEveryIndexFromAShownRowDoesNothing" starts at row 0, which is shown, so the hidden rows
// stay hidden.
TEST_P(Ranges, ReachOnlyTheRowsAndColumnsTheGridHolds)
{
    const RangeCase& c = GetParam();
    TExtStringGrid grid;
    FillLabels(grid, 11);
    // Any exception from the call fails the case before its results are read.
    ASSERT_NO_THROW(c.call(grid));
    QStringList shown;
    for (int label : c.shown)
        shown << Label(label);
    EXPECT_EQ(Column(grid, 1), shown);
    EXPECT_EQ(grid.ColCount(), c.cols);
    // Afterwards, all rows must come back and none may stay counted as hidden, even after a
    // clipped call.
    grid.UnHideRowsAll();
    EXPECT_EQ(grid.NumHiddenRows(), 0);
}

struct ClearCase {
    const char* name;
    std::function<void(TExtStringGrid&)> call;
    std::vector<int> emptied; // the rows whose column 1 is empty afterwards
};

// The second argument acts as a count. Worked: ClearRows(-3, 5) covers rows -3 to 1, which clips
// to rows 0 and 1.
TEST(GridRanges, ClearingReachesTheEndOfTheGridWhateverTheCount)
{
    // ClearCols(1, INT_MAX) empties column 1 in every row. A start at INT_MAX, for rows or
    // columns, reaches nothing.
    const std::vector<ClearCase> cases{
        {"rows to the largest count", [](TExtStringGrid& g) { g.ClearRows(5, INT_MAX); }, Span(5, 10)},
        {"rows from before the first", [](TExtStringGrid& g) { g.ClearRows(-3, 5); }, {0, 1}},
        {"rows past the end", [](TExtStringGrid& g) { g.ClearRows(INT_MAX, INT_MAX); }, {}},
        {"columns to the largest count", [](TExtStringGrid& g) { g.ClearCols(1, INT_MAX); }, Span(0, 10)},
        {"columns past the end", [](TExtStringGrid& g) { g.ClearCols(INT_MAX, 2); }, {}},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        TExtStringGrid grid;
        FillLabels(grid, 11);
        ASSERT_NO_THROW(c.call(grid));
        std::vector<int> emptied;
        for (int r = 0; r < grid.RowCount(); ++r)
            if (grid.Cells(1, r).isEmpty())
                emptied.push_back(r);
        EXPECT_EQ(emptied, c.emptied);
        // Clearing empties cells but never removes rows, so the row count stays at eleven.
        EXPECT_EQ(grid.RowCount(), 11);
    }
}

TEST(GridRanges, BlocksOfCellsReachOnlyTheCellsTheGridHolds)
{
    TExtStringGrid grid;
    FillLabels(grid, 11);
    // A merge reaching past the grid merges the cells there are.
    ASSERT_NO_THROW(grid.MergeCells(1, 8, INT_MAX, INT_MAX));
    // Cell (2, 10), a corner of the merged block, must report the merge's base cell at column 1,
    // row 8.
    EXPECT_EQ(grid.BaseCell(2, 10), (TPoint{1, 8}));
    // The span counts the cells beyond the base: columns 1 to 2 give 1, rows 8 to 10 give 2.
    EXPECT_EQ(grid.CellSpan(1, 8), (TPoint{1, 2}));
    EXPECT_EQ(grid.Cells(2, 10), Label(8));
    ASSERT_NO_THROW(grid.ClearCellProperties(0, 0, INT_MAX, INT_MAX));
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            EXPECT_FALSE(grid.HasCellProperties(c, r)) << c << "," << r;
    // Taken as counts from -4, six columns and rows reach index 1, so after clipping the block
    // would be rows and columns 0 to 1, a span of 1 each way.
    ASSERT_NO_THROW(grid.MergeCells(-4, -4, 6, 6));
    EXPECT_EQ(grid.CellSpan(0, 0), (TPoint{1, 1}));
    // Cells outside the grid are never selected.
    grid.SetCellSelected(INT_MAX, INT_MAX, true);
    grid.SetCellSelected(-1, 2, true);
    EXPECT_FALSE(grid.CellSelected(INT_MAX, INT_MAX));
    EXPECT_FALSE(grid.CellSelected(-1, 2));
}

TEST(GridRanges, InsertingMoreThanTheGridCanHoldIsRefusedBeforeAnyMemoryIsTaken)
{
    TExtStringGrid grid;
    FillLabels(grid, 11);
    // Both calls must throw before anything changes, which the count and last-label checks below
    // confirm.
    EXPECT_THROW(grid.InsertRows(1, INT_MAX), EInvalidGridOperation);
    EXPECT_THROW(grid.InsertCols(1, INT_MAX), EInvalidGridOperation);
    EXPECT_EQ(grid.RowCount(), 11);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(Column(grid, 1)[10], Label(10));
}

// ---- advancing with Enter, by real keys

struct AdvanceCase {
    const char* name;
    TAdvanceDirection direction;
    bool insert;
    int fromCol, fromRow;
    std::vector<std::pair<int, int>> locked; // cells that may not be entered
    int toCol, toRow;
    // Rows after the Enter. 5 means a row was added to the 4 the grid starts with.
    int rowCount; // afterwards
};

void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

// "PastALockedCell" skips the locked (2, 1) and lands on the next row. When every cell is locked
// and insertion is on, a row is added, but the cursor stays where it was.
class EnterAdvances : public ::testing::TestWithParam<AdvanceCase> {};

// A 3 x 4 grid with one fixed row and one fixed column: normal cells are
// columns 1-2, rows 1-3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnterAdvances,
    ::testing::Values(AdvanceCase{"ToTheNextColumn", adLeftRight, false, 1, 1, {}, 2, 1, 4},
                      AdvanceCase{"FromTheLastColumnToTheNextRow", adLeftRight, false, 2, 1, {}, 1, 2, 4},
                      AdvanceCase{"FromTheLastCellToTheFirst", adLeftRight, false, 2, 3, {}, 1, 1, 4},
                      AdvanceCase{"FromTheLastCellARowIsAdded", adLeftRight, true, 2, 3, {}, 1, 4, 5},
                      AdvanceCase{"PastALockedCell", adLeftRight, false, 1, 1, {{2, 1}}, 1, 2, 4},
                      AdvanceCase{"DownTheColumn", adTopBottom, false, 1, 1, {}, 1, 2, 4},
                      AdvanceCase{"FromTheLastRowToTheNextColumn", adTopBottom, false, 1, 3, {}, 2, 1, 4},
                      AdvanceCase{"FromTheLastCellDownToTheFirst", adTopBottom, false, 2, 3, {}, 1, 1, 4},
                      AdvanceCase{"NoneMayBeEnteredTheCellStays", adLeftRight, true, 1, 2,
                                  {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 4}}, 1, 2, 5}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(EnterAdvances, EnterInTheEditorMovesOn)
{
    const AdvanceCase& c = GetParam();
    TForm window;
    TExtStringGrid* grid = AdvancingGrid(window, 200, 4);
    grid->Navigation()->AdvanceDirection = c.direction;
    grid->Navigation()->AdvanceInsert = c.insert;
    // The locked cells refuse only once the editor is open, so that F2 opens
    // it on a starting cell that is itself locked.
    bool editing = false;
    // The handler receives row before col, while the locked pairs hold column first, so the pair
    // is built as {col, row}.
    grid->OnCanEditCell = [&](QObject*, int row, int col, bool& can) {
        can = !editing || std::find(c.locked.begin(), c.locked.end(), std::pair{col, row}) == c.locked.end();
    };
    int changing = 0;
    grid->OnCellChanging = [&](QObject*, int, int, int, int, bool&) { ++changing; };
    int added = -1;
    grid->OnAutoAddRow = [&](QObject*, int row) { added = row; };
    ASSERT_TRUE(input::Activate(&window));
    grid->SetFocus();
    grid->FocusCell(c.fromCol, c.fromRow);
    input::Key(Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    // Set only after F2 opened the editor, so even a locked starting cell can be edited.
    editing = true;
    // Cleared so that only the questions asked by the Return press are counted.
    changing = 0;
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), c.toCol);
    EXPECT_EQ(grid->Row(), c.toRow);
    EXPECT_EQ(grid->RowCount(), c.rowCount);
    // One move, one question; none when the cursor stayed.
    EXPECT_EQ(changing, c.toCol == c.fromCol && c.toRow == c.fromRow ? 0 : 1);
    // A case that adds a row must report the added row as row 4, the first index past the original
    // four rows.
    if (c.rowCount == 5) {
        EXPECT_EQ(added, 4);
    }
}

TEST(GridAdvance, TheTerminalKeysGridGoesFromColumnTwoToColumnOneOfTheNextRow)
{
    TForm window;
    TExtStringGrid* grid = AdvancingGrid(window, 400, 26);
    ASSERT_TRUE(input::Activate(&window));
    grid->SetFocus();
    // Column 2 is the last normal column, so Enter must wrap to column 1 of the next row.
    grid->FocusCell(2, 5);
    input::Key(Qt::Key_F2);
    input::Type("7");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 5), "7");
    // The typed "7" was committed into (2, 5) before the cursor moved on.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 6);
}

TEST(GridAdvance, EnterFromACheckBoxAfterARefusedCellMovesOn)
{
    TForm window;
    TExtStringGrid* grid = AdvancingGrid(window, 200, 4);
    grid->CreateCellGraphic(2, 1)->CellType = ctCheckBox;
    // Only (1, 1) is refused. The check box at (2, 1) may be entered.
    grid->OnCanEditCell = [](QObject*, int row, int col, bool& can) { can = !(col == 1 && row == 1); };
    ASSERT_TRUE(input::Activate(&window));
    grid->SetFocus();
    grid->FocusCell(1, 1); // refused: editing waits for the next cell
    input::Key(Qt::Key_Right);
    ASSERT_EQ(grid->Col(), 2);
    // Enter on the check box must still advance, even though editing was refused on the cell
    // before.
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
}

TEST(GridAdvance, BackwardsAndRefusedByOnCellChanging)
{
    TExtStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetOptions(grid.Options() | goEditing);
    grid.FocusCell(1, 2);
    grid.AdvanceCell(1, 2, false, false, false); // AdvanceOnEnter off, not forced
    EXPECT_EQ(grid.Col(), 1);
    // With the third argument false, the cursor moves back from (1, 2) to the last normal cell of
    // the row above, (2, 1).
    grid.AdvanceCell(1, 2, false, false, true);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);
    // Moving back from the first normal cell (1, 1) wraps to the last cell of the last row, (2,
    // 3).
    grid.AdvanceCell(1, 1, false, false, true);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
    std::vector<std::vector<int>> changing;
    // The handler records the old and new positions and refuses every move.
    grid.OnCellChanging = [&](QObject*, int oldRow, int oldCol, int newRow, int newCol, bool& allow) {
        changing.push_back({oldRow, oldCol, newRow, newCol});
        allow = false;
    };
    grid.AdvanceCell(2, 3, true, false, true);
    // Forwards from (2, 3), the last cell wraps to (1, 1). The handler is asked exactly once, with
    // row before column in each position.
    EXPECT_EQ(changing, (std::vector<std::vector<int>>{{3, 2, 1, 1}}));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
}

// ---- scrolling, selection hidden, normal cells

TEST(GridScroll, ScrollInViewCentresAFarRow)
{
    TForm window;
    TExtStringGrid* grid = GridInWindow(window, 300, 200, 3, 100);
    window.show();
    // Read after the window is shown, so the count reflects the real height of the grid.
    const int visible = grid->VisibleRowCount();
    grid->ScrollInView(1, 50);
    EXPECT_EQ(grid->Row(), 50);
    // Centring: for example, with 8 visible rows the top row becomes 46, so row 50 sits mid-view.
    EXPECT_EQ(grid->TopRow(), 50 - visible / 2);
    grid->ScrollInView(1, 99);
    // Near the end, centring is limited: the top row may not pass the point where the last row
    // fills the bottom of the view.
    EXPECT_LE(grid->TopRow(), 100 - visible + 1);
}

TEST(GridSelection, HideAndUnhideTheSelection)
{
    TExtStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(5);
    grid.SetSelection({1, 1, 2, 3});
    // The selection is moved to column 4, row 5, just past the last cell of this 4 x 5 grid, so no
    // shown cell is selected.
    grid.HideSelection();
    // The rectangle has left and right equal, and top and bottom equal, so it covers a single cell
    // outside the grid.
    EXPECT_EQ(grid.Selection(), (TGridRect{4, 5, 4, 5}));
    grid.UnHideSelection();
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 3}));
}

TEST(GridBounds, NormalCellsSpanTheGridWhileTheAllCellsSwitchIsOn)
{
    TExtStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(6);
    grid.SetFixedFooters(1);
    grid.SetFixedRightCols(1);
    // While AllCells is on, the fixed column and footer are counted as normal, so the normal cells
    // run from column 0 to row 5.
    EXPECT_EQ(grid.FirstNormalCol(), 0);
    EXPECT_EQ(grid.LastNormalRow(), 5);
    // With AllCells off, the fixed row and column, the fixed right column 4 and the footer row 5
    // are all left out.
    grid.AllCells = false;
    EXPECT_EQ(grid.FirstNormalCol(), 1);
    EXPECT_EQ(grid.FirstNormalRow(), 1);
    // With five columns and one fixed column at the right, the last normal column is 3.
    EXPECT_EQ(grid.LastNormalCol(), 3);
    EXPECT_EQ(grid.LastNormalRow(), 4);
}

// ---- scroll hints, footer, sizing

struct HintCase {
    const char* name;
    TScrollHintType hints;
    Qt::Orientation bar;
    // The thumb position the drag reports.
    int position;
    QString shown; // empty: no hint
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

// The hint adds the fixed count to the position: column position 0 with one fixed column gives
// "Col : 1", and row position 7 gives "Row : 8".
class ScrollHints : public ::testing::TestWithParam<HintCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollHints,
    ::testing::Values(HintCase{"HorizontalWithOneFixedColumn", shHorizontal, Qt::Horizontal, 0, "Col : 1"},
                      HintCase{"VerticalWithOneFixedRow", shBoth, Qt::Vertical, 7, "Row : 8"},
                      HintCase{"VerticalNotAsked", shHorizontal, Qt::Vertical, 7, ""},
                      HintCase{"NoneAsked", shNone, Qt::Horizontal, 0, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(ScrollHints, DraggingAThumbShowsWhereItIs)
{
    const HintCase& c = GetParam();
    TForm window;
    TExtStringGrid* grid = GridInWindow(window, 200, 150, 20, 50);
    grid->ScrollHints = c.hints;
    std::vector<int> asked;
    // Records each index the grid asks a hint for. The text parameter is left unchanged, so the
    // default caption is kept.
    grid->OnScrollHint = [&](QObject*, int index, QString&) { asked.push_back(index); };
    window.show();
    QScrollBar* bar = c.bar == Qt::Vertical ? grid->verticalScrollBar() : grid->horizontalScrollBar();
    // The bar reports a drag of its thumb as the user's would.
    emit bar->sliderMoved(c.position);
    // The hint window must exist even in cases where no hint is shown.
    ASSERT_TRUE(grid->HintWindow());
    if (c.shown.isEmpty()) {
        EXPECT_TRUE(asked.empty());
        EXPECT_FALSE(grid->HintWindow()->isVisible());
        return;
    }
    // The caption checked is the grid's own text, since the handler changes nothing.
    EXPECT_EQ(grid->HintWindow()->Caption(), c.shown);
    EXPECT_TRUE(grid->HintWindow()->isVisible());
    // One drag position must ask for the hint exactly once.
    EXPECT_EQ(asked.size(), 1u);
    // Releasing the thumb must hide the hint again.
    emit bar->sliderReleased();
    EXPECT_FALSE(grid->HintWindow()->isVisible());
}

struct FooterCase {
    const char* name;
    std::uint8_t kind;
    QString result;
};

void PrintTo(const FooterCase& c, std::ostream* os) { *os << c.name; }

// The data column holds 1 to 4. The results are formatted with two decimals: sum 10, average 2.5,
// count 4, minimum 1, maximum 4. Kind 0 leaves the footer's own text.
class FooterKinds : public ::testing::TestWithParam<FooterCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, FooterKinds,
                         ::testing::Values(FooterCase{"Sum", 1, "10.00"}, FooterCase{"Average", 2, "2.50"},
                                           FooterCase{"Count", 3, "4.00"}, FooterCase{"Minimum", 4, "1.00"},
                                           FooterCase{"Maximum", 0x85, "4.00"}, FooterCase{"None", 0, "x"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(FooterKinds, TheLastRowCalculatesItsColumn)
{
    const FooterCase& c = GetParam();
    TExtStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(6);
    for (int r = 1; r <= 4; ++r)
        grid.SetCells(1, r, QString::number(r));
    grid.SetCells(1, 5, "x");
    // The calculation kind is stored on the footer cell (1, 5), the last row, not on the column.
    grid.GetCellProperties(1, 5)->FooterCalc = c.kind;
    // Asked with -1 while the floating footer is hidden. The cell text must stay "x".
    grid.RecalcFooter(-1);
    EXPECT_EQ(grid.Cells(1, 5), "x"); // the footer is not shown
    // Only once the footer is visible does a recalculation write the result into row 5.
    grid.FloatingFooter()->SetVisible(true);
    grid.RecalcFooter(1);
    // Recalculates column 1, where the numbers 1 to 4 stand.
    EXPECT_EQ(grid.Cells(1, 5), c.result);
}

TEST(GridSizing, SizingOneColumnSizesTheOthersInProportion)
{
    TForm window;
    TExtStringGrid* grid = GridInWindow(window, 400, 200, 4, 5);
    // goColSizing is added to the current options, so dragging a column edge resizes the column.
    grid->SetOptions(grid->Options() | goColSizing);
    for (int c = 0; c < 4; ++c)
        grid->SetColWidths(c, 50);
    // With AllColumnSize on, sizing one column resizes the normal columns after it as well.
    grid->MouseActions()->AllColumnSize = true;
    std::vector<int> ended;
    grid->OnEndColumnSize = [&](QObject*, int col) { ended.push_back(col); };
    // Each column width passed through the handler grows by one. The width read back therefore
    // differs from the dragged width.
    grid->OnUpdateColumnSize = [](QObject*, int, int& width) { width += 1; };
    ASSERT_TRUE(input::Activate(&window));
    // Drag the right edge of column 1 in the fixed row from x 99 to 149.
    QWidget* area = grid->viewport();
    const int y = grid->RowHeights(0) / 2;
    // The press lands on the right edge of column 1 in the fixed row, which starts a resize rather
    // than a selection.
    const int edge = grid->CellRect(1, 0).Right;
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    QTest::mouseMove(area, QPoint(edge + 50, y));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(edge + 50, y));
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_EQ(grid->ColWidths(1), grid->CellRect(1, 0).Width());
    // Undoes the one pixel OnUpdateColumnSize added, giving the width the drag produced.
    const int sized = grid->ColWidths(1) - 1; // before OnUpdateColumnSize added 1
    EXPECT_EQ(grid->ColWidths(0), 50);        // fixed
    // The other normal columns scale by sized / 50, their common old width: 50 * sized / 50 equals
    // sized. For example, a drag to 100 pixels makes columns 2 and 3 100 pixels wide.
    EXPECT_EQ(grid->ColWidths(2), 50 * sized / 50);
    EXPECT_EQ(grid->ColWidths(3), 50 * sized / 50);
}

TEST(GridSortedFind, TypingGoesToTheFirstRowOfTheSortedColumnStartingWithTheText)
{
    TForm window;
    TExtStringGrid* grid = GridInWindow(window, 300, 200, 3, 5);
    // Kept in sorted order in column 1, starting below the fixed row 0.
    const QStringList names{"", "Ana", "Bruno", "Carla", "Carlos"};
    for (int r = 1; r < 5; ++r)
        grid->SetCells(1, r, names[r]);
    grid->SortSettings()->SetColumn(1);
    // Typing on the focused grid jumps to a row of the sorted column, with no editor involved.
    grid->Navigation()->AutoGotoWhenSorted = true;
    ASSERT_TRUE(input::Activate(&window));
    grid->SetFocus();
    // The lowercase "c" finds "Carla" at row 3, so the match ignores case.
    input::Type("c");
    EXPECT_EQ(grid->Row(), 3);
    input::Type("b"); // the typed character replaces the text
    EXPECT_EQ(grid->Row(), 2);
    // In incremental mode the typed characters build up a text instead of replacing it. The text
    // is cleared first so the earlier "b" plays no part.
    grid->Navigation()->AutoGotoIncremental = true;
    grid->ClearSortedFindText();
    // "carlo" matches only "Carlos", at row 4. The backspace that follows shortens the text to
    // "carl", which "Carla" at row 3 matches first.
    input::Type("carlo");
    EXPECT_EQ(grid->Row(), 4);
    input::Type("\b"); // "carl": the first row starting with it
    EXPECT_EQ(grid->Row(), 3);
}

} // namespace

