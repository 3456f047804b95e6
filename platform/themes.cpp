/*
 * Serves the theme library's calls from the Qt widget styles. LoadThemeLibrary gives a handle only
 * for "UXTHEME.DLL" in any letter case, and ThemeLibraryEntry gives the four entry functions by
 * name. A theme opened through them holds a QStyle and a lowercased class list until it is closed.
 * Drawing a theme part maps its class, part and state to a QStyle primitive and gives E_FAIL for
 * anything else, while SetThemesActive sets the flag that IsThemeActive reports. DrawEdge and
 * DrawFrameControl draw the classic bevels, check boxes, radio buttons and arrow buttons in the
 * system colours with the canvas's painter, and draw nothing when it has none.
 */
#include "platform/themes.h"

#include "platform/canvas.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <strings.h>

// A theme handle points to one of these; OpenTheme makes it and CloseTheme deletes it.
struct ThemeData {
    QStyle* style;
    QString classList;
};

namespace {

// Starts true, so IsThemeActive reports themes until SetThemesActive(false) is called.
bool themesActive = true;
// The only handle LoadThemeLibrary gives out and the only one ThemeLibraryEntry accepts. Nothing
// is loaded behind it.
constexpr ThemeLibraryHandle kLibraryHandle = 0x5A5A;

HTHEME OpenTheme(QWidget* window, const char* classList)
{
    // Without a window the application's style is used. A null class list gives a null theme.
    QStyle* style = window ? window->style() : QApplication::style();
    if (!style || !classList)
        return nullptr;
    // Lowercased so that "BUTTON" and "Button" both match the class tests of the drawing below.
    return new ThemeData{style, QString::fromLatin1(classList).toLower()};
}

HRESULT CloseTheme(HTHEME theme)
{
    delete theme;
    return S_OK;
}

bool ThemeActive()
{
    return themesActive;
}

// The four states of a button-like part (normal, hot, pressed, disabled) as
// the style's state flags.
QStyle::State ButtonState(int state)
{
    QStyle::State flags = QStyle::State_Raised;
    // Every state but 4 is enabled, so a state outside 1 to 4 draws as normal. State 2 adds the
    // hover flag and state 3 the pressed one.
    if (state != 4)
        flags |= QStyle::State_Enabled;
    if (state == 2)
        flags |= QStyle::State_MouseOver;
    if (state == 3)
        flags |= QStyle::State_Sunken;
    return flags;
}

// A bevelled button with an arrow in it.
void DrawArrowButton(QStyle* style, QPainter* painter, const QRect& rect, int state, QStyle::PrimitiveElement arrow)
{
    QStyleOption option;
    option.rect = rect;
    option.state = ButtonState(state);
    option.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, painter);
    // The arrow sits two pixels inside the bevel on each side.
    option.rect = rect.adjusted(2, 2, -2, -2);
    style->drawPrimitive(arrow, &option, painter);
}

HRESULT DrawThemeBackgroundOnStyle(HTHEME theme, TCanvas& canvas, int part, int state, const TRect& rect,
                                   const TRect* clip)
{
    QPainter* painter = canvas.Painter();
    if (!theme || !painter)
        return E_FAIL;
    // Saving first makes the clip, pen and palette changes end with the call. The clip narrows any
    // clip the painter already has.
    painter->save();
    if (clip)
        painter->setClipRect(clip->ToQRect(), Qt::IntersectClip);
    QStyle* style = theme->style;
    const QRect area = rect.ToQRect();
    HRESULT result = S_OK;
    if (theme->classList == "button" && (part == BP_CHECKBOX || part == BP_RADIOBUTTON)) {
        QStyleOptionButton option;
        option.rect = area;
        option.palette = QApplication::palette();
        // Check boxes and radio buttons have four states each for unchecked, checked and mixed,
        // and base folds each group onto 1 to 4. State 6 gives base 2 (hot) and checked; state 9
        // gives base 1 and mixed. Raised is dropped because indicators have no bevel.
        const int base = (state - 1) % 4 + 1;
        option.state = ButtonState(base) & ~QStyle::State_Raised;
        option.state |= state >= 9 ? QStyle::State_NoChange : state >= 5 ? QStyle::State_On : QStyle::State_Off;
        // A disabled part takes the palette's disabled colours, as a
        // disabled widget's own drawing would.
        if (!(option.state & QStyle::State_Enabled))
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        style->drawPrimitive(part == BP_CHECKBOX ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                             &option, painter);
    } else if (theme->classList == "button" && part == BP_PUSHBUTTON) {
        QStyleOptionButton option;
        option.rect = area;
        option.palette = QApplication::palette();
        // The defaulted state draws as the normal one, with the style's default-button feature
        // added.
        option.state = ButtonState(state == PBS_DEFAULTED ? PBS_NORMAL : state);
        if (state == PBS_DEFAULTED)
            option.features |= QStyleOptionButton::DefaultButton;
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, painter);
    } else if (theme->classList == "combobox" && part == CP_DROPDOWNBUTTON) {
        DrawArrowButton(style, painter, area, state, QStyle::PE_IndicatorArrowDown);
    } else if (theme->classList == "spin" && part >= SPNP_UP && part <= SPNP_DOWNHORZ) {
        static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                          QStyle::PE_IndicatorArrowRight,
                                                          QStyle::PE_IndicatorArrowLeft};
        // part - 1 indexes the table, so the table's order follows the spin part numbers from
        // SPNP_UP on.
        DrawArrowButton(style, painter, area, state, arrows[part - 1]);
    } else {
        // Other classes and parts draw nothing. The painter is still restored below.
        result = E_FAIL;
    }
    painter->restore();
    return result;
}

struct Entry {
    const char* name;
    void* address;
};

// Each function is first cast to its entry's procedure type. A caller that casts the address back
// to that type therefore calls it with the right signature.
const Entry kEntries[] = {
    {"OpenThemeData", reinterpret_cast<void*>(static_cast<OpenThemeDataProc>(OpenTheme))},
    {"CloseThemeData", reinterpret_cast<void*>(static_cast<CloseThemeDataProc>(CloseTheme))},
    {"DrawThemeBackground", reinterpret_cast<void*>(static_cast<DrawThemeBackgroundProc>(DrawThemeBackgroundOnStyle))},
    {"IsThemeActive", reinterpret_cast<void*>(static_cast<IsThemeActiveProc>(ThemeActive))},
};

void Line(QPainter* painter, TColor color, int x1, int y1, int x2, int y2)
{
    DrawPixelLine(*painter, ToQColor(color), x1, y1, x2, y2);
}

// One ring of a classic edge: top-left in one colour, bottom-right in another.
void Ring(QPainter* painter, const TRect& r, TColor topLeft, TColor bottomRight, unsigned sides)
{
    // Right and Bottom lie just outside the rectangle. For (0, 0, 10, 10) the left line runs down
    // x 0 from y 0 to 9, and the bottom line runs along y 9.
    if (sides & BF_LEFT)
        Line(painter, topLeft, r.Left, r.Top, r.Left, r.Bottom - 1);
    if (sides & BF_TOP)
        Line(painter, topLeft, r.Left, r.Top, r.Right - 1, r.Top);
    if (sides & BF_RIGHT)
        Line(painter, bottomRight, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
    if (sides & BF_BOTTOM)
        Line(painter, bottomRight, r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
}

TRect Shrunk(const TRect& r, int by)
{
    return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}

void DrawCheckMark(QPainter* painter, const TRect& box, TColor color)
{
    QPen pen(ToQColor(color));
    pen.setWidth(2);
    painter->setPen(pen);
    // For a 16 by 16 box at the origin, the strokes run from (4, 8) to (6, 11) and on to (12, 4).
    const int x = box.Left + box.Width() / 4;
    const int y = box.Top + box.Height() / 2;
    painter->drawLine(x, y, x + box.Width() / 6, y + box.Height() / 5);
    painter->drawLine(x + box.Width() / 6, y + box.Height() / 5, box.Right - box.Width() / 4, box.Top + box.Height() / 4);
}

void DrawArrow(QPainter* painter, const TRect& r, unsigned direction, TColor color)
{
    const int cx = r.Left + r.Width() / 2;
    const int cy = r.Top + r.Height() / 2;
    // The arrow's half-width is a quarter of the shorter side, at least 2. Any direction not named
    // here, DFCS_SCROLLDOWN among them, points down.
    const int s = std::max(2, std::min(r.Width(), r.Height()) / 4);
    QPolygon arrow;
    switch (direction) {
    case DFCS_SCROLLUP: arrow << QPoint(cx - s, cy + s / 2) << QPoint(cx + s, cy + s / 2) << QPoint(cx, cy - s / 2 - 1); break;
    case DFCS_SCROLLLEFT: arrow << QPoint(cx + s / 2, cy - s) << QPoint(cx + s / 2, cy + s) << QPoint(cx - s / 2 - 1, cy); break;
    case DFCS_SCROLLRIGHT: arrow << QPoint(cx - s / 2, cy - s) << QPoint(cx - s / 2, cy + s) << QPoint(cx + s / 2 + 1, cy); break;
    default: arrow << QPoint(cx - s, cy - s / 2) << QPoint(cx + s, cy - s / 2) << QPoint(cx, cy + s / 2 + 1); break;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQColor(color));
    painter->drawPolygon(arrow);
}

} // namespace

ThemeLibraryHandle LoadThemeLibrary(const char* fileName)
{
    // Any other name, or none, gives 0, which ThemeLibraryEntry refuses.
    return fileName && strcasecmp(fileName, "UXTHEME.DLL") == 0 ? kLibraryHandle : 0;
}

void* ThemeLibraryEntry(ThemeLibraryHandle library, const char* entryName)
{
    if (library != kLibraryHandle || !entryName)
        return nullptr;
    for (const Entry& entry : kEntries)
        if (std::strcmp(entry.name, entryName) == 0)
            return entry.address;
    return nullptr;
}

// Nothing was loaded, so nothing is freed.
void FreeThemeLibrary(ThemeLibraryHandle) {}

void SetThemesActive(bool active)
{
    themesActive = active;
}

bool PlatformVersionAtLeast(int major, int minor)
{
    return major < 5 || (major == 5 && minor <= 1);
}

void DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags)
{
    QPainter* painter = canvas.Painter();
    const unsigned sides = flags & BF_RECT;
    int rings = 0;
    if (painter) {
        painter->save();
        // Flat and mono edges draw both halves of a ring in one colour.
        const bool flat = flags & (BF_FLAT | BF_MONO);
        if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
            if (flat)
                Ring(painter, rect, clBtnShadow, clBtnShadow, sides);
            else if (edge & BDR_RAISEDOUTER)
                Ring(painter, rect, cl3DLight, cl3DDkShadow, sides);
            else
                Ring(painter, rect, clBtnShadow, clBtnHighlight, sides);
        }
        // The inner ring always lies one pixel in, whether or not the outer ring was drawn.
        const TRect inner = Shrunk(rect, 1);
        if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
            if (flat)
                Ring(painter, inner, clBtnFace, clBtnFace, sides);
            else if (edge & BDR_RAISEDINNER)
                Ring(painter, inner, clBtnHighlight, clBtnShadow, sides);
            else
                Ring(painter, inner, cl3DDkShadow, cl3DLight, sides);
        }
        painter->restore();
    }
    // Each set bit pair of edge counts one ring, giving 0, 1 or 2. The middle fill and the
    // adjustment use this width, and the adjustment applies even without a painter.
    rings = ((edge & 3) ? 1 : 0) + ((edge & 12) ? 1 : 0);
    if (flags & BF_MIDDLE && painter)
        painter->fillRect(Shrunk(rect, rings).ToQRect(), ToQColor(clBtnFace));
    // With both pairs set and all four sides, (0, 0, 20, 20) becomes (2, 2, 18, 18). Sides not
    // named keep their place.
    if (flags & BF_ADJUST) {
        rect.Left += (sides & BF_LEFT) ? rings : 0;
        rect.Top += (sides & BF_TOP) ? rings : 0;
        rect.Right -= (sides & BF_RIGHT) ? rings : 0;
        rect.Bottom -= (sides & BF_BOTTOM) ? rings : 0;
    }
}

void DrawFrameControl(TCanvas& canvas, const TRect& rect, unsigned type, unsigned state)
{
    QPainter* painter = canvas.Painter();
    if (!painter)
        return;
    painter->save();
    const bool flat = state & (DFCS_FLAT | DFCS_MONO);
    const bool inactive = state & DFCS_INACTIVE;
    // Marks of an inactive control draw in the shadow colour.
    const TColor mark = inactive ? clBtnShadow : clWindowText;
    TRect r = rect;
    // The low four bits of state choose the kind of button; the higher bits carry the flags.
    if (type == DFC_BUTTON && (state & 0xF) == DFCS_BUTTONRADIO) {
        painter->setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset on each side keeps the antialiased one-pixel outline inside the
        // rectangle.
        const QRectF circle = QRectF(rect.ToQRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(ToQColor(flat ? clBtnShadow : clBtnShadow));
        painter->setBrush(ToQColor(inactive ? clBtnFace : clWindow));
        painter->drawEllipse(circle);
        if (state & DFCS_CHECKED) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(ToQColor(mark));
            // The checked dot's radius is a fifth of the circle's size.
            painter->drawEllipse(circle.center(), circle.width() / 5, circle.height() / 5);
        }
    } else if (type == DFC_BUTTON && (state & 0xF) == DFCS_BUTTONCHECK && !(state & DFCS_BUTTONPUSH)) {
        // The frame is a flat ring or a sunken edge. DrawEdge gets BF_RECT without BF_ADJUST, so r
        // comes back as it was.
        if (flat)
            Ring(painter, r, clBtnShadow, clBtnShadow, BF_RECT);
        else
            DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT);
        // The fill stays inside the frame: one pixel in for a flat ring, two for a sunken edge.
        painter->fillRect(Shrunk(rect, flat ? 1 : 2).ToQRect(), ToQColor(inactive ? clBtnFace : clWindow));
        if (state & DFCS_CHECKED)
            DrawCheckMark(painter, rect, mark);
    } else {
        // Push buttons and scroll (arrow) buttons share the face.
        const bool pushed = state & DFCS_PUSHED;
        painter->fillRect(rect.ToQRect(), ToQColor(clBtnFace));
        if (flat)
            Ring(painter, r, clBtnShadow, clBtnShadow, BF_RECT);
        else
            DrawEdge(canvas, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (type == DFC_SCROLL) {
            // The combo box button draws a down arrow.
            const unsigned direction = (state & 0xF) == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : state & 0xF;
            TRect inner = Shrunk(rect, 2);
            // A pushed button's arrow moves one pixel right and down, following the sunken face.
            if (pushed)
                inner = {inner.Left + 1, inner.Top + 1, inner.Right + 1, inner.Bottom + 1};
            DrawArrow(painter, inner, direction, mark);
        }
    }
    painter->restore();
}
