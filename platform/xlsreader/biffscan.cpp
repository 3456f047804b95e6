#include "platform/xlsreader/biffscan.h"

#include "image/cp1252.h"
#include "platform/xlsreader/bytes.h"
#include "platform/xlsreader/workbookreply.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <optional>

using xlsbytes::TBlock;

namespace biffscan {
namespace {

// ---------------------------------------------------------------- compound document

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::size_t kHeaderFatIds = 109;
constexpr std::size_t kDirEntrySize = 128;
constexpr std::uint32_t kMiniSectorSize = 64;

struct TDirEntry {
    std::uint8_t Type = 0; // 2 stream, 5 root
    std::uint32_t Start = 0;
    std::uint32_t Size = 0;
    bool Named(std::string_view Ascii) const;
    std::u16string Name;
};

bool TDirEntry::Named(std::string_view Ascii) const
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return Name.size() == Ascii.size()
           && std::equal(Name.begin(), Name.end(), Ascii.begin(),
                         [&](char16_t a, char b) { return lower(a) == lower(static_cast<char16_t>(b)); });
}

class TCompound {
public:
    explicit TCompound(std::string_view File) : file_(File) {}
    // Reads the header, the allocation table and the directory; false when
    // the file is no compound document (Damaged tells why not).
    bool Open();
    bool Damaged() const { return damaged_; }
    // The stream named (any case) among the directory's streams.
    std::optional<std::string> Stream(std::string_view Name);

private:
    std::string_view SectorBytes(std::uint32_t n) const
    {
        return file_.Part((static_cast<std::size_t>(n) + 1) * sectorSize_, sectorSize_);
    }
    // The sectors of a chain through Table, each below Limit, at most Limit
    // of them; false for a chain that leaves the table or never ends.
    static bool Chain(std::uint32_t Start, const std::vector<std::uint32_t>& Table, std::size_t Limit,
                      std::vector<std::uint32_t>& Sectors);
    // The bytes of a chain of whole sectors; nullopt for a broken chain.
    std::optional<std::string> ChainBytes(std::uint32_t Start) const;
    bool ReadFat();
    bool ReadDirectory();
    std::optional<std::string> MiniStreamBytes(const TDirEntry& Entry);
    static void AppendTable(std::string_view Bytes, std::vector<std::uint32_t>& Table);

    TBlock file_;
    std::uint32_t sectorSize_ = 512;
    std::uint32_t sectorCount_ = 0;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<TDirEntry> entries_;
    bool damaged_ = false;
};

bool TCompound::Chain(std::uint32_t Start, const std::vector<std::uint32_t>& Table, std::size_t Limit,
                      std::vector<std::uint32_t>& Sectors)
{
    Sectors.clear();
    for (std::uint32_t at = Start; at != kEndOfChain; at = Table[at]) {
        if (at >= Table.size() || at >= Limit || Sectors.size() >= Limit)
            return false;
        Sectors.push_back(at);
    }
    return true;
}

std::optional<std::string> TCompound::ChainBytes(std::uint32_t Start) const
{
    std::vector<std::uint32_t> sectors;
    if (!Chain(Start, fat_, sectorCount_, sectors))
        return std::nullopt;
    std::string bytes;
    for (const std::uint32_t n : sectors) {
        const std::string_view part = SectorBytes(n);
        bytes += part;
        // Only the file's last sector may stop short.
        if (part.size() < sectorSize_ && n + 1 != sectorCount_)
            return std::nullopt;
    }
    return bytes;
}

void TCompound::AppendTable(std::string_view Bytes, std::vector<std::uint32_t>& Table)
{
    const TBlock block(Bytes);
    for (std::size_t at = 0; at + 4 <= block.Size(); at += 4)
        Table.push_back(block.U32(at));
}

bool TCompound::Open()
{
    if (file_.Size() < 512 || file_.Part(0, kSignature.size()) != kSignature)
        return false;
    damaged_ = true;
    const std::uint16_t shift = file_.U16(0x1E);
    if ((shift != 9 && shift != 12) || file_.U16(0x20) != 6)
        return false;
    sectorSize_ = 1u << shift;
    sectorCount_ = file_.Size() > sectorSize_
                       ? static_cast<std::uint32_t>((file_.Size() - 1) / sectorSize_)
                       : 0;
    miniCutoff_ = file_.U32(0x38);
    if (!ReadFat() || !ReadDirectory())
        return false;
    damaged_ = false;
    return true;
}

bool TCompound::ReadFat()
{
    const std::uint32_t fatSectors = file_.U32(0x2C);
    if (fatSectors > sectorCount_)
        return false;
    // The first 109 table sectors are named in the header, the rest in a
    // chain of sectors that each end with the next one's number.
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < kHeaderFatIds && ids.size() < fatSectors; ++i)
        ids.push_back(file_.U32(0x4C + 4 * i));
    std::uint32_t next = file_.U32(0x44);
    const std::size_t perSector = sectorSize_ / 4 - 1;
    for (std::size_t hops = 0; ids.size() < fatSectors && next != kEndOfChain && next != kFreeSector; ++hops) {
        if (next >= sectorCount_ || hops > sectorCount_)
            return false;
        const TBlock block(SectorBytes(next));
        for (std::size_t i = 0; i < perSector && ids.size() < fatSectors; ++i)
            ids.push_back(block.U32(4 * i));
        next = block.U32(4 * perSector);
    }
    if (ids.size() < fatSectors)
        return false;
    for (const std::uint32_t id : ids) {
        if (id >= sectorCount_ || SectorBytes(id).size() < sectorSize_)
            return false;
        AppendTable(SectorBytes(id), fat_);
    }
    return true;
}

bool TCompound::ReadDirectory()
{
    const std::optional<std::string> bytes = ChainBytes(file_.U32(0x30));
    if (!bytes)
        return false;
    const TBlock dir(*bytes);
    for (std::size_t at = 0; at + kDirEntrySize <= dir.Size(); at += kDirEntrySize) {
        TDirEntry entry;
        // The name's length in bytes, its closing zero included.
        const std::size_t chars = std::min<std::size_t>(dir.U16(at + 64) / 2, 32);
        for (std::size_t i = 0; i + 1 < chars; ++i)
            entry.Name.push_back(static_cast<char16_t>(dir.U16(at + 2 * i)));
        entry.Type = dir.U8(at + 66);
        entry.Start = dir.U32(at + 116);
        entry.Size = dir.U32(at + 120);
        entries_.push_back(std::move(entry));
    }
    return !entries_.empty() && entries_[0].Type == 5;
}

std::optional<std::string> TCompound::MiniStreamBytes(const TDirEntry& Entry)
{
    // Small streams live in 64-byte pieces of the root's own stream, chained
    // through the mini allocation table.
    std::optional<std::string> container = ChainBytes(entries_[0].Start);
    std::optional<std::string> tableBytes = ChainBytes(file_.U32(0x3C));
    if (!container || !tableBytes || container->size() < entries_[0].Size)
        return std::nullopt;
    container->resize(entries_[0].Size);
    std::vector<std::uint32_t> table;
    AppendTable(*tableBytes, table);
    std::vector<std::uint32_t> pieces;
    if (!Chain(Entry.Start, table, container->size() / kMiniSectorSize, pieces))
        return std::nullopt;
    std::string bytes;
    for (const std::uint32_t n : pieces)
        bytes += std::string_view(*container).substr(static_cast<std::size_t>(n) * kMiniSectorSize, kMiniSectorSize);
    return bytes;
}

std::optional<std::string> TCompound::Stream(std::string_view Name)
{
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const TDirEntry& e) { return e.Type == 2 && e.Named(Name); });
    if (entry == entries_.end())
        return std::nullopt;
    if (entry->Size > file_.Size()) {
        damaged_ = true;
        return std::nullopt;
    }
    std::optional<std::string> bytes = entry->Size < miniCutoff_ ? MiniStreamBytes(*entry) : ChainBytes(entry->Start);
    if (!bytes || bytes->size() < entry->Size) {
        damaged_ = true;
        return std::nullopt;
    }
    bytes->resize(entry->Size);
    return bytes;
}

// ---------------------------------------------------------------- records

enum : std::uint16_t {
    recFormula = 0x0006,
    recEof = 0x000A,
    recDateMode = 0x0022,
    recFilePass = 0x002F,
    recContinue = 0x003C,
    recWindow1 = 0x003D,
    recCodePage = 0x0042,
    recBoundSheet = 0x0085,
    recMulRk = 0x00BD,
    recMulBlank = 0x00BE,
    recRString = 0x00D6,
    recXf = 0x00E0,
    recLabelSst = 0x00FD,
    recDimensions = 0x0200,
    recBlank = 0x0201,
    recNumber = 0x0203,
    recLabel = 0x0204,
    recBoolErr = 0x0205,
    recString = 0x0207,
    recArray = 0x0221,
    recTable = 0x0236,
    recRk = 0x027E,
    recFormat = 0x041E,
    recShrFmla = 0x04BC,
    recBof = 0x0809,
};

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint8_t kWorksheetType = 0;
// The Western code page, and plain ASCII, which it covers.
constexpr std::uint16_t kCp1252 = 1252;
constexpr std::uint16_t kAscii = 367;
// The longest text a cell holds, in characters.
constexpr std::size_t kMaxCellChars = 32767;
// Days from 30 December 1899 to 1 January 1904, where a workbook in the 1904
// date system counts from.
constexpr double kDays1904 = 1462;

// Walks the records from At: each one's type and data, until Visit says
// stop or a record runs past the stream.
template <typename F>
void WalkRecords(const TBlock& Stream, std::size_t At, F Visit)
{
    while (Stream.Holds(At, 4)) {
        const std::uint16_t type = Stream.U16(At);
        const std::uint16_t length = Stream.U16(At + 2);
        if (!Stream.Holds(At + 4, length))
            return;
        if (!Visit(type, TBlock(Stream.Part(At + 4, length))))
            return;
        At += 4 + static_cast<std::size_t>(length);
    }
}

// Appends up to Count characters found at At, one byte each (the low byte
// of the character) or, Wide, two; gives how many were there.
std::size_t AppendChars(const TBlock& Data, std::size_t At, std::size_t Count, bool Wide, std::u16string& Units)
{
    const std::size_t unit = Wide ? 2 : 1;
    const std::size_t there = Data.Holds(At, 0) ? std::min(Count, (Data.Size() - At) / unit) : 0;
    for (std::size_t i = 0; i < there; ++i)
        Units.push_back(Wide ? Data.U16(At + 2 * i) : Data.U8(At + i));
    return there;
}

// The characters in UTF-8; a half of a surrogate pair alone becomes U+FFFD.
std::string Utf8(std::u16string_view Units)
{
    std::string text;
    for (std::size_t i = 0; i < Units.size(); ++i) {
        std::uint32_t code = Units[i];
        const bool high = code >= 0xD800 && code <= 0xDBFF;
        if (high && i + 1 < Units.size() && Units[i + 1] >= 0xDC00 && Units[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (Units[++i] - 0xDC00u);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        AcrescentaUtf8(text, code);
    }
    return text;
}

// A sheet name of the newer records: a count of characters, a flag byte
// (bit 0: two bytes a character), the characters.
std::string SheetName(const TBlock& Data, std::size_t At)
{
    std::u16string units;
    AppendChars(Data, At + 2, Data.U8(At), Data.U8(At + 1) & 1, units);
    return Utf8(units);
}

// Whether a number format shows a date or a time of day: a day, month,
// year, hour or second code in its first section, outside quoted text,
// escaped characters and bracketed colours and currencies; a bracketed
// elapsed time ([h], [mm], [ss]) counts.
bool FormatShowsDate(std::u16string_view Format)
{
    const auto among = [](std::u16string_view Codes) {
        return [Codes](char16_t c) { return Codes.find(c) != std::u16string_view::npos; };
    };
    for (std::size_t i = 0; i < Format.size(); ++i) {
        switch (Format[i]) {
        case u'"':
            i = Format.find(u'"', i + 1);
            if (i == std::u16string_view::npos)
                return false;
            break;
        case u'\\':
        case u'_':
        case u'*':
            ++i; // the character after it is shown, or only spaced, as it is
            break;
        case u'[': {
            const std::size_t close = Format.find(u']', i + 1);
            if (close == std::u16string_view::npos)
                return false;
            const std::u16string_view inside = Format.substr(i + 1, close - i - 1);
            if (!inside.empty() && std::all_of(inside.begin(), inside.end(), among(u"hHmMsS")))
                return true;
            i = close;
            break;
        }
        case u';':
            return false;
        default:
            if (among(u"dDmMyYhHsS")(Format[i]))
                return true;
        }
    }
    return false;
}

struct TSheetEntry {
    std::uint32_t Offset = 0;
    std::uint8_t Type = 0;
    std::string Name;
};

struct TGlobals {
    bool Biff8 = false;
    bool Encrypted = false;
    std::uint16_t ActiveTab = 0;
    std::vector<TSheetEntry> Sheets;
    // The older records' texts are in this code page.
    std::uint16_t CodePage = kCp1252;
    bool Date1904 = false;
    // Each cell format's number format, in the order of the format records.
    std::vector<std::uint16_t> XfNumberFormats;
    // The number formats the workbook writes out: whether each shows a date.
    std::map<std::uint16_t, bool> DateFormats;

    // Whether a cell of this format shows its number as a date: by the
    // workbook's own number format, else by the built-in date and time
    // formats (14 to 22, 45 to 47).
    bool ShowsDate(std::uint16_t Xf) const
    {
        if (Xf >= XfNumberFormats.size())
            return false;
        const std::uint16_t format = XfNumberFormats[Xf];
        const auto own = DateFormats.find(format);
        if (own != DateFormats.end())
            return own->second;
        return (format >= 14 && format <= 22) || (format >= 45 && format <= 47);
    }
};

// A number format record: its number, then its text (a 16-bit count and a
// flag byte in the newer records, an 8-bit count in the older).
void ReadNumberFormat(const TBlock& d, TGlobals& g)
{
    std::u16string text;
    if (g.Biff8)
        AppendChars(d, 5, d.U16(2), d.U8(4) & 1, text);
    else
        AppendChars(d, 3, d.U8(2), false, text);
    g.DateFormats[d.U16(0)] = FormatShowsDate(text);
}

bool ReadGlobals(const TBlock& stream, TGlobals& g)
{
    if (stream.U16(0) != recBof || stream.U16(2) < 4)
        return false;
    g.Biff8 = stream.U16(4) == kBiff8;
    bool windowSeen = false;
    WalkRecords(stream, 4 + stream.U16(2), [&](std::uint16_t type, const TBlock& d) {
        switch (type) {
        case recFilePass:
            g.Encrypted = true;
            return false;
        case recBoundSheet:
            if (d.Size() >= 7)
                g.Sheets.push_back({d.U32(0), d.U8(5), g.Biff8 ? SheetName(d, 6) : std::string()});
            break;
        case recWindow1:
            if (!windowSeen && d.Size() >= 12)
                g.ActiveTab = d.U16(10);
            windowSeen = true;
            break;
        case recCodePage:
            if (d.Size() >= 2)
                g.CodePage = d.U16(0);
            break;
        case recDateMode:
            g.Date1904 = d.U16(0) == 1;
            break;
        case recXf:
            g.XfNumberFormats.push_back(d.U16(2));
            break;
        case recFormat:
            if (d.Size() >= 3)
                ReadNumberFormat(d, g);
            break;
        default:
            break;
        }
        return type != recEof;
    });
    return true;
}

class TSheetReader {
public:
    TSheetReader(TActiveSheet& Sheet, const TGlobals& Globals) : sheet_(Sheet), globals_(Globals) {}
    void Record(std::uint16_t Type, const TBlock& D);
    void Finish();

private:
    // A formula whose saved result is a text: the text comes in the STRING
    // record after it (after its shared or array formula record, if any),
    // continued in CONTINUE records.
    struct TPendingText {
        std::uint16_t Row = 0;
        std::uint8_t Col = 0;
        bool Started = false;
        std::size_t Left = 0; // characters still to come
        std::u16string Units;
    };

    void Widen(std::uint32_t Row, std::uint32_t FirstCol, std::uint32_t LastCol);
    void Mark(const TBlock& D, TCellMark Mark);
    void Formula(const TBlock& D);
    TCellMark SavedNumber(const TBlock& D) const;
    bool FollowText(std::uint16_t Type, const TBlock& D);
    void TakeChars(const TBlock& D, std::size_t At, bool Wide);

    TActiveSheet& sheet_;
    const TGlobals& globals_;
    std::optional<TPendingText> text_;
};

void TSheetReader::Widen(std::uint32_t Row, std::uint32_t FirstCol, std::uint32_t LastCol)
{
    if (Row >= 65536 || FirstCol > LastCol || LastCol >= 256)
        return;
    const auto lastCol = static_cast<std::uint16_t>(LastCol);
    const auto firstCol = static_cast<std::uint16_t>(FirstCol);
    if (!sheet_.Used) {
        sheet_.Used = true;
        sheet_.FirstRow = sheet_.LastRow = Row;
        sheet_.FirstCol = firstCol;
        sheet_.LastCol = lastCol;
        return;
    }
    sheet_.FirstRow = std::min(sheet_.FirstRow, Row);
    sheet_.LastRow = std::max(sheet_.LastRow, Row);
    sheet_.FirstCol = std::min(sheet_.FirstCol, firstCol);
    sheet_.LastCol = std::max(sheet_.LastCol, lastCol);
}

void TSheetReader::Mark(const TBlock& D, TCellMark Mark)
{
    if (D.U16(2) >= 256)
        return;
    Mark.Row = D.U16(0);
    Mark.Col = static_cast<std::uint8_t>(D.U16(2));
    sheet_.Marks.push_back(std::move(Mark));
}

// A formula's saved number, as the date it stands for when the cell's
// format shows a date; nothing when it is no number at all.
TCellMark TSheetReader::SavedNumber(const TBlock& D) const
{
    TCellMark mark;
    mark.Kind = TCellMark::TKind::Blank;
    const double number = std::bit_cast<double>(D.U64(6));
    if (!std::isfinite(number))
        return mark;
    mark.Kind = TCellMark::TKind::Number;
    mark.Number = number;
    const double day = number + (globals_.Date1904 ? kDays1904 : 0);
    if (globals_.ShowsDate(D.U16(4)) && day >= kFirstDate && day < kLastDate) {
        mark.Kind = TCellMark::TKind::Date;
        mark.Number = day;
    }
    return mark;
}

void TSheetReader::Formula(const TBlock& D)
{
    // Row, column, format, then the saved result: a number, or (its last
    // two bytes all ones) a kind in its first byte: 0 text, 1 boolean (in
    // its third byte), 2 error (likewise), 3 empty text.
    if (D.Size() < 14)
        return;
    Widen(D.U16(0), D.U16(2), D.U16(2));
    TCellMark mark;
    mark.Kind = TCellMark::TKind::Blank;
    if (D.U16(12) != 0xFFFF) {
        mark = SavedNumber(D);
    } else if (D.U8(6) == 0) {
        // Empty until its text comes.
        if (D.U16(2) < 256)
            text_ = TPendingText{D.U16(0), static_cast<std::uint8_t>(D.U16(2))};
    } else if (D.U8(6) == 1) {
        mark.Kind = TCellMark::TKind::Boolean;
        mark.Value = D.U8(8) != 0;
    } else if (D.U8(6) == 2) {
        mark.Kind = TCellMark::TKind::Error;
        mark.Value = D.U8(8);
    }
    Mark(D, std::move(mark));
}

void TSheetReader::TakeChars(const TBlock& D, std::size_t At, bool Wide)
{
    TPendingText& text = *text_;
    std::u16string units;
    text.Left -= AppendChars(D, At, text.Left, Wide, units);
    // The older records' single bytes are in the workbook's code page.
    if (!globals_.Biff8 && !Wide)
        for (char16_t& c : units)
            c = static_cast<char16_t>(Cp1252ParaUnicode(static_cast<std::uint8_t>(c)));
    units.resize(std::min(units.size(), kMaxCellChars - std::min(kMaxCellChars, text.Units.size())));
    text.Units += units;
}

// Reads the record into the pending formula's text when it is the text's
// record, or one that may stand between; false when it is neither (the
// formula then keeps no result).
bool TSheetReader::FollowText(std::uint16_t Type, const TBlock& D)
{
    TPendingText& text = *text_;
    if (!text.Started) {
        if (Type == recShrFmla || Type == recArray || Type == recTable)
            return true;
        if (Type != recString)
            return false;
        text.Started = true;
        text.Left = D.U16(0);
        if (globals_.Biff8) {
            // A count, a flag byte (bit 0: two bytes a character; bit 3: a
            // count of formatting runs follows; bit 2: the size of phonetic
            // data follows), then the characters.
            const std::uint8_t flags = D.U8(2);
            TakeChars(D, 3 + (flags & 8 ? 2 : 0) + (flags & 4 ? 4 : 0), flags & 1);
        } else {
            TakeChars(D, 2, false);
        }
    } else {
        if (Type != recContinue)
            return false;
        // Each continuation of the newer records starts with its own flag
        // byte.
        if (globals_.Biff8)
            TakeChars(D, 1, D.U8(0) & 1);
        else
            TakeChars(D, 0, false);
    }
    if (text.Left == 0) {
        const bool readable = globals_.Biff8 || globals_.CodePage == kCp1252 || globals_.CodePage == kAscii;
        if (readable && !text.Units.empty()) {
            TCellMark mark;
            mark.Row = text.Row;
            mark.Col = text.Col;
            mark.Kind = TCellMark::TKind::Text;
            mark.Text = Utf8(text.Units);
            sheet_.Marks.push_back(std::move(mark));
        }
        text_.reset();
    }
    return true;
}

void TSheetReader::Record(std::uint16_t Type, const TBlock& D)
{
    if (text_ && FollowText(Type, D))
        return;
    text_.reset();
    const bool biff8 = globals_.Biff8;
    switch (Type) {
    case recDimensions: {
        // First row, last row + 1, first column, last column + 1 (the rows
        // 32 bits wide in the newer records).
        const std::uint32_t firstRow = biff8 ? D.U32(0) : D.U16(0);
        const std::uint32_t rowEnd = biff8 ? D.U32(4) : D.U16(2);
        const std::size_t cols = biff8 ? 8 : 4;
        const std::uint32_t firstCol = D.U16(cols);
        const std::uint32_t colEnd = D.U16(cols + 2);
        if (D.Size() >= cols + 4 && firstRow < rowEnd && firstCol < colEnd) {
            Widen(firstRow, firstCol, colEnd - 1);
            Widen(rowEnd - 1, firstCol, colEnd - 1);
        }
        break;
    }
    case recBlank:
    case recNumber:
    case recLabel:
    case recRk:
    case recLabelSst:
    case recRString:
        if (D.Size() >= 6)
            Widen(D.U16(0), D.U16(2), D.U16(2));
        break;
    case recMulRk:
    case recMulBlank:
        // Row, first column, the cells, last column.
        if (D.Size() >= 6)
            Widen(D.U16(0), D.U16(2), D.U16(D.Size() - 2));
        break;
    case recBoolErr:
        // Row, column, format, the value, and whether it is an error code.
        if (D.Size() >= 8) {
            Widen(D.U16(0), D.U16(2), D.U16(2));
            TCellMark mark;
            const bool error = D.U8(7) != 0;
            mark.Kind = error ? TCellMark::TKind::Error : TCellMark::TKind::Boolean;
            mark.Value = error ? D.U8(6) : static_cast<std::uint8_t>(D.U8(6) != 0);
            Mark(D, std::move(mark));
        }
        break;
    case recFormula:
        Formula(D);
        break;
    default:
        break;
    }
}

void TSheetReader::Finish()
{
    auto& marks = sheet_.Marks;
    const auto before = [](const TCellMark& a, const TCellMark& b) {
        return a.Row < b.Row || (a.Row == b.Row && a.Col < b.Col);
    };
    std::stable_sort(marks.begin(), marks.end(), before);
    // A cell written twice keeps its last record.
    std::vector<TCellMark> kept;
    for (TCellMark& m : marks) {
        if (!kept.empty() && !before(kept.back(), m))
            kept.back() = std::move(m);
        else
            kept.push_back(std::move(m));
    }
    marks = std::move(kept);
}

// The sheet's records, from its beginning-of-file record to the matching
// end; the records of an embedded chart (a nested pair) are passed over.
bool ReadSheet(const TBlock& stream, std::uint32_t offset, const TGlobals& globals, TActiveSheet& sheet)
{
    if (!stream.Holds(offset, 4) || stream.U16(offset) != recBof)
        return false;
    TSheetReader reader(sheet, globals);
    int depth = 0;
    WalkRecords(stream, offset, [&](std::uint16_t type, const TBlock& d) {
        if (type == recBof)
            ++depth;
        else if (type == recEof)
            --depth;
        else if (depth == 1)
            reader.Record(type, d);
        return depth > 0;
    });
    reader.Finish();
    return true;
}

} // namespace

TScan ScanActiveSheet(std::string_view File, TActiveSheet& Sheet)
{
    Sheet = TActiveSheet();
    TCompound compound(File);
    if (!compound.Open())
        return compound.Damaged() ? TScan::Damaged : TScan::NotCompound;
    std::optional<std::string> stream = compound.Stream("Workbook");
    if (!stream && !compound.Damaged())
        stream = compound.Stream("Book");
    if (!stream)
        return compound.Damaged() ? TScan::Damaged : TScan::NoWorkbook;

    const TBlock records(*stream);
    TGlobals globals;
    if (!ReadGlobals(records, globals))
        return TScan::Damaged;
    if (globals.Encrypted)
        return TScan::Encrypted;
    // The window record's current tab, when it is a worksheet; else the
    // first worksheet.
    const auto& sheets = globals.Sheets;
    std::size_t chosen = globals.ActiveTab;
    if (chosen >= sheets.size() || sheets[chosen].Type != kWorksheetType) {
        const auto first = std::find_if(sheets.begin(), sheets.end(),
                                        [](const TSheetEntry& s) { return s.Type == kWorksheetType; });
        if (first == sheets.end())
            return TScan::NoWorksheet;
        chosen = static_cast<std::size_t>(first - sheets.begin());
    }
    Sheet.Name = sheets[chosen].Name;
    Sheet.WorksheetIndex = static_cast<int>(std::count_if(sheets.begin(), sheets.begin() + static_cast<std::ptrdiff_t>(chosen),
                                                          [](const TSheetEntry& s) { return s.Type == kWorksheetType; }));
    if (!ReadSheet(records, sheets[chosen].Offset, globals, Sheet))
        return TScan::Damaged;
    return TScan::Ok;
}

const char* ScanFailure(TScan Result)
{
    switch (Result) {
    case TScan::Ok:
        return "read";
    case TScan::NotCompound:
        return "not an .xls workbook";
    case TScan::NoWorkbook:
        return "no workbook inside";
    case TScan::Damaged:
        return "corrupt file";
    case TScan::Encrypted:
        return "password-protected workbook";
    case TScan::NoWorksheet:
        return "no worksheet";
    }
    return "corrupt file";
}

} // namespace biffscan
