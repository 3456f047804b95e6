// The spreadsheet server over the workbook reader: opening a workbook reads
// the file and keeps the active sheet's used range and values; the ranges
// read from them.
#include "platform/spreadsheet.h"

#include "platform/files.h"
#include "platform/localesettings.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Counts of application objects alive and of workbooks not yet closed, for LiveSpreadsheetServers
// and OpenSpreadsheetWorkbooks. The application's constructor and destructor keep the first; each
// workbook's constructor and first Close keep the second.
int liveServers = 0;
int openWorkbooks = 0;

// Workbooks larger than this are not read.
constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

// Never returns, so the cases of the switch below need no break, and the caller's later lines run
// only while nothing has failed.
[[noreturn]] void Fail(const QString& fileName, const QString& reason)
{
    throw ESpreadsheetError(QStringLiteral("Cannot open workbook \"%1\": %2").arg(fileName, reason));
}

// The file's active sheet, read from the bytes of one reading of the file
// (a file replaced meanwhile cannot mix two files' cells); its refusal
// raised.
biffscan::TActiveSheet ReadWorkbook(const QString& fileName)
{
    QByteArray bytes;
    FileFault fault = FileFault::None;
    // Asking for one byte past the limit lets an oversized file show itself by its length without
    // the whole of it being read.
    if (!ReadFileStart(fileName, kMaxFileBytes + 1, bytes, fault)) {
        // A folder, a pipe or a device under the name is no workbook.
        switch (fault) {
        case FileFault::NotFound: Fail(fileName, QStringLiteral("file not found"));
        case FileFault::NotAFile: Fail(fileName, QStringLiteral("not an .xls workbook"));
        default: Fail(fileName, QStringLiteral("file cannot be read"));
        }
    }
    if (bytes.size() > kMaxFileBytes)
        Fail(fileName, QStringLiteral("workbook too large"));
    biffscan::TActiveSheet sheet;
    const biffscan::TScan scan =
        biffscan::ScanActiveSheet(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), sheet);
    // Any result but Ok becomes the reader's own reason text in the raised error.
    if (scan != biffscan::TScan::Ok)
        Fail(fileName, QString::fromLatin1(biffscan::ScanFailure(scan)));
    return sheet;
}

// A date serial's text: the short date, the time of day after it unless it
// is midnight, a bare time of day alone.
QString DateText(double serial)
{
    // Worked: serial 45000.75 gives day 45000 and 64800 seconds, so 18:00:00 after the date.
    // Serial 0.5 gives day 0 and 43200 seconds, so the time alone. Serial 2.9999999 rounds to
    // 86400 seconds, which carries into day 3 at midnight, so the date alone.
    const double day = std::floor(serial);
    // Rounded to the second, which may end the day.
    const auto seconds = static_cast<int>(std::llround((serial - day) * 86400.0));
    const qint64 days = static_cast<qint64>(day) + seconds / 86400;
    const QTime time = QTime(0, 0).addSecs(seconds % 86400);
    const TLocaleSettings& locale = LocaleSettings();
    const QString timeText = time.toString(QStringLiteral("hh%1mm%1ss").arg(locale.TimeSeparator));
    if (days == 0 && seconds % 86400)
        return timeText;
    // Serial 0 falls on 30 December 1899, so day 0 with no time of day still shows that date.
    const QString dateText = LocaleDateText(QDate(1899, 12, 30).addDays(days));
    return seconds % 86400 ? dateText + ' ' + timeText : dateText;
}

// "AB12" (after any "$") into row and column; false when it is no cell.
bool ParseCell(QString text, int& row, int& col)
{
    text.remove('$');
    int i = 0;
    col = 0;
    // Only ASCII letters count toward the column, each one a base-26 digit: "AB" gives 1 * 26 + 2
    // = 28. A fourth letter fails at once.
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128) {
        col = col * 26 + (text[i].toUpper().unicode() - 'A' + 1);
        if (++i > 3)
            return false;
    }
    bool ok = false;
    row = text.mid(i).toInt(&ok);
    // A digit must follow the letters directly, so a sign there is refused, and trailing text
    // makes toInt fail. The limits of 65536 rows and 256 columns ("IV") are those of the sheet
    // notation.
    return i > 0 && i < text.size() && text[i].isDigit() && ok && row >= 1 && row <= 65536 && col >= 1
           && col <= 256;
}

} // namespace

// ---------------------------------------------------------------- values

QString TSpreadsheetValue::AsText() const
{
    switch (Kind) {
    case Number: {
        // A number too large or too small for its digits in exponent form,
        // as a spreadsheet writes it: "1,5E-10", "1,23456789012345E+20".
        QString text = QString::number(Number_, 'g', 15).toUpper();
        // Only the '.' is replaced, so the exponent's letter and sign stay as written.
        return text.replace('.', LocaleSettings().DecimalSeparator);
    }
    case Text:
        return Text_;
    case Boolean:
        // Any non-zero number counts as true, not only 1.
        return Number_ != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Date:
        return DateText(Number_);
    default:
        return QString();
    }
}

// Negative counts give an empty block. The product is taken in size_t, so many rows times many
// columns cannot overflow int.
TSpreadsheetValues::TSpreadsheetValues(int Rows, int Cols)
    : rows_(std::max(Rows, 0)), cols_(std::max(Cols, 0)),
      values_(static_cast<size_t>(rows_) * static_cast<size_t>(cols_))
{
}

const TSpreadsheetValue& TSpreadsheetValues::At(int Row, int Col) const
{
    // Row-major and 1-based: with 3 columns, (2, 1) is element 3. std::vector::at throws
    // std::out_of_range for an index past the end.
    return values_.at(static_cast<size_t>(Row - 1) * static_cast<size_t>(cols_) + static_cast<size_t>(Col - 1));
}

TSpreadsheetValue& TSpreadsheetValues::At(int Row, int Col)
{
    return values_.at(static_cast<size_t>(Row - 1) * static_cast<size_t>(cols_) + static_cast<size_t>(Col - 1));
}

// ---------------------------------------------------------------- ranges

TSpreadsheetRange::TSpreadsheetRange(const TSpreadsheetWorkbook* Book, int FirstRow, int FirstCol, int LastRow,
                                     int LastCol)
    : book_(Book), firstRow_(FirstRow), firstCol_(FirstCol), lastRow_(LastRow), lastCol_(LastCol)
{
}

QString TSpreadsheetRange::Address() const
{
    // The lambda takes the column first. Columns 1 to 3 and rows 1 to 4 give "$A$1:$C$4".
    const auto ref = [](int col, int row) {
        return QStringLiteral("$%1$%2").arg(SpreadsheetColumnLetters(col)).arg(row);
    };
    if (firstRow_ == lastRow_ && firstCol_ == lastCol_)
        return ref(firstCol_, firstRow_);
    return ref(firstCol_, firstRow_) + ':' + ref(lastCol_, lastRow_);
}

TSpreadsheetValues TSpreadsheetRange::Value() const
{
    // A closed workbook has dropped its cells, so reading from it is refused rather than answered
    // with empty values.
    if (book_->Closed())
        throw ESpreadsheetError(QStringLiteral("The workbook \"%1\" is closed").arg(book_->FileName()));
    // std::exchange clears the flag as it reads it, so a set FailNextValue fails only the next
    // call.
    if (std::exchange(SpreadsheetServerHooks().FailNextValue, false))
        throw ESpreadsheetError(QStringLiteral("Cannot read the values of \"%1\"").arg(book_->FileName()));
    // Each element is fetched by its sheet position: element (1, 1) is cell (firstRow_,
    // firstCol_).
    TSpreadsheetValues values(lastRow_ - firstRow_ + 1, lastCol_ - firstCol_ + 1);
    for (int i = 1; i <= values.Rows(); ++i)
        for (int j = 1; j <= values.Cols(); ++j)
            values.At(i, j) = book_->CellValue(firstRow_ + i - 1, firstCol_ + j - 1);
    return values;
}

TSpreadsheetRange TSpreadsheetSheet::UsedRange() const
{
    // The range holds the workbook pointer, not a copy of its cells, so it reads what the workbook
    // holds when Value is called.
    return TSpreadsheetRange(book_, book_->FirstRow(), book_->FirstCol(), book_->LastRow(), book_->LastCol());
}

TSpreadsheetRange TSpreadsheetSheet::Range(const QString& Address) const
{
    // An address without ':' splits into one part, so its first and last cell are the same. Three
    // or more parts, an empty text, or a reversed range such as "C4:A1" is refused.
    const QStringList refs = Address.split(':');
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    const bool ok = refs.size() <= 2 && ParseCell(refs.first(), firstRow, firstCol)
                    && ParseCell(refs.last(), lastRow, lastCol) && firstRow <= lastRow && firstCol <= lastCol;
    if (!ok)
        throw ESpreadsheetError(QStringLiteral("Bad range address \"%1\"").arg(Address));
    return TSpreadsheetRange(book_, firstRow, firstCol, lastRow, lastCol);
}

// ---------------------------------------------------------------- workbooks

TSpreadsheetWorkbook::TSpreadsheetWorkbook(const QString& FileName, biffscan::TActiveSheet Sheet)
    : fileName_(FileName), read_(std::move(Sheet))
{
    // Each text becomes a QString once here. The reader's own copies are then released, and each
    // cell keeps only its index into texts_.
    texts_.reserve(read_.Texts.size());
    for (const std::string& text : read_.Texts)
        texts_.push_back(QString::fromStdString(text));
    read_.Texts = {};
    ++openWorkbooks;
}

TSpreadsheetWorkbook::~TSpreadsheetWorkbook()
{
    Close(false);
}

const TSpreadsheetSheet* TSpreadsheetWorkbook::ActiveSheet() const
{
    return &sheet_;
}

void TSpreadsheetWorkbook::Close(bool SaveChanges)
{
    // The refusal comes before anything is closed, so the workbook stays open and counted.
    if (SaveChanges)
        throw ESpreadsheetError(QStringLiteral("The workbook \"%1\" cannot be saved").arg(fileName_));
    // Only the first Close drops the cells and lowers the count. A later Close, such as the
    // destructor's after CloseAll, changes nothing.
    if (std::exchange(closed_, true))
        return;
    read_ = biffscan::TActiveSheet();
    texts_ = {};
    --openWorkbooks;
}

// The used range, 1-based; A1 alone on a sheet without a used cell.
int TSpreadsheetWorkbook::FirstRow() const
{
    // The reader's positions are 0-based and the ranges' are 1-based, hence the + 1.
    return read_.Used ? static_cast<int>(read_.FirstRow) + 1 : 1;
}

int TSpreadsheetWorkbook::FirstCol() const
{
    return read_.Used ? read_.FirstCol + 1 : 1;
}

int TSpreadsheetWorkbook::LastRow() const
{
    return read_.Used ? static_cast<int>(read_.LastRow) + 1 : 1;
}

int TSpreadsheetWorkbook::LastCol() const
{
    return read_.Used ? read_.LastCol + 1 : 1;
}

TSpreadsheetValue TSpreadsheetWorkbook::CellValue(int Row, int Col) const
{
    using TKind = biffscan::TCell::TKind;
    TSpreadsheetValue value;
    const std::pair at(Row - 1, Col - 1);
    // The binary search needs the cells sorted by row, then by column. A position with no stored
    // cell gives an Empty value.
    const auto cell = std::lower_bound(read_.Cells.begin(), read_.Cells.end(), at,
                                       [](const biffscan::TCell& c, std::pair<int, int> where) {
                                           return std::pair<int, int>(c.Row, c.Col) < where;
                                       });
    if (cell == read_.Cells.end() || std::pair<int, int>(cell->Row, cell->Col) != at)
        return value;
    // Each kind of the sheet's cells and the value it gives.
    static constexpr std::pair<TKind, TSpreadsheetValue::TKind> kKinds[] = {
        {TKind::Blank, TSpreadsheetValue::Empty},     {TKind::Number, TSpreadsheetValue::Number},
        {TKind::Date, TSpreadsheetValue::Date},       {TKind::Text, TSpreadsheetValue::Text},
        {TKind::Boolean, TSpreadsheetValue::Boolean}, {TKind::Error, TSpreadsheetValue::Error},
    };
    // The table maps each reader kind to the value kind of the same name.
    value.Kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) {
                     return k.first == cell->Kind;
                 })->second;
    // Booleans and errors carry their value in Value, while numbers and dates carry it in Number.
    // A text cell's index must lie within texts_, or at throws.
    if (cell->Kind == TKind::Text)
        value.Text_ = texts_.at(cell->Text);
    else if (cell->Kind == TKind::Boolean || cell->Kind == TKind::Error)
        value.Number_ = cell->Value;
    else
        value.Number_ = cell->Number;
    return value;
}

TSpreadsheetWorkbook* TSpreadsheetWorkbooks::Open(const QString& FileName)
{
    // The file is read before anything is added. A workbook that fails to read therefore leaves
    // the collection and the open count as they were.
    books_.push_back(std::make_unique<TSpreadsheetWorkbook>(FileName, ReadWorkbook(FileName)));
    // The hook runs only after the workbook is stored and counted, so it sees the workbook open.
    if (SpreadsheetServerHooks().Opened)
        SpreadsheetServerHooks().Opened(FileName);
    return books_.back().get();
}

void TSpreadsheetWorkbooks::CloseAll()
{
    // Each workbook is closed first and destroyed second, so each destructor's own Close finds it
    // closed already. Pointers returned by Open are no longer valid after this.
    for (auto& book : books_)
        book->Close(false);
    books_.clear();
}

// ---------------------------------------------------------------- application

TSpreadsheetApplication::TSpreadsheetApplication()
{
    ++liveServers;
}

TSpreadsheetApplication::~TSpreadsheetApplication()
{
    // Every workbook is closed and destroyed before this application stops counting as alive.
    Quit();
    --liveServers;
}

void TSpreadsheetApplication::Quit()
{
    books_.CloseAll();
}

std::unique_ptr<TSpreadsheetApplication> CreateSpreadsheetServer(const QString& ClassName)
{
    // compare gives non-zero on any difference, so only "excel.application", in any letter case,
    // makes a server.
    if (SpreadsheetServerHooks().Missing || ClassName.compare(QLatin1String("excel.application"), Qt::CaseInsensitive))
        return nullptr;
    return std::make_unique<TSpreadsheetApplication>();
}

TSpreadsheetServerHooks& SpreadsheetServerHooks()
{
    // One set of hooks serves the whole program, made on first use.
    static TSpreadsheetServerHooks hooks;
    return hooks;
}

int LiveSpreadsheetServers()
{
    return liveServers;
}

int OpenSpreadsheetWorkbooks()
{
    return openWorkbooks;
}

QString SpreadsheetColumnLetters(int Col)
{
    QString letters;
    // Subtracting 1 before each step makes 26 "Z" and not a two-letter text. Worked for 28: 27 %
    // 26 = 1 gives 'B', then n = 1 gives 'A', so "AB". A zero or negative column gives an empty
    // text.
    for (int n = Col; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}
