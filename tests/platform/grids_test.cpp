/*
 * Tests TStringGrid by driving real windows and comparing what the grid holds against plain
 * models. Most tests activate a form or window with input::Activate, send keys, clicks or wheel
 * turns, then read back Cells, Col, Row, the in-place editor and the fired events. Parameterized
 * suites run one check over editor modes, navigation keys, Enter moves, row and column ranges and
 * taken rows. Small derived grids either override a hook (DrawCell, GetCells, ObjectDropped,
 * CellsMoved) to record what the grid does, or lift protected members to public with using. The
 * later suites check cell storage bookkeeping (the cells version, the rows holding objects,
 * per-row records) across every kind of change.
 */
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "tests/support/input.h"
#include "tests/support/casenames.h"

#include <QDir>
#include <QFileInfo>
#include <QWheelEvent>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Mask that OnGetEditMask hands out for columns 1 and 2; the tests compare the editor's EditMask
// to it. Positions not yet typed are stored as spaces, so typing "1" into a fresh cell stores "  1
// :  ".
const QString kTimeMask = QStringLiteral("  99:99;1;_");

// A window with a grid of times in columns 1 and 2, as the schedule windows
// have, an edit to move the focus to, and an Ok button.
class TimesForm : public TForm {
public:
    // Builds a 3-column, 7-row grid: row 0 holds headers, column 0 holds row numbers, and columns
    // 1 and 2 start with the blank time text. The caller's extra options are ORed onto the
    // defaults plus goEditing, so one form serves both editor modes.
    explicit TimesForm(TGridOptions extra)
    {
        StringGrid1 = new TStringGrid(this);
        StringGrid1->setObjectName("StringGrid1");
        StringGrid1->setGeometry(5, 5, 260, 170);
        StringGrid1->SetColCount(3);
        StringGrid1->SetRowCount(7);
        StringGrid1->SetDefaultRowHeight(22);
        StringGrid1->SetColWidths(0, 48);
        StringGrid1->SetOptions(kDefaultGridOptions | goEditing | extra);
        StringGrid1->SetCells(0, 0, "  Num.");
        StringGrid1->SetCells(1, 0, "  Saída");
        StringGrid1->SetCells(2, 0, " Entrada");
        for (int r = 1; r < 7; ++r) {
            // Row number padded to two digits, so row 3 reads "   03".
            StringGrid1->SetCells(0, r, QString("   %1").arg(r, 2, 10, QLatin1Char('0')));
            // The Escape test expects a cell to return to exactly this text after an edit is
            // cancelled.
            StringGrid1->SetCells(1, r, "  __:__");
            StringGrid1->SetCells(2, r, "  __:__");
        }
        // Every cell the editor asks a mask for is appended to masksAsked. Only columns 1 and up
        // get kTimeMask; column 0 keeps whatever value the grid passed in.
        StringGrid1->OnGetEditMask = [this](int col, int row, QString& value) {
            masksAsked.push_back({col, row});
            if (col >= 1)
                value = kTimeMask;
        };
        Edit1 = new TEdit(this);
        Edit1->setObjectName("Edit1");
        Edit1->SetBounds(5, 180, 100, 22);
        // The '&' makes 'k' the accelerator that input::Accelerator('k') presses in the exit test.
        OkButton = new TButton("O&k", this);
        OkButton->setObjectName("OkButton");
        OkButton->setGeometry(110, 180, 80, 25);
        CancButton = new TButton("&Cancela", this);
        CancButton->setObjectName("CancButton");
        CancButton->setGeometry(195, 180, 80, 25);
        // With mrCancel and Cancel set, an Escape that reaches the form closes it with mrCancel;
        // the Tab/Escape test reads that through ModalResult().
        CancButton->ModalResult = mrCancel;
        CancButton->Cancel = true;
        SetClientSize(280, 215);
    }

    // Enter moves to the next column, from the last to the next row, and from
    // the last row back to the first.
    void MoveOnEnter() { StringGrid1->SetOptions(StringGrid1->Options() | goEnterAdvance); }

    TStringGrid* StringGrid1;
    TEdit* Edit1;
    TButton* OkButton;
    TButton* CancButton;
    // Grows for the life of the form and is never cleared by it; tests that count requests clear
    // it themselves.
    std::vector<TGridCoord> masksAsked;
};

// Runs each test once per editor mode. The form is a member built from GetParam(), so every test
// starts on a fresh form.
class GridWindow : public ::testing::TestWithParam<TGridOptions> {
protected:
    void SetUp() override
    {
        // When the editor is always shown, focus may go to the in-place editor rather than the
        // grid, so either one is accepted.
        ASSERT_TRUE(input::Activate(&form));
        grid()->SetFocus();
        ASSERT_TRUE(grid()->hasFocus() || grid()->InplaceEditor()->hasFocus());
    }
    TStringGrid* grid() { return form.StringGrid1; }
    TimesForm form{GetParam()};
};

// With the editor always shown (as the schedule windows have it) and with
// the editor opened by the first key.
INSTANTIATE_TEST_SUITE_P(EditorModes, GridWindow, ::testing::Values(goAlwaysShowEditor, 0u),
                         [](const auto& mode) { return mode.param ? "EditorAlwaysShown" : "EditorOpenedByAKey"; });

// Typing starts on the first non-fixed cell, (1,1). The mask supplies the colon, so four digits
// fill "  07:30".
TEST_P(GridWindow, TypingATimeFillsTheCell)
{
    input::Type("0730");
    EXPECT_EQ(grid()->Cells(1, 1), "  07:30");
    ASSERT_TRUE(grid()->InplaceEditor());
    EXPECT_TRUE(grid()->InplaceEditor()->isVisible());
    EXPECT_EQ(grid()->InplaceEditor()->EditMask(), kTimeMask);
}

// Starting on the last row in column 1, Enter goes to (2,6), then wraps from the last cell to
// (1,1), then goes to (2,1). The "1" typed before each Enter lands in the cell it leaves.
TEST_P(GridWindow, EnterMovesAlongTheColumnsAndRowsAndTheMaskIsAskedAgain)
{
    form.MoveOnEnter();
    grid()->SetRow(6);
    grid()->SetCol(1);
    std::vector<TGridCoord> visited;
    for (int i = 0; i < 3; ++i) {
        input::Type("1\r");
        visited.push_back({grid()->Col(), grid()->Row()});
    }
    // Each Enter moves the editor to a new cell, and the loop below checks that the mask was asked
    // for each of them.
    EXPECT_EQ(visited, (std::vector<TGridCoord>{{2, 6}, {1, 1}, {2, 1}}));
    EXPECT_EQ(grid()->Cells(1, 6), "  1 :  ");
    EXPECT_EQ(grid()->Cells(2, 6), "  1 :  ");
    EXPECT_EQ(grid()->Cells(1, 1), "  1 :  ");
    // The editor asked for the mask of each cell it opened on.
    for (const TGridCoord cell : visited)
        EXPECT_NE(std::find(form.masksAsked.begin(), form.masksAsked.end(), cell), form.masksAsked.end())
            << cell.X << "," << cell.Y;
}

// Setting key to 0 in OnKeyPress drops the character: '3' never reaches the cell, so "0735" stores
// "  07:5 ". OnKeyUp still gets all four keys, whose codes for digits equal their characters.
TEST_P(GridWindow, KeyPressSeesTheEditorKeysAndCanDropThem)
{
    std::string seen;
    std::string released;
    grid()->OnKeyPress = [&](char& key) {
        seen += key;
        if (key == '3')
            key = 0;
    };
    grid()->OnKeyUp = [&](int& key, TShiftState) { released += static_cast<char>(key); };
    input::Type("0735");
    EXPECT_EQ(seen, "0735");
    EXPECT_EQ(released, "0735");
    EXPECT_EQ(grid()->Cells(1, 1), "  07:5 ");
}

// The button click reads the cell first and focusing Edit1 fires OnExit second, so two reads are
// expected. Both must already see the typed text, which shows the editor writes through to the
// cell without waiting for the editor to close.
TEST_P(GridWindow, CellHoldsTheEditorTextWhenExitAndButtonsRead)
{
    std::vector<QString> read;
    grid()->OnExit = [&] { read.push_back(grid()->Cells(1, 1)); };
    form.OkButton->OnClick = [&] { read.push_back(grid()->Cells(1, 1)); };
    input::Type("1234");
    input::Accelerator('k'); // Ok by its accelerator: no exit
    form.Edit1->SetFocus();
    EXPECT_EQ(read, (std::vector<QString>{"  12:34", "  12:34"}));
}

// Writing the cell under an open editor replaces the editor text and asks for the mask of (1,1)
// exactly once. The next key starts the cell over, so "2" leaves "  2 :  " and nothing of "09:15".
TEST_P(GridWindow, WritingTheEditedCellRefreshesTheEditor)
{
    input::Type("1");
    form.masksAsked.clear();
    grid()->SetCells(1, 1, "  09:15");
    EXPECT_EQ(grid()->InplaceEditor()->EditText(), "  09:15");
    EXPECT_EQ(form.masksAsked, (std::vector<TGridCoord>{{1, 1}}));
    input::Type("2");
    EXPECT_EQ(grid()->Cells(1, 1), "  2 :  ");
}

// Without goTabs, Tab leaves the grid for Edit1 and Backtab comes back to it.
TEST_P(GridWindow, TabLeavesTheGridAndEscapeReachesCancel)
{
    input::Type("1");
    input::Key(Qt::Key_Tab);
    EXPECT_TRUE(form.Edit1->hasFocus());
    input::Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(grid()->InplaceEditor()->hasFocus() || grid()->hasFocus());
    // When the editor was opened with F2, the first Escape only cancels the edit and the form
    // stays open (mrNone). When the editor is always shown, a single Escape reaches the Cancel
    // button.
    if (!(GetParam() & goAlwaysShowEditor)) {
        input::Key(Qt::Key_F2);
        input::Key(Qt::Key_Escape); // first the edit is cancelled
        EXPECT_EQ(form.ModalResult(), mrNone);
    }
    input::Key(Qt::Key_Escape);
    EXPECT_EQ(form.ModalResult(), mrCancel);
}

// Escape brings back the text the cell had before F2, closes the editor and gives focus back to
// the grid itself.
TEST(Grid, EscapeGivesTheCellBackItsText)
{
    TimesForm form(0);
    ASSERT_TRUE(input::Activate(&form));
    form.StringGrid1->SetFocus();
    input::Key(Qt::Key_F2);
    ASSERT_TRUE(form.StringGrid1->EditorMode());
    input::Type("22");
    EXPECT_EQ(form.StringGrid1->Cells(1, 1), "  22:  ");
    input::Key(Qt::Key_Escape);
    EXPECT_EQ(form.StringGrid1->Cells(1, 1), "  __:__");
    EXPECT_FALSE(form.StringGrid1->EditorMode());
    EXPECT_TRUE(form.StringGrid1->hasFocus());
}

// ---- keyboard navigation of a plain grid

struct MoveCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    TGridCoord from;
    TGridCoord to;
};

// Each case uses a 5-column, 30-row grid with five scrolling rows in view, so Page Down goes from
// row 1 to 6 and Page Up from 8 to 3. Moves stop at the fixed row and column. Tab wraps across
// rows, and from the last cell (4,29) back to (1,1).
const MoveCase kMoves[] = {
    {"down", Qt::Key_Down, Qt::NoModifier, {1, 1}, {1, 2}},
    {"up at the top", Qt::Key_Up, Qt::NoModifier, {1, 1}, {1, 1}},
    {"right", Qt::Key_Right, Qt::NoModifier, {1, 1}, {2, 1}},
    {"left at the fixed column", Qt::Key_Left, Qt::NoModifier, {1, 3}, {1, 3}},
    {"end", Qt::Key_End, Qt::NoModifier, {1, 1}, {4, 1}},
    {"home", Qt::Key_Home, Qt::NoModifier, {3, 5}, {1, 5}},
    {"ctrl end", Qt::Key_End, Qt::ControlModifier, {1, 1}, {4, 29}},
    {"ctrl home", Qt::Key_Home, Qt::ControlModifier, {3, 5}, {1, 1}},
    {"page down", Qt::Key_PageDown, Qt::NoModifier, {1, 1}, {1, 6}},
    {"page up", Qt::Key_PageUp, Qt::NoModifier, {1, 8}, {1, 3}},
    {"tab at the row end", Qt::Key_Tab, Qt::NoModifier, {4, 1}, {1, 2}},
    {"shift tab at the row start", Qt::Key_Backtab, Qt::ShiftModifier, {1, 2}, {4, 1}},
    {"tab at the last cell", Qt::Key_Tab, Qt::NoModifier, {4, 29}, {1, 1}},
};

// Gives gtest the case name in place of the struct's bytes in failure messages.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridKeys : public ::testing::TestWithParam<MoveCase> {};

TEST_P(GridKeys, MovesTheCurrentCellAndClicks)
{
    const MoveCase& c = GetParam();
    QWidget window;
    TStringGrid grid(&window);
    // Tall enough for six rows of 21 pixels (the 20-pixel height plus a 1-pixel line), which is
    // the fixed row plus five scrolling rows. The VisibleRowCount assertion pins this, and the
    // page cases depend on it.
    grid.setGeometry(0, 0, 400, 6 * 21 + 2 * grid.frameWidth());
    grid.SetColCount(5);
    grid.SetRowCount(30);
    grid.SetDefaultRowHeight(20);
    grid.SetOptions(kDefaultGridOptions | goTabs);
    ASSERT_TRUE(input::Activate(&window));
    grid.SetFocus();
    grid.FocusCell(c.from.X, c.from.Y);
    ASSERT_EQ(grid.VisibleRowCount(), 5);
    int clicks = 0;
    grid.OnClick = [&] { ++clicks; };
    input::Key(c.key, c.mods);
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), c.to) << c.name;
    // OnClick fires once when the key moves the current cell and never when the key leaves it in
    // place.
    EXPECT_EQ(clicks, c.from == c.to ? 0 : 1) << c.name;
    EXPECT_TRUE(grid.hasFocus()) << c.name;
    const TRect shown = grid.CellRect(grid.Col(), grid.Row());
    // CellRect is empty for a cell scrolled out of view (see the scrolling test), so a non-empty
    // rect means the grid scrolled the cell in.
    EXPECT_FALSE(shown.IsEmpty()) << c.name << ": the current cell is scrolled into view";
}

INSTANTIATE_TEST_SUITE_P(Keys, GridKeys, ::testing::ValuesIn(kMoves), PrintedName{});

// Characters whose codes are also navigation keys' codes (Page Up is 0x21,
// the code of '!'; F1 is 0x70, of 'p') are typed into the cell, and OnKeyDown
// sees the key that types them.
struct TypedSign {
    char c;
    int key;
};

// Each character with the key code OnKeyDown must report for it. Shifted signs report the key they
// share, such as '!' on '1' and '#' on '3', and letters report their upper-case code, so 'p'
// reports 'P'.
const TypedSign kTypedSigns[] = {
    {'!', '1'},           {'"', VK_OEM_7},      {'#', '3'},           {'$', '4'},         {'%', '5'},
    {'&', '7'},           {'\'', VK_OEM_7},     {'(', '9'},           {')', '0'},         {'*', '8'},
    {'+', VK_OEM_PLUS},   {',', VK_OEM_COMMA},  {'-', VK_OEM_MINUS},  {'.', VK_OEM_PERIOD}, {'/', VK_OEM_2},
    {'a', 'A'},           {'p', 'P'},           {'q', 'Q'},           {'Z', 'Z'},         {'7', '7'},
    {' ', VK_SPACE},
};

TEST(Grid, SignsAndLettersAreTypedNotTakenForKeys)
{
    QWidget window;
    TStringGrid grid(&window);
    grid.setGeometry(0, 0, 300, 200);
    grid.SetRowCount(20);
    grid.SetOptions(kDefaultGridOptions | goEditing);
    ASSERT_TRUE(input::Activate(&window));
    std::vector<int> keys;
    grid.OnKeyDown = [&](int& key, TShiftState) { keys.push_back(key); };
    // Each sign starts from a hidden editor and an empty (2,5). The sign is typed twice, and both
    // copies must reach the cell, the current cell must not move, and OnKeyDown must see the same
    // key each time.
    for (const TypedSign& sign : kTypedSigns) {
        grid.HideEditor();
        grid.SetFocus();
        grid.FocusCell(2, 5);
        grid.SetCells(2, 5, "");
        keys.clear();
        const QString typed(2, QLatin1Char(sign.c));
        input::Type(typed); // the first opens the editor, the second is typed there
        EXPECT_EQ(grid.Cells(2, 5), typed) << sign.c;
        EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{2, 5})) << sign.c;
        EXPECT_EQ(keys, (std::vector<int>{sign.key, sign.key})) << sign.c;
    }
}

// Without goEditing, every character, including '\r', goes to OnKeyPress and no editor opens. Type
// is aimed at the grid directly, without activating a window.
TEST(Grid, KeysOfAGridWithoutEditingReachKeyPress)
{
    TStringGrid grid;
    std::string seen;
    grid.OnKeyPress = [&](char& key) { seen += key; };
    input::Type("a\r5", &grid);
    EXPECT_EQ(seen, "a\r5");
    EXPECT_FALSE(grid.EditorMode());
}

// Pressing Right from (1,1) would land on column 2, which OnSelectCell refuses, so the current
// cell stays put. SetCol(3) names column 3, which the handler allows.
TEST(Grid, SelectCellCanRefuseAMove)
{
    TStringGrid grid;
    grid.resize(300, 200);
    grid.OnSelectCell = [](int col, int, bool& canSelect) { canSelect = col != 2; };
    grid.FocusCell(1, 1);
    int key = VK_RIGHT;
    grid.KeyDown(key, 0);
    EXPECT_EQ(grid.Col(), 1);
    grid.SetCol(3);
    EXPECT_EQ(grid.Col(), 3);
}

// Lowering the row count to 2 with 2 fixed rows cuts the fixed rows to 1 so that one scrolling row
// is left, and the current row 4 falls back to row 1. Asking for 2 fixed rows again would leave no
// scrolling row, so it throws.
TEST(Grid, SizeRulesAndIndexErrors)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);
    grid.SetFixedRows(2);
    grid.FocusCell(2, 4);
    grid.SetRowCount(2); // down to the fixed rows: one fixed row is left
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_THROW(grid.SetFixedRows(2), EInvalidGridOperation);
    // Column 3 is past the last of 3 columns, row 2 is past the last of 2 rows, and column 5 does
    // not exist, so each call throws EInvalidGridOperation.
    EXPECT_THROW(grid.Cells(3, 0), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCells(0, 2, "x"), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCol(5), EInvalidGridOperation);
    grid.SetRowCount(4);
    // A row added back by growing the grid reads as empty.
    EXPECT_EQ(grid.Cells(1, 3), "");
}

// The object's destructor sets the flag, so `gone` still false after the grid is destroyed shows
// the grid does not delete objects it holds. MoveColumn(1,3) shifts columns 2 and 3 left, turning
// row 0 from "", "a", "", "c" into "", "", "c", "a". The object, the width and the tab stop move
// with the column.
TEST(Grid, ObjectsStayTheProgramsAndColumnsMoveWithTheirCells)
{
    struct Owned : TObject {
        bool* gone;
        explicit Owned(bool* flag) : gone(flag) {}
        ~Owned() override { *gone = true; }
    };
    bool gone = false;
    Owned object(&gone);
    {
        TStringGrid grid;
        grid.SetColCount(4);
        grid.SetCols(1, {"a", "b"});
        grid.SetCols(3, {"c", "d"});
        grid.SetColWidths(1, 30);
        grid.SetTabStops(1, false);
        grid.SetObjects(1, 1, &object);
        std::vector<std::pair<int, int>> moved;
        grid.OnColumnMoved = [&](int from, int to) { moved.push_back({from, to}); };
        grid.MoveColumn(1, 3);
        EXPECT_EQ(grid.Rows(0), (QStringList{"", "", "c", "a"}));
        EXPECT_EQ(grid.Objects(3, 1), &object);
        EXPECT_EQ(grid.ColWidths(3), 30);
        EXPECT_FALSE(grid.TabStops(3));
        EXPECT_TRUE(grid.TabStops(1));
        EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{1, 3}}));
    }
    EXPECT_FALSE(gone);
}

// SetRow(39) scrolls the grid so the row comes into view, and OnTopLeftChanged fires once for that
// scroll. Row 1 is then out of view and has an empty rect, while the fixed row 0 keeps its place.
TEST(Grid, ScrollingFollowsTheCurrentRowAndTellsTopLeftChanged)
{
    TStringGrid grid;
    grid.resize(300, 120);
    grid.SetRowCount(40);
    ASSERT_TRUE(input::Activate(&grid));
    int changes = 0;
    grid.OnTopLeftChanged = [&] { ++changes; };
    grid.SetRow(39);
    EXPECT_GT(grid.TopRow(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(grid.CellRect(1, 1).IsEmpty());
    EXPECT_FALSE(grid.CellRect(1, 0).IsEmpty()); // fixed rows stay
    const TRect last = grid.CellRect(1, 39);
    int col = -1;
    int row = -1;
    // A point just inside the last row's rect maps back to (1,39), and a point left of the grid
    // maps to no cell.
    EXPECT_TRUE(grid.MouseToCell(last.Left + 1, last.Top + 1, col, row));
    EXPECT_EQ((TGridCoord{col, row}), (TGridCoord{1, 39}));
    EXPECT_FALSE(grid.MouseToCell(-1, 5, col, row));
}

TEST(Grid, PointsOfAGridScrolledFarDownFindTheirCells)
{
    // 30 pixels a row, 1 line: the fixed row takes 0..30, then the rows
    // from the top row on.
    TStringGrid grid;
    grid.resize(300, 200);
    grid.SetRowCount(100000);
    grid.SetDefaultRowHeight(30);
    grid.SetDefaultColWidth(50);
    // A 45-pixel top row pushes every row below it off the plain 30-pixel stride, and the cases
    // check that shift.
    grid.SetRowHeights(99990, 45);
    grid.SetTopRow(99990);
    const int top = grid.TopRow();
    ASSERT_EQ(top, 99990);
    // Each row takes its height plus the 1-pixel line. The fixed row covers y 0 to 30. Row 99990
    // starts at 31 and covers 46 pixels, to 76. The next row covers 77 to 107, so top+2 starts at
    // 31 + 46 + 31 = 108, which the CellRect check below confirms.
    const std::pair<int, int> cases[] = {
        {0, 0}, {30, 0}, {31, top}, {76, top}, {77, top + 1}, {107, top + 1}, {108, top + 2},
    };
    for (const auto& [y, row] : cases)
        EXPECT_EQ(grid.MouseCoord(60, y).Y, row) << "y " << y;
    // In a 200-pixel-high grid, y 1000 lies below every row, so the lookup returns -1.
    EXPECT_EQ(grid.MouseCoord(60, 1000).Y, -1) << "below the rows in view";
    const TRect cell = grid.CellRect(1, top + 2);
    EXPECT_EQ(cell.Top, 108);
}

// The first click makes (2,3) current and fires OnClick. A second click on the current cell opens
// the editor because goEditing is set, and it also counts as a click. Dragging the right edge of
// the column 1 header by 20 pixels widens that column by 20. Dragging the header of column 3 onto
// column 1 moves the column.
TEST(Grid, MouseSelectsEditsSizesAndMovesColumns)
{
    QWidget window;
    TStringGrid grid(&window);
    grid.setGeometry(0, 0, 400, 200);
    grid.SetOptions(kDefaultGridOptions | goColSizing | goColMoving | goEditing);
    grid.SetCells(3, 0, "C3");
    ASSERT_TRUE(input::Activate(&window));
    int clicks = 0;
    grid.OnClick = [&] { ++clicks; };
    auto mouse = [&](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        // Events go straight to the viewport, with the global position mapped from the local
        // point. The changing button comes from the buttons argument, which is NoButton on
        // release.
        QMouseEvent event(type, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &event);
    };
    auto click = [&](QPoint p) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
    };
    auto center = [&](int col, int row) { return grid.CellRect(col, row).ToQRect().center(); };

    click(center(2, 3));
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{2, 3}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(grid.EditorMode());
    click(center(2, 3)); // the current cell again: its editor opens
    EXPECT_TRUE(grid.EditorMode());

    const TRect col1 = grid.CellRect(1, 0);
    const int edge = col1.Right;
    mouse(QEvent::MouseButtonPress, {edge, 5}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {edge + 20, 5}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {edge + 20, 5}, Qt::NoButton);
    EXPECT_EQ(grid.ColWidths(1), col1.Width() + 20);

    const QPoint from = center(3, 0);
    const QPoint to = center(1, 0);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(grid.Cells(1, 0), "C3");
    // The two cell clicks make 2, so neither header drag may add a click.
    EXPECT_EQ(clicks, 2) << "header drags are no cell clicks";
}

TEST(Grid, WheelMovesTheCurrentRow)
{
    TStringGrid grid;
    grid.resize(300, 150);
    ASSERT_TRUE(input::Activate(&grid));
    auto wheel = [&](int delta) {
        // The delta is the vertical angle delta, with no pixel delta and no inversion. Each -120
        // is one notch down.
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.viewport(), &event);
    };
    // Each notch moves the current row by one: two notches down from row 1 give row 3, one up
    // gives row 2, and more notches than rows stop on the last row.
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(grid.Row(), 3);
    wheel(120);
    EXPECT_EQ(grid.Row(), 2);
    for (int i = 0; i < 10; ++i)
        wheel(-120);
    EXPECT_EQ(grid.Row(), grid.RowCount() - 1);
}

// ---- painting

class RecordingGrid : public TStringGrid {
public:
    // One record per DrawCell call. The defaulted equality lets whole vectors of calls be
    // compared.
    struct Drawn {
        int col;
        int row;
        TGridDrawState state;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> drawn;

protected:
    // Records the call, then calls the base so the default drawing and OnDrawCell still run.
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override
    {
        drawn.push_back({ACol, ARow, AState});
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
    }
};

class GridPaint : public ::testing::Test {
protected:
    // A 130-pixel-high grid with 20-pixel rows shows only a few of its 10 rows, so scrolling
    // changes which rows are painted.
    void SetUp() override
    {
        grid = new RecordingGrid;
        grid->setParent(&window);
        grid->setGeometry(0, 0, 330, 130);
        grid->SetColCount(3);
        grid->SetRowCount(10);
        grid->SetDefaultRowHeight(20);
        ASSERT_TRUE(input::Activate(&window));
        grid->SetFocus();
    }

    // Rows in view: the fixed row, then from the top row while they show.
    std::vector<int> RowsInView() const
    {
        std::vector<int> rows;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (!grid->CellRect(0, r).IsEmpty())
                rows.push_back(r);
        return rows;
    }

    // Clears the record first, so only calls from this one paint are returned. Grabbing the
    // viewport forces the paint.
    std::vector<RecordingGrid::Drawn> PaintOnce()
    {
        grid->drawn.clear();
        (void)grid->viewport()->grab();
        return grid->drawn;
    }

    QWidget window;
    RecordingGrid* grid;
};

// With the top row at 3, the rows in view are 0, 3, 4 and so on, and they are painted row by row,
// each row left to right. Row 0 and column 0 are drawn fixed. Rows 4 to 5 in columns 1 and 2 are
// drawn selected, and (2,5), the current cell, is also drawn focused.
TEST_F(GridPaint, EveryVisibleCellOnceWithItsState)
{
    grid->SetTopRow(3);
    grid->FocusCell(1, 4);
    grid->FocusCell(2, 5, false); // range from (1,4) to (2,5)
    const auto drawn = PaintOnce();
    using D = RecordingGrid::Drawn;
    std::vector<D> expected;
    ASSERT_GE(RowsInView().size(), 4u);
    EXPECT_EQ(RowsInView()[1], 3);
    for (int row : RowsInView())
        for (int col = 0; col < 3; ++col) {
            TGridDrawState state = 0;
            if (row == 0 || col == 0)
                state = gdFixed;
            else if (col >= 1 && row >= 4 && row <= 5)
                state = gdSelected;
            if (col == 2 && row == 5)
                state |= gdFocused;
            expected.push_back({col, row, state});
        }
    EXPECT_EQ(drawn, expected);
}

// With the editor shown on (1,1), that cell is skipped and every other cell in view is drawn once,
// for 3 × rows − 1 calls.
TEST_F(GridPaint, TheEditorCoversTheFocusedCell)
{
    grid->SetOptions(grid->Options() | goEditing);
    grid->FocusCell(1, 1);
    grid->ShowEditor();
    const auto drawn = PaintOnce();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.col == 1 && d.row == 1; }), 0);
    EXPECT_EQ(drawn.size(), 3u * RowsInView().size() - 1u);
}

// Moving the focus to (2,2) keeps (1,1) and (2,1) out of the focused cell. The teal pixel in (2,1)
// shows OnDrawCell runs after the default drawing. A pixel with lightness below 100 in (1,1) shows
// the text "XXXX" was written there.
TEST_F(GridPaint, DefaultDrawingWritesTheTextAndOnDrawCellPaintsOver)
{
    grid->SetCells(1, 1, "XXXX");
    grid->FocusCell(2, 2);
    std::vector<TGridCoord> events;
    grid->OnDrawCell = [&](int col, int row, const TRect& rect, TGridDrawState) {
        events.push_back({col, row});
        if (col == 2 && row == 1) {
            grid->Canvas.Brush.Color = clTeal;
            grid->Canvas.FillRect(rect);
        }
    };
    grid->drawn.clear();
    const QImage image = grid->viewport()->grab().toImage();
    // OnDrawCell fires once for each DrawCell call.
    EXPECT_EQ(events.size(), grid->drawn.size());
    const TRect text = grid->CellRect(1, 1);
    const TRect teal = grid->CellRect(2, 1);
    EXPECT_EQ(image.pixelColor(teal.Left + 5, teal.Top + 5).rgb(), ToQColor(clTeal).rgb());
    bool dark = false;
    for (int x = text.Left; x < text.Right; ++x)
        for (int y = text.Top; y < text.Bottom; ++y)
            dark = dark || image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(dark) << "the cell text is drawn";
}

// ---- a window to look at

TEST(GridScreenshot, TimesWindowWithAMaskedGrid)
{
    TimesForm form(goAlwaysShowEditor);
    form.SetCaption("Noturno automático");
    form.StringGrid1->SetCells(1, 1, "  07:30");
    form.StringGrid1->SetCells(2, 1, "  18:00");
    ASSERT_TRUE(input::Activate(&form));
    form.StringGrid1->SetFocus();
    form.StringGrid1->FocusCell(1, 2);
    input::Type("12");
    const QString folder = QStringLiteral(TRIVANTO_TEST_OUT);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/grade_mascara.png";
    ASSERT_TRUE(form.grab().save(file));
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(form.StringGrid1->Cells(1, 2), "  12:  ");
}


// ---- Enter, lines beside the editor, characters of the code page

struct EnterCase {
    const char* name;
    TGridCoord from;
    TGridCoord to;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class GridEnterAdvance : public ::testing::TestWithParam<EnterCase> {};

// The same wrap rule as MoveOnEnter, checked with no key typed before Enter.
INSTANTIATE_TEST_SUITE_P(Cells, GridEnterAdvance,
                         ::testing::Values(EnterCase{"NextColumn", {1, 3}, {2, 3}},
                                           EnterCase{"LastColumnToNextRow", {2, 3}, {1, 4}},
                                           EnterCase{"LastRowBackToTheFirst", {2, 6}, {1, 1}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(GridEnterAdvance, EnterMovesOnInAGridWithoutItsEditorOpen)
{
    // Enter on the grid itself (no editor open yet) moves on as well, and
    // leaves the cell as it was.
    TimesForm form(0);
    form.MoveOnEnter();
    ASSERT_TRUE(input::Activate(&form));
    form.StringGrid1->SetFocus();
    form.StringGrid1->FocusCell(GetParam().from.X, GetParam().from.Y);
    // With options 0 and no key typed yet, the editor must be closed before Enter is pressed.
    ASSERT_FALSE(form.StringGrid1->InplaceEditor() && form.StringGrid1->InplaceEditor()->isVisible());
    input::Type("\r");
    EXPECT_EQ((TGridCoord{form.StringGrid1->Col(), form.StringGrid1->Row()}), GetParam().to);
    // Enter without an editor neither opens one nor writes, so the cell it leaves keeps its blank
    // time.
    EXPECT_EQ(form.StringGrid1->Cells(GetParam().from.X, GetParam().from.Y), "  __:__");
}

// In a 4-row grid with fixed row 0 and goRowSelect, each Enter goes to the next row, and from row
// 3 it wraps back to row 1.
TEST(Grid, EnterInAGridOfWholeRowsGoesToTheNextRow)
{
    TForm window;
    auto* grid = new TStringGrid(&window);
    grid->setGeometry(0, 0, 300, 200);
    grid->SetRowCount(4);
    grid->SetOptions(kDefaultGridOptions | goRowSelect | goEnterAdvance);
    ASSERT_TRUE(input::Activate(&window));
    grid->SetFocus();
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
        input::Type("\r");
        rows.push_back(grid->Row());
    }
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 1}));
}

// With the editor open on (1,2), the pixels just past each cell's bottom and right edges in row 2
// must still show the grid lines: silver for ordinary cells and gray for the fixed column.
TEST(Grid, LinesOfTheEditedRowStayWhileTheEditorIsOpen)
{
    TimesForm form(goAlwaysShowEditor);
    ASSERT_TRUE(input::Activate(&form));
    TStringGrid* grid = form.StringGrid1;
    grid->SetFocus();
    grid->FocusCell(1, 2);
    input::Type("1");
    ASSERT_TRUE(grid->InplaceEditor()->isVisible());
    const QImage image = grid->viewport()->grab().toImage();
    const QRgb line = ToQColor(clSilver).rgb();
    const QRgb fixedLine = ToQColor(clGray).rgb();
    for (int c = 0; c < grid->ColCount(); ++c) {
        const TRect cell = grid->CellRect(c, 2);
        const QRgb expected = c == 0 ? fixedLine : line;
        const int middleX = (cell.Left + cell.Right) / 2;
        const int middleY = (cell.Top + cell.Bottom) / 2;
        EXPECT_EQ(image.pixel(middleX, cell.Bottom), expected) << "line under column " << c;
        EXPECT_EQ(image.pixel(cell.Right, middleY), expected) << "line after column " << c;
    }
}

TEST(Grid, CharactersOfTheCodePageAreTypedIntoCells)
{
    struct Case {
        QString typed;
        QString stored;
    };
    // cp1252 holds the euro sign and the ligature in 0x80..0x9F, where
    // Latin-1 has control codes.
    const Case cases[] = {{"€", "€"}, {"Œu", "Œu"}, {"Ç", "Ç"}, {"‰ ", "‰ "}};
    // A new window for each case, so every string is typed into an empty (1,1) with the editor
    // opened by its first character.
    for (const Case& c : cases) {
        TForm window;
        auto* grid = new TStringGrid(&window);
        grid->setGeometry(0, 0, 300, 150);
        grid->SetOptions(grid->Options() | goEditing);
        ASSERT_TRUE(input::Activate(&window));
        grid->SetFocus();
        input::Type(c.typed);
        EXPECT_EQ(grid->Cells(1, 1), c.stored) << c.typed.toStdString();
    }
}

} // namespace

namespace {

// ---- ranges of rows and columns

// The grid's rows (or columns) named by the text of their first cell,
// against a list changed one item at a time.
struct RangeCase {
    // `to` is used only by Move. `current` is the current row or column before the change.
    const char* name;
    enum { Insert, Delete, Move } op;
    int index;
    int count;
    int to;
    int current; // current row (column) before
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class GridRanges : public ::testing::TestWithParam<RangeCase> {
protected:
    // Labels "0" to "n-1", matching the first-cell text the tests write.
    static std::vector<QString> Labels(int n)
    {
        std::vector<QString> labels;
        for (int i = 0; i < n; ++i)
            labels.push_back(QString::number(i));
        return labels;
    }

    // The list and the current item after the operation, one item at a time.
    static std::pair<std::vector<QString>, QString> Expected(const RangeCase& c, std::vector<QString> list)
    {
        QString current = list[static_cast<size_t>(c.current)];
        switch (c.op) {
        case RangeCase::Insert:
            for (int i = 0; i < c.count; ++i)
                list.insert(list.begin() + c.index, QString());
            break;
        case RangeCase::Delete: {
            const bool gone = c.current >= c.index && c.current < c.index + c.count;
            list.erase(list.begin() + c.index, list.begin() + c.index + c.count);
            if (gone)
                current = list[static_cast<size_t>(std::min<int>(c.index, static_cast<int>(list.size()) - 1))];
            break;
        }
        // `to` indexes the list after the block is removed. MoveDown (2, 3 items, to 7) first
        // leaves 0,1,5,6,7,8,9,10,11, then inserts at 7 to give 0,1,5,6,7,8,9,2,3,4,10,11. The
        // current item moves with its block.
        case RangeCase::Move: {
            std::vector<QString> block(list.begin() + c.index, list.begin() + c.index + c.count);
            list.erase(list.begin() + c.index, list.begin() + c.index + c.count);
            list.insert(list.begin() + c.to, block.begin(), block.end());
            break;
        }
        }
        return {list, current};
    }

    // The same case applies to rows or to columns, so one table checks both.
    static void Apply(TStringGrid& grid, const RangeCase& c, bool rows)
    {
        switch (c.op) {
        case RangeCase::Insert: rows ? grid.InsertRows(c.index, c.count) : grid.InsertCols(c.index, c.count); break;
        case RangeCase::Delete: rows ? grid.DeleteRows(c.index, c.count) : grid.DeleteCols(c.index, c.count); break;
        case RangeCase::Move: rows ? grid.MoveRows(c.index, c.count, c.to) : grid.MoveCols(c.index, c.count, c.to); break;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(
    Cases, GridRanges,
    ::testing::Values(RangeCase{"InsertInTheMiddle", RangeCase::Insert, 4, 3, 0, 6},
                      RangeCase{"InsertAtTheEnd", RangeCase::Insert, 12, 2, 0, 11},
                      RangeCase{"DeleteBeforeTheCurrent", RangeCase::Delete, 2, 3, 0, 8},
                      RangeCase{"DeleteTheCurrent", RangeCase::Delete, 5, 3, 0, 6},
                      RangeCase{"DeleteToTheEnd", RangeCase::Delete, 9, 3, 0, 10},
                      RangeCase{"MoveDown", RangeCase::Move, 2, 3, 7, 3},
                      RangeCase{"MoveUp", RangeCase::Move, 8, 3, 1, 5},
                      RangeCase{"MoveOneToTheTop", RangeCase::Move, 11, 1, 1, 11},
                      RangeCase{"MoveOverlapping", RangeCase::Move, 3, 5, 5, 9}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(GridRanges, RowsKeepTheirCellsAndTheCurrentRowFollows)
{
    const RangeCase& c = GetParam();
    TStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(12);
    for (int r = 0; r < 12; ++r)
        grid.SetCells(1, r, QString::number(r));
    grid.FocusCell(1, c.current);
    Apply(grid, c, true);
    const auto [list, current] = Expected(c, Labels(12));
    // The whole of column 1 must match the model, with inserted rows empty.
    EXPECT_EQ(grid.Cols(1), QStringList(list.begin(), list.end()));
    EXPECT_EQ(grid.RowCount(), static_cast<int>(list.size()));
    if (!current.isEmpty()) {
        EXPECT_EQ(grid.Cells(1, grid.Row()), current);
    }
}

TEST_P(GridRanges, ColumnsKeepTheirCellsWidthsAndTheCurrentColumnFollows)
{
    const RangeCase& c = GetParam();
    TStringGrid grid;
    grid.SetColCount(12);
    grid.SetRowCount(2);
    for (int col = 0; col < 12; ++col) {
        grid.SetCells(col, 1, QString::number(col));
        grid.SetColWidths(col, 20 + col);
    }
    grid.FocusCell(c.current, 1);
    Apply(grid, c, false);
    const auto [list, current] = Expected(c, Labels(12));
    EXPECT_EQ(grid.Rows(1), QStringList(list.begin(), list.end()));
    // A column keeps its width 20 + label wherever it moves. An inserted column, whose label is
    // empty, gets DefaultColWidth.
    for (int col = 0; col < grid.ColCount(); ++col)
        EXPECT_EQ(grid.ColWidths(col), list[static_cast<size_t>(col)].isEmpty() ? grid.DefaultColWidth()
                                                                              : 20 + list[static_cast<size_t>(col)].toInt());
    if (!current.isEmpty()) {
        EXPECT_EQ(grid.Cells(grid.Col(), 1), current);
    }
}

// Deleting 3 rows from row 3 runs past 5 rows. Moving 2 rows to 4 fails because only 3 rows remain
// after the block is removed, so 3 is the largest target. Inserting at 6 is past the end, 5.
// Deleting every row still leaves one.
TEST(Grid, RangesOutsideTheGridAreRefused)
{
    TStringGrid grid;
    grid.SetRowCount(5);
    EXPECT_THROW(grid.DeleteRows(3, 3), EInvalidGridOperation);
    EXPECT_THROW(grid.MoveRows(0, 2, 4), EInvalidGridOperation);
    EXPECT_THROW(grid.InsertRows(6, 1), EInvalidGridOperation);
    grid.DeleteRows(0, 5); // one row always stays
    EXPECT_EQ(grid.RowCount(), 1);
}

// A derived grid that shows every cell of column 2 from column 1, as merged
// cells are shown: what is painted and edited comes through GetCells.
class MirrorGrid : public TStringGrid {
protected:
    // Column 2 reads column 1's text. Rows(1) returning "abc" twice shows that Rows and the editor
    // both read through GetCells, although column 2 stores nothing.
    QString GetCells(int ACol, int ARow) const override
    {
        return TStringGrid::GetCells(ACol == 2 ? 1 : ACol, ARow);
    }
};

TEST(Grid, ADerivedGridsCellTextIsWhatTheEditorOpensWith)
{
    TForm window;
    auto* grid = new MirrorGrid;
    grid->setParent(&window);
    grid->setGeometry(0, 0, 300, 150);
    grid->SetColCount(3);
    grid->SetOptions(grid->Options() | goEditing);
    grid->SetCells(1, 1, "abc");
    ASSERT_TRUE(input::Activate(&window));
    grid->SetFocus();
    grid->FocusCell(2, 1);
    input::Key(Qt::Key_F2);
    ASSERT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->isVisible());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "abc");
    EXPECT_EQ(grid->Rows(1), (QStringList{"", "abc", "abc"}));
}

} // namespace

namespace {

// ---- rows taken out whole and put back

// A grid that counts the objects it is told to let go of.
class CountingGrid : public TStringGrid {
public:
    // The objects the grid reported letting go of, in order, through ObjectDropped.
    std::vector<TObject*> dropped;

protected:
    void ObjectDropped(TObject* Object) override { dropped.push_back(Object); }
};

struct TakeCase {
    const char* name;
    std::vector<int> taken;
    // TheCurrentRow and TheLastRows take the current row: the current row becomes the one after
    // the taken run ("4"), or the last remaining row ("7") when none follows. None takes nothing
    // and changes nothing.
    int current;            // current row before
    QStringList remaining;  // column 1 afterwards
    QString currentAfter;   // text of the current row afterwards
};

void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.name; }

class GridTakenRows : public ::testing::TestWithParam<TakeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, GridTakenRows,
    ::testing::Values(TakeCase{"OneRun", {3, 4, 5}, 7, {"0", "1", "2", "6", "7", "8", "9"}, "7"},
                      TakeCase{"EveryOtherRow", {1, 3, 5, 7, 9}, 4, {"0", "2", "4", "6", "8"}, "4"},
                      TakeCase{"TheCurrentRow", {2, 3}, 3, {"0", "1", "4", "5", "6", "7", "8", "9"}, "4"},
                      TakeCase{"TheLastRows", {8, 9}, 9, {"0", "1", "2", "3", "4", "5", "6", "7"}, "7"},
                      TakeCase{"None", {}, 2, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "2"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(GridTakenRows, KeepTextsObjectsAndHeightsUntilPutBack)
{
    const TakeCase& c = GetParam();
    CountingGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(10);
    // The objects belong to the test, and the grid holds only pointers to them.
    std::vector<TObject> objects(10);
    for (int r = 0; r < 10; ++r) {
        grid.SetCells(1, r, QString::number(r));
        grid.SetObjects(0, r, &objects[static_cast<size_t>(r)]);
        grid.SetRowHeights(r, 20 + r);
    }
    grid.FocusCell(1, c.current);
    // Returns one taken row for each index, in the same order, each holding its texts, objects and
    // height.
    auto taken = grid.TakeRows(c.taken);
    EXPECT_EQ(grid.Cols(1), c.remaining);
    EXPECT_EQ(grid.Cells(1, grid.Row()), c.currentAfter);
    ASSERT_EQ(taken.size(), c.taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].Text(1), QString::number(c.taken[i]));
        EXPECT_EQ(taken[i].Object(0), &objects[static_cast<size_t>(c.taken[i])]);
        EXPECT_EQ(taken[i].Height(), 20 + c.taken[i]);
    }
    // Putting back at the same indices must restore every row exactly, without dropping any
    // object.
    grid.PutRows(c.taken, std::move(taken));
    EXPECT_TRUE(grid.dropped.empty());
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(grid.Cells(1, r), QString::number(r));
        EXPECT_EQ(grid.Objects(0, r), &objects[static_cast<size_t>(r)]);
        EXPECT_EQ(grid.RowHeights(r), 20 + r);
    }
    // The current cell stays with the row it went to.
    EXPECT_EQ(grid.Cells(1, grid.Row()), c.currentAfter);
}

TEST(Grid, TakenRowsFollowTheColumnCountAndLetGoOfTheirObjects)
{
    CountingGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    TObject inLastColumn;
    TObject inFirstColumn;
    grid.SetCells(0, 2, "a");
    grid.SetObjects(2, 2, &inLastColumn);
    grid.SetObjects(0, 3, &inFirstColumn);
    // Taking rows 2 and 3 leaves 2 rows. Cutting the grid to 2 columns leaves row 2's third column
    // with nowhere to go when it is put back.
    auto taken = grid.TakeRows({2, 3});
    grid.SetColCount(2);
    // The column the first row had beyond the grid goes, with its object.
    std::vector<TStringGrid::TTakenRow> first;
    first.push_back(std::move(taken[0]));
    grid.PutRows({0}, std::move(first));
    EXPECT_EQ(grid.Cells(0, 0), "a");
    EXPECT_EQ(grid.dropped, std::vector<TObject*>{&inLastColumn});
    // Dropping a taken row lets go of the object it held, and the grid ends with 3 rows: 4 − 2 +
    // 1.
    grid.DropRow(taken[1]);
    EXPECT_EQ(grid.dropped, (std::vector<TObject*>{&inLastColumn, &inFirstColumn}));
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST(Grid, TakingAndPuttingRowsChecksItsIndices)
{
    TStringGrid grid;
    grid.SetRowCount(5);
    // Indices must be ascending and within the row count.
    EXPECT_THROW(grid.TakeRows({3, 2}), EInvalidGridOperation);
    EXPECT_THROW(grid.TakeRows({5}), EInvalidGridOperation);
    // One row always stays.
    EXPECT_EQ(grid.TakeRows({0, 1, 2, 3, 4}).size(), 4u);
    EXPECT_EQ(grid.RowCount(), 1);
    // Default-constructed taken rows. The count of indices must match the count of rows.
    std::vector<TStringGrid::TTakenRow> rows(2);
    EXPECT_THROW(grid.PutRows({0}, std::move(rows)), EInvalidGridOperation);
    std::vector<TStringGrid::TTakenRow> two(2);
    // Put indices name positions in the grid after the put. With 1 row plus 2 put, positions run 0
    // to 2, so 3 is refused while {0, 2} places the new rows around the existing one.
    EXPECT_THROW(grid.PutRows({0, 3}, std::move(two)), EInvalidGridOperation);
    std::vector<TStringGrid::TTakenRow> fine(2);
    grid.PutRows({0, 2}, std::move(fine));
    EXPECT_EQ(grid.RowCount(), 3);
}

} // namespace

namespace {

TEST(Grid, AHiddenSelectionLiesOutsideTheGridUntilTheCurrentCellMoves)
{
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(6);
    // The fields are in the order Left, Top, Right, Bottom, as TGridRect{4, 6, 4, 6} below shows.
    grid.SetSelection({1, 1, 2, 3});
    grid.SetSelectionHidden(true);
    // A hidden selection is reported as one past the last column and row (4 columns, 6 rows), so
    // it covers no cell. Moving the current cell shows the selection again, collapsed to that
    // cell.
    EXPECT_EQ(grid.Selection(), (TGridRect{4, 6, 4, 6}));
    grid.FocusCell(3, 4);
    EXPECT_FALSE(grid.SelectionHidden());
    EXPECT_EQ(grid.Selection(), (TGridRect{3, 4, 3, 4}));
}

} // namespace

namespace {

// ---- the cells version: what may change cells moves it on

class VersionGrid : public TStringGrid {
public:
    using TStringGrid::CellsVersion;
    using TStringGrid::ExchangeStoredCells;
    using TStringGrid::ExchangeStoredRows;
    using TStringGrid::PermuteStoredCells;
    using TStringGrid::PermuteStoredRows;
    using TStringGrid::HasObjects;
    using TStringGrid::RowHasObjects;
    using TStringGrid::StoreText;
};

TEST(GridCellsVersion, MovesOnWithEveryWriteAndStaysOnReads)
{
    VersionGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(6);
    // Applied in order to one grid, so each write acts on what the earlier ones left. SetObjects
    // with nullptr on a cell that held none must still move the version.
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"SetCells", [&] { grid.SetCells(1, 1, "a"); }},
        {"StoreText", [&] { grid.StoreText(1, 2, "b"); }},
        {"SetObjects", [&] { grid.SetObjects(2, 2, nullptr); }},
        {"SetCols", [&] { grid.SetCols(0, {"x", "y"}); }},
        {"ExchangeStoredRows", [&] { grid.ExchangeStoredRows(1, 2); }},
        {"ExchangeStoredCells", [&] { grid.ExchangeStoredCells(1, 1, 2); }},
        {"MoveRow", [&] { grid.MoveRow(1, 3); }},
        {"MoveColumn", [&] { grid.MoveColumn(0, 2); }},
        {"InsertRows", [&] { grid.InsertRows(2, 1); }},
        {"DeleteRows", [&] { grid.DeleteRows(2, 1); }},
        {"DeleteColumn", [&] { grid.DeleteColumn(2); }},
        {"SetRowCount", [&] { grid.SetRowCount(4); }},
        {"SetColCount", [&] { grid.SetColCount(4); }},
        {"TakeRows and PutRows", [&] {
             auto taken = grid.TakeRows({1});
             // Taken between the two calls, so PutRows is checked on its own; the loop only
             // compares before TakeRows with after PutRows.
             const auto between = grid.CellsVersion();
             grid.PutRows({1}, std::move(taken));
             EXPECT_NE(grid.CellsVersion(), between) << "PutRows";
         }},
    };
    for (const auto& [name, write] : writes) {
        const auto before = grid.CellsVersion();
        write();
        EXPECT_NE(grid.CellsVersion(), before) << name;
    }
    // Reads, including the object bookkeeping queries, must leave the version where it is.
    const auto before = grid.CellsVersion();
    (void)grid.Cells(1, 1);
    (void)grid.Objects(1, 1);
    (void)grid.RowHasObjects(1);
    (void)grid.HasObjects();
    EXPECT_EQ(grid.CellsVersion(), before) << "reads";
}

} // namespace

namespace {

// ---- which rows hold objects, through every change of the cells

class ObjectRowsGrid : public TStringGrid {
public:
    using TStringGrid::ExchangeStoredCells;
    using TStringGrid::ExchangeStoredRows;
    using TStringGrid::PermuteStoredCells;
    using TStringGrid::PermuteStoredRows;
    using TStringGrid::HasObjects;
    using TStringGrid::NextRowWithObjects;
    using TStringGrid::RowHasObjects;
};

// What the rows' cells hold, read cell by cell.
void ExpectRowsWithObjectsAsTheCellsHold(const ObjectRowsGrid& grid, const char* after)
{
    // Walking from the last row up keeps `next` on the nearest row at or below r that holds an
    // object. So NextRowWithObjects(r) must return r itself when r holds one, and -1 when no row
    // from r on does.
    int next = -1;
    for (int r = grid.RowCount() - 1; r >= 0; --r) {
        bool holds = false;
        for (int c = 0; c < grid.ColCount(); ++c)
            holds = holds || grid.Objects(c, r) != nullptr;
        if (holds)
            next = r;
        EXPECT_EQ(grid.RowHasObjects(r), holds) << after << ", row " << r;
        EXPECT_EQ(grid.NextRowWithObjects(r), next) << after << ", from row " << r;
    }
    EXPECT_EQ(grid.HasObjects(), next >= 0) << after;
    // Asking from one past the last row must find nothing.
    EXPECT_EQ(grid.NextRowWithObjects(grid.RowCount()), -1) << after;
}

TEST(GridRowsWithObjects, FollowEveryChangeOfTheCellsRowsAndColumns)
{
    ObjectRowsGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(12);
    for (int r = 0; r < 12; ++r)
        grid.SetCells(1, r, QString::number(r));
    ExpectRowsWithObjectsAsTheCellsHold(grid, "no object yet");
    std::vector<TObject> objects(8);
    // All changes run in order on one grid, and each one is checked against a cell-by-cell scan.
    // Some changes compute their rows from NextRowWithObjects, so they always hit a row with
    // objects wherever the earlier changes left them.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"objects put", [&] {
             grid.SetObjects(0, 2, &objects[0]);
             grid.SetObjects(3, 2, &objects[1]);
             grid.SetObjects(1, 5, &objects[2]);
             grid.SetObjects(2, 9, &objects[3]);
             grid.SetObjects(3, 11, &objects[4]);
         }},
        {"one of two objects of a row taken", [&] { grid.SetObjects(0, 2, nullptr); }},
        {"an object replaced", [&] { grid.SetObjects(1, 5, &objects[5]); }},
        {"rows exchanged", [&] { grid.ExchangeStoredRows(2, 3); }},
        {"an object exchanged with an empty cell", [&] { grid.ExchangeStoredCells(1, 5, 6); }},
        {"two objects exchanged", [&] { grid.ExchangeStoredCells(3, 3, 11); }},
        {"rows permuted", [&] { grid.PermuteStoredRows(1, {4, 1, 3, 2, 5}); }},
        {"one column's cells permuted", [&] { grid.PermuteStoredCells(3, 2, {11, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }},
        {"rows moved down", [&] { grid.MoveRows(0, 4, 6); }},
        {"rows moved up", [&] { grid.MoveRows(7, 3, 1); }},
        {"rows inserted", [&] { grid.InsertRows(4, 3); }},
        {"rows with objects deleted", [&] {
             const int first = grid.NextRowWithObjects(0);
             grid.DeleteRows(first, 2);
         }},
        {"rows taken and put back elsewhere", [&] {
             auto taken = grid.TakeRows({0, grid.NextRowWithObjects(1), grid.RowCount() - 1});
             grid.PutRows({1, 2, grid.RowCount()}, std::move(taken));
         }},
        {"a column inserted", [&] { grid.InsertCols(1, 1); }},
        {"columns moved", [&] { grid.MoveCols(0, 2, 3); }},
        {"a column with objects deleted", [&] {
             // Deletes the first column holding an object in the first row that has any, then
             // stops.
             for (int c = 0; c < grid.ColCount(); ++c)
                 if (grid.Objects(c, grid.NextRowWithObjects(0)))
                     return grid.DeleteColumn(c);
         }},
        {"taken rows put back into fewer columns", [&] {
             // Gives row 0 an object in the last column, which cannot return once the column count
             // drops. After the put, the row may count as holding objects only through its other
             // columns.
             grid.SetObjects(grid.ColCount() - 1, 0, &objects[6]);
             auto taken = grid.TakeRows({0});
             grid.SetColCount(grid.ColCount() - 1);
             grid.PutRows({0}, std::move(taken));
         }},
        {"the columns cut down", [&] { grid.SetColCount(2); }},
        {"the rows cut down and grown", [&] {
             // Cutting drops rows with their objects, and the rows added by growing again must
             // hold none.
             grid.SetRowCount(5);
             grid.SetRowCount(9);
         }},
        {"an object put in a new row", [&] { grid.SetObjects(1, 8, &objects[7]); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        ExpectRowsWithObjectsAsTheCellsHold(grid, name);
    }
}

} // namespace

namespace {

// ---- one record per row: whatever changes the rows moves all of a row

// A grid keeping a label for each row in the row's own record, and noting
// which rows' cells it was told moved.
class RecordGrid : public TStringGrid {
public:
    // Per-row record carrying the row's label. SetRowData takes it as a unique_ptr.
    struct Label : TRowData {
        explicit Label(QString Text) : text(std::move(Text)) {}
        QString text;
    };
    using TStringGrid::ExchangeStoredRows;
    using TStringGrid::PermuteStoredRows;
    using TStringGrid::RowData;
    using TStringGrid::SetRowData;
    // Smallest FromRow and largest ToRow over all CellsMoved calls since the last reset. INT_MAX
    // and -1 mean no call.
    int movedFrom = INT_MAX;
    int movedTo = -1;

protected:
    // Widens the recorded span so that several notices during one change add up to one range.
    void CellsMoved(int FromRow, int ToRow) override
    {
        movedFrom = std::min(movedFrom, FromRow);
        movedTo = std::max(movedTo, ToRow);
    }
};

struct RecordChange {
    const char* name;
    std::function<void(RecordGrid&)> change;
};

TEST(GridRowRecords, EveryChangeOfTheRowsMovesEachRowWholeAndSaysWhichRowsMoved)
{
    const std::vector<RecordChange> changes{
        {"rows inserted", [](RecordGrid& g) { g.InsertRows(3, 2); }},
        {"rows deleted", [](RecordGrid& g) { g.DeleteRows(2, 3); }},
        {"rows moved down", [](RecordGrid& g) { g.MoveRows(1, 2, 6); }},
        {"rows moved up", [](RecordGrid& g) { g.MoveRows(6, 3, 2); }},
        {"rows exchanged", [](RecordGrid& g) { g.ExchangeStoredRows(2, 8); }},
        {"rows permuted", [](RecordGrid& g) { g.PermuteStoredRows(3, {7, 3, 5, 4, 6}); }},
        {"rows taken out and put back elsewhere", [](RecordGrid& g) {
             auto taken = g.TakeRows({1, 4, 5});
             g.PutRows({0, 6, 7}, std::move(taken));
         }},
        {"rows taken out and dropped", [](RecordGrid& g) {
             auto taken = g.TakeRows({2, 3});
             for (auto& row : taken)
                 g.DropRow(row);
         }},
        {"the row count lowered and raised", [](RecordGrid& g) {
             g.SetRowCount(6);
             g.SetRowCount(12);
         }},
    };
    // Each change runs on a fresh grid where each row's text, height 20 + r and record all carry
    // the same number. Afterwards, any row with text must still have the matching record and
    // height, which shows the change moved all three together.
    for (const RecordChange& c : changes) {
        SCOPED_TRACE(c.name);
        RecordGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(10);
        for (int r = 0; r < 10; ++r) {
            const QString label = QString::number(r);
            grid.SetCells(0, r, label);
            grid.SetRowHeights(r, 20 + r);
            grid.SetRowData(r, std::make_unique<RecordGrid::Label>(label));
        }
        QStringList before = grid.Cols(0);
        grid.movedFrom = INT_MAX;
        grid.movedTo = -1;
        c.change(grid);
        for (int r = 0; r < grid.RowCount(); ++r) {
            const QString text = grid.Cells(0, r);
            const auto* label = static_cast<const RecordGrid::Label*>(grid.RowData(r));
            // An empty first cell marks a row the change created, such as an inserted row or one
            // added by raising the count.
            if (text.isEmpty()) {
                // A new row: nothing of another row came with it.
                EXPECT_EQ(label, nullptr) << r;
                EXPECT_EQ(grid.RowHeights(r), grid.DefaultRowHeight()) << r;
                continue;
            }
            ASSERT_NE(label, nullptr) << r;
            EXPECT_EQ(label->text, text) << r;
            EXPECT_EQ(grid.RowHeights(r), 20 + text.toInt()) << r;
            // A row that now holds another row's cells was said to move.
            if (r >= before.size() || before[r] != text) {
                EXPECT_LE(grid.movedFrom, r);
                EXPECT_GE(grid.movedTo, r);
            }
        }
    }
}

} // namespace
