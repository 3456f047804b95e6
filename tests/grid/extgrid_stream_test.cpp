// The grid control's cell stream: two grids exchange a range through a
// memory stream, each stream carries the number of the grid that wrote it,
// and the shared virtual check box stays shared.
#include "grid/extgrid.h"

#include "grid/cellstream.h"
#include "tests/grid/roundtripmodel.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds a 5 by 5 source and saves its range (1,1)-(2,2) after six bytes of other data, then loads
// it at (3,3) of a 6 by 6 target. Source (1,1) lands on (3,3), (2,2) on (4,4) and the graphic at
// (1,2) on (3,4).
TEST(ExtGridStream, RangeGoesFromOneGridToAnotherThroughAMemoryStream)
{
    TExtStringGrid source;
    source.SetColCount(5);
    source.SetRowCount(5);
    source.SetCells(1, 1, "um");
    source.SetCells(2, 2, "dois");
    source.GetCellProperties(2, 2)->SetBrushColor(clAqua);
    source.SetCellGraphic(1, 2, source.VirtCheckBoxGraphic());

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // "prefix" is six bytes, so the saved data starts at offset 6; the later seek(6) and
    // TStreamReader offset 6 depend on that length.
    stream.write("prefix");
    source.SaveCellsToStream(1, 1, 2, 2, stream);
    // Saving leaves the position at the end of what it wrote, so a caller can keep writing after
    // the range.
    EXPECT_EQ(stream.pos(), stream.size());

    TExtStringGrid target;
    target.SetColCount(6);
    target.SetRowCount(6);
    // (5,5) lies outside the 2 by 2 block that lands at (3,3)-(4,4), so it shows that loading
    // writes only inside the range.
    target.SetCells(5, 5, "kept");
    stream.seek(6);
    target.LoadCellsFromStream(3, 3, stream);
    // Loading consumes exactly the bytes the save wrote, no more, so records after the range would
    // stay readable.
    EXPECT_EQ(stream.pos(), stream.size());
    EXPECT_EQ(target.Cells(3, 3), "um");
    EXPECT_EQ(target.Cells(4, 4), "dois");
    EXPECT_EQ(target.Cells(5, 5), "kept");
    // The brush colour set on source (2,2) travels with the cell to (4,4).
    EXPECT_EQ(target.GetCellProperties(4, 4)->BrushColor(), clAqua);
    // The virtual check box is the target's own shared graphic.
    EXPECT_EQ(target.GetCellGraphic(3, 4), target.VirtCheckBoxGraphic());

    // The range record names the grid that wrote it.
    EXPECT_NE(source.StreamID(), target.StreamID());
    TGridPropIO range;
    // The range record is the first record after the prefix. Reading it straight from byte 6 gives
    // the writer's ID and a 2 by 2 size for the range 1..2 in each direction.
    range.Read(TStreamReader(stream.data(), 6).ReadRecord());
    EXPECT_EQ(range.ID, source.StreamID());
    EXPECT_EQ(range.ColCount, 2);
    EXPECT_EQ(range.RowCount, 2);
}

// Saves (0,0)-(1,1) and cuts the bytes short, then loads at (1,1), so "a" goes to (1,1) and "b" to
// (2,2).
TEST(ExtGridStream, AFaultyStreamRaisesTheReadingErrorAndKeepsTheCellsBeforeIt)
{
    TExtStringGrid source;
    source.SetColCount(3);
    source.SetRowCount(3);
    source.SetCells(0, 0, "a");
    source.SetCells(1, 1, "b");
    QBuffer stream;
    source.SaveCellsToStream(0, 0, 1, 1, stream);
    QByteArray bytes = stream.data();
    // Chopping three bytes breaks the last record, which holds the last cell of the range.
    bytes.chop(3);
    QBuffer cut(&bytes);
    cut.open(QIODevice::ReadOnly);
    TExtStringGrid target;
    target.SetColCount(3);
    target.SetRowCount(3);
    EXPECT_THROW(target.LoadCellsFromStream(1, 1, cut), EReadError);
    // The cell read before the fault stays written even though the load throws.
    EXPECT_EQ(target.Cells(1, 1), "a");
    // The cut cell never arrives, so (2,2) keeps its empty text.
    EXPECT_EQ(target.Cells(2, 2), "");
}

// The range (0,0)-(1,2) is the whole 2 by 3 source, so loading it resizes the 7 by 7 target to 2
// by 3. A partial range, as in the first test, keeps the target's size instead.
TEST(ExtGridStream, WholeGridSetsTheControlsSize)
{
    TExtStringGrid source;
    source.SetColCount(2);
    source.SetRowCount(3);
    source.SetCells(1, 2, "z");
    QBuffer stream;
    source.SaveCellsToStream(0, 0, 1, 2, stream);
    stream.seek(0);
    TExtStringGrid target;
    target.SetColCount(7);
    target.SetRowCount(7);
    target.LoadCellsFromStream(0, 0, stream);
    EXPECT_EQ(target.ColCount(), 2);
    EXPECT_EQ(target.RowCount(), 3);
    EXPECT_EQ(target.Cells(1, 2), "z");
}

// ---- round trips

struct RoundTripCase {
    // Used as the case's test name suffix and by PrintTo.
    const char* name;
    roundtrip::Path path;
    // True copies the whole source; false copies a random partial range.
    bool whole;
    // True pastes at (0,0); false pastes at a column and row each from 1 to 3.
    bool atOrigin;
};

// Lets gtest print the case by its name when reporting a failure.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class ExtGridRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The eight cases cover both paths, whole or partial, at origin or elsewhere. The name generator
// makes each case's name its test suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtGridRoundTrip,
    ::testing::Values(RoundTripCase{"WholeStreamAtOrigin", roundtrip::Path::Stream, true, true},
                      RoundTripCase{"WholeStreamElsewhere", roundtrip::Path::Stream, true, false},
                      RoundTripCase{"PartStreamAtOrigin", roundtrip::Path::Stream, false, true},
                      RoundTripCase{"PartStreamElsewhere", roundtrip::Path::Stream, false, false},
                      RoundTripCase{"WholeClipboardAtOrigin", roundtrip::Path::Clipboard, true, true},
                      RoundTripCase{"WholeClipboardElsewhere", roundtrip::Path::Clipboard, true, false},
                      RoundTripCase{"PartClipboardAtOrigin", roundtrip::Path::Clipboard, false, true},
                      RoundTripCase{"PartClipboardElsewhere", roundtrip::Path::Clipboard, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Random grids with merged blocks and graphics on covered cells: what was
// saved is what comes back, a block cut by a partial range (or by the
// target's edge) cut to what arrived, nothing else touched.
TEST_P(ExtGridRoundTrip, WhatIsSavedComesBack)
{
    const RoundTripCase& c = GetParam();
    // Each of the 200 seeds gives a reproducible grid; SCOPED_TRACE reports the seed that failed.
    for (unsigned seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // pick(n) returns 0 to n-1 by taking a modulo; n must be positive.
        const roundtrip::Pick pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // The source has 2 to 7 columns and 2 to 7 rows.
        roundtrip::ProbeGrid source(2 + pick(6), 2 + pick(6));
        roundtrip::FillAtRandom(source, pick);
        TGridRect range{0, 0, source.ColCount() - 1, source.RowCount() - 1};
        if (!c.whole) {
            range.Left = pick(source.ColCount());
            range.Top = pick(source.RowCount());
            // Right lies in [Left, ColCount-1]. For example, with 5 columns and Left 3, pick(2)
            // gives Right 3 or 4.
            range.Right = range.Left + pick(source.ColCount() - range.Left);
            range.Bottom = range.Top + pick(source.RowCount() - range.Top);
            // Only a range starting at (0,0) can span the whole grid. It is narrowed to the last
            // column, which is never column 0 because there are at least 2 columns.
            if (range.Left == 0 && range.Top == 0)
                range.Left = range.Right = source.ColCount() - 1; // never the whole grid
        }
        roundtrip::MarkTopLeft(source, range);
        const int col = c.atOrigin ? 0 : 1 + pick(3);
        const int row = c.atOrigin ? 0 : 1 + pick(3);
        // A partial copy keeps the target's size, which may cut it.
        roundtrip::ProbeGrid target(1 + pick(9), 1 + pick(9));
        roundtrip::Copy(source, range, target, col, row, c.path);
        // Compare returns an empty string on a match and a description of the first mismatch
        // otherwise. ASSERT stops at the first failing seed.
        const std::string fault = roundtrip::Compare(source, range, target, col, row);
        ASSERT_EQ(fault, "");
    }
}

TEST(ExtGridRoundTrip, AGraphicOnACoveredCellLeavesTheBlocksText)
{
    // MergeCells(1,1,2,2) makes a 2 by 2 block whose base (1,1) covers (2,1), (1,2) and (2,2).
    roundtrip::ProbeGrid grid(4, 4);
    grid.SetCells(1, 1, "bloco");
    grid.MergeCells(1, 1, 2, 2);
    for (const TPoint covered : {TPoint{2, 1}, TPoint{1, 2}, TPoint{2, 2}}) {
        grid.CreateCellGraphic(covered.X, covered.Y)->CellType = ctCheckBox;
        EXPECT_EQ(grid.Cells(covered.X, covered.Y), "bloco");
        EXPECT_EQ(grid.StoredText(1, 1), "bloco");
        EXPECT_EQ(grid.GetCellType(covered.X, covered.Y), ctCheckBox);
        // Giving a covered cell a graphic changes neither the base's stored text nor the base's
        // cell type.
        EXPECT_EQ(grid.GetCellType(1, 1), ctEmpty) << "the graphic is the covered cell's own";
    }
}

TEST(ExtGridRoundTrip, AWholeGridPastedElsewhereGrowsTheGridToHoldIt)
{
    // The cells hold letters 'a' + r*3 + c, so row 0 reads a b c and row 2 reads g h i.
    roundtrip::ProbeGrid source(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            source.SetCells(c, r, QString(QChar('a' + r * 3 + c)));
    source.SetColWidths(2, 91);
    source.SetRowHeights(1, 37);
    roundtrip::ProbeGrid target(2, 2);
    target.SetCells(0, 0, "old");
    // A 3 by 3 grid pasted at (1,2) into a 2 by 2 grid needs 1+3 = 4 columns and 2+3 = 5 rows.
    roundtrip::Copy(source, {0, 0, 2, 2}, target, 1, 2, roundtrip::Path::Clipboard);
    EXPECT_EQ(target.ColCount(), 4);
    EXPECT_EQ(target.RowCount(), 5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(target.Cells(1 + c, 2 + r), QString(QChar('a' + r * 3 + c)));
    EXPECT_EQ(target.Cells(0, 0), "") << "a whole grid replaces what was there";
    // Source column 2 lands on target column 1+2 = 3, and source row 1 on target row 2+1 = 3, each
    // carrying its size.
    EXPECT_EQ(target.ColWidths(3), 91);
    EXPECT_EQ(target.RowHeights(3), 37);
}

TEST(ExtGridRoundTrip, ACutBlockNeverPointsOutsideWhatWasPasted)
{
    // A 3 by 3 block at (0, 0); the copy takes its lower right 2 by 2 and a
    // column beside it, and is pasted over an unrelated text.
    roundtrip::ProbeGrid source(4, 3);
    source.SetCells(0, 0, "base");
    // MergeCells(0,0,3,3) makes base (0,0) cover a 3 by 3 block.
    source.MergeCells(0, 0, 3, 3);
    source.SetCells(3, 1, "beside");
    roundtrip::ProbeGrid target(6, 6);
    target.SetCells(2, 2, "alheio");
    // The range cols 1..3, rows 1..2 holds four covered cells and column 3, pasted at (3,3). The
    // covered cells land on (3..4, 3..4) without their base, so they must become plain empty
    // cells. "beside" moves from (3,1) to (5,3).
    roundtrip::Copy(source, {1, 1, 3, 2}, target, 3, 3, roundtrip::Path::Clipboard);
    for (int r = 3; r <= 4; ++r)
        for (int c = 3; c <= 4; ++c) {
            EXPECT_FALSE(target.IsMergedCell(c, r)) << c << "," << r;
            EXPECT_EQ(target.BaseCell(c, r), (TPoint{c, r}));
            EXPECT_EQ(target.Cells(c, r), "");
        }
    EXPECT_EQ(target.Cells(5, 3), "beside");
    EXPECT_EQ(target.Cells(2, 2), "alheio");

    // Cut at the right and bottom, the block keeps what the copy holds.
    roundtrip::ProbeGrid second(6, 6);
    // The range (0,0)-(1,1) holds the base and three covered cells, pasted at (2,2). The 3 by 3
    // block is cut to 2 by 2, so the span is one column and one row beyond the base, and (4,4)
    // stays unmerged.
    roundtrip::Copy(source, {0, 0, 1, 1}, second, 2, 2, roundtrip::Path::Stream);
    EXPECT_EQ(second.CellSpan(2, 2), (TPoint{1, 1}));
    EXPECT_EQ(second.Cells(3, 3), "base");
    EXPECT_FALSE(second.IsMergedCell(4, 4));
}

} // namespace
