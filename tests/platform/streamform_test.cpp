// The streaming record form: exact bytes of what the writer makes, the
// reader taking every integer width and string kind, and the reader refusing
// short or inconsistent bytes without reading past them.
#include "platform/streamform.h"

#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Takes an explicit size, so zero bytes inside the data are kept instead of ending it.
QByteArray B(const char* bytes, std::size_t size)
{
    return QByteArray(bytes, static_cast<qsizetype>(size));
}
// sizeof a string literal counts its terminating zero, hence the minus one.
#define BYTES(literal) B(literal, sizeof(literal) - 1)

// Writes one property of each kind, then compares the whole output as spaced hex, so a mismatch
// points at the differing byte. After that it reads the output back.
TEST(StreamForm, RecordWithEveryValueKindHasTheseBytes)
{
    QByteArray out;
    TStreamWriter writer(out);
    writer.BeginRecord("TBag");
    writer.WriteInteger("A", 5);
    writer.WriteInteger("B", -200);
    writer.WriteInteger("C", 40000);
    writer.WriteBoolean("D", true);
    writer.WriteBoolean("E", false);
    writer.WriteString("S", QStringLiteral("ação"));
    writer.WriteIdent("K", "ctBitmap");
    writer.BeginObject("Font");
    writer.WriteSet("Style", {"fsBold", "fsItalic"});
    writer.EndObject();
    writer.WriteFloat("F", 1.5);
    writer.WriteBinary("Data", QByteArray("\x01\x02", 2));
    writer.WriteStringList("Strings", {"a", ""});
    writer.EndRecord();

    // The property inside the Font object is stored under the joined name Font.Style; every record
    // in these tests ends with two zero bytes.
    const QByteArray golden = BYTES("TPF0" "\x04" "TBag" "\x00"
                                    "\x01" "A" "\x02\x05"
                                    "\x01" "B" "\x03\x38\xff"
                                    "\x01" "C" "\x04\x40\x9c\x00\x00"
                                    "\x01" "D" "\x09"
                                    "\x01" "E" "\x08"
                                    "\x01" "S" "\x06\x04" "a\xe7\xe3o"
                                    "\x01" "K" "\x07\x08" "ctBitmap"
                                    "\x0a" "Font.Style" "\x0b\x06" "fsBold" "\x08" "fsItalic" "\x00"
                                    "\x01" "F" "\x05" "\x00\x00\x00\x00\x00\x00\x00\xc0\xff\x3f"
                                    "\x04" "Data" "\x0a\x02\x00\x00\x00\x01\x02"
                                    "\x07" "Strings" "\x01" "\x06\x01" "a" "\x06\x00" "\x00"
                                    "\x00\x00");
    EXPECT_EQ(out.toHex(' '), golden.toHex(' '));

    TStreamReader reader(out);
    const TStreamRecord record = reader.ReadRecord();
    // Zero remaining bytes means the reader took exactly the written record.
    EXPECT_EQ(reader.Remaining(), 0);
    EXPECT_EQ(record.ClassName, "TBag");
    // Eleven properties were written: BeginObject and EndObject add none of their own, and
    // Font.Style is one.
    ASSERT_EQ(record.Properties.size(), 11u);
    // The name asked for is "a" and the one written is "A", so Find ignores case.
    EXPECT_EQ(record.Find("a")->Value.AsInteger(), 5);
    EXPECT_EQ(record.Find("B")->Value.AsInteger(), -200);
    EXPECT_EQ(record.Find("C")->Value.AsInteger(), 40000);
    EXPECT_TRUE(record.Find("D")->Value.AsBoolean());
    EXPECT_FALSE(record.Find("E")->Value.AsBoolean());
    EXPECT_EQ(record.Find("S")->Value.AsString(), QStringLiteral("ação"));
    EXPECT_EQ(record.Find("K")->Value.AsIdent(), "ctBitmap");
    EXPECT_EQ(record.Find("Font.Style")->Value.AsSet(), QStringList({"fsBold", "fsItalic"}));
    EXPECT_EQ(record.Find("F")->Value.AsFloat(), 1.5);
    EXPECT_EQ(record.Find("Data")->Value.AsBinary(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(record.Find("Strings")->Value.AsStringList(), QStringList({"a", ""}));
    // A missing name gives nullptr rather than throwing.
    EXPECT_EQ(record.Find("Missing"), nullptr);
}

// X inside Inner inside Outer is stored as Outer.Inner.X, and each EndObject takes one level off
// the prefix, so Y gets Outer. and Z gets none.
TEST(StreamForm, NestedObjectsJoinTheirNames)
{
    QByteArray out;
    TStreamWriter writer(out);
    writer.BeginRecord("T");
    writer.BeginObject("Outer");
    writer.BeginObject("Inner");
    writer.WriteInteger("X", 0);
    writer.EndObject();
    writer.WriteInteger("Y", 1);
    writer.EndObject();
    writer.WriteInteger("Z", 2);
    writer.EndRecord();
    EXPECT_EQ(out, BYTES("TPF0\x01T\x00"
                         "\x0dOuter.Inner.X\x02\x00"
                         "\x07Outer.Y\x02\x01"
                         "\x01Z\x02\x02"
                         "\x00\x00"));
}

// The writer picks the narrowest width; the reader takes each one.
struct IntegerCase {
    // Value written, the bytes expected after the property name, and their count, since the bytes
    // contain zeros.
    std::int64_t value;
    const char* bytes;
    std::size_t size;
};

// "minus 128 in 2 bytes": the sign in a word, so that it stays in the case's name.
void PrintTo(const IntegerCase& c, std::ostream* os)
{
    // Negating in unsigned arithmetic gives the magnitude without signed overflow, even for the
    // smallest int64.
    const auto magnitude = c.value < 0 ? 0 - static_cast<std::uint64_t>(c.value) : static_cast<std::uint64_t>(c.value);
    *os << (c.value < 0 ? "minus " : "") << magnitude << " in " << c.size << " bytes";
}
class StreamFormIntegers : public testing::TestWithParam<IntegerCase> {};

TEST_P(StreamFormIntegers, WrittenNarrowestAndReadBack)
{
    const IntegerCase c = GetParam();
    QByteArray out;
    TStreamWriter writer(out);
    writer.BeginRecord("T");
    writer.WriteInteger("I", c.value);
    writer.EndRecord();
    // The expected output is the fixed header, the property name, the case's bytes and the
    // record's end.
    const QByteArray expected = BYTES("TPF0\x01T\x00\x01I") + B(c.bytes, c.size) + BYTES("\x00\x00");
    EXPECT_EQ(out.toHex(' '), expected.toHex(' '));
    TStreamReader reader(out);
    // AsInt64 must read every width back to the same value.
    EXPECT_EQ(reader.ReadRecord().Find("I")->Value.AsInt64(), c.value);
}

// Each width is tried at its ends: 127 and -128 take 2 bytes and 128 takes 3; -32768 and 32767
// stay in 3, while 32768 and -32769 take 5; 2147483647 still fits in 5, and one past either 32-bit
// end takes 9.
INSTANTIATE_TEST_SUITE_P(
    Widths, StreamFormIntegers,
    testing::Values(IntegerCase{0, "\x02\x00", 2}, IntegerCase{127, "\x02\x7f", 2}, IntegerCase{-128, "\x02\x80", 2},
                    IntegerCase{128, "\x03\x80\x00", 3}, IntegerCase{-32768, "\x03\x00\x80", 3},
                    IntegerCase{32767, "\x03\xff\x7f", 3}, IntegerCase{32768, "\x04\x00\x80\x00\x00", 5},
                    IntegerCase{-32769, "\x04\xff\x7f\xff\xff", 5},
                    IntegerCase{2147483647, "\x04\xff\xff\xff\x7f", 5},
                    IntegerCase{2147483648LL, "\x13\x00\x00\x00\x80\x00\x00\x00\x00", 9},
                    IntegerCase{-2147483649LL, "\x13\xff\xff\xff\x7f\xff\xff\xff\xff", 9}),
    PrintedName{});

TEST(StreamForm, AnIntegerWiderThan32BitsIsRefusedWhereOneIsWanted)
{
    // A vaInt64 holding 2^40 does not fit AsInteger, and AsInt64 refuses a string value; both
    // throw EReadError.
    TStreamValue value;
    value.Type = TValueType::vaInt64;
    value.Integer = 1LL << 40;
    EXPECT_THROW(value.AsInteger(), EReadError);
    value.Type = TValueType::vaString;
    EXPECT_THROW(value.AsInt64(), EReadError);
}

// Strings: cp1252 bytes when every character fits (short or long form), the
// wide string otherwise; the reader also takes UTF-8 strings.
TEST(StreamForm, StringKinds)
{
    struct Case {
        QString text;
        QByteArray value;
    };
    // 300 characters, long enough to take the long string form.
    const QString long300(300, QLatin1Char('x'));
    // € and é both fit cp1252, so that string keeps one byte per character; Ω does not, so its
    // whole string goes wide, and so does a character outside the basic plane.
    const Case cases[] = {
        {"", BYTES("\x06\x00")},
        {QStringLiteral("€ é"), BYTES("\x06\x03\x80\x20\xe9")},
        {long300, BYTES("\x0c\x2c\x01\x00\x00") + long300.toLatin1()},
        {QStringLiteral("Ω1"), BYTES("\x12\x02\x00\x00\x00\xa9\x03\x31\x00")},
        {QString::fromUtf8("\xf0\x9f\x98\x80"), BYTES("\x12\x02\x00\x00\x00\x3d\xd8\x00\xde")},
    };
    for (const Case& c : cases) {
        QByteArray out;
        TStreamWriter writer(out);
        writer.BeginRecord("T");
        writer.WriteString("S", c.text);
        writer.EndRecord();
        // Only the first 10 characters go to the failure message, keeping the 300-character case
        // readable.
        EXPECT_EQ(out, BYTES("TPF0\x01T\x00\x01S") + c.value + BYTES("\x00\x00")) << c.text.left(10).toStdString();
        TStreamReader reader(out);
        EXPECT_EQ(reader.ReadRecord().Find("S")->Value.AsString(), c.text);
    }
    // A UTF-8 value written by hand must read as the same QString.
    TStreamReader utf8(BYTES("TPF0\x01T\x00\x01S\x14\x03\x00\x00\x00\xce\xa9z\x00\x00"));
    EXPECT_EQ(utf8.ReadRecord().Find("S")->Value.AsString(), QStringLiteral("Ωz"));
}

TEST(StreamForm, FloatKinds)
{
    const double values[] = {0.0, -0.0, 1.0, -2.5, 1e300, 1e-310, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()};
    for (const double v : values) {
        // Each double goes through the extended form and back unchanged, including both zeros,
        // subnormals, the largest double and infinity.
        const double back = ExtendedToDouble(DoubleToExtended(v));
        EXPECT_EQ(back, v);
        // 0.0 == -0.0, so the sign of zero is checked on its own.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // NaN never equals itself, so only isnan is checked.
    EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(std::nan("")))));
    // Beyond the double range an extended reads as infinity.
    EXPECT_TRUE(std::isinf(ExtendedToDouble(BYTES("\x00\x00\x00\x00\x00\x00\x00\x80\xfe\x7f"))));
    // Single, double and currency values are taken too.
    TStreamReader reader(BYTES("TPF0\x01T\x00"
                               "\x01" "a\x0f\x00\x00\xc0\x3f"
                               "\x01" "b\x15\x00\x00\x00\x00\x00\x00\x04\x40"
                               "\x01" "c\x10\x10\x27\x00\x00\x00\x00\x00\x00"
                               "\x00\x00"));
    const TStreamRecord record = reader.ReadRecord();
    // The single, double and currency values all read through AsFloat; the currency one gives 1.0.
    EXPECT_EQ(record.Find("a")->Value.AsFloat(), 1.5);
    EXPECT_EQ(record.Find("b")->Value.AsFloat(), 2.5);
    EXPECT_EQ(record.Find("c")->Value.AsFloat(), 1.0);
}

TEST(StreamForm, CollectionsAreRead)
{
    TStreamReader reader(BYTES("TPF0\x01T\x00"
                               "\x05Items\x0e"
                               "\x01\x04Name\x06\x01x\x00"
                               "\x02\x07\x01\x01N\x02\x03\x00"
                               "\x00"
                               "\x00\x00"));
    const TStreamRecord record = reader.ReadRecord();
    const TStreamValue& items = record.Find("Items")->Value;
    // Two entries: the first has no index and a string property "x", the second has index 7 and an
    // integer property 3.
    ASSERT_EQ(items.Collection.size(), 2u);
    EXPECT_FALSE(items.Collection[0].HasIndex);
    EXPECT_EQ(items.Collection[0].Properties[0].Value.AsString(), "x");
    EXPECT_TRUE(items.Collection[1].HasIndex);
    EXPECT_EQ(items.Collection[1].Index, 7);
    EXPECT_EQ(items.Collection[1].Properties[0].Value.AsInteger(), 3);
}

TEST(StreamForm, RecordsFollowOneAnother)
{
    QByteArray out;
    TStreamWriter writer(out);
    for (int i = 0; i < 3; ++i) {
        writer.BeginRecord("R");
        writer.WriteInteger("I", i);
        writer.EndRecord();
    }
    // One reader over the buffer takes the records in turn, each read starting where the last one
    // ended.
    TStreamReader reader(out);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reader.ReadRecord().Find("I")->Value.AsInteger(), i);
    EXPECT_EQ(reader.Remaining(), 0);
}

// Every cut of a valid record is a reading error, found without reading
// past the cut.
TEST(StreamForm, EveryTruncationIsAReadingError)
{
    QByteArray out;
    TStreamWriter writer(out);
    writer.BeginRecord("TBag");
    writer.WriteInteger("C", 40000);
    // A wide string (Ω) and a long one (300 characters) put both string forms under the cut.
    writer.WriteString("S", QStringLiteral("Ω"));
    writer.WriteString("L", QString(300, 'y'));
    writer.WriteSet("Set", {"a"});
    writer.WriteFloat("F", 2);
    writer.WriteBinary("Data", "xyz");
    writer.WriteStringList("Strings", {"a"});
    writer.EndRecord();
    // Every prefix, from empty to one byte short of the whole, goes to a fresh reader; each must
    // throw EReadError with Position no further than the cut.
    for (qsizetype cut = 0; cut < out.size(); ++cut) {
        const QByteArray part = out.left(cut);
        TStreamReader reader(part);
        EXPECT_THROW(reader.ReadRecord(), EReadError) << "cut at " << cut;
        EXPECT_LE(reader.Position(), cut);
    }
}

TEST(StreamForm, MalformedRecordsAreReadingErrors)
{
    const QByteArray cases[] = {
        BYTES("TPF1\x01T\x00\x00\x00"),                        // signature
        BYTES("TPF0\x00\x00\x00\x00"),                         // no class name
        BYTES("TPF0\xf1\x01T\x00\x00\x00"),                    // inherited-record flags
        BYTES("TPF0\x01T\x00\x00\x01"),                        // a child component
        BYTES("TPF0\x01T\x00\x01X\x16\x00\x00"),               // unknown value type
        BYTES("TPF0\x01T\x00\x01X\x00\x00\x00"),               // end mark as a value
        BYTES("TPF0\x01T\x00\x01X\x0c\xff\xff\xff\x7f" "ab\x00\x00"),  // long string longer than the rest
        BYTES("TPF0\x01T\x00\x01X\x0c\xff\xff\xff\xff\x00\x00"),    // negative length
        BYTES("TPF0\x01T\x00\x01X\x12\x00\x00\x00\x40\x00\x00"),    // wide string count
        BYTES("TPF0\x01T\x00\x01X\x0a\x10\x00\x00\x00\x01\x00\x00"), // binary longer than the rest
        BYTES("TPF0\x01T\x00\x01X\x14\x02\x00\x00\x00\xff\xfe\x00\x00"), // bad UTF-8
        BYTES("TPF0\x01T\x00\x01X\x0e\x03\x00\x00\x00"),       // collection item without its list mark
    };
    for (const QByteArray& bytes : cases) {
        TStreamReader reader(bytes);
        EXPECT_THROW(reader.ReadRecord(), EReadError) << bytes.toHex(' ').toStdString();
    }
    QByteArray deep = BYTES("TPF0\x01T\x00\x01X");
    // One byte is repeated kMaxDepth + 2 times and then matched by as many zero bytes, nesting
    // deeper than the reader allows; the read must fail with EReadError.
    deep += QByteArray(TStreamReader::kMaxDepth + 2, '\x01');
    deep += QByteArray(TStreamReader::kMaxDepth + 2, '\x00');
    deep += BYTES("\x00\x00");
    TStreamReader reader(deep);
    EXPECT_THROW(reader.ReadRecord(), EReadError);
}

TEST(StreamForm, ValuesOfTheWrongKindAreReadingErrors)
{
    // A string value "5": every other accessor throws, and AsString alone gives "5", so values are
    // not converted between kinds.
    TStreamReader reader(BYTES("TPF0\x01T\x00\x01X\x06\x01" "5\x00\x00"));
    const TStreamValue value = reader.ReadRecord().Find("X")->Value;
    EXPECT_THROW(value.AsInteger(), EReadError);
    EXPECT_THROW(value.AsBoolean(), EReadError);
    EXPECT_THROW(value.AsFloat(), EReadError);
    EXPECT_THROW(value.AsIdent(), EReadError);
    EXPECT_THROW(value.AsSet(), EReadError);
    EXPECT_THROW(value.AsBinary(), EReadError);
    EXPECT_THROW(value.AsStringList(), EReadError);
    EXPECT_EQ(value.AsString(), "5");
}

TEST(StreamForm, WriterRefusesNamesTheFormCannotHold)
{
    QByteArray out;
    TStreamWriter writer(out);
    // A 256-character class name and a non-ASCII property name are both refused with
    // std::invalid_argument.
    EXPECT_THROW(writer.BeginRecord(QString(256, 'T')), std::invalid_argument);
    EXPECT_THROW(writer.WriteInteger(QStringLiteral("Ω"), 1), std::invalid_argument);
}

} // namespace
