#pragma once
// Workbooks made record by record, for what no spreadsheet program writes on
// request (a formula kept without its result, a text cut short, a cell
// beyond the last column): the records of a workbook's globals and of its
// sheets, in a BIFF8 stream named "Workbook" inside the compound document an
// .xls file is.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace biffwriter {

inline std::string U8(std::uint8_t Value)
{
    return std::string(1, static_cast<char>(Value));
}
inline std::string U16(std::uint16_t Value)
{
    return U8(static_cast<std::uint8_t>(Value & 0xFF)) + U8(static_cast<std::uint8_t>(Value >> 8));
}
inline std::string U32(std::uint32_t Value)
{
    return U16(static_cast<std::uint16_t>(Value & 0xFFFF)) + U16(static_cast<std::uint16_t>(Value >> 16));
}
inline std::string F64(double Value)
{
    const auto bits = std::bit_cast<std::uint64_t>(Value);
    return U32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu)) + U32(static_cast<std::uint32_t>(bits >> 32));
}

inline std::string Record(std::uint16_t Type, std::string_view Data)
{
    return U16(Type) + U16(static_cast<std::uint16_t>(Data.size())) + std::string(Data);
}

// Record types the tests write.
enum : std::uint16_t {
    kFormula = 0x0006,
    kDateMode = 0x0022,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kDimensions = 0x0200,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kArray = 0x0221,
    kFormat = 0x041E,
    kShrFmla = 0x04BC,
};

// A formula's saved result: a number, or one of the special kinds (0 text,
// 1 boolean, 2 error, 3 empty text) with its value byte.
inline std::string NumberResult(double Value)
{
    return F64(Value);
}
inline std::string SpecialResult(std::uint8_t Kind, std::uint8_t Value = 0)
{
    return U8(Kind) + U8(0) + U8(Value) + std::string(3, '\0') + U16(0xFFFF);
}

// A FORMULA record of the cell holding "=1" with the saved Result.
inline std::string Formula(std::uint16_t Row, std::uint16_t Col, std::uint16_t Xf, std::string_view Result)
{
    const std::string tokens = U8(0x1E) + U16(1); // an integer, 1
    return Record(kFormula, U16(Row) + U16(Col) + U16(Xf) + std::string(Result) + U16(0) + U32(0)
                                + U16(static_cast<std::uint16_t>(tokens.size())) + tokens);
}

// A number cell.
inline std::string Number(std::uint16_t Row, std::uint16_t Col, double Value)
{
    return Record(kNumber, U16(Row) + U16(Col) + U16(15) + F64(Value));
}

// A number of 30 bits (an integer when Rk's bit 1 is set, a hundredth when
// bit 0 is), as an RK cell holds it.
inline std::string Rk(std::uint16_t Row, std::uint16_t Col, std::uint32_t Value, std::uint16_t Xf = 15)
{
    return Record(kRk, U16(Row) + U16(Col) + U16(Xf) + U32(Value));
}

// Integers in the cells of a row from FirstCol on, in one record.
inline std::string MulRk(std::uint16_t Row, std::uint16_t FirstCol, const std::vector<std::int32_t>& Values)
{
    std::string data = U16(Row) + U16(FirstCol);
    for (const std::int32_t v : Values)
        data += U16(15) + U32(static_cast<std::uint32_t>(v) << 2 | 2);
    return Record(kMulRk, data + U16(static_cast<std::uint16_t>(FirstCol + Values.size() - 1)));
}

// A cell showing the shared string Index.
inline std::string LabelSst(std::uint16_t Row, std::uint16_t Col, std::uint32_t Index)
{
    return Record(kLabelSst, U16(Row) + U16(Col) + U16(15) + U32(Index));
}

// The shared strings, each in single bytes, in one record.
inline std::string Sst(const std::vector<std::string>& Texts)
{
    std::string data = U32(static_cast<std::uint32_t>(Texts.size())) + U32(static_cast<std::uint32_t>(Texts.size()));
    for (const std::string& text : Texts)
        data += U16(static_cast<std::uint16_t>(text.size())) + U8(0) + text;
    return Record(kSst, data);
}

// A STRING record: the count of characters, the flag byte, then Bytes (the
// characters, and whatever the flags say comes first).
inline std::string StringRecord(std::uint16_t Count, std::uint8_t Flags, std::string_view Bytes)
{
    return Record(kString, U16(Count) + U8(Flags) + std::string(Bytes));
}

// A cell format of the number format given.
inline std::string Xf(std::uint16_t NumberFormat)
{
    return Record(kXf, U16(0) + U16(NumberFormat) + std::string(16, '\0'));
}

// A number format of the workbook's own, its text in single bytes.
inline std::string Format(std::uint16_t Number, std::string_view Text)
{
    return Record(kFormat, U16(Number) + U16(static_cast<std::uint16_t>(Text.size())) + U8(0) + std::string(Text));
}

namespace detail {

inline std::string Bof(std::uint16_t Version, std::uint16_t Kind)
{
    return Record(0x0809, U16(Version) + U16(Kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(6));
}

inline std::string Eof()
{
    return Record(0x000A, "");
}

inline void Put32(std::string& Bytes, std::size_t At, std::uint32_t Value)
{
    Bytes.replace(At, 4, U32(Value));
}

} // namespace detail

// A record stream: the globals (a WINDOW1 record naming ActiveTab, the
// Globals records given, 16 cell formats of the general format, one sheet
// record for each sheet, named "S1", "S2" ...), then each sheet's records
// between its own beginning and end. BIFF8 unless Biff5 (the older records
// of the "Book" stream, whose texts are in the workbook's code page). The
// sheets are worksheets but for those SheetType names otherwise (2 a chart).
inline std::string Stream(const std::vector<std::string>& Sheets, std::uint16_t ActiveTab = 0,
                          std::string_view Globals = {}, bool Biff5 = false,
                          const std::vector<std::uint8_t>& SheetType = {})
{
    using namespace detail;
    const std::uint16_t version = Biff5 ? 0x0500 : 0x0600;
    std::string head = Bof(version, 0x0005);
    head += Record(0x003D, U16(0) + U16(0) + U16(0x4000) + U16(0x2000) + U16(0x38) + U16(ActiveTab) + U16(0)
                               + U16(1) + U16(600));
    for (int i = 0; i < 16; ++i)
        head += Xf(0);
    head += Globals;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < Sheets.size(); ++i) {
        const std::string name = "S" + std::to_string(i + 1);
        offsets.push_back(head.size() + 4);
        const std::uint8_t type = i < SheetType.size() ? SheetType[i] : 0;
        head += Record(0x0085, U32(0) + U8(0) + U8(type) + U8(static_cast<std::uint8_t>(name.size()))
                                   + (Biff5 ? std::string() : U8(0)) + name);
    }
    head += Eof();
    std::string stream = head;
    for (std::size_t i = 0; i < Sheets.size(); ++i) {
        Put32(stream, offsets[i], static_cast<std::uint32_t>(stream.size()));
        stream += Bof(version, 0x0010) + Sheets[i] + Eof();
    }
    return stream;
}

// The stream, named Name, in a compound document of 512-byte sectors: the
// allocation table in the first sectors (as many as the stream needs, up to
// the 109 the header names), the directory after them, then the stream (at
// least 4096 bytes, so that it is no small stream).
inline std::string Compound(std::string Stream, std::u16string_view Name = u"Workbook")
{
    constexpr std::size_t kSector = 512;
    constexpr std::size_t kPerSector = kSector / 4;
    constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
    const std::uint32_t streamSize = static_cast<std::uint32_t>(std::max<std::size_t>(Stream.size(), 4096));
    Stream.resize((streamSize + kSector - 1) / kSector * kSector, '\0');
    const std::size_t sectors = Stream.size() / kSector;
    // The table sectors name themselves, the directory and the stream.
    const std::size_t fatSectors = (sectors + 1 + kPerSector - 2) / (kPerSector - 1);
    if (fatSectors > 109)
        throw std::length_error("biffwriter: the stream needs more allocation sectors than the header names");
    const auto directorySector = static_cast<std::uint32_t>(fatSectors);

    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0');
    header += U16(0x003E) + U16(0x0003) + U16(0xFFFE) + U16(9) + U16(6) + std::string(6, '\0');
    header += U32(0) + U32(static_cast<std::uint32_t>(fatSectors)) + U32(directorySector) + U32(0) + U32(4096)
              + U32(kEnd) + U32(0) + U32(kEnd) + U32(0);
    for (std::size_t i = 0; i < 109; ++i)
        header += U32(i < fatSectors ? static_cast<std::uint32_t>(i) : kFree);

    std::string fat;
    for (std::size_t i = 0; i < fatSectors; ++i)
        fat += U32(kFatSector);
    fat += U32(kEnd);
    for (std::size_t i = 0; i < sectors; ++i)
        fat += U32(i + 1 < sectors ? static_cast<std::uint32_t>(directorySector + i + 2) : kEnd);
    while (fat.size() < fatSectors * kSector)
        fat += U32(kFree);

    const auto entry = [](std::u16string_view EntryName, std::uint8_t Type, std::uint32_t Child, std::uint32_t Start,
                          std::uint32_t Size) {
        std::string e;
        for (const char16_t c : EntryName)
            e += U16(c);
        e.resize(64, '\0');
        e += U16(static_cast<std::uint16_t>(EntryName.empty() ? 0 : (EntryName.size() + 1) * 2));
        e += U8(Type) + U8(1) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(Child);
        e += std::string(16 + 4 + 16, '\0');
        e += U32(Start) + U32(Size) + U32(0);
        return e;
    };
    std::string directory =
        entry(u"Root Entry", 5, 1, kEnd, 0) + entry(Name, 2, 0xFFFFFFFF, directorySector + 1, streamSize);
    directory += entry(u"", 0, 0xFFFFFFFF, 0, 0) + entry(u"", 0, 0xFFFFFFFF, 0, 0);
    return header + fat + directory + Stream;
}

} // namespace biffwriter
