#include "platform/xlsreader/biffscan.h"

#include "image/cp1252.h"
#include "platform/xlsreader/bytes.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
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
    recSst = 0x00FC,
    recLabelSst = 0x00FD,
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
// Days from 30 December 1899 to 1 January 1904, where a workbook in the 1904
// date system counts from.
constexpr double kDays1904 = 1462;

// A record's data and the data of the CONTINUE records that carry on what
// did not fit in it (a record holds at most 8224 bytes).
using TPieces = std::vector<std::string_view>;

// Walks the records from At: each one's type and pieces, until Visit says
// stop or a record runs past the stream. CONTINUE records come with the
// record they continue, never on their own.
template <typename F>
void WalkRecords(const TBlock& Stream, std::size_t At, F Visit)
{
    TPieces pieces;
    const auto next = [&](std::size_t at, std::uint16_t& type, std::string_view& data) {
        if (!Stream.Holds(at, 4))
            return false;
        type = Stream.U16(at);
        const std::uint16_t length = Stream.U16(at + 2);
        if (!Stream.Holds(at + 4, length))
            return false;
        data = Stream.Part(at + 4, length);
        return true;
    };
    std::uint16_t type = 0;
    std::string_view data;
    bool more = next(At, type, data);
    while (more) {
        pieces.assign(1, data);
        const std::uint16_t recordType = type;
        At += 4 + data.size();
        while ((more = next(At, type, data)) && type == recContinue) {
            pieces.push_back(data);
            At += 4 + data.size();
        }
        if (!Visit(recordType, pieces))
            return;
    }
}

// Reads a record and its continuations as one run of bytes. A text's
// characters that go on in the next piece start there with a flag byte of
// their own (bit 0: two bytes a character) in the newer records; what is
// not characters (counts, formatting runs) simply goes on.
class TPieceReader {
public:
    TPieceReader(const TPieces& Pieces, bool Flagged, std::size_t At = 0) : pieces_(Pieces), flagged_(Flagged)
    {
        Skip(At);
    }
    bool Ok() const { return ok_; }
    std::uint8_t U8()
    {
        if (!Settle())
            return 0;
        return static_cast<std::uint8_t>(pieces_[piece_][at_++]);
    }
    std::uint16_t U16()
    {
        const std::uint8_t low = U8();
        return static_cast<std::uint16_t>(low | U8() << 8);
    }
    std::uint32_t U32()
    {
        const std::uint16_t low = U16();
        return static_cast<std::uint32_t>(low) | static_cast<std::uint32_t>(U16()) << 16;
    }
    void Skip(std::size_t Count)
    {
        while (Count > 0 && Settle()) {
            const std::size_t step = std::min(Count, pieces_[piece_].size() - at_);
            at_ += step;
            Count -= step;
        }
    }
    // Count characters, one byte each (the low byte of the character) or,
    // Wide, two; at most Keep of them are kept in Units, the rest passed
    // over. False when the record ends before them or halfway through one.
    bool Chars(std::size_t Count, bool Wide, std::size_t Keep, std::u16string& Units)
    {
        while (Count > 0 && ok_) {
            if (at_ == pieces_[piece_].size()) {
                if (!NextPiece())
                    return false;
                if (flagged_)
                    Wide = U8() & 1;
                continue;
            }
            const std::string_view piece = pieces_[piece_];
            const std::size_t unit = Wide ? 2 : 1;
            const std::size_t there = std::min(Count, (piece.size() - at_) / unit);
            if (there == 0)
                return ok_ = false;
            for (std::size_t i = 0; i < there && Units.size() < Keep; ++i)
                Units.push_back(Wide ? static_cast<char16_t>(static_cast<std::uint8_t>(piece[at_ + 2 * i])
                                                              | static_cast<std::uint8_t>(piece[at_ + 2 * i + 1]) << 8)
                                     : static_cast<char16_t>(static_cast<std::uint8_t>(piece[at_ + i])));
            at_ += there * unit;
            Count -= there;
        }
        return ok_;
    }

private:
    bool NextPiece()
    {
        if (piece_ + 1 >= pieces_.size())
            return ok_ = false;
        ++piece_;
        at_ = 0;
        return true;
    }
    // Moves past the pieces already read whole; false when none is left.
    bool Settle()
    {
        while (ok_ && at_ == pieces_[piece_].size())
            NextPiece();
        return ok_;
    }

    const TPieces& pieces_;
    bool flagged_;
    std::size_t piece_ = 0;
    std::size_t at_ = 0;
    bool ok_ = true;
};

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

// The older records' texts are bytes in the workbook's code page: the
// Western one read directly, any other through the system's converter.
class TCodePage {
public:
    TCodePage() = default;
    ~TCodePage()
    {
        if (converter_ != kNone)
            iconv_close(converter_);
    }
    TCodePage(const TCodePage&) = delete;
    TCodePage& operator=(const TCodePage&) = delete;

    void Set(std::uint16_t Page)
    {
        page_ = Page;
        if (converter_ != kNone)
            iconv_close(converter_);
        converter_ = kNone;
        if (Western())
            return;
        // Mac Roman has numbers of its own; the Windows pages are "CPnnnn".
        const std::string name = Page == 10000 || Page == 32768 ? "MACINTOSH" : "CP" + std::to_string(Page);
        converter_ = iconv_open("UTF-16LE", name.c_str());
    }
    // The bytes as characters, at most a cell's; false when the code page is
    // one this system cannot read.
    bool Decode(std::string_view Bytes, std::u16string& Units)
    {
        Units.clear();
        if (Western()) {
            for (const char c : Bytes.substr(0, kMaxCellChars))
                Units.push_back(static_cast<char16_t>(Cp1252ParaUnicode(static_cast<std::uint8_t>(c))));
            return true;
        }
        if (converter_ == kNone)
            return false;
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        std::string out(Bytes.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(Bytes.data());
        std::size_t inLeft = Bytes.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        // A byte the page has no character for is shown as U+FFFD and passed.
        while (inLeft > 0 && iconv(converter_, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                break;
            ++in;
            --inLeft;
            *to++ = '\xFD';
            *to++ = '\xFF';
            outLeft -= 2;
        }
        const TBlock converted(std::string_view(out.data(), out.size() - outLeft));
        for (std::size_t at = 0; at + 2 <= converted.Size() && Units.size() < kMaxCellChars; at += 2)
            Units.push_back(static_cast<char16_t>(converted.U16(at)));
        return true;
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    // The Western code page, plain ASCII (which it covers), and the number
    // the oldest records give it.
    bool Western() const { return page_ == 1252 || page_ == 367 || page_ == 32769; }

    std::uint16_t page_ = 1252;
    iconv_t converter_ = kNone;
};

// A sheet name of the newer records: a count of characters, a flag byte
// (bit 0: two bytes a character), the characters.
std::string SheetName(const TPieces& Data, std::size_t At)
{
    TPieceReader in(Data, true, At);
    const std::uint8_t count = in.U8();
    const bool wide = in.U8() & 1;
    std::u16string units;
    in.Chars(count, wide, count, units);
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
    TCodePage CodePage;
    // A text of the older records came in a code page this system cannot read.
    bool UnknownCodePage = false;
    bool Date1904 = false;
    // Each cell format's number format, in the order of the format records.
    std::vector<std::uint16_t> XfNumberFormats;
    // The number formats the workbook writes out: whether each shows a date.
    std::map<std::uint16_t, bool> DateFormats;
    // The record of the workbook's shared strings and its continuations,
    // read once the sheet has said which of them it shows.
    TPieces SharedStrings;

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

// A text at At of a record: in the newer records a count (16 bits), a flag
// byte (bit 0: two bytes a character; bit 3: a count of formatting runs
// follows; bit 2: the size of phonetic data follows), the characters, then
// the runs and the phonetic data; in the older ones a count (16 bits, or 8
// when Short) and the bytes in the workbook's code page. The text keeps a
// cell's characters; false when the record ends before it does.
bool ReadText(TPieceReader& In, TGlobals& G, bool Short, std::u16string& Units)
{
    Units.clear();
    const std::size_t count = Short ? In.U8() : In.U16();
    if (!G.Biff8) {
        std::u16string bytes;
        if (!In.Chars(count, false, count, bytes))
            return false;
        std::string raw(bytes.begin(), bytes.end());
        if (!G.CodePage.Decode(raw, Units))
            G.UnknownCodePage = true;
        return true;
    }
    const std::uint8_t flags = In.U8();
    const std::uint16_t runs = flags & 8 ? In.U16() : 0;
    const std::uint32_t phonetic = flags & 4 ? In.U32() : 0;
    if (!In.Chars(count, flags & 1, kMaxCellChars, Units))
        return false;
    In.Skip(4 * static_cast<std::size_t>(runs));
    In.Skip(phonetic);
    return In.Ok();
}

// A number format record: its number, then its text (a 16-bit count and a
// flag byte in the newer records, an 8-bit count in the older).
void ReadNumberFormat(const TPieces& d, TGlobals& g)
{
    TPieceReader in(d, g.Biff8);
    const std::uint16_t number = in.U16();
    std::u16string text;
    ReadText(in, g, !g.Biff8, text);
    g.DateFormats[number] = FormatShowsDate(text);
}

// The shared strings the sheet shows, in UTF-8, by their places in the
// table: a total count of uses, the count of strings, the strings one after
// the other across the record's continuations. Only the strings Wanted (in
// ascending order) are kept; a table cut short gives the strings it holds
// whole.
std::map<std::uint32_t, std::string> ReadSharedTexts(TGlobals& g, const std::vector<std::uint32_t>& Wanted)
{
    std::map<std::uint32_t, std::string> texts;
    if (g.SharedStrings.empty() || Wanted.empty())
        return texts;
    TPieceReader in(g.SharedStrings, true, 4);
    const std::uint32_t count = in.U32();
    std::u16string units;
    auto next = Wanted.begin();
    for (std::uint32_t i = 0; i < count && in.Ok() && next != Wanted.end(); ++i)
        if (ReadText(in, g, false, units) && i == *next) {
            texts.emplace(i, Utf8(units));
            ++next;
        }
    return texts;
}

bool ReadGlobals(const TBlock& stream, TGlobals& g)
{
    if (stream.U16(0) != recBof || stream.U16(2) < 4)
        return false;
    g.Biff8 = stream.U16(4) == kBiff8;
    bool windowSeen = false;
    WalkRecords(stream, 4 + stream.U16(2), [&](std::uint16_t type, const TPieces& pieces) {
        const TBlock d(pieces[0]);
        switch (type) {
        case recFilePass:
            g.Encrypted = true;
            return false;
        case recBoundSheet:
            if (d.Size() >= 7)
                g.Sheets.push_back({d.U32(0), d.U8(5), g.Biff8 ? SheetName(pieces, 6) : std::string()});
            break;
        case recWindow1:
            if (!windowSeen && d.Size() >= 12)
                g.ActiveTab = d.U16(10);
            windowSeen = true;
            break;
        case recCodePage:
            if (d.Size() >= 2)
                g.CodePage.Set(d.U16(0));
            break;
        case recDateMode:
            g.Date1904 = d.U16(0) == 1;
            break;
        case recXf:
            g.XfNumberFormats.push_back(d.U16(2));
            break;
        case recFormat:
            if (d.Size() >= 3)
                ReadNumberFormat(pieces, g);
            break;
        case recSst:
            if (g.Biff8 && g.SharedStrings.empty())
                g.SharedStrings = pieces;
            break;
        default:
            break;
        }
        return type != recEof;
    });
    return true;
}

// A number stored in 30 bits: bit 0 says it is a hundredth of what the rest
// gives, bit 1 that the rest is a signed integer rather than the top of a
// double's bits.
double RkNumber(std::uint32_t Rk)
{
    const double value = Rk & 2 ? static_cast<double>(static_cast<std::int32_t>(Rk) >> 2)
                                : std::bit_cast<double>(static_cast<std::uint64_t>(Rk & 0xFFFFFFFCu) << 32);
    return Rk & 1 ? value / 100 : value;
}

class TSheetReader {
public:
    TSheetReader(TActiveSheet& Sheet, TGlobals& Globals) : sheet_(Sheet), globals_(Globals) {}
    void Record(std::uint16_t Type, const TPieces& Pieces);
    void Finish();

private:
    // Where a formula whose saved result is a text waits for the STRING
    // record that brings the text (after its shared or array formula record,
    // if any).
    struct TPendingText {
        std::uint16_t Row = 0;
        std::uint16_t Col = 0;
    };

    // Until the shared strings are read, a cell showing one holds its place
    // in the table with this bit.
    static constexpr std::uint32_t kShared = 0x80000000u;

    void Widen(std::uint32_t Row, std::uint32_t FirstCol, std::uint32_t LastCol);
    void Put(std::uint32_t Row, std::uint32_t Col, TCell Cell);
    void Compact();
    void ResolveSharedTexts();
    TCell NumberCell(double Number, std::uint16_t Xf) const;
    TCell TextCell(std::u16string_view Units);
    void Formula(const TBlock& D);
    void Text(std::uint32_t Row, std::uint32_t Col, const TPieces& Pieces, std::size_t At);
    bool FollowText(std::uint16_t Type, const TPieces& Pieces);

    TActiveSheet& sheet_;
    TGlobals& globals_;
    std::optional<TPendingText> text_;
    // The cells are put in order, each once, whenever they reach this
    // count: a sheet holds at most 65536 by 256 of them, whatever the
    // number of its records.
    std::size_t compactAt_ = std::size_t{1} << 20;
};

void TSheetReader::Widen(std::uint32_t Row, std::uint32_t FirstCol, std::uint32_t LastCol)
{
    if (Row >= kWorkbookRows || FirstCol > LastCol || LastCol >= kWorkbookCols)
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

// A cell beyond a workbook's 256 columns (or 65536 rows) is no cell of the
// sheet: it neither widens the used range nor lands in another column.
void TSheetReader::Put(std::uint32_t Row, std::uint32_t Col, TCell Cell)
{
    if (Row >= kWorkbookRows || Col >= kWorkbookCols)
        return;
    Widen(Row, Col, Col);
    Cell.Row = static_cast<std::uint16_t>(Row);
    Cell.Col = static_cast<std::uint8_t>(Col);
    sheet_.Cells.push_back(Cell);
    if (sheet_.Cells.size() >= compactAt_) {
        Compact();
        compactAt_ = std::max(compactAt_, 2 * sheet_.Cells.size());
    }
}

// A number, as the date it stands for when the cell's format shows a date;
// nothing when it is no number at all.
TCell TSheetReader::NumberCell(double Number, std::uint16_t Xf) const
{
    TCell cell;
    if (!std::isfinite(Number))
        return cell;
    cell.Kind = TCell::TKind::Number;
    cell.Number = Number;
    const double day = Number + (globals_.Date1904 ? kDays1904 : 0);
    if (globals_.ShowsDate(Xf) && day >= kFirstDate && day < kLastDate) {
        cell.Kind = TCell::TKind::Date;
        cell.Number = day;
    }
    return cell;
}

// A text of the sheet's own (an inline cell, a formula's result); an empty
// one gives nothing.
TCell TSheetReader::TextCell(std::u16string_view Units)
{
    TCell cell;
    if (Units.empty())
        return cell;
    cell.Kind = TCell::TKind::Text;
    cell.Text = static_cast<std::uint32_t>(sheet_.Texts.size());
    sheet_.Texts.push_back(Utf8(Units));
    return cell;
}

void TSheetReader::Formula(const TBlock& D)
{
    // Row, column, format, then the saved result: a number, or (its last
    // two bytes all ones) a kind in its first byte: 0 text, 1 boolean (in
    // its third byte), 2 error (likewise), 3 empty text.
    if (D.Size() < 14)
        return;
    TCell cell;
    if (D.U16(12) != 0xFFFF) {
        cell = NumberCell(std::bit_cast<double>(D.U64(6)), D.U16(4));
    } else if (D.U8(6) == 0) {
        // Empty until its text comes.
        text_ = TPendingText{D.U16(0), D.U16(2)};
    } else if (D.U8(6) == 1) {
        cell.Kind = TCell::TKind::Boolean;
        cell.Value = D.U8(8) != 0;
    } else if (D.U8(6) == 2) {
        cell.Kind = TCell::TKind::Error;
        cell.Value = D.U8(8);
    }
    Put(D.U16(0), D.U16(2), cell);
}

// A text cell whose text is in the record itself, at At; a text cut short
// leaves the cell empty.
void TSheetReader::Text(std::uint32_t Row, std::uint32_t Col, const TPieces& Pieces, std::size_t At)
{
    TPieceReader in(Pieces, globals_.Biff8, At);
    std::u16string units;
    Put(Row, Col, ReadText(in, globals_, false, units) ? TextCell(units) : TCell());
}

// Reads the record into the pending formula's text when it is the text's
// record, or one that may stand between; false when it is neither (the
// formula then keeps no result).
bool TSheetReader::FollowText(std::uint16_t Type, const TPieces& Pieces)
{
    if (Type == recShrFmla || Type == recArray || Type == recTable)
        return true;
    if (Type != recString)
        return false;
    const TPendingText at = *text_;
    text_.reset();
    // The text itself, kept (again, after the blank its formula gave) as
    // the cell's last value.
    Text(at.Row, at.Col, Pieces, 0);
    return true;
}

void TSheetReader::Record(std::uint16_t Type, const TPieces& Pieces)
{
    if (text_ && FollowText(Type, Pieces))
        return;
    text_.reset();
    const TBlock d(Pieces[0]);
    switch (Type) {
    // Each cell record starts with its row, its column and its format.
    case recBlank:
        if (d.Size() >= 6)
            Widen(d.U16(0), d.U16(2), d.U16(2));
        break;
    case recMulBlank:
        // Row, first column, the formats, last column.
        if (d.Size() >= 6)
            Widen(d.U16(0), d.U16(2), d.U16(d.Size() - 2));
        break;
    case recNumber:
        if (d.Size() >= 14)
            Put(d.U16(0), d.U16(2), NumberCell(std::bit_cast<double>(d.U64(6)), d.U16(4)));
        break;
    case recRk:
        if (d.Size() >= 10)
            Put(d.U16(0), d.U16(2), NumberCell(RkNumber(d.U32(6)), d.U16(4)));
        break;
    case recMulRk:
        // Row, first column, a format and a number for each cell, last
        // column.
        for (std::size_t i = 0; d.Size() >= 6 && 4 + 6 * (i + 1) <= d.Size() - 2; ++i)
            Put(d.U16(0), d.U16(2) + static_cast<std::uint32_t>(i), NumberCell(RkNumber(d.U32(6 + 6 * i)), d.U16(4 + 6 * i)));
        break;
    case recLabelSst:
        // Its string's place in the shared strings.
        if (d.Size() >= 10) {
            TCell cell;
            if (d.U32(6) < kShared) {
                cell.Kind = TCell::TKind::Text;
                cell.Text = d.U32(6) | kShared;
            }
            Put(d.U16(0), d.U16(2), cell);
        }
        break;
    case recLabel:
    case recRString:
        if (d.Size() >= 8)
            Text(d.U16(0), d.U16(2), Pieces, 6);
        break;
    case recBoolErr:
        // Row, column, format, the value, and whether it is an error code.
        if (d.Size() >= 8) {
            TCell cell;
            const bool error = d.U8(7) != 0;
            cell.Kind = error ? TCell::TKind::Error : TCell::TKind::Boolean;
            cell.Value = error ? d.U8(6) : static_cast<std::uint8_t>(d.U8(6) != 0);
            Put(d.U16(0), d.U16(2), cell);
        }
        break;
    case recFormula:
        Formula(d);
        break;
    default:
        break;
    }
}

// The cells in row-major order, a cell written twice with its last record.
void TSheetReader::Compact()
{
    auto& cells = sheet_.Cells;
    const auto before = [](const TCell& a, const TCell& b) {
        return a.Row < b.Row || (a.Row == b.Row && a.Col < b.Col);
    };
    std::stable_sort(cells.begin(), cells.end(), before);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (kept > 0 && !before(cells[kept - 1], cells[i]))
            cells[kept - 1] = cells[i];
        else
            cells[kept++] = cells[i];
    }
    cells.resize(kept);
}

// The shared strings the cells show become texts of the sheet, each once; a
// cell whose string the table does not hold, or holds empty, shows nothing.
void TSheetReader::ResolveSharedTexts()
{
    std::vector<std::uint32_t> wanted;
    for (const TCell& cell : sheet_.Cells)
        if (cell.Kind == TCell::TKind::Text && (cell.Text & kShared))
            wanted.push_back(cell.Text & ~kShared);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::map<std::uint32_t, std::string> shared = ReadSharedTexts(globals_, wanted);
    std::map<std::uint32_t, std::uint32_t> places;
    for (auto& [index, text] : shared)
        if (!text.empty()) {
            places.emplace(index, static_cast<std::uint32_t>(sheet_.Texts.size()));
            sheet_.Texts.push_back(std::move(text));
        }
    for (TCell& cell : sheet_.Cells) {
        if (cell.Kind != TCell::TKind::Text || !(cell.Text & kShared))
            continue;
        const auto place = places.find(cell.Text & ~kShared);
        if (place == places.end())
            cell = TCell{cell.Row, cell.Col};
        else
            cell.Text = place->second;
    }
}

void TSheetReader::Finish()
{
    Compact();
    ResolveSharedTexts();
}

// The sheet's records, from its beginning-of-file record to the matching
// end; the records of an embedded chart (a nested pair) are passed over.
bool ReadSheet(const TBlock& stream, std::uint32_t offset, TGlobals& globals, TActiveSheet& sheet)
{
    if (!stream.Holds(offset, 4) || stream.U16(offset) != recBof)
        return false;
    TSheetReader reader(sheet, globals);
    int depth = 0;
    WalkRecords(stream, offset, [&](std::uint16_t type, const TPieces& pieces) {
        if (type == recBof)
            ++depth;
        else if (type == recEof)
            --depth;
        else if (depth == 1)
            reader.Record(type, pieces);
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
    if (globals.UnknownCodePage) {
        Sheet = TActiveSheet();
        return TScan::UnknownCodePage;
    }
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
    case TScan::UnknownCodePage:
        return "unsupported character set";
    }
    return "corrupt file";
}

} // namespace biffscan
