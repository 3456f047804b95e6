// The string grid's cells, sizes, and the rows and columns inserted,
// deleted and moved; the other concerns have files of their own
// (geometry, painting, input, the in-place editor).
#include "platform/grids.h"

#include "platform/application.h"
#include "platform/spans.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// The size of a column or row, checked.
template <typename Sizes>
auto& SizeAt(Sizes& sizes, int index)
{
    // Throws EInvalidGridOperation for a negative index or one past the end, and returns a
    // reference, so ColWidths reads a column width through it and SetColWidths writes one.
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        throw EInvalidGridOperation();
    return sizes[static_cast<size_t>(index)];
}

// Where an index ends up when the items at..at+count-1 are deleted: those
// after move up, those deleted go to the first one after.
void FollowDelete(int& index, int at, int count)
{
    // Example with at=3, count=2: index 6 becomes 4, indexes 3 and 4 both become 3, and index 2
    // stays where it is.
    if (index >= at + count)
        index -= count;
    else if (index >= at)
        index = at;
}

} // namespace

void CheckGridSize(std::int64_t cols, std::int64_t rows)
{
    // Takes 64-bit counts so that callers can pass a sum such as ColCount()+Count without it
    // wrapping before the limit is checked.
    if (cols > kMaxGridCols || rows > kMaxGridRows)
        throw EInvalidGridOperation("Grid too large for operation");
}

// ---------------------------------------------------------------- TStringGrid

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent), TControl(this)
{
    // Focus goes to the grid itself, and the viewport passes it on, so a click on the cells
    // focuses the grid.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::StyledPanel);
    // The grid starts at 5 by 5 with default sizes; Resize also gives the first columns their
    // widths and tab stops.
    Resize(5, 5);
    UpdateScrollBars();
}

TStringGrid::~TStringGrid() = default;

// ---- cells

void TStringGrid::CheckCell(int ACol, int ARow) const
{
    // Callers that check a row alone pass column 0, which always exists because Resize and the
    // deletes keep at least one column.
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        throw EInvalidGridOperation();
}

template <typename F>
void TStringGrid::ForEachRowWithCells(F&& change)
{
    // The version goes up before any cells are handed out, because the callback may change them.
    // Rows with no record or no cells are skipped: they read as empty whatever the column count,
    // and At sizes their cells when one is first written.
    ++cellsVersion_;
    for (auto& row : rows_.Flat())
        if (row && !row->cells.empty())
            change(row->cells);
}

template <typename F>
void TStringGrid::ForAllRowsWithCells(F&& change)
{
    // ForRowsOutside visits nothing in this class, so here only the grid's own rows are changed.
    ForEachRowWithCells(change);
    ForRowsOutside([&](TTakenRow& Row) {
        if (Row.row_ && !Row.row_->cells.empty()) {
            change(Row.row_->cells);
            // The change may have cut or dropped cells, so the row's object count is counted again
            // from scratch.
            Row.row_->objects = ObjectsIn(&Row.row_->cells);
        }
    });
}

TStringGrid::RowRecord& TStringGrid::RecordFor(int ARow)
{
    // Rows_ is indexed without a check, so callers validate ARow first. A record is made on demand
    // with the default height, so a new record reads as tall as a row that has none.
    RowPtr& record = rows_[static_cast<size_t>(ARow)];
    if (!record) {
        record = std::make_unique<RowRecord>();
        record->height = defaultRowHeight_;
    }
    return *record;
}

int TStringGrid::RowHeightAt(int ARow) const
{
    // A row without a record has the default height.
    const RowRecord* record = Record(ARow);
    return record ? record->height : defaultRowHeight_;
}

void TStringGrid::DropObjects(int fromCol, int toCol, int fromRow, int toRow)
{
    // The range is half-open, columns fromCol..toCol-1 by rows fromRow..toRow-1, and toCol may not
    // exceed a row's cell count. Each object found is cleared, its row's count goes down, and
    // ObjectDropped is told.
    ++cellsVersion_;
    for (int r = fromRow; r < toRow; ++r) {
        RowRecord* row = Record(r);
        if (!row || row->cells.empty())
            continue;
        for (int c = fromCol; c < toCol; ++c) {
            Cell& cell = row->cells[static_cast<size_t>(c)];
            if (TObject* object = std::exchange(cell.object, nullptr)) {
                CountObject(r, object, nullptr);
                ObjectDropped(object);
            }
        }
    }
}

// Hook called for each object a cell loses on a delete, a resize or a dropped row; it does nothing
// here.
void TStringGrid::ObjectDropped(TObject* Object)
{
    (void)Object;
}

// Hook given the first and last row whose cells changed place; callers pass INT_MAX as the last
// row to mean through the end.
void TStringGrid::CellsMoved(int FromRow, int ToRow)
{
    (void)FromRow;
    (void)ToRow;
}

// Visits the rows kept outside the grid; in this class there are none.
void TStringGrid::ForRowsOutside(const std::function<void(TTakenRow&)>& Visit)
{
    (void)Visit;
}

TStringGrid::Cell& TStringGrid::At(int ACol, int ARow)
{
    // The version goes up even on a read, because the caller gets a writable reference.
    CheckCell(ACol, ARow);
    ++cellsVersion_;
    // A row gets its cells when one of them is first written.
    CellRow& cells = RecordFor(ARow).cells;
    // Every row that has cells has exactly ColCount() of them; the column operations keep it so,
    // which lets the cells be indexed directly.
    if (cells.empty())
        cells.resize(static_cast<size_t>(ColCount()));
    return cells[static_cast<size_t>(ACol)];
}

const TStringGrid::Cell& TStringGrid::At(int ACol, int ARow) const
{
    // Reading a row that has no cells returns this shared empty cell, so a const read never
    // allocates.
    static const Cell empty;
    CheckCell(ACol, ARow);
    const RowRecord* row = Record(ARow);
    return row && !row->cells.empty() ? row->cells[static_cast<size_t>(ACol)] : empty;
}

QString TStringGrid::GetCells(int ACol, int ARow) const
{
    return At(ACol, ARow).text;
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& value)
{
    Cell& cell = At(ACol, ARow);
    // Comparing after At still gives the row its cells, but an unchanged value skips the repaint
    // and the editor refresh.
    if (cell.text == value)
        return;
    cell.text = value;
    InvalidateCell(ACol, ARow);
    RefreshEditorAt(ACol, ARow);
}

const QString& TStringGrid::StoredText(int ACol, int ARow) const
{
    // The reference stays valid only until the row's cells are resized, moved or freed.
    return At(ACol, ARow).text;
}

void TStringGrid::StoreText(int ACol, int ARow, const QString& value)
{
    // Unlike SetCells, this neither repaints nor refreshes the editor.
    At(ACol, ARow).text = value;
}

void TStringGrid::ExchangeStoredRows(int ARow1, int ARow2)
{
    // Both rows are checked through column 0 before anything changes.
    CheckCell(0, ARow1);
    CheckCell(0, ARow2);
    if (ARow1 == ARow2)
        return;
    // Rows are kept by pointer: the cells themselves do not move.
    ++cellsVersion_;
    // The heights are compared before the swap. Because whole records swap, the cells, data,
    // object counts and heights all move with their row, and a layout is needed only when the two
    // heights differ.
    const bool heights = RowHeightAt(ARow1) != RowHeightAt(ARow2);
    std::swap(rows_[static_cast<size_t>(ARow1)], rows_[static_cast<size_t>(ARow2)]);
    CellsMoved(ARow1, ARow1);
    CellsMoved(ARow2, ARow2);
    if (heights)
        Relayout();
}

void TStringGrid::ExchangeStoredCells(int ACol, int ARow1, int ARow2)
{
    Cell& first = At(ACol, ARow1);
    Cell& second = At(ACol, ARow2);
    // The counts follow the objects. If only the first cell holds one, ARow1 loses a count and
    // ARow2 gains one; if both or neither do, nothing changes.
    CountObject(ARow1, first.object, second.object);
    CountObject(ARow2, second.object, first.object);
    std::swap(first, second);
    CellsMoved(ARow1, ARow1);
    CellsMoved(ARow2, ARow2);
}

namespace {

// Items First + k take the items Sources[k].
template <typename T, typename Get>
void PermuteItems(int First, const std::vector<int>& Sources, Get&& Item)
{
    // Every source is moved out before any target is written, so a source that is also a target is
    // not read after it was overwritten. Example: First=2, Sources {3,2} makes moved = [item3,
    // item2], then item2=item3 and item3=item2, which is a swap.
    std::vector<T> moved;
    moved.reserve(Sources.size());
    for (int source : Sources)
        moved.push_back(std::move(Item(source)));
    for (size_t k = 0; k < moved.size(); ++k)
        Item(First + static_cast<int>(k)) = std::move(moved[k]);
}

} // namespace

void TStringGrid::PermuteStoredRows(int First, const std::vector<int>& Sources)
{
    if (Sources.empty())
        return;
    // Rows First..last are the targets; only that range is checked against RowCount().
    const int last = First + static_cast<int>(Sources.size()) - 1;
    CheckRange(First, static_cast<int>(Sources.size()), RowCount());
    ++cellsVersion_;
    PermuteItems<RowPtr>(First, Sources, [this](int r) -> auto& { return rows_[static_cast<size_t>(r)]; });
    CellsMoved(First, last);
    // The records carry their heights, so the layout is done again.
    Relayout();
}

void TStringGrid::PermuteStoredCells(int ACol, int First, const std::vector<int>& Sources)
{
    if (Sources.empty())
        return;
    CheckRange(First, static_cast<int>(Sources.size()), RowCount());
    // The column's objects leave their rows' counts and join their new rows'.
    const int last = First + static_cast<int>(Sources.size());
    // Each target row loses its count for this column before the move and gains one afterwards for
    // whatever object lands there. This keeps the counts right whichever sources were given.
    // Reading At here also gives each row its cells.
    for (int r = First; r < last; ++r)
        CountObject(r, At(ACol, r).object, nullptr);
    PermuteItems<Cell>(First, Sources, [this, ACol](int r) -> auto& { return At(ACol, r); });
    for (int r = First; r < last; ++r)
        CountObject(r, nullptr, At(ACol, r).object);
    CellsMoved(First, last - 1);
}

TStringGrid::TRowData* TStringGrid::RowData(int ARow) const
{
    // The pointer stays owned by the row's record; it is null when the row has no record or no
    // data.
    CheckCell(0, ARow);
    const RowRecord* record = Record(ARow);
    return record ? record->data.get() : nullptr;
}

void TStringGrid::SetRowData(int ARow, std::unique_ptr<TRowData> Data)
{
    CheckCell(0, ARow);
    // Clearing data on a row that has no record does not make one.
    if (Data || Record(ARow))
        RecordFor(ARow).data = std::move(Data);
}

std::unique_ptr<TStringGrid::TRowData> TStringGrid::TakeRowData(int ARow)
{
    CheckCell(0, ARow);
    RowRecord* record = Record(ARow);
    // Ownership moves to the caller, and the record keeps a null data pointer.
    return record ? std::move(record->data) : nullptr;
}

bool TStringGrid::RowHasObjects(int ARow) const
{
    CheckCell(0, ARow);
    const RowRecord* record = Record(ARow);
    // Relies on the per-row counts that CountObject and ObjectsIn keep.
    return record && record->objects != 0;
}

bool TStringGrid::HasObjects() const
{
    return NextRowWithObjects(0) >= 0;
}

int TStringGrid::NextRowWithObjects(int ARow, int LastRow) const
{
    // ObjectsPut_ becomes true once any object is put in and nothing in this file clears it, so a
    // grid that never held an object skips the scan.
    if (!objectsPut_)
        return -1;
    // LastRow is clipped to the last row, and ARow is raised to 0. The result is -1 when no row in
    // the range holds an object.
    const int last = std::min(LastRow, RowCount() - 1);
    for (int r = std::max(ARow, 0); r <= last; ++r)
        if (const RowRecord* record = Record(r); record && record->objects != 0)
            return r;
    return -1;
}

void TStringGrid::CountObject(int ARow, const TObject* Before, const TObject* After)
{
    // Only a change between having an object and having none counts. Putting one into an empty
    // cell adds 1 and clearing one subtracts 1, while swapping one object for another changes
    // nothing and makes no record.
    if ((Before != nullptr) == (After != nullptr))
        return;
    auto& count = RecordFor(ARow).objects;
    count = After ? count + 1 : count - 1;
}

std::uint32_t TStringGrid::ObjectsIn(const CellRow* Row)
{
    // A null row has no objects. Otherwise every cell is counted from scratch; this is used where
    // cells changed outside the running counts.
    if (!Row)
        return 0;
    return static_cast<std::uint32_t>(
        std::count_if(Row->begin(), Row->end(), [](const Cell& cell) { return cell.object != nullptr; }));
}

TObject* TStringGrid::Objects(int ACol, int ARow) const
{
    return At(ACol, ARow).object;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* object)
{
    Cell& cell = At(ACol, ARow);
    // This flag is sticky: putting a null object never clears it.
    objectsPut_ = objectsPut_ || object;
    // The count is updated from the old and new objects before the new one is stored.
    CountObject(ARow, cell.object, object);
    cell.object = object;
}

QStringList TStringGrid::Rows(int ARow) const
{
    QStringList values;
    // One string per column, in column order.
    for (int c = 0; c < ColCount(); ++c)
        values << Cells(c, ARow);
    return values;
}

void TStringGrid::SetRows(int ARow, const QStringList& values)
{
    // QStringList::value gives an empty string past the list's end, so a shorter list clears the
    // remaining cells, and values beyond ColCount() are ignored.
    for (int c = 0; c < ColCount(); ++c)
        SetCells(c, ARow, values.value(c));
}

QStringList TStringGrid::Cols(int ACol) const
{
    QStringList values;
    for (int r = 0; r < RowCount(); ++r)
        values << Cells(ACol, r);
    return values;
}

void TStringGrid::SetCols(int ACol, const QStringList& values)
{
    // Same as SetRows for a column: missing values clear cells and extra ones are ignored.
    for (int r = 0; r < RowCount(); ++r)
        SetCells(ACol, r, values.value(r));
}

void TStringGrid::RefreshEditorAt(int ACol, int ARow)
{
    // The program wrote the cell being edited: the editor shows it anew.
    if (settingEditText_ || !editor_ || editorCell_ != TGridCoord{ACol, ARow})
        return;
    editor_->UpdateContents();
    editor_->SelectAll();
}

// ---- size

void TStringGrid::Resize(int cols, int rows)
{
    const int oldCols = static_cast<int>(colWidths_.size());
    const int oldRows = RowCount();
    // Both counts are at least 1, and the size is checked before anything changes, so a refused
    // size leaves the grid as it was.
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    CheckGridSize(cols, rows);
    // The objects of removed rows are dropped while those rows still exist.
    if (rows < oldRows)
        DropObjects(0, oldCols, rows, oldRows);
    // Removed columns are then cleared only on rows that both existed and remain: min(rows,
    // oldRows) skips the rows just dropped and rows not yet added.
    if (cols < oldCols)
        DropObjects(cols, oldCols, 0, std::min(rows, oldRows));
    // New columns get the default width and are tab stops.
    colWidths_.resize(static_cast<size_t>(cols), defaultColWidth_);
    tabStops_.resize(static_cast<size_t>(cols), true);
    ++cellsVersion_;
    // New rows come in as null records, which read as empty with the default height.
    rows_.Flat().resize(static_cast<size_t>(rows));
    if (cols != oldCols)
        ForAllRowsWithCells([&](CellRow& row) {
            // The grid's own rows already had these objects cleared by DropObjects, so this only
            // finds objects in rows kept outside. Resizing also gives a row empty cells when the
            // grid widens.
            for (size_t c = static_cast<size_t>(cols); c < row.size(); ++c)
                if (TObject* object = std::exchange(row[c].object, nullptr))
                    ObjectDropped(object);
            row.resize(static_cast<size_t>(cols));
        });
    ClampToCounts();
    if (oldCols != cols || oldRows != rows) {
        // An editor cell that now falls outside the grid is forgotten.
        if (editorCell_.X >= cols || editorCell_.Y >= rows)
            editorCell_ = {-1, -1};
        Relayout();
        // SizeChanged is called only when a count actually changed.
        SizeChanged(oldCols, oldRows);
    }
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    // At least one scrolling column stays. Example: count 2 with 3 fixed columns leaves 1 fixed
    // column.
    if (count <= fixedCols_)
        fixedCols_ = count - 1;
    Resize(count, RowCount());
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count <= fixedRows_)
        fixedRows_ = count - 1;
    Resize(ColCount(), count);
}

void TStringGrid::SetFixedCols(int count)
{
    // At least one column must stay outside the fixed area.
    if (count < 0 || count >= ColCount())
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    // As after any change of the fixed area: the first cell after it.
    topLeft_.X = current_.X = anchor_.X = fixedCols_;
    // With row select, the anchor goes to the last column so the whole row is selected.
    if (options_ & goRowSelect)
        anchor_.X = ColCount() - 1;
    Relayout();
}

void TStringGrid::SetFixedRows(int count)
{
    if (count < 0 || count >= RowCount())
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    // The current cell, anchor and top-left go to the first row after the fixed rows.
    topLeft_.Y = current_.Y = anchor_.Y = fixedRows_;
    Relayout();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    // Every column's width is overwritten, and a negative width becomes 0.
    defaultColWidth_ = std::max(width, 0);
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    Relayout();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(height, 0);
    // Only rows with records need changing, since the others already read the default. After this
    // every row is default height, so heightsSet_ is cleared.
    for (RowPtr& row : rows_.Flat())
        if (row)
            row->height = defaultRowHeight_;
    heightsSet_ = false;
    Relayout();
}

int TStringGrid::ColWidths(int ACol) const
{
    // Throws for an index outside the columns.
    return SizeAt(colWidths_, ACol);
}

void TStringGrid::SetColWidths(int ACol, int width)
{
    SizeAt(colWidths_, ACol) = std::max(width, 0);
    Relayout();
}

int TStringGrid::RowHeights(int ARow) const
{
    if (ARow < 0 || ARow >= RowCount())
        throw EInvalidGridOperation();
    return RowHeightAt(ARow);
}

void TStringGrid::SetRowHeights(int ARow, int height)
{
    if (ARow < 0 || ARow >= RowCount())
        throw EInvalidGridOperation();
    // HeightsSet_ is sticky: setting a row back to the default does not clear it.
    const int stored = std::max(height, 0);
    RecordFor(ARow).height = stored;
    heightsSet_ = heightsSet_ || stored != defaultRowHeight_;
    Relayout();
}

void TStringGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = std::max(width, 0);
    Relayout();
}

void TStringGrid::SetOptions(TGridOptions options)
{
    // Row select and an always-shown editor exclude each other; row select wins.
    if (options & goRowSelect)
        options &= ~goAlwaysShowEditor;
    options_ = options;
    // Row select spans the selection from the first scrolling column to the last.
    if (options_ & goRowSelect) {
        anchor_.X = ColCount() - 1;
        current_.X = fixedCols_;
    }
    // The editor is forced open when editing and always-show are both on, and forced closed when
    // editing is off. Otherwise editorMode_ is left as it was.
    const bool always = (options_ & goEditing) && (options_ & goAlwaysShowEditor);
    if (always)
        editorMode_ = true;
    else if (!(options_ & goEditing))
        editorMode_ = false;
    // With thumb tracking the scroll bars report positions while their thumb is dragged.
    verticalScrollBar()->setTracking(options_ & goThumbTracking);
    horizontalScrollBar()->setTracking(options_ & goThumbTracking);
    Relayout();
}

void TStringGrid::SetScrollBars(TScrollStyle style)
{
    scrollBars_ = style;
    // Any style other than the three named here turns both bars off. The enabled ones show only
    // when needed.
    const bool vertical = style == ssVertical || style == ssBoth;
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void TStringGrid::SetDefaultDrawing(bool on)
{
    // Only a repaint follows; the layout does not change.
    defaultDrawing_ = on;
    viewport()->update();
}

void TStringGrid::SetColor(TColor color)
{
    color_ = color;
    viewport()->update();
}

void TStringGrid::SetFixedColor(TColor color)
{
    fixedColor_ = color;
    viewport()->update();
}

bool TStringGrid::TabStops(int ACol) const
{
    // An out-of-range column reads as no tab stop instead of throwing, unlike SetTabStops.
    return ACol >= 0 && ACol < ColCount() && tabStops_[static_cast<size_t>(ACol)];
}

void TStringGrid::SetTabStops(int ACol, bool stop)
{
    if (ACol < 0 || ACol >= ColCount())
        throw EInvalidGridOperation();
    tabStops_[static_cast<size_t>(ACol)] = stop;
}

// ---- virtual operations

bool TStringGrid::SelectCell(int ACol, int ARow)
{
    // A cell may be selected unless OnSelectCell sets canSelect to false; the handler runs through
    // Application->Guard.
    bool canSelect = true;
    if (OnSelectCell)
        Application->Guard([&] { OnSelectCell(ACol, ARow, canSelect); });
    return canSelect;
}

void TStringGrid::TopLeftChanged()
{
    Run(OnTopLeftChanged);
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    (void)OldColCount;
    (void)OldRowCount;
}

void TStringGrid::Click()
{
    Run(OnClick);
}

bool TStringGrid::DoMouseWheelDown(TShiftState Shift, QPoint MousePos)
{
    (void)Shift;
    (void)MousePos;
    // The current row moves one down and stops at the last row. The wheel counts as handled even
    // there.
    if (current_.Y < RowCount() - 1)
        SetRow(current_.Y + 1);
    return true;
}

bool TStringGrid::DoMouseWheelUp(TShiftState Shift, QPoint MousePos)
{
    (void)Shift;
    (void)MousePos;
    // Stops at the first row after the fixed rows.
    if (current_.Y > fixedRows_)
        SetRow(current_.Y - 1);
    return true;
}

void TStringGrid::MoveColumn(int fromIndex, int toIndex)
{
    MoveCols(fromIndex, 1, toIndex);
}

void TStringGrid::MoveRow(int fromIndex, int toIndex)
{
    MoveRows(fromIndex, 1, toIndex);
}

void TStringGrid::MoveCols(int FromIndex, int Count, int ToIndex)
{
    // Both the source and target ranges must lie inside the columns; a zero count or unchanged
    // index returns only after these checks.
    CheckRange(FromIndex, Count, ColCount());
    CheckRange(ToIndex, Count, ColCount());
    if (FromIndex == ToIndex || Count == 0)
        return;
    MoveSpan(colWidths_, FromIndex, Count, ToIndex);
    MoveSpan(tabStops_, FromIndex, Count, ToIndex);
    // Cells move within their rows, so no row's object count changes. Rows with no cells stay
    // empty.
    ForAllRowsWithCells([&](CellRow& row) { MoveSpan(row, FromIndex, Count, ToIndex); });
    CellsMoved(0, RowCount() - 1);
    current_.X = IndexAfterMove(current_.X, FromIndex, Count, ToIndex);
    anchor_.X = IndexAfterMove(anchor_.X, FromIndex, Count, ToIndex);
    ColumnMoved(FromIndex, ToIndex);
    // The editor's cell is forgotten, since the column under it may have moved.
    editorCell_ = {-1, -1};
    UpdateEditor();
    viewport()->update();
}

void TStringGrid::MoveRows(int FromIndex, int Count, int ToIndex)
{
    CheckRange(FromIndex, Count, RowCount());
    CheckRange(ToIndex, Count, RowCount());
    if (FromIndex == ToIndex || Count == 0)
        return;
    ++cellsVersion_;
    // Flat closes the gap first so MoveSpan sees the records in order; whole records move, with
    // their heights and counts.
    MoveSpan(rows_.Flat(), FromIndex, Count, ToIndex);
    // Every row between the source and the target shifts. Example: FromIndex 2, Count 3, ToIndex 6
    // covers rows 2..8.
    CellsMoved(std::min(FromIndex, ToIndex), std::max(FromIndex, ToIndex) + Count - 1);
    current_.Y = IndexAfterMove(current_.Y, FromIndex, Count, ToIndex);
    anchor_.Y = IndexAfterMove(anchor_.Y, FromIndex, Count, ToIndex);
    RowMoved(FromIndex, ToIndex);
    editorCell_ = {-1, -1};
    UpdateEditor();
    viewport()->update();
}

void TStringGrid::InsertCols(int Index, int Count)
{
    // Count 0 lets Index equal ColCount(), which appends at the end.
    CheckRange(Index, 0, ColCount());
    if (Count <= 0)
        return;
    CheckGridSize(std::int64_t{ColCount()} + Count, RowCount());
    const int oldCols = ColCount();
    const auto at = static_cast<std::ptrdiff_t>(Index);
    colWidths_.insert(colWidths_.begin() + at, static_cast<size_t>(Count), defaultColWidth_);
    tabStops_.insert(tabStops_.begin() + at, static_cast<size_t>(Count), true);
    // Only rows that have cells grow; the rest still read as empty and keep the ColCount() rule
    // when first written.
    ForAllRowsWithCells([&](CellRow& row) { row.insert(row.begin() + at, static_cast<size_t>(Count), Cell{}); });
    CellsMoved(0, RowCount() - 1);
    current_.X = IndexAfterInsert(current_.X, Index, Count);
    anchor_.X = IndexAfterInsert(anchor_.X, Index, Count);
    AfterRangeChange(oldCols, RowCount());
}

void TStringGrid::InsertRows(int Index, int Count)
{
    // Index may equal RowCount(), which appends rows.
    CheckRange(Index, 0, RowCount());
    if (Count <= 0)
        return;
    CheckGridSize(ColCount(), std::int64_t{RowCount()} + Count);
    const int oldRows = RowCount();
    ++cellsVersion_;
    // The rows come in at the storage's gap, brought to Index: the rows
    // after it are not moved one by one for each row that comes in.
    for (int i = 0; i < Count; ++i)
        rows_.Put(static_cast<size_t>(Index + i), nullptr);
    // Every row from Index to the end changed place.
    CellsMoved(Index, INT_MAX);
    current_.Y = IndexAfterInsert(current_.Y, Index, Count);
    anchor_.Y = IndexAfterInsert(anchor_.Y, Index, Count);
    AfterRangeChange(ColCount(), oldRows);
}

void TStringGrid::DeleteCols(int Index, int Count)
{
    // The whole range must be valid before it is cut down.
    CheckRange(Index, Count, ColCount());
    // One column always stays.
    Count = std::min(Count, ColCount() - 1);
    if (Count <= 0)
        return;
    const int oldCols = ColCount();
    // The grid's own rows lose the objects in the deleted columns, with their counts, before the
    // columns go.
    DropObjects(Index, Index + Count, 0, RowCount());
    const auto from = static_cast<std::ptrdiff_t>(Index);
    const auto to = from + Count;
    colWidths_.erase(colWidths_.begin() + from, colWidths_.begin() + to);
    tabStops_.erase(tabStops_.begin() + from, tabStops_.begin() + to);
    // The grid's rows dropped their objects of the columns above; the rows
    // kept outside drop theirs here.
    ForAllRowsWithCells([&](CellRow& row) {
        // The bounds are also capped at the row's size, because a row kept outside may have fewer
        // cells than the grid.
        for (auto c = from; c < to && c < static_cast<std::ptrdiff_t>(row.size()); ++c)
            if (TObject* object = std::exchange(row[static_cast<size_t>(c)].object, nullptr))
                ObjectDropped(object);
        row.erase(row.begin() + std::min(from, static_cast<std::ptrdiff_t>(row.size())),
                  row.begin() + std::min(to, static_cast<std::ptrdiff_t>(row.size())));
    });
    CellsMoved(0, RowCount() - 1);
    FollowDelete(current_.X, Index, Count);
    FollowDelete(anchor_.X, Index, Count);
    AfterRangeChange(oldCols, RowCount());
}

void TStringGrid::DeleteRows(int Index, int Count)
{
    CheckRange(Index, Count, RowCount());
    // As with columns, at least one row stays: the range is checked first, then shortened.
    Count = std::min(Count, RowCount() - 1);
    if (Count <= 0)
        return;
    const int oldRows = RowCount();
    DropObjects(0, ColCount(), Index, Index + Count);
    ++cellsVersion_;
    // The rows go out at the storage's gap, brought to Index.
    for (int i = 0; i < Count; ++i)
        rows_.Take(static_cast<size_t>(Index));
    CellsMoved(Index, INT_MAX);
    FollowDelete(current_.Y, Index, Count);
    FollowDelete(anchor_.Y, Index, Count);
    AfterRangeChange(ColCount(), oldRows);
}

void TStringGrid::DeleteColumn(int ACol)
{
    DeleteCols(ACol, 1);
}

void TStringGrid::DeleteRow(int ARow)
{
    DeleteRows(ARow, 1);
}

// The fixed counts are clamped first, so each clamp's lower bound never exceeds its upper bound,
// as std::clamp requires.
void TStringGrid::ClampToCounts()
{
    // The fixed area, the current cell, the anchor and the top-left stay
    // inside the grid.
    const int cols = ColCount();
    const int rows = RowCount();
    fixedCols_ = std::min(fixedCols_, cols - 1);
    fixedRows_ = std::min(fixedRows_, rows - 1);
    auto clampCoord = [&](TGridCoord& p) {
        p.X = std::clamp(p.X, fixedCols_, cols - 1);
        p.Y = std::clamp(p.Y, fixedRows_, rows - 1);
    };
    clampCoord(current_);
    clampCoord(anchor_);
    clampCoord(topLeft_);
}

void TStringGrid::CheckRange(int index, int count, int size) const
{
    // In 64 bits: a count near the largest int does not wrap round.
    if (index < 0 || count < 0 || std::int64_t{index} + count > size)
        throw EInvalidGridOperation();
}

void TStringGrid::AfterRangeChange(int oldCols, int oldRows)
{
    // The counts changed in place: as after a resize, and the editor opens
    // anew.
    ClampToCounts();
    // The editor will open anew on whatever cell is current after the change.
    editorCell_ = {-1, -1};
    Relayout();
    SizeChanged(oldCols, oldRows);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // The handler runs only when set, through Application->Guard.
    if (OnColumnMoved)
        Application->Guard([&] { OnColumnMoved(FromIndex, ToIndex); });
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        Application->Guard([&] { OnRowMoved(FromIndex, ToIndex); });
}

// ---- rows taken out and put back

QString TStringGrid::TTakenRow::Text(int ACol) const
{
    // A taken row with no record, or with fewer cells, reads as empty text and no object.
    if (!row_ || ACol < 0 || ACol >= static_cast<int>(row_->cells.size()))
        return {};
    return row_->cells[static_cast<size_t>(ACol)].text;
}

TObject* TStringGrid::TTakenRow::Object(int ACol) const
{
    if (!row_ || ACol < 0 || ACol >= static_cast<int>(row_->cells.size()))
        return nullptr;
    return row_->cells[static_cast<size_t>(ACol)].object;
}

std::vector<TStringGrid::TTakenRow> TStringGrid::TakeRows(const std::vector<int>& Rows)
{
    // The rows must be strictly ascending and inside the grid, or the call throws before anything
    // is taken.
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i] < 0 || Rows[i] >= RowCount() || (i > 0 && Rows[i] <= Rows[i - 1]))
            throw EInvalidGridOperation();
    // One row always stays.
    const size_t count = std::min(Rows.size(), static_cast<size_t>(RowCount() - 1));
    std::vector<TTakenRow> taken(count);
    if (count == 0)
        return taken;
    const int oldRows = RowCount();
    ++cellsVersion_;
    // Each row goes out at the storage's gap, which walks down from the
    // first row asked for to the last: the rows between move once, those
    // after the last stay where they are.
    for (size_t i = 0; i < count; ++i) {
        // Each earlier take moved later rows up by one. Example: Rows {2,5,7} are taken at 2,
        // 5-1=4 and 7-2=5.
        const auto r = static_cast<size_t>(Rows[i]) - i;
        // The height is saved first, so a row with no record is put back at the height it had.
        taken[i].height_ = RowHeightAt(static_cast<int>(r));
        taken[i].row_ = rows_.Take(r);
    }
    CellsMoved(Rows.front(), INT_MAX);
    // An index moves up by the rows taken before it; a taken row's index
    // goes to the row after it, as on a delete.
    auto follow = [&](int& index) {
        // This counts the taken rows before index, which is the number it moves up by. Example:
        // Rows {2,5,7} turn 6 into 4; taken row 5 becomes 4, where the former row 6 now stands.
        const auto before = std::lower_bound(Rows.begin(), Rows.begin() + static_cast<std::ptrdiff_t>(count), index);
        index -= static_cast<int>(before - Rows.begin());
    };
    follow(current_.Y);
    follow(anchor_.Y);
    follow(topLeft_.Y);
    AfterRangeChange(ColCount(), oldRows);
    return taken;
}

// A row taken with more or fewer columns than the grid has now: the cells
// beyond it go (their objects dropped), missing ones come in empty.
void TStringGrid::FitColumns(TTakenRow& Row, size_t Cols)
{
    // A row with no cells is left as it is, since it reads as empty at any width.
    if (!Row.row_ || Row.row_->cells.empty())
        return;
    CellRow& cells = Row.row_->cells;
    for (size_t c = Cols; c < cells.size(); ++c)
        if (TObject* object = std::exchange(cells[c].object, nullptr))
            ObjectDropped(object);
    cells.resize(Cols);
    // Its objects are counted again, because some may have been dropped above.
    Row.row_->objects = ObjectsIn(&cells);
}

void TStringGrid::PutRows(const std::vector<int>& At, std::vector<TTakenRow>&& Rows)
{
    // There must be one place for each row.
    if (At.size() != Rows.size())
        throw EInvalidGridOperation();
    ++cellsVersion_;
    const size_t total = rows_.size() + Rows.size();
    // Each place must be strictly ascending and no further than the end as it stands after the
    // earlier puts, which is rows_.size()+i. Example: with 3 rows, At {1,4} passes, while At {5}
    // is refused. Every place is checked before any row goes in.
    for (size_t i = 0; i < At.size(); ++i)
        if (At[i] < 0 || static_cast<size_t>(At[i]) >= total || (i > 0 && At[i] <= At[i - 1])
            || static_cast<size_t>(At[i]) > rows_.size() + i)
            throw EInvalidGridOperation();
    if (Rows.empty())
        return;
    const int oldRows = RowCount();
    const auto cols = static_cast<size_t>(ColCount());
    // In ascending order each row lands where it belongs once all are in,
    // at the storage's gap walking down from the first place to the last.
    for (size_t i = 0; i < Rows.size(); ++i) {
        TTakenRow& row = Rows[i];
        FitColumns(row, cols);
        // A row taken with nothing but another height than the default
        // keeps it.
        if (!row.row_ && row.height_ >= 0 && row.height_ != defaultRowHeight_) {
            row.row_ = std::make_unique<RowRecord>();
            row.row_->height = row.height_;
        }
        heightsSet_ = heightsSet_ || (row.row_ && row.row_->height != defaultRowHeight_);
        objectsPut_ = objectsPut_ || (row.row_ && row.row_->objects != 0);
        // Ascending places mean the gap walks down once, so the rows between are moved a single
        // time.
        rows_.Put(static_cast<size_t>(At[i]), std::move(row.row_));
    }
    CellsMoved(At.front(), INT_MAX);
    // An index moves down by the rows put in at or before where it lands.
    auto follow = [&](int& index) {
        // An index goes down one place for each put at or before where it lands. Example: At {1,3}
        // turns 2 into 3, then into 4.
        for (int at : At) {
            if (at > index)
                break;
            ++index;
        }
    };
    follow(current_.Y);
    follow(anchor_.Y);
    follow(topLeft_.Y);
    // The entries were moved from, so the caller's vector is left empty.
    Rows.clear();
    AfterRangeChange(ColCount(), oldRows);
}

void TStringGrid::DropRow(TTakenRow& Row)
{
    // The objects are dropped and the record freed. A height of -1 makes a later PutRows put this
    // row back as an empty row of the default height.
    if (Row.row_)
        for (Cell& cell : Row.row_->cells)
            if (TObject* object = std::exchange(cell.object, nullptr))
                ObjectDropped(object);
    Row.row_.reset();
    Row.height_ = -1;
}
