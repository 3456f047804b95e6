#pragma once
// The workbook reader: the active sheet of a binary .xls workbook, read from
// the workbook's own records. It says which sheet is the active one (the
// window record's current tab), where its used range starts and ends, and
// what each of its cells holds: a number, a date (by the cell's number
// format), a text (shared, inline or a formula's), a boolean, an error, or
// what a formula gave when the workbook was last saved.
//
// The file is a compound document holding the "Workbook" (or "Book") stream
// of records. Every offset, count and chain read from the file is checked
// against the file before it is followed; a chain may not run longer than
// the file has sectors, and no text is longer than a cell holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace biffscan {

// A binary workbook's extent.
inline constexpr std::uint32_t kWorkbookRows = 65536;
inline constexpr std::uint16_t kWorkbookCols = 256;
// The longest text a cell holds, in characters (UTF-16 units), and in UTF-8
// bytes.
inline constexpr std::size_t kMaxCellChars = 32767;
inline constexpr std::size_t kMaxCellTextBytes = kMaxCellChars * 3;
// Dates from 1 January 100 to 31 December 9999, as days since 30 December
// 1899.
inline constexpr double kFirstDate = -657434;
inline constexpr double kLastDate = 2958466;

// One cell the records give a value or a blank: a number, a date (days since
// 30 December 1899, the time of day as the fraction), a text, a boolean, an
// error, or nothing (a formula saved without a result it can give, an empty
// text, a number that is no number).
struct TCell {
    enum class TKind : std::uint8_t { Blank, Number, Date, Text, Boolean, Error };
    std::uint16_t Row = 0; // 0-based
    std::uint8_t Col = 0;  // 0-based
    TKind Kind = TKind::Blank;
    std::uint8_t Value = 0;  // the boolean (0 or 1), or the error code
    double Number = 0;       // a number or a date
    std::uint32_t Text = 0;  // a text: its place in the sheet's Texts
    bool operator==(const TCell&) const = default;
};

struct TActiveSheet {
    // The sheet's name in UTF-8 as the records write it (empty for an older
    // workbook whose names are in its own code page).
    std::string Name;
    // The sheet's place among the workbook's worksheets (0-based).
    int WorksheetIndex = 0;
    // The used range, 0-based and inclusive, when the sheet uses any cell:
    // the cells it holds, blank ones with a format of their own among them,
    // as a spreadsheet application works it out when it opens the file. The
    // dimensions a sheet states are a claim of the file's and widen nothing:
    // a few bytes could claim every row and column.
    bool Used = false;
    std::uint32_t FirstRow = 0, LastRow = 0;
    std::uint16_t FirstCol = 0, LastCol = 0;
    // Row-major, one per cell, each inside the used range.
    std::vector<TCell> Cells;
    // The texts the cells name, in UTF-8, none longer than a cell holds. A
    // text that many cells share (the workbook's shared strings) is kept once.
    std::vector<std::string> Texts;
};

enum class TScan { Ok, NotCompound, NoWorkbook, Damaged, Encrypted, NoWorksheet, UnknownCodePage };

// Reads the active sheet of the workbook file's bytes.
TScan ScanActiveSheet(std::string_view File, TActiveSheet& Sheet);
// The reason for a failed scan, in words.
const char* ScanFailure(TScan Result);

} // namespace biffscan
