/*
 * Implements a string grid whose cells get a properties object on first use, whose rectangular
 * blocks can be merged, and which paints every cell and its lines itself. A merged block is
 * recorded by marking every cell with its offset from the top-left base cell, and the base with
 * the block's size less one; text, spans and drawing all go through BaseCell to reach that base.
 * Painting runs Paint, then the string grid's cell walk, then DrawCell for each cell, then
 * DrawBlock once per block per pass, using paintCount_ stamps. Row moves are only recorded by
 * CellsMoved and resolved later by SettleOwners, which must run before any OwnerCol or OwnerRow is
 * read. Geometry is summed from column widths and row heights relative to LeftCol and TopRow,
 * because the string grid's own lines are 0 wide.
 */
#include "grid/basegrid.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>

// ---- cell properties

TCellProperties::TCellProperties(TBaseGrid* Grid, int ACol, int ARow) : OwnerCol(ACol), OwnerRow(ARow), grid_(Grid) {}

// Owner coordinates are copied from Source too, so the closing Repaint targets whatever cell they
// then name, after SettleOwners has had its say.
void TCellProperties::Assign(const TCellProperties& Source)
{
    IsBaseCell = Source.IsBaseCell;
    CellSpanX = Source.CellSpanX;
    CellSpanY = Source.CellSpanY;
    OwnerRow = Source.OwnerRow;
    OwnerCol = Source.OwnerCol;
    Alignment = Source.Alignment;
    BorderColor = Source.BorderColor;
    BorderWidth = Source.BorderWidth;
    brushColor_ = Source.brushColor_;
    BrushStyle = Source.BrushStyle;
    FontColor = Source.FontColor;
    FontStyle = Source.FontStyle;
    FontName = Source.FontName;
    FontSize = Source.FontSize;
    ReadOnly = Source.ReadOnly;
    Editor = Source.Editor;
    vAlignment_ = Source.vAlignment_;
    SetWordWrap(Source.wordWrap_);
    NodeLevel = Source.NodeLevel;
    Repaint();
}

void TCellProperties::Repaint()
{
    // A properties object built without a grid never repaints.
    if (!grid_)
        return;
    // Settling first makes OwnerCol and OwnerRow current; the bounds check then skips owners that
    // now lie outside the grid, as after a lowered row or column count.
    grid_->SettleOwners();
    if (OwnerCol >= 0 && OwnerRow >= 0 && OwnerCol < grid_->ColCount() && OwnerRow < grid_->RowCount())
        grid_->RepaintCell(OwnerCol, OwnerRow);
}

void TCellProperties::SetBrushColor(TColor color)
{
    brushColor_ = color;
    Repaint();
}

void TCellProperties::SetVAlignment(TVAlignment alignment)
{
    vAlignment_ = alignment;
    Repaint();
}

void TCellProperties::SetWordWrap(bool on)
{
    wordWrap_ = on;
    Repaint();
}

// ---- grid: life and settings

TBaseGrid::TBaseGrid(QWidget* parent) : TStringGrid(parent)
{
    // Every cell and its lines are drawn in DrawBlock; PlainCellRect relies on the 0-wide lines,
    // so cells abut. goDrawFocusSelected lets DrawBlock highlight the current cell when it is also
    // selected.
    TStringGrid::SetDefaultDrawing(false);
    TStringGrid::SetGridLineWidth(0);
    SetOptions(Options() | goDrawFocusSelected);
}

TBaseGrid::~TBaseGrid()
{
    ClearCellProperties(0, 0, ColCount() - 1, RowCount() - 1);
}

void TBaseGrid::SetDefaultDrawing(bool on)
{
    defaultDrawing_ = on;
    // Reasserted so that the string grid's own drawing stays off whatever the derived grid stores
    // here.
    TStringGrid::SetDefaultDrawing(false);
}

void TBaseGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = width;
    // The width is drawn by DrawBlock inside each cell; the string grid's line width is held at 0
    // again.
    TStringGrid::SetGridLineWidth(0);
    InvalidateGrid();
}

void TBaseGrid::SetGridLineColor(TColor color)
{
    gridLineColor_ = color;
    InvalidateGrid();
}

void TBaseGrid::ObjectDropped(TObject* Object)
{
    // Only what this grid created lives in the slots.
    delete Object;
}

// Widens the pending range; reading owners later resolves all of it in one walk.
void TBaseGrid::CellsMoved(int FromRow, int ToRow)
{
    // Only marked here: a sort or a walk of single-row changes pays once,
    // when an owner is next read, for the rows that hold properties.
    ownersFrom_ = std::min(ownersFrom_, FromRow);
    // Two moves, of rows 3..5 and then 10..12, leave the pending range 3..12, with the rows
    // between included.
    ownersTo_ = std::max(ownersTo_, ToRow);
}

void TBaseGrid::SettleOwners() const
{
    // INT_MAX and -1 are the empty range, so nothing has moved since the last settle.
    if (ownersFrom_ > ownersTo_)
        return;
    // The range is clamped to the last row, since rows may have been removed after they were
    // marked.
    const int last = std::min(ownersTo_, RowCount() - 1);
    int r = NextRowWithObjects(ownersFrom_, last);
    ownersFrom_ = INT_MAX;
    ownersTo_ = -1;
    // Only rows that NextRowWithObjects reports are visited. Each stored object that is a
    // TCellProperties takes the column and row it now sits in; other objects, such as ones stored
    // through SetRawObject, are skipped by the dynamic_cast.
    for (; r >= 0; r = NextRowWithObjects(r + 1, last))
        ForStoredCells(r, 0, ColCount() - 1, [r](int c, const QString&, TObject* object) {
            if (auto* props = dynamic_cast<TCellProperties*>(object)) {
                props->OwnerCol = c;
                props->OwnerRow = r;
            }
        });
}

// ---- cells and their properties

TCellProperties* TBaseGrid::PropsAt(int ACol, int ARow) const
{
    // Reads the slot as a properties object without settling owners, so callers here use it for
    // spans and flags, not for OwnerCol or OwnerRow.
    return static_cast<TCellProperties*>(TStringGrid::Objects(ACol, ARow));
}

QString TBaseGrid::GetCells(int ACol, int ARow) const
{
    // For a covered cell (4,3) whose spans are 2 and 0, the text is read from the base (2,3).
    const TPoint base = BaseCell(ACol, ARow);
    QString value = TStringGrid::GetCells(base.X, base.Y);
    // The display hook is chosen by the base row, not by the row asked for.
    if (base.Y < DisplRowCount)
        GetDisplText(base.X, base.Y, value);
    return value;
}

void TBaseGrid::SetCells(int ACol, int ARow, const QString& Value)
{
    // Only a cell with properties can lie in a block, so other cells write their own slot
    // directly.
    if (HasCellProperties(ACol, ARow)) {
        const TPoint base = BaseCell(ACol, ARow);
        TStringGrid::SetCells(base.X, base.Y, Value);
        // Repaints only once the grid has a parent widget.
        if (parentWidget())
            RepaintCell(ACol, ARow);
    } else {
        TStringGrid::SetCells(ACol, ARow, Value);
    }
    // The footer hook compares the row asked for, not the base row, with the last row.
    if (FooterRowShown && ARow == RowCount() - 1)
        FooterRowChanged();
}

void TBaseGrid::SetRawCell(TBaseGrid* Grid, int ACol, int ARow, const QString& Value)
{
    // Calls the string grid's setter explicitly, so the override's merge mapping and footer hook
    // are skipped.
    Grid->TStringGrid::SetCells(ACol, ARow, Value);
}

bool TBaseGrid::HasCellProperties(int ACol, int ARow) const
{
    return PropsAt(ACol, ARow) != nullptr;
}

TCellProperties* TBaseGrid::GetCellProperties(int ACol, int ARow)
{
    // Settling first means an existing object is returned with its current owner; a new object
    // starts unmerged (spans -1, IsBaseCell true) and owned by the cell asked for.
    SettleOwners();
    TCellProperties* props = PropsAt(ACol, ARow);
    if (!props) {
        props = new TCellProperties(this, ACol, ARow);
        SetObjects(ACol, ARow, props);
    }
    return props;
}

void TBaseGrid::SetCellProperties(int ACol, int ARow, TCellProperties* Props)
{
    TCellProperties* old = PropsAt(ACol, ARow);
    // Storing the pointer already held is a no-op, so the object is never freed while it stays in
    // the slot.
    if (old == Props)
        return;
    // The new object, or null, is stored before the old one goes to ObjectDropped.
    SetObjects(ACol, ARow, Props);
    if (old)
        ObjectDropped(old);
}

TObject* TBaseGrid::GetRawObject(int ACol, int ARow) const
{
    SettleOwners();
    return TStringGrid::Objects(ACol, ARow);
}

void TBaseGrid::SetRawObject(int ACol, int ARow, TObject* Obj)
{
    SetObjects(ACol, ARow, Obj);
}

TPoint TBaseGrid::BaseCell(int ACol, int ARow) const
{
    // Starts from the cell itself; IsBaseCellAt overwrites these only for a covered cell.
    int col = ACol;
    int row = ARow;
    IsBaseCellAt(ACol, ARow, col, row);
    return {col, row};
}

bool TBaseGrid::IsBaseCellAt(int ACol, int ARow, int& BaseCol, int& BaseRow) const
{
    const TCellProperties* props = PropsAt(ACol, ARow);
    // True for cells without properties, for base cells and for unmerged cells, with the outputs
    // left as given.
    if (!props || props->IsBaseCell || props->CellSpanX == -1 || props->CellSpanY == -1)
        return true;
    // A covered cell's spans are its offset: (5,7) with spans 2 and 1 lies in the block based at
    // (3,6).
    BaseCol = ACol - props->CellSpanX;
    BaseRow = ARow - props->CellSpanY;
    return false;
}

TPoint TBaseGrid::CellSpan(int ACol, int ARow) const
{
    const TCellProperties* props = PropsAt(ACol, ARow);
    // Any cell reports its block's size through the base: covered (5,7) maps to base (3,6), whose
    // spans 2 and 1 are returned. Unmerged cells give (0,0), and max clamps a base still at -1 to
    // 0.
    if (!props || props->CellSpanX == -1 || props->CellSpanY == -1)
        return {0, 0};
    const TPoint base = BaseCell(ACol, ARow);
    const TCellProperties* baseProps = PropsAt(base.X, base.Y);
    if (!baseProps)
        return {0, 0};
    return {std::max(baseProps->CellSpanX, 0), std::max(baseProps->CellSpanY, 0)};
}

bool TBaseGrid::IsMergedCell(int ACol, int ARow) const
{
    const TCellProperties* props = PropsAt(ACol, ARow);
    // True for the base of a block larger than one cell and for every covered cell, since each
    // covered cell has at least one positive offset; a 1x1 merge's base, with spans 0 and 0,
    // reports false.
    return props && (props->CellSpanX > 0 || props->CellSpanY > 0);
}

bool TBaseGrid::IsXMergedCell(int ACol, int ARow) const
{
    return CellSpan(ACol, ARow).X > 0;
}

bool TBaseGrid::IsYMergedCell(int ACol, int ARow) const
{
    return CellSpan(ACol, ARow).Y > 0;
}

bool TBaseGrid::RowsMerged(int ARow1, int ARow2) const
{
    // Columns where either row is not vertically merged are skipped; the result is true only if at
    // least one column merges both rows and every such column puts them under the same base row.
    bool merged = false;
    for (int c = 0; c < ColCount(); ++c) {
        if (!IsYMergedCell(c, ARow1) || !IsYMergedCell(c, ARow2))
            continue;
        if (BaseCell(c, ARow1).Y != BaseCell(c, ARow2).Y)
            return false;
        merged = true;
    }
    return merged;
}

TObject* TBaseGrid::GetCellGraphic(int ACol, int ARow) const
{
    // Looks only at the cell asked for, not at its base.
    const TCellProperties* props = PropsAt(ACol, ARow);
    return props ? props->CellGraphic : nullptr;
}

void TBaseGrid::SetCellGraphic(int ACol, int ARow, TObject* Graphic)
{
    // The graphic lives in the cell's own properties; its text, and the
    // text of the block a covered cell lies in, stay as they are.
    GetCellProperties(ACol, ARow)->CellGraphic = Graphic;
    // InvalidateCell bounds-checks the cell before repainting its block.
    InvalidateCell(ACol, ARow);
}

void TBaseGrid::ResetColumn(int ACol)
{
    // The text is cleared through the string grid, so no merge mapping or footer hook runs.
    for (int r = 0; r < RowCount(); ++r) {
        SetObjects(ACol, r, nullptr);
        TStringGrid::SetCells(ACol, r, QString());
    }
}

void TBaseGrid::ResetRow(int ARow)
{
    for (int c = 0; c < ColCount(); ++c) {
        SetObjects(c, ARow, nullptr);
        TStringGrid::SetCells(c, ARow, QString());
    }
}

void TBaseGrid::ClearCell(int ACol, int ARow)
{
    TStringGrid::SetCells(ACol, ARow, QString());
    SetObjects(ACol, ARow, nullptr);
}

void TBaseGrid::ClearCellProperties(int FromCol, int FromRow, int ToCol, int ToRow)
{
    // Only the cells the grid holds, whatever the block asked for.
    FromCol = std::max(FromCol, 0);
    FromRow = std::max(FromRow, 0);
    ToCol = std::min(ToCol, ColCount() - 1);
    ToRow = std::min(ToRow, RowCount() - 1);
    // Every object in the block goes to ObjectDropped, whatever its type. Its slot is emptied
    // first, so the grid never holds a freed pointer.
    for (int r = NextRowWithObjects(FromRow, ToRow); r >= 0; r = NextRowWithObjects(r + 1, ToRow))
        for (int c = FromCol; c <= ToCol; ++c)
            if (TObject* object = GetRawObject(c, r)) {
                SetObjects(c, r, nullptr);
                ObjectDropped(object);
            }
}

void TBaseGrid::MergeCells(int ACol, int ARow, int NumCols, int NumRows)
{
    // A block reaching past the grid merges the cells there are.
    const int firstCol = std::max(ACol, 0);
    const int firstRow = std::max(ARow, 0);
    // The sum is taken in 64 bits so that a huge NumCols or NumRows cannot overflow int before the
    // clamp.
    const int lastCol = static_cast<int>(std::min<std::int64_t>(std::int64_t{ACol} + NumCols, ColCount())) - 1;
    const int lastRow = static_cast<int>(std::min<std::int64_t>(std::int64_t{ARow} + NumRows, RowCount())) - 1;
    // Zero or negative sizes, or a block lying wholly outside the grid, merge nothing.
    if (firstCol > lastCol || firstRow > lastRow)
        return;
    // In a 10x10 grid, MergeCells(2, 1, 3, 2) covers columns 2..4 and rows 1..2: base (2,1) gets
    // spans 2 and 1, while (4,2) gets the offsets 2 and 1.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c) {
            TCellProperties* props = GetCellProperties(c, r);
            props->IsBaseCell = c == firstCol && r == firstRow;
            props->CellSpanX = props->IsBaseCell ? lastCol - firstCol : c - firstCol;
            props->CellSpanY = props->IsBaseCell ? lastRow - firstRow : r - firstRow;
        }
    // Repainting waits until every cell is marked, so each block rectangle is measured from the
    // final spans.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            RepaintCell(c, r);
}

void TBaseGrid::SplitCells(int ACol, int ARow)
{
    // Base and span are read before the loop erases them; a plain cell has span (0,0), so only
    // that cell is marked, and it gains a properties object.
    const TPoint base = BaseCell(ACol, ARow);
    const TPoint span = CellSpan(ACol, ARow);
    for (int r = base.Y; r <= base.Y + span.Y; ++r)
        for (int c = base.X; c <= base.X + span.X; ++c) {
            TCellProperties* props = GetCellProperties(c, r);
            props->IsBaseCell = true;
            props->CellSpanX = -1;
            props->CellSpanY = -1;
        }
    for (int r = base.Y; r <= base.Y + span.Y; ++r)
        for (int c = base.X; c <= base.X + span.X; ++c)
            RepaintCell(c, r);
}

// ---- geometry

int TBaseGrid::ColsExtent(int from, int to) const
{
    // A range with from not below to measures 0.
    int extent = 0;
    for (int c = from; c < to; ++c)
        extent += ColWidths(c);
    return extent;
}

int TBaseGrid::RowsExtent(int from, int to) const
{
    int extent = 0;
    for (int r = from; r < to; ++r)
        extent += RowHeights(r);
    return extent;
}

int TBaseGrid::FixedColsWidth() const
{
    return ColsExtent(0, FixedCols());
}

int TBaseGrid::FixedRowsHeight() const
{
    return RowsExtent(0, FixedRows());
}

// With one fixed column 20 wide, LeftCol 3 and columns 50 wide, column 5 starts at 20 + 50 + 50 =
// 120; a column left of LeftCol gets a negative offset and lies under the fixed area or off the
// client area.
TRect TBaseGrid::PlainCellRect(int ACol, int ARow) const
{
    // The string grid's lines are 0 wide: cells abut, and the scrolled ones
    // start right after the fixed area.
    // Scrolled cells are measured from the first one in view, so that a
    // cell near the view costs the same at the top of a long grid as at its
    // end.
    const bool fixedCol = ACol < FixedCols();
    const bool fixedRow = ARow < FixedRows();
    const int x = fixedCol ? ColsExtent(0, ACol)
                           : FixedColsWidth()
                                 + (ACol >= LeftCol() ? ColsExtent(LeftCol(), ACol) : -ColsExtent(ACol, LeftCol()));
    const int y = fixedRow ? RowsExtent(0, ARow)
                           : FixedRowsHeight()
                                 + (ARow >= TopRow() ? RowsExtent(TopRow(), ARow) : -RowsExtent(ARow, TopRow()));
    return {x, y, x + ColWidths(ACol), y + RowHeights(ARow)};
}

bool TBaseGrid::BlockInView(int ACol, int ARow) const
{
    // Whether any cell of the block from (ACol, ARow) over its span can be
    // on screen: fixed ones always, scrolled ones from the top-left cell in
    // view until the client area is full. Cells far from the view are
    // answered without measuring the grid up to them.
    const TPoint span = CellSpan(ACol, ARow);
    const TPoint base = BaseCell(ACol, ARow);
    auto inView = [](int first, int last, int fixed, int firstShown, int room, auto size) {
        if (first < fixed)
            return true;
        if (last < firstShown)
            return false;
        // Scrolled cells are summed from the first one shown up to the block's first cell; once
        // that reaches the room left beside the fixed area, the block starts past the client area.
        int used = 0;
        for (int i = firstShown; i < first; ++i) {
            used += size(i);
            if (used >= room)
                return false;
        }
        return true;
    };
    const bool cols = inView(base.X, base.X + span.X, FixedCols(), LeftCol(), viewport()->width() - FixedColsWidth(),
                             [this](int c) { return ColWidths(c); });
    const bool rows = inView(base.Y, base.Y + span.Y, FixedRows(), TopRow(),
                             viewport()->height() - FixedRowsHeight(), [this](int r) { return RowHeights(r); });
    return cols && rows;
}

TRect TBaseGrid::MergedCellRect(int ACol, int ARow) const
{
    // A plain cell, or the base of a 1x1 merge, uses its own rectangle.
    if (!IsMergedCell(ACol, ARow))
        return PlainCellRect(ACol, ARow);
    const TPoint base = BaseCell(ACol, ARow);
    const TPoint span = CellSpan(ACol, ARow);
    const TRect first = PlainCellRect(base.X, base.Y);
    // The corner cell is clamped to the grid; the union of the base and the corner rectangles
    // covers the whole block, because cells abut.
    const TRect last = PlainCellRect(std::min(base.X + span.X, ColCount() - 1), std::min(base.Y + span.Y, RowCount() - 1));
    return {std::min(first.Left, last.Left), std::min(first.Top, last.Top), std::max(first.Right, last.Right),
            std::max(first.Bottom, last.Bottom)};
}

TPoint TBaseGrid::MergedCellSize(int ACol, int ARow) const
{
    const TRect rect = MergedCellRect(ACol, ARow);
    return {rect.Width(), rect.Height()};
}

void TBaseGrid::RepaintCell(int ACol, int ARow)
{
    // A mirrored grid repaints whole: its cells lie elsewhere on screen.
    if (mirrored_)
        InvalidateGrid();
    else if (BlockInView(ACol, ARow))
        viewport()->update(MergedCellRect(ACol, ARow).ToQRect());
}

void TBaseGrid::InvalidateCell(int ACol, int ARow)
{
    if (ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount())
        RepaintCell(ACol, ARow);
}

void TBaseGrid::InvalidateRow(int ARow)
{
    // A merged cell of the row may reach into other rows.
    for (int c = 0; c < ColCount(); ++c)
        if (IsMergedCell(c, ARow)) {
            InvalidateGrid();
            return;
        }
    // Without merged cells in the row, the string grid's row invalidation suffices.
    TStringGrid::InvalidateRow(ARow);
}

void TBaseGrid::InvalidateCol(int ACol)
{
    for (int r = 0; r < RowCount(); ++r)
        if (IsMergedCell(ACol, r)) {
            InvalidateGrid();
            return;
        }
    TStringGrid::InvalidateCol(ACol);
}

void TBaseGrid::SetGridMirroring(TBaseGrid* Grid, bool RightToLeft)
{
    Grid->mirrored_ = RightToLeft;
    Grid->InvalidateGrid();
}

// ---- painting

void TBaseGrid::Paint()
{
    if (QPainter* painter = Canvas.Painter()) {
        // The window maps x to width - x when mirrored; the viewport is
        // always the client area.
        const int w = viewport()->width();
        const int h = viewport()->height();
        painter->setViewport(0, 0, w, h);
        if (mirrored_)
            painter->setWindow(w, 0, -w, h);
        else
            painter->setWindow(0, 0, w, h);
    }
    TStringGrid::Paint();
    // The increment is done unsigned so it wraps from the largest value to the smallest without
    // signed overflow; 0 is then skipped, keeping it distinct from the PaintStamp of a block not
    // drawn yet.
    paintCount_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(paintCount_) + 1);
    if (paintCount_ == 0)
        paintCount_ = 1;
}

// Rebuilds the draw state for a base cell when the string grid reached the block through a covered
// cell and passed that cell's state.
TGridDrawState TBaseGrid::StateFor(int ACol, int ARow) const
{
    if (ACol < FixedCols() || ARow < FixedRows())
        return gdFixed;
    TGridDrawState state = 0;
    // Focus also counts when a child of the grid, such as an in-place editor, holds it.
    if (ACol == Col() && ARow == Row() && (hasFocus() || isAncestorOf(QApplication::focusWidget())))
        state |= gdFocused;
    if (Selection().Contains(ACol, ARow))
        state |= gdSelected;
    return state;
}

void TBaseGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    (void)ARect;
    // The footer row is only filled with the grid colour here; the derived grid's floating footer
    // covers it.
    if (FooterRowShown && ARow == RowCount() - 1) {
        Canvas.Brush = {Color(), bsSolid};
        Canvas.Pen = {Color(), 1};
        Canvas.FillRect(ARect);
        return;
    }
    int baseCol = ACol;
    int baseRow = ARow;
    const bool isBase = IsBaseCellAt(ACol, ARow, baseCol, baseRow);
    // Plain cells are drawn on every visit; a block is drawn only once its base stamp differs from
    // the current paint count.
    if (!isBase || IsMergedCell(ACol, ARow)) {
        // A block is drawn once per paint pass, from whichever of its cells
        // comes first.
        TCellProperties* base = PropsAt(baseCol, baseRow);
        if (!base || base->PaintStamp == paintCount_)
            return;
        base->PaintStamp = paintCount_;
        if (!isBase)
            AState = StateFor(baseCol, baseRow);
    }
    DrawBlock(baseCol, baseRow, AState);
}

void TBaseGrid::DrawBlock(int ACol, int ARow, TGridDrawState AState)
{
    // A derived grid can force a cell to draw as fixed, which also drops its selection look.
    if (IsFixed(ACol, ARow))
        AState = (AState | gdFixed) & ~static_cast<TGridDrawState>(gdSelected);
    TRect rect = MergedCellRect(ACol, ARow);
    const bool colFixed = ACol < FixedCols();
    const bool rowFixed = ARow < FixedRows();

    // A block scrolled under the fixed area must not paint over it.
    const int fw = colFixed ? 0 : FixedColsWidth();
    const int fh = rowFixed ? 0 : FixedRowsHeight();
    // Clipping is needed only when a scrolled block starts left of or above the fixed area.
    const bool clip = (!colFixed && FixedCols() > 0 && rect.Left < fw) || (!rowFixed && FixedRows() > 0 && rect.Top < fh);
    if (clip)
        Canvas.SetClipRect({fw, fh, viewport()->width(), viewport()->height()});

    Canvas.Pen.Width = 1;
    Canvas.Font = TFont::FromQFont(font());
    const bool fixed = AState & gdFixed;
    Canvas.Font.Color = fixed ? clBtnText : clWindowText;
    Canvas.Brush = {fixed ? FixedColor() : Color(), bsSolid};
    // A selected cell is highlighted unless it is focused, in which case only goDrawFocusSelected
    // or goRowSelect highlight it.
    if ((AState & gdSelected) && (!(AState & gdFocused) || (Options() & (goDrawFocusSelected | goRowSelect)))) {
        Canvas.Brush.Color = clHighlight;
        Canvas.Font.Color = clHighlightText;
    }
    TAlignment hAlign = taLeftJustify;
    TVAlignment vAlign = vtaTop;
    // The derived grid may change the font, the brush and the state, so the fixed look is read
    // again afterwards.
    GetCellColors(ACol, ARow, Canvas.Font, Canvas.Brush, AState, hAlign, vAlign, true, true, false);
    const bool drawFixed = AState & gdFixed;

    Canvas.Pen.Color = Canvas.Brush.Color;
    // A solid cell outlined in its own colour is one fill, at a fraction of
    // the cost of an outline drawn over it.
    if (Canvas.Brush.Style != bsClear && Canvas.Pen.Width == 1)
        Canvas.FillRect(rect);
    else
        Canvas.Rectangle(rect);

    int d = 1;
    if (drawFixed) {
        Canvas.Pen = {clGray, 1};
    } else {
        if (gridLineWidth_ > 0)
            Canvas.Pen.Color = gridLineColor_;
        Canvas.Pen.Width = gridLineWidth_;
        d = (gridLineWidth_ + 1) / 2;
    }
    // The first column is indented by the derived grid's node level for the row.
    if (ACol == 0 && !rowFixed)
        rect.Left += GetCellIndent(ARow);
    const TGridOptions options = Options();
    // With nodes, the first column draws no horizontal line.
    if ((ACol != 0 || !HasNodes())
        && (drawFixed ? (options & goFixedHorzLine) != 0 : (options & goHorzLine) != 0)) {
        Canvas.MoveTo(rect.Left - d + 1, rect.Bottom - d);
        Canvas.LineTo(rect.Right - d, rect.Bottom - d);
    }
    if (drawFixed ? (options & goFixedVertLine) != 0 : (options & goVertLine) != 0) {
        Canvas.MoveTo(rect.Right - d, rect.Bottom - d);
        Canvas.LineTo(rect.Right - d, rect.Top - d);
    }
    // The content keeps clear of the lines by the line width on every side.
    const int shrink = drawFixed ? 1 : gridLineWidth_;
    rect = {rect.Left + shrink, rect.Top + shrink, rect.Right - shrink, rect.Bottom - shrink};
    DrawCellContent(Canvas, ACol, AState, rect, ARow);
    if (clip)
        Canvas.RemoveClip();
}

// ---- virtual operations of the derived grid

bool TBaseGrid::IsFixed(int ACol, int ARow)
{
    (void)ACol;
    (void)ARow;
    // Beyond the fixed rows and columns, no cell draws as fixed by default.
    return false;
}

int TBaseGrid::GetCellIndent(int ARow)
{
    (void)ARow;
    return 0;
}

bool TBaseGrid::HasNodes()
{
    return false;
}

void TBaseGrid::DrawCellContent(TCanvas& ACanvas, int ACol, TGridDrawState AState, TRect ARect, int ARow)
{
    (void)AState;
    // A painter is needed, and an empty rectangle after shrinking draws no text.
    QPainter* painter = ACanvas.Painter();
    if (!painter || ARect.IsEmpty())
        return;
    // The string grid keeps the painter's state around each cell.
    painter->setFont(ACanvas.Font.ToQFont(font()));
    painter->setPen(ToQColor(ACanvas.Font.Color));
    // The default draws the base cell's text centred on a single line, through GetCells and so
    // through the display hook.
    painter->drawText(ARect.ToQRect(), Qt::AlignCenter | Qt::TextSingleLine, GetCells(ACol, ARow));
}

void TBaseGrid::FooterRowChanged() {}

void TBaseGrid::GetCellColors(int ACol, int ARow, TFont& AFont, TBrush& ABrush, TGridDrawState& AState,
                              TAlignment& HAlign, TVAlignment& VAlign, bool MapDisplayCol, bool UseProps,
                              bool Printing)
{
    (void)ACol, (void)ARow, (void)AFont, (void)ABrush, (void)AState;
    (void)HAlign, (void)VAlign, (void)MapDisplayCol, (void)UseProps, (void)Printing;
}

void TBaseGrid::GetDisplText(int ACol, int ARow, QString& Value) const
{
    // Rows the hook applies to keep their stored text while OnGetDisplText is empty.
    if (OnGetDisplText)
        OnGetDisplText(ACol, ARow, Value);
}

// ---- selection, keys, wheel, scrolling

bool TBaseGrid::SelectCell(int ACol, int ARow)
{
    // The old current block and the new one are both repainted, so focus and selection drawing
    // move, even when the string grid refuses the new cell.
    RepaintCell(Col(), Row());
    const bool canSelect = TStringGrid::SelectCell(ACol, ARow);
    RepaintCell(ACol, ARow);
    return canSelect;
}

QString TBaseGrid::GetEditText(int ACol, int ARow)
{
    return TStringGrid::GetEditText(ACol, ARow);
}

void TBaseGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    TStringGrid::SetEditText(ACol, ARow, Value);
}

void TBaseGrid::SnapToBase()
{
    if (!HasCellProperties(Col(), Row()))
        return;
    const TPoint base = BaseCell(Col(), Row());
    // Snapping stops short of the fixed area: a base there leaves the current cell where it is.
    if ((base.X != Col() || base.Y != Row()) && base.X >= FixedCols() && base.Y >= FixedRows())
        FocusCell(base.X, base.Y);
}

void TBaseGrid::KeyDown(int& Key, TShiftState Shift)
{
    const int col = Col();
    const int row = Row();
    const bool hasProps = HasCellProperties(col, row);
    const TPoint base = BaseCell(col, row);
    const TPoint span = CellSpan(col, row);
    // With Ctrl held, the string grid moves cell by cell, ignoring blocks.
    const bool plain = !(Shift & ssCtrl);
    switch (Key) {
    case VK_NEXT:
        // When the view already reaches the last row and that row holds the footer, the current
        // row moves to the one above it before the string grid pages.
        if (VisibleRowCount() + TopRow() - FixedRows() == RowCount() - 1 && FooterRowShown && RowCount() > 1)
            SetRow(RowCount() - 2);
        break;
    case VK_LEFT:
        // From inside a block, the step left starts at the block's first
        // column, so that it lands just left of the block.
        if (plain && hasProps && base.X < col && col > FixedCols() && base.X >= FixedCols())
            SetCol(base.X);
        break;
    case VK_UP:
        if (plain && hasProps && base.Y < row && row > FixedRows() && base.Y >= FixedRows())
            SetRow(base.Y);
        break;
    case VK_RIGHT:
        // The step right starts at the block's last column.
        if (plain && hasProps && base.X + span.X >= col && col < ColCount() - 1 && base.X < ColCount() - 1)
            SetCol(std::min(base.X + span.X, ColCount() - 1));
        break;
    case VK_DOWN:
        if (plain && hasProps && base.Y + span.Y >= row && row < RowCount() - 1 && base.Y < RowCount() - 1)
            SetRow(std::min(base.Y + span.Y, RowCount() - 1));
        break;
    default: break;
    }
    // After the string grid's move, landing inside a block moves the current cell to its base.
    TStringGrid::KeyDown(Key, Shift);
    SnapToBase();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, QPoint MousePos)
{
    const bool result = TStringGrid::DoMouseWheelDown(Shift, MousePos);
    // When the footer is shown and the current row has reached the bottom of the visible scrolled
    // rows without being the last row, the view scrolls one more row.
    if (Row() - TopRow() >= VisibleRowCount() - FixedRows() && Row() != RowCount() - 1 && FooterRowShown)
        SetTopRow(TopRow() + 1);
    SnapToBase();
    return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, QPoint MousePos)
{
    const bool result = TStringGrid::DoMouseWheelUp(Shift, MousePos);
    SnapToBase();
    return result;
}

void TBaseGrid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    // Merged headers redraw after scrolling.
    const int lastRow = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
    const int lastCol = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
    // Only merged cells in the fixed columns, for the rows in view, and in the fixed rows, for the
    // columns in view, are repainted.
    for (int c = 0; c < FixedCols(); ++c)
        for (int r = TopRow(); r <= lastRow; ++r)
            if (IsMergedCell(c, r))
                RepaintCell(c, r);
    for (int r = 0; r < FixedRows(); ++r)
        for (int c = LeftCol(); c <= lastCol; ++c)
            if (IsMergedCell(c, r))
                RepaintCell(c, r);
}
