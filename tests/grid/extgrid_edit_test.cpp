// Editing cells of the grid as a user does: real clicks and keys on an
// offscreen grid, every editor kind, the events in their order and where
// the cursor goes.
#include "grid/extgrid.h"

#include "grid/extinplace.h"
#include "grid/floatingfooter.h"
#include "grid/grideditors.h"
#include "platform/localesettings.h"
#include "platform/richedit.h"
#include "platform/testhooks.h"
#include "tests/support/casenames.h"
#include "tests/support/input.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Counts the beeps the grid reports through the beep hook that SetUp installs. It is a namespace
// global so that the hook can be a lambda with no captures. SetUp sets it back to 0 for each test,
// and KindCase::beeps is compared against it.
int beeps = 0;

// The three ways a test starts an edit on the current cell: a mouse click on it, the F2 key, or
// typing its first character.
enum class Open { Click, F2, Char };

// gtest finds this overload through argument-dependent lookup and uses it to print Open values in
// messages. kNames must list the names in the same order as the enumerators.
void PrintTo(Open open, std::ostream* os)
{
    static const char* const kNames[] = {"Click", "F2", "Char"};
    *os << kNames[static_cast<int>(open)];
}
// The keys that end an edit. In the cases below, Enter keeps the cursor on the cell, Tab moves it
// one column right, Down moves it one row down, and Esc keeps the cell and puts its starting text
// back.
enum class End { Enter, Tab, Down, Esc };

// Builds a 4-column, 6-row grid inside a 520x240 window and turns editing on. The grid's
// editor-type, can-edit, validate and editing-done events are written into log as short strings
// that tests compare. The fields kind, canEdit and validator set how those handlers answer, and a
// test changes them before it opens an editor.
class GridEdit : public ::testing::Test {
protected:
    // Fixes the locale separators and the short date format so that cell texts such as
    // "07/03/2024" and "1.5" mean the same on every machine. TearDown puts the saved settings
    // back.
    void SetUp() override
    {
        beeps = 0;
        SetBeepHook([] { ++beeps; });
        // The copy is taken before any setting is changed, so TearDown restores the machine's own
        // values.
        saved = LocaleSettings();
        LocaleSettings().ShortDateFormat = "dd/MM/yyyy";
        LocaleSettings().DateSeparator = '/';
        LocaleSettings().TimeSeparator = ':';
        LocaleSettings().DecimalSeparator = '.';
        LocaleSettings().ThousandSeparator = ',';
        // The window is the grid's Qt parent and deletes it when the fixture is destroyed, so the
        // raw pointer is never deleted here.
        grid = new TExtStringGrid(&window);
        grid->setGeometry(0, 0, 520, 240);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        grid->SetDefaultColWidth(120);
        // Editing must be on for any editor to open. The Tab-ending cases expect Tab to move the
        // cursor one column, so Tab is kept for the grid.
        grid->SetOptions(grid->Options() | goEditing | goTabs);
        // Logs "type col,row" and answers with the fixture's kind. EditorKinds checks that this is
        // asked exactly once per edit.
        grid->OnGetEditorType = [this](auto, int ACol, int ARow, TEditorType& AEditor) {
            Log("type " + std::to_string(ACol) + "," + std::to_string(ARow));
            AEditor = kind;
        };
        // Only narrows the grid's own answer: a cell the grid already refuses stays refused even
        // while canEdit is true.
        grid->OnCanEditCell = [this](auto, int, int, bool& CanEdit) {
            Log("can");
            CanEdit = CanEdit && canEdit;
        };
        // The value is logged before the validator runs, so the log shows what the grid offered.
        // The validator may rewrite Value and clear Valid. With no validator set, Valid stays as
        // the grid passed it.
        grid->OnCellValidate = [this](auto, int, int, QString& Value, bool& Valid) {
            Log("validate " + Value.toStdString());
            if (validator)
                validator(Value, Valid);
        };
        grid->OnEditingDone = [this] { Log("done"); };
        window.resize(540, 260);
        // An ASSERT in SetUp stops the test before its body runs. Key and focus events only reach
        // an active window.
        ASSERT_TRUE(input::Activate(&window));
        grid->setFocus();
        input::Settle();
    }
    void TearDown() override
    {
        SetBeepHook(nullptr);
        LocaleSettings() = saved;
    }

    void Log(const std::string& s) { log.push_back(s); }

    // Returns the cell's midpoint in the viewport's coordinates, using integer division. For
    // example, a cell with Left 121 and Right 240 gives x = (121 + 240) / 2 = 180.
    QPoint CellCenter(int col, int row) const
    {
        const TRect r = grid->CellRect(col, row);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Clicks in the viewport, where CellRect's coordinates apply, then lets queued events run so
    // that the next step sees the new cell or editor.
    void ClickCell(int col, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(col, row));
        input::Settle();
    }
    // Opens the editor of the current cell the way given; Char types c.
    void OpenEditor(Open how, QChar c = QChar())
    {
        // Click and F2 ignore c. Char types only c, so the caller types the rest of its text
        // afterwards.
        switch (how) {
        case Open::Click: ClickCell(grid->Col(), grid->Row()); break;
        case Open::F2: input::Key(Qt::Key_F2); break;
        case Open::Char: input::Type(QString(c)); break;
        }
        input::Settle();
    }
    // Sends one ending key and then settles, so the cell text and cursor are updated before the
    // test checks them.
    void EndWith(End end)
    {
        switch (end) {
        case End::Enter: input::Key(Qt::Key_Return); break;
        case End::Tab: input::Key(Qt::Key_Tab); break;
        case End::Down: input::Key(Qt::Key_Down); break;
        case End::Esc: input::Key(Qt::Key_Escape); break;
        }
        input::Settle();
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }

    // The locale settings as they were before SetUp changed them.
    TLocaleSettings saved;
    QWidget window;
    TExtStringGrid* grid;
    // The editor kind the OnGetEditorType handler answers with. Tests set it before opening an
    // editor.
    TEditorType kind = edNormal;
    // ANDed into the grid's own CanEdit answer, so false refuses every cell.
    bool canEdit = true;
    // Optional check run by OnCellValidate. It may change the value and mark it invalid.
    std::function<void(QString&, bool&)> validator;
    // The grid's events in the order they were raised, written as text such as "type 1,1", "can",
    // "validate 2" or "done".
    std::vector<std::string> log;
};


// ---- every editor kind: open, type, end

struct KindCase {
    // Test name suffix and printed name.
    const char* name;
    TEditorType kind;
    QString start;
    // How the edit is opened. With Char, the first character of typed is the one that opens the
    // editor.
    Open open;
    QString typed;
    End end;
    // The text of cell (1,1) after the ending key. The cell starts out as start.
    QString expect;
    int col, row; // where the cursor is afterwards
    // How many beeps the whole edit must cause.
    int beeps;
    const char* editor; // object name of the control that edits
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Added to the grid's combo list in the tests that use combos. combo_list_not_in_list expects the
// first of these, "Um", when the cell's text is not in the list.
const QStringList kComboItems{"Um", "Dois", "Três"};

// Each row starts with start in cell (1,1), opens the way given, types typed, ends with end, then
// checks the cell, the cursor, the beeps and which editor held the focus. Opening with F2 or Char
// replaces the start text ("abc" becomes "xy"), while a click appends to it. In numeric_filters,
// "-1a2" leaves "-12" with one beep for 'a'. In float_one_mark, the second mark and 'x' are
// dropped without a beep, so "1.2,3x" gives "1.23" with 0 beeps.
const KindCase kKindCases[] = {
    // A click puts the caret under the mouse: past the end of a short text.
    {"text_click_enter", edNormal, "abc", Open::Click, "xy", End::Enter, "abcxy", 1, 1, 0, "ExtInplaceEdit"},
    {"text_f2_tab", edNormal, "abc", Open::F2, "xy", End::Tab, "xy", 2, 1, 0, "ExtInplaceEdit"},
    {"text_char_down", edNormal, "abc", Open::Char, "xy", End::Down, "xy", 1, 2, 0, "ExtInplaceEdit"},
    {"text_esc_restores", edNormal, "abc", Open::F2, "zz", End::Esc, "abc", 1, 1, 0, "ExtInplaceEdit"},
    {"numeric_filters", edNumeric, "5", Open::F2, "-1a2", End::Enter, "-12", 1, 1, 1, "ExtInplaceEdit"},
    {"numeric_minus_once", edNumeric, "5", Open::Char, "1-2", End::Enter, "12", 1, 1, 1, "ExtInplaceEdit"},
    {"positive_beeps_minus", edPositiveNumeric, "5", Open::F2, "-3", End::Enter, "3", 1, 1, 1, "ExtInplaceEdit"},
    {"float_one_mark", edFloat, "", Open::F2, "1.2,3x", End::Enter, "1.23", 1, 1, 0, "ExtInplaceEdit"},
    {"upper", edUpperCase, "", Open::F2, "abç", End::Enter, "ABÇ", 1, 1, 0, "ExtInplaceEdit"},
    {"capital", edCapital, "", Open::Char, "ab", End::Tab, "AB", 2, 1, 0, "ExtInplaceEdit"},
    {"lower", edLowerCase, "", Open::F2, "ABC", End::Enter, "abc", 1, 1, 0, "ExtInplaceEdit"},
    {"mixed", edMixedCase, "", Open::F2, "joão da silva", End::Enter, "João Da Silva", 1, 1, 0, "ExtInplaceEdit"},
    {"password", edPassword, "", Open::F2, "segredo", End::Enter, "segredo", 1, 1, 0, "ExtInplaceEdit"},
    {"spin_f2", edSpinEdit, "5", Open::F2, "7", End::Enter, "7", 1, 1, 0, "GridSpin"},
    {"spin_char_tab", edSpinEdit, "5", Open::Char, "82", End::Tab, "82", 2, 1, 0, "GridSpin"},
    {"spin_click_down", edSpinEdit, "5", Open::Click, "9", End::Down, "9", 1, 2, 0, "GridSpin"},
    {"spin_esc", edSpinEdit, "5", Open::F2, "9", End::Esc, "5", 1, 1, 0, "GridSpin"},
    {"spin_letters_beep", edSpinEdit, "5", Open::F2, "a4", End::Enter, "4", 1, 1, 1, "GridSpin"},
    {"float_spin", edFloatSpinEdit, "1.5", Open::F2, "", End::Enter, "1.50", 1, 1, 0, "GridSpin"},
    {"time_spin", edTimeSpinEdit, "10:30:00", Open::F2, "", End::Enter, "10:30:00", 1, 1, 0, "GridSpin"},
    {"date_spin", edDateSpinEdit, "07/03/2024", Open::F2, "", End::Tab, "07/03/2024", 2, 1, 0, "GridSpin"},
    {"combo_edit", edComboEdit, "x", Open::F2, "yz", End::Enter, "yz", 1, 1, 0, "GridCombo"},
    {"combo_edit_char", edComboEdit, "x", Open::Char, "qw", End::Down, "qw", 1, 2, 0, "GridCombo"},
    {"combo_edit_esc", edComboEdit, "x", Open::F2, "yz", End::Esc, "x", 1, 1, 0, "GridCombo"},
    {"combo_list", edComboList, "Dois", Open::F2, "", End::Enter, "Dois", 1, 1, 0, "GridCombo"},
    {"combo_list_tab", edComboList, "Dois", Open::Click, "", End::Tab, "Dois", 2, 1, 0, "GridCombo"},
    {"combo_list_not_in_list", edComboList, "nada", Open::F2, "", End::Enter, "Um", 1, 1, 0, "GridCombo"},
    {"edit_btn", edEditBtn, "abc", Open::F2, "d", End::Enter, "d", 1, 1, 0, "GridEditBtn"},
    {"edit_btn_char_down", edEditBtn, "abc", Open::Char, "de", End::Down, "de", 1, 2, 0, "GridEditBtn"},
    {"numeric_edit_btn", edNumericEditBtn, "", Open::F2, "1x2", End::Enter, "12", 1, 1, 1, "GridEditBtn"},
    {"float_edit_btn", edFloatEditBtn, "", Open::F2, "1.2.5x", End::Enter, "1.25", 1, 1, 0, "GridEditBtn"},
    {"unit", edUnitEditBtn, "12.5kg", Open::F2, "3", End::Enter, "3kg", 1, 1, 0, "GridUnitEditBtn"},
    {"unit_esc", edUnitEditBtn, "12.5kg", Open::F2, "3", End::Esc, "12.5kg", 1, 1, 0, "GridUnitEditBtn"},
    {"check_box", edCheckBox, "Sim", Open::F2, " ", End::Enter, "Sim", 1, 1, 0, "GridCheckBox"},
    {"check_box_down", edCheckBox, "Sim", Open::Click, "", End::Down, "Sim", 1, 2, 0, "GridCheckBox"},
    {"date", edDateEdit, "07/03/2024", Open::F2, "", End::Enter, "07/03/2024", 1, 1, 0, "GridDatePicker"},
    {"date_updown", edDateEditUpDown, "07/03/2024", Open::F2, "", End::Tab, "07/03/2024", 2, 1, 0,
     "GridDatePicker"},
    {"date_empty_stays_empty", edDateEdit, "", Open::F2, "", End::Enter, "", 1, 1, 0, "GridDatePicker"},
    {"time", edTimeEdit, "10:30:00", Open::F2, "", End::Enter, "10:30:00", 1, 1, 0, "GridDatePicker"},
    {"button_esc", edButton, "Botão", Open::F2, "", End::Esc, "Botão", 1, 1, 0, "GridButton"},
};

// Runs the same open-type-end scenario for each row of kKindCases.
class EditorKinds : public GridEdit, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EditorKinds, OpenTypeAndEnd)
{
    const KindCase& c = GetParam();
    kind = c.kind;
    // The combo items are added in every case. They only matter to the combo kinds.
    for (const QString& item : kComboItems)
        grid->AddComboItem(item);
    grid->SetCells(1, 1, c.start);
    grid->FocusCell(1, 1);
    // Cleared so that events from SetUp and SetCells do not count toward the exact counts checked
    // below.
    log.clear();
    // A Char case passes its first typed character. Only Click and F2 rows have an empty typed, so
    // an empty QChar never types anything.
    OpenEditor(c.open, c.typed.isEmpty() ? QChar() : c.typed[0]);
    QWidget* focus = Focus();
    ASSERT_NE(focus, nullptr);
    // The focus may sit on an inner child of a composite editor, such as the text part of a spin.
    // The walk climbs parents until it reaches the expected object name, and stops at the grid so
    // it never climbs into the window.
    QWidget* editor = focus;
    while (editor && editor->objectName() != c.editor && editor != grid)
        editor = editor->parentWidget();
    ASSERT_TRUE(editor && editor->objectName() == c.editor)
        << "focus on " << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    EXPECT_TRUE(editor->isVisible());
    // The editor lies over its cell.
    const TRect cell = grid->CellRect(1, 1);
    // The editor may sit up to one pixel off the cell's corner.
    EXPECT_LE(std::abs(editor->geometry().left() - cell.Left), 1);
    EXPECT_LE(std::abs(editor->geometry().top() - cell.Top), 1);
    // A Char case already typed its first character when it opened the editor.
    input::Type(c.open == Open::Char ? c.typed.mid(1) : c.typed);
    EndWith(c.end);
    EXPECT_EQ(grid->Cells(1, 1), c.expect);
    EXPECT_EQ(grid->Col(), c.col);
    EXPECT_EQ(grid->Row(), c.row);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_FALSE(editor->isVisible()) << "the edit ended";
    EXPECT_TRUE(grid->hasFocus());
    // Asked which editor once, as the edit started, and told it ended.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "type 1,1");
    EXPECT_EQ(std::count(log.begin(), log.end(), "type 1,1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 1);
    // The float spin formats its value only as it writes it back.
    const bool changed = c.expect != c.start && c.kind != edFloatSpinEdit;
    EXPECT_EQ(std::count(log.begin(), log.end(), "validate " + c.expect.toStdString()), changed ? 1 : 0);
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Grid, EditorKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- a list editor searches only what was typed into it

class ListSearch : public GridEdit, public ::testing::WithParamInterface<Open> {};

// The letters typed into one list, at once followed by the next list's: the
// next list finds its item by its own letters alone.
TEST_P(ListSearch, EachListStartsItsSearchAfresh)
{
    // A list editor, with the same item list used for both cells.
    kind = edComboList;
    for (const QString& item : kComboItems)
        grid->AddComboItem(item);
    grid->SetCells(1, 1, "Um");
    grid->SetCells(2, 1, "Um");
    grid->FocusCell(1, 1);
    OpenEditor(GetParam());
    // "Do" picks "Dois" by its leading letters, and Return writes it.
    input::Type("Do");
    input::Key(Qt::Key_Return);
    input::Settle();
    EXPECT_EQ(grid->Cells(1, 1), "Dois");
    ASSERT_TRUE(grid->hasFocus());
    // Return closed the editor, so the arrow moves the grid's cursor to (2,1). If the search had
    // kept "Do" as well, "DoTr" would match no item.
    input::Key(Qt::Key_Right);
    OpenEditor(GetParam());
    input::Type("Tr");
    input::Key(Qt::Key_Return);
    input::Settle();
    EXPECT_EQ(grid->Cells(2, 1), "Três");
    EXPECT_TRUE(grid->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Grid, ListSearch, ::testing::Values(Open::Click, Open::F2), PrintedName{});

// ---- the float spin editor's value written back

struct FloatBackCase {
    // Test name suffix and printed name.
    const char* name;
    // The locale decimal separator used for this case.
    QChar decimal;
    // The grid's printf-style FloatFormat. "%%" stands for a literal percent sign.
    QString format;
    QString start;
    QString expect;
};

void PrintTo(const FloatBackCase& c, std::ostream* os) { *os << c.name; }

// comma_text_around rounds 2.26 with one decimal to 2,3, and puts the text around the number back
// in place.
const FloatBackCase kFloatBackCases[] = {
    {"point", '.', "%.2f", "1.5", "1.50"},
    {"comma", ',', "%.2f", "1,5", "1,50"},
    {"comma_text_around", ',', "R$ %.1f %%", "2,26", "R$ 2,3 %"},
    // A format the grid cannot use leaves the value as the editor shows it.
    {"strings_point", '.', "%s%s%s%s", "1.5", "1.5"},
    {"strings_comma", ',', "%s%s%s%s", "1,5", "1,5"},
    {"no_conversion", '.', "abc", "7.25", "7.25"},
};

class FloatWriteBack : public GridEdit, public ::testing::WithParamInterface<FloatBackCase> {};

TEST_P(FloatWriteBack, WritesAsSetCellFloatDoes)
{
    const FloatBackCase& c = GetParam();
    // The thousand separator is set to the other mark so the two never coincide: ',' for a '.'
    // decimal, '.' for a ',' decimal.
    LocaleSettings().DecimalSeparator = c.decimal;
    LocaleSettings().ThousandSeparator = c.decimal == '.' ? ',' : '.';
    kind = edFloatSpinEdit;
    grid->FloatFormat = c.format;
    grid->SetCells(1, 1, c.start);
    grid->FocusCell(1, 1);
    // Nothing is typed, so only the write-back formatting can change the text.
    OpenEditor(Open::F2);
    EndWith(End::Enter);
    EXPECT_EQ(grid->Cells(1, 1), c.expect);
    // The grid is left able to edit again.
    OpenEditor(Open::F2);
    EXPECT_NE(Focus(), grid) << "an editor opens again";
    EndWith(End::Esc);
}

INSTANTIATE_TEST_SUITE_P(Grid, FloatWriteBack, ::testing::ValuesIn(kFloatBackCases),
                         [](const auto& param) { return std::string(param.param.name); });


// ---- events and validation

// The events in the order each first came (a cell asks again whether it
// may be edited each time it is chosen, also after its edit).
std::vector<std::string> FirstOfEach(const std::vector<std::string>& log)
{
    // Keeps the first copy of each entry in order. For example, {"can","type 1,2","can","validate
    // 2"} becomes {"can","type 1,2","validate 2"}. The search is quadratic, which is fine for logs
    // this short.
    std::vector<std::string> first;
    for (const std::string& e : log)
        if (std::find(first.begin(), first.end(), e) == first.end())
            first.push_back(e);
    return first;
}

TEST_F(GridEdit, EventsComeInTheOrderOfAnEdit)
{
    // Repeats the same edit for four kinds. The trace prints the kind's number if an expectation
    // fails.
    for (TEditorType k : {edNormal, edSpinEdit, edComboEdit, edEditBtn}) {
        SCOPED_TRACE(static_cast<int>(k));
        kind = k;
        grid->SetCells(1, 2, "1");
        // The cursor starts on (1,1), so the click on (1,2) is a real move that asks "can" first.
        grid->FocusCell(1, 1);
        log.clear();
        ClickCell(1, 2); // selects: may the cell be edited?
        input::Key(Qt::Key_F2);
        // F2 followed by typing "2" replaces the cell's "1", so validate sees exactly "2".
        input::Type("2");
        input::Key(Qt::Key_Return);
        input::Settle();
        EXPECT_EQ(FirstOfEach(log), (std::vector<std::string>{"can", "type 1,2", "validate 2", "done"}));
        EXPECT_EQ(grid->Cells(1, 2), "2");
    }
}

// Every value containing a 9 is refused, whichever ending key is used.
TEST_F(GridEdit, RefusedValuePutsTheTextBackAndKeepsTheCell)
{
    for (TEditorType k : {edNormal, edSpinEdit, edComboEdit, edEditBtn, edUnitEditBtn}) {
        SCOPED_TRACE(static_cast<int>(k));
        kind = k;
        validator = [](QString& value, bool& valid) { valid = !value.contains("9"); };
        grid->SetCells(1, 1, "1");
        grid->FocusCell(1, 1);
        input::Key(Qt::Key_F2);
        // Read right after F2, so this is the open editor's control. Its visibility shows whether
        // the edit is still open.
        QWidget* editor = Focus();
        // The three ending keys are tried one after another on the same open editor. Each try
        // types one more 9, so the value always contains a 9 and each key must be refused without
        // writing or moving.
        for (int key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Tab}) {
            input::Type("9");
            input::Key(key);
            input::Settle();
            EXPECT_EQ(grid->Cells(1, 1), "1") << key;
            EXPECT_EQ(grid->Col(), 1);
            EXPECT_EQ(grid->Row(), 1);
            EXPECT_TRUE(editor->isVisible()) << "the editor stays";
        }
        // Esc is the way out of a refused value. It closes the editor and keeps the cell's "1".
        input::Key(Qt::Key_Escape);
        input::Settle();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(grid->Cells(1, 1), "1");
    }
}

// Same refusal as above, but the edit is left by clicking another cell instead of a key.
TEST_F(GridEdit, RefusedValueKeepsTheCellWhenAnotherIsClicked)
{
    for (TEditorType k : {edNormal, edSpinEdit, edEditBtn}) {
        SCOPED_TRACE(static_cast<int>(k));
        kind = k;
        validator = [](QString& value, bool& valid) { valid = !value.contains("9"); };
        grid->SetCells(1, 1, "1");
        grid->FocusCell(1, 1);
        input::Key(Qt::Key_F2);
        input::Type("9");
        ClickCell(2, 3);
        EXPECT_EQ(grid->Cells(1, 1), "1");
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), 1);
        // Special kinds are shown through ShownEditorControl, while the plain kind uses
        // TextEditor. Either way, an editor must still exist on (1,1).
        EXPECT_NE(grid->ShownEditorControl() ? grid->ShownEditorControl() : grid->TextEditor(), nullptr);
        // Esc closes the refused edit so that the next kind starts from a closed editor.
        input::Key(Qt::Key_Escape);
        input::Settle();
    }
}

TEST_F(GridEdit, ValidateHandlerMayCorrectTheValue)
{
    // Shows that the handler can rewrite the value: " ab " is written as "AB".
    validator = [](QString& value, bool& valid) {
        value = value.trimmed().toUpper();
        valid = true;
    };
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    input::Type(" ab ");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "AB");
}

// Both halves expect no editor. The first uses an edDataCheckBox kind. The second uses a cell
// whose graphic is a check box, even though the kind is normal.
TEST_F(GridEdit, DataCheckBoxAndCheckBoxCellsOpenNoEditor)
{
    kind = edDataCheckBox;
    grid->SetCells(1, 1, "Y");
    grid->FocusCell(1, 1);
    log.clear();
    input::Key(Qt::Key_F2);
    // Whatever the click does to a data check box, the text "Y" must stay.
    ClickCell(1, 1);
    EXPECT_EQ(grid->ShownEditorControl(), nullptr);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Cells(1, 1), "Y");

    kind = edNormal;
    grid->CreateCellGraphic(2, 2)->CellType = ctCheckBox;
    // The first click selects the cell and the second clicks it again. Together with F2, that is
    // three tries to open it.
    ClickCell(2, 2);
    ClickCell(2, 2);
    input::Key(Qt::Key_F2);
    EXPECT_TRUE(grid->hasFocus()) << "a check-box cell never opens an editor";
    EXPECT_TRUE(!grid->TextEditor() || !grid->TextEditor()->isVisible());
}

// While canEdit is false, neither F2 nor typing opens an editor, and the cell stays empty.
TEST_F(GridEdit, CanEditCellRefusesSomeCells)
{
    canEdit = false;
    grid->FocusCell(1, 2);
    input::Key(Qt::Key_F2);
    input::Type("x");
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Cells(1, 2), "");
    canEdit = true;
    // Moving to another cell asks OnCanEditCell again, and now the answer is true.
    ClickCell(2, 2);
    input::Key(Qt::Key_F2);
    input::Type("x");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 2), "x") << "editing comes back on the next cell that may be edited";
}

TEST_F(GridEdit, ChangingEventsMayRefuseTheNewCell)
{
    std::vector<std::string> asked;
    // The handlers record each question in order. Row 3 is refused through the row event, and
    // column 3 through the cell event. The column event leaves Allow alone.
    grid->OnRowChanging = [&](QObject*, int OldRow, int NewRow, bool& Allow) {
        asked.push_back("row " + std::to_string(OldRow) + ">" + std::to_string(NewRow));
        Allow = NewRow != 3;
    };
    grid->OnColChanging = [&](QObject*, int OldCol, int NewCol, bool&) {
        asked.push_back("col " + std::to_string(OldCol) + ">" + std::to_string(NewCol));
    };
    grid->OnCellChanging = [&](QObject*, int, int, int NewRow, int NewCol, bool& Allow) {
        asked.push_back("cell " + std::to_string(NewCol) + "," + std::to_string(NewRow));
        Allow = NewCol != 3;
    };
    grid->FocusCell(1, 1);
    asked.clear();
    ClickCell(2, 2);
    // A click moving both row and column asks the row first, then the column, then the cell.
    EXPECT_EQ(asked, (std::vector<std::string>{"row 1>2", "col 1>2", "cell 2,2"}));
    EXPECT_EQ(grid->Col(), 2);
    // Down from row 2 asks to go to row 3, which OnRowChanging refuses.
    input::Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2) << "row 3 refused";
    // Right from column 2 asks for column 3, which OnCellChanging refuses.
    input::Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2) << "column 3 refused";
}

TEST_F(GridEdit, FixedLastRowFooterIsNeverChosen)
{
    // With the floating footer shown, the last of the six rows, row 5, acts as a footer. Neither
    // the Down key from row 4 nor a click on row 5 may select it.
    grid->FloatingFooter()->SetVisible(true);
    grid->FocusCell(1, 4);
    input::Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4);
    ClickCell(1, 5);
    EXPECT_EQ(grid->Row(), 4);
}

// The password kind hides the typed text and edits in a single line, so there is no memo.
TEST_F(GridEdit, PasswordCellsEchoTheGridsCharacter)
{
    kind = edPassword;
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    EXPECT_EQ(grid->TextEditor()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(grid->TextEditor()->Memo(), nullptr);
    input::Key(Qt::Key_Escape);
    kind = edNormal;
    // The same text editor opens again for a normal cell, and its echo mode must be set back to
    // Normal.
    input::Key(Qt::Key_F2);
    EXPECT_EQ(grid->TextEditor()->echoMode(), QLineEdit::Normal);
}

// ---- the text editor's rules

TEST_F(GridEdit, MaxEditLengthDropsTheFourthCharacter)
{
    // With a limit of 3, the fourth typed character is dropped. The cell follows the editor's text
    // while it is still open.
    grid->SetMaxEditLength(3);
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    input::Type("abcd");
    EXPECT_EQ(grid->Cells(1, 1), "abc");
    // A backspace removes one character, leaving room for a new one.
    input::Type("\b");
    EXPECT_EQ(grid->Cells(1, 1), "ab");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "ab");
}

TEST_F(GridEdit, EscapeRestoresTheTextOfTheCellWhenSelected)
{
    grid->SetCells(1, 1, "antes");
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    input::Type("um");
    input::Key(Qt::Key_Return); // closes, the cell stays current
    input::Key(Qt::Key_F2);
    input::Type("dois");
    input::Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 1), "antes");
}

// maxLength is the grid's edit length limit. The cases with 0 paste up to 9 characters, so 0 sets
// no limit in them.
struct PasteCase {
    const char* name;
    TEditorType kind;
    int maxLength;
    QString clipboard;
    QString expect;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

// A paste the kind cannot take is refused whole and leaves the starting "7". For example, "4.2"
// into a numeric cell is not filtered to "42".
const PasteCase kPasteCases[] = {
    {"letters_into_numeric", edNumeric, 0, "abc", "7"},
    {"integer_into_numeric", edNumeric, 0, "42", "42"},
    {"float_into_numeric", edNumeric, 0, "4.2", "7"},
    {"float_into_float", edFloat, 0, "4.25", "4.25"},
    {"integer_into_positive", edPositiveNumeric, 0, "42", "42"},
    {"upper", edUpperCase, 0, "abc", "ABC"},
    {"lower", edLowerCase, 0, "ABC", "abc"},
    {"mixed", edMixedCase, 0, "ana maria", "Ana Maria"},
    {"too_long", edNormal, 3, "abcd", "7"},
    {"fits", edNormal, 3, "abc", "abc"},
};

class PasteByKind : public GridEdit, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteByKind, PastesWhatTheKindTakes)
{
    const PasteCase& c = GetParam();
    kind = c.kind;
    grid->SetMaxEditLength(c.maxLength);
    grid->SetCells(1, 1, "7");
    grid->FocusCell(1, 1);
    // F2 opens the editor over "7". In every accepted case the pasted text replaces it: "42", not
    // "742".
    input::Key(Qt::Key_F2);
    QApplication::clipboard()->setText(c.clipboard);
    input::Key(Qt::Key_V, Qt::ControlModifier);
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Grid, PasteByKind, ::testing::ValuesIn(kPasteCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The paste event can refuse a paste. Once it is gone, the per-cell event can rewrite the pasted
// text.
TEST_F(GridEdit, ClipboardEventsMayRefuse)
{
    grid->SetCells(1, 1, "texto");
    grid->FocusCell(1, 1);
    int asked = 0;
    QObject* sender = nullptr;
    grid->OnClipboardPaste = [&](QObject* s, bool& allow) {
        ++asked;
        sender = s;
        allow = false;
    };
    // Turns "novo" into "NOVO", which is only seen once the paste is no longer refused.
    grid->OnClipboardBeforePasteCell = [&](QObject*, int, int, QString& value, bool&) { value = value.toUpper(); };
    input::Key(Qt::Key_F2);
    QApplication::clipboard()->setText("novo");
    input::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(sender, grid->TextEditor()) << "raised inside the editor, by the editor";
    EXPECT_EQ(grid->Cells(1, 1), "texto");
    grid->OnClipboardPaste = nullptr;
    input::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(1, 1), "NOVO");
}

TEST_F(GridEdit, MultilineCellsEditSeveralLines)
{
    // Line feed on Enter makes the typed "\r" start a new line. Row 1 is made 60 high for the
    // several lines.
    grid->Multilinecells = true;
    grid->Navigation()->LineFeedOnEnter = true;
    grid->SetRowHeights(1, 60);
    grid->SetCells(1, 1, "um\ndois");
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    ASSERT_NE(grid->TextEditor()->Memo(), nullptr);
    EXPECT_EQ(Focus(), grid->TextEditor()->Memo());
    // Ctrl+End puts the caret after the last line, so "\rtrês" adds a third line.
    input::Key(Qt::Key_End, Qt::ControlModifier);
    input::Type("\rtrês");
    EXPECT_EQ(grid->Cells(1, 1), "um\ndois\ntrês");
    // Up moves between the lines and leaves the editor from the first.
    input::Key(Qt::Key_Up);
    input::Key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    input::Key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1) << "row 1 is the first normal row";
    // Three Downs go from the first line to the third, and the last one leaves the memo for row 2.
    // The text stays as edited.
    input::Key(Qt::Key_Down);
    input::Key(Qt::Key_Down);
    input::Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "um\ndois\ntrês");
}

TEST_F(GridEdit, NumberPadDecimalKeyTypesTheUsersSeparator)
{
    // The locale decimal is ',' while the keypad key sends '.'. Without the switch, the '.' is
    // typed as is, giving "1.5".
    LocaleSettings().DecimalSeparator = ',';
    kind = edFloat;
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    input::Type("1");
    QTest::keyClick(Focus(), Qt::Key_Period, Qt::KeypadModifier);
    input::Type("5");
    EXPECT_EQ(grid->Cells(1, 1), "1.5") << "as typed without the switch";
    // Esc drops the first edit before the switch is turned on.
    input::Key(Qt::Key_Escape);
    // With the switch on, the keypad key types the locale's ',', giving "1,5".
    grid->ExcelStyleDecimalSeparator = true;
    input::Key(Qt::Key_F2);
    input::Type("1");
    QTest::keyClick(Focus(), Qt::Key_Period, Qt::KeypadModifier);
    input::Type("5");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "1,5");
}

TEST_F(GridEdit, RightAlignedCellsEditRightAligned)
{
    // Right-aligns only row 2, so the editor in row 3 must open left-aligned again.
    grid->OnGetAlignment = [](QObject*, int ARow, int, TAlignment& HAlign, TVAlignment&) {
        if (ARow == 2)
            HAlign = taRightJustify;
    };
    grid->FocusCell(1, 2);
    input::Key(Qt::Key_F2);
    EXPECT_TRUE(grid->TextEditor()->alignment() & Qt::AlignRight);
    // Down commits row 2 and moves the cursor to row 3.
    input::Key(Qt::Key_Down);
    input::Key(Qt::Key_F2);
    EXPECT_TRUE(grid->TextEditor()->alignment() & Qt::AlignLeft);
}

TEST_F(GridEdit, ScrollingEndsASpecialEdit)
{
    kind = edSpinEdit;
    // 40 rows give the vertical scroll bar room to move.
    grid->SetRowCount(40);
    grid->SetCells(1, 1, "5");
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    input::Type("8");
    ASSERT_TRUE(grid->SpinEditor()->isVisible());
    // Scrolling while the spin is open ends the edit. The typed "8" is written, and "done" is
    // raised once.
    grid->verticalScrollBar()->setValue(5);
    input::Settle();
    EXPECT_FALSE(grid->SpinEditor()->isVisible());
    EXPECT_EQ(grid->Cells(1, 1), "8");
    EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 1);
}

TEST_F(GridEdit, FormControlEditsEndOnEnter)
{
    // Form controls the grid provides. Each is placed over cell (1,1), focused, and checked to see
    // that Enter raises its OnExit once and typing does not.
    TControlEdit* edit = grid->ControlEdit();
    TControlCombo* combo = grid->ControlCombo();
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo)}) {
        int exits = 0;
        TControl::Of(control)->OnExit = [&] { ++exits; };
        control->setGeometry(grid->CellRect(1, 1).ToQRect());
        control->show();
        control->setFocus();
        input::Type("a");
        EXPECT_EQ(exits, 0);
        input::Key(Qt::Key_Return);
        EXPECT_EQ(exits, 1) << "Enter runs the control's exit handling";
        // The handler captures the loop's local exits by reference, so it is cleared before that
        // variable goes out of scope.
        TControl::Of(control)->OnExit = nullptr;
        control->hide();
    }
}

// ---- spin keys and the unit split

TEST_F(GridEdit, SpinPageKeysStayInsideTheBounds)
{
    // The spin's bounds here are 0 and 100, as End and Home show. PageUp from 99 with a step of 5
    // would pass 100, so the value stays at 99 rather than being clamped.
    kind = edSpinEdit;
    int clicks = 0;
    // Raised once for each of the four page, End and Home keys, including the PageUp that changes
    // nothing. The sender is the grid.
    grid->OnSpinClick = [&](QObject* sender, int, int, int, bool) {
        EXPECT_EQ(sender, grid);
        ++clicks;
    };
    grid->SetCells(1, 1, "99");
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    TGridSpin* spin = grid->SpinEditor();
    spin->Increment = 5;
    input::Key(Qt::Key_PageUp);
    EXPECT_EQ(spin->Text(), "99");
    input::Key(Qt::Key_End);
    EXPECT_EQ(spin->Text(), "0");
    input::Key(Qt::Key_Home);
    EXPECT_EQ(spin->Text(), "100");
    input::Key(Qt::Key_PageDown);
    // PageDown from 100 steps down by 5 to 95.
    EXPECT_EQ(spin->Text(), "95");
    EXPECT_EQ(clicks, 4);
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "95");
    // Puts the step back to 1.
    spin->Increment = 1;
}

TEST(GridUnitSplit, ValueAndUnit)
{
    struct {
        QString text, value, unit;
    } cases[] = {{"12.5kg", "12.5", "kg"}, {"k1g", "1", "kg"}, {"-3,5 m", "-3,5", " m"}, {"", "", ""}};
    for (const auto& c : cases) {
        QString value, unit;
        TGridUnitEditBtn::SplitValueUnit(c.text, value, unit);
        EXPECT_EQ(value, c.value) << c.text.toStdString();
        EXPECT_EQ(unit, c.unit) << c.text.toStdString();
    }
}

TEST(GridCharFilter, NumericKinds)
{
    // Each case gives a kind, a key, the editor's text, the selection start and length, and the
    // expected verdict.
    struct {
        TEditorType kind;
        char key;
        QString text;
        int selStart, selLength;
        TCharVerdict verdict;
    } cases[] = {
        {edNumeric, '-', "", 0, 0, TCharVerdict::Accept},
        {edNumeric, '-', "12", 0, 0, TCharVerdict::Accept},
        {edNumeric, '-', "12", 1, 0, TCharVerdict::Beep},
        {edNumeric, '-', "-12", 0, 0, TCharVerdict::Beep},
        {edNumeric, '-', "-12", 0, 1, TCharVerdict::Accept},
        {edNumeric, 'a', "", 0, 0, TCharVerdict::Beep},
        {edPositiveNumeric, '-', "", 0, 0, TCharVerdict::Beep},
        {edFloat, '.', "1,5", 3, 0, TCharVerdict::Drop},
        {edFloat, ',', "15", 1, 0, TCharVerdict::Accept},
        {edFloat, '.', "1.5", 1, 1, TCharVerdict::Accept},
        {edFloat, 'x', "", 0, 0, TCharVerdict::Drop},
        {edFloat, '-', "1", 1, 0, TCharVerdict::Beep},
        {edNormal, 'x', "", 0, 0, TCharVerdict::Accept},
    };
    for (const auto& c : cases) {
        char key = c.key;
        // The kind is printed as its number along with the key and the text.
        EXPECT_EQ(FilterEditorChar(c.kind, key, c.text, c.selStart, c.selLength), c.verdict)
            << c.kind << " '" << c.key << "' in " << c.text.toStdString();
    }
}

// ---- lookup

TEST_F(GridEdit, LookupCompletesFromTheItemsAndHistoryAddsTyped)
{
    // With lookup on, typed letters are completed from the items. With history on, a committed
    // text that is not among the items is added to them.
    grid->Lookup = true;
    grid->LookupHistory = true;
    grid->SetLookupItems({"Alfa", "Beta", "Betume"});
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    // "be" matches "Beta". The typed letters keep their case, and the completed "ta" is selected
    // so that the next letter replaces it.
    input::Type("be");
    // The typed part stays as typed; the rest of the item is selected.
    EXPECT_EQ(grid->TextEditor()->text(), "beta");
    EXPECT_EQ(grid->TextEditor()->selectedText(), "ta");
    // "betu" narrows the match to "Betume".
    input::Type("tu");
    EXPECT_EQ(grid->TextEditor()->text(), "betume");
    input::Type("\b"); // takes the completed part away
    EXPECT_EQ(grid->TextEditor()->text(), "betu") << "no completion on Backspace";
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "betu");

    grid->FocusCell(1, 2);
    input::Key(Qt::Key_F2);
    input::Type("Gama");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 2), "Gama");
    // "Gama" was added by the history, while "Beta" was not added a second time.
    EXPECT_TRUE(grid->LookupItems().contains("Gama"));
    EXPECT_EQ(grid->LookupItems().count("Beta"), 1);
}

TEST_F(GridEdit, ComboLookupPicksTheItemAndHistoryAddsTyped)
{
    // The same lookup on a free-text combo. It picks the list item itself and sets the item index.
    kind = edComboEdit;
    grid->Lookup = true;
    grid->LookupHistory = true;
    grid->ClearComboItems();
    for (const char* item : {"Alfa", "Beta"})
        grid->AddComboItem(item);
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    // 'b' picks the second item, "Beta", at index 1.
    input::Type("b");
    TGridCombo* combo = grid->ComboEditor();
    EXPECT_EQ(combo->Text(), "Beta");
    EXPECT_EQ(combo->ItemIndex(), 1);
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "Beta");
    grid->FocusCell(1, 2);
    input::Key(Qt::Key_F2);
    input::Type("Zeta");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 2), "Zeta");
    // The committed "Zeta" is appended after the two items, at index 2.
    EXPECT_EQ(combo->Items().IndexOf("Zeta"), 2);
}

// ---- the combo: list per cell, events, drop-down

TEST_F(GridEdit, ComboListRefilledPerCellRaisesComboChangeFromTheGrid)
{
    kind = edComboList;
    struct Change {
        QObject* sender;
        int col, row, index;
        QString text;
        TObject* object;
    };
    // The plain and object change events are recorded separately, with every argument, so sender,
    // cell, index, text and object can all be checked.
    std::vector<Change> changes, objectChanges;
    grid->OnComboChange = [&](QObject* s, int c, int r, int i, const QString& t) {
        changes.push_back({s, c, r, i, t, nullptr});
    };
    grid->OnComboObjectChange = [&](QObject* s, int c, int r, int i, const QString& t, TObject* o) {
        objectChanges.push_back({s, c, r, i, t, o});
    };
    TObject tagged;
    // As the terminal-keys window does: the list follows the cell.
    grid->OnCanEditCell = [&](QObject*, int ARow, int, bool&) {
        grid->ClearComboItems();
        for (int i = 0; i < 3; ++i)
            grid->AddComboItem(QStringLiteral("R%1-%2").arg(ARow).arg(i));
    };
    // This item is wiped out by the refill when (1,2) is clicked, which is why the list then holds
    // 3 items.
    grid->AddComboItemObject("extra", &tagged);
    grid->SetCells(1, 2, "R2-0");
    ClickCell(1, 2);
    input::Key(Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->Text(), "R2-0");
    EXPECT_TRUE(changes.empty()) << "filling the editor is no change";
    // Down steps to index 1. It raises one plain change with the grid as sender, and one object
    // change with no object.
    input::Key(Qt::Key_Down);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].sender, grid);
    EXPECT_EQ(changes[0].col, 1);
    EXPECT_EQ(changes[0].row, 2);
    EXPECT_EQ(changes[0].index, 1);
    EXPECT_EQ(changes[0].text, "R2-1");
    ASSERT_EQ(objectChanges.size(), 1u);
    EXPECT_EQ(objectChanges[0].object, nullptr);
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 2), "R2-1");

    // An item with its object.
    grid->AddComboItemObject("extra", &tagged);
    input::Key(Qt::Key_F2);
    input::Key(Qt::Key_End);
    ASSERT_EQ(objectChanges.size(), 2u);
    EXPECT_EQ(objectChanges[1].text, "extra");
    EXPECT_EQ(objectChanges[1].object, &tagged);
    // Esc throws the choice away, and the cell keeps "R2-1".
    input::Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 2), "R2-1");

    // Typing in a free-text combo: index -1 and the text.
    kind = edComboEdit;
    changes.clear();
    input::Key(Qt::Key_F2);
    input::Type("x");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().index, -1);
    EXPECT_EQ(changes.back().text, "x");
    EXPECT_EQ(changes.back().sender, grid);
    input::Key(Qt::Key_Escape);
}

TEST_F(GridEdit, ComboWheelStepsTheItemWithTheComboAsSender)
{
    kind = edComboList;
    for (const QString& item : kComboItems)
        grid->AddComboItem(item);
    // Records each change's sender and index. The wheel changes come from the combo itself, unlike
    // the key-driven changes above.
    std::vector<std::pair<QObject*, int>> changes;
    grid->OnComboChange = [&](QObject* s, int, int, int i, const QString&) { changes.push_back({s, i}); };
    grid->SetCells(1, 1, "Um");
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    const QPoint at = combo->rect().center();
    // One notch down (angle delta -120) at the combo's centre. The event is sent directly, so it
    // is handled before sendEvent returns.
    QWheelEvent down(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &down);
    EXPECT_EQ(combo->ItemIndex(), 1);
    QWheelEvent up(at, combo->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    // Two notches up: the first goes back to index 0. The second has no item above the first, so
    // it changes nothing and raises no event.
    QApplication::sendEvent(combo, &up);
    QApplication::sendEvent(combo, &up);
    EXPECT_EQ(combo->ItemIndex(), 0);
    ASSERT_EQ(changes.size(), 2u) << "no step above the first item";
    EXPECT_EQ(changes[0].first, combo);
    EXPECT_EQ(changes[0].second, 1);
    EXPECT_EQ(changes[1].second, 0);
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "Um");
}

TEST_F(GridEdit, AutoComboDropSizeAndDirectComboDrop)
{
    kind = edComboList;
    grid->AddComboItem("curto");
    grid->AddComboItem(QString(60, 'W'));
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    // By default the drop-down keeps no width of its own and is not dropped when the editor opens.
    EXPECT_EQ(combo->DropWidth(), 0);
    EXPECT_FALSE(combo->DroppedDown());
    input::Key(Qt::Key_Escape);

    // With both switches on, the list becomes at least as wide as its longest item (60 'W's) and
    // drops down as soon as the editor opens.
    grid->Navigation()->AutoComboDropSize = true;
    grid->MouseActions()->DirectComboDrop = true;
    input::Key(Qt::Key_F2);
    input::Settle();
    EXPECT_GT(combo->DropWidth(), combo->width());
    EXPECT_GE(combo->DropWidth(), combo->fontMetrics().horizontalAdvance(QString(60, 'W')));
    EXPECT_TRUE(combo->DroppedDown());
    // The popup holds the focus while it is open, so it is closed before Esc is sent.
    combo->hidePopup();
    input::Settle();
    input::Key(Qt::Key_Escape);
}

// ---- MouseActions.DirectEdit: one click on a cell opens its editor

struct DirectEditCase {
    const char* name;
    bool directEdit;
    TEditorType kind;
    int col, row;            // the cell clicked
    bool canEdit;            // OnCanEditCell's answer
    bool checkBox;           // the cell shows a check box
    bool comboDrop;          // MouseActions.DirectComboDrop
    bool opens;              // an editor has the focus after the click
    bool dropped;            // the combo's list is down
};

// Prints a case by its name in gtest messages.
void PrintTo(const DirectEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridDirectEdit : public GridEdit, public ::testing::WithParamInterface<DirectEditCase> {};

// One click on cell (col,row) with DirectEdit as given. The test then checks whether an editor
// opened, whether the list dropped, and that the cell keeps "dois".
TEST_P(GridDirectEdit, OneClick)
{
    const DirectEditCase& c = GetParam();
    kind = c.kind;
    canEdit = c.canEdit;
    grid->AddComboItem("um");
    grid->AddComboItem("dois");
    // "dois" is the second item added, so an opened list must start on index 1.
    grid->SetCells(2, 2, "dois");
    if (c.checkBox)
        grid->CreateCellGraphic(c.col, c.row)->CellType = ctCheckBox;
    grid->MouseActions()->DirectEdit = c.directEdit;
    grid->MouseActions()->DirectComboDrop = c.comboDrop;
    // The cursor starts in column 1, so a click in column 2 is a move.
    ASSERT_EQ(grid->Col(), 1);
    ClickCell(c.col, c.row);
    // A list case looks at the combo editor and every other case at the text editor.
    QWidget* editor = c.kind == edComboList ? static_cast<QWidget*>(grid->ComboEditor())
                                            : static_cast<QWidget*>(grid->TextEditor());
    // A dropped list holds the focus in its popup.
    EXPECT_EQ(editor && editor->isVisible() && (Focus() == editor || c.dropped), c.opens);
    // The grid's own flag must agree with what the widgets show.
    EXPECT_EQ(grid->EditorShown(), c.opens);
    if (c.kind == edComboList && c.opens) {
        EXPECT_EQ(grid->ComboEditor()->ItemIndex(), 1) << "opens on the cell's own item";
        EXPECT_EQ(grid->ComboEditor()->DroppedDown(), c.dropped);
        if (c.dropped)
            grid->ComboEditor()->hidePopup();
        input::Settle();
    }
    if (c.opens)
        EndWith(End::Esc);
    EXPECT_EQ(grid->Cells(2, 2), "dois");
}

// Row 0 and column 0 are fixed, so clicks there never open an editor. Without DirectEdit, one
// click only selects the cell. A refused cell and a check-box cell also stay closed.
INSTANTIATE_TEST_SUITE_P(Cases, GridDirectEdit, ::testing::Values(
    DirectEditCase{"Text", true, edNormal, 2, 2, true, false, false, true, false},
    DirectEditCase{"TextOffNeedsASecondClick", false, edNormal, 2, 2, true, false, false, false, false},
    DirectEditCase{"Combo", true, edComboList, 2, 2, true, false, false, true, false},
    DirectEditCase{"ComboDrop", true, edComboList, 2, 2, true, false, true, true, true},
    DirectEditCase{"FixedRow", true, edNormal, 2, 0, true, false, false, false, false},
    DirectEditCase{"FixedCol", true, edNormal, 0, 2, true, false, false, false, false},
    DirectEditCase{"Refused", true, edNormal, 2, 2, false, false, false, false, false},
    DirectEditCase{"CheckBox", true, edNormal, 2, 2, true, true, false, false, false}),
    [](const ::testing::TestParamInfo<DirectEditCase>& c) { return std::string(c.param.name); });

// A click on a second cell while one is being edited ends that edit and
// opens the clicked cell's editor.
TEST_F(GridEdit, DirectEditMovesTheEditFromCellToCell)
{
    // The first click opens the editor on (2,2) at once.
    grid->MouseActions()->DirectEdit = true;
    ClickCell(2, 2);
    ASSERT_EQ(Focus(), grid->TextEditor());
    input::Type("ab");
    // The click on (3,3) writes "ab" into (2,2) and opens (3,3)'s editor.
    ClickCell(3, 3);
    EXPECT_EQ(grid->Cells(2, 2), "ab");
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(Focus(), grid->TextEditor());
    EndWith(End::Esc);
}

// ---- buttons, ellipsis, custom and rich-text editors

TEST_F(GridEdit, EllipsisButtonAndCellButtonAskTheApplication)
{
    // The handler gets the editor's text and returns it with the cell's column and row added, so
    // "ab" becomes "ab (1,1)". The sender is the grid.
    grid->OnEllipsClick = [&](QObject* sender, int c, int r, QString& s) {
        EXPECT_EQ(sender, grid);
        s = QStringLiteral("%1 (%2,%3)").arg(s).arg(c).arg(r);
    };
    kind = edEditBtn;
    grid->SetCells(1, 1, "ab");
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    // F4 runs the edit button's click, as a mouse click on the button would.
    input::Key(Qt::Key_F4); // the button's key
    EXPECT_EQ(grid->EditBtnEditor()->Text(), "ab (1,1)");
    input::Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "ab (1,1)");

    kind = edButton;
    grid->SetCells(1, 2, "Ir");
    grid->FocusCell(1, 2);
    input::Key(Qt::Key_F2);
    // Clicking the button runs the same handler. The result goes into its caption, and the cell
    // keeps "Ir".
    input::Click(grid->ButtonEditor());
    EXPECT_EQ(grid->ButtonEditor()->Caption(), "Ir (1,2)");
    EXPECT_EQ(grid->Cells(1, 2), "Ir") << "a button writes nothing";
    // Right is not taken by the button. The grid moves to column 2 and the button hides.
    input::Key(Qt::Key_Right);
    EXPECT_FALSE(grid->ButtonEditor()->isVisible());
    EXPECT_EQ(grid->Col(), 2) << "the arrow is the grid's";
}

// An application's own editor: an edit in the cell.
class EditLink : public TEditLink {
public:
    // The grid tells the link which cell it edits. The values are kept so the test can check them.
    void SetGridCell(TExtStringGrid* Grid, int ACol, int ARow) override
    {
        grid = Grid;
        cell = {ACol, ARow};
    }
    // Creates the edit only on the first call and reuses it on later edits. The Qt parent deletes
    // it.
    void CreateEditor(QWidget* Parent) override
    {
        if (!edit) {
            edit = new TEdit(Parent);
            edit->setObjectName("LinkEdit");
        }
    }
    void SetRect(const QRect& Rect) override { edit->setGeometry(Rect); }
    void SetVisible(bool Visible) override { edit->setVisible(Visible); }
    void SetColorAndFont(TColor, const QFont& Font) override { edit->setFont(Font); }
    void SetEditorValue(const QString& Value) override { edit->SetText(Value); }
    // Returns the text in upper case, so the written cell shows that the grid took the link's
    // value and not the typed text.
    QString GetEditorValue() override { return edit->Text().toUpper(); }
    QWidget* GetEditControl() override { return edit; }

    TExtStringGrid* grid = nullptr;
    TPoint cell;
    TEdit* edit = nullptr;
};

TEST_F(GridEdit, CustomEditorThroughItsLink)
{
    // A custom kind without a link opens nothing, and the focus stays on the grid.
    kind = edCustom;
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    EXPECT_TRUE(grid->hasFocus()) << "no link, no editor";
    input::Key(Qt::Key_Escape);

    EditLink link;
    int props = 0;
    // Asked once per edit, with the link that was set.
    grid->OnGetEditorProp = [&](QObject*, int, int, TEditLink* l) {
        EXPECT_EQ(l, &link);
        ++props;
    };
    grid->SetEditLink(&link);
    grid->SetCells(1, 1, "abc");
    input::Key(Qt::Key_F2);
    ASSERT_NE(link.edit, nullptr);
    EXPECT_EQ(Focus(), link.edit);
    EXPECT_EQ(link.grid, grid);
    EXPECT_EQ(link.cell, (TPoint{1, 1}));
    EXPECT_EQ(props, 1);
    EXPECT_EQ(link.edit->Text(), "abc");
    // The edit's text, "abc", starts fully selected, so "de" replaces it.
    input::Type("de"); // the text comes all selected: typing replaces it
    ClickCell(2, 2);   // leaving the control ends the edit
    EXPECT_EQ(grid->Cells(1, 1), "DE") << "the link's value";
    EXPECT_FALSE(link.edit->isVisible());
    EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 1);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridEdit, RichTextCellsEditInTheGridsRichEdit)
{
    // A rich-text cell is edited in the grid's rich-edit widget and stored as RTF text, which
    // starts with "{\rtf" and contains the typed words.
    kind = edRichEdit;
    grid->FocusCell(1, 1);
    input::Key(Qt::Key_F2);
    ASSERT_NE(grid->RichEditWidget(), nullptr);
    EXPECT_EQ(Focus(), static_cast<QWidget*>(grid->RichEditWidget()));
    input::Type("rico");
    // The click on another cell ends the edit and writes the cell.
    ClickCell(2, 2);
    EXPECT_TRUE(grid->Cells(1, 1).startsWith("{\\rtf"));
    EXPECT_TRUE(grid->Cells(1, 1).contains("rico"));
}

// ---- pictures of the editors open over their cells

TEST_F(GridEdit, ScreenshotsOfTheSpecialEditors)
{
    // Creates the output directory named by the build's test output macro, if it does not exist
    // yet.
    ASSERT_TRUE(QDir().mkpath(TRIVANTO_TEST_OUT));
    for (const QString& item : kComboItems)
        grid->AddComboItem(item);
    // One PNG per editor kind, each opened with F2 over cell (1,2) holding text that suits it.
    const struct {
        TEditorType kind;
        const char* file;
        QString text;
    } shots[] = {
        {edSpinEdit, "spin", "12"},           {edComboList, "combo_list", "Dois"},
        {edComboEdit, "combo_edit", "livre"}, {edEditBtn, "edit_btn", "texto"},
        {edUnitEditBtn, "unit_edit_btn", "12.5kg"}, {edCheckBox, "check_box", "Sim"},
        {edDateEdit, "date", "07/03/2024"},   {edTimeEdit, "time", "10:30:00"},
        {edButton, "button", "Botão"},
    };
    for (const auto& shot : shots) {
        kind = shot.kind;
        grid->SetCells(1, 2, shot.text);
        grid->FocusCell(1, 2);
        input::Key(Qt::Key_F2);
        input::Settle();
        // An editor control must be shown before the grab. Otherwise the picture would show only
        // the grid.
        ASSERT_NE(grid->ShownEditorControl(), nullptr) << shot.file;
        const QString file = QStringLiteral(TRIVANTO_TEST_OUT "/grid_editor_%1.png").arg(shot.file);
        // Grabs the whole window, so the editor appears together with its cell and neighbours.
        EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
        // Esc closes each editor before the next kind opens it on the same cell.
        input::Key(Qt::Key_Escape);
        input::Settle();
    }
}

} // namespace
