// The small drawings of grid cells: check boxes, radio buttons, node buttons
// and tree lines, fixed-cell relief, selection frame, sort marker, buttons,
// progress bars, comment marks and rotated text.
#include "grid/cellpaint.h"

#include "grid/extutil.h"
#include "grid/extxpvs.h"
#include "platform/themes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The four bitmaps of a bitmap style, in the order checked enabled, checked
// disabled, unchecked enabled, unchecked disabled.
struct StyleBitmaps {
    TControlStyle style;
    const char* check[4];
    const char* radio[4];
};
// Only csWinXP and csQel have rows here, so the bitmap name lookups return an empty QString for
// every other style.
constexpr StyleBitmaps kStyleBitmaps[] = {
    {csWinXP, {"ESGCHK05", "ESGCHK07", "ESGCHK06", "ESGCHK08"}, {"ESGRAD05", "ESGRAD07", "ESGRAD06", "ESGRAD08"}},
    {csQel, {"ESGCHK01", "ESGCHK03", "ESGCHK02", "ESGCHK04"}, {"ESGRAD01", "ESGRAD03", "ESGRAD02", "ESGRAD04"}},
};

// Gives the slot order of StyleBitmaps: checked enabled 0, checked disabled 1, unchecked enabled
// 2, unchecked disabled 3. For On false and Enabled false the sum is 2 + 1 = 3.
int BitmapSlot(bool On, bool Enabled)
{
    return (On ? 0 : 2) + (Enabled ? 0 : 1);
}

// Centres a W by H rectangle in R; odd slack is split with the extra pixel on the right and
// bottom. For R 0..20 and W 13, left is 3 and right 16. If W is wider than R, left falls before
// R.Left, e.g. (10 - 13) / 2 gives -1.
TRect Centred(const TRect& R, int W, int H)
{
    const int left = R.Left + (R.Width() - W) / 2;
    const int top = R.Top + (R.Height() - H) / 2;
    return {left, top, left + W, top + H};
}

// Builds a rectangle from an origin and a size, with Right = X + W and Bottom = Y + H.
TRect Sized(int X, int Y, int W, int H)
{
    return {X, Y, X + W, Y + H};
}

void Line(QPainter* painter, TColor color, int x1, int y1, int x2, int y2)
{
    DrawPixelLine(*painter, ToQColor(color), x1, y1, x2, y2);
}

// A glyph drawn transparent (its corner pixel's colour lets the cell show).
void DrawGlyph(TCanvas& Canvas, const QImage& Image, int X, int Y)
{
    // A null image, such as an absent glyph or a resource that did not load, draws nothing.
    if (!Image.isNull())
        DrawTransparentBitmap(Canvas, Image, clNone, Sized(X, Y, Image.width(), Image.height()));
}

// Draws nothing when themed drawing is off or the "button" theme class cannot be opened; there is
// no fallback, so the cell shows no box at all. The theme handle is opened and closed on every
// call.
void DrawThemed(TCanvas& Canvas, const TRect& R, int Part, int State, QWidget* Window)
{
    if (!ThemedDrawing())
        return;
    HTHEME theme = OpenThemeData(Window, "button");
    if (!theme)
        return;
    DrawThemeBackground(theme, Canvas, Part, State, R, nullptr);
    CloseThemeData(theme);
}

// The drawn check box: a bevelled face with a two-stroke tick.
void DrawPelmoraCheck(QPainter* painter, const TRect& box, bool Checked, bool Enabled, TColor TickColor)
{
    // A disabled box gets a shadow-coloured face. Highlight goes on the top and left edges and
    // shadow on the bottom and right. Those edges sit at Right - 1 and Bottom - 1 so they stay
    // inside the box.
    painter->fillRect(box.ToQRect(), ToQColor(Enabled ? clBtnFace : clBtnShadow));
    Line(painter, clBtnHighlight, box.Left, box.Top, box.Right - 1, box.Top);
    Line(painter, clBtnHighlight, box.Left, box.Top, box.Left, box.Bottom - 1);
    Line(painter, clBtnShadow, box.Left, box.Bottom - 1, box.Right - 1, box.Bottom - 1);
    Line(painter, clBtnShadow, box.Right - 1, box.Top, box.Right - 1, box.Bottom - 1);
    if (!Checked)
        return;
    // The tick uses a 2 px pen. A disabled box always ticks in gray, whatever TickColor is.
    QPen pen(ToQColor(Enabled ? TickColor : clGray));
    pen.setWidth(2);
    painter->setPen(pen);
    const int w = box.Width();
    const int h = box.Height();
    // The tick's points scale with the box. For a 13 by 13 box at 0,0: start is (3,6), the corner
    // is (5,8) since 26/5 is 5 and 39/4 - 1 is 8, and the end is (10,3).
    const QPoint start(box.Left + w / 4, box.Top + h / 2);
    const QPoint corner(box.Left + w * 2 / 5, box.Top + h * 3 / 4 - 1);
    const QPoint end(box.Right - w / 4, box.Top + h / 4);
    painter->drawLine(start, corner);
    painter->drawLine(corner, end);
}

void DrawPelmoraRadio(QPainter* painter, const TRect& box, bool On, bool Enabled, TColor DotColor)
{
    // Antialiasing stays on the painter after this returns; PaintRadioButton's save and restore
    // keep it from reaching later drawing.
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on pixel centres inside the box instead of
    // letting it straddle the edge.
    const QRectF circle = QRectF(box.ToQRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(ToQColor(clBtnShadow));
    painter->setBrush(ToQColor(Enabled ? clBtnFace : clBtnShadow));
    painter->drawEllipse(circle);
    if (On) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ToQColor(Enabled ? DotColor : clGray));
        // The dot's radius is a quarter of the circle's width, so it spans half the circle. A 13
        // px box gives a circle 12 wide and a radius of 3.
        painter->drawEllipse(circle.center(), circle.width() / 4, circle.height() / 4);
    }
}

// A null glyph pointer becomes a null image, which DrawGlyph then skips.
QImage GlyphImage(const TBitmap* Glyph)
{
    return Glyph ? Glyph->Image : QImage();
}

} // namespace

// Finds the row for Style and picks the slot from Checked and Enabled. A style with no row yields
// an empty name.
QString CheckBoxBitmapName(TControlStyle Style, bool Checked, bool Enabled)
{
    for (const StyleBitmaps& entry : kStyleBitmaps)
        if (entry.style == Style)
            return QString::fromLatin1(entry.check[BitmapSlot(Checked, Enabled)]);
    return {};
}

QString RadioBitmapName(TControlStyle Style, bool On, bool Enabled)
{
    for (const StyleBitmaps& entry : kStyleBitmaps)
        if (entry.style == Style)
            return QString::fromLatin1(entry.radio[BitmapSlot(On, Enabled)]);
    return {};
}

// The save and restore wrap every branch, so pen, brush and render hints set by a style never
// reach the caller. Only the frame, Pelmora and theme styles use the centred CheckSize box. The
// bitmap and glyph styles draw at R's top-left corner at the image's own size. A style not listed
// here draws nothing.
void PaintCheckBox(TCanvas& Canvas, const TRect& R, bool Checked, bool Enabled, const TControlPaintLook& Look)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    const TRect box = Centred(R, Look.CheckSize, Look.CheckSize);
    switch (Look.Style) {
    case csClassic:
    case csFlat:
        // The flags combine a check button with checked, inactive and flat bits as the arguments
        // ask.
        DrawFrameControl(Canvas, box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | (Checked ? DFCS_CHECKED : 0u) | (Enabled ? 0u : DFCS_INACTIVE)
                             | (Look.Style == csFlat ? DFCS_FLAT : 0u));
        break;
    case csWinXP:
    case csQel:
        DrawGlyph(Canvas, BitmapResource(CheckBoxBitmapName(Look.Style, Checked, Enabled)), R.Left, R.Top);
        break;
    case csPelmora:
        DrawPelmoraCheck(painter, box, Checked, Enabled, Look.Color);
        break;
    case csGlyph:
        DrawGlyph(Canvas, GlyphImage(Checked ? Look.CheckedGlyph : Look.UnCheckedGlyph), R.Left, R.Top);
        break;
    case csTheme:
        DrawThemed(Canvas, box, BP_CHECKBOX,
                   Checked ? (Enabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED)
                           : (Enabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED),
                   Look.Window);
        break;
    }
    painter->restore();
}

// Unlike PaintCheckBox, this takes the button's top-left corner; the box is a RadioSize square
// from X,Y. The bitmap styles draw into that box, not at the image's own size.
void PaintRadioButton(TCanvas& Canvas, int X, int Y, bool On, bool Enabled, const TControlPaintLook& Look)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    const TRect box = Sized(X, Y, Look.RadioSize, Look.RadioSize);
    switch (Look.Style) {
    case csClassic:
    case csFlat:
        DrawFrameControl(Canvas, box, DFC_BUTTON,
                         DFCS_BUTTONRADIO | (On ? DFCS_CHECKED : 0u) | (Enabled ? 0u : DFCS_INACTIVE)
                             | (Look.Style == csFlat ? DFCS_FLAT : 0u));
        break;
    case csWinXP:
    case csQel: {
        const QImage image = BitmapResource(RadioBitmapName(Look.Style, On, Enabled));
        if (!image.isNull())
            DrawTransparentBitmap(Canvas, image, clNone, box);
        break;
    }
    case csPelmora:
        DrawPelmoraRadio(painter, box, On, Enabled, Look.Color);
        break;
    case csGlyph:
        DrawGlyph(Canvas, GlyphImage(On ? Look.RadioOnGlyph : Look.RadioOffGlyph), X, Y);
        break;
    case csTheme:
        DrawThemed(Canvas, box, BP_RADIOBUTTON,
                   On ? (Enabled ? RBS_CHECKEDNORMAL : RBS_CHECKEDDISABLED)
                      : (Enabled ? RBS_UNCHECKEDNORMAL : RBS_UNCHECKEDDISABLED),
                   Look.Window);
        break;
    }
    painter->restore();
}

// A non-negative Index wins. Otherwise the cell text's position among Options is used, which is
// the first match when an option repeats and -1 when none matches. With -1, PaintRadioGroup turns
// no button on.
int RadioSelection(const QStringList& Options, int Index, const QString& CellText)
{
    return Index >= 0 ? Index : static_cast<int>(Options.indexOf(CellText));
}

void PaintRadioGroup(TCanvas& Canvas, const TRect& R, const QStringList& Options, int Selected, bool Horizontal,
                     bool Enabled, const TControlPaintLook& Look)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    // A clear brush makes TextOut leave the cell background under the labels. The old brush style
    // is put back after the loop.
    const TBrushStyle brush = Canvas.Brush.Style;
    Canvas.Brush.Style = bsClear;
    // The height of a sample with both an ascender and a descender serves as the label height.
    const int textHeight = Canvas.TextHeight(QStringLiteral("gh"));
    int before = 0;
    for (int i = 0; i < Options.size(); ++i) {
        int x = R.Left + 2;
        int y = R.Top + 2;
        if (Horizontal) {
            // Each horizontal button sits after 16 px per earlier button plus the widths of all
            // earlier labels. For labels 30 and 40 wide, x is L+2, then L+48, then L+104. before
            // is added only after x is worked out.
            x = R.Left + before + 16 * i + 2;
            before += Canvas.TextWidth(Options[i]);
        } else {
            // Vertical rows step by the larger of 16 px and the label height.
            y = R.Top + i * std::max(16, textHeight) + 2;
        }
        PaintRadioButton(Canvas, x, y, i == Selected, Enabled, Look);
        const int textX = Horizontal ? x + 16 : R.Left + 20;
        // Centres the label on the button; this goes negative when the text is taller than
        // RadioSize.
        const int textY = y + (Look.RadioSize - textHeight) / 2;
        painter->save();
        // Clipping to the cell keeps long labels inside it. The save and restore confine the clip
        // to this one label.
        painter->setClipRect(R.ToQRect(), Qt::IntersectClip);
        Canvas.TextOut(textX, textY, Options[i]);
        painter->restore();
    }
    Canvas.Brush.Style = brush;
}

// Flat nodes draw only the plain square. 3D nodes first fill the whole cell with a white and gray
// bevel, then draw the square. Leaf nodes draw a bitmap. Glyph nodes need both glyphs and fall
// back to the square when either is empty. The 9 px button sits 4 px from the left edge and is
// centred vertically.
void PaintNodeButton(TCanvas& Canvas, const TRect& R, bool Collapsed, const TCellNode& Node, TColor CellColor)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    constexpr int kButton = 9;
    const int x = R.Left + 4;
    const int y = R.Top + (R.Height() - kButton) / 2;
    bool square = Node.NodeType() == cnFlat;
    switch (Node.NodeType()) {
    case cnFlat: break;
    case cn3D: {
        painter->fillRect(R.ToQRect(), ToQColor(Node.Color));
        Line(painter, clWhite, R.Left, R.Top, R.Right - 1, R.Top);
        Line(painter, clWhite, R.Left, R.Top, R.Left, R.Bottom - 1);
        Line(painter, clGray, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
        Line(painter, clGray, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
        square = true;
        break;
    }
    case cnLeaf:
        // CellColor is passed as the transparent colour, so the leaf bitmap's background takes the
        // cell's colour.
        DrawTransparentBitmap(Canvas, BitmapResource(Collapsed ? QStringLiteral("ESGLEAFCLOSE") : QStringLiteral("ESGLEAFOPEN")),
                              CellColor, Sized(x, y, kButton, kButton));
        break;
    case cnGlyph:
        if (!Node.ExpandGlyph().GetEmpty() && !Node.ContractGlyph().GetEmpty()) {
            // A collapsed node shows the expand glyph. The glyph is centred by its own height, not
            // by kButton.
            const QImage& glyph = Collapsed ? Node.ExpandGlyph().Image : Node.ContractGlyph().Image;
            DrawTransparentBitmap(Canvas, glyph, CellColor,
                                  Sized(x, R.Top + (R.Height() - glyph.height()) / 2, glyph.width(), glyph.height()));
        } else {
            square = true;
        }
        break;
    }
    if (square) {
        // The square is filled, framed and given a minus from x+2 to x+6 through the middle at
        // offset 4. A collapsed node adds the vertical bar, which turns the minus into a plus.
        painter->fillRect(QRect(x, y, kButton, kButton), ToQColor(Node.Color));
        const QColor mark = ToQColor(Node.NodeColor);
        DrawPixelFrame(*painter, mark, QRect(x, y, kButton, kButton));
        const int mid = kButton / 2;
        DrawPixelLine(*painter, mark, x + 2, y + mid, x + kButton - 3, y + mid);
        if (Collapsed)
            DrawPixelLine(*painter, mark, x + mid, y + 2, x + mid, y + kButton - 3);
    }
    painter->restore();
}

// A Position of 0 or less draws nothing. An 8 px connector runs from R.Left - 8 to R.Left at
// mid-height. With Position 1 the vertical line stops at the middle to form a corner; any larger
// value carries it 4 px past the bottom.
void PaintTreeLines(TCanvas& Canvas, const TRect& R, int Position)
{
    QPainter* painter = Canvas.Painter();
    if (!painter || Position <= 0)
        return;
    painter->save();
    const int x = R.Left - 8;
    const int mid = R.Top + R.Height() / 2;
    Line(painter, clSilver, x, mid, R.Left, mid);
    Line(painter, clSilver, x, R.Top, x, Position == 1 ? mid : R.Bottom + 4);
    painter->restore();
}

// Ten bands run from silver at the top to white at the bottom. The integer band bounds cover R
// exactly, with heights that differ by at most one pixel.
void PaintQelGradient(TCanvas& Canvas, const TRect& R)
{
    QPainter* painter = Canvas.Painter();
    if (!painter || R.IsEmpty())
        return;
    constexpr int kBands = 10;
    const QColor from = ToQColor(clSilver);
    const QColor to = ToQColor(clWhite);
    for (int i = 0; i < kBands; ++i) {
        const int top = R.Top + R.Height() * i / kBands;
        const int bottom = R.Top + R.Height() * (i + 1) / kBands;
        // Dividing by kBands - 1 makes band 0 exactly the start colour and band 9 exactly white.
        const auto mix = [&](int a, int b) { return a + (b - a) * i / (kBands - 1); };
        const QColor band(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
        painter->fillRect(QRect(R.Left, top, R.Width(), bottom - top), band);
    }
}

void PaintClassicRelief(TCanvas& Canvas, const TRect& R)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    TRect edge = R;
    // DrawEdge gets a copy, so whatever it does to its rectangle leaves R intact for the two black
    // lines. Those lines deepen the right and bottom shadow.
    DrawEdge(Canvas, edge, EDGE_RAISED, BF_RECT);
    Line(painter, clBlack, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
    Line(painter, clBlack, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
    painter->restore();
}

void PaintQelRelief(TCanvas& Canvas, const TRect& R)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    DrawPixelFrame(*painter, ToQColor(clWhite), R.ToQRect());
}

// In 3D mode, HorzLines adds a gray bottom line and VertLines adds a gray and white pair on the
// left. Otherwise LineColor always goes on the right and bottom, whatever HorzLines and VertLines
// say.
void PaintSoftRelief(TCanvas& Canvas, const TRect& R, bool ThreeD, bool HorzLines, bool VertLines, TColor LineColor)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    if (ThreeD) {
        if (HorzLines)
            Line(painter, clGray, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
        if (VertLines) {
            Line(painter, clGray, R.Left, R.Top, R.Left, R.Bottom - 1);
            Line(painter, clWhite, R.Left + 1, R.Top, R.Left + 1, R.Bottom - 1);
        }
    } else {
        Line(painter, LineColor, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
        Line(painter, LineColor, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
    }
    painter->restore();
}

// Each requested side is a 2 px band inside R. Adjacent bands overlap at the corners.
void PaintSelectionFrame(TCanvas& Canvas, const TRect& R, TFrameSides Sides, TColor Color)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    const QColor color = ToQColor(Color);
    if (Sides.Left)
        painter->fillRect(QRect(R.Left, R.Top, 2, R.Height()), color);
    if (Sides.Top)
        painter->fillRect(QRect(R.Left, R.Top, R.Width(), 2), color);
    if (Sides.Right)
        painter->fillRect(QRect(R.Right - 2, R.Top, 2, R.Height()), color);
    if (Sides.Bottom)
        painter->fillRect(QRect(R.Left, R.Bottom - 2, R.Width(), 2), color);
}

// A 4 by 4 square filling R's bottom-right corner.
void PaintSelectionResizer(TCanvas& Canvas, const TRect& R, TColor Color)
{
    if (QPainter* painter = Canvas.Painter())
        painter->fillRect(QRect(R.Right - 4, R.Bottom - 4, 4, 4), ToQColor(Color));
}

void PaintSortMarker(TCanvas& Canvas, const TRect& R, bool Descending, const TBitmap* UpGlyph,
                     const TBitmap* DownGlyph)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    // A non-empty glyph for the direction is drawn 2 px from the right edge and centred
    // vertically, and the drawn arrow is skipped.
    const TBitmap* glyph = Descending ? DownGlyph : UpGlyph;
    if (glyph && !glyph->GetEmpty()) {
        DrawTransparentBitmap(Canvas, glyph->Image, clNone,
                              Sized(R.Right - 2 - glyph->GetWidth(), R.Top + (R.Height() - glyph->GetHeight()) / 2,
                                    glyph->GetWidth(), glyph->GetHeight()));
        return;
    }
    painter->save();
    // The fallback arrow lies in an 8 px span 12 to 4 px from the right edge and is 7 px tall. For
    // R.Right 100 that gives left 88, right 96 and mid 92. Gray and white strokes give it an
    // engraved look, pointing down when Descending.
    const int left = R.Right - 12;
    const int right = R.Right - 4;
    const int mid = (left + right) / 2;
    const int top = R.Top + (R.Height() - 7) / 2;
    const int bottom = top + 6;
    if (Descending) {
        Line(painter, clGray, left, top, right, top);
        Line(painter, clGray, left, top, mid, bottom);
        Line(painter, clWhite, right, top, mid, bottom);
    } else {
        Line(painter, clGray, mid, top, left, bottom);
        Line(painter, clWhite, mid, top, right, bottom);
        Line(painter, clWhite, left, bottom, right, bottom);
    }
    painter->restore();
}

void PaintSortIndex(TCanvas& Canvas, const TRect& R, bool Descending, int Index, TColor Color)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    // The 6 by 4 filled triangle sits 2 px from the right edge. The 6-point number is drawn left
    // of it, in a box that ends exactly at the triangle's left point.
    const int left = R.Right - 8;
    const int right = R.Right - 2;
    const int mid = (left + right) / 2;
    const int top = R.Top + (R.Height() - 4) / 2;
    QPolygon triangle;
    if (Descending)
        triangle << QPoint(left, top) << QPoint(right, top) << QPoint(mid, top + 3);
    else
        triangle << QPoint(mid, top) << QPoint(left, top + 3) << QPoint(right, top + 3);
    painter->setPen(ToQColor(Color));
    painter->setBrush(ToQColor(Color));
    painter->drawPolygon(triangle);
    QFont font = painter->font();
    font.setPointSize(6);
    painter->setFont(font);
    const QString number = QString::number(Index);
    const int width = QFontMetrics(font).horizontalAdvance(number);
    painter->drawText(QRect(left - width - 1, R.Top, width + 1, R.Height()), Qt::AlignVCenter | Qt::AlignLeft,
                      number);
    painter->restore();
}

void PaintCellButton(TCanvas& Canvas, const TRect& R, bool Pressed, bool Flat, const TBitmap* Glyph,
                     const QString& Caption)
{
    QPainter* painter = Canvas.Painter();
    if (!painter || R.IsEmpty())
        return;
    painter->save();
    DrawFrameControl(Canvas, R, DFC_BUTTON, DFCS_BUTTONPUSH | (Pressed ? DFCS_PUSHED : 0u) | (Flat ? DFCS_FLAT : 0u));
    const int shift = Pressed ? 1 : 0;
    int textLeft = R.Left;
    if (Glyph && !Glyph->GetEmpty()) {
        // Without a caption the glyph is centred. With one, the glyph sits 4 px in and the caption
        // is centred in the space to its right. A pressed button moves glyph and text 1 px down
        // and right.
        const int gx = Caption.isEmpty() ? R.Left + (R.Width() - Glyph->GetWidth()) / 2 : R.Left + 4;
        DrawTransparentBitmap(Canvas, Glyph->Image, clNone,
                              Sized(gx + shift, R.Top + (R.Height() - Glyph->GetHeight()) / 2 + shift,
                                    Glyph->GetWidth(), Glyph->GetHeight()));
        textLeft = gx + Glyph->GetWidth();
    }
    if (!Caption.isEmpty()) {
        painter->setFont(Canvas.Font.ToQFont(painter->font()));
        painter->setPen(ToQColor(clBtnText));
        painter->drawText(QRect(textLeft + shift, R.Top + shift, R.Right - textLeft, R.Height()), Qt::AlignCenter,
                          Caption);
    }
    painter->restore();
}

void PaintProgress(TCanvas& Canvas, const TRect& R, int Percent, const QString& Text, TColor Fill, TColor Rest,
                   TColor FillText, TColor RestText)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    // The bar uses R shrunk by 2 px on each side; the two frames drawn at the end fill that
    // margin.
    const QRect inner = TRect{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2}.ToQRect();
    if (inner.isEmpty())
        return;
    painter->save();
    // A value outside 0..100 draws as its nearest bound. The product is
    // worked out in 64 bits: a cell may be wider than a share of 32 bits.
    const int filled = static_cast<int>(std::int64_t{inner.width()} * std::clamp(Percent, 0, 100) / 100);
    const QRect fillPart(inner.left(), inner.top(), filled, inner.height());
    const QRect restPart(inner.left() + filled, inner.top(), inner.width() - filled, inner.height());
    const QColor fill = ToQColor(Fill);
    const QColor rest = ToQColor(Rest);
    painter->fillRect(fillPart, fill);
    painter->fillRect(restPart, rest);
    const auto inverse = [](const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); };
    painter->setFont(Canvas.Font.ToQFont(painter->font()));
    // The shown text is Text plus a percent sign; Percent itself only sets the fill width. For an
    // inner width of 200 and Percent 37, filled is 74.
    const QString shown = Text + QLatin1Char('%');
    // The text is drawn twice, each time clipped to one part, so a label that crosses the boundary
    // takes each part's own colour. clNone means the inverse of that part's background, e.g. a
    // fill of (0,0,128) gives text of (255,255,127). setClipRect here replaces any clip the caller
    // had.
    painter->setClipRect(fillPart);
    painter->setPen(FillText == clNone ? inverse(fill) : ToQColor(FillText));
    painter->drawText(inner, Qt::AlignCenter, shown);
    painter->setClipRect(restPart);
    painter->setPen(RestText == clNone ? inverse(rest) : ToQColor(RestText));
    painter->drawText(inner, Qt::AlignCenter, shown);
    painter->setClipping(false);
    DrawPixelFrame(*painter, ToQColor(clGray), inner.adjusted(-1, -1, 1, 1));
    DrawPixelFrame(*painter, ToQColor(clWhite), inner.adjusted(-2, -2, 2, 2));
    painter->restore();
}

void PaintCommentMark(TCanvas& Canvas, const TRect& R, TColor Color)
{
    QPainter* painter = Canvas.Painter();
    if (!painter || Color == clNone)
        return;
    painter->save();
    QPolygon triangle;
    // The filled triangle marks the top-right corner: 5 px along the top edge and 6 px down the
    // right side, both 2 px in from the edge.
    triangle << QPoint(R.Right - 7, R.Top) << QPoint(R.Right - 2, R.Top) << QPoint(R.Right - 2, R.Top + 6);
    painter->setPen(ToQColor(Color));
    painter->setBrush(ToQColor(Color));
    painter->drawPolygon(triangle);
    painter->restore();
}

void PaintRotatedText(TCanvas& Canvas, const TRect& R, const QString& Text, int Angle)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    painter->setClipRect(R.ToQRect(), Qt::IntersectClip);
    painter->setFont(Canvas.Font.ToQFont(painter->font()));
    painter->setPen(ToQColor(Canvas.Font.Color));
    const QFontMetrics metrics(painter->font());
    const int w = metrics.horizontalAdvance(Text);
    const int h = metrics.height();
    // Text is rotated about R's centre. Negating Angle turns a positive angle counter-clockwise on
    // screen, since Qt's y axis points down. The text box is centred on that origin.
    painter->translate(R.Left + R.Width() / 2.0, R.Top + R.Height() / 2.0);
    painter->rotate(-Angle);
    painter->drawText(QRect(-w / 2, -h / 2, w + 1, h), Qt::AlignCenter, Text);
    painter->restore();
}

QSize RotatedTextSize(const QFont& Font, const QString& Text, int Angle)
{
    const QFontMetrics metrics(Font);
    const double x = metrics.horizontalAdvance(Text);
    const double y = metrics.height();
    const double a = Angle * M_PI / 180.0;
    // Each side is the text's width and height projected through the angle, plus a 12 px margin.
    // At 0° the result is width+12 by height+12. At 90° the two are swapped.
    return {static_cast<int>(std::lround(std::fabs(x * std::cos(a) - y * std::sin(a)))) + 12,
            static_cast<int>(std::lround(std::fabs(x * std::sin(a) - y * std::cos(a)))) + 12};
}

void PaintSoftBorder(TCanvas& Canvas, const TRect& R, TColor ParentColor)
{
    QPainter* painter = Canvas.Painter();
    if (!painter || R.IsEmpty())
        return;
    // Draws a gray outer ring with a ring of the parent's colour just inside it.
    DrawPixelFrame(*painter, ToQColor(clGray), R.ToQRect());
    DrawPixelFrame(*painter, ToQColor(ParentColor), R.ToQRect().adjusted(1, 1, -1, -1));
}

void PaintColumnMoveGuide(TCanvas& Canvas, int X, int Top, int Bottom)
{
    QPainter* painter = Canvas.Painter();
    if (!painter)
        return;
    painter->save();
    // XOR composition means drawing the same line a second time restores the pixels, so repeating
    // the call with the same coordinates erases the guide.
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter->setPen(pen);
    painter->drawLine(X, Top, X, Bottom);
    painter->restore();
}

QString PasswordText(const QString& Text, QChar Mask)
{
    // Writes one Mask character per UTF-16 code unit of Text; empty text gives an empty string.
    return QString(Text.size(), Mask);
}

QString URLDisplayText(const QString& Text, bool Full)
{
    QString shown = Text;
    // Unless Full is set, the protocol is stripped from a copy, so the caller's Text is never
    // changed.
    if (!Full)
        StripURLProtocol(shown);
    return shown;
}
