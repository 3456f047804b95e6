// Painting: every cell in view through DrawCell, with its lines.
#include "platform/grids.h"

#include "platform/application.h"

#include <QPainter>
#include <QPaintEvent>

#include <vector>

// ---- painting

void TStringGrid::InvalidateCell(int ACol, int ARow)
{
    // CellRect gives an empty rectangle when there is nothing of the cell to repaint; otherwise
    // the area grows by one column line and one row line, since those are drawn to the right of
    // and below the cell.
    const TRect rect = CellRect(ACol, ARow);
    if (!rect.IsEmpty())
        viewport()->update(rect.ToQRect().adjusted(0, 0, ColLine(), RowLine()));
}

void TStringGrid::InvalidateGrid()
{
    viewport()->update();
}

void TStringGrid::InvalidateRow(int ARow)
{
    // A row outside 0..RowCount()-1 gets top -1, so the check below skips it, just like a row
    // whose top lies below the viewport.
    const int top = ARow >= 0 && ARow < RowCount() ? RowTop(ARow) : -1;
    if (top >= 0 && top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), RowHeights(ARow) + RowLine()));
}

void TStringGrid::InvalidateCol(int ACol)
{
    // Same scheme as InvalidateRow: an out-of-range column gets -1 and is skipped, and a hit
    // repaints the full viewport height.
    const int left = ACol >= 0 && ACol < ColCount() ? ColLeft(ACol) : -1;
    if (left >= 0 && left < viewport()->width())
        viewport()->update(QRect(left, 0, ColWidths(ACol) + ColLine(), viewport()->height()));
}

void TStringGrid::InvalidateEditor()
{
    // The editor asks the mask and text of its cell again.
    editorCell_ = {-1, -1};
    UpdateEditor();
}

void TStringGrid::paintEvent(QPaintEvent* event)
{
    // The painter lives only for this event, so Canvas is given its address here and has it
    // cleared again below, before the painter is destroyed.
    QPainter painter(viewport());
    Canvas.SetPainter(&painter);
    // Paint and DrawAllCells both read this dirty rectangle, so it must be set before Paint runs.
    paintArea_ = event->rect();
    Paint();
    Canvas.SetPainter(nullptr);
}

void TStringGrid::Paint()
{
    QPainter* painter = Canvas.Painter();
    // Outside paintEvent the Canvas has no painter, so Paint does nothing.
    if (!painter)
        return;
    painter->fillRect(paintArea_, ToQColor(color_));
    DrawAllCells(paintArea_);
}

TGridDrawState TStringGrid::StateOf(int ACol, int ARow) const
{
    // Fixed cells get gdFixed alone, never gdFocused or gdSelected; with fixedCols_ 1, cell (0,3)
    // is only gdFixed even when it is the current cell.
    if (ACol < fixedCols_ || ARow < fixedRows_)
        return gdFixed;
    TGridDrawState state = 0;
    if (HasFocusWithin() && ACol == current_.X && ARow == current_.Y)
        state |= gdFocused;
    if (Selection().Contains(ACol, ARow))
        state |= gdSelected;
    return state;
}

void TStringGrid::DrawAllCells(const QRect& area)
{
    // Rows and columns in view: the fixed ones, then from the top-left on.
    std::vector<int> cols;
    std::vector<int> rows;
    for (int c = 0; c < fixedCols_; ++c)
        cols.push_back(c);
    // Non-fixed columns start at topLeft_.X and stop at the first one whose left edge is at or
    // past the viewport width.
    for (int c = topLeft_.X; c < ColCount() && ColLeft(c) < viewport()->width(); ++c)
        cols.push_back(c);
    for (int r = 0; r < fixedRows_; ++r)
        rows.push_back(r);
    for (int r = topLeft_.Y; r < RowCount() && RowTop(r) < viewport()->height(); ++r)
        rows.push_back(r);

    QPainter* painter = Canvas.Painter();
    const TFont gridFont = TFont::FromQFont(font());
    for (int r : rows)
        for (int c : cols) {
            const int left = ColLeft(c);
            const int top = RowTop(r);
            const TRect where{left, top, left + colWidths_[static_cast<size_t>(c)],
                              top + rowHeights_[static_cast<size_t>(r)]};
            const QRect withLines = where.ToQRect().adjusted(0, 0, ColLine(), RowLine());
            // The test uses the cell together with its lines, so a dirty area that touches only a
            // line still repaints that cell.
            if (!withLines.intersects(area))
                continue;
            const TGridDrawState state = StateOf(c, r);
            const bool fixed = state & gdFixed;
            const bool focused = state & gdFocused;
            // The lines after the cell: right and bottom, drawn also beside
            // the editor, which covers only the cell itself.
            const bool vertical = options_ & (fixed ? goFixedVertLine : goVertLine);
            const bool horizontal = options_ & (fixed ? goFixedHorzLine : goHorzLine);
            const QColor lineColor = ToQColor(fixed ? clGray : clSilver);
            if (vertical && ColLine() > 0)
                painter->fillRect(QRect(where.Right, where.Top, ColLine(), where.Height() + RowLine()), lineColor);
            if (horizontal && RowLine() > 0)
                painter->fillRect(QRect(where.Left, where.Bottom, where.Width() + ColLine(), RowLine()), lineColor);
            if (focused && ShowsEditor() && editorCell_ == TGridCoord{c, r})
                continue; // the editor covers it
            // Saving and restoring the painter around each cell keeps one cell's settings,
            // including those made in DrawCell, out of the next.
            painter->save();
            if (defaultDrawing_) {
                Canvas.Font = gridFont;
                Canvas.Font.Color = fixed ? clBtnText : clWindowText;
                Canvas.Brush = {fixed ? fixedColor_ : color_, bsSolid};
                // The focused cell keeps its normal colours unless goDrawFocusSelected or
                // goRowSelect is set.
                if ((state & gdSelected) && (!focused || (options_ & (goDrawFocusSelected | goRowSelect)))) {
                    Canvas.Brush.Color = clHighlight;
                    Canvas.Font.Color = clHighlightText;
                }
                Canvas.FillRect(where);
            }
            DrawCell(c, r, where, state);
            // These edges are drawn after DrawCell, one pixel inside the cell, so they lie over
            // both the text and whatever the handler painted.
            if (defaultDrawing_ && fixed) {
                // Raised edges of the header cells, inside the cell.
                const QColor light = ToQColor(clBtnHighlight);
                const QColor dark = ToQColor(clBtnShadow);
                DrawPixelLine(*painter, light, where.Left, where.Top, where.Right - 1, where.Top);
                DrawPixelLine(*painter, light, where.Left, where.Top, where.Left, where.Bottom - 1);
                DrawPixelLine(*painter, dark, where.Left, where.Bottom - 1, where.Right - 1, where.Bottom - 1);
                DrawPixelLine(*painter, dark, where.Right - 1, where.Top, where.Right - 1, where.Bottom - 1);
            }
            // A focus rectangle is drawn unless goEditing and goAlwaysShowEditor are both set or
            // goRowSelect is on; with goEditing alone it is still drawn.
            if (defaultDrawing_ && focused && (options_ & (goEditing | goAlwaysShowEditor)) != (goEditing | goAlwaysShowEditor)
                && !(options_ & goRowSelect))
                Canvas.DrawFocusRect(where);
            painter->restore();
        }
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // The text starts 2 pixels in from the cell's left and top edges.
    if (defaultDrawing_)
        Canvas.TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    // The handler also runs when default drawing is on, after the text, so whatever it paints
    // lands on top.
    if (OnDrawCell)
        Application->Guard([&] { OnDrawCell(ACol, ARow, ARect, AState); });
}

void TStringGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Scroll bars and the editor depend on the viewport size, so they are recomputed only after
    // the base class has handled the event.
    UpdateScrollBars();
    UpdateEditor();
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    UpdateEditor();
}
