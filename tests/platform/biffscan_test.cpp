// The workbook reader's record scan, on workbooks written record by record:
// what each cell holds, whatever records carry it, and what each formula
// gave when its workbook was last saved, in the right cell.
#include "platform/xlsreader/biffscan.h"
#include "tests/support/biffwriter.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using TKind = biffscan::TCell::TKind;
using namespace biffwriter;

// A cell as the scan gives it, its text looked up.
struct TCellMark {
    std::uint16_t Row = 0;
    std::uint8_t Col = 0;
    TKind Kind = TKind::Blank;
    double Number = 0;
    std::string Text;
    std::uint8_t Value = 0;
    bool operator==(const TCellMark&) const = default;
};

void PrintTo(const TCellMark& M, std::ostream* Out)
{
    *Out << "{" << M.Row << "," << int(M.Col) << " kind " << int(M.Kind) << " value " << int(M.Value) << " number "
         << M.Number << " text of " << M.Text.size() << " bytes \"" << M.Text.substr(0, 40) << "\"}";
}

std::vector<TCellMark> Marks(const biffscan::TActiveSheet& Sheet)
{
    std::vector<TCellMark> marks;
    for (const biffscan::TCell& c : Sheet.Cells)
        marks.push_back({c.Row, c.Col, c.Kind, c.Number, c.Kind == TKind::Text ? Sheet.Texts.at(c.Text) : "", c.Value});
    return marks;
}

TCellMark Mark(std::uint16_t Row, std::uint8_t Col, TKind Kind, double Number = 0, std::string Text = {},
               std::uint8_t Value = 0)
{
    return {Row, Col, Kind, Number, std::move(Text), Value};
}

// A formula at the cell that saved the number, in the cell format Xf.
std::string Saved(std::uint16_t Row, std::uint16_t Col, double Value, std::uint16_t Xf = 15)
{
    return Formula(Row, Col, Xf, NumberResult(Value));
}

// A formula at the cell that saved a result of the special Kind.
std::string Special(std::uint16_t Row, std::uint16_t Col, std::uint8_t Kind, std::uint8_t Value = 0)
{
    return Formula(Row, Col, 15, SpecialResult(Kind, Value));
}

// A text formula at A1 and the STRING record its text comes in.
std::string TextFormula(std::uint16_t Count, std::uint8_t Flags, std::string_view Bytes)
{
    return Special(0, 0, 0) + StringRecord(Count, Flags, Bytes);
}

std::string Wide(std::u16string_view Text)
{
    std::string bytes;
    for (const char16_t c : Text)
        bytes += U16(c);
    return bytes;
}

struct Case {
    const char* name;
    std::string sheet;   // the active sheet's records
    std::string globals; // records of the workbook's globals
    std::vector<TCellMark> marks;
    bool biff5 = false;
};

void PrintTo(const Case& C, std::ostream* Out)
{
    *Out << C.name;
}

// The cell formats after the 16 general ones the writer puts first: 16 the
// built-in date, 17 a date of the workbook's own, 18 elapsed hours, 19 a
// number with words, 20 a coloured number, 21 a currency.
const std::string kFormats = Format(164, "dd/mm/yyyy") + Format(165, "[h]:mm") + Format(166, "0.00\" dias\"")
                             + Format(167, "[Red]#,##0") + Format(168, "[$R$-416] #,##0.00;-#,##0.00") + Xf(14)
                             + Xf(164) + Xf(165) + Xf(166) + Xf(167) + Xf(168);

std::string LongText()
{
    // 40,000 characters: a STRING record's 8,224 bytes and four more.
    std::string records = StringRecord(40000, 0, std::string(8221, 'x'));
    std::size_t left = 40000 - 8221;
    while (left > 0) {
        const std::size_t part = std::min<std::size_t>(left, 8223);
        records += Record(kContinue, U8(0) + std::string(part, 'x'));
        left -= part;
    }
    return Special(0, 0, 0) + records;
}

const Case kCases[] = {
    {"numbers", Saved(0, 0, 5) + Saved(0, 1, -0.25) + Saved(2, 3, 1e20), "",
     {Mark(0, 0, TKind::Number, 5), Mark(0, 1, TKind::Number, -0.25), Mark(2, 3, TKind::Number, 1e20)}},
    {"dates by the cell's format",
     Saved(0, 0, 45352, 16) + Saved(0, 1, 45352.5, 17) + Saved(0, 2, 1.25, 18) + Saved(1, 0, 3, 19)
         + Saved(1, 1, 4, 20) + Saved(1, 2, 5, 21),
     kFormats,
     {Mark(0, 0, TKind::Date, 45352), Mark(0, 1, TKind::Date, 45352.5), Mark(0, 2, TKind::Date, 1.25),
      Mark(1, 0, TKind::Number, 3), Mark(1, 1, TKind::Number, 4), Mark(1, 2, TKind::Number, 5)}},
    {"the 1904 date system", Saved(0, 0, 43890, 16), Record(kDateMode, U16(1)) + kFormats,
     {Mark(0, 0, TKind::Date, 45352)}},
    {"a date beyond the calendar stays a number", Saved(0, 0, 1e7, 16), kFormats,
     {Mark(0, 0, TKind::Number, 1e7)}},
    {"a format beyond the workbook's is no date", Saved(0, 0, 7, 300), kFormats, {Mark(0, 0, TKind::Number, 7)}},
    {"a result that is no number",
     Saved(0, 0, std::numeric_limits<double>::infinity()) + Formula(0, 1, 15, U32(0) + U32(0x7FF80000)), "",
     {Mark(0, 0, TKind::Blank), Mark(0, 1, TKind::Blank)}},
    {"booleans, an error, an empty text",
     Special(0, 0, 1, 1) + Special(0, 1, 1, 0) + Special(0, 2, 2, 7) + Special(0, 3, 3), "",
     {Mark(0, 0, TKind::Boolean, 0, "", 1), Mark(0, 1, TKind::Boolean), Mark(0, 2, TKind::Error, 0, "", 7),
      Mark(0, 3, TKind::Blank)}},
    {"a text in single bytes", TextFormula(4, 0, "a\xE7\xE3o"), "", {Mark(0, 0, TKind::Text, 0, "ação")}},
    {"a text in two bytes", TextFormula(2, 1, Wide(u"R\u20AC")), "", {Mark(0, 0, TKind::Text, 0, "R€")}},
    {"a text after its shared formula record",
     Special(0, 0, 0) + Record(kShrFmla, std::string(10, '\0')) + StringRecord(2, 0, "ab"), "",
     {Mark(0, 0, TKind::Text, 0, "ab")}},
    {"a text after its array formula record",
     Special(0, 0, 0) + Record(kArray, std::string(14, '\0')) + StringRecord(2, 0, "ab"), "",
     {Mark(0, 0, TKind::Text, 0, "ab")}},
    {"a text with formatting runs and phonetic data",
     TextFormula(2, 0x0C, U16(1) + U32(4) + "ab" + U16(0) + U16(5) + U32(0)), "",
     {Mark(0, 0, TKind::Text, 0, "ab")}},
    {"a text continued, its characters changing size",
     TextFormula(5, 0, "ab") + Record(kContinue, U8(1) + Wide(u"c\u20AC")) + Record(kContinue, U8(0) + "d"), "",
     {Mark(0, 0, TKind::Text, 0, "abc€d")}},
    {"a character of two units across two records",
     TextFormula(2, 1, Wide(u"\xD83D")) + Record(kContinue, U8(1) + Wide(u"\xDE00")), "",
     {Mark(0, 0, TKind::Text, 0, "\xF0\x9F\x98\x80")}},
    {"a half of a pair alone", TextFormula(2, 1, Wide(u"\xDE00z")), "",
     {Mark(0, 0, TKind::Text, 0, "\xEF\xBF\xBDz")}},
    {"a text longer than a cell holds keeps a cell's", LongText(), "",
     {Mark(0, 0, TKind::Text, 0, std::string(32767, 'x'))}},
    // Kept without a result: a text formula whose text never comes, or
    // comes cut short, gives nothing; the records after it keep theirs.
    {"a text formula without its text", Special(0, 0, 0) + Number(1, 0, 7) + Saved(1, 1, 8), "",
     {Mark(0, 0, TKind::Blank), Mark(1, 0, TKind::Number, 7), Mark(1, 1, TKind::Number, 8)}},
    {"a text cut short", TextFormula(5, 0, "ab") + Saved(1, 1, 8), "",
     {Mark(0, 0, TKind::Blank), Mark(1, 1, TKind::Number, 8)}},
    {"a text record of no formula", StringRecord(2, 0, "ab") + Number(0, 0, 1), "", {Mark(0, 0, TKind::Number, 1)}},
    {"a text formula then another", TextFormula(1, 0, "a") + Special(0, 1, 0) + StringRecord(1, 0, "b"), "",
     {Mark(0, 0, TKind::Text, 0, "a"), Mark(0, 1, TKind::Text, 0, "b")}},
    {"the last record of a cell", Saved(3, 2, 1) + Saved(3, 2, 2), "", {Mark(3, 2, TKind::Number, 2)}},
    // The older records: a text is a count and the code page's bytes,
    // continued without flag bytes.
    {"an older workbook's text", Special(0, 0, 0) + Record(kString, U16(4) + "\x80 a") + Record(kContinue, "\xE7"), "",
     {Mark(0, 0, TKind::Text, 0, "€ aç")}, true},
    {"an older workbook's text in another code page", Special(0, 0, 0) + Record(kString, U16(2) + "\xC0\xE1"),
     Record(kCodePage, U16(1251)), {Mark(0, 0, TKind::Text, 0, "\xD0\x90\xD0\xB1")}, true},
};

class FormulaResults : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaResults, MarkTheirCells)
{
    const Case& c = GetParam();
    // The active sheet is the second; the first's formula is not read.
    const std::string first = Saved(0, 0, 99);
    const std::string file =
        Compound(Stream({first, c.sheet}, 1, c.globals, c.biff5), c.biff5 ? u"Book" : u"Workbook");
    biffscan::TActiveSheet sheet;
    ASSERT_EQ(biffscan::ScanActiveSheet(file, sheet), biffscan::TScan::Ok);
    EXPECT_EQ(sheet.WorksheetIndex, 1);
    EXPECT_EQ(Marks(sheet), c.marks);
}

INSTANTIATE_TEST_SUITE_P(Records, FormulaResults, ::testing::ValuesIn(kCases), PrintedName{});

// The shared strings in one record and its continuations, each piece's
// bytes given: a count of uses and of strings, then the strings.
std::string SharedStrings(std::uint32_t Count, const std::vector<std::string>& Pieces)
{
    std::string records = Record(kSst, U32(Count) + U32(Count) + Pieces.at(0));
    for (std::size_t i = 1; i < Pieces.size(); ++i)
        records += Record(kContinue, Pieces[i]);
    return records;
}

// One shared string of Count characters in single bytes, carried on in as
// many records as it takes, each continuation with its flag byte.
std::string LongSharedString(std::size_t Count, char Letter)
{
    std::vector<std::string> pieces{U16(static_cast<std::uint16_t>(Count)) + U8(0) + std::string(8213, Letter)};
    for (std::size_t left = Count - 8213; left > 0;) {
        const std::size_t part = std::min<std::size_t>(left, 8223);
        pieces.push_back(U8(0) + std::string(part, Letter));
        left -= part;
    }
    return SharedStrings(1, pieces);
}

// An inline text record (LABEL or RSTRING) of the newer records.
std::string Label(std::uint16_t Type, std::uint16_t Row, std::uint16_t Col, std::uint16_t Count, std::uint8_t Flags,
                  std::string_view Bytes)
{
    return Record(Type, U16(Row) + U16(Col) + U16(15) + U16(Count) + U8(Flags) + std::string(Bytes));
}

std::string BoolErr(std::uint16_t Row, std::uint16_t Col, std::uint8_t Value, bool Error)
{
    return Record(kBoolErr, U16(Row) + U16(Col) + U16(15) + U8(Value) + U8(Error));
}

const Case kCellCases[] = {
    {"numbers and dates", Number(0, 0, 2.5) + Number(0, 1, 45352) + Record(kNumber, U16(0) + U16(2) + U16(17) + F64(45352.5)),
     kFormats, {Mark(0, 0, TKind::Number, 2.5), Mark(0, 1, TKind::Number, 45352), Mark(0, 2, TKind::Date, 45352.5)}},
    {"a date counted from 1904", Record(kNumber, U16(0) + U16(0) + U16(16) + F64(43890)),
     Record(kDateMode, U16(1)) + kFormats, {Mark(0, 0, TKind::Date, 45352)}},
    {"a number that is no number", Number(0, 0, std::numeric_limits<double>::quiet_NaN()), "",
     {Mark(0, 0, TKind::Blank)}},
    // 30 bits: an integer (bit 1), a double's top bits, either of them a
    // hundredth (bit 0).
    {"numbers in 30 bits",
     Rk(0, 0, 42u << 2 | 2) + Rk(0, 1, static_cast<std::uint32_t>(-7) << 2 | 2) + Rk(0, 2, 1234u << 2 | 3)
         + Rk(1, 0, 0x3FF80000) + Rk(1, 1, 0x3FF80000 | 1) + Rk(1, 2, 45352u << 2 | 2, 16),
     kFormats,
     {Mark(0, 0, TKind::Number, 42), Mark(0, 1, TKind::Number, -7), Mark(0, 2, TKind::Number, 12.34),
      Mark(1, 0, TKind::Number, 1.5), Mark(1, 1, TKind::Number, 0.015), Mark(1, 2, TKind::Date, 45352)}},
    {"a row of numbers in one record", MulRk(3, 1, {1, -2, 3}), "",
     {Mark(3, 1, TKind::Number, 1), Mark(3, 2, TKind::Number, -2), Mark(3, 3, TKind::Number, 3)}},
    {"booleans and errors", BoolErr(0, 0, 1, false) + BoolErr(0, 1, 0, false) + BoolErr(0, 2, 7, true), "",
     {Mark(0, 0, TKind::Boolean, 0, "", 1), Mark(0, 1, TKind::Boolean), Mark(0, 2, TKind::Error, 0, "", 7)}},
    // A shared string the table does not hold, or an empty one, gives
    // nothing.
    {"shared strings",
     LabelSst(0, 0, 1) + LabelSst(0, 1, 0) + LabelSst(0, 2, 2) + LabelSst(1, 0, 3) + LabelSst(1, 1, 1),
     Sst({"Ramal", "Recep\xE7\xE3o", ""}),
     {Mark(0, 0, TKind::Text, 0, "Recepção"), Mark(0, 1, TKind::Text, 0, "Ramal"), Mark(0, 2, TKind::Blank),
      Mark(1, 0, TKind::Blank), Mark(1, 1, TKind::Text, 0, "Recepção")}},
    // Each piece of characters starts with its own flag byte, also where
    // the text's head ended its record; formatting runs and phonetic data
    // carry on without one, and the next string's head comes whole.
    {"shared strings carried on, their characters changing size",
     LabelSst(0, 0, 0) + LabelSst(0, 1, 1) + LabelSst(0, 2, 2) + LabelSst(0, 3, 3),
     SharedStrings(4, {U16(5) + U8(0) + "ab", U8(1) + Wide(u"c\u03A9"), U8(0) + "d" + U16(2) + U8(0x09) + U16(1),
                       U8(1) + Wide(u"\u20ACx") + U16(0), U16(0) + U16(3) + U8(0x04) + U32(2), U8(0) + "fim" + "pp",
                       U16(1) + U8(0) + "z"}),
     {Mark(0, 0, TKind::Text, 0, "abc\xCE\xA9" "d"), Mark(0, 1, TKind::Text, 0, "\xE2\x82\xACx"),
      Mark(0, 2, TKind::Text, 0, "fim"), Mark(0, 3, TKind::Text, 0, "z")}},
    {"a shared string longer than a cell holds keeps a cell's", LabelSst(0, 0, 0), LongSharedString(40000, 'y'),
     {Mark(0, 0, TKind::Text, 0, std::string(32767, 'y'))}},
    {"a shared string table cut short keeps its whole strings", LabelSst(0, 0, 0) + LabelSst(0, 1, 1),
     SharedStrings(2, {U16(2) + U8(0) + "ok" + U16(9) + U8(0) + "cut"}),
     {Mark(0, 0, TKind::Text, 0, "ok"), Mark(0, 1, TKind::Blank)}},
    {"inline texts", Label(kLabel, 0, 0, 3, 0, "a\xE7o") + Label(kRString, 0, 1, 2, 1, Wide(u"\u03A9!") + U16(0)),
     "", {Mark(0, 0, TKind::Text, 0, "aço"), Mark(0, 1, TKind::Text, 0, "\xCE\xA9!")}},
    {"an inline text carried on", Label(kLabel, 0, 0, 4, 0, "ab") + Record(kContinue, U8(1) + Wide(u"\u03A9z")), "",
     {Mark(0, 0, TKind::Text, 0, "ab\xCE\xA9z")}},
    {"an inline text cut short", Label(kLabel, 0, 0, 4, 0, "ab") + Number(0, 1, 3), "",
     {Mark(0, 0, TKind::Blank), Mark(0, 1, TKind::Number, 3)}},
    // The older records' texts are bytes in the workbook's code page.
    {"an older workbook's inline text", Record(kLabel, U16(0) + U16(0) + U16(15) + U16(3) + "\x80 \xE7"), "",
     {Mark(0, 0, TKind::Text, 0, "€ ç")}, true},
    {"an older workbook's inline text in another code page",
     Record(kLabel, U16(0) + U16(0) + U16(15) + U16(2) + "\xC0\xE1"), Record(kCodePage, U16(1251)),
     {Mark(0, 0, TKind::Text, 0, "\xD0\x90\xD0\xB1")}, true},
    // A cell beyond the 256 columns of a workbook is none of its cells.
    {"cells past the last column",
     Number(0, 255, 1) + Number(0, 256, 2) + MulRk(1, 254, {3, 4, 5}) + LabelSst(2, 300, 0) + BoolErr(2, 256, 1, false)
         + Formula(3, 256, 15, NumberResult(6)),
     Sst({"fora"}), {Mark(0, 255, TKind::Number, 1), Mark(1, 254, TKind::Number, 3), Mark(1, 255, TKind::Number, 4)}},
};

class CellValues : public ::testing::TestWithParam<Case> {};

TEST_P(CellValues, ReadIntoTheirCells)
{
    const Case& c = GetParam();
    const std::string file = Compound(Stream({c.sheet}, 0, c.globals, c.biff5), c.biff5 ? u"Book" : u"Workbook");
    biffscan::TActiveSheet sheet;
    ASSERT_EQ(biffscan::ScanActiveSheet(file, sheet), biffscan::TScan::Ok);
    EXPECT_EQ(Marks(sheet), c.marks);
    for (const TCellMark& m : c.marks)
        EXPECT_TRUE(m.Row >= sheet.FirstRow && m.Row <= sheet.LastRow && m.Col >= sheet.FirstCol && m.Col <= sheet.LastCol)
            << m.Row << "," << int(m.Col) << " outside the used range";
}

INSTANTIATE_TEST_SUITE_P(Records, CellValues, ::testing::ValuesIn(kCellCases), PrintedName{});

// A cell beyond the last column widens no used range, nor do the dimensions
// a sheet states; an older workbook's text in a code page this system has no
// table for refuses the workbook rather than show its bytes as other
// characters.
TEST(ActiveSheet, UsedRangeWithinTheColumnsAndUnknownCodePagesRefused)
{
    biffscan::TActiveSheet sheet;
    ASSERT_EQ(biffscan::ScanActiveSheet(Compound(Stream({Number(1, 2, 1) + Number(4, 256, 2) + MulRk(3, 250, std::vector<std::int32_t>(9, 1))})), sheet),
              biffscan::TScan::Ok);
    EXPECT_EQ(std::tuple(sheet.FirstRow, sheet.FirstCol, sheet.LastRow, sheet.LastCol), std::tuple(1u, 2, 3u, 255));

    // A sheet that states every row and column as its dimensions but holds
    // two cells uses those two cells' range only.
    const std::string claim = Record(kDimensions, U32(0) + U32(65536) + U16(0) + U16(256) + U16(0));
    ASSERT_EQ(biffscan::ScanActiveSheet(Compound(Stream({claim + Number(2, 1, 1) + Number(5, 3, 2)})), sheet),
              biffscan::TScan::Ok);
    EXPECT_EQ(std::tuple(sheet.FirstRow, sheet.FirstCol, sheet.LastRow, sheet.LastCol), std::tuple(2u, 1, 5u, 3));

    const std::string unknown = Compound(Stream({Record(kLabel, U16(0) + U16(0) + U16(15) + U16(2) + "ab")}, 0,
                                                Record(kCodePage, U16(54321)), true),
                                         u"Book");
    EXPECT_EQ(biffscan::ScanActiveSheet(unknown, sheet), biffscan::TScan::UnknownCodePage);
    EXPECT_STREQ(biffscan::ScanFailure(biffscan::TScan::UnknownCodePage), "unsupported character set");
}

} // namespace
