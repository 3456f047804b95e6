// Workbook file bytes as the workbook reader's record scan reads them:
// which sheet is active, its used range, its boolean and error cells and
// its formulas' saved results. Any bytes scan or fail without reading
// outside them; a scanned sheet's range lies within a workbook's extent and
// its marked cells inside the range, in order, each a value the reader's
// reply can carry (a finite number, a date within the calendar, a text of
// well-formed UTF-8 no longer than a cell's).
#include "tests/fuzz/support/fuzz.h"

#include "platform/xlsreader/biffscan.h"
#include "platform/xlsreader/workbookreply.h"
#include "tests/support/biffwriter.h"
#include "tests/support/xlsfixtures.h"

#include <QDir>

#include <cmath>

#include <string_view>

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
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    biffscan::TActiveSheet sheet;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (biffscan::ScanActiveSheet(file, sheet) != biffscan::TScan::Ok)
        return 0;
    FuzzCheck(sheet.WorksheetIndex >= 0, "a worksheet's place");
    if (!sheet.Used) {
        FuzzCheck(sheet.Marks.empty(), "no marked cell on an unused sheet");
        return 0;
    }
    FuzzCheck(sheet.FirstRow <= sheet.LastRow && sheet.LastRow < 65536, "rows within a workbook");
    FuzzCheck(sheet.FirstCol <= sheet.LastCol && sheet.LastCol < 256, "columns within a workbook");
    for (std::size_t i = 0; i < sheet.Marks.size(); ++i) {
        const biffscan::TCellMark& m = sheet.Marks[i];
        FuzzCheck(m.Row >= sheet.FirstRow && m.Row <= sheet.LastRow && m.Col >= sheet.FirstCol
                      && m.Col <= sheet.LastCol,
                  "a marked cell inside the used range");
        FuzzCheck(m.Kind != biffscan::TCellMark::TKind::Boolean || m.Value <= 1, "a boolean is 0 or 1");
        FuzzCheck(std::isfinite(m.Number), "a finite number");
        FuzzCheck(m.Kind != biffscan::TCellMark::TKind::Date || (m.Number >= kFirstDate && m.Number < kLastDate),
                  "a date within the calendar");
        const bool text = m.Kind == biffscan::TCellMark::TKind::Text;
        FuzzCheck(text ? !m.Text.empty() && m.Text.size() <= kMaxCellTextBytes && IsUtf8(m.Text) : m.Text.empty(),
                  "a text only in a text cell, whole UTF-8 within a cell's length");
        if (i > 0) {
            const biffscan::TCellMark& p = sheet.Marks[i - 1];
            FuzzCheck(p.Row < m.Row || (p.Row == m.Row && p.Col < m.Col), "marks in order, one a cell");
        }
    }
    return 0;
}
