/*
 * Checks the grid's display-setting groups (bands, background, control look, floating footer, sort
 * and drag-and-drop settings) against a spy owner that counts repaint requests and records footer
 * and drop-target calls. It also checks the filter collections and the column aggregate functions.
 * Each group is built on the spy and changed through its setters, and the spy's counters show
 * which changes reached the grid. A parameterised table pairs one change with the number of grid
 * and footer repaints it must cause. Further tests cover band colour cycling, the footer's grid
 * calls, the sort row's bounds, copying through Assign, and aggregates over a row range read
 * through a callback.
 */
#include "grid/aggregates.h"
#include "grid/displaysettings.h"
#include "grid/dragdropsettings.h"
#include "grid/extgrid.h"
#include "grid/floatingfooter.h"
#include "grid/gridfilter.h"
#include "grid/sortsettings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Stands in for the grid: records what the display groups ask of it.
struct GridSpy : TGridSettingsOwner {
    // Counts Invalidate calls; each setter that changes a painted value is expected to add exactly
    // one.
    int repaints = 0;
    // Counts RepaintFooter calls, which the footer group makes for values that show only in its
    // panel.
    int footerRepaints = 0;
    // Returned by GridFixedRows; the sort-row test raises it to 2 so that rows 0 and 1 are the
    // accepted ones.
    int fixedRows = 1;
    bool lastRowFooter = false;
    bool panelShown = false;
    int footerRows = 0;
    // One entry per RegisterDropTarget call, in call order, so a repeated switch to the same value
    // can be told apart from a single call.
    std::vector<bool> dropTarget;

    void Invalidate() override { ++repaints; }
    // Ignored: no test here checks column stretching.
    void StretchColumn(int) override {}
    int GridFixedRows() const override { return fixedRows; }
    void RepaintFooter() override { ++footerRepaints; }
    void SetLastRowFooter(bool Value) override { lastRowFooter = Value; }
    void ShowFooterPanel(bool Show) override { panelShown = Show; }
    void SetFooterRowCount(int Count) override { footerRows = Count; }
    void RegisterDropTarget(bool Register) override { dropTarget.push_back(Register); }
};

// Every display group on one grid.
struct Groups {
    // Declared first so it is constructed before, and destroyed after, the groups that hold its
    // address.
    GridSpy grid;
    TBands bands{&grid};
    TBackGround background{&grid};
    TControlLook look{&grid};
    TFloatingFooter footer{&grid};
    TSortSettings sort{&grid};
    TDragDropSettings dragDrop{&grid};
};

// Builds a size-by-size bitmap of one colour, so a glyph or picture is non-empty and its pixels
// show later whether a separate copy was kept.
TBitmap Filled(QColor color, int size = 4)
{
    TBitmap bitmap;
    bitmap.Image = QImage(size, size, QImage::Format_RGB32);
    bitmap.Image.fill(color);
    return bitmap;
}

TEST(DisplaySettings, GroupsStartWithTheirDefaultsAndPaintNothing)
{
    // Constructing the groups must not call Invalidate, RepaintFooter or RegisterDropTarget; the
    // checks at the end of this test prove that.
    Groups g;
    EXPECT_FALSE(g.bands.Active());
    EXPECT_EQ(g.bands.PrimaryColor(), clInfoBk);
    EXPECT_EQ(g.bands.PrimaryLength(), 1);
    EXPECT_EQ(g.bands.SecondaryColor(), clWindow);
    EXPECT_EQ(g.bands.SecondaryLength(), 1);
    // TotalLength is the sum of both band lengths: 1 + 1 = 2.
    EXPECT_EQ(g.bands.TotalLength(), 2);
    EXPECT_FALSE(g.bands.Print);

    EXPECT_EQ(g.background.Top(), 0);
    EXPECT_EQ(g.background.Left(), 0);
    EXPECT_EQ(g.background.Display(), bdTile);
    EXPECT_EQ(g.background.Cells(), bcNormal);
    EXPECT_TRUE(g.background.Bitmap().GetEmpty());

    EXPECT_EQ(g.look.Color(), clBlack);
    EXPECT_EQ(g.look.CheckSize(), 15);
    EXPECT_EQ(g.look.RadioSize(), 10);
    EXPECT_EQ(g.look.ControlStyle(), csClassic);
    EXPECT_FALSE(g.look.FlatButton());
    for (const TBitmap* glyph : {&g.look.CheckedGlyph(), &g.look.UnCheckedGlyph(), &g.look.RadioOnGlyph(),
                                 &g.look.RadioOffGlyph()})
        EXPECT_TRUE(glyph->GetEmpty());

    EXPECT_EQ(g.footer.Color(), clBtnFace);
    EXPECT_EQ(g.footer.Column(), 0);
    EXPECT_EQ(g.footer.FooterStyle(), fsFixedLastRow);
    EXPECT_TRUE(g.footer.CustomTemplate().isEmpty());
    EXPECT_FALSE(g.footer.Visible());
    EXPECT_FALSE(g.footer.LastRowIsFooter());

    EXPECT_EQ(g.sort.Column(), 0);
    EXPECT_EQ(g.sort.Direction(), sdAscending);
    EXPECT_FALSE(g.sort.Show());
    EXPECT_FALSE(g.sort.IndexShow());
    EXPECT_TRUE(g.sort.Full());
    EXPECT_FALSE(g.sort.SingleColumn());
    EXPECT_FALSE(g.sort.IgnoreBlanks());
    EXPECT_EQ(g.sort.BlankPos(), blFirst);
    EXPECT_TRUE(g.sort.AutoFormat());
    EXPECT_FALSE(g.sort.NormalCellsOnly());
    EXPECT_FALSE(g.sort.AutoColumnMerge());
    EXPECT_EQ(g.sort.Row(), 0);
    EXPECT_FALSE(g.sort.FixedCols());
    EXPECT_EQ(g.sort.IndexColor(), TColor(0x00FFFF));
    EXPECT_TRUE(g.sort.UpGlyph().GetEmpty());
    EXPECT_TRUE(g.sort.DownGlyph().GetEmpty());

    EXPECT_FALSE(g.dragDrop.OleDropTarget());
    EXPECT_FALSE(g.dragDrop.OleDropSource);
    EXPECT_TRUE(g.dragDrop.OleAcceptFiles);
    EXPECT_TRUE(g.dragDrop.OleAcceptText);
    EXPECT_FALSE(g.dragDrop.OleDropRTF());
    EXPECT_FALSE(g.dragDrop.OleEntireRows);
    EXPECT_FALSE(g.dragDrop.OleInsertRows);
    EXPECT_FALSE(g.dragDrop.OleRemoveRows);
    EXPECT_FALSE(g.dragDrop.OleCopyAlways);
    EXPECT_FALSE(g.dragDrop.OleColumnDragDrop);

    EXPECT_EQ(g.grid.repaints, 0);
    EXPECT_EQ(g.grid.footerRepaints, 0);
    EXPECT_TRUE(g.grid.dropTarget.empty());
}

// One change of a setting and what the grid must see of it.
struct ChangeCase {
    const char* name;
    // Applied to a fresh Groups; it may call several setters, and each call that counts must move
    // a value off its default.
    std::function<void(Groups&)> change;
    // Expected Invalidate calls after the change.
    int repaints;
    // Expected RepaintFooter calls after the change.
    int footerRepaints;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class DisplaySettingsChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(DisplaySettingsChange, RepaintsWhatShows)
{
    const ChangeCase& c = GetParam();
    // Each case gets its own Groups, so both counters start at zero.
    Groups g;
    c.change(g);
    EXPECT_EQ(g.grid.repaints, c.repaints);
    EXPECT_EQ(g.grid.footerRepaints, c.footerRepaints);
}

// The counts equal the number of setters that move a shown value. For example, FooterStyle and
// FooterVisible each count once for the grid and once for the footer, while footer colour, column
// and template count only for the footer.
const ChangeCase kChanges[] = {
    // Bands show only while active.
    {"BandsActive", [](Groups& g) { g.bands.SetActive(true); }, 1, 0},
    {"BandsColourWhileInactive", [](Groups& g) { g.bands.SetPrimaryColor(clRed); }, 0, 0},
    {"BandsLengthWhileInactive", [](Groups& g) { g.bands.SetSecondaryLength(3); }, 0, 0},
    {"BandsColoursWhileActive",
     [](Groups& g) {
         // Activating first makes the later colour changes visible: 1 for the activation plus 1
         // for each colour gives 3.
         g.bands.SetActive(true);
         g.bands.SetPrimaryColor(clRed);
         g.bands.SetSecondaryColor(clLime);
     },
     3, 0},
    {"BandsLengthsWhileActive",
     [](Groups& g) {
         g.bands.SetActive(true);
         g.bands.SetPrimaryLength(2);
         g.bands.SetSecondaryLength(2);
     },
     3, 0},
    {"BandsPrintOnlyKept", [](Groups& g) { g.bands.Print = true; }, 0, 0},
    {"BackgroundPlace",
     [](Groups& g) {
         // Each coordinate change invalidates on its own, so two changes give 2.
         g.background.SetTop(5);
         g.background.SetLeft(6);
     },
     2, 0},
    {"BackgroundModes",
     [](Groups& g) {
         g.background.SetDisplay(bdFixed);
         g.background.SetCells(bcAll);
     },
     2, 0},
    {"BackgroundBitmap", [](Groups& g) { g.background.SetBitmap(Filled(Qt::red)); }, 1, 0},
    {"LookValues",
     [](Groups& g) {
         g.look.SetColor(clRed);
         g.look.SetCheckSize(20);
         g.look.SetRadioSize(12);
         g.look.SetControlStyle(csFlat);
         g.look.SetFlatButton(true);
     },
     5, 0},
    {"LookGlyphs",
     [](Groups& g) {
         // Each glyph counts because each differs from its empty default, even though all four
         // bitmaps are alike.
         g.look.SetCheckedGlyph(Filled(Qt::red));
         g.look.SetUnCheckedGlyph(Filled(Qt::red));
         g.look.SetRadioOnGlyph(Filled(Qt::red));
         g.look.SetRadioOffGlyph(Filled(Qt::red));
     },
     4, 0},
    // Colour, column and template show only in the footer panel.
    {"FooterColour", [](Groups& g) { g.footer.SetColor(clRed); }, 0, 1},
    {"FooterColumn", [](Groups& g) { g.footer.SetColumn(2); }, 0, 1},
    {"FooterTemplate", [](Groups& g) { g.footer.SetCustomTemplate("<#1>"); }, 0, 1},
    {"FooterStyle", [](Groups& g) { g.footer.SetFooterStyle(fsColumnPreview); }, 1, 1},
    {"FooterVisible", [](Groups& g) { g.footer.SetVisible(true); }, 1, 1},
    {"SortValues",
     [](Groups& g) {
         // Thirteen setters, each moving off the default checked in the first test, give 13
         // repaints; SetRow is left out because its range depends on the fixed rows.
         g.sort.SetColumn(2);
         g.sort.SetDirection(sdDescending);
         g.sort.SetShow(true);
         g.sort.SetIndexShow(true);
         g.sort.SetFull(false);
         g.sort.SetSingleColumn(true);
         g.sort.SetIgnoreBlanks(true);
         g.sort.SetBlankPos(blLast);
         g.sort.SetAutoFormat(false);
         g.sort.SetNormalCellsOnly(true);
         g.sort.SetAutoColumnMerge(true);
         g.sort.SetFixedCols(true);
         g.sort.SetIndexColor(clRed);
     },
     13, 0},
    {"SortGlyphs",
     [](Groups& g) {
         g.sort.SetUpGlyph(Filled(Qt::red));
         g.sort.SetDownGlyph(Filled(Qt::red));
     },
     2, 0},
    {"SortRowOfTheFixedRows", [](Groups& g) { g.sort.SetRow(0); }, 0, 0},
    // An equal value changes nothing.
    {"SameValues",
     [](Groups& g) {
         // Every value here equals the default checked in the first test, so none of these setters
         // may invalidate or repaint the footer.
         g.bands.SetActive(false);
         g.background.SetTop(0);
         g.look.SetCheckSize(15);
         g.footer.SetVisible(false);
         g.footer.SetColor(clBtnFace);
         g.sort.SetFull(true);
     },
     0, 0},
    {"DragDropSwitchesPaintNothing",
     [](Groups& g) {
         // The drop-target switch goes to RegisterDropTarget, not to Invalidate, and OleInsertRows
         // is a plain field with no setter, so neither paints.
         g.dragDrop.SetOleDropTarget(true);
         g.dragDrop.OleInsertRows = true;
     },
     0, 0},
};

// Names each instance after its case, so a failure is reported as
// Each/DisplaySettingsChange.RepaintsWhatShows/BandsActive and the like.
INSTANTIATE_TEST_SUITE_P(Each, DisplaySettingsChange, testing::ValuesIn(kChanges),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DisplaySettings, BandLengthsMakeTheTotalAndTheRowColours)
{
    GridSpy grid;
    TBands bands(&grid);
    bands.SetPrimaryColor(clRed);
    bands.SetSecondaryColor(clLime);
    // The first normal row gets the primary colour, the next the secondary.
    EXPECT_EQ(bands.RowColor(0), clRed);
    EXPECT_EQ(bands.RowColor(1), clLime);
    EXPECT_EQ(bands.RowColor(2), clRed);

    bands.SetPrimaryLength(2);
    bands.SetSecondaryLength(3);
    EXPECT_EQ(bands.TotalLength(), 5);
    // With lengths 2 and 3 the pattern repeats every 5 rows: rows 0 and 1 are primary, rows 2 to 4
    // secondary, and row 5 starts again, so row 7 (7 mod 5 = 2) is secondary.
    const TColor expected[] = {clRed, clRed, clLime, clLime, clLime, clRed, clRed, clLime};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(bands.RowColor(row), expected[row]) << "row " << row;

    // A band of no length never shows, and nothing divides by it.
    bands.SetSecondaryLength(0);
    // With the secondary length at 0 the total is 2 and every row is primary, so row 7 is red.
    EXPECT_EQ(bands.RowColor(7), clRed);
    bands.SetPrimaryLength(0);
    // With both lengths at 0 the result falls back to the primary colour.
    EXPECT_EQ(bands.RowColor(7), clRed);
    bands.SetSecondaryLength(1);
    // Primary length 0 and secondary length 1 leave only secondary rows.
    EXPECT_EQ(bands.RowColor(7), clLime);
}

TEST(DisplaySettings, FooterVisibleGivesTheGridItsFooterRowAndPanel)
{
    Groups g;
    // Showing the footer makes one footer row and shows the panel; because the default style is
    // fsFixedLastRow, it also marks the last row as footer.
    g.footer.SetVisible(true);
    EXPECT_EQ(g.grid.footerRows, 1);
    EXPECT_TRUE(g.grid.panelShown);
    EXPECT_TRUE(g.grid.lastRowFooter);

    // Only the fixed-last-row style draws the grid's last row as footer.
    g.footer.SetFooterStyle(fsCustomPreview);
    EXPECT_FALSE(g.grid.lastRowFooter);
    // Changing style keeps the footer row count; only the last-row flag follows the style.
    EXPECT_EQ(g.grid.footerRows, 1);
    g.footer.SetFooterStyle(fsFixedLastRow);
    EXPECT_TRUE(g.grid.lastRowFooter);

    // Hiding undoes all three grid effects.
    g.footer.SetVisible(false);
    EXPECT_EQ(g.grid.footerRows, 0);
    EXPECT_FALSE(g.grid.panelShown);
    EXPECT_FALSE(g.grid.lastRowFooter);

    // A style chosen while hidden does not make the last row a footer.
    g.footer.SetFooterStyle(fsColumnPreview);
    g.footer.SetFooterStyle(fsFixedLastRow);
    EXPECT_FALSE(g.grid.lastRowFooter);
}

TEST(DisplaySettings, SortRowMustLieInTheFixedRows)
{
    GridSpy grid;
    // Two fixed rows make rows 0 and 1 the only accepted sort rows.
    grid.fixedRows = 2;
    TSortSettings sort(&grid);
    sort.SetRow(1);
    EXPECT_EQ(sort.Row(), 1);
    EXPECT_EQ(grid.repaints, 1);
    // Rows 2 and 3 are at or past the fixed-row count; each must throw with this message, leave
    // Row at 1 and add no repaint.
    for (int row : {2, 3}) {
        try {
            sort.SetRow(row);
            ADD_FAILURE() << "row " << row << " was taken";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "Sort row should be smaller than number of fixed rows");
        }
        EXPECT_EQ(sort.Row(), 1);
    }
    EXPECT_EQ(grid.repaints, 1);

    // Copying settings from a grid with more fixed rows refuses the row and
    // keeps every other setting too.
    GridSpy tall;
    tall.fixedRows = 5;
    TSortSettings source(&tall);
    source.SetRow(4);
    source.SetColumn(3);
    // Row 4 suits the source's 5 fixed rows but not the target's 2, so Assign throws; Column
    // staying at 0 shows the row check fails before any value is taken.
    EXPECT_THROW(sort.Assign(source), Exception);
    EXPECT_EQ(sort.Column(), 0);
    EXPECT_EQ(sort.Row(), 1);
    // With row 0 valid on both grids the whole copy goes through.
    source.SetRow(0);
    sort.Assign(source);
    EXPECT_EQ(sort.Column(), 3);
    EXPECT_EQ(sort.Row(), 0);
}

TEST(DisplaySettings, SortRowFollowsTheRealGridsFixedRows)
{
    // Uses the real grid instead of the spy: the fixed-row count in force at the time of SetRow
    // decides, so raising it from 1 to 2 makes row 1 acceptable.
    TExtStringGrid grid;
    grid.SetRowCount(5);
    grid.SetFixedRows(1);
    EXPECT_THROW(grid.SortSettings()->SetRow(1), Exception);
    grid.SetFixedRows(2);
    grid.SortSettings()->SetRow(1);
    EXPECT_EQ(grid.SortSettings()->Row(), 1);
}

TEST(DisplaySettings, GlyphsAndPicturesAreKeptAsCopies)
{
    Groups g;
    TBitmap red = Filled(Qt::red);
    g.look.SetCheckedGlyph(red);
    g.sort.SetUpGlyph(red);
    g.background.SetBitmap(red);
    // Repainting the caller's bitmap after the setters must not reach the stored copies, which
    // stay red.
    red.Image.fill(Qt::blue);
    for (const TBitmap* kept : {&g.look.CheckedGlyph(), &g.sort.UpGlyph(), &g.background.Bitmap()})
        EXPECT_EQ(kept->Image.pixelColor(0, 0), QColor(Qt::red));
}

TEST(DisplaySettings, AssignCopiesValuesButKeepsTheGrid)
{
    Groups from;
    from.bands.SetActive(true);
    from.bands.SetPrimaryLength(4);
    from.look.SetControlStyle(csGlyph);
    from.look.SetRadioOnGlyph(Filled(Qt::green));
    from.background.SetDisplay(bdFixed);
    from.footer.SetCustomTemplate("<b><#2></b>");
    from.footer.SetVisible(true);
    from.dragDrop.OleRemoveRows = true;

    Groups to;
    to.bands.Assign(from.bands);
    to.look.Assign(from.look);
    to.background.Assign(from.background);
    to.footer.Assign(from.footer);
    to.dragDrop.Assign(from.dragDrop);
    EXPECT_TRUE(to.bands.Active());
    // 5 is the copied primary length 4 plus the default secondary length 1.
    EXPECT_EQ(to.bands.TotalLength(), 5);
    EXPECT_EQ(to.look.ControlStyle(), csGlyph);
    EXPECT_FALSE(to.look.RadioOnGlyph().GetEmpty());
    EXPECT_EQ(to.background.Display(), bdFixed);
    EXPECT_EQ(to.footer.CustomTemplate(), "<b><#2></b>");
    EXPECT_TRUE(to.dragDrop.OleRemoveRows);
    // Grid() still points at the destination's own spy, not the source's.
    EXPECT_EQ(to.bands.Grid(), &to.grid);
    // The copied footer gives its own grid the footer row.
    EXPECT_EQ(to.grid.footerRows, 1);
    // The copy must ask the destination grid to repaint at least once; the exact count is not
    // fixed here.
    EXPECT_GT(to.grid.repaints, 0);
}

TEST(DisplaySettings, DropTargetSwitchRegistersTheGridAndRichTextIsProgramWide)
{
    Groups g;
    g.dragDrop.SetOleDropTarget(true);
    // The second true is the same value and must not register again, so the spy records exactly
    // true, then false.
    g.dragDrop.SetOleDropTarget(true);
    g.dragDrop.SetOleDropTarget(false);
    EXPECT_EQ(g.grid.dropTarget, (std::vector<bool>{true, false}));

    // RichTextAllowed is a program-wide flag, so it is saved and put back to keep other tests
    // unaffected.
    const bool before = RichTextAllowed;
    g.dragDrop.SetOleDropRTF(true);
    EXPECT_TRUE(RichTextAllowed);
    g.dragDrop.SetOleDropRTF(false);
    EXPECT_FALSE(RichTextAllowed);
    RichTextAllowed = before;
}

TEST(DisplaySettings, FilterAndHiddenRowItemsAreOwnedCollections)
{
    GridSpy grid;
    TFilter filter(&grid);
    EXPECT_EQ(filter.Grid(), &grid);
    EXPECT_EQ(filter.Count(), 0);
    // Add returns a reference to the new item, which starts with column 0, an empty condition and
    // case sensitivity on.
    TFilterData& first = filter.Add();
    EXPECT_EQ(first.Column, 0);
    EXPECT_TRUE(first.Condition.isEmpty());
    EXPECT_TRUE(first.CaseSensitive);
    first.Column = 2;
    first.Condition = "A*";
    filter.Add().Condition = "B*";
    // An item keeps its place while others come.
    EXPECT_EQ(&filter.Items(0), &first);

    TFilter copy(&grid);
    // Assign copies items into new storage: the values match but the addresses differ.
    copy.Assign(filter);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0).Column, 2);
    EXPECT_EQ(copy.Items(1).Condition, "B*");
    EXPECT_NE(&copy.Items(0), &first);

    // Deleting index 0 shifts the remaining item down to index 0.
    filter.Delete(0);
    EXPECT_EQ(filter.Count(), 1);
    EXPECT_EQ(filter.Items(0).Condition, "B*");
    // Indexes outside 0 to Count - 1 throw std::out_of_range from both Delete and Items.
    EXPECT_THROW(filter.Delete(1), std::out_of_range);
    EXPECT_THROW(filter.Items(-1), std::out_of_range);
    filter.Clear();
    EXPECT_EQ(filter.Count(), 0);

    // The same collection type holds plain TGridItem rows, which start with Idx 0 and an empty
    // string list.
    TCollection<TGridItem> hidden;
    TGridItem& row = hidden.Add();
    EXPECT_EQ(row.Idx, 0);
    EXPECT_TRUE(row.Items.isEmpty());
    row.Idx = 7;
    row.Items = QStringList{"a", "b"};
    EXPECT_EQ(hidden.Items(0).Items.size(), 2);
}

// Column 0 of a small table of values.
struct AggregateCase {
    const char* name;
    // Cell values by row number; the reader indexes this vector with the row, and index 0 lies
    // outside most ranges.
    std::vector<double> values;
    // First and last row, both inclusive; from greater than to is an empty range.
    int from;
    int to;
    double sum;
    double avg;
    double min;
    double max;
};

void PrintTo(const AggregateCase& c, std::ostream* os) { *os << c.name; }

class ColumnAggregates : public testing::TestWithParam<AggregateCase> {};

TEST_P(ColumnAggregates, OverTheRowRange)
{
    const AggregateCase& c = GetParam();
    std::vector<int> read;
    // The reader checks that only column 1 is asked for and records each row read, so the range
    // can be checked after all four aggregates.
    const TCellFloatReader cell = [&](int ACol, int ARow) {
        EXPECT_EQ(ACol, 1);
        read.push_back(ARow);
        // at throws if a row beyond the vector is requested, so an overreach fails the test.
        return c.values.at(static_cast<std::size_t>(ARow));
    };
    EXPECT_DOUBLE_EQ(ColumnSum(cell, 1, c.from, c.to), c.sum);
    EXPECT_DOUBLE_EQ(ColumnAvg(cell, 1, c.from, c.to), c.avg);
    EXPECT_DOUBLE_EQ(ColumnMin(cell, 1, c.from, c.to), c.min);
    EXPECT_DOUBLE_EQ(ColumnMax(cell, 1, c.from, c.to), c.max);
    // No cell outside the range is read.
    for (int row : read) {
        EXPECT_GE(row, c.from);
        EXPECT_LE(row, c.to);
    }
}

// Several covers rows 1 to 4: sum 3 - 1 + 4 + 2 = 8, average 8 / 4 = 2, minimum -1, maximum 4.
const AggregateCase kAggregates[] = {
    {"Several", {0, 3, -1, 4, 2}, 1, 4, 8, 2, -1, 4},
    {"OneRow", {0, 5.5}, 1, 1, 5.5, 5.5, 5.5, 5.5},
    {"AllNegative", {0, -3, -7, -2}, 1, 3, -12, -4, -7, -2},
    {"PartOfTheColumn", {9, 1, 2, 9}, 1, 2, 3, 1.5, 1, 2},
    // An empty range gives 0 everywhere, the average too.
    {"Empty", {0, 1}, 2, 1, 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ColumnAggregates, testing::ValuesIn(kAggregates),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ColumnAggregatesErrors, ACellWithoutANumberStopsTheAggregate)
{
    // Row 2 throws as a cell without a number would.
    const TCellFloatReader cell = [](int, int ARow) -> double {
        if (ARow == 2)
            throw std::runtime_error("Cell does not contain a float value");
        return 1.0;
    };
    // Range 1 to 3 includes row 2, so the exception passes out of sum and max; range 3 to 4 avoids
    // row 2 and gives 1.
    EXPECT_THROW(ColumnSum(cell, 0, 1, 3), std::runtime_error);
    EXPECT_THROW(ColumnMax(cell, 0, 1, 3), std::runtime_error);
    EXPECT_DOUBLE_EQ(ColumnMin(cell, 0, 3, 4), 1.0);
}

} // namespace
