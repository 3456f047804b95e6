/*
 * Checks the grid's floating footer at several levels. The first is the free function that fills
 * "<#n>" fields from a column-reading callback. Next is the footer panel on a shown grid in its
 * fixed-last-row, column-preview and custom-preview styles, checked through geometry, shown
 * columns and grabbed images. Then come the column aggregate functions, and last the footer's
 * calculated cells after every kind of cell change. FooterOnGrid builds a shown 4 by 6 grid of
 * extensions whose last row holds totals and focuses (2,3) before each test. FooterFollows reuses
 * that grid for one operation per case, with message boxes scripted.
 */
#include "grid/aggregates.h"
#include "grid/extgrid.h"
#include "grid/floatingfooter.h"
#include "grid/sortsettings.h"
#include "platform/forms.h"
#include "tests/support/input.h"
#include "tests/support/scripted.h"
#include "tests/support/xlsfixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace {

struct TemplateCase {
    // Used as the case's test name suffix and by PrintTo.
    const char* name;
    // The template to expand.
    QString templ;
    // The expected expansion.
    QString expected;
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class FooterTemplate : public testing::TestWithParam<TemplateCase> {};

TEST_P(FooterTemplate, FieldsTakeTheCurrentRowsTexts)
{
    // A row of four columns; columns outside it give nothing.
    const QStringList row{"Ramal", "21", "Recepção", "3,50"};
    std::vector<int> asked;
    // The callback is asked for each field's column number. Any column outside the four-entry row,
    // negative ones included, yields an empty string.
    const QString text = ExpandFooterTemplate(GetParam().templ, [&](int col) {
        asked.push_back(col);
        return col >= 0 && col < row.size() ? row[col] : QString();
    });
    EXPECT_EQ(text, GetParam().expected);
}

// A field's column is trimmed of spaces, so "<# 0 >" reads column 0. A field that is not a number,
// or is empty, is dropped. A repeated field reads its column each time. An unclosed "<#1" stays as
// literal text, and text outside fields, HTML included, passes unchanged.
const TemplateCase kTemplates[] = {
    {"OneField", "<#2>", "Recepção"},
    {"FieldInText", "Ramal <#1>: <#2>", "Ramal 21: Recepção"},
    {"SameFieldTwice", "<#1>/<#1>", "21/21"},
    {"HtmlAround", "<b><#3></b> <i>total</i>", "<b>3,50</b> <i>total</i>"},
    {"SpacesInField", "<# 0 >", "Ramal"},
    {"NotANumberDropped", "a<#x>b<#1>", "ab21"},
    {"EmptyFieldDropped", "a<#>b", "ab"},
    {"ColumnOutsideTheGrid", "[<#9>]", "[]"},
    {"NegativeColumn", "[<#-1>]", "[]"},
    {"UnclosedFieldStays", "x <#1", "x <#1"},
    {"NoFields", "Total geral", "Total geral"},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Templates, FooterTemplate, testing::ValuesIn(kTemplates),
                         [](const auto& row) { return std::string(row.param.name); });

// A shown grid of extensions with a totals row at the bottom.
class FooterOnGrid : public testing::Test {
protected:
    void SetUp() override
    {
        // The window parents the grid, so Qt deletes the grid with the window.
        grid = new TExtStringGrid(&window);
        grid->setGeometry(0, 0, 400, 180);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        // Row 0 holds headers, rows 1 to 4 hold data, and row 5 holds totals, where 52 =
        // 12+8+30+2.
        const QStringList rows[] = {
            {"", "Ramal", "Nome", "Minutos"},
            {"1", "21", "Recepção", "12"},
            {"2", "22", "Vendas", "8"},
            {"3", "23", "<b>Diretoria</b>", "30"},
            {"4", "24", "Oficina", "2"},
            {"", "", "Total", "52"},
        };
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                grid->SetCells(c, r, rows[r][c]);
        // The widths add up to 24+60+120+70 = 274 pixels, under the 400-pixel grid, so all four
        // columns fit with room to their right.
        grid->SetColWidths(0, 24);
        grid->SetColWidths(1, 60);
        grid->SetColWidths(2, 120);
        grid->SetColWidths(3, 70);
        // The ASSERT ends the test when the window cannot be activated, before focus and key input
        // rely on it.
        ASSERT_TRUE(input::Activate(&window));
        // Focusing (2,3) puts the current row on "<b>Diretoria</b>", which the preview tests
        // expect.
        grid->FocusCell(2, 3);
    }

    TFooterPanel* Panel() const { return grid->FooterPanel(); }

    // Runs the queued repaints, and those they queue in turn.
    static void Settle()
    {
        // Four rounds, since a repaint can queue further events.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // The panel as drawn now; kept in the screenshots folder.
    QImage Shot(const QString& name)
    {
        // Processes pending events so the panel is painted before it is grabbed. Only the panel
        // image is returned; the whole grid goes to footer_<name>.png.
        QCoreApplication::processEvents();
        const QImage image = Panel()->grab().toImage();
        QDir().mkpath(TRIVANTO_TEST_OUT);
        grid->grab().save(QStringLiteral(TRIVANTO_TEST_OUT "/footer_%1.png").arg(name));
        return image;
    }

    // The columns' strip ends where the last visible column ends.
    int StripRight() const { return Panel()->ShownColumns().back().Right; }

    TForm window;
    TExtStringGrid* grid = nullptr;
};

TEST_F(FooterOnGrid, VisibleShowsThePanelUnderTheCellsAndGivesOneFooterRow)
{
    // The grid owns a panel from the start, hidden until the footer is made visible.
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->isVisible());
    grid->FloatingFooter()->SetVisible(true);
    EXPECT_TRUE(Panel()->isVisible());
    // A visible footer counts as one fixed footer row and goes back to 0 when hidden.
    EXPECT_EQ(grid->FixedFooters(), 1);
    EXPECT_EQ(TRect::FromQRect(Panel()->geometry()), grid->FooterPanelRect());
    // The panel is one pixel shorter than the footer height.
    EXPECT_EQ(Panel()->height(), grid->FooterHeight() - 1);

    // The columns line up with the grid's own.
    const std::vector<TFooterColumn> columns = Panel()->ShownColumns();
    ASSERT_EQ(columns.size(), 4u);
    for (const TFooterColumn& column : columns) {
        // Each shown column's left and right edges equal those of the grid's cell in that column
        // at row 0.
        const TRect cell = grid->CellRect(column.Col, 0);
        EXPECT_EQ(column.Left, cell.Left) << column.Col;
        EXPECT_EQ(column.Right, cell.Right) << column.Col;
    }

    grid->FloatingFooter()->SetVisible(false);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(grid->FixedFooters(), 0);
}

TEST_F(FooterOnGrid, FixedLastRowDrawsTheGridsLastRowInThePanel)
{
    grid->FloatingFooter()->SetVisible(true);
    const QImage shown = Shot("fixedlastrow");
    const QRgb fixed = ToQColor(grid->FixedColor()).rgb();
    const QRgb normal = ToQColor(grid->Color()).rgb();
    // The middle row of the image avoids the panel's top and bottom edges.
    const int mid = shown.height() / 2;
    // Beyond the last column, the grid's colour.
    EXPECT_EQ(shown.pixel(shown.width() - 2, mid), normal);
    // x = 3 lies inside column 0, which is 24 pixels wide, and is painted in the fixed colour. The
    // pixel near the right edge lies past the 274 pixels of columns and shows the grid colour.
    EXPECT_EQ(shown.pixel(3, mid), fixed);

    // The last row's texts are what the panel shows.
    const QImage before = shown;
    // Emptying the total row's texts changes the panel's image, so the panel draws the grid's last
    // row.
    grid->SetCells(3, 5, QString());
    grid->SetCells(2, 5, QString());
    const QImage after = Shot("fixedlastrow_empty");
    EXPECT_NE(before, after);
}

TEST_F(FooterOnGrid, ColumnPreviewShowsTheCurrentRowsCellOnTheFooterColour)
{
    grid->FloatingFooter()->SetColor(clYellow);
    grid->FloatingFooter()->SetColumn(2);
    grid->FloatingFooter()->SetFooterStyle(fsColumnPreview);
    grid->FloatingFooter()->SetVisible(true);
    const QImage diretoria = Shot("columnpreview");
    const int right = StripRight();
    const int h = diretoria.height();
    // Three pixels inside the strip's right end is footer yellow; three pixels beyond it is the
    // grid colour.
    EXPECT_EQ(diretoria.pixel(right - 3, h / 2), QColor(Qt::yellow).rgb());
    EXPECT_EQ(diretoria.pixel(right + 3, h / 2), ToQColor(grid->Color()).rgb());
    // Framed raised: white top and left, dark grey bottom and right.
    EXPECT_EQ(diretoria.pixel(0, h / 2), QColor(Qt::white).rgb());
    EXPECT_EQ(diretoria.pixel(right / 2, 0), QColor(Qt::white).rgb());
    // The raised frame's dark side is grey 128,128,128 on the right and bottom edges.
    EXPECT_EQ(diretoria.pixel(right - 1, h / 2), qRgb(128, 128, 128));
    EXPECT_EQ(diretoria.pixel(right / 2, h - 1), qRgb(128, 128, 128));

    // Another row, another text; the selection's colours never show.
    grid->FocusCell(2, 1);
    const QImage recepcao = Shot("columnpreview_row1");
    EXPECT_NE(recepcao, diretoria);
    const QRgb selection = ToQColor(grid->SelectionColor()).rgb();
    // Across the strip's inner width at mid-height, no pixel has the selection colour, even though
    // the previewed cell is the current one.
    for (int x = 2; x < right - 2; ++x)
        EXPECT_NE(recepcao.pixel(x, h / 2), selection) << x;
}

TEST_F(FooterOnGrid, CustomPreviewFillsTheTemplateFromTheCurrentRow)
{
    grid->FloatingFooter()->SetColor(clYellow);
    // With current row 3, the fields fill as 1 → "23", 2 → "<b>Diretoria</b>" and 3 → "30", and
    // <#x> is dropped. The result is "Ramal 23: <b>Diretoria</b> (30 min)".
    grid->FloatingFooter()->SetCustomTemplate("Ramal <#1>: <#2> <#x>(<#3> min)");
    grid->FloatingFooter()->SetFooterStyle(fsCustomPreview);
    grid->FloatingFooter()->SetVisible(true);
    EXPECT_EQ(Panel()->CustomText(), "Ramal 23: <b>Diretoria</b> (30 min)");
    const QImage shot = Shot("custompreview");
    // Counts non-yellow pixels inside a 2-pixel margin; more than 30 shows the text was drawn.
    int inked = 0;
    for (int x = 2; x < StripRight() - 2; ++x)
        for (int y = 2; y < shot.height() - 2; ++y)
            inked += shot.pixel(x, y) != QColor(Qt::yellow).rgb();
    EXPECT_GT(inked, 30);

    // Row 2 holds 22, "Vendas" and 8, so the text follows the new current row.
    grid->FocusCell(1, 2);
    EXPECT_EQ(Panel()->CustomText(), "Ramal 22: Vendas (8 min)");
}

TEST_F(FooterOnGrid, ThePreviewFollowsTheCurrentRowAndTheFooterTheScroll)
{
    grid->FloatingFooter()->SetFooterStyle(fsColumnPreview);
    grid->FloatingFooter()->SetColumn(2);
    grid->FloatingFooter()->SetVisible(true);
    Settle();
    // The painted row starts at the focused row 3, and one Up key moves both the grid and the
    // preview to row 2.
    EXPECT_EQ(Panel()->PaintedRow(), 3);
    input::Key(Qt::Key_Up, Qt::NoModifier, QString(), grid);
    ASSERT_EQ(grid->Row(), 2);
    Settle();
    EXPECT_EQ(Panel()->PaintedRow(), 2);

    // Columns scrolled out of view leave the footer too.
    grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
    // A 300-pixel column 2 made the left column pushes column 1 out of view. Column 0 still comes
    // first in the strip, followed by column 2.
    grid->SetColWidths(2, 300);
    grid->SetLeftCol(2);
    Settle();
    const std::vector<TFooterColumn> columns = Panel()->ShownColumns();
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns[0].Col, 0);
    EXPECT_EQ(columns[1].Col, 2);
    // Above the horizontal scroll bar that came.
    EXPECT_EQ(Panel()->geometry().bottom() + 1, grid->viewport()->height());
    Shot("fixedlastrow_scrolled");
}

// The aggregates over a grid column, read as the grid reads a float.
TEST_F(FooterOnGrid, AggregatesOfAColumnOverTheDataRows)
{
    // Data rows 1 to 4 of column 3 hold 12, 8, 30 and 2, which give sum 52, average 13, minimum 2
    // and maximum 30. The aggregates take the column, then the first and last row.
    const TCellFloatReader cell = [this](int c, int r) { return grid->GetCellFloat(c, r); };
    struct Row {
        const char* name;
        double (*aggregate)(const TCellFloatReader&, int, int, int);
        double expected;
    };
    const Row table[] = {
        {"sum", ColumnSum, 52.0}, {"average", ColumnAvg, 13.0}, {"minimum", ColumnMin, 2.0}, {"maximum", ColumnMax, 30.0}};
    for (const Row& row : table) {
        EXPECT_DOUBLE_EQ(row.aggregate(cell, 3, 1, 4), row.expected) << row.name;
        // No data rows: 0, the average included.
        EXPECT_DOUBLE_EQ(row.aggregate(cell, 3, 5, 4), 0.0) << row.name;
    }
    // A text that is no number stops it with the grid's error.
    EXPECT_THROW(ColumnSum(cell, 2, 1, 4), EExtGridError);
}


// Every way the cells change leaves the footer's calculated cells right:
// column 3 sums its minutes, column 1 averages its extensions.
struct FooterOperation {
    const char* name;
    // The change to apply to the grid.
    std::function<void(TExtStringGrid&)> run;
    // The expected total-row text in column 3, with two decimals.
    QString sum;
};

void PrintTo(const FooterOperation& c, std::ostream* os) { *os << c.name; }

// The ASSERT can only return from this helper, so a failed open leaves the test running and the
// load finds no file.
void WriteImportFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void Import(TExtStringGrid& grid, QChar separator, const QByteArray& bytes)
{
    // The temporary folder and its file are removed when the function returns, after LoadFromCSV
    // has read them.
    QTemporaryDir dir;
    const QString path = dir.filePath("ramais.csv");
    WriteImportFile(path, bytes);
    // The separator must be set before loading, since it decides how each line splits.
    grid.ValueSeparator = separator;
    grid.LoadFromCSV(path);
}

// A workbook of the grid's columns: the header and three extensions.
void ImportWorkbook(TExtStringGrid& grid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ramais.xls");
    // Minutes 4, 5 and 6 give the expected 15.00.
    xlsfixtures::WriteXls(path, R"(
s = wb.add_sheet('Ramais')
for c, t in enumerate(['', 'Ramal', 'Nome', 'Minutos']):
    s.write(0, c, t)
for r, (ramal, nome, minutos) in enumerate([(30, 'A', 4), (31, 'B', 5), (33, 'C', 6)]):
    s.write(r + 1, 0, r + 1)
    s.write(r + 1, 1, ramal)
    s.write(r + 1, 2, nome)
    s.write(r + 1, 3, minutos)
)");
    grid.LoadFromXLS(path);
}

// Each expected sum comes from the minutes 12, 8, 30 and 2. For example, pasting 100 and 5 over
// rows 1 and 2 gives 100+5+30+2 = 137. Clearing row 3 gives 22, and removing rows 1 and 3 gives
// 8+2 = 10. Editing row 2 to 100 gives 144, and the word "oito" counts as 0, giving 44. Sorting
// and inserting rows keep 52.
const FooterOperation kFooterOperations[] = {
    {"Paste",
     [](TExtStringGrid& grid) {
         QApplication::clipboard()->setText("100\r\n5");
         grid.FocusCell(3, 1);
         input::Key(Qt::Key_V, Qt::ControlModifier);
     },
     "137.00"},
    {"Cut",
     [](TExtStringGrid& grid) {
         grid.FocusCell(3, 1);
         grid.SetSelection({3, 1, 3, 2});
         input::Key(Qt::Key_X, Qt::ControlModifier);
     },
     "32.00"},
    {"ClearRows", [](TExtStringGrid& grid) { grid.ClearRows(3, 1); }, "22.00"},
    {"ClearCols", [](TExtStringGrid& grid) { grid.ClearCols(3, 1); }, "0.00"},
    {"TextImport", [](TExtStringGrid& grid) { Import(grid, '\t', "\tRamal\tNome\tMinutos\n1\t30\tA\t7\n2\t32\tB\t2\n"); },
     "9.00"},
    {"CsvImport",
     [](TExtStringGrid& grid) {
         Import(grid, ';', ";Ramal;Nome;Minutos\r\n1;21;A;1\r\n2;22;B;2\r\n3;23;C;3\r\n4;24;D;4\r\n5;25;E;5\r\n6;26;F;6\r\n");
     },
     "21.00"},
    {"XlsImport", ImportWorkbook, "15.00"},
    {"Sort",
     [](TExtStringGrid& grid) {
         grid.SortSettings()->SetColumn(3);
         grid.SortRows();
     },
     "52.00"},
    {"InsertRowByKey",
     [](TExtStringGrid& grid) {
         grid.Navigation()->AllowInsertRow = true;
         grid.FocusCell(3, 2);
         input::Key(Qt::Key_Insert);
     },
     "52.00"},
    {"InsertRows", [](TExtStringGrid& grid) { grid.InsertRows(1, 2); }, "52.00"},
    {"DeleteRowByKey",
     [](TExtStringGrid& grid) {
         grid.Navigation()->AllowDeleteRow = true;
         grid.FocusCell(3, 3);
         input::Key(Qt::Key_Delete);
     },
     "22.00"},
    {"RemoveRows", [](TExtStringGrid& grid) { grid.RemoveRows(1, 2); }, "32.00"},
    {"RemoveSelectedRows",
     [](TExtStringGrid& grid) {
         grid.SetRowSelect(1, true);
         grid.SetRowSelect(3, true);
         grid.RemoveSelectedRows();
     },
     "10.00"},
    {"CommittedEdit",
     [](TExtStringGrid& grid) {
         grid.FocusCell(3, 2);
         input::Key(Qt::Key_F2);
         input::Key(Qt::Key_A, Qt::ControlModifier);
         input::Type("100\r");
     },
     "144.00"},
    {"CommittedWordCountsAsZero",
     [](TExtStringGrid& grid) {
         grid.FocusCell(3, 2);
         input::Key(Qt::Key_F2);
         input::Key(Qt::Key_A, Qt::ControlModifier);
         input::Type("oito\r");
     },
     "44.00"},
};

class FooterFollows : public FooterOnGrid, public testing::WithParamInterface<FooterOperation> {};

INSTANTIATE_TEST_SUITE_P(Operations, FooterFollows, testing::ValuesIn(kFooterOperations),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(FooterFollows, TheFooterCalculatesTheColumnsAsTheyAreNow)
{
    const FooterOperation& op = GetParam();
    // Editing and clipboard shortcuts are enabled so the key-driven cases can edit, paste and cut.
    grid->SetOptions(grid->Options() | goEditing);
    grid->Navigation()->AllowClipboardShortCuts = true;
    grid->FloatingFooter()->SetVisible(true);
    // FooterCalc 2 on (1,5) and 1 on (3,5): column 1 averages its extensions, and column 3 sums
    // its minutes.
    grid->GetCellProperties(1, 5)->FooterCalc = 2;
    grid->GetCellProperties(3, 5)->FooterCalc = 1;
    grid->setFocus();
    input::Settle();
    {
        // None of these changes is an error the user must be told of.
        ScriptedBoxes boxes;
        op.run(*grid);
        input::Settle();
        EXPECT_EQ(boxes.Texts(), QStringList{});
    }

    const int last = grid->RowCount() - 1;
    EXPECT_EQ(grid->Cells(3, last), op.sum);
    // The average over the data rows as they are now, a word read as 0.
    double sum = 0;
    // Rebuilds the expected average of column 1 over the data rows as they are now. With no
    // change, 21, 22, 23 and 24 give 22.50.
    for (int r = grid->FixedRows(); r < last; ++r) {
        bool number = false;
        const double value = grid->Cells(1, r).toDouble(&number);
        sum += number ? value : 0;
    }
    const int rows = last - grid->FixedRows();
    // With no data rows, the average expected is "0.00".
    EXPECT_EQ(grid->Cells(1, last), QString::number(rows > 0 ? sum / rows : 0, 'f', 2));
    if (std::string(op.name) == "Paste")
        Shot("follows_paste");
}

} // namespace
