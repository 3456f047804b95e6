// The tests draw with their own fonts: each family the program asks for is
// drawn with the face of the chosen set, and no face the machine happens to
// have comes through.
#include "tests/support/testfonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The family the program asks for, and the face expected for it in each of the two sets.
struct Familia {
    const char* pedida;
    const char* dejavu; // the face drawn in each set
    const char* urw;
};
// Tahoma and MS Sans Serif resolve to the same sans face in both sets.
constexpr Familia kFamilias[] = {
    {"Times New Roman", "DejaVu Serif", "Nimbus Roman"},
    {"Arial", "DejaVu Sans", "Nimbus Sans"},
    {"Courier New", "DejaVu Sans Mono", "Nimbus Mono PS"},
    {"Tahoma", "DejaVu Sans", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans", "DejaVu Sans"},
};

// True for the "urw" set; any other set is treated as the "dejavu" one.
bool Urw()
{
    return TestFontSet() == "urw";
}

std::string Desenhada(const QFont& fonte)
{
    // QFontInfo reports the family actually matched, not the one requested.
    return QFontInfo(fonte).family().toStdString();
}

TEST(TestFonts, EachFamilyIsDrawnWithTheFaceOfTheSet)
{
    ASSERT_TRUE(TestFontSet() == "dejavu" || Urw()) << TestFontSet();
    for (const Familia& familia : kFamilias)
        for (const bool negrito : {false, true}) {
            QFont fonte(QString::fromLatin1(familia.pedida));
            fonte.setPixelSize(13);
            fonte.setBold(negrito);
            EXPECT_EQ(Desenhada(fonte), Urw() ? familia.urw : familia.dejavu)
                << familia.pedida << (negrito ? " bold" : "")
                << " (scripts/setup.sh installs the fonts of both sets)";
        }
    // The application's default font must resolve to the sans face too.
    EXPECT_EQ(Desenhada(QApplication::font()), "DejaVu Sans");
}

TEST(TestFonts, NoFaceOfTheMachineComesThrough)
{
    // Name prefixes of the sets' own faces; the "urw" set adds its further families.
    std::vector<std::string> proprias = {"DejaVu "};
    if (Urw())
        proprias.insert(proprias.end(), {"Nimbus ", "URW ", "C059", "P052", "Z003", "D050000L", "Standard Symbols PS"});
    const auto dosTestes = [&](const std::string& face) {
        return std::any_of(proprias.begin(), proprias.end(),
                           [&](const std::string& propria) { return face.starts_with(propria); });
    };
    // Every family the font database lists must resolve, when drawn, to a face starting with one
    // of these prefixes.
    for (const QString& familia : QFontDatabase::families()) {
        const std::string face = Desenhada(QFont(familia));
        EXPECT_TRUE(dosTestes(face)) << familia.toStdString() << " is drawn with " << face;
    }
}

} // namespace
