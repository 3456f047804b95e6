// Inserting, removing and moving rows and columns of the grid control: the
// cells travel whole, their formatting and graphics with their texts, the
// objects of removed cells are freed, and widths, heights, hidden flags,
// column values, selection marks and merged blocks follow as they should.
#include "grid/extgrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the CountedProps objects alive: SetUp zeroes it, each constructor adds one and each
// destructor takes one away, so ExpectCells and TearDown can tell freed objects from kept ones.
int liveProps = 0;
// The same count, for CountedGraphic objects.
int liveGraphics = 0;

// Properties and a graphic that count how many of them are alive, so that a
// test sees which ones the grid freed.
class CountedProps : public TCellProperties {
public:
    // The grid, column and row go to the base class; ExpectCells later checks OwnerCol and
    // OwnerRow against the cell's new position after a change.
    CountedProps(TBaseGrid* grid, int col, int row) : TCellProperties(grid, col, row) { ++liveProps; }
    ~CountedProps() override { --liveProps; }
};

class CountedGraphic : public TCellGraphic {
public:
    CountedGraphic() { ++liveGraphics; }
    ~CountedGraphic() override { --liveGraphics; }
};

// 6 columns by 7 rows. Every index table in kChanges has one entry per column or row after the
// change, and Same(kCols) or Same(kRows) stands for one left as it was.
constexpr int kCols = 6;
constexpr int kRows = 7;

QString Label(int col, int row)
{
    // Yields "column,row", e.g. "3,1" for column 3 of row 1, so a cell's text tells which starting
    // cell it came from.
    return QStringLiteral("%1,%2").arg(col).arg(row);
}

TColor ColourOf(int col, int row)
{
    // Distinct per cell while both indices stay below 256: column 2, row 3 gives 0x020000 +
    // 0x000300 + 0x11 = 0x020311; the 0x11 keeps cell (0,0) away from 0.
    return 0x010000 * col + 0x000100 * row + 0x11;
}

int WidthOf(int col)
{
    // Widths 40, 50, ..., 90 for columns 0 to 5, each distinct, so a width shows which starting
    // column it belongs to.
    return 40 + 10 * col;
}

int HeightOf(int row)
{
    // Heights 20, 23, ..., 38 for rows 0 to 6, likewise distinct.
    return 20 + 3 * row;
}

// The identity table 0 .. count-1 (Same(3) is {0, 1, 2}): every column or row keeps its starting
// index.
std::vector<int> Same(int count)
{
    std::vector<int> items;
    for (int i = 0; i < count; ++i)
        items.push_back(i);
    return items;
}

// A grid whose every cell carries its label, a colour in its properties and
// a comment graphic with its label; each column its own width and value,
// each row its own height.
class GridInsert : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counters are globals shared by all tests, so they are zeroed before this test's grid
        // makes any counted object.
        liveProps = 0;
        liveGraphics = 0;
        // Held by unique_ptr so TearDown can destroy the grid at a chosen moment and then count
        // what it freed.
        grid = std::make_unique<TExtStringGrid>();
        grid->SetColCount(kCols);
        grid->SetRowCount(kRows);
        for (int c = 0; c < kCols; ++c) {
            grid->SetColWidths(c, WidthOf(c));
            // Values 100 + c; ExpectColumnValues expects 0 for a column a change inserted.
            grid->SetColumnValue(c, static_cast<std::uint16_t>(100 + c));
        }
        for (int r = 0; r < kRows; ++r)
            grid->SetRowHeights(r, HeightOf(r));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                grid->SetCells(c, r, Label(c, r));
                // Each new properties object and graphic is handed to the grid; TearDown expects
                // the grid to have freed every one of them.
                auto* props = new CountedProps(grid.get(), c, r);
                props->SetBrushColor(ColourOf(c, r));
                grid->SetCellProperties(c, r, props);
                auto* graphic = new CountedGraphic;
                graphic->CellType = ctComment;
                graphic->CellText = Label(c, r);
                grid->SetCellGraphic(c, r, graphic);
            }
        // 42 of each exist before any change; a failed ASSERT here is fatal in SetUp, so gtest
        // skips the test body.
        ASSERT_EQ(liveProps, kCols * kRows);
        ASSERT_EQ(liveGraphics, kCols * kRows);
    }
    void TearDown() override
    {
        // Destroying the grid must bring both counts back to 0; anything left above 0 is an object
        // the grid never freed.
        grid.reset();
        EXPECT_EQ(liveProps, 0) << "the grid frees every properties object it holds";
        EXPECT_EQ(liveGraphics, 0);
    }

    // Every cell holds what the cell (cols[c], rows[r]) of the starting grid
    // held (-1: a new cell, empty and without objects), and its objects know
    // where they are.
    void ExpectCells(const std::vector<int>& cols, const std::vector<int>& rows)
    {
        // Sizes are checked first so the index tables below are never read past their end.
        ASSERT_EQ(grid->ColCount(), static_cast<int>(cols.size()));
        ASSERT_EQ(grid->RowCount(), static_cast<int>(rows.size()));
        // Counts the cells that have a starting cell; it must equal both live counts, so removed
        // cells' objects were freed and inserted cells got none.
        int kept = 0;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) {
                // Failures name the new position, e.g. "2,4".
                SCOPED_TRACE(Label(c, r).toStdString());
                const int oldCol = cols[static_cast<size_t>(c)];
                const int oldRow = rows[static_cast<size_t>(r)];
                // A -1 in either table marks an inserted column or row: no text, no properties,
                // colour clNone.
                if (oldCol < 0 || oldRow < 0) {
                    EXPECT_EQ(grid->Cells(c, r), QString());
                    EXPECT_FALSE(grid->HasCellProperties(c, r));
                    EXPECT_EQ(grid->CellColor(c, r), clNone);
                    continue;
                }
                ++kept;
                EXPECT_EQ(grid->Cells(c, r), Label(oldCol, oldRow));
                EXPECT_EQ(grid->CellColor(c, r), ColourOf(oldCol, oldRow));
                const TCellGraphic* graphic = grid->GetCellGraphicObject(c, r);
                // The graphic must still exist and carry the starting label, so it moved with its
                // text instead of staying by position.
                ASSERT_NE(graphic, nullptr);
                EXPECT_EQ(graphic->CellText, Label(oldCol, oldRow));
                const TCellProperties* props = grid->GetCellProperties(c, r);
                // The properties object must know its new position, not the one it was created at.
                EXPECT_EQ(props->OwnerCol, c);
                EXPECT_EQ(props->OwnerRow, r);
            }
        EXPECT_EQ(liveProps, kept) << "the objects of removed cells are freed";
        EXPECT_EQ(liveGraphics, kept);
    }

    // A column from the starting grid keeps WidthOf its starting index; an inserted one (-1) has
    // DefaultColWidth. For InsertTwoColumns, table {0, -1, -1, 1, ...}, column 3 must be 50 wide.
    void ExpectWidths(const std::vector<int>& cols)
    {
        for (int c = 0; c < grid->ColCount(); ++c) {
            const int old = cols[static_cast<size_t>(c)];
            EXPECT_EQ(grid->ColWidths(c), old < 0 ? grid->DefaultColWidth() : WidthOf(old)) << c;
        }
    }
    void ExpectColumnValues(const std::vector<int>& cols)
    {
        for (int c = 0; c < grid->ColCount(); ++c) {
            const int old = cols[static_cast<size_t>(c)];
            // An inserted column's value is 0, any other is 100 plus its starting index.
            EXPECT_EQ(grid->ColumnValue(c), old < 0 ? 0 : 100 + old) << c;
        }
    }
    void ExpectHeights(const std::vector<int>& rows)
    {
        for (int r = 0; r < grid->RowCount(); ++r) {
            const int old = rows[static_cast<size_t>(r)];
            // As ExpectWidths, for row heights, with DefaultRowHeight for inserted rows.
            EXPECT_EQ(grid->RowHeights(r), old < 0 ? grid->DefaultRowHeight() : HeightOf(old)) << r;
        }
    }

    std::unique_ptr<TExtStringGrid> grid;
};

// ---- the table: each change, and where every old cell lands

struct ChangeCase {
    // Also becomes the test name through INSTANTIATE_TEST_SUITE_P below, so it must be unique and
    // a valid identifier.
    const char* name;
    // Copied into EnhRowColMove before the change runs.
    bool enhanced;
    std::function<void(TExtStringGrid&)> change;
    std::vector<int> cols; // old column of each column after the change
    // Old row of each row after the change; -1 for an inserted one.
    std::vector<int> rows;
    // Widths (heights) stay by position instead of following their column
    // (row).
    bool widthsStay = false;
    bool heightsStay = false;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class GridChanges : public GridInsert, public ::testing::WithParamInterface<ChangeCase> {};

// E.g. InsertRows(2, 2) puts two new rows before row 2: 9 rows, old rows 2..6 at 4..8, hence {0,
// 1, -1, -1, 2, 3, 4, 5, 6}. RemoveRows(5, 9) asks past the end and removes rows 5 and 6 only.
// MoveRows(1, 3, 3) and MoveRows(4, 2, 1) both end as {0, 4, 5, 1, 2, 3, 6}. Only the non-enhanced
// moves set widthsStay or heightsStay; the inserts and removals, run here without EnhRowColMove,
// still carry widths and heights with their lines.
const ChangeCase kChanges[] = {
    {"InsertTwoRows", false, [](TExtStringGrid& g) { g.InsertRows(2, 2); }, Same(kCols), {0, 1, -1, -1, 2, 3, 4, 5, 6}},
    {"InsertRowAtTheEnd", false, [](TExtStringGrid& g) { g.InsertRows(kRows, 1); }, Same(kCols),
     {0, 1, 2, 3, 4, 5, 6, -1}},
    {"RemoveTwoRows", false, [](TExtStringGrid& g) { g.RemoveRows(2, 2); }, Same(kCols), {0, 1, 4, 5, 6}},
    {"RemoveRowsPastTheEnd", false, [](TExtStringGrid& g) { g.RemoveRows(5, 9); }, Same(kCols), {0, 1, 2, 3, 4}},
    {"RemoveRowsAtTheirIndex", false, [](TExtStringGrid& g) { g.RemoveRowsAt(1, 3); }, Same(kCols), {0, 4, 5, 6}},
    {"RemoveTheSelectedRows", false,
     [](TExtStringGrid& g) {
         // Rows 1, 3 and 4 are flagged; removing them leaves old rows 0, 2, 5 and 6.
         for (int r : {1, 3, 4})
             g.SetRowSelect(r, true);
         g.RemoveSelectedRows();
     },
     Same(kCols), {0, 2, 5, 6}},
    {"InsertTwoColumns", false, [](TExtStringGrid& g) { g.InsertCols(1, 2); }, {0, -1, -1, 1, 2, 3, 4, 5},
     Same(kRows)},
    {"RemoveTwoColumns", false, [](TExtStringGrid& g) { g.RemoveCols(1, 2); }, {0, 3, 4, 5}, Same(kRows)},
    {"RemoveTheLastColumn", false, [](TExtStringGrid& g) { g.RemoveCols(kCols - 1, 1); }, {0, 1, 2, 3, 4},
     Same(kRows)},
    {"MoveColumnRight", false, [](TExtStringGrid& g) { g.MoveColumn(1, 4); }, {0, 2, 3, 4, 1, 5}, Same(kRows),
     true},
    {"MoveColumnLeftEnhanced", true, [](TExtStringGrid& g) { g.MoveColumn(4, 1); }, {0, 4, 1, 2, 3, 5},
     Same(kRows)},
    {"MoveRowDown", false, [](TExtStringGrid& g) { g.MoveRow(1, 5); }, Same(kCols), {0, 2, 3, 4, 5, 1, 6}, false,
     true},
    {"MoveRowUpEnhanced", true, [](TExtStringGrid& g) { g.MoveRow(6, 2); }, Same(kCols), {0, 1, 6, 2, 3, 4, 5}},
    {"MoveOntoItselfChangesNothing", true, [](TExtStringGrid& g) { g.MoveColumn(2, 2); }, Same(kCols),
     Same(kRows)},
    {"MoveThreeRowsDown", false, [](TExtStringGrid& g) { g.MoveRows(1, 3, 3); }, Same(kCols), {0, 4, 5, 1, 2, 3, 6},
     false, true},
    {"MoveTwoRowsUpEnhanced", true, [](TExtStringGrid& g) { g.MoveRows(4, 2, 1); }, Same(kCols),
     {0, 4, 5, 1, 2, 3, 6}},
    {"MoveTwoColumnsRight", false, [](TExtStringGrid& g) { g.MoveCols(1, 2, 3); }, {0, 3, 4, 1, 2, 5}, Same(kRows),
     true},
    {"MoveThreeColumnsLeftEnhanced", true, [](TExtStringGrid& g) { g.MoveCols(3, 3, 0); }, {3, 4, 5, 0, 1, 2},
     Same(kRows)},
    {"RangesReachingPastTheEndMoveNothing", true,
     [](TExtStringGrid& g) {
         // Rows 5 to 7 asked for, but the grid has rows 0 to 6.
         g.MoveRows(5, 3, 0);
         // Two rows landing at 6 would need a row 7.
         g.MoveRows(0, 2, 6);
         // Columns 4 to 6 asked for, but the last column is 5.
         g.MoveCols(4, 3, 0);
         // A count of 0 rows.
         g.MoveRows(1, 0, 3);
     },
     Same(kCols), Same(kRows)},
};

INSTANTIATE_TEST_SUITE_P(Cases, GridChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(GridChanges, CellObjectsTravelWithTheirTexts)
{
    const ChangeCase& c = GetParam();
    // Set before the change because, for moves, it decides whether widths and heights travel with
    // their lines.
    grid->EnhRowColMove = c.enhanced;
    c.change(*grid);
    ExpectCells(c.cols, c.rows);
    // Where widths stay by position, every column must show its starting width, which Same(kCols)
    // expresses.
    ExpectWidths(c.widthsStay ? Same(kCols) : c.cols);
    ExpectHeights(c.heightsStay ? Same(kRows) : c.rows);
    // Column values follow their columns in every case, even where widths stay by position.
    ExpectColumnValues(c.cols);
}

// ---- hidden columns

TEST_F(GridInsert, HiddenFlagsAndValuesFollowTheirColumns)
{
    // Hides real column 3.
    grid->SetColumnVisibleFlag(3, false);
    // Real columns become old 0, new, new, old 1, old 2, old 3 (hidden), old 4, old 5.
    grid->InsertCols(1, 2);
    EXPECT_EQ(grid->HiddenColCount(), 1);
    // With real 5 hidden, display column 5 is real column 6.
    EXPECT_EQ(grid->RealColIndex(5), 6) << "the hidden column moved to 5";
    EXPECT_EQ(grid->Cells(5, 1), Label(3, 1));
    // The column value travelled with the hidden column: 100 + 3.
    EXPECT_EQ(grid->ColumnValue(5), 103);
    // Removes real 1 to 3 (the two new ones and old 1), leaving old 0, 2, 3 (hidden), 4, 5.
    grid->RemoveCols(1, 3);
    EXPECT_EQ(grid->HiddenColCount(), 1);
    EXPECT_EQ(grid->RealColIndex(2), 3) << "the hidden column moved back, to 2";
    EXPECT_EQ(grid->Cells(2, 1), Label(3, 1));
    // A hidden column removed takes its flag along.
    grid->RemoveCols(2, 1);
    EXPECT_EQ(grid->HiddenColCount(), 0);
    // Removing real 2 took old column 3 and its hidden flag, leaving old 0, 2, 4, 5.
    ExpectCells({0, 2, 4, 5}, Same(kRows));
}

TEST_F(GridInsert, ColumnMovesGoThroughTheHiddenColumns)
{
    // Real columns 0 1 [2] 3 4 5 with 2 hidden: display 1 is real 1, display
    // 3 is real 4.
    grid->SetColumnVisibleFlag(2, false);
    grid->EnhRowColMove = true;
    // Indices are display ones: display 1 (real 1) goes to display 3 (real 4), so real 2 to 4
    // shift left one, the hidden column among them.
    grid->MoveColumn(1, 3);
    ExpectCells({0, 2, 3, 4, 1, 5}, Same(kRows));
    // The hidden column kept its data and stays hidden; the display order
    // is the old one with display column 1 moved to 3.
    EXPECT_EQ(grid->HiddenColCount(), 1);
    std::vector<QString> shown;
    // Reads row 1 of the first four shown columns by mapping each display index to its real one.
    for (int d = 0; d < 4; ++d)
        shown.push_back(grid->Cells(grid->RealColIndex(d), 1));
    EXPECT_EQ(shown, (std::vector<QString>{Label(0, 1), Label(3, 1), Label(4, 1), Label(1, 1)}));
    // With EnhRowColMove the width and value travel with old column 1 to its new place at real 4.
    EXPECT_EQ(grid->ColWidths(4), WidthOf(1));
    EXPECT_EQ(grid->ColumnValue(4), 101);
}

TEST_F(GridInsert, HiddenColumnsAmongTheMovedOnesGoWithThem)
{
    // Real columns 0 1 [2] 3 4 5 with 2 hidden: display columns 1 and 2
    // are real 1 and 3, and the hidden one between them goes along.
    grid->SetColumnVisibleFlag(2, false);
    grid->EnhRowColMove = true;
    // Display columns 1 and 2 land at display 2; the real block 1 to 3 ends after old column 4:
    // real order 0, 4, 1, 2, 3, 5.
    grid->MoveCols(1, 2, 2);
    ExpectCells({0, 4, 1, 2, 3, 5}, Same(kRows));
    EXPECT_EQ(grid->HiddenColCount(), 1);
    EXPECT_EQ(grid->RealColIndex(2), 2) << "display 2 is real column 1 now";
    // Real 3 (old 2) is hidden, so display 3 skips to real 4.
    EXPECT_EQ(grid->RealColIndex(3), 4) << "the hidden column stays between the moved ones";
    ExpectColumnValues({0, 4, 1, 2, 3, 5});
    // Back to the left, before the column shown first.
    grid->MoveCols(2, 2, 0);
    ExpectCells({1, 2, 3, 0, 4, 5}, Same(kRows));
    // Real 1 (old 2) is hidden, so display 1 is real 2.
    EXPECT_EQ(grid->RealColIndex(1), 2);
}

TEST_F(GridInsert, TheStringGridsOwnMoveIsTheGridsMove)
{
    // What a drag of a header ends with goes through the hidden columns too.
    grid->SetColumnVisibleFlag(2, false);
    // Called through the TStringGrid reference with display indices, yet real column 1 must land
    // at real 4, past the hidden column, and the widths stay by position.
    static_cast<TStringGrid&>(*grid).MoveColumn(1, 3);
    EXPECT_EQ(grid->Cells(4, 1), Label(1, 1));
    EXPECT_EQ(grid->ColWidths(4), WidthOf(4)) << "without EnhRowColMove the widths stay";
}

// ---- merged blocks

struct MergeCase {
    const char* name;
    // Applied after the test has merged the block.
    std::function<void(TExtStringGrid&)> change;
    // The block of 2 columns by 3 rows at (2, 2) afterwards: its base cell
    // and size, or no size when it came apart.
    TPoint base;
    // Columns by rows; a size of zero columns marks a block that came apart.
    TPoint size;
    // The text of the block as read through any of its cells.
    QString text;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class GridMergedChanges : public GridInsert, public ::testing::WithParamInterface<MergeCase> {};

// The block covers columns 2-3 and rows 2-4. RemoveRows(2, 1) drops its first row: the cell that
// was (2,3) now sits at (2,2) as base of a 2-by-2 block, so the text is Label(2, 3). MoveColumn(5,
// 1) shifts the whole block right to column 3. MoveRows(0, 2, 5) puts rows 0 and 1 last, lifting
// the block to row 0.
const MergeCase kMerges[] = {
    {"RowsInsertedInsideGrowTheBlock", [](TExtStringGrid& g) { g.InsertRows(3, 2); }, {2, 2}, {2, 5}, Label(2, 2)},
    {"RowsInsertedAboveMoveIt", [](TExtStringGrid& g) { g.InsertRows(1, 1); }, {2, 3}, {2, 3}, Label(2, 2)},
    {"ARowRemovedInsideShrinksIt", [](TExtStringGrid& g) { g.RemoveRows(3, 1); }, {2, 2}, {2, 2}, Label(2, 2)},
    {"ItsFirstRowRemovedLeavesTheRest", [](TExtStringGrid& g) { g.RemoveRows(2, 1); }, {2, 2}, {2, 2},
     Label(2, 3)},
    {"SelectedRowsRemovedAcrossItLeaveTheRest",
     [](TExtStringGrid& g) {
         // Row 1 lies above the block, rows 2 and 4 inside it; only old row 3 of the block is
         // left, now at row 1.
         for (int r : {1, 2, 4})
             g.SetRowSelect(r, true);
         g.RemoveSelectedRows();
     },
     {2, 1}, {2, 1}, Label(2, 3)},
    {"ARowRemovedBelowLeavesItWhole", [](TExtStringGrid& g) { g.RemoveRowsAt(5, 1); }, {2, 2}, {2, 3}, Label(2, 2)},
    {"AColumnInsertedInsideGrowsIt", [](TExtStringGrid& g) { g.InsertCols(3, 1); }, {2, 2}, {3, 3}, Label(2, 2)},
    {"AColumnRemovedInsideShrinksIt", [](TExtStringGrid& g) { g.RemoveCols(3, 1); }, {2, 2}, {1, 3}, Label(2, 2)},
    {"AMoveAcrossItCarriesItWhole", [](TExtStringGrid& g) { g.MoveColumn(5, 1); }, {3, 2}, {2, 3}, Label(2, 2)},
    {"ARowMovedPastItCarriesItWhole", [](TExtStringGrid& g) { g.MoveRow(6, 1); }, {2, 3}, {2, 3}, Label(2, 2)},
    {"AMoveIntoItTakesItApart", [](TExtStringGrid& g) { g.MoveColumn(5, 3); }, {2, 2}, {}, Label(2, 2)},
    {"AColumnMovedOutTakesItApart", [](TExtStringGrid& g) { g.MoveColumn(2, 5); }, {5, 2}, {}, Label(2, 2)},
    {"ItsRowsMovedTogetherCarryItWhole", [](TExtStringGrid& g) { g.MoveRows(2, 3, 3); }, {2, 3}, {2, 3},
     Label(2, 2)},
    {"ARangeMovedPastItCarriesItWhole", [](TExtStringGrid& g) { g.MoveRows(0, 2, 5); }, {2, 0}, {2, 3},
     Label(2, 2)},
    {"ARangeCuttingItTakesItApart", [](TExtStringGrid& g) { g.MoveRows(3, 2, 5); }, {2, 2}, {}, Label(2, 2)},
    {"ItsColumnsMovedTogetherCarryItWhole", [](TExtStringGrid& g) { g.MoveCols(2, 2, 0); }, {0, 2}, {2, 3},
     Label(2, 2)},
};

INSTANTIATE_TEST_SUITE_P(Cases, GridMergedChanges, ::testing::ValuesIn(kMerges),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(GridMergedChanges, BlocksStayWholeOrComeApartCleanly)
{
    const MergeCase& m = GetParam();
    // Merges the block of 2 columns by 3 rows at (2, 2) that the cases describe.
    grid->MergeCells(2, 2, 2, 3);
    m.change(*grid);
    // A size of zero columns marks the cases where the block came apart.
    if (m.size.X == 0) {
        // Every cell is a plain one again, the base keeping its text.
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                EXPECT_FALSE(grid->IsMergedCell(c, r)) << c << "," << r;
        // After coming apart, the base position the case names still holds the block's text.
        EXPECT_EQ(grid->Cells(m.base.X, m.base.Y), m.text);
        return;
    }
    // Every cell of the surviving block must name the same base and read the base's text.
    for (int r = 0; r < m.size.Y; ++r)
        for (int c = 0; c < m.size.X; ++c) {
            const int col = m.base.X + c;
            const int row = m.base.Y + r;
            EXPECT_EQ(grid->BaseCell(col, row), m.base) << col << "," << row;
            EXPECT_EQ(grid->Cells(col, row), m.text);
        }
    // The span counts cells beyond the base: a 2-by-3 block has span (1, 2).
    EXPECT_EQ(grid->CellSpan(m.base.X, m.base.Y), (TPoint{m.size.X - 1, m.size.Y - 1}));
    // The cells just right of and below the block stay unmerged, so the block did not grow past
    // its size.
    EXPECT_FALSE(grid->IsMergedCell(m.base.X + m.size.X, m.base.Y));
    EXPECT_FALSE(grid->IsMergedCell(m.base.X, m.base.Y + m.size.Y));
    // The row above the block is checked only when it exists.
    if (m.base.Y > 0) {
        EXPECT_FALSE(grid->IsMergedCell(m.base.X, m.base.Y - 1));
    }
}

// ---- other things that follow

TEST_F(GridInsert, SelectedRowsAndScatteredCellsFollowTheirCells)
{
    // Rows 2 and 5 are flagged, and one scattered cell at (3, 4).
    grid->SetRowSelect(2, true);
    grid->SetRowSelect(5, true);
    grid->SetCellSelected(3, 4, true);
    // A row inserted at 3 moves the row 5 flag to 6 and the scattered cell to (3, 5); row 2 stays.
    grid->InsertRows(3, 1);
    EXPECT_TRUE(grid->RowSelect(2));
    EXPECT_FALSE(grid->RowSelect(5));
    EXPECT_TRUE(grid->RowSelect(6));
    EXPECT_TRUE(grid->CellSelected(3, 5));
    // Row 6 goes to 1 and rows 1 to 5 shift down: the old row 2 flag is now at 3, the scattered
    // cell at (3, 6).
    grid->MoveRow(6, 1);
    EXPECT_TRUE(grid->RowSelect(1));
    EXPECT_TRUE(grid->RowSelect(3));
    // Removing the flagged row 1 brings the row 3 flag back to 2 and the scattered cell to (3, 5).
    grid->RemoveRows(1, 1);
    EXPECT_TRUE(grid->RowSelect(2));
    EXPECT_FALSE(grid->RowSelect(1));
    grid->RemoveCols(3, 1);
    EXPECT_FALSE(grid->CellSelected(3, 5)) << "the removed cell leaves the list";
}

TEST_F(GridInsert, ARangeMoveCarriesSelectedRowsAndScatteredCells)
{
    grid->SetRowSelect(1, true);
    grid->SetRowSelect(4, true);
    grid->SetCellSelected(2, 2, true);
    grid->SetCellSelected(3, 5, true);
    // Rows 1 and 2 land at 4: the order becomes 0 3 4 5 1 2 6.
    grid->MoveRows(1, 2, 4);
    std::vector<int> flagged;
    for (int r = 0; r < kRows; ++r)
        if (grid->RowSelect(r))
            flagged.push_back(r);
    // The flags of old rows 4 and 1 now stand at 2 and 4.
    EXPECT_EQ(flagged, (std::vector<int>{2, 4}));
    // Old row 2 sits at 5 and old row 5 at 3, so the scattered cells are at (2, 5) and (3, 3).
    EXPECT_TRUE(grid->CellSelected(2, 5));
    EXPECT_TRUE(grid->CellSelected(3, 3));
    EXPECT_FALSE(grid->CellSelected(2, 2));
    EXPECT_FALSE(grid->CellSelected(3, 5));
}

TEST_F(GridInsert, RemovingColumnsTellsOfTheRemovedArea)
{
    std::vector<TRect> changed;
    // Collects every rectangle the grid reports as changed.
    grid->OnCellsChanged = [&](auto, const TRect& R) { changed.push_back(R); };
    grid->RemoveCols(2, 2);
    ASSERT_EQ(changed.size(), 1u);
    // One report: columns 2 to 3 over rows 0 to kRows - 1, right and bottom being the last removed
    // column and the last row.
    EXPECT_EQ(changed[0], (TRect{2, 0, 3, kRows - 1}));
}

TEST_F(GridInsert, OneColumnAndOneRowAlwaysStay)
{
    // Asking to remove every column and then every row.
    grid->RemoveCols(0, kCols);
    grid->RemoveRows(0, kRows);
    ASSERT_EQ(grid->ColCount(), 1);
    ASSERT_EQ(grid->RowCount(), 1);
    // The last column and last row are what stays, with its cell's objects: exactly one of each is
    // alive.
    EXPECT_EQ(grid->Cells(0, 0), Label(kCols - 1, kRows - 1));
    EXPECT_EQ(liveProps, 1);
    EXPECT_EQ(liveGraphics, 1);
}

TEST_F(GridInsert, ClearingColumnsEmptiesTheirTextsOverAllRows)
{
    // Clears columns 1 and 2; the columns on both sides must keep their texts.
    grid->ClearCols(1, 2);
    for (int r = 0; r < kRows; ++r) {
        EXPECT_EQ(grid->Cells(0, r), Label(0, r));
        EXPECT_EQ(grid->Cells(1, r), QString());
        EXPECT_EQ(grid->Cells(2, r), QString());
        EXPECT_EQ(grid->Cells(3, r), Label(3, r));
    }
}

} // namespace
