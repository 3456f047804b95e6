// The grid's LoadFromCSV over a table of files the test writes, and
// LoadFromXLS over workbooks written at test time by xlwt, record by record,
// or kept as LibreOffice Calc and xlwt saved them (workbooks/): what the grid holds
// afterwards, the old data gone, the fixed cells kept, the errors,
// and the server closed and the cursor back on every way out.
#include "grid/extgrid.h"
#include "grid/floatingfooter.h"
#include "platform/localesettings.h"
#include "platform/spreadsheet.h"
#include "tests/support/biffwriter.h"
#include "tests/support/printqstring.h"
#include "tests/support/xlsfixtures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace {

using Rows = std::vector<QStringList>;

// A grid of cols x rows, every cell "old" (the fixed ones "H").
void Fill(TExtStringGrid& grid, int cols, int rows, int fixedCols, int fixedRows)
{
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    grid.SetFixedCols(fixedCols);
    grid.SetFixedRows(fixedRows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.SetCells(c, r, c < fixedCols || r < fixedRows ? "H" : "old");
}

Rows Contents(const TExtStringGrid& grid)
{
    Rows rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cells(c, r);
        rows.push_back(row);
    }
    return rows;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct CsvCase {
    const char* name;
    QByteArray bytes;
    Rows expected; // the whole grid afterwards
    char separator = 0;
    bool tilde = false;
    bool includeFixed = true;
    bool oem = false;
    bool footer = false;
};

void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

// The grid before each load: 3 x 3, one fixed column and row, all filled.
const CsvCase kCsvCases[] = {
    {"two semicolons a line", "a;b;c\r\n1;2;3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
    {"comma then semicolons: pass 3", "x,y\r\na;b;c\r\n", {{"x,y", "", ""}, {"a", "b", "c"}}},
    {"quoted separator and doubled quotes", "\"a,b\",c\r\n\"x\"\"y\",z\r\n",
     {{"a,b", "c", ""}, {"x\"y", "z", ""}}},
    {"tab", "a\tb\r\nc\td\r\n", {{"a", "b", ""}, {"c", "d", ""}}},
    {"hash", "a#b\r\nc#d\r\n", {{"a", "b", ""}, {"c", "d", ""}}},
    {"bar", "a|b\r\nc|d\r\n", {{"a", "b", ""}, {"c", "d", ""}}},
    {"tilde line breaks", "a~b;c\r\nd;e\r\n", {{"a\r\nb", "c", ""}, {"d", "e", ""}}, 0, true},
    {"line feed inside a value", "\"a\nb\",c\r\nd,e\r\n", {{"a\r\nb", "c", ""}, {"d", "e", ""}}},
    {"line feeds only", "a,b\nc,d\n", {{"a", "b", ""}, {"c", "d", ""}}},
    {"one column, no separator", "alpha\r\nbeta\r\n", {{"alpha", "", ""}, {"beta", "", ""}}},
    {"unclosed quote", "a,\"bc,d\r\ne,f\r\n", {{"a", "bc,d", ""}, {"e", "f", ""}}},
    {"separator set", "a,b;c\r\n", {{"a,b", "c", ""}}, ';'},
    {"after the fixed cells", "a;b;c\r\nd;e;f\r\n",
     {{"H", "H", "H", ""}, {"H", "a", "b", "c"}, {"H", "d", "e", "f"}}, 0, false, false},
    {"DOS code page", "\x80\x87;\x82\r\n", {{QString::fromUtf8("Çç"), QString::fromUtf8("é"), ""}}, 0, false, true, true},
    {"UTF-8", "Recep\xc3\xa7\xc3\xa3o;a\xc3\xa7\xc3\xa3o\r\n",
     {{QString::fromUtf8("Recepção"), QString::fromUtf8("ação"), ""}}},
    {"cp1252", "Recep\xe7\xe3o;a\x80\r\n", {{QString::fromUtf8("Recepção"), QString::fromUtf8("a€"), ""}}},
    {"footer row emptied", "a;b\r\nc;d\r\n", {{"a", "b", ""}, {"c", "d", ""}, {"", "", ""}}, 0, false, true,
     false, true},
    {"shorter file over a filled grid", "a;b\r\n", {{"a", "b", ""}}},
};

class CsvImport : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvImport, GridHoldsTheFile)
{
    const CsvCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("dados.csv");
    WriteFile(path, c.bytes);

    TExtStringGrid grid;
    Fill(grid, 3, 3, 1, 1);
    grid.ValueSeparator = QChar(c.separator);
    grid.TildeLineBreaks = c.tilde;
    grid.IncludeFixedCells = c.includeFixed;
    grid.OemConvert = c.oem;
    if (c.footer)
        grid.FloatingFooter()->SetVisible(true);
    std::vector<TRect> changed;
    grid.OnCellsChanged = [&](QObject*, TRect R) { changed.push_back(R); };

    grid.LoadFromCSV(path);
    EXPECT_EQ(Contents(grid), c.expected);
    EXPECT_EQ(grid.ValueSeparator, QChar(c.separator));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (TRect{0, 0, grid.ColCount(), grid.RowCount()}));
}

INSTANTIATE_TEST_SUITE_P(Files, CsvImport, ::testing::ValuesIn(kCsvCases),
                         [](const ::testing::TestParamInfo<CsvCase>& param) {
                             QString name = QString::fromUtf8(param.param.name);
                             for (QChar& ch : name)
                                 if (!ch.isLetterOrNumber())
                                     ch = '_';
                             return name.toStdString();
                         });

TEST(CsvImportGrid, AFileThatCannotBeOpenedLeavesTheGridAsItWas)
{
    QTemporaryDir dir;
    TExtStringGrid grid;
    Fill(grid, 3, 3, 1, 1);
    const Rows before = Contents(grid);
    const QString path = dir.filePath("falta.csv");
    try {
        grid.LoadFromCSV(path);
        ADD_FAILURE() << "no error";
    } catch (const EExtGridError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot open file " + path);
    }
    EXPECT_EQ(Contents(grid), before);
}

TEST(CsvImportGrid, ProgressFromOneToAHundred)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("longo.csv");
    QByteArray bytes;
    for (int i = 0; i < 400; ++i)
        bytes += QByteArray::number(i) + ";x\r\n";
    WriteFile(path, bytes);
    TExtStringGrid grid;
    Fill(grid, 3, 3, 1, 1);
    std::vector<int> progress;
    std::vector<int> rowCounts;
    grid.OnFileProgress = [&](QObject* sender, short p) {
        EXPECT_EQ(sender, &grid);
        progress.push_back(p);
        rowCounts.push_back(grid.RowCount());
    };
    grid.LoadFromCSV(path);
    ASSERT_EQ(progress.size(), 100u);
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), 100);
    // The grid was sized to the lines before reading.
    EXPECT_EQ(rowCounts.front(), 400);
    EXPECT_EQ(grid.RowCount(), 400);
    EXPECT_EQ(grid.Cells(0, 399), "399");
}

TEST(CsvImportGrid, GrowsWhileReadingAndEndsWithFixedDataAndFooterRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2500.csv");
    QByteArray bytes;
    for (int i = 0; i < 2500; ++i)
        bytes += QByteArray::number(i) + ";x\r\n";
    WriteFile(path, bytes);
    TExtStringGrid grid;
    Fill(grid, 3, 3, 1, 1);
    grid.IncludeFixedCells = false;
    grid.SetFixedFooters(1);
    std::vector<int> sizes;
    grid.OnCellsChanged = [&](QObject*, TRect R) { sizes.push_back(R.Bottom); };
    grid.LoadFromCSV(path);
    EXPECT_EQ(grid.RowCount(), 1 + 2500 + 1);
    EXPECT_EQ(grid.Cells(1, 2500), "2499");
    EXPECT_EQ(sizes, std::vector<int>{2502});
}

TEST(CsvImportGrid, AFileTooLargeForTheGridRaisesTheSizeErrorAndLeavesTheGridAsItWas)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool fixedIncluded;
    };
    const Case cases[] = {
        {"a line of millions of separators", QByteArray(2000000, ',') + "\r\n", true},
        {"300,000 fields after ordinary lines", "a,b\r\nc,d\r\n" + QByteArray(300000, ',') + "\r\n", true},
        {"300,000 fields, fixed cells kept", "a;b\r\n" + QByteArray(300000, ';') + "\r\nz;y\r\n", false},
        // Nothing after the last separator is no value: the column past the
        // grid's last one needs a value of its own.
        {"one more column than the grid holds", QByteArray(65536, '#') + "x\n", true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("largo.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        TExtStringGrid grid;
        Fill(grid, 3, 3, 1, 1);
        grid.IncludeFixedCells = c.fixedIncluded;
        const Rows before = Contents(grid);
        try {
            grid.LoadFromCSV(path);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), "Grid too large for operation");
        }
        EXPECT_EQ(grid.ColCount(), 3);
        EXPECT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(Contents(grid), before);
    }
}

TEST(CsvImportGrid, QuotedLineEndsStayInTheirCell)
{
    struct Case {
        const char* name;
        const char* text;
        Rows rows;
    };
    const Case cases[] = {
        {"line feeds", "a,\"x\ny\",b\nc,d,e\n", {{"a", "x\r\ny", "b"}, {"c", "d", "e"}}},
        {"carriage return and line feed", "a,\"x\r\ny\",b\r\nc,d,e\r\n", {{"a", "x\r\ny", "b"}, {"c", "d", "e"}}},
        {"the last value", "a,b,\"x\r\n\r\ny\"\r\nc,d,e\r\n", {{"a", "b", "x\r\n\r\ny"}, {"c", "d", "e"}}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("aspas.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.text);
        TExtStringGrid grid;
        Fill(grid, 3, 3, 0, 0);
        grid.LoadFromCSV(path);
        EXPECT_EQ(Contents(grid), c.rows);
    }
}

// ---------------------------------------------------------------- workbooks

class XlsImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LocaleSettings().DecimalSeparator = ',';
        LocaleSettings().ShortDateFormat = "dd/MM/yyyy";
        LocaleSettings().TimeSeparator = ':';
    }
    void TearDown() override
    {
        EXPECT_EQ(OpenSpreadsheetWorkbooks(), 0);
        EXPECT_EQ(LiveSpreadsheetServers(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        SpreadsheetServerHooks() = {};
        LocaleSettings() = saved;
    }
    QString Fixture(const char* name, const char* body)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        xlsfixtures::WriteXls(path, body);
        return path;
    }
    QTemporaryDir dir;
    TLocaleSettings saved = LocaleSettings();
};

TEST_F(XlsImport, TheUsedRangeReplacesTheGridsData)
{
    const QString path = Fixture("tipos.xls", xlsfixtures::kTypes);
    TExtStringGrid grid;
    Fill(grid, 6, 8, 1, 1);
    Qt::CursorShape during = Qt::ArrowCursor;
    SpreadsheetServerHooks().Opened = [&](const QString&) {
        if (QGuiApplication::overrideCursor())
            during = QGuiApplication::overrideCursor()->shape();
    };
    std::vector<TRect> changed;
    grid.OnCellsChanged = [&](QObject*, TRect R) { changed.push_back(R); };
    grid.LoadFromXLS(path);
    const Rows expected = {
        {"Ramal", "Valor", "Data"},
        {QString::fromUtf8("Açúcar"), "42", "01/03/2024"},
        {"x", "2,5", "01/03/2024 10:30:00"},
        {"", "", ""}, // a formula without a saved result, an error value
        {"fim", "", ""},
    };
    EXPECT_EQ(Contents(grid), expected);
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(changed, std::vector<TRect>{(TRect{0, 0, 3, 5})});
}

// A workbook as LibreOffice Calc saves it: every formula comes in with the
// result saved with it, in its own cell, a number as a plain number cell
// comes, a date by its cell's format as a plain date does (also where the
// workbook counts its days from 1904); an error result is left out. The
// active sheet is the second: the first sheet's formula (at A1) stays out.
TEST_F(XlsImport, FormulasComeInWithTheirSavedResults)
{
    // Row by row: =2+3, =A4*2, =SUM(A4:A5); =CONCATENATE("a";"b"), =1<2,
    // =1/0; ="", =A5/3, a text of two bytes a character; the number 1.5,
    // =DATE(2024;3;1), a text in two records; the number 2, a plain date,
    // =1=2.
    const Rows expected = {
        {"5", "3", "3,5"},
        {"ab", "True", ""},
        {"", "0,666666666666667", QString::fromUtf8("Recepção €")},
        {"1,5", "01/03/2024", QString::fromUtf8("ção").repeated(3000)},
        {"2", "01/03/2024", "False"},
    };
    for (const char* name : {"formulas.xls", "formulas-1904.xls"}) {
        TExtStringGrid grid;
        Fill(grid, 2, 2, 0, 0);
        grid.LoadFromXLS(QStringLiteral(TRIVANTO_SOURCE_DIR "/tests/grid/workbooks/") + name);
        EXPECT_EQ(Contents(grid), expected) << name;
    }
}

// The workbooks LibreOffice Calc and xlwt wrote (workbooks/make.sh).
QString Workbook(const char* name)
{
    return QStringLiteral(TRIVANTO_SOURCE_DIR "/tests/grid/workbooks/") + QString::fromUtf8(name);
}

// Piece after piece up to the length.
QString Cycle(const QString& piece, int length)
{
    return piece.repeated(length / piece.size() + 1).left(length);
}

// Where two long texts part, for a message that does not print them whole.
std::string WhereTheyDiffer(const QString& got, const QString& expected)
{
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return std::to_string(got.size()) + " characters instead of " + std::to_string(expected.size())
           + ", the first difference at " + std::to_string(at) + ": \"" + got.mid(at, 12).toStdString() + "\"";
}

// Texts that run past one record of the workbook, as LibreOffice Calc and
// xlwt write them: each comes in whole and as LibreOffice shows it, up to the
// 32,767 characters a cell holds, also where its one-byte and two-byte
// characters change from one record to the next, and the texts after it stay
// in their own cells. (The texts are those of workbooks/textos.py.)
TEST_F(XlsImport, LongTextsComeInWhole)
{
    const QChar omega(0x03A9);
    const QStringList longTexts = {
        QString::fromUtf8("início"),
        Cycle("0123456789", 17000),
        Cycle("abcdefghijklmnopqrstuvwxyz", 20000),
        Cycle(QString::fromUtf8("Ação "), 32767),
        Cycle(QString(3000, 'a') + QString(3000, omega), 18000),
        "fim",
    };
    const QStringList mixedTexts = {QString(8220, 'a'), QString(9000, omega)};
    const std::pair<const char*, QStringList> books[] = {
        {"textos-longos.xls", longTexts},
        {"textos-longos-xlwt.xls", longTexts},
        {"textos-mistos.xls", mixedTexts},
        {"textos-mistos-xlwt.xls", mixedTexts},
    };
    for (const auto& [name, texts] : books) {
        SCOPED_TRACE(name);
        TExtStringGrid grid;
        Fill(grid, 2, 2, 0, 0);
        try {
            grid.LoadFromXLS(Workbook(name));
        } catch (const ESpreadsheetError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_EQ(grid.ColCount(), 1);
        ASSERT_EQ(grid.RowCount(), texts.size());
        for (int r = 0; r < texts.size(); ++r)
            EXPECT_TRUE(grid.Cells(0, r) == texts[r]) << "row " << r << ": " << WhereTheyDiffer(grid.Cells(0, r), texts[r]);
    }
}

// Numbers as LibreOffice shows them, with the locale's decimal separator;
// one too large or too small for its digits in exponent form, as a
// spreadsheet writes it.
TEST_F(XlsImport, NumbersAsASpreadsheetWritesThem)
{
    TExtStringGrid grid;
    Fill(grid, 2, 2, 0, 0);
    grid.LoadFromXLS(Workbook("numeros.xls"));
    const Rows expected = {
        {"1,5E-10", "1,23456789012345E+20", "-2,5E+300"},
        {"99999999999999,9", "123456789012345", "0,000123456789012345"},
        {"42", "-0,25", "12345,6789"},
    };
    EXPECT_EQ(Contents(grid), expected);
}

// A cell record beyond the 256 columns a workbook has is no cell of the
// sheet: it lands in no other column and does not widen the used range.
TEST_F(XlsImport, CellsPastTheLastColumnStayOut)
{
    using namespace biffwriter;
    const std::string sheet = Number(0, 0, 1) + Number(0, 255, 2) + Number(0, 256, 3) + Number(1, 300, 4)
                              + MulRk(2, 254, {5, 6, 7, 8}) + LabelSst(3, 256, 0) + LabelSst(3, 1, 1)
                              + Number(4, 0, 9);
    const QString path = dir.filePath("colunas.xls");
    WriteFile(path, QByteArray::fromStdString(Compound(Stream({sheet}, 0, Sst({"fora", "dentro"})))));
    TExtStringGrid grid;
    Fill(grid, 2, 2, 0, 0);
    grid.LoadFromXLS(path);
    ASSERT_EQ(grid.ColCount(), 256);
    ASSERT_EQ(grid.RowCount(), 5);
    Rows expected(5, QStringList(256, QString()));
    expected[0][0] = "1";
    expected[0][255] = "2";
    expected[2][254] = "5";
    expected[2][255] = "6";
    expected[3][1] = "dentro";
    expected[4][0] = "9";
    EXPECT_EQ(Contents(grid), expected);
}

// A workbook of more sheets than a 16-bit count holds: the active sheet is
// found among them and comes in, the one the window record names or, when
// that is a chart, the first worksheet (here the last sheet).
TEST_F(XlsImport, TheActiveSheetAmongMoreThan65535Sheets)
{
    using namespace biffwriter;
    constexpr std::size_t kSheets = 65537;
    std::vector<std::string> sheets(kSheets);
    sheets[65535] = Number(0, 0, 7);
    sheets.back() = Number(0, 0, 42);
    std::vector<std::uint8_t> charts(kSheets, 2);
    charts.back() = 0;
    struct Case {
        const char* name;
        std::uint16_t activeTab;
        std::vector<std::uint8_t> types;
        const char* expected;
    };
    const Case cases[] = {
        {"the window record's sheet", 65535, {}, "7"},
        {"the only worksheet, after the charts", 0, charts, "42"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath("folhas.xls");
        WriteFile(path, QByteArray::fromStdString(Compound(Stream(sheets, c.activeTab, {}, false, c.types))));
        TExtStringGrid grid;
        Fill(grid, 2, 2, 0, 0);
        grid.LoadFromXLS(path);
        EXPECT_EQ(grid.Cells(0, 0), c.expected) << c.name;
    }
}

// What LibreOffice never writes: formulas kept without a result they can
// give (a text formula whose text never comes, one whose text is cut short,
// an empty result) come in empty; the cells beside them keep theirs.
TEST_F(XlsImport, FormulasKeptWithoutAResultComeInEmpty)
{
    using namespace biffwriter;
    const std::string sheet = Formula(0, 0, 15, SpecialResult(0)) + Number(0, 1, 4)
                              + Formula(0, 2, 15, SpecialResult(0)) + StringRecord(5, 0, "ab")
                              + Formula(1, 0, 15, SpecialResult(3)) + Formula(1, 1, 15, NumberResult(2.5))
                              + Formula(1, 2, 15, SpecialResult(0)) + StringRecord(2, 0, "ok");
    const QString path = dir.filePath("sem-resultado.xls");
    WriteFile(path, QByteArray::fromStdString(Compound(Stream({sheet}))));
    TExtStringGrid grid;
    Fill(grid, 3, 3, 0, 0);
    grid.LoadFromXLS(path);
    EXPECT_EQ(Contents(grid), (Rows{{"", "4", ""}, {"", "2,5", "ok"}}));
}

// The active sheet's used range C3:D4 lands at the first data cell, its
// booleans as words, its date in the locale's form, its error value skipped.
TEST_F(XlsImport, TheActiveSheetsUsedRangeFromItsFirstUsedCell)
{
    const QString path = Fixture("ativa.xls", xlsfixtures::kActiveSecond);
    struct Case {
        bool includeFixed;
        Rows expected;
    };
    const Case cases[] = {
        {true, {{"True", "False"}, {"25/12/2024", ""}}},
        {false, {{"H", "H", "H"}, {"H", "True", "False"}, {"H", "25/12/2024", ""}}},
    };
    for (const Case& c : cases) {
        TExtStringGrid grid;
        Fill(grid, 5, 5, 1, 1);
        grid.IncludeFixedCells = c.includeFixed;
        grid.LoadFromXLS(path);
        EXPECT_EQ(Contents(grid), c.expected) << c.includeFixed;
        EXPECT_EQ(grid.FixedCols(), 1);
        EXPECT_EQ(grid.FixedRows(), 1);
    }
}

TEST_F(XlsImport, DatesInTheLocalesForm)
{
    const QString path = Fixture("datas.xls", xlsfixtures::kDates);
    struct Case {
        const char* dateFormat;
        char timeSeparator;
        QStringList expected;
    };
    const Case cases[] = {
        {"dd/MM/yyyy", ':', {"25/12/2024", "25/12/2024 09:05:07", "10:30:00"}},
        {"M/d/yy", '.', {"12/25/24", "12/25/24 09.05.07", "10.30.00"}},
        {"yyyy-MM-dd", ':', {"2024-12-25", "2024-12-25 09:05:07", "10:30:00"}},
        // Day, month and year named in the other case.
        {"DD/mm/YYYY", ':', {"25/12/2024", "25/12/2024 09:05:07", "10:30:00"}},
    };
    for (const Case& c : cases) {
        LocaleSettings().ShortDateFormat = c.dateFormat;
        LocaleSettings().TimeSeparator = c.timeSeparator;
        TExtStringGrid grid;
        Fill(grid, 2, 2, 0, 0);
        grid.LoadFromXLS(path);
        EXPECT_EQ(Contents(grid), Rows{c.expected}) << c.dateFormat;
    }
}

TEST_F(XlsImport, ASingleUsedCellGoesToTheFirstDataCellAndTheGridKeepsItsSize)
{
    const std::pair<const char*, const char*> books[] = {
        {"um.xls", xlsfixtures::kSingleCell},
        {"canto.xls", xlsfixtures::kCornerCell},
    };
    for (const auto& [name, body] : books) {
        const QString path = Fixture(name, body);
        for (const bool includeFixed : {true, false}) {
            TExtStringGrid grid;
            Fill(grid, 3, 3, 1, 1);
            grid.IncludeFixedCells = includeFixed;
            grid.LoadFromXLS(path);
            EXPECT_EQ(grid.ColCount(), 3) << name;
            EXPECT_EQ(grid.RowCount(), 3) << name;
            const int at = includeFixed ? 0 : 1;
            const QString expected = QString::fromUtf8(body == xlsfixtures::kSingleCell ? "só" : "canto");
            EXPECT_EQ(grid.Cells(at, at), expected) << name;
            EXPECT_EQ(grid.Cells(2, 2), "") << name;
        }
    }
}

// The footer rows come after the sheet's rows, emptied; a grid too short
// for a single used cell above its footer row grows to hold it.
TEST_F(XlsImport, TheFooterRowsStayBelowTheSheetsRows)
{
    struct Case {
        const char* name;
        const char* body;
        int rows;
        bool floating; // else one fixed footer row alone
        Rows expected;
    };
    const Case cases[] = {
        {"fixed footer", xlsfixtures::kActiveSecond, 5, false, {{"True", "False"}, {"25/12/2024", ""}, {"", ""}}},
        {"floating footer", xlsfixtures::kActiveSecond, 5, true, {{"True", "False"}, {"25/12/2024", ""}, {"", ""}}},
        {"single cell, one row", xlsfixtures::kSingleCell, 1, true, {{QString::fromUtf8("só"), "", ""}, {"", "", ""}}},
    };
    for (const Case& c : cases) {
        const QString path = Fixture("rodape.xls", c.body);
        TExtStringGrid grid;
        Fill(grid, 3, c.rows, 0, 0);
        if (c.floating)
            grid.FloatingFooter()->SetVisible(true);
        else
            grid.SetFixedFooters(1);
        grid.LoadFromXLS(path);
        EXPECT_EQ(Contents(grid), c.expected) << c.name;
    }
}

TEST_F(XlsImport, ErrorsLeaveTheGridAsItWasAndTheServerClosed)
{
    const QString text = dir.filePath("texto.xls");
    WriteFile(text, "Ramal;Nome\r\n20;Recepção\r\n");
    const QString good = Fixture("tipos.xls", xlsfixtures::kTypes);
    const QString folder = dir.filePath("pasta.xls");
    ASSERT_TRUE(QDir().mkdir(folder));
    // A pipe nobody writes to: reading it would wait for ever.
    const QString pipe = dir.filePath("fila.xls");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString path;
        bool missing;
        bool failValue;
        const char* message; // empty: the server's own error naming the file
        const char* reason;  // the server's reason, when it gives one
    };
    const Case cases[] = {
        {"not a workbook", text, false, false, "", "not an .xls workbook"},
        {"a folder", folder, false, false, "", "not an .xls workbook"},
        {"a pipe", pipe, false, false, "", "not an .xls workbook"},
        {"no such file", dir.filePath("falta.xls"), false, false, "", "file not found"},
        {"no server", good, true, false, "Excel OLE server not found", ""},
        {"values cannot be read", good, false, true, "", ""},
    };
    for (const Case& c : cases) {
        TExtStringGrid grid;
        Fill(grid, 3, 3, 1, 1);
        const Rows before = Contents(grid);
        SpreadsheetServerHooks().Missing = c.missing;
        SpreadsheetServerHooks().FailNextValue = c.failValue;
        try {
            grid.LoadFromXLS(c.path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EExtGridError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        } catch (const ESpreadsheetError& e) {
            EXPECT_STREQ(c.message, "") << c.name;
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(c.path), -1) << c.name << ": " << e.what();
            if (*c.reason) {
                const QString refusal = QStringLiteral("Cannot open workbook \"%1\": %2").arg(c.path, c.reason);
                EXPECT_EQ(e.what(), refusal.toStdString()) << c.name;
            }
        }
        EXPECT_EQ(Contents(grid), before) << c.name;
        EXPECT_EQ(OpenSpreadsheetWorkbooks(), 0) << c.name;
        EXPECT_EQ(LiveSpreadsheetServers(), 0) << c.name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
    }
}

// Damaged workbooks found by fuzzing the import, each of which made FreeXL
// (which once read the cells) fail inside its own open: read past a heap
// block, hand iconv a length beyond its buffer, keep memory no call freed.
// The program goes on after each: the first and the last hold a sheet's
// records that read, and the grid takes the range of the cells they hold
// (fewer rows than the 40 their sheets state); the second's damaged container is refused with the grid as it was. (The fuzz
// inputs' first byte is the target's own.)
TEST_F(XlsImport, DamagedWorkbooksFoundByFuzzingLeaveTheProgramRunning)
{
    struct Case {
        const char* name;
        bool loads;
        int rows, cols;
    };
    const Case cases[] = {
        {"freexl-open-segv", true, 15, 30},
        {"freexl-open-iconv-overread", false, 0, 0},
        {"freexl-leak", true, 31, 30},
    };
    for (const auto& [name, loads, rows, cols] : cases) {
        QFile known(QStringLiteral(TRIVANTO_SOURCE_DIR "/tests/fuzz/corpus/xlsimport/finding-") + name);
        ASSERT_TRUE(known.open(QIODevice::ReadOnly)) << name;
        const QString path = dir.filePath(QString::fromUtf8(name) + ".xls");
        WriteFile(path, known.readAll().mid(1));
        TExtStringGrid grid;
        Fill(grid, 3, 3, 1, 1);
        const Rows before = Contents(grid);
        if (loads) {
            grid.LoadFromXLS(path);
            EXPECT_EQ(grid.RowCount(), rows) << name;
            EXPECT_EQ(grid.ColCount(), cols) << name;
        } else {
            EXPECT_THROW(grid.LoadFromXLS(path), ESpreadsheetError) << name;
            EXPECT_EQ(Contents(grid), before) << name;
        }
    }
}

} // namespace
