// The workbook reader's record scan, on workbooks written record by record:
// what each formula gave when its workbook was last saved, in the right
// cell, whatever records carry it.
#include "platform/xlsreader/biffscan.h"
#include "tests/support/biffwriter.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <limits>

namespace biffscan {
void PrintTo(const TCellMark& M, std::ostream* Out)
{
    *Out << "{" << M.Row << "," << int(M.Col) << " kind " << int(M.Kind) << " value " << int(M.Value) << " number "
         << M.Number << " text of " << M.Text.size() << " bytes \"" << M.Text.substr(0, 40) << "\"}";
}
} // namespace biffscan

namespace {

using biffscan::TCellMark;
using namespace biffwriter;

TCellMark Mark(std::uint16_t Row, std::uint8_t Col, TCellMark::TKind Kind, double Number = 0, std::string Text = {},
               std::uint8_t Value = 0)
{
    TCellMark mark;
    mark.Row = Row;
    mark.Col = Col;
    mark.Kind = Kind;
    mark.Number = Number;
    mark.Text = std::move(Text);
    mark.Value = Value;
    return mark;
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
     {Mark(0, 0, TCellMark::TKind::Number, 5), Mark(0, 1, TCellMark::TKind::Number, -0.25), Mark(2, 3, TCellMark::TKind::Number, 1e20)}},
    {"dates by the cell's format",
     Saved(0, 0, 45352, 16) + Saved(0, 1, 45352.5, 17) + Saved(0, 2, 1.25, 18) + Saved(1, 0, 3, 19)
         + Saved(1, 1, 4, 20) + Saved(1, 2, 5, 21),
     kFormats,
     {Mark(0, 0, TCellMark::TKind::Date, 45352), Mark(0, 1, TCellMark::TKind::Date, 45352.5), Mark(0, 2, TCellMark::TKind::Date, 1.25),
      Mark(1, 0, TCellMark::TKind::Number, 3), Mark(1, 1, TCellMark::TKind::Number, 4), Mark(1, 2, TCellMark::TKind::Number, 5)}},
    {"the 1904 date system", Saved(0, 0, 43890, 16), Record(kDateMode, U16(1)) + kFormats,
     {Mark(0, 0, TCellMark::TKind::Date, 45352)}},
    {"a date beyond the calendar stays a number", Saved(0, 0, 1e7, 16), kFormats,
     {Mark(0, 0, TCellMark::TKind::Number, 1e7)}},
    {"a format beyond the workbook's is no date", Saved(0, 0, 7, 300), kFormats, {Mark(0, 0, TCellMark::TKind::Number, 7)}},
    {"a result that is no number",
     Saved(0, 0, std::numeric_limits<double>::infinity()) + Formula(0, 1, 15, U32(0) + U32(0x7FF80000)), "",
     {Mark(0, 0, TCellMark::TKind::Blank), Mark(0, 1, TCellMark::TKind::Blank)}},
    {"booleans, an error, an empty text",
     Special(0, 0, 1, 1) + Special(0, 1, 1, 0) + Special(0, 2, 2, 7) + Special(0, 3, 3), "",
     {Mark(0, 0, TCellMark::TKind::Boolean, 0, "", 1), Mark(0, 1, TCellMark::TKind::Boolean), Mark(0, 2, TCellMark::TKind::Error, 0, "", 7),
      Mark(0, 3, TCellMark::TKind::Blank)}},
    {"a text in single bytes", TextFormula(4, 0, "a\xE7\xE3o"), "", {Mark(0, 0, TCellMark::TKind::Text, 0, "ação")}},
    {"a text in two bytes", TextFormula(2, 1, Wide(u"R\u20AC")), "", {Mark(0, 0, TCellMark::TKind::Text, 0, "R€")}},
    {"a text after its shared formula record",
     Special(0, 0, 0) + Record(kShrFmla, std::string(10, '\0')) + StringRecord(2, 0, "ab"), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "ab")}},
    {"a text after its array formula record",
     Special(0, 0, 0) + Record(kArray, std::string(14, '\0')) + StringRecord(2, 0, "ab"), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "ab")}},
    {"a text with formatting runs and phonetic data",
     TextFormula(2, 0x0C, U16(1) + U32(4) + "ab" + U16(0) + U16(5) + U32(0)), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "ab")}},
    {"a text continued, its characters changing size",
     TextFormula(5, 0, "ab") + Record(kContinue, U8(1) + Wide(u"c\u20AC")) + Record(kContinue, U8(0) + "d"), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "abc€d")}},
    {"a character of two units across two records",
     TextFormula(2, 1, Wide(u"\xD83D")) + Record(kContinue, U8(1) + Wide(u"\xDE00")), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "\xF0\x9F\x98\x80")}},
    {"a half of a pair alone", TextFormula(2, 1, Wide(u"\xDE00z")), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "\xEF\xBF\xBDz")}},
    {"a text longer than a cell holds keeps a cell's", LongText(), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, std::string(32767, 'x'))}},
    // Kept without a result: a text formula whose text never comes, or
    // comes cut short, gives nothing; the records after it keep theirs.
    {"a text formula without its text", Special(0, 0, 0) + Number(1, 0, 7) + Saved(1, 1, 8), "",
     {Mark(0, 0, TCellMark::TKind::Blank), Mark(1, 1, TCellMark::TKind::Number, 8)}},
    {"a text cut short", TextFormula(5, 0, "ab") + Saved(1, 1, 8), "",
     {Mark(0, 0, TCellMark::TKind::Blank), Mark(1, 1, TCellMark::TKind::Number, 8)}},
    {"a text record of no formula", StringRecord(2, 0, "ab") + Number(0, 0, 1), "", {}},
    {"a text formula then another", TextFormula(1, 0, "a") + Special(0, 1, 0) + StringRecord(1, 0, "b"), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "a"), Mark(0, 1, TCellMark::TKind::Text, 0, "b")}},
    {"the last record of a cell", Saved(3, 2, 1) + Saved(3, 2, 2), "", {Mark(3, 2, TCellMark::TKind::Number, 2)}},
    // The older records: a text is a count and the code page's bytes,
    // continued without flag bytes.
    {"an older workbook's text", Special(0, 0, 0) + Record(kString, U16(4) + "\x80 a") + Record(kContinue, "\xE7"), "",
     {Mark(0, 0, TCellMark::TKind::Text, 0, "€ aç")}, true},
    {"an older workbook's text in a code page it does not read", Special(0, 0, 0) + Record(kString, U16(2) + "ab"),
     Record(kCodePage, U16(1251)), {Mark(0, 0, TCellMark::TKind::Blank)}, true},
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
    EXPECT_EQ(sheet.Marks, c.marks);
}

INSTANTIATE_TEST_SUITE_P(Records, FormulaResults, ::testing::ValuesIn(kCases), PrintedName{});

} // namespace
