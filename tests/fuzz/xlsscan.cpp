// Workbook file bytes as the workbook reader's record scan reads them:
// which sheet is active, its used range and every cell's value. Any bytes
// scan or fail without reading outside them; a scanned sheet's range lies
// within a workbook's extent and its cells inside the range, in order, each
// a value a cell can hold (a finite number, a date within the calendar, a
// text of well-formed UTF-8 no longer than a cell's).
#include "tests/fuzz/support/fuzz.h"

#include "platform/xlsreader/biffscan.h"
#include "image/cp1252.h"
#include "tests/support/biffwriter.h"
#include "tests/support/xlsfixtures.h"

#include <QDir>

#include <cmath>

#include <string_view>

namespace {

bool WellFormedUtf8(std::string_view Text)
{
    for (std::size_t i = 0; i < Text.size();)
        if (!ProximoUtf8(Text, i))
            return false;
    return true;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    FuzzInit();
    std::vector<std::string> seeds;
    const QString path = QDir(FuzzScratchDir()).filePath(QStringLiteral("seed.xls"));
    for (const char* body : {xlsfixtures::kTypes, xlsfixtures::kActiveSecond, xlsfixtures::kCornerCell,
                             xlsfixtures::kEmptySheet, xlsfixtures::kDates}) {
        xlsfixtures::WriteXls(path, body);
        seeds.push_back(FuzzReadFile(path).toStdString());
    }
    // Formulas of every kind of result, over the records that carry them: a
    // date format, a text in two records, a text after a shared formula.
    using namespace biffwriter;
    const std::string formats = Format(164, "dd/mm/yyyy") + Xf(14) + Xf(164);
    const std::string sheet = Formula(0, 0, 16, NumberResult(45352)) + Formula(0, 1, 17, NumberResult(2.5))
                              + Formula(0, 2, 15, SpecialResult(1, 1)) + Formula(1, 0, 15, SpecialResult(2, 7))
                              + Formula(1, 1, 15, SpecialResult(3)) + Formula(1, 2, 15, SpecialResult(0))
                              + StringRecord(4, 0, "ab") + Record(kContinue, U8(1) + U16('c') + U16(0x20AC))
                              + Formula(2, 0, 15, SpecialResult(0)) + Record(kShrFmla, std::string(10, '\0'))
                              + StringRecord(1, 0, "x");
    seeds.push_back(Compound(Stream({sheet}, 0, formats)));
    // Every other kind of cell: numbers in their three records, shared
    // strings carried on in a continuation whose characters change size, an
    // inline text, a boolean; and an older workbook's text in another code
    // page.
    const std::string sharedStrings =
        Record(kSst, U32(2) + U32(2) + U16(3) + U8(0) + "ab") + Record(kContinue, U8(1) + U16(0x03A9) + U16(1) + U8(0) + "z");
    const std::string cells = Number(0, 0, 1.5) + Rk(0, 1, 7u << 2 | 2, 16) + MulRk(1, 0, {1, 2, 3})
                              + LabelSst(2, 0, 0) + LabelSst(2, 1, 1)
                              + Record(kLabel, U16(3) + U16(0) + U16(15) + U16(2) + U8(0) + "ok")
                              + Record(kBoolErr, U16(3) + U16(1) + U16(15) + U8(1) + U8(0));
    seeds.push_back(Compound(Stream({cells}, 0, formats + sharedStrings)));
    const std::string older = Record(kLabel, U16(0) + U16(0) + U16(15) + U16(2) + "\xC0\xE1");
    seeds.push_back(Compound(Stream({older}, 0, Record(kCodePage, U16(1251)), true), u"Book"));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using biffscan::TCell;
    biffscan::TActiveSheet sheet;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (biffscan::ScanActiveSheet(file, sheet) != biffscan::TScan::Ok)
        return 0;
    FuzzCheck(sheet.WorksheetIndex >= 0, "a worksheet's place");
    for (const std::string& text : sheet.Texts)
        FuzzCheck(!text.empty() && text.size() <= biffscan::kMaxCellTextBytes && WellFormedUtf8(text),
                  "a text whole UTF-8 within a cell's length");
    if (!sheet.Used) {
        FuzzCheck(sheet.Cells.empty(), "no cell on an unused sheet");
        return 0;
    }
    FuzzCheck(sheet.FirstRow <= sheet.LastRow && sheet.LastRow < biffscan::kWorkbookRows, "rows within a workbook");
    FuzzCheck(sheet.FirstCol <= sheet.LastCol && sheet.LastCol < biffscan::kWorkbookCols, "columns within a workbook");
    for (std::size_t i = 0; i < sheet.Cells.size(); ++i) {
        const TCell& m = sheet.Cells[i];
        FuzzCheck(m.Row >= sheet.FirstRow && m.Row <= sheet.LastRow && m.Col >= sheet.FirstCol
                      && m.Col <= sheet.LastCol,
                  "a cell inside the used range");
        FuzzCheck(m.Kind != TCell::TKind::Boolean || m.Value <= 1, "a boolean is 0 or 1");
        FuzzCheck(std::isfinite(m.Number), "a finite number");
        FuzzCheck(m.Kind != TCell::TKind::Date || (m.Number >= biffscan::kFirstDate && m.Number < biffscan::kLastDate),
                  "a date within the calendar");
        FuzzCheck(m.Kind != TCell::TKind::Text || m.Text < sheet.Texts.size(), "a text cell names one of the texts");
        if (i > 0) {
            const TCell& p = sheet.Cells[i - 1];
            FuzzCheck(p.Row < m.Row || (p.Row == m.Row && p.Col < m.Col), "cells in order, one a cell");
        }
    }
    return 0;
}
