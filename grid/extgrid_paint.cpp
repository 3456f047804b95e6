// Painting of the grid control: the colours, font and alignment of each
// cell, and the drawing of its background, relief, graphic, text (plain,
// HTML or rich text), borders and focus. The base grid runs the paint pass
// and calls GetCellColors and DrawCellContent for every visible cell; the
// small drawings (check boxes, radio buttons, nodes, markers) are in
// extgrid_paintcontrols.cpp.
#include "grid/extgrid.h"

#include "grid/cellpaint.h"
#include "grid/cellstream.h"
#include "grid/displaysettings.h"
#include "grid/esghtmle.h"
#include "grid/extrichedit.h"
#include "grid/extutil.h"
#include "grid/sortsettings.h"
#include "platform/richedit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>


namespace {

// Paints the soft border over the frame once the frame itself is painted.
class SoftBorderFilter : public QObject {
public:
    // The grid is made the filter's Qt parent, so the filter is deleted together with the grid.
    explicit SoftBorderFilter(TExtStringGrid* grid) : QObject(grid), grid_(grid) {}

    // Takes the grid's paint events: it runs the grid's own paint handling first, then draws the
    // soft border on top, so the border is never painted over by the frame. Events for other
    // objects and other event types pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // busy_ is true only while the grid is handling a paint event through this filter; any
        // paint event that reaches the filter in that time is left to normal delivery instead of
        // being nested.
        if (watched != grid_ || event->type() != QEvent::Paint || busy_)
            return false;
        {
            // The rollback sets busy_ for this block only and restores it when the block ends,
            // even if the paint handling throws.
            const QScopedValueRollback<bool> guard(busy_, true);
            // QWidget::event is protected, but QObject::event is public; calling it through the
            // QObject pointer still dispatches virtually to the grid's own handler.
            static_cast<QObject*>(grid_)->event(event);
        }
        // Painted after the grid's own paint, so the border lies over the frame just drawn.
        grid_->PaintNonClient();
        // True tells Qt the event is handled, so it is not delivered to the grid a second time.
        return true;
    }

private:
    TExtStringGrid* grid_;
    // Guards against re-entering the filter while the grid's own paint handling runs.
    bool busy_ = false;
};

// Room kept at the right of a header for the sort marker and of a filter
// header for its button.
constexpr int kSortMarkerRoom = 14;
// Used both for the size of the filter button bitmap and for the width cut from the header text's
// rectangle, so the two stay in step.
constexpr int kFilterButtonWidth = 16;
// Room the node button takes before the text of a node cell.
constexpr int kNodeButtonRoom = 14;
// The frame drawn round the selection with SelectionRectangle.
constexpr TColor kSelectionFrameColor = clBlack;

// Grows the rectangle by By on every side; a negative By shrinks it. Inflating {10,10,20,20} by 1
// gives {9,9,21,21}.
TRect Inflated(const TRect& R, int By)
{
    return {R.Left - By, R.Top - By, R.Right + By, R.Bottom + By};
}

// Any horizontal value other than right or centre maps to left, and any vertical value other than
// centre or bottom maps to top.
Qt::Alignment ToQtAlignment(TAlignment HAlign, TVAlignment VAlign)
{
    Qt::Alignment flags = HAlign == taRightJustify ? Qt::AlignRight
                          : HAlign == taCenter     ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    flags |= VAlign == vtaCenter ? Qt::AlignVCenter : VAlign == vtaBottom ? Qt::AlignBottom : Qt::AlignTop;
    return flags;
}

// A cell text's line breaks (CR LF, LF or CR) as line feeds.
QString WithLineFeeds(const QString& Text)
{
    // CR LF is replaced before lone CR; the other way round, "a\r\nb" would become "a\n\nb" and
    // show an empty line instead of "a\nb".
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// clNone, a zero style, a zero size and an empty name mean "not set": the current font or brush
// value is kept. A property therefore cannot set a style of 0 or a size of 0.
void ApplyProperties(const TCellProperties& Props, TFont& AFont, TBrush& ABrush)
{
    if (Props.BrushColor() != clNone)
        ABrush.Color = Props.BrushColor();
    if (Props.FontColor != clNone)
        AFont.Color = Props.FontColor;
    if (Props.FontStyle != 0)
        AFont.Style = Props.FontStyle;
    if (Props.FontSize != 0)
        AFont.Size = Props.FontSize;
    if (!Props.FontName.isEmpty())
        AFont.Name = Props.FontName;
}

// Cell types whose graphic shows the text's value, which is not drawn beside
// it (a plain check box keeps its text as a caption).
bool GraphicReplacesText(TCellType Type)
{
    // Used by DrawCellText to stop right after the background, selection frame and filter button,
    // so no text and no sort marker are drawn for these types.
    return Type == ctDataCheckBox || Type == ctVirtCheckBox || Type == ctRadio || Type == ctRotated
           || Type == ctProgress || Type == ctDataImage;
}

// Returns an empty list when the graphic's CellBitmap is not a TCellRadioList, including when it
// is null.
QStringList RadioOptionsOf(const TCellGraphic& Graphic)
{
    if (const auto* list = dynamic_cast<const TCellRadioList*>(Graphic.CellBitmap))
        return list->Items;
    return {};
}

} // namespace

// ---- colours and alignment

bool TExtStringGrid::IsNormalCell(int ACol, int ARow)
{
    // A cell is normal only when it lies past the leading fixed columns and rows, before the
    // footer rows and the right fixed columns, and IsFixed does not mark it.
    return ACol >= FixedCols() && ARow >= FixedRows() && ARow < RowCount() - FixedFooters()
           && ACol < ColCount() - FixedRightCols() && !IsFixed(ACol, ARow);
}

// The band index counts from the first non-fixed row: with one fixed row, grid row 1 asks for band
// row 0. When printing, bands are used only if the band settings ask for printing.
TColor TExtStringGrid::BandColor(int ARow, bool Printing) const
{
    if (Bands() && Bands()->Active() && (!Printing || Bands()->Print))
        return Bands()->RowColor(ARow - FixedRows());
    return clNone;
}

// Builds the font, brush, state and alignment in layers, each later one overriding the earlier:
// base font, cell properties, grid colour or band, fixed colour, active-cell highlight, properties
// again for fixed cells, the GetCellColor or GetCellPrintColor hook, and last the selection.
void TExtStringGrid::GetCellColors(int ACol, int ARow, TFont& AFont, TBrush& ABrush, TGridDrawState& AState,
                                   TAlignment& HAlign, TVAlignment& VAlign, bool MapDisplayCol, bool UseProps,
                                   bool Printing)
{
    // Counts only the leading fixed columns and rows; right fixed columns, footers and cells made
    // fixed otherwise are caught by IsFixed further down.
    const bool fixedByCounts = ACol < FixedCols() || ARow < FixedRows();
    if (Printing)
        AFont = PrintSettings()->Font;
    else
        AFont = fixedByCounts ? FixedFont() : Font();
    // Properties, hooks and alignment are looked up by the real column, while fixedness, bands and
    // selection use the display column ACol.
    const int col = MapDisplayCol ? RealColIndex(ACol) : ACol;
    // clNone marks "no colour yet", so the grid colour or band fills in only when the properties
    // left the brush unset.
    ABrush.Color = clNone;

    TCellProperties* props = HasCellProperties(col, ARow) ? GetCellProperties(col, ARow) : nullptr;
    if (props)
        ApplyProperties(*props, AFont, ABrush);

    const bool normal = IsNormalCell(ACol, ARow);
    if (ABrush.Color == clNone) {
        ABrush.Color = Color();
        // Bands apply only to normal cells; fixed, footer and right-fixed cells keep the grid
        // colour here.
        const TColor band = normal ? BandColor(ARow, Printing) : clNone;
        if (band != clNone)
            ABrush.Color = band;
    }

    // When not printing, the fixed colour and fixed font colour replace anything set before,
    // including the properties; printed fixed cells keep their print colours.
    if ((fixedByCounts || IsFixed(ACol, ARow)) && !Printing) {
        ABrush.Color = FixedColor();
        AFont.Color = FixedFont().Color;
        AState |= gdFixed;
    }

    if (!Printing) {
        // Highlights the header cell in the first column of the current row and the header cell in
        // the first row of the current column, and only when there are fixed columns or rows for
        // them to be in.
        if (ActiveCellShow()
            && ((ACol == 0 && ARow == Row() && FixedCols() > 0) || (ARow == 0 && ACol == Col() && FixedRows() > 0))) {
            AFont = ActiveCellFont();
            ABrush.Color = ActiveCellColor();
        }
        // Fixed cells apply their properties a second time, so properties win over the fixed
        // colour and over the active-cell highlight.
        if (props && (AState & gdFixed))
            ApplyProperties(*props, AFont, ABrush);
        GetCellColor(col, ARow, AState, ABrush, AFont);
    } else {
        GetCellPrintColor(col, ARow, AState, ABrush, AFont);
    }

    // Selection colours are set here only when UseProps is set. DrawCellContent passes false and
    // leaves the selection to CellShownSelected in DrawCellText.
    if (UseProps && !Printing && normal && ShowSelection()) {
        bool selected = false;
        // With disjunct row selection, only flagged rows count as selected, and gdSelected from
        // the base pass is cleared so the ordinary selection range does not show.
        if (MouseActions()->DisjunctRowSelect) {
            selected = RowFlagged(ARow);
            AState &= ~static_cast<TGridDrawState>(gdSelected);
        } else {
            selected = Selection().Contains(ACol, ARow);
        }
        // With disjunct cell selection, cells selected one by one show selected as well as those
        // in the range.
        if (MouseActions()->DisjunctCellSelect && !selected)
            selected = CellSelected(col, ARow);
        if (selected) {
            // With no selection colour the brush keeps its colour and only the text colour
            // changes.
            if (SelectionColor() != clNone)
                ABrush.Color = SelectionColor();
            AFont.Color = SelectionTextColor();
            AState |= gdSelected;
        }
    }
    // The alignment hooks are called with the real column.
    GetCellAlignment(col, ARow, HAlign, VAlign);
}

// Starts from left and the grid's vertical alignment; numeric-looking text, the cell's properties
// and last the GetCellAlign hook may then change it.
void TExtStringGrid::GetCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    HAlign = taLeftJustify;
    VAlign = VAlignment();
    if (AutoNumAlign) {
        QString text = Cells(ACol, ARow);
        // A formula cell (text starting with '=') is judged by its calculated result, not by the
        // formula.
        if (text.startsWith(QLatin1Char('=')))
            text = CalcCellText(ACol, ARow);
        // A result of 1 or less from IsType aligns the cell right.
        if (IsType(text) <= 1)
            HAlign = taRightJustify;
    }
    if (HasCellProperties(ACol, ARow)) {
        // A cell with properties is aligned as they say, left and top too.
        const TCellProperties* props = GetCellProperties(ACol, ARow);
        // The properties replace the numeric right alignment entirely, even when they say left.
        HAlign = props->Alignment;
        VAlign = props->VAlignment();
    }
    // The hook runs last, so its choice wins over both.
    GetCellAlign(ACol, ARow, HAlign, VAlign);
}

// ---- one cell

void TExtStringGrid::DrawCellContent(TCanvas& ACanvas, int ACol, TGridDrawState AState, TRect ARect, int ARow)
{
    // Does nothing without a painter or for an empty rectangle.
    QPainter* painter = ACanvas.Painter();
    if (!painter || ARect.IsEmpty())
        return;
    const int col = RealColIndex(ACol);
    // A caller drawing the cell over a background of its own (the footer's
    // preview) hands a clear brush: the cell's colour is not filled in.
    const bool ownBackground = ACanvas.Brush.Style == bsClear;
    TAlignment hAlign = taLeftJustify;
    TVAlignment vAlign = vtaTop;
    // MapDisplayCol is true because ACol is a display column; UseProps is false, so the selection
    // colours are left to DrawCellText.
    GetCellColors(ACol, ARow, ACanvas.Font, ACanvas.Brush, AState, hAlign, vAlign, true, false, false);
    TCellGraphic* graphic = GetCellGraphicObject(col, ARow);
    const bool fixed = AState & gdFixed;

    // A selected cell that is not focused and has no selection colour set falls back to the system
    // highlight.
    if ((AState & gdSelected) && !(AState & gdFocused) && SelectionColor() == clNone)
        ACanvas.Brush.Color = clHighlight;
    // ZoomFactor is added to the point size: a 9 pt font with a zoom of 2 draws at 11 pt, and a
    // negative zoom shrinks it.
    ACanvas.Font.Size += ZoomFactor;
    // Snapshot taken after the zoom; DrawCellText changes the brush and font (selection, URL
    // colour and underline), and these are restored before borders, graphic and hooks are drawn.
    const TBrush brush = ACanvas.Brush;
    const TFont font = ACanvas.Font;

    TRect rect = ARect;
    // Non-flat fixed cells in the Qel look get a gradient instead of a flat fill.
    const bool qelGradient = fixed && Look() == glQel && !Flat();
    if (!qelGradient && !ownBackground) {
        // The cell's own colours replace what the pass filled in, which
        // counts the focused cell as selected.
        TColor fill = ACanvas.Brush.Color;
        // Uses CellShownSelected rather than AState alone, so disjunct row marks and the focused
        // cell are coloured correctly.
        if (CellShownSelected(col, ARow, AState) && ShowSelection() && SelectionColor() != clNone)
            fill = SelectionColor();
        if (fill != clNone)
            painter->fillRect(rect.ToQRect(), ToQColor(fill));
    }
    // The row indicator glyph sits in the first fixed column of the current row, centred
    // vertically: in a 20 px high cell a 16 px glyph starts 2 px down. The text then starts after
    // the glyph.
    if (ACol == 0 && ARow == Row() && FixedCols() > 0 && !RowIndicator().GetEmpty()) {
        const QImage& glyph = RowIndicator().Image;
        DrawTransparentBitmap(ACanvas, glyph, FixedColor(),
                              {rect.Left, rect.Top + (rect.Height() - glyph.height()) / 2, rect.Left + glyph.width(),
                               rect.Top + (rect.Height() - glyph.height()) / 2 + glyph.height()});
        rect.Left += glyph.width();
    }
    // The gradient covers one pixel beyond the cell on each side.
    if (qelGradient)
        PaintQelGradient(ACanvas, Inflated(ARect, 1));

    // Gets both columns: the display column for the selection frame and HTML layout, and the real
    // column for cell data.
    DrawCellText(ACanvas, ACol, col, ARow, rect, AState, graphic, hAlign, vAlign);

    ACanvas.Brush = brush;
    ACanvas.Font = font;
    // Back to the full cell, so borders, relief, tree lines and graphic ignore the shift made for
    // the row indicator.
    rect = ARect;
    DrawCellBorders(ACanvas, col, ARow, Inflated(rect, 1));
    if (fixed)
        DrawFixedRelief(ACanvas, ACol, Inflated(rect, 1));
    // Tree lines are drawn only in real column 0 of non-fixed cells, and only when the node
    // settings show the tree.
    if (col == 0 && !fixed && HasNodes() && CellNode()->ShowTree())
        PaintTreeLines(ACanvas, rect, NodeTreePosition(ARow));
    if (graphic) {
        // A graphic or button larger than its cell stays inside it.
        painter->save();
        // IntersectClip keeps any clip already set on the painter and narrows it to the cell.
        painter->setClipRect(rect.ToQRect(), Qt::IntersectClip);
        DrawCellGraphic(ACanvas, GraphicRect(col, ARow, rect, *graphic, hAlign), *graphic, col, ARow);
        painter->restore();
    }

    const int line = GridLineWidth();
    // OnDrawCell gets the cell shrunk by the grid line width on each side; OnCustomCellDraw gets
    // the whole cell.
    const TRect inner{rect.Left + line, rect.Top + line, rect.Right - line, rect.Bottom - line};
    if (OnDrawCell)
        OnDrawCell(col, ARow, inner, AState);
    if (OnCustomCellDraw)
        OnCustomCellDraw(this, ACanvas, col, ARow, AState, rect, false);

    // The current cell, with its column made real, is passed through BaseCell before being
    // compared with this cell.
    const TPoint current = BaseCell(RealColIndex(Col()), Row());
    // The focus rectangle is drawn only when the grid or one of its child widgets (such as an
    // editor) has focus, never for fixed cells and never with whole-row selection.
    if (!HideFocusRect && current.X == col && current.Y == ARow && !(Options() & goRowSelect)
        && (hasFocus() || isAncestorOf(QApplication::focusWidget())) && !fixed)
        ACanvas.DrawFocusRect(Inflated(rect, line - 1));
}

// Decides whether a cell is drawn in the selection colours, from the draw state, disjunct row
// marks and the focus option.
bool TExtStringGrid::CellShownSelected(int ACol, int ARow, TGridDrawState AState) const
{
    bool selected = AState & gdSelected;
    if (MouseActions()->DisjunctRowSelect && ACol >= FixedCols()) {
        // Marked rows show selected; with row selection the mark alone
        // decides, without it a selected cell of an unmarked row shows plain.
        const bool marked = RowFlagged(ARow);
        // With disjunct row selection and goRowSelect, a marked row shows selected and an unmarked
        // one plain; without goRowSelect a cell needs both gdSelected and a marked row.
        selected = (Options() & goRowSelect) ? marked : selected && marked;
    }
    // The focused cell shows selected only with goDrawFocusSelected; fixed cells never do.
    return selected && (!(AState & gdFocused) || (Options() & goDrawFocusSelected)) && !(AState & gdFixed);
}

// GetCellBorder gives one pen and the set of sides; OnGetCellBorderProp may then give each side
// its own pen. The hook takes the row before the column.
void TExtStringGrid::DrawCellBorders(TCanvas& ACanvas, int ACol, int ARow, TRect R)
{
    TPen pen = ACanvas.Pen;
    TCellBorders borders = 0;
    GetCellBorder(ACol, ARow, pen, borders);
    TPen left = pen, top = pen, right = pen, bottom = pen;
    if (OnGetCellBorderProp)
        OnGetCellBorderProp(this, ARow, ACol, left, top, right, bottom);
    // With no sides set nothing is drawn, even if the hook changed the pens.
    if (!borders)
        return;
    // Evaluates to half the width rounded up: widths 1 and 2 give 1, width 3 gives 2. The lines
    // are moved in by that much so a thick pen stays inside the cell. Only the GetCellBorder pen's
    // width is used.
    const int half = ((pen.Width + 1) / 2 * 2) / 2;
    R = Inflated(R, -half);
    const auto line = [&](const TPen& with, int x1, int y1, int x2, int y2) {
        ACanvas.Pen = with;
        ACanvas.MoveTo(x1, y1);
        ACanvas.LineTo(x2, y2);
    };
    if (borders & cbLeft)
        line(left, R.Left, R.Top, R.Left, R.Bottom);
    if (borders & cbRight)
        line(right, R.Right, R.Top, R.Right, R.Bottom);
    if (borders & cbTop)
        line(top, R.Left, R.Top, R.Right, R.Top);
    if (borders & cbBottom)
        line(bottom, R.Left, R.Bottom, R.Right, R.Bottom);
    // Puts back the pen the canvas had before, so later drawing is unaffected by the border pens.
    ACanvas.Pen = pen;
}

// Non-flat classic, Qel and soft looks draw their own relief and return. Otherwise, the right
// fixed columns of a flat grid get a soft relief with both lines, unless the look is classic.
void TExtStringGrid::DrawFixedRelief(TCanvas& ACanvas, int ACol, const TRect& R)
{
    const TGridOptions options = Options();
    if (!Flat()) {
        switch (Look()) {
        case glClassic: PaintClassicRelief(ACanvas, R); return;
        case glQel: PaintQelRelief(ACanvas, R); return;
        case glSoft:
            // The soft relief draws horizontal and vertical lines only where the fixed-line
            // options ask for them.
            PaintSoftRelief(ACanvas, R, true, options & goFixedHorzLine, options & goFixedVertLine, GridLineColor());
            return;
        case glStandard: break;
        }
    }
    if (Look() != glClassic && Flat() && ACol >= ColCount() - FixedRightCols())
        PaintSoftRelief(ACanvas, R, false, true, true, GridLineColor());
}

// ---- the text of a cell

void TExtStringGrid::DrawCellText(TCanvas& ACanvas, int ADisplayCol, int ACol, int ARow, TRect R,
                                  TGridDrawState AState, TCellGraphic* Graphic, TAlignment HAlign,
                                  TVAlignment VAlign)
{
    // The order is fixed: selection colours, text resolution, filter button, background picture,
    // selection frame, then the text by kind and last the sort marker.
    QPainter* painter = ACanvas.Painter();
    const bool fixed = AState & gdFixed;
    const bool shownSelected = CellShownSelected(ACol, ARow, AState);
    // This is where selected cells get their colours, since DrawCellContent asks GetCellColors
    // without selection.
    if (shownSelected && ShowSelection()) {
        if (SelectionColor() != clNone)
            ACanvas.Brush.Color = SelectionColor();
        ACanvas.Font.Color = SelectionTextColor();
    }

    QString text = Cells(ACol, ARow);
    // Kind 3 text is replaced by its calculated value and then drawn as plain text; kind 2 is
    // drawn as rich text, kind 1 through HTMLDraw, and any other kind as plain text.
    const int kind = TextType(text, EnableHTML);
    if (kind == 3)
        text = CalcCellText(ACol, ARow);
    // Masked after the formula step, so a password cell's calculated value is hidden too.
    if (IsPasswordCell(ACol, ARow))
        text = PasswordText(text, PasswordChar);

    // The filter button sits at the right of a row 0 header, at most 16 px high; the rectangle
    // left for text and marker is narrowed by its width.
    if (ARow == 0 && HasFilterButton(ACol)) {
        DrawBitmapResource(ACanvas, ACanvas.Brush.Color, {R.Right - kFilterButtonWidth, R.Top,
                                                          R.Right, R.Top + std::min(16, R.Height())},
                           QStringLiteral("ESGFILT"));
        R.Right -= kFilterButtonWidth;
    }

    // The background picture is drawn only under cells not shown selected, so the selection colour
    // stays visible.
    if (!shownSelected)
        DrawBackGroundPicture(ACanvas, R, fixed);
    // The selection is kept in display columns, so the display column is passed here.
    DrawSelectionFrame(ACanvas, ADisplayCol, ARow, R);

    const TCellType type = Graphic ? Graphic->CellType : ctEmpty;
    if (Graphic && GraphicReplacesText(type))
        return;
    // Rich text takes the whole rectangle: alignment, graphic room and the sort marker are not
    // used for it.
    if (kind == 2) {
        DrawRichText(ACanvas, R, text, shownSelected);
        return;
    }

    // The text is offset by XYOffsetX and XYOffsetY and keeps 2 px free at the right.
    TRect textRect{R.Left + XYOffsetX, R.Top + XYOffsetY, R.Right - 2, R.Bottom};
    if (Graphic)
        MakeRoomForGraphic(ACol, ARow, textRect, *Graphic, HAlign);
    const bool sortHeader = SortMarkerShown(ACol, ARow);
    if (sortHeader)
        textRect.Right -= kSortMarkerRoom;

    // Markup is drawn with HTMLDraw; hover, pressed-button and blink state come from fields kept
    // by the grid between paints.
    if (kind == 1) {
        THTMLDrawInput in;
        in.Markup = text;
        in.Rect = textRect;
        in.Images = GridImages();
        in.URLColor = URLColor();
        in.ShadowColor = clGray;
        in.Selected = shownSelected;
        // Without EnhTextSize a line of markup is not cut short by an
        // ellipsis.
        in.WordWrap = !EnhTextSize;
        // The link under the mouse is drawn hovered.
        if (hoverAnchorCell_ == TPoint{ACol, ARow}) {
            in.HoverLink = hoverLink_;
            in.HoverStyle = true;
        }
        in.PictureCache = PictureCache();
        in.Pictures = PictureContainer();
        in.Window = this;
        // A form button pressed in this cell is drawn down under the point
        // it was pressed at.
        if (htmlPressedCell_ == TPoint{ACol, ARow}) {
            in.X = htmlPressedAt_.x();
            in.Y = htmlPressedAt_.y();
            in.Down = true;
        }
        // The layout is remembered only when painting on the grid's own canvas, not when drawing
        // on another canvas such as a print or preview.
        if (&ACanvas == &Canvas)
            RememberHTMLLayout(ADisplayCol, ACol, ARow, textRect, ACanvas.Font, shownSelected);
        in.Blink = BlinkShown();
        THTMLDrawOutput out;
        // The brush is made clear so the markup does not fill over the cell's background, and is
        // restored afterwards.
        const TBrushStyle style = ACanvas.Brush.Style;
        ACanvas.Brush.Style = bsClear;
        HTMLDraw(ACanvas, in, out);
        ACanvas.Brush.Style = style;
    } else if (painter && !text.isEmpty()) {
        // URL text is shown in its display form, underlined; the URL colour is used only when the
        // cell is not shown in the selection colours.
        if (URLShow() && IsURL(text)) {
            text = URLDisplayText(text, URLFull());
            ACanvas.Font.Style |= fsUnderline;
            if (!(shownSelected && ShowSelection()))
                ACanvas.Font.Color = URLColor();
        }
        DrawPlainText(ACanvas, textRect, text, HAlign, VAlign);
    }
    if (sortHeader)
        DrawSortMarker(ACanvas, R, ACol);
}

// Draws text clipped to R, with word wrap, elision or several lines depending on the grid's
// options.
void TExtStringGrid::DrawPlainText(TCanvas& ACanvas, const TRect& R, const QString& Text, TAlignment HAlign,
                                   TVAlignment VAlign)
{
    QPainter* painter = ACanvas.Painter();
    if (R.IsEmpty())
        return;
    painter->save();
    painter->setClipRect(R.ToQRect(), Qt::IntersectClip);
    const QFont qfont = ACanvas.Font.ToQFont(font());
    painter->setFont(qfont);
    painter->setPen(ToQColor(ACanvas.Font.Color));
    const QFontMetrics metrics(qfont);
    Qt::Alignment flags = ToQtAlignment(HAlign, VAlign);
    // AlignAbsolute makes left and right mean the physical edges instead of being mirrored for a
    // right-to-left layout.
    if (layoutDirection() == Qt::RightToLeft)
        flags |= Qt::AlignAbsolute;
    // Without Multilinecells, line feeds are drawn as spaces, so "a\nb" shows as "a b".
    QString shown = Multilinecells ? WithLineFeeds(Text) : QString(Text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool singleLine = !shown.contains(QLatin1Char('\n'));
    // Word wrap wins over everything else. Single-line text is cut with an ellipsis at the right
    // only with EnhTextSize. Multi-line text without wrap is drawn line by line and clipped.
    if (WordWrap()) {
        painter->drawText(R.ToQRect(), static_cast<int>(flags) | Qt::TextWordWrap, shown);
    } else if (singleLine) {
        if (EnhTextSize)
            shown = metrics.elidedText(shown, Qt::ElideRight, R.Width());
        painter->drawText(R.ToQRect(), static_cast<int>(flags) | Qt::TextSingleLine, shown);
    } else {
        painter->drawText(R.ToQRect(), static_cast<int>(flags), shown);
    }
    painter->restore();
}

void TExtStringGrid::DrawRichText(TCanvas& ACanvas, const TRect& R, const QString& Text, bool Selected)
{
    QPainter* painter = ACanvas.Painter();
    // A clear brush, as handed in for the footer's preview, leaves the background as it is.
    if (ACanvas.Brush.Style != bsClear)
        painter->fillRect(R.ToQRect(), ToQColor(ACanvas.Brush.Color));
    TRichEdit* edit = PaintRichEdit();
    // The RTF is passed to the edit as Latin-1 bytes.
    edit->SetRtfText(Text.toLatin1());
    QTextDocument* document = edit->document();
    // A selected cell's text is recoloured to the selection text colour unless SelectionRTFKeep is
    // set. The change is made in the edit's document, and the next SetRtfText replaces it.
    if (Selected && !SelectionRTFKeep) {
        QTextCursor cursor(document);
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setForeground(ToQColor(SelectionTextColor()));
        cursor.mergeCharFormat(format);
    }
    document->setDocumentMargin(0);
    // The text starts at the XYOffset and keeps the rest of the cell; setting the text width makes
    // the document wrap to it.
    const QRect area(R.Left + XYOffsetX, R.Top + XYOffsetY, R.Width() - XYOffsetX, R.Height() - XYOffsetY);
    document->setTextWidth(area.width());
    painter->save();
    // The document draws from its own origin, so the painter is moved to the area's corner and
    // clipped to it.
    painter->translate(area.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), area.size()), Qt::IntersectClip);
    document->drawContents(painter, QRectF(QPointF(0, 0), QSizeF(area.size())));
    painter->restore();
}

// HiddenRichEdit is used when there is one; otherwise a hidden edit owned by the grid is made on
// first use.
TRichEdit* TExtStringGrid::PaintRichEdit()
{
    if (HiddenRichEdit())
        return HiddenRichEdit();
    if (!paintRichEdit_) {
        // Created once, hidden, and reused for every rich-text cell.
        paintRichEdit_ = new TRichEdit(this);
        paintRichEdit_->hide();
    }
    return paintRichEdit_;
}

// Draws the background picture into one cell, clipped to it; the picture's position is counted
// from back->Left() and back->Top(), so the cells together show one picture.
void TExtStringGrid::DrawBackGroundPicture(TCanvas& ACanvas, const TRect& R, bool Fixed)
{
    const TBackGround* back = BackGround();
    if (!back || back->Bitmap().GetEmpty())
        return;
    const TBackgroundCells cells = back->Cells();
    // bcAll draws in every cell, bcFixed only in fixed cells and bcNormal only in the others.
    if (!(cells == bcAll || (Fixed ? cells == bcFixed : cells == bcNormal)))
        return;
    QPainter* painter = ACanvas.Painter();
    const QPixmap picture = QPixmap::fromImage(back->Bitmap().Image);
    painter->save();
    painter->setClipRect(R.ToQRect(), Qt::IntersectClip);
    if (back->Display() == bdTile) {
        // The tile offset makes tiles line up across cells. With a 50 px picture, a cell at 105
        // and Left 0 gives offset 5; a cell at 0 with Left 20 gives -20, which the next step turns
        // into 30, since % can be negative in C++.
        const QPoint offset((R.Left - back->Left()) % picture.width(), (R.Top - back->Top()) % picture.height());
        painter->drawTiledPixmap(R.ToQRect(), picture,
                                 QPoint((offset.x() + picture.width()) % picture.width(),
                                        (offset.y() + picture.height()) % picture.height()));
    } else {
        // Without tiling, the picture is drawn once at its absolute position, and each cell shows
        // the part of it that falls inside.
        painter->drawPixmap(back->Left(), back->Top(), picture);
    }
    painter->restore();
}

// Draws the frame round the selection one cell at a time: each cell draws only the sides that lie
// on the selection's edge.
void TExtStringGrid::DrawSelectionFrame(TCanvas& ACanvas, int ACol, int ARow, const TRect& R)
{
    if (!SelectionRectangle() || !IsNormalCell(ACol, ARow))
        return;
    const TGridRect selection = Selection();
    if (!selection.Contains(ACol, ARow))
        return;
    const TRect cell = Inflated(R, 1);
    PaintSelectionFrame(ACanvas, cell,
                        {ACol == selection.Left, ARow == selection.Top, ACol == selection.Right,
                         ARow == selection.Bottom},
                        kSelectionFrameColor);
    // The resize handle sits in the selection's bottom-right cell only.
    if (SelectionResizer() && ACol == selection.Right && ARow == selection.Bottom)
        PaintSelectionResizer(ACanvas, cell, kSelectionFrameColor);
}

bool TExtStringGrid::SortMarkerShown(int ACol, int ARow)
{
    const TSortSettings* sort = SortSettings();
    // The marker is shown only in the sort settings' row, and that row must be a fixed row.
    if (!sort || !sort->Show() || ARow != sort->Row() || ARow >= FixedRows())
        return false;
    // With index display, every column in the sort list gets a marker; otherwise only the sort
    // column does.
    if (sort->IndexShow())
        return sortIndexes_.FindIndex(ACol) >= 0;
    return ACol == sort->Column();
}

void TExtStringGrid::DrawSortMarker(TCanvas& ACanvas, const TRect& R, int ACol)
{
    const TSortSettings* sort = SortSettings();
    if (sort->IndexShow()) {
        const int index = sortIndexes_.FindIndex(ACol);
        // The number shown counts from 1: the second column in the sort list shows 2.
        PaintSortIndex(ACanvas, R, TSortIndexList::Descending(sortIndexes_.Items(index)), index + 1,
                       sort->IndexColor());
        return;
    }
    PaintSortMarker(ACanvas, R, sort->Direction() == sdDescending, &sort->UpGlyph(), &sort->DownGlyph());
}

// ---- graphics

TControlPaintLook TExtStringGrid::ControlPaintLook() const
{
    TControlPaintLook look;
    look.Window = const_cast<TExtStringGrid*>(this);
    if (const TControlLook* control = ControlLook()) {
        look.Style = control->ControlStyle();
        look.CheckSize = control->CheckSize();
        look.RadioSize = control->RadioSize();
        look.Color = control->Color();
        look.CheckedGlyph = &control->CheckedGlyph();
        look.UnCheckedGlyph = &control->UnCheckedGlyph();
        look.RadioOnGlyph = &control->RadioOnGlyph();
        look.RadioOffGlyph = &control->RadioOffGlyph();
    }
    return look;
}

void TExtStringGrid::DrawCheckBox(TCanvas& ACanvas, const TRect& R, bool Checked, bool Enabled, int Style)
{
    TControlPaintLook look = ControlPaintLook();
    // The caller's style replaces the one from the control look.
    look.Style = static_cast<TControlStyle>(Style);
    PaintCheckBox(ACanvas, R, Checked, Enabled, look);
}

void TExtStringGrid::DrawRadioGroup(TCanvas& ACanvas, const TRect& R, const QStringList& Options, int Selected,
                                    bool Horizontal, bool Enabled)
{
    PaintRadioGroup(ACanvas, R, Options, Selected, Horizontal, Enabled, ControlPaintLook());
}

// Runs the same colour pipeline as painting, with ACol taken as a real column and not printing,
// then adds the zoom, so measuring uses the font the cell is drawn with.
TFont TExtStringGrid::CellFont(int ACol, int ARow, bool UseProps)
{
    TFont cellFont;
    TBrush brush;
    TGridDrawState state = 0;
    TAlignment hAlign = taLeftJustify;
    TVAlignment vAlign = vtaTop;
    GetCellColors(ACol, ARow, cellFont, brush, state, hAlign, vAlign, false, UseProps, false);
    cellFont.Size += ZoomFactor;
    return cellFont;
}

bool TExtStringGrid::NodeButtonAt(int ACol, int ARow, int X)
{
    // Only node rows in column 0 have a button, which takes the first 14 px of the cell: with the
    // cell at Left 0, X from 0 to 13 hits it.
    if (ACol != 0 || !IsNode(ARow))
        return false;
    const TRect r = CellRect(ACol, ARow);
    return X >= r.Left && X < r.Left + kNodeButtonRoom;
}

int TExtStringGrid::CellTextWidth(int ACol, int ARow)
{
    // Measures the raw cell text with the cell's font; formulas, markup and masking are not
    // applied.
    return QFontMetrics(CellFont(ACol, ARow, false).ToQFont(font())).horizontalAdvance(Cells(ACol, ARow));
}

// Places the graphic inside R by its alignments and its size from GetCellGraphicSize. With
// haCenter in a 40 px cell, a 16 px graphic starts at Left + 12; a graphic wider than the cell
// starts at Left + 1.
TRect TExtStringGrid::GraphicRect(int ACol, int ARow, const TRect& R, const TCellGraphic& Graphic,
                                  TAlignment HAlign)
{
    const QSize size = GetCellGraphicSize(ACol, ARow);
    const int w = Graphic.CellHAlign == haFull ? R.Width() : size.width();
    const int h = Graphic.CellVAlign == vaFull ? R.Height() : size.height();
    const bool rightText = HAlign == taRightJustify;
    int x = R.Left + 1;
    switch (Graphic.CellHAlign) {
    case haLeft: break;
    case haRight: x = R.Right - 1 - w; break;
    case haCenter: x = w > R.Width() ? R.Left + 1 : R.Left + (R.Width() - w) / 2; break;
    case haBeforeText:
        // Before right-aligned text, the graphic goes left of the text's width; for left-aligned
        // text it stays at Left + 1.
        if (rightText)
            x = std::max(R.Left, R.Right - CellTextWidth(ACol, ARow) - w - XYOffsetX);
        break;
    case haAfterText:
        // After left-aligned text the graphic starts 2 px past the measured text; after
        // right-aligned text it goes to the right edge.
        x = rightText ? R.Right - 1 - w : R.Left + XYOffsetX + CellTextWidth(ACol, ARow) + 2;
        break;
    case haFull: x = R.Left; break;
    }
    int y = R.Top + 1;
    switch (Graphic.CellVAlign) {
    case vaTop:
    case vaAboveText: break;
    case vaBottom: y = R.Bottom - 1 - h; break;
    case vaCenter: y = R.Top + (R.Height() - h) / 2; break;
    case vaUnderText: y = R.Bottom - h; break;
    case vaFull: y = R.Top; break;
    }
    // These types draw themselves over the whole cell, so the placement worked out above is not
    // used for them.
    if (Graphic.CellType == ctNode || Graphic.CellType == ctComment || Graphic.CellType == ctProgress
        || Graphic.CellType == ctRotated || Graphic.CellType == ctRadio)
        return R;
    return {x, y, x + w, y + h};
}

// Takes room from the text rectangle for the graphic, in step with where GraphicRect puts it, with
// 2 px between graphic and text.
void TExtStringGrid::MakeRoomForGraphic(int ACol, int ARow, TRect& R, const TCellGraphic& Graphic,
                                        TAlignment HAlign)
{
    // Node cells always keep the node button's room, whatever the graphic's size.
    if (Graphic.CellType == ctNode) {
        R.Left += kNodeButtonRoom;
        return;
    }
    const QSize size = GetCellGraphicSize(ACol, ARow);
    // A size with zero width or height (QSize::isEmpty) leaves the rectangle as it is, vertical
    // room included.
    if (size.isEmpty())
        return;
    const bool rightText = HAlign == taRightJustify;
    switch (Graphic.CellHAlign) {
    case haLeft: R.Left += size.width() + 2; break;
    case haRight: R.Right -= size.width() + 2; break;
    case haBeforeText:
        // Before right-aligned text the text is not moved, and after left-aligned text it is not
        // shortened, since the graphic follows the text's end.
        if (!rightText)
            R.Left += size.width() + 2;
        break;
    case haAfterText:
        if (rightText)
            R.Right -= size.width() + 2;
        break;
    default: break;
    }
    if (Graphic.CellVAlign == vaAboveText)
        R.Top += size.height();
    else if (Graphic.CellVAlign == vaUnderText)
        R.Bottom -= size.height();
}

// Draws the graphic by type into the rectangle from GraphicRect, under the clip set by
// DrawCellContent. A type whose holder is not of the expected class draws nothing.
void TExtStringGrid::DrawCellGraphic(TCanvas& ACanvas, const TRect& R, TCellGraphic& Graphic, int ACol, int ARow)
{
    QPainter* painter = ACanvas.Painter();
    if (!painter)
        return;
    const TControlPaintLook look = ControlPaintLook();
    switch (Graphic.CellType) {
    case ctBitmap:
        if (auto* bitmap = dynamic_cast<TBitmap*>(Graphic.CellBitmap)) {
            if (Graphic.CellTransparent)
                DrawTransparentBitmap(ACanvas, bitmap->Image, clNone, R);
            else
                bitmap->Draw(ACanvas, R);
        }
        break;
    case ctIcon:
        if (auto* icon = dynamic_cast<TIcon*>(Graphic.CellIcon))
            icon->Draw(ACanvas, R);
        break;
    case ctImageList:
        if (GridImages())
            GridImages()->Draw(ACanvas, R.Left, R.Top, Graphic.CellIndex);
        break;
    case ctDataImage:
        // The image index is the cell text as a number; QString::toInt gives 0 for text that is
        // not a number.
        if (GridImages())
            GridImages()->Draw(ACanvas, R.Left, R.Top, Cells(ACol, ARow).trimmed().toInt());
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox: {
        bool checked = Graphic.CellBoolean;
        // Data and virtual check boxes are checked when the text equals the check-true string from
        // GetCheckTrue; a plain check box uses its stored flag.
        if (Graphic.CellType != ctCheckBox) {
            QString checkTrue;
            GetCheckTrue(ACol, ARow, checkTrue);
            checked = Cells(ACol, ARow) == checkTrue;
        }
        DrawCheckBox(ACanvas, R, checked, CanEditCell(ACol, ARow), look.Style);
        break;
    }
    case ctRotated: PaintRotatedText(ACanvas, R, Cells(ACol, ARow), Graphic.CellAngle); break;
    case ctNode: {
        TRect button = R;
        PaintNodeButton(ACanvas, button, Graphic.CellBoolean, *CellNode(), ACanvas.Brush.Color);
        break;
    }
    case ctRadio: {
        const QStringList options = RadioOptionsOf(Graphic);
        // The radio group starts 2 px before the text offset.
        TRect area{R.Left + XYOffsetX - 2, R.Top, R.Right, R.Bottom};
        DrawRadioGroup(ACanvas, area, options, RadioSelection(options, Graphic.CellIndex, Cells(ACol, ARow)),
                       Graphic.CellBoolean, CanEditCell(ACol, ARow));
        break;
    }
    case ctImages:
        if (auto* list = dynamic_cast<TIntList*>(Graphic.CellBitmap); list && GridImages()) {
            for (int i = 0; i < list->Count(); ++i) {
                // CellBoolean lays the images out in a row, otherwise in a column, one image size
                // apart.
                const int x = Graphic.CellBoolean ? R.Left + i * GridImages()->Width : R.Left;
                const int y = Graphic.CellBoolean ? R.Top : R.Top + i * GridImages()->Height;
                GridImages()->Draw(ACanvas, x, y, list->Items(i));
            }
        }
        break;
    case ctPicture:
        if (auto* picture = dynamic_cast<TGraphic*>(Graphic.CellBitmap))
            picture->Draw(ACanvas, R);
        break;
    case ctFilePicture:
        if (auto* picture = dynamic_cast<TFilePicture*>(Graphic.CellBitmap))
            picture->Draw(ACanvas, R);
        break;
    case ctProgress: {
        // The position is the trimmed text as a number. With CellBoolean set, CellIndex and
        // CellAngle give the extra colours; otherwise clNone is passed.
        PaintProgress(ACanvas, R, Cells(ACol, ARow).trimmed().toInt(), Cells(ACol, ARow).trimmed(),
                      ProgressColor(Graphic, true), ProgressColor(Graphic, false),
                      Graphic.CellBoolean ? Graphic.CellIndex : clNone, Graphic.CellBoolean ? Graphic.CellAngle : clNone);
        break;
    }
    case ctComment: PaintCommentMark(ACanvas, R, CommentColor); break;
    case ctButton:
    case ctBitButton: {
        const TBitmap* glyph = Graphic.CellType == ctBitButton ? dynamic_cast<TBitmap*>(Graphic.CellBitmap) : nullptr;
        bool flat = false;
        flat = ControlLook() && ControlLook()->FlatButton();
        // A button draws pressed while pressedButton_ holds this cell.
        PaintCellButton(ACanvas, R, pressedButton_ == TPoint{ACol, ARow}, flat, glyph, QString());
        break;
    }
    case ctNone:
    case ctEmpty:
    case ctValue: break;
    }
}

TColor TExtStringGrid::ProgressColor(const TCellGraphic& Graphic, bool Filled)
{
    // A progress graphic keeps its fill colour where a bitmap would be and
    // its second colour where an icon would be, as colour holders.
    const TObject* holder = Filled ? Graphic.CellBitmap : Graphic.CellIcon;
    if (const auto* colour = dynamic_cast<const TCellColor*>(holder))
        return colour->Color;
    // Without a TCellColor holder, the fill uses the highlight colour and the rest the window
    // colour.
    return Filled ? clHighlight : clWindow;
}

// ---- sizes

QSize TExtStringGrid::GetCellGraphicSize(int ACol, int ARow)
{
    const TCellGraphic* graphic = GetCellGraphicObject(ACol, ARow);
    if (!graphic)
        return {0, 0};
    const bool widthCounts = graphic->CellHAlign == haBeforeText || graphic->CellHAlign == haAfterText
                             || Cells(ACol, ARow).isEmpty();
    const TControlPaintLook look = ControlPaintLook();
    QSize size(0, 0);
    switch (graphic->CellType) {
    case ctBitmap:
        if (const auto* bitmap = dynamic_cast<const TGraphic*>(graphic->CellBitmap))
            size = {widthCounts ? bitmap->GetWidth() : 0, bitmap->GetHeight()};
        break;
    case ctIcon:
        if (const auto* icon = dynamic_cast<const TGraphic*>(graphic->CellIcon))
            size = {widthCounts ? icon->GetWidth() : 0, icon->GetHeight()};
        break;
    case ctImageList:
    case ctDataImage:
        if (GridImages())
            size = {widthCounts ? GridImages()->Width : 0, GridImages()->Height};
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox: size = {look.CheckSize, look.CheckSize}; break;
    case ctRadio: {
        const QStringList options = RadioOptionsOf(*graphic);
        const QFontMetrics metrics(font());
        const int textHeight = metrics.height();
        // A horizontal radio group sums each option's text width plus 12; two options 30 and 40 px
        // wide give 94. A vertical one takes the widest, at least 12, and one text line per
        // option.
        if (graphic->CellBoolean) {
            int width = 0;
            for (const QString& option : options)
                width += metrics.horizontalAdvance(option) + 12;
            size = {width, textHeight};
        } else {
            int width = 12;
            for (const QString& option : options)
                width = std::max(width, metrics.horizontalAdvance(option) + 12);
            size = {width, textHeight * static_cast<int>(options.size())};
        }
        break;
    }
    case ctImages:
        if (const auto* list = dynamic_cast<const TIntList*>(graphic->CellBitmap); list && GridImages()) {
            const int n = list->Count();
            size = graphic->CellBoolean ? QSize(n * GridImages()->Width, GridImages()->Height)
                                        : QSize(GridImages()->Width, n * GridImages()->Height);
        }
        break;
    case ctPicture:
    case ctFilePicture: {
        QSize picture;
        if (const auto* graphicPicture = dynamic_cast<const TGraphic*>(graphic->CellBitmap))
            picture = {graphicPicture->GetWidth(), graphicPicture->GetHeight()};
        else if (const auto* file = dynamic_cast<const TFilePicture*>(graphic->CellBitmap))
            picture = {file->Width(), file->Height()};
        // Pictures are fitted to the column width and row height by CellPictureSize, using
        // CellIndex and CellAngle.
        size = CellPictureSize({ColWidths(ACol), RowHeights(ARow)}, picture, graphic->CellIndex, graphic->CellAngle);
        break;
    }
    case ctButton:
    // Buttons keep their size in CellIndex: width in the low 16 bits, height in the high 16;
    // 0x00140050 gives 80 by 20.
    case ctBitButton: size = {graphic->CellIndex & 0xFFFF, (graphic->CellIndex >> 16) & 0xFFFF}; break;
    default: break;
    }
    // A full alignment takes the whole column width or row height, whatever the type.
    if (graphic->CellHAlign == haFull)
        size.setWidth(ColWidths(ACol));
    if (graphic->CellVAlign == vaFull)
        size.setHeight(RowHeights(ARow));
    return size;
}

QSize TExtStringGrid::GetCellGraphicPrintSize(int ACol, int ARow, double Scale, int AvailWidth, int AvailHeight)
{
    const TCellGraphic* graphic = GetCellGraphicObject(ACol, ARow);
    if (graphic && (graphic->CellType == ctPicture || graphic->CellType == ctFilePicture) && Scale > 0) {
        QSize picture;
        if (const auto* graphicPicture = dynamic_cast<const TGraphic*>(graphic->CellBitmap))
            picture = {graphicPicture->GetWidth(), graphicPicture->GetHeight()};
        else if (const auto* file = dynamic_cast<const TFilePicture*>(graphic->CellBitmap))
            picture = {file->Width(), file->Height()};
        const QSize size = CellPictureSize({AvailWidth, AvailHeight}, picture, graphic->CellIndex, graphic->CellAngle);
        return {static_cast<int>(std::lround(size.width() / Scale)),
                static_cast<int>(std::lround(size.height() / Scale))};
    }
    return GetCellGraphicSize(ACol, ARow);
}

QSize TExtStringGrid::GetCellTextSize(int ACol, int ARow, bool AWordWrap)
{
    // Measures with CellFont and UseProps set, so the size follows the cell's properties, hooks
    // and zoom.
    const TFont cellFont = CellFont(ACol, ARow, true);
    const QFont qfont = cellFont.ToQFont(font());
    const QFontMetrics metrics(qfont);

    QString text = Cells(ACol, ARow);
    const int kind = TextType(text, EnableHTML);
    if (kind == 3)
        text = CalcCellText(ACol, ARow);

    // Rotated text is measured by its angle, whatever its kind.
    if (const TCellGraphic* graphic = GetCellGraphicObject(ACol, ARow); graphic && graphic->CellType == ctRotated)
        return RotatedTextSize(qfont, text, graphic->CellAngle);

    if (kind == 1) {
        // Markup is measured by a check-only HTMLDraw on a 1x1 scratch image, in a 4096 by 4096
        // box, with the same wrap rule as painting; offsets on both sides and 2 px are added.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        painter.setFont(qfont);
        TCanvas canvas(&painter);
        canvas.Font = cellFont;
        THTMLDrawInput in;
        in.Markup = text;
        in.Rect = {0, 0, 4096, 4096};
        in.CheckOnly = true;
        in.WordWrap = !EnhTextSize;
        in.Images = GridImages();
        in.PictureCache = PictureCache();
        in.Pictures = PictureContainer();
        in.Window = this;
        THTMLDrawOutput out;
        HTMLDraw(canvas, in, out);
        return {out.XSize + 2 * XYOffsetX + 2, out.YSize + 2 * XYOffsetY + 2};
    }
    if (kind == 2) {
        TRichEdit* edit = PaintRichEdit();
        edit->SetRtfText(text.toLatin1());
        QTextDocument* document = edit->document();
        document->setDocumentMargin(0);
        // A width of -1 turns wrapping off, so idealWidth gives the width of the widest line.
        document->setTextWidth(-1);
        const QSizeF ideal = document->size();
        return {static_cast<int>(std::ceil(document->idealWidth())) + 2 * XYOffsetX,
                static_cast<int>(std::ceil(ideal.height())) + 2 * XYOffsetY};
    }
    // Password masking and URL display text apply only to plain text, as in painting.
    if (IsPasswordCell(ACol, ARow))
        text = PasswordText(text, PasswordChar);
    if (URLShow() && IsURL(text))
        text = URLDisplayText(text, URLFull());
    if (AWordWrap) {
        // Wrapped text is measured at the column width less both offsets, at least 1 px.
        const int width = std::max(1, ColWidths(ACol) - 2 * XYOffsetX);
        const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
        return {bounds.width() + 2 * XYOffsetX, bounds.height() + 2 * XYOffsetY};
    }
    // Without Multilinecells the text counts as one line, so the height is one text line plus both
    // offsets.
    const QStringList lines = Multilinecells ? WithLineFeeds(text).split(QLatin1Char('\n')) : QStringList{text};
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return {widest + 2 * XYOffsetX, metrics.height() * static_cast<int>(lines.size()) + 2 * XYOffsetY};
}

// ---- the whole grid

void TExtStringGrid::Paint()
{
    // On the first paint the soft border filter is installed. The paint already under way does not
    // pass through it, so another update is requested for a paint that does.
    if (!softBorderFilter_) {
        softBorderFilter_ = new SoftBorderFilter(this);
        installEventFilter(softBorderFilter_);
        update();
    }
    // Resets the pen before the base pass, and puts back black at the end for later drawing.
    Canvas.Pen = {clBlack, 1};
    TBaseGrid::Paint();
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    if (EditorMode()) {
        const TRect cell = CellRect(Col(), Row());
        if (!cell.IsEmpty()) {
            // While editing, a one-pixel frame is drawn round the cell, in the grid line colour,
            // or in the grid colour when there are no lines.
            const bool noLines = GridLineWidth() < 1 || !(Options() & (goHorzLine | goVertLine));
            DrawPixelFrame(*painter, ToQColor(noLines ? Color() : GridLineColor()), Inflated(cell, 1).ToQRect());
        }
    }
    if (columnGuideX_ >= 0) {
        const int lastRow = RowCount() - 1;
        const TRect last = CellRect(0, lastRow);
        // The column move guide runs from the top to the bottom of the last row, but not past the
        // viewport; if the last row's rectangle is empty, it runs to the viewport's bottom.
        const int bottom = last.IsEmpty() ? viewport()->height() : std::min(viewport()->height(), last.Bottom);
        PaintColumnMoveGuide(Canvas, columnGuideX_, 0, bottom);
    }
    Canvas.Pen.Color = clBlack;
}

void TExtStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // With columns hidden, the last display columns have no column behind
    // them: they show as the grid's background.
    if (RealColIndex(ACol) >= ColCount()) {
        Canvas.Brush = {Color(), bsSolid};
        Canvas.Pen = {Color(), 1};
        Canvas.FillRect(ARect);
        return;
    }
    TBaseGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TExtStringGrid::ShowColumnMoveGuide(int X)
{
    // Paint draws the guide at X while it is 0 or more.
    columnGuideX_ = X;
    viewport()->update();
}

void TExtStringGrid::HideColumnMoveGuide()
{
    // -1 stops Paint drawing the guide.
    columnGuideX_ = -1;
    viewport()->update();
}

bool TExtStringGrid::SoftBorderShown() const
{
    // The soft border is drawn only for the soft and Qel looks, with a frame and not flat.
    return (Look() == glSoft || Look() == glQel) && frameShape() != QFrame::NoFrame && !Flat();
}

void TExtStringGrid::PaintNonClient()
{
    // Skipped while updates are held (UpdateCount above 0).
    if (!SoftBorderShown() || UpdateCount() > 0)
        return;
    QPainter painter(this);
    TCanvas canvas(&painter);
    const QWidget* parent = parentWidget();
    // The parent's window colour, with the alpha byte masked off; without a parent, clBtnFace is
    // used.
    const TColor parentColor = parent ? static_cast<TColor>(parent->palette().color(QPalette::Window).rgb() & 0xFFFFFF)
                                      : clBtnFace;
    // The palette's colour as 0x00BBGGRR.
    const TColor bgr = ((parentColor & 0xFF) << 16) | (parentColor & 0xFF00) | ((parentColor >> 16) & 0xFF);
    PaintSoftBorder(canvas, TRect::FromQRect(rect()), bgr);
}

void TExtStringGrid::SetPressedCellButton(int ACol, int ARow)
{
    // Repaints the cell that was pressed and the one now pressed; a negative column clears the
    // pressed button without repainting a new cell.
    const TPoint before = pressedButton_;
    pressedButton_ = {ACol, ARow};
    if (before.X >= 0)
        RepaintCell(before.X, before.Y);
    if (ACol >= 0)
        RepaintCell(ACol, ARow);
}
