#pragma once
// A drawing surface with the brush, pen and font that cell and panel
// painting set before each call, over a QPainter.
#include "platform/types.h"

#include <QFont>
#include <QString>

class QColor;
class QPainter;
class QRect;

// Lines and frames of whole logical pixels, filled as the rectangles of the
// pixels they cover: at any device pixel ratio a line takes exactly the
// device pixels of its logical pixels and meets the cells and lines beside
// it edge to edge. (A stroked line lies centred on the pixels' edge; at a
// ratio such as 1.25 or 1.5 it spills into its neighbours, whose own
// painting then covers it, and a grid loses its lines and bevels.)
//
// The pixels from (X1, Y1) to (X2, Y2), both included, along a row or a
// column; a slanted line is stroked one pixel wide.
void DrawPixelLine(QPainter& Painter, const QColor& Color, int X1, int Y1, int X2, int Y2);
// The ring of pixels just inside R.
void DrawPixelFrame(QPainter& Painter, const QColor& Color, const QRect& R);

enum TBrushStyle { bsSolid, bsClear };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TFont {
    QString Name;
    int Size = 8; // points
    TColor Color = clWindowText;
    TFontStyles Style = 0;

    QFont ToQFont(const QFont& base) const;
    static TFont FromQFont(const QFont& font);
};

class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(QPainter* painter) : painter_(painter) {}

    TBrush Brush;
    TPen Pen;
    TFont Font;

    QPainter* Painter() const { return painter_; }
    void SetPainter(QPainter* painter) { painter_ = painter; }

    // Fills with the brush, no outline.
    void FillRect(const TRect& rect);
    // Outline with the pen (when Pen.Width > 0), filled with the brush.
    void Rectangle(const TRect& rect);
    void MoveTo(int x, int y);
    // The pen's pixels from the pen position up to the point, the end
    // excluded, Pen.Width of them across.
    void LineTo(int x, int y);
    // Text with its top-left corner at (x, y), on the brush unless bsClear.
    void TextOut(int x, int y, const QString& text);
    // As TextOut, clipped to rect, which is filled with the brush first.
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // A dotted ring just inside rect: every other pixel.
    void DrawFocusRect(const TRect& rect);
    // Limits drawing to rect until the clip is removed.
    void SetClipRect(const TRect& rect);
    void RemoveClip();

private:
    void ApplyPen();
    void ApplyFont();

    QPainter* painter_ = nullptr;
    TPoint penPos_;
};
