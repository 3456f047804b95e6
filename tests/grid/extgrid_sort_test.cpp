/*
 * Tests how TExtStringGrid sorts rows: each sort style in both directions, the locale's
 * separators, blank cells, the order of equal keys and the exchange counts, comparison counts on
 * badly shaped columns, handlers called during a sort, indexed and header-click sorts, what moves
 * with a row, hidden columns, selection flags, removing rows, node groups and merged equal cells,
 * plus a screen grab. The GridSort fixture resets the process-wide LocaleSettings for each test
 * and restores it afterwards. Fill writes a column and numbers the rows in column 2, so a test can
 * read where each original row ended up; Column reads back the data rows, and Sort sets the
 * direction before calling SortRows.
 */
#include "grid/extgrid.h"

#include "platform/localesettings.h"
#include "tests/support/printqstring.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A grid with one fixed row; column 1 is sorted, column 2 tells rows apart.
class GridSort : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LocaleSettings() returns an assignable object shared by the whole process, so a test
        // that changes separators would affect every later test; the copy is put back in TearDown,
        // and each test starts from a default TLocaleSettings.
        saved = LocaleSettings();
        LocaleSettings() = TLocaleSettings();
        // Three columns: 0 is spare (some tests mirror a graphic or label there), 1 holds the key,
        // and 2 holds each row's original number. With no fixed column, column 0 moves along with
        // its row.
        grid.SetColCount(3);
        grid.SetFixedCols(0);
        grid.SortSettings()->SetColumn(1);
    }
    void TearDown() override { LocaleSettings() = saved; }

    // Column ACol from row 1 on; the rows grow to fit, column 2 numbers them.
    void Fill(int ACol, const QStringList& Texts)
    {
        // One more row than texts for the fixed header row 0, so four texts give RowCount 5.
        // Refilling resizes the grid, which lets a loop reuse the fixture for each case.
        grid.SetRowCount(static_cast<int>(Texts.size()) + 1);
        grid.SetFixedRows(1);
        for (int i = 0; i < Texts.size(); ++i) {
            grid.SetCells(ACol, i + 1, Texts[i]);
            // When column 2 itself is being filled, numbering it would overwrite the texts just
            // written.
            if (ACol != 2)
                grid.SetCells(2, i + 1, QString::number(i));
        }
    }
    QStringList Column(int ACol) const
    {
        QStringList texts;
        // Runs from row 1 up to the footer rows without reaching them, so a footer such as "Total"
        // is never in the result.
        for (int r = 1; r < grid.RowCount() - grid.FixedFooters(); ++r)
            texts << grid.Cells(ACol, r);
        return texts;
    }
    void UseStyle(TSortStyle Style, const QString& Prefix = {}, const QString& Suffix = {})
    {
        // Captures by value, so the handler keeps its own copies after UseStyle returns. It
        // replaces any earlier OnGetFormat and answers with the same style, prefix and suffix for
        // whichever column it is asked about.
        grid.OnGetFormat = [=](QObject*, int, TSortStyle& AStyle, QString& APrefix, QString& ASuffix) {
            AStyle = Style;
            APrefix = Prefix;
            ASuffix = Suffix;
        };
    }
    void Sort(TSortDirection Direction)
    {
        // The direction is set before every sort because SortRows reads it from the sort settings;
        // a test that sorts twice in opposite directions depends on this.
        grid.SortSettings()->SetDirection(Direction);
        grid.SortRows();
    }

    TLocaleSettings saved;
    TExtStringGrid grid;
};

// ---- each style, both directions

struct StyleCase {
    const char* name;
    TSortStyle style;
    const char* prefix;
    const char* suffix;
    // ascending is the only expected order given; the descending expectation is built by reversing
    // it, which holds because no two inputs of a case compare equal.
    QStringList input;
    QStringList ascending;
};

TEST_F(GridSort, EachStyleOrdersItsTextsBothWays)
{
    // Worked examples: "alphabetic, case first" puts "A" and "B" before "a", because capitals come
    // first; "automatic, text" puts "Uva" before "abacate" for the same reason; "numeric, bad text
    // counts 0" places "x" between -3 and 5; the HTML style orders "<i>a</i>" first because its
    // tags are not compared.
    const std::vector<StyleCase> cases{
        {"automatic, numbers", ssAutomatic, "", "", {"10", "9", "100", "-2"}, {"-2", "9", "10", "100"}},
        {"automatic, dates", ssAutomatic, "", "", {"12/1/2001", "1/2/2002", "3/15/2000"},
         {"3/15/2000", "12/1/2001", "1/2/2002"}},
        {"automatic, fractions", ssAutomatic, "", "", {"2.5", "10", "-0.75", "2.25"}, {"-0.75", "2.25", "2.5", "10"}},
        {"automatic, text", ssAutomatic, "", "", {"pera", "Uva", "abacate"}, {"Uva", "abacate", "pera"}},
        {"alphabetic, case first", ssAlphabetic, "", "", {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
        {"numeric with prefix and suffix", ssNumeric, "R$", " kg", {"R$10 kg", "R$9 kg", "R$100 kg", "R$-1.5 kg"},
         {"R$-1.5 kg", "R$9 kg", "R$10 kg", "R$100 kg"}},
        {"numeric, fractions", ssNumeric, "", "", {"1e3", "0.5", "12.75", "-3.5", "9"},
         {"-3.5", "0.5", "9", "12.75", "1e3"}},
        {"numeric, bad text counts 0", ssNumeric, "", "", {"x", "5", "-3"}, {"-3", "x", "5"}},
        {"numeric, empty counts 0", ssNumeric, "", "", {"2", "", "-1"}, {"-1", "", "2"}},
        {"thousands", ssFinancial, "$", "", {"$1,000.5", "$20", "$300"}, {"$20", "$300", "$1,000.5"}},
        // Only the financial style reads past a thousands separator: in a
        // numeric column "1,000" is no number and counts as 0.
        {"numeric, thousands separator", ssNumeric, "", "", {"20", "1,000", "300"}, {"1,000", "20", "300"}},
        {"date", ssDate, "", "", {"12/1/2001", "bad", "3/15/2000"}, {"bad", "3/15/2000", "12/1/2001"}},
        {"no case", ssAlphaNoCase, "", "", {"b", "A", "c"}, {"A", "b", "c"}},
        {"day first", ssShortDateEU, "", "", {"01/02/2002", "15/01/2002", "31/12/2001"},
         {"31/12/2001", "15/01/2002", "01/02/2002"}},
        {"month first", ssShortDateUS, "", "", {"02/01/2002", "01/15/2002", "12/31/2001"},
         {"12/31/2001", "01/15/2002", "02/01/2002"}},
        {"locale, case", ssAnsiAlphaCase, "", "", {"b", "a", "c"}, {"a", "b", "c"}},
        {"locale, no case", ssAnsiAlphaNoCase, "", "", {"b", "A", "c"}, {"A", "b", "c"}},
        {"HTML", ssHTML, "", "", {"<b>b</b>", "c", "<i>a</i>"}, {"<i>a</i>", "<b>b</b>", "c"}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for every case because the previous case's descending sort left its own rows in
        // place.
        Fill(1, c.input);
        UseStyle(c.style, c.prefix, c.suffix);
        Sort(sdAscending);
        EXPECT_EQ(Column(1), c.ascending);
        Sort(sdDescending);
        // The descending sort starts from the ascending result, so this also checks that a sort in
        // the opposite direction turns the rows fully round.
        QStringList descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Column(1), descending);
    }
}

struct SeparatorCase {
    TSortStyle style;
    QStringList input;
    QStringList ascending;
};

TEST_F(GridSort, NumbersReadWithTheLocalesSeparators)
{
    // A comma for decimals and a point for thousands. With these, the financial style reads
    // "1.000,5" as one thousand and a half, which puts it after "300,25".
    LocaleSettings().DecimalSeparator = ',';
    LocaleSettings().ThousandSeparator = '.';
    const std::vector<SeparatorCase> cases{
        {ssNumeric, {"2,5", "10", "-0,75", "2,25"}, {"-0,75", "2,25", "2,5", "10"}},
        {ssFinancial, {"1.000,5", "20", "300,25"}, {"20", "300,25", "1.000,5"}},
        // The point is no decimal separator here and stays as it is: a
        // numeric column reads "1.000" as one.
        {ssNumeric, {"20", "1.000", "300"}, {"1.000", "20", "300"}},
        {ssAutomatic, {"2,5", "10", "-0,75"}, {"-0,75", "2,5", "10"}},
    };
    for (const SeparatorCase& c : cases) {
        // The cases carry no names, so the style's enum value identifies a failing case.
        SCOPED_TRACE(c.style);
        Fill(1, c.input);
        UseStyle(c.style);
        Sort(sdAscending);
        EXPECT_EQ(Column(1), c.ascending);
    }
}

TEST_F(GridSort, WithoutAutoFormatTextsCompareAlphabetically)
{
    // No OnGetFormat handler is set, and auto format is off, so "10", "100" and "9" order
    // character by character rather than as numbers.
    grid.SortSettings()->SetAutoFormat(false);
    Fill(1, {"10", "9", "100"});
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"10", "100", "9"}));
}

TEST_F(GridSort, CustomAndRawComparisonsAskTheApplication)
{
    UseStyle(ssCustom);
    // Res is the sign of the length difference (-1, 0 or 1), so the texts order by length: "a",
    // "bb", "ccc".
    grid.OnCustomCompare = [](QObject*, const QString& s1, const QString& s2, int& Res) {
        Res = (s1.size() > s2.size()) - (s1.size() < s2.size());
    };
    Fill(1, {"ccc", "a", "bb"});
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"a", "bb", "ccc"}));

    // The raw comparison gets rows: here it orders by the other column.
    UseStyle(ssRaw);
    std::vector<int> asked;
    // Res is reversed relative to column 2, so the row with the larger original number goes first:
    // x, y and z are numbered 0, 1 and 2 and end as z, y, x. Each call records the column the grid
    // passes in.
    grid.OnRawCompare = [&](QObject*, int Col, int Row1, int Row2, int& Res) {
        asked.push_back(Col);
        const int a = grid.Cells(2, Row1).toInt(), b = grid.Cells(2, Row2).toInt();
        Res = (a < b) - (a > b);
    };
    Fill(1, {"x", "y", "z"});
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"z", "y", "x"}));
    // ASSERT stops the test before front() could be read from an empty vector.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 1);
}

TEST_F(GridSort, ImagesAndCheckBoxesCompareTheirGraphics)
{
    // The texts are empty, so only the graphics can order the rows; column 0 mirrors each
    // CellIndex (3, 1, 2) so that the result can be read as text.
    Fill(1, {"", "", ""});
    const int indices[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        grid.CreateCellGraphic(1, r)->CellIndex = indices[r - 1];
        grid.SetCells(0, r, QString::number(indices[r - 1]));
    }
    UseStyle(ssImages);
    Sort(sdAscending);
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3"}));

    // Automatic: a check box in the first row makes the column a check-box
    // column; unchecked rows come first.
    grid.OnGetFormat = nullptr;
    const bool checked[] = {true, false, true};
    for (int r = 1; r <= 3; ++r) {
        TCellGraphic* box = grid.CreateCellGraphic(1, r);
        box->CellType = ctCheckBox;
        box->CellBoolean = checked[r - 1];
        // The labels in column 0 follow their rows, so the order of checked and unchecked boxes
        // can be read from the texts.
        grid.SetCells(0, r, checked[r - 1] ? "sim" : "não");
    }
    Sort(sdAscending);
    EXPECT_EQ(Column(0), QStringList({"não", "sim", "sim"}));
    Sort(sdDescending);
    EXPECT_EQ(Column(0), QStringList({"sim", "sim", "não"}));
}

// ---- blanks

struct BlankCase {
    TSortDirection direction;
    TSortBlankPos position;
    QStringList expected;
};

TEST_F(GridSort, IgnoredBlanksKeepTheirSideInBothDirections)
{
    const std::vector<BlankCase> cases{
        {sdAscending, blFirst, {"", "", "1", "2", "3"}},
        {sdAscending, blLast, {"1", "2", "3", "", ""}},
        {sdDescending, blFirst, {"", "", "3", "2", "1"}},
        {sdDescending, blLast, {"3", "2", "1", "", ""}},
    };
    // With blanks ignored, the two empty keys go to the chosen end whatever the direction; only
    // the non-blank keys reverse.
    grid.SortSettings()->SetIgnoreBlanks(true);
    UseStyle(ssNumeric);
    for (const BlankCase& c : cases) {
        // testing::Message builds the trace text from the two enum values, because the cases carry
        // no names.
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " blanks " << c.position);
        grid.SortSettings()->SetBlankPos(c.position);
        // Refilled per case, so each case sorts the same scattered "2, blank, 3, 1, blank" input.
        Fill(1, {"2", "", "3", "1", ""});
        Sort(c.direction);
        EXPECT_EQ(Column(1), c.expected);
    }
}

// ---- ties

TEST_F(GridSort, FullBreaksTiesOnTheFollowingColumns)
{
    grid.SortSettings()->SetFull(true);
    Fill(1, {"b", "a", "b", "a"});
    // Overwrites the numbering Fill wrote: rows b, a, b, a get 4, 3, 2, 1. Ties on column 1 then
    // order by these: the a rows (3 and 1) give 1 3, and the b rows (4 and 2) give 2 4.
    for (int r = 1; r <= 4; ++r)
        grid.SetCells(2, r, QString::number(5 - r));
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"a", "a", "b", "b"}));
    EXPECT_EQ(Column(2), QStringList({"1", "3", "2", "4"}));
    // Descending turns the tie-break round as well: b with 4 then 2, then a with 3 then 1.
    Sort(sdDescending);
    EXPECT_EQ(Column(2), QStringList({"4", "2", "3", "1"}));
}

TEST_F(GridSort, EqualKeysWithoutFullStayAsTheSortLeavesThem)
{
    // Equal rows are never exchanged: already grouped keys keep their
    // order, and a known mixed order gives a known result.
    grid.SortSettings()->SetFull(false);
    Fill(1, {"a", "a", "b", "b", "b"});
    Sort(sdAscending);
    // The keys are already grouped, so no row moves and the numbering stays 0 to 4.
    EXPECT_EQ(Column(2), QStringList({"0", "1", "2", "3", "4"}));
    Fill(1, {"b", "a", "b", "a"});
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"a", "a", "b", "b"}));
    // b, a, b, a numbered 0 to 3: exchanging only the first and last rows gives a, a, b, b with
    // the numbers 3 1 2 0, which is the single swap counted next.
    EXPECT_EQ(Column(2), QStringList({"3", "1", "2", "0"}));
    EXPECT_EQ(grid.SortSwapCount(), 1);
}

struct TieCase {
    const char* name;
    TSortStyle style;
    TSortDirection direction;
    bool singleColumn;
    bool properties; // every fourth key cell carries cell properties
    // Picked per row by (i * 7 + i / 5) mod 3. Row 0 gets keys[0], row 1 gets keys[1] (7 mod 3),
    // and row 5 gets keys[0] again (36 mod 3).
    const char* keys[3];
    // The original row numbers of column 2, read top to bottom and joined by spaces.
    const char* order; // column 2 afterwards: which rows ended where
    // Exchanges made by this sort alone; the test subtracts the count taken before the sort.
    int swaps;
};

TEST_F(GridSort, TheOrderOfEqualKeysIsPinned)
{
    // 24 rows over three keys (row i gets key (i * 7 + i / 5) mod 3): the
    // rows of one key end in the order this quicksort leaves them, with
    // this many exchanges.
    const std::vector<TieCase> cases{
        {"numeric up", ssNumeric, sdAscending, false, false, {"$3", "$1", "$2"},
         "1 4 6 9 11 14 16 19 21 2 7 12 17 22 0 3 5 8 10 13 15 18 20 23", 22},
        {"numeric down", ssNumeric, sdDescending, false, false, {"$3", "$1", "$2"},
         "23 20 18 15 13 10 8 5 3 0 22 17 12 7 2 21 19 16 14 11 9 6 4 1", 22},
        {"alphabetic up", ssAlphabetic, sdAscending, false, false, {"b", "a", "c"},
         "1 11 14 16 19 21 4 6 9 0 10 13 15 18 20 23 3 5 8 12 17 2 22 7", 22},
        {"no case up, folded equal", ssAlphaNoCase, sdAscending, false, false, {"x", "X", "y"},
         "0 1 10 11 13 14 15 16 18 19 20 21 23 3 4 5 6 8 9 12 17 2 22 7", 24},
        {"no case down, folded equal", ssAlphaNoCase, sdDescending, false, false, {"x", "X", "y"},
         "7 22 2 17 12 9 8 6 5 4 3 23 21 20 19 18 16 15 14 13 11 10 1 0", 20},
        {"day first up", ssShortDateEU, sdAscending, false, false, {"02/01/2002", "01/02/2002", "bad"},
         "17 12 2 7 22 3 23 5 8 20 10 15 18 13 0 11 6 16 14 19 9 21 4 1", 13},
        {"locale up", ssAnsiAlphaCase, sdAscending, false, false, {"b", "a", "c"},
         "1 11 14 16 19 21 4 6 9 0 10 13 15 18 20 23 3 5 8 12 17 2 22 7", 22},
        {"locale no case up, folded equal", ssAnsiAlphaNoCase, sdAscending, false, false, {"x", "X", "y"},
         "0 1 10 11 13 14 15 16 18 19 20 21 23 3 4 5 6 8 9 12 17 2 22 7", 24},
        {"single column up", ssAlphabetic, sdAscending, true, false, {"b", "a", "c"},
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23", 10},
        {"numeric with properties", ssNumeric, sdAscending, false, true, {"$3", "$1", "$2"},
         "1 4 6 9 11 14 16 19 21 2 7 12 17 22 0 3 5 8 10 13 15 18 20 23", 22},
        {"no case with properties", ssAlphaNoCase, sdDescending, false, true, {"x", "X", "y"},
         "7 22 2 17 12 9 8 6 5 4 3 23 21 20 19 18 16 15 14 13 11 10 1 0", 20},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList keys;
        for (int i = 0; i < 24; ++i)
            keys << QString::fromUtf8(c.keys[(i * 7 + i / 5) % 3]);
        Fill(1, keys);
        // Rows 1, 5, 9, 13, 17 and 21 get a property. The expected orders and swap counts match
        // the cases without properties, so properties must not change the sort's path.
        for (int r = 1; c.properties && r <= 24; r += 4)
            grid.GetCellProperties(1, r)->SetBrushColor(clRed);
        // "$" is the prefix for every case; only the numeric keys carry it.
        UseStyle(c.style, "$");
        // Set on every pass, because the fixture lives across the loop and the single-column case
        // must not carry over into the cases after it.
        grid.SortSettings()->SetSingleColumn(c.singleColumn);
        // Read before the sort so that only this sort's exchanges are compared.
        const int swapsBefore = grid.SortSwapCount();
        Sort(c.direction);
        EXPECT_EQ(Column(2).join(' '), QString::fromUtf8(c.order));
        EXPECT_EQ(grid.SortSwapCount() - swapsBefore, c.swaps);
    }
}

TEST_F(GridSort, EveryShapeOfColumnSortsWithinNLogNComparisons)
{
    // The middle row as pivot splits a rising-then-falling column badly at
    // every step: without a depth limit its comparisons grow with the
    // square of the rows. The custom comparison counts them; the numeric
    // style sorts the same columns as numbers.
    constexpr int kRows = 3000;
    struct ShapeCase {
        const char* name;
        std::function<int(int)> key;
    };
    const ShapeCase shapes[] = {
        {"sorted", [](int i) { return i; }},
        {"reversed", [](int i) { return kRows - i; }},
        {"rise then fall", [](int i) { return i < kRows / 2 ? 2 * i : 2 * (kRows - i) - 1; }},
        {"random", [](int i) { return (i * 7919) % kRows; }},
        {"all equal", [](int) { return 5; }},
        {"two values", [](int i) { return i % 2; }},
    };
    // Counts halvings: 3000 is halved 11 times before reaching 1, so the limit checked below is 6
    // * 3000 * 11 = 198000 comparisons.
    double log2n = 0;
    for (int n = kRows; n > 1; n /= 2)
        ++log2n;
    int comparisons = 0;
    // Only the custom style calls this handler; the numeric passes leave the count at 0 and check
    // only the order and the rows.
    grid.OnCustomCompare = [&](QObject*, const QString& s1, const QString& s2, int& Res) {
        ++comparisons;
        Res = (s1.toInt() > s2.toInt()) - (s1.toInt() < s2.toInt());
    };
    for (const ShapeCase& shape : shapes)
        for (TSortStyle style : {ssCustom, ssNumeric})
            for (TSortDirection direction : {sdAscending, sdDescending}) {
                SCOPED_TRACE(std::string(shape.name) + (style == ssCustom ? " custom" : " numeric")
                             + (direction == sdAscending ? " up" : " down"));
                QStringList keys;
                for (int i = 0; i < kRows; ++i)
                    keys << QString::number(shape.key(i));
                Fill(1, keys);
                UseStyle(style);
                comparisons = 0;
                Sort(direction);
                EXPECT_LE(comparisons, static_cast<int>(6 * kRows * log2n));
                // Ordered, and every row came along with its key.
                for (int r = 2; r <= kRows; ++r) {
                    const int before = grid.Cells(1, r - 1).toInt();
                    const int here = grid.Cells(1, r).toInt();
                    // ASSERT stops at the first bad pair, so a broken sort reports one row instead
                    // of thousands.
                    ASSERT_TRUE(direction == sdAscending ? before <= here : before >= here) << "row " << r;
                }
                for (int r = 1; r <= kRows; ++r)
                    ASSERT_EQ(grid.Cells(1, r).toInt(), shape.key(grid.Cells(2, r).toInt())) << "row " << r;
            }
}

TEST_F(GridSort, RowsTheDeepRecursionLimitLeavesKeepTheOrderOfEqualKeys)
{
    // A rising-then-falling column splits badly at every step: past the
    // depth limit the rest is sorted by merging, which like the quicksort
    // never puts one of two equal rows before the other. Ten rows of the
    // falling half share a key; the steps before the limit leave them where
    // they are in both directions, and the merging keeps the order they
    // came in (a merge that took the later of two equal rows first would
    // turn them round).
    constexpr int kRows = 3000;
    constexpr int kFirstEqual = 2442;
    const auto shaped = [](int i) { return i < kRows / 2 ? 2 * i : 2 * (kRows - i) - 1; };
    QStringList keys;
    for (int i = 0; i < kRows; ++i)
        keys << QString::number(shaped(i >= kFirstEqual && i < kFirstEqual + 10 ? kFirstEqual : i));
    grid.OnCustomCompare = [](QObject*, const QString& s1, const QString& s2, int& Res) {
        Res = (s1.toInt() > s2.toInt()) - (s1.toInt() < s2.toInt());
    };
    // Equal keys are equal rows: no tie-break on the next column.
    grid.SortSettings()->SetFull(false);
    for (TSortStyle style : {ssNumeric, ssCustom})
        for (TSortDirection direction : {sdAscending, sdDescending}) {
            SCOPED_TRACE(std::string(style == ssNumeric ? "numeric" : "custom")
                         + (direction == sdAscending ? " up" : " down"));
            Fill(1, keys);
            UseStyle(style);
            Sort(direction);
            std::vector<int> equal;
            for (int r = 1; r <= kRows; ++r)
                if (grid.Cells(1, r).toInt() == shaped(kFirstEqual))
                    equal.push_back(grid.Cells(2, r).toInt() - kFirstEqual);
            EXPECT_EQ(equal, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        }
}

struct KindCase {
    const char* name;
    TSortStyle style;
    std::function<QString(int)> text;
    // Whether the first text belongs before the second.
    std::function<bool(const QString&, const QString&)> before;
};

TEST_F(GridSort, EachKindOfColumnSortsByItsKindAtAnySize)
{
    // Long columns of each kind, in scattered order: numbers of every
    // length sort as numbers (never as texts), dates as dates.
    const int rows = 1500;
    // Helpers captured by reference in the comparisons below; both are locals that outlive the
    // cases.
    auto number = [](const QString& Text) { return Text.toDouble(); };
    auto date = [](const QString& Text) { return QDate::fromString(Text, QStringLiteral("M/d/yyyy")); };
    const std::vector<KindCase> cases{
        {"automatic, whole numbers", ssAutomatic, [](int i) { return QString::number((i * 7919) % 20011 - 10000); },
         [&](const QString& a, const QString& b) { return number(a) < number(b); }},
        {"automatic, fractions", ssAutomatic, [](int i) { return QString::number(((i * 7919) % 20011) / 8.0 - 900); },
         [&](const QString& a, const QString& b) { return number(a) < number(b); }},
        {"numeric, fractions", ssNumeric, [](int i) { return QString::number(((i * 104729) % 7919) / 16.0); },
         [&](const QString& a, const QString& b) { return number(a) < number(b); }},
        {"automatic, dates", ssAutomatic,
         [](int i) { return QDate(1990, 1, 1).addDays((i * 7919) % 9000).toString(QStringLiteral("M/d/yyyy")); },
         [&](const QString& a, const QString& b) { return date(a) < date(b); }},
        {"automatic, text", ssAutomatic,
         [](int i) { return QStringLiteral("r%1").arg((i * 7919) % 20011); },
         [](const QString& a, const QString& b) { return a.compare(b) < 0; }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        for (int i = 0; i < rows; ++i)
            texts << c.text(i);
        Fill(1, texts);
        UseStyle(c.style);
        Sort(sdAscending);
        for (int r = 2; r <= rows; ++r)
            ASSERT_FALSE(c.before(grid.Cells(1, r), grid.Cells(1, r - 1)))
                << grid.Cells(1, r - 1).toStdString() << " before " << grid.Cells(1, r).toStdString();
    }
}

struct AskCase {
    const char* name;
    QStringList keys;
    bool full;
    std::vector<int> asked;
};

TEST_F(GridSort, TheFormatHandlerIsAskedOnceForEachColumnASortReads)
{
    // The handler is told only the column: a sort asks it once for the
    // sort column, and once for each further column that breaks a tie.
    const std::vector<AskCase> cases{
        {"no ties", {"c", "a", "b", "d"}, true, {1}},
        {"ties broken by the next column", {"b", "a", "b", "a"}, true, {1, 2}},
        {"ties left as they are", {"b", "a", "b", "a"}, false, {1}},
        {"one row", {"a"}, true, {}},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(1, c.keys);
        grid.SortSettings()->SetFull(c.full);
        std::vector<int> asked;
        // The handler leaves the style untouched and only records which columns it is asked about.
        grid.OnGetFormat = [&](QObject*, int ACol, TSortStyle&, QString&, QString&) { asked.push_back(ACol); };
        Sort(sdAscending);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(GridSort, CellsWrittenByHandlersDuringASortStayInTheirRows)
{
    // The format handler runs before the column is read: what it writes
    // is sorted. The comparison handler writes while the rows are being
    // ordered: the rows sort by the texts they had when the sort read
    // them, and each written text stays in the row it was written to.
    const QStringList keys{"5", "3", "8", "1", "9", "2", "7", "4", "6", "0", "5", "3"};
    Fill(1, keys);
    // Row 6 gets a property so that a row carrying properties is part of the sort.
    grid.GetCellProperties(1, 6)->SetBrushColor(clRed);
    grid.OnGetFormat = [&](QObject*, int ACol, TSortStyle& AStyle, QString&, QString&) {
        AStyle = ssNumeric;
        if (ACol == 1)
            grid.SetCells(1, 7, "99");
    };
    Sort(sdAscending);
    EXPECT_EQ(Column(1).join(' '), "0 1 2 3 3 4 5 5 6 8 9 99");
    // Row 7 was numbered 6 and holds "99" by the time the column is read, so it sorts last.
    EXPECT_EQ(grid.Cells(2, 12), "6");

    Fill(1, keys);
    grid.GetCellProperties(1, 6)->SetBrushColor(clRed);
    UseStyle(ssCustom);
    int calls = 0;
    // Writes at the 12th, 20th and 30th comparisons: "99" into row 7, "10" into row 6 and an empty
    // text into row 9, while rows may already be moving.
    grid.OnCustomCompare = [&](QObject*, const QString& s1, const QString& s2, int& Res) {
        if (++calls == 12)
            grid.SetCells(1, 7, "99");
        if (calls == 20)
            grid.SetCells(1, 6, "10");
        if (calls == 30)
            grid.SetCells(1, 9, "");
        Res = s1.compare(s2);
    };
    Sort(sdAscending);
    // Maps a row's original number to the text written into it; any other row must still show its
    // key.
    const std::map<QString, QString> written{{"6", "99"}, {"5", "10"}, {"8", ""}};
    QString previous;
    for (int r = 1; r <= 12; ++r) {
        const QString row = grid.Cells(2, r);
        const QString key = keys[row.toInt()];
        // The expected order uses the original keys from the keys list, not the written texts,
        // because the sort compared what it read first. The keys are single digits, so QString's
        // text order matches the comparison handler's.
        EXPECT_LE(previous, key) << "row " << r;
        previous = key;
        const auto write = written.find(row);
        EXPECT_EQ(grid.Cells(1, r), write != written.end() ? write->second : key) << "row " << r;
    }
    // The row with cell properties took them along.
    for (int r = 1; r <= 12; ++r)
        if (grid.Cells(2, r) == "5") {
            EXPECT_EQ(grid.GetCellProperties(1, r)->BrushColor(), clRed);
            // OwnerRow must follow the property object to the row it now sits in.
            EXPECT_EQ(grid.GetCellProperties(1, r)->OwnerRow, r);
        }
}

// ---- indexed sort

TEST_F(GridSort, IndexedSortFollowsTheListWithEachDirection)
{
    grid.SetColCount(4);
    Fill(1, {"b", "a", "b", "a"});
    const QStringList third{"1", "2", "3", "4"};
    for (int r = 1; r <= 4; ++r)
        grid.SetCells(3, r, third[r - 1]);
    // The second argument is the direction: column 1 ascends (a, a, b, b) and column 3 descends
    // within each group. The a rows, holding 2 and 4, give 4 2; the b rows, holding 1 and 3, give
    // 3 1.
    grid.SortIndexes().AddIndex(1, true);
    grid.SortIndexes().AddIndex(3, false);
    grid.SortRowsIndexed();
    EXPECT_EQ(Column(1), QStringList({"a", "a", "b", "b"}));
    EXPECT_EQ(Column(3), QStringList({"4", "2", "3", "1"}));
}

TEST_F(GridSort, IndexedSortWithoutIndexesRaisesAndChangesNothing)
{
    Fill(1, {"b", "a"});
    try {
        grid.SortRowsIndexed();
        ADD_FAILURE() << "no error";
    } catch (const EExtGridError& e) {
        // The error is thrown before anything moves; the checks below expect the same texts, no
        // leftover rows (3 = two data rows plus the header) and an update count back at 0.
        EXPECT_STREQ(e.what(), "No indexes specified for indexed sort");
    }
    EXPECT_EQ(Column(1), QStringList({"b", "a"}));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.UpdateCount(), 0);
}

// ---- what moves

TEST_F(GridSort, NormalCellsOnlyKeepsTheFirstFixedColumn)
{
    Fill(1, {"c", "a", "b"});
    // Set after Fill, so column 0 becomes fixed and the labels 1 to 3 written next belong to it.
    grid.SetFixedCols(1);
    for (int r = 1; r <= 3; ++r)
        grid.SetCells(0, r, QString::number(r));
    grid.GetCellProperties(0, 2)->SetBrushColor(clRed);
    grid.SortSettings()->SetNormalCellsOnly(true);
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3"}));
    // The fixed column kept its property at row 2 as well as its texts, and OwnerRow still names
    // row 2.
    EXPECT_EQ(grid.GetCellProperties(0, 2)->BrushColor(), clRed);
    EXPECT_EQ(grid.GetCellProperties(0, 2)->OwnerRow, 2);

    grid.SortSettings()->SetNormalCellsOnly(false);
    Sort(sdDescending);
    // With normal cells only switched off, column 0 moves: the rows a, b, c that sit beside 1, 2,
    // 3 are turned round, so the labels read 3, 2, 1.
    EXPECT_EQ(Column(0), QStringList({"3", "2", "1"}));
}

TEST_F(GridSort, SingleColumnMovesOnlyTheSortColumn)
{
    grid.SortSettings()->SetSingleColumn(true);
    Fill(1, {"c", "a", "b"});
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"a", "b", "c"}));
    // Column 2's numbering stays where Fill wrote it, because only the sort column moved.
    EXPECT_EQ(Column(2), QStringList({"0", "1", "2"}));
}

TEST_F(GridSort, RowsMoveWithTheirPropertiesGraphicsAndHeights)
{
    Fill(1, {"c", "a", "b"});
    grid.GetCellProperties(2, 1)->SetBrushColor(clRed);
    TCellGraphic* box = grid.CreateCellGraphic(2, 3);
    box->CellType = ctCheckBox;
    box->CellBoolean = true;
    // Row 1 holds "c", so its height of 40 must end at row 3 with it.
    grid.SetRowHeights(1, 40);
    Sort(sdAscending);
    // "c" (was row 1) is now last, "b" (was row 3) in the middle.
    EXPECT_EQ(grid.GetCellProperties(2, 3)->BrushColor(), clRed);
    EXPECT_EQ(grid.GetCellProperties(2, 3)->OwnerRow, 3);
    // Comparing pointers shows the graphic object itself moved with "b" to row 2.
    EXPECT_EQ(grid.GetCellGraphicObject(2, 2), box);
    EXPECT_EQ(grid.RowHeights(3), 40);
    EXPECT_EQ(grid.RowHeights(1), grid.DefaultRowHeight());
    // Nothing of the scratch rows is left, and the grid still owns each
    // object once (the fixture's destruction frees them under ASan).
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.GetCellGraphicObject(2, 1), nullptr);
}

TEST_F(GridSort, ManyRowsWithPropertiesSortWithoutLosingAnObject)
{
    const int rows = 2000;
    QStringList texts;
    for (int i = 0; i < rows; ++i)
        texts << QString::number((i * 7919) % 1009);
    Fill(1, texts);
    // Every third row from row 1 gets a property and a graphic, each holding the row's key, so any
    // object that leaves its row shows as a mismatch.
    for (int r = 1; r <= rows; r += 3) {
        grid.GetCellProperties(1, r)->FontSize = grid.Cells(1, r).toInt();
        grid.CreateCellGraphic(2, r)->CellIndex = grid.Cells(1, r).toInt();
    }
    UseStyle(ssNumeric);
    Sort(sdDescending);
    // 2^30 is above every key, so the first row passes the descending check.
    int previous = 1 << 30;
    for (int r = 1; r <= rows; ++r) {
        const int value = grid.Cells(1, r).toInt();
        EXPECT_LE(value, previous);
        previous = value;
        // A FontSize of 0 cannot be told apart from an unset one, so rows whose key is 0 are
        // skipped, as are rows without properties.
        if (grid.HasCellProperties(1, r) && grid.GetCellProperties(1, r)->FontSize) {
            EXPECT_EQ(grid.GetCellProperties(1, r)->FontSize, value);
        }
        if (TCellGraphic* g = grid.GetCellGraphicObject(2, r)) {
            EXPECT_EQ(g->CellIndex, value);
        }
    }
}

TEST_F(GridSort, AnExceptionInTheCustomCompareRestoresTheGrid)
{
    Fill(1, {"c", "a", "b", "d"});
    grid.SetFixedCols(1);
    for (int r = 1; r <= 4; ++r)
        grid.SetCells(0, r, QString::number(r));
    grid.SortSettings()->SetNormalCellsOnly(true);
    UseStyle(ssCustom);
    int calls = 0;
    grid.OnCustomCompare = [&](QObject*, const QString& s1, const QString& s2, int& Res) {
        // Throws on the fourth comparison, when the sort is under way.
        if (++calls == 4)
            throw std::runtime_error("handler failed");
        Res = s1.compare(s2);
    };
    EXPECT_THROW(Sort(sdAscending), std::runtime_error);
    // Row and column counts are those from before the sort: four data rows plus the header, and
    // three columns.
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.UpdateCount(), 0) << "painting goes on";
    // The fixed column was excluded by normal cells only, so its labels stay in place even though
    // the sort stopped partway.
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3", "4"}));
    QStringList keys = Column(1);
    // The key rows may be left partly ordered, so only the set of keys is checked.
    keys.sort();
    EXPECT_EQ(keys, QStringList({"a", "b", "c", "d"})) << "no row lost";
}

TEST_F(GridSort, FooterRowsAndTheCurrentRowStay)
{
    Fill(1, {"c", "a", "b", "Total"});
    // The fourth text, "Total", becomes a footer, so only c, a and b are sorted.
    grid.SetFixedFooters(1);
    grid.SetRow(2);
    Sort(sdAscending);
    EXPECT_EQ(Column(1), QStringList({"a", "b", "c"}));
    EXPECT_EQ(grid.Cells(1, 4), "Total");
    // Without MoveRowOnSort the cursor keeps its row number, not its row's content.
    EXPECT_EQ(grid.Row(), 2);

    // With MoveRowOnSort the cursor follows its row ("a" is now first).
    grid.Navigation()->MoveRowOnSort = true;
    grid.SetRow(1);
    Sort(sdDescending);
    EXPECT_EQ(grid.Cells(1, grid.Row()), "a");
    // "a" stood in row 1 after the first sort; the descending sort puts it at row 3, and the
    // cursor goes with it.
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(GridSort, TheRowOrderFollowsEverySwap)
{
    Fill(1, {"c", "a", "b"});
    // The order list is set up before the sort; afterwards each position holds the original row
    // now there: c, a, b from rows 1, 2, 3 end as a, b, c, giving 0, 2, 3, 1 with the header at 0.
    grid.InitSortRowOrder();
    Sort(sdAscending);
    const TIntList& order = grid.SortRowOrder();
    ASSERT_EQ(order.Count(), 4);
    EXPECT_EQ(order.Items(0), 0);
    EXPECT_EQ(order.Items(1), 2);
    EXPECT_EQ(order.Items(2), 3);
    EXPECT_EQ(order.Items(3), 1);
}

// ---- hidden columns

TEST_F(GridSort, AHiddenColumnSortsByItsRealColumnAndTheGridComesBack)
{
    // Column 2 is hidden: display column 2 is real column 3, and the sort
    // runs with the hidden columns joined to the grid.
    grid.SetColCount(4);
    Fill(1, {"c", "a", "b"});
    const QStringList fourth{"z", "x", "y"};
    for (int r = 1; r <= 3; ++r)
        grid.SetCells(3, r, fourth[r - 1]);
    grid.GetCellProperties(3, 1)->SetBrushColor(clRed);
    grid.SetColWidths(3, 77);
    // Hiding display column 2 makes real column 3 show in its place, which the header click below
    // must map back.
    grid.SetColumnVisibleFlag(2, false);
    grid.SortSettings()->SetShow(true);
    grid.SortSettings()->SetFull(true);
    std::vector<int> asked;
    grid.OnGetFormat = [&](QObject*, int ACol, TSortStyle&, QString&, QString&) { asked.push_back(ACol); };

    ASSERT_TRUE(grid.HeaderClickSort(2, false));
    // The stored sort column is the real one (3), not the display index (2) that was clicked.
    EXPECT_EQ(grid.SortSettings()->Column(), 3);
    EXPECT_EQ(Column(3), QStringList({"x", "y", "z"}));
    EXPECT_EQ(Column(1), QStringList({"a", "b", "c"})) << "the other columns move with their rows";
    EXPECT_EQ(grid.GetCellProperties(3, 3)->BrushColor(), clRed);
    EXPECT_EQ(grid.GetCellProperties(3, 3)->OwnerRow, 3);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 3);
    // After the sort the hidden column is separate again: four columns, and the width of real
    // column 3 is kept.
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.ColWidths(3), 77);

    // Equal keys: the tie-break walks on past the last column into the
    // joined one and finds nothing to tell the rows apart.
    for (int r = 1; r <= 3; ++r)
        grid.SetCells(3, r, "k");
    asked.clear();
    grid.SortRows();
    EXPECT_EQ(Column(1), QStringList({"a", "b", "c"}));
    // All keys are "k" and the order a, b, c is unchanged: the tie-break reached column index 4,
    // one past the grid's last real column.
    EXPECT_EQ(asked.back(), 4);
    EXPECT_EQ(grid.ColCount(), 4);
}

// ---- selected rows

struct SelectionCase {
    const char* name;
    bool disjunct;
    bool moveRow;
    std::vector<int> selectedAfter;
};

TEST_F(GridSort, RowSelectionFlagsFollowTheirRowsOnlyWithDisjunctSelectAndMoveRow)
{
    // Rows "c" (1) and "a" (2) are selected before an ascending sort.
    const std::vector<SelectionCase> cases{
        {"both", true, true, {1, 3}},
        {"disjunct select only", true, false, {1, 2}},
        {"move row only", false, true, {1, 2}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid.MouseActions()->DisjunctRowSelect = c.disjunct;
        grid.Navigation()->MoveRowOnSort = c.moveRow;
        Fill(1, {"c", "a", "d", "b"});
        // Cleared each case, because the flags of the previous case's sort would otherwise add to
        // rows 1 and 2.
        grid.ClearRowSelect();
        grid.SetRowSelect(1, true);
        grid.SetRowSelect(2, true);
        Sort(sdAscending);
        ASSERT_EQ(Column(1), QStringList({"a", "b", "c", "d"}));
        std::vector<int> selected;
        // Starts at 0 so that a flag left on the header row would also show.
        for (int r = 0; r < grid.RowCount(); ++r)
            if (grid.RowSelect(r))
                selected.push_back(r);
        // "c" and "a" were selected; when the flags follow, "a" is at row 1 and "c" at row 3.
        // Otherwise the flags stay on rows 1 and 2.
        EXPECT_EQ(selected, c.selectedAfter);
    }
}

struct RemoveCase {
    const char* name;
    std::vector<int> selected;
    QStringList left;
    int rowCount;
    int fixedRows;
};

TEST_F(GridSort, RemovingTheSelectedRowsTakesEachOneAndItsFlag)
{
    const std::vector<RemoveCase> cases{
        {"none", {}, {"a", "b", "c", "d"}, 5, 1},
        {"apart", {1, 3}, {"b", "d"}, 3, 1},
        {"side by side", {2, 3}, {"a", "d"}, 3, 1},
        {"the last", {4}, {"a", "b", "c"}, 4, 1},
        // The grid keeps one row, and no fixed row can stay above it.
        {"every row", {1, 2, 3, 4}, {}, 1, 0},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(1, {"a", "b", "c", "d"});
        grid.ClearRowSelect();
        // A header text in row 0 that removing rows must leave untouched.
        grid.SetCells(1, 0, "Título");
        for (int r : c.selected) {
            grid.SetRowSelect(r, true);
            // Each selected row gets a graphic, so the loop below can see that a removed row's
            // object went with it.
            grid.CreateCellGraphic(2, r)->CellIndex = r;
        }
        int changes = 0;
        // One call is expected per removed row. The handler captures a variable local to this
        // loop, so it is cleared right after the removal to avoid keeping a reference that goes
        // out of scope.
        grid.OnCellsChanged = [&](QObject*, const TRect&) { ++changes; };
        grid.RemoveSelectedRows();
        grid.OnCellsChanged = nullptr;
        EXPECT_EQ(grid.RowCount(), c.rowCount);
        EXPECT_EQ(grid.FixedRows(), c.fixedRows);
        EXPECT_EQ(changes, static_cast<int>(c.selected.size()));
        EXPECT_EQ(grid.Cells(1, 0), "Título");
        // With no fixed row left, row 1 may not exist, and Column starts at row 1, so the texts
        // are checked only when the header row remains.
        if (c.fixedRows > 0) {
            EXPECT_EQ(Column(1), c.left);
        }
        for (int r = 0; r < grid.RowCount(); ++r) {
            EXPECT_FALSE(grid.RowSelect(r)) << "a flag left behind on row " << r;
            EXPECT_EQ(grid.GetCellGraphicObject(2, r), nullptr) << "a removed row's graphic on row " << r;
        }
    }
}

// ---- node groups

TEST_F(GridSort, NodeGroupsSortApart)
{
    Fill(1, {"grupo 2", "z", "x", "y", "grupo 1", "b", "a"});
    // Rows 1 and 5 are nodes and head two groups; the rows under each sort among themselves, so z,
    // x, y become x, y, z, and b, a become a, b.
    for (int r : {1, 5})
        grid.CreateCellGraphic(0, r)->CellType = ctNode;
    grid.SortRowGroups();
    EXPECT_EQ(Column(1), QStringList({"grupo 2", "x", "y", "z", "grupo 1", "a", "b"}));
    EXPECT_EQ(grid.GetCellType(0, 1), ctNode);
    EXPECT_EQ(grid.GetCellType(0, 5), ctNode);
}

// ---- the header click

TEST_F(GridSort, HeaderClicksToggleTheDirectionAndMayBeRefused)
{
    Fill(1, {"b", "c", "a"});
    grid.SortSettings()->SetShow(true);
    // The sort column starts at 0, so the first click on column 1 starts an ascending sort, and
    // the second click on the same column turns it round.
    grid.SortSettings()->SetColumn(0);
    std::vector<int> clicked;
    grid.OnClickSort = [&](QObject*, int ACol) { clicked.push_back(ACol); };
    EXPECT_TRUE(grid.HeaderClickSort(1, false));
    EXPECT_EQ(Column(1), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(grid.HeaderClickSort(1, false));
    EXPECT_EQ(grid.SortSettings()->Direction(), sdDescending);
    EXPECT_EQ(Column(1), QStringList({"c", "b", "a"}));
    EXPECT_EQ(clicked, std::vector<int>({1, 1}));
    EXPECT_GE(grid.SortTime(), 0);

    // Refuses only column 2; the refusal makes HeaderClickSort return false and leaves the sort
    // column at 1.
    grid.OnCanSort = [](QObject*, int ACol, bool& DoSort) { DoSort = ACol != 2; };
    EXPECT_FALSE(grid.HeaderClickSort(2, false));
    EXPECT_EQ(grid.SortSettings()->Column(), 1);

    grid.SetFixedCols(1);
    EXPECT_FALSE(grid.HeaderClickSort(0, false)) << "fixed columns sort only when asked";
    grid.SortSettings()->SetShow(false);
    EXPECT_FALSE(grid.HeaderClickSort(1, false));
}

TEST_F(GridSort, ShiftClicksInIndexedModeAddKeys)
{
    grid.SetColCount(4);
    grid.SortSettings()->SetShow(true);
    grid.SortSettings()->SetIndexShow(true);
    Fill(1, {"b", "a", "b", "a"});
    const QStringList third{"1", "2", "3", "4"};
    for (int r = 1; r <= 4; ++r)
        grid.SetCells(3, r, third[r - 1]);
    // A plain click starts the index list with column 1. The first shift-click adds column 3, and
    // the second turns column 3 to descending, which gives the same 4, 2, 3, 1 as the indexed sort
    // test.
    grid.HeaderClickSort(1, false);
    grid.HeaderClickSort(3, true);
    grid.HeaderClickSort(3, true);
    ASSERT_EQ(grid.SortIndexes().Count(), 2);
    EXPECT_TRUE(TSortIndexList::Descending(grid.SortIndexes().Items(1)));
    EXPECT_EQ(Column(3), QStringList({"4", "2", "3", "1"}));
    // A plain click on another column starts over with it alone.
    grid.HeaderClickSort(2, false);
    ASSERT_EQ(grid.SortIndexes().Count(), 1);
    EXPECT_EQ(grid.SortIndexes().Items(0), 2);
    // Clicking the only key again turns it round.
    grid.HeaderClickSort(2, false);
    EXPECT_TRUE(TSortIndexList::Descending(grid.SortIndexes().Items(0)));
}

// ---- merging equal cells

TEST_F(GridSort, EqualCellsMergeByLevelAndSplitAgain)
{
    grid.SetColCount(3);
    Fill(0, {"A", "A", "A", "B", "B"});
    const QStringList second{"x", "x", "y", "y", "y"};
    for (int r = 1; r <= 5; ++r)
        grid.SetCells(1, r, second[r - 1]);
    // Both columns merge equal cells, and column 1 only within the blocks of column 0.
    grid.MergeColumns() = {0, 1};
    grid.MergeEqualCells();
    // Y counts the rows beyond the first: "A" over rows 1 to 3 gives 2, "B" over rows 4 and 5
    // gives 1, and "x" over rows 1 and 2 gives 1.
    EXPECT_EQ(grid.CellSpan(0, 1).Y, 2);
    EXPECT_EQ(grid.CellSpan(0, 4).Y, 1);
    EXPECT_EQ(grid.CellSpan(1, 1).Y, 1);
    // "y" of rows 3 and 4 lie in different blocks of column 0.
    EXPECT_FALSE(grid.IsYMergedCell(1, 3));
    EXPECT_EQ(grid.CellSpan(1, 4).Y, 1);
    grid.SplitMergedCells();
    for (int r = 1; r <= 5; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_FALSE(grid.IsYMergedCell(c, r)) << c << "," << r;
    // After splitting, row 2 still shows "A", so the merge left the texts in the cells it covered.
    EXPECT_EQ(grid.Cells(0, 2), "A");
}

TEST_F(GridSort, AutoColumnMergeSplitsBeforeAndMergesAfterAClickSort)
{
    grid.SortSettings()->SetShow(true);
    grid.SortSettings()->SetAutoColumnMerge(true);
    grid.SortSettings()->SetColumn(0);
    grid.MergeColumns() = {1};
    Fill(1, {"b", "a", "b", "a"});
    // Merged before the click, so the sort has to split the merged cells first and merge again
    // afterwards.
    grid.MergeEqualCells();
    grid.HeaderClickSort(1, false);
    EXPECT_EQ(Column(1), QStringList({"a", "a", "b", "b"}));
    // After sorting, a, a and b, b are each merged again: one extra row at rows 1 and 3.
    EXPECT_EQ(grid.CellSpan(1, 1).Y, 1);
    EXPECT_EQ(grid.CellSpan(1, 3).Y, 1);
}

// ---- removing and clearing rows

TEST_F(GridSort, RemovingRowsFreesTheirCellsAndKeepsTheCursor)
{
    Fill(1, {"a", "b", "c", "d"});
    grid.CreateCellGraphic(1, 2);
    TRect changed{-1, -1, -1, -1};
    grid.OnCellsChanged = [&](QObject*, const TRect& R) { changed = R; };
    grid.SetRow(4);
    // Removes rows 2 and 3 (b and c). The cursor was on row 4, which no longer exists, so it moves
    // to the last row, 2. The changed rectangle covers the two removed rows.
    grid.RemoveRowsAt(2, 2);
    EXPECT_EQ(Column(1), QStringList({"a", "d"}));
    EXPECT_EQ(grid.Row(), 2) << "past the end: the last row";
    EXPECT_EQ(changed.Top, 2);
    EXPECT_EQ(changed.Bottom, 3);
    EXPECT_EQ(grid.GetCellGraphicObject(1, 2), nullptr);

    // Clearing empties every column of row 1 and keeps the rows below in place.
    grid.ClearRows(1, 1);
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(grid.Cells(2, 1), "");
    EXPECT_EQ(grid.Cells(1, 2), "d");
}

// ---- on the screen

TEST(GridSortScreen, BeforeAndAfterASortWithMergedEqualCells)
{
    QWidget window;
    window.resize(330, 200);
    auto* grid = new TExtStringGrid(&window);
    grid->setGeometry(0, 0, 320, 190);
    grid->SetColCount(3);
    grid->SetRowCount(7);
    // No fixed column, so a click on column 0 may sort it; clicks on fixed columns are refused.
    grid->SetFixedCols(0);
    grid->SetColumnHeaders({"Grupo", "Ramal", "Nome"});
    const char* rows[][3] = {{"Vendas", "24", "Ana"}, {"Apoio", "21", "Rui"}, {"Vendas", "22", "Eva"},
                             {"Apoio", "26", "Lia"}, {"Diretoria", "20", "Gil"}, {"Vendas", "23", "Ivo"}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            grid->SetCells(c, r + 1, QString::fromUtf8(rows[r][c]));
    grid->MergeColumns() = {0};
    grid->SortSettings()->SetShow(true);
    grid->SortSettings()->SetAutoColumnMerge(true);
    window.show();
    // The output folder is created first so that the saves below do not fail for lack of it.
    ASSERT_TRUE(QDir().mkpath(TRIVANTO_TEST_OUT));
    EXPECT_TRUE(window.grab().save(QStringLiteral(TRIVANTO_TEST_OUT "/grade_antes_ordenar.png")));
    // The sort column is set to 1 first, so the click on column 0 is a new column and sorts
    // ascending.
    grid->SortSettings()->SetColumn(1);
    ASSERT_TRUE(grid->HeaderClickSort(0, false));
    // Lets pending events run so that the grab shows the sorted grid.
    QApplication::processEvents();
    EXPECT_EQ(grid->CellSpan(0, 1).Y, 1);
    // Ascending by group: Apoio on rows 1 and 2, Diretoria on row 3, Vendas on rows 4 to 6, so row
    // 1's span is 1 and row 4's is 2.
    EXPECT_EQ(grid->CellSpan(0, 4).Y, 2);
    EXPECT_EQ(grid->Cells(0, 5), "Vendas");
    EXPECT_TRUE(window.grab().save(QStringLiteral(TRIVANTO_TEST_OUT "/grade_depois_ordenar.png")));
}

} // namespace
