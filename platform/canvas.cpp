/*
 * Paints lines, frames and rectangles as filled pixel rectangles rather than stroked paths, so
 * each one covers whole logical pixels; only slanted lines go through a QPainter pen. TCanvas
 * converts its brush, pen and font into Qt objects at each call, and every drawing method does
 * nothing when no painter is set. Band is the one shape helper beneath DrawPixelLine, the frame
 * fill and LineTo.
 */
#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// The band a pen Width pixels wide strokes along pixels A to B (both
// included) of one axis, at pixel C of the other, as a rectangle: Width
// pixels across from C - Width / 2; along, Width / 2 beyond each end with
// Caps (a frame's corners), else exactly A to B.
QRect Band(bool Horizontal, int A, int B, int C, int Width, bool Caps)
{
    if (A > B)
        std::swap(A, B);
    // Example: horizontal, A 10, B 20, C 5, Width 3, Caps. Then from is 9, to is 22 and across is
    // 4, giving pixels 9 to 21 along and 4 to 6 across. Without Caps the band runs from 10 to 20.
    const int from = Caps ? A - Width / 2 : A;
    const int to = Caps ? B - Width / 2 + Width : B + 1;
    const int across = C - Width / 2;
    return Horizontal ? QRect(from, across, to - from, Width) : QRect(across, from, Width, to - from);
}

// The four sides of the ring Width pixels thick whose middle runs along the
// pixels just inside R.
void FillFrame(QPainter& Painter, const QColor& Color, const QRect& R, int Width)
{
    if (R.width() <= 0 || R.height() <= 0 || Width <= 0)
        return;
    // right and bottom are the last pixels inside R, so a one-pixel frame of a 10 by 10 R at the
    // origin covers pixels 0 to 9 on each side.
    const int right = R.left() + R.width() - 1;
    const int bottom = R.top() + R.height() - 1;
    Painter.fillRect(Band(true, R.left(), right, R.top(), Width, true), Color);
    Painter.fillRect(Band(true, R.left(), right, bottom, Width, true), Color);
    Painter.fillRect(Band(false, R.top(), bottom, R.left(), Width, true), Color);
    Painter.fillRect(Band(false, R.top(), bottom, right, Width, true), Color);
}

} // namespace

void DrawPixelLine(QPainter& Painter, const QColor& Color, int X1, int Y1, int X2, int Y2)
{
    // Horizontal and vertical lines are filled one pixel wide, including a single point where both
    // coordinates match. Only slanted lines use the pen, inside save and restore so the caller's
    // pen is left unchanged.
    if (Y1 == Y2)
        Painter.fillRect(Band(true, X1, X2, Y1, 1, false), Color);
    else if (X1 == X2)
        Painter.fillRect(Band(false, Y1, Y2, X1, 1, false), Color);
    else {
        Painter.save();
        Painter.setPen(Color);
        Painter.drawLine(X1, Y1, X2, Y2);
        Painter.restore();
    }
}

void DrawPixelFrame(QPainter& Painter, const QColor& Color, const QRect& R)
{
    FillFrame(Painter, Color, R, 1);
}

QFont TFont::ToQFont(const QFont& base) const
{
    QFont font(base);
    if (!Name.isEmpty())
        font.setFamily(Name);
    if (Size > 0)
        font.setPointSize(Size);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}

TFont TFont::FromQFont(const QFont& font)
{
    TFont f;
    f.Name = font.family();
    // A font sized in pixels reports a pointSize of -1, so such a font comes back at 8 points.
    f.Size = font.pointSize() > 0 ? font.pointSize() : 8;
    f.Style = (font.bold() ? fsBold : 0u) | (font.italic() ? fsItalic : 0u) | (font.underline() ? fsUnderline : 0u)
              | (font.strikeOut() ? fsStrikeOut : 0u);
    return f;
}

void TCanvas::ApplyPen()
{
    // A width of zero or less draws no outline. FlatCap keeps a slanted stroke from reaching past
    // its end points.
    if (Pen.Width <= 0) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(Pen.Color));
    pen.setWidth(Pen.Width);
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
}

void TCanvas::ApplyFont()
{
    painter_->setFont(Font.ToQFont(painter_->font()));
    painter_->setPen(ToQColor(Font.Color));
}

void TCanvas::FillRect(const TRect& rect)
{
    if (!painter_ || Brush.Style == bsClear)
        return;
    painter_->fillRect(rect.ToQRect(), ToQColor(Brush.Color));
}

void TCanvas::Rectangle(const TRect& rect)
{
    if (!painter_)
        return;
    FillRect(rect);
    // The fill comes first so the frame lies on top. FillFrame draws nothing when Pen.Width is
    // zero or less.
    FillFrame(*painter_, ToQColor(Pen.Color), rect.ToQRect(), Pen.Width);
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    // The pen position moves to the end point even when nothing is drawn, so the next LineTo
    // starts from here.
    const TPoint from = std::exchange(penPos_, TPoint{x, y});
    if (!painter_ || Pen.Width <= 0)
        return;
    // Along a row or a column, the pixels from the lower coordinate up to
    // the higher, which is left out.
    const bool horizontal = from.Y == y && from.X != x;
    const bool vertical = from.X == x && from.Y != y;
    if (horizontal || vertical) {
        const int a = horizontal ? from.X : from.Y;
        const int b = horizontal ? x : y;
        // Example: from (0, 5) to (4, 5) at width 1, this fills pixels 0 to 3 of row 5. Going back
        // from (4, 5) to (0, 5) fills the same four pixels.
        painter_->fillRect(Band(horizontal, std::min(a, b), std::max(a, b) - 1, horizontal ? y : x, Pen.Width, false),
                           ToQColor(Pen.Color));
    } else if (from.X != x || from.Y != y) {
        ApplyPen();
        painter_->drawLine(from.X, from.Y, x, y);
    }
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (!painter_)
        return;
    ApplyFont();
    const QFontMetrics metrics(painter_->font());
    // The area is the text's own advance and line height, so the brush fills only the space behind
    // the text.
    const QRect area(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (Brush.Style != bsClear)
        painter_->fillRect(area, ToQColor(Brush.Color));
    painter_->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    if (!painter_)
        return;
    FillRect(rect);
    painter_->save();
    // IntersectClip narrows any clip already set, and restore puts the earlier clip back
    // afterwards.
    painter_->setClipRect(rect.ToQRect(), Qt::IntersectClip);
    ApplyFont();
    const QFontMetrics metrics(painter_->font());
    painter_->drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter_->restore();
}

int TCanvas::TextWidth(const QString& text) const
{
    const QFont font = painter_ ? Font.ToQFont(painter_->font()) : Font.ToQFont(QFont());
    return QFontMetrics(font).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& text) const
{
    (void)text;
    // The result is the font's line height, whatever the text.
    const QFont font = painter_ ? Font.ToQFont(painter_->font()) : Font.ToQFont(QFont());
    return QFontMetrics(font).height();
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    if (!painter_ || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // Every other pixel of the ring, counted along each side from its
    // corner, each pixel filled whole.
    const QColor color = ToQColor(clWindowText);
    // Right and Bottom are exclusive here, so the last pixel inside is one less. Dots start at
    // each side's first pixel: a rect from 0 to 5 gets dots at 0, 2 and 4.
    const int right = rect.Right - 1;
    const int bottom = rect.Bottom - 1;
    for (int x = rect.Left; x <= right; x += 2) {
        painter_->fillRect(QRect(x, rect.Top, 1, 1), color);
        painter_->fillRect(QRect(x, bottom, 1, 1), color);
    }
    for (int y = rect.Top; y <= bottom; y += 2) {
        painter_->fillRect(QRect(rect.Left, y, 1, 1), color);
        painter_->fillRect(QRect(right, y, 1, 1), color);
    }
}

void TCanvas::SetClipRect(const TRect& rect)
{
    if (painter_)
        painter_->setClipRect(rect.ToQRect());
}

void TCanvas::RemoveClip()
{
    if (painter_)
        painter_->setClipping(false);
}
