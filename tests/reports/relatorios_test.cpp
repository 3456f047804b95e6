// The reports as printed on the recording surface: the header, the pages of
// each report, every report over the template and over a filled image, and
// the values the reports print for what the editing windows store.
#include "image/grupos.h"
#include "image/layout.h"
#include "image/registro.h"
#include "image/vias.h"
#include "modules/entradas.h"
#include "platform/controls.h"
#include "reports/pagina.h"
#include "tests/modules/imagemteste.h"
#include "tests/modules/janelas.h"
#include "tests/reports/impressao.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {

// Exact text expected as the first printed item of every page, compared character for character,
// so the 18 blanks of padding before the date part must match too.
const QString kLinhaPrograma =
    QStringLiteral("Trivanto I e Ferinox - Programação de PABX") + QString(18, QLatin1Char(' ')) + "Data: 07/03/26";

// Report 8 alone over the template: the program line at the top left, then the title with the file
// name, then the rule, each placed by its recorded box.
TEST(Cabecalho, ProgramLineTitleWithFileAndRuleEachBelowTheOneBefore)
{
    const auto imagem = ImagemDoModelo();
    // The log keeps every text, line and page break the recording printer got, with positions,
    // sizes and fonts, so the checks read geometry rather than pixels.
    const PrintLog log = Imprime(imagem.data(), {8});
    const auto textos = log.TextsOnPage(1);
    ASSERT_GE(textos.size(), 2u);
    EXPECT_EQ(textos[0].text, kLinhaPrograma);
    EXPECT_EQ(textos[0].x, 1);
    EXPECT_EQ(textos[0].y, 1);
    EXPECT_EQ(textos[0].fontSize, 16);
    // The title starts below the 16-point line's descenders, at least two
    // lines down.
    EXPECT_EQ(textos[1].text, QStringLiteral("TEMPORIZAÇÕES   /dados/clientes/loja.pbx"));
    EXPECT_EQ(textos[1].x, 1);
    // Two lower bounds: the title must clear the program line's recorded height and also sit at
    // least two line units (kLu) below the top at y = 1.
    EXPECT_GE(textos[1].y, textos[0].y + textos[0].height);
    EXPECT_GE(textos[1].y, 1 + 2 * kLu);
    EXPECT_EQ(textos[1].fontSize, 10);
    EXPECT_EQ(textos[1].fontName, "Ms San Serif");
    const auto linhas = log.Lines();
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0].x, 1);
    // The rule's centre must be below the title's box by half the pen width, so a 4-wide pen never
    // overlaps the title's text.
    EXPECT_GE(linhas[0].y, textos[1].y + textos[1].height + linhas[0].penWidth / 2);
    EXPECT_GE(linhas[0].y, textos[1].y + 2 * kLu);
    // The rule ends two kCu short of the page width, the same right limit that the title and every
    // text are checked against in the other tests.
    EXPECT_EQ(linhas[0].x2, kLarguraTeste - 2 * kCu);
    // Equal y at both ends keeps the rule horizontal.
    EXPECT_EQ(linhas[0].y2, linhas[0].y);
    EXPECT_EQ(linhas[0].penWidth, 4);
}

// A path too long for the title's line is cut first, its end kept behind
// "...", so the line keeps its 10 points on every page, the title with it.
class CabecalhoCaminhoLongo : public ::testing::TestWithParam<int> {};

// Report 4 over the template takes two pages, so the cut path is checked on both titles, including
// the page number in front of it.
TEST_P(CabecalhoCaminhoLongo, ThePathIsCutInFrontAndTheLineKeepsItsSize)
{
    const auto imagem = ImagemDoModelo();
    // The path is "/dados/" plus N letters plus "/loja.pbx": 120 gives 136 characters and 300
    // gives 316, both too long for the line.
    const QString arquivo = QStringLiteral("/dados/") + QString(GetParam(), QLatin1Char('W')) + QStringLiteral("/loja.pbx");
    PrintLog log;
    TRecordingPrinter impressora(log, kLarguraTeste, kAlturaTeste);
    // Prints through ImprimeRelatorios directly with its own printer, because the file name has to
    // be chosen here rather than taken from kArquivoTeste.
    ImprimeRelatorios(impressora, imagem.data(), arquivo, Selecao({4}), kDataTeste);
    ASSERT_EQ(log.pages, 2);
    for (int pagina = 1; pagina <= log.pages; ++pagina) {
        // The second text on a page is the title line; at() throws rather than reading past a
        // short list.
        const PrintedItem titulo = log.TextsOnPage(pagina).at(1);
        const QString inicio = QString::fromUtf8("AGENDA GERAL (Pag. %1)   ...").arg(pagina);
        ASSERT_TRUE(titulo.text.startsWith(inicio)) << titulo.text.toStdString();
        // What follows the "..." is the kept tail; it must be a suffix of the real path and still
        // hold a 'W', so the cut falls inside the long folder name and never inside "/loja.pbx".
        const QString fim = titulo.text.mid(inicio.size());
        EXPECT_TRUE(arquivo.endsWith(fim)) << fim.toStdString();
        EXPECT_TRUE(fim.endsWith(QStringLiteral("W/loja.pbx"))) << fim.toStdString();
        EXPECT_EQ(titulo.fontSize, 10) << pagina;
        EXPECT_EQ(titulo.fontName, "Ms San Serif");
        // The cut title's right edge, x plus recorded width, must stay within the rule's end.
        EXPECT_LE(titulo.x + titulo.width, kLarguraTeste - 2 * kCu) << pagina;
    }
}

// Twice and six times as long as the line holds in most fonts.
INSTANTIATE_TEST_SUITE_P(Comprimentos, CabecalhoCaminhoLongo, ::testing::Values(120, 300),
                         [](const auto& pasta) { return "PastaDe" + std::to_string(pasta.param) + "Letras"; });

// With an empty file name, report 2's title still ends in the three-blank separator, with nothing
// after it.
TEST(Cabecalho, NoFileLeavesTheTitleWithItsBlanks)
{
    const auto imagem = ImagemDoModelo();
    PrintLog log;
    TRecordingPrinter impressora(log, kLarguraTeste, kAlturaTeste);
    ImprimeRelatorios(impressora, imagem.data(), QString(), Selecao({2}), kDataTeste);
    EXPECT_EQ(log.TextsOnPage(1).at(1).text, QString::fromUtf8("PLANO DE NUMERAÇÃO   "));
}

// Pages of each report printed alone over the template: the title line of
// each page.
struct CasoPaginas {
    // Report number passed to the printing helper.
    int relatorio;
    // Expected title of each page in order; its size is also the expected page count.
    std::vector<const char*> titulos;
};

// Lets gtest show the report number in failure messages instead of a byte dump of the struct.
void PrintTo(const CasoPaginas& caso, std::ostream* os)
{
    *os << "report " << caso.relatorio;
}

class Paginas : public ::testing::TestWithParam<CasoPaginas> {};

// One document per job: one begin, one end, and a break only between pages, so n pages have n - 1
// breaks and no trailing one.
TEST_P(Paginas, EachPageHasItsOwnHeaderAndTheDocumentItsBreaks)
{
    const auto imagem = ImagemDoModelo();
    const PrintLog log = Imprime(imagem.data(), {GetParam().relatorio});
    const auto& titulos = GetParam().titulos;
    EXPECT_EQ(log.begun, 1);
    EXPECT_EQ(log.ended, 1);
    ASSERT_EQ(log.pages, static_cast<int>(titulos.size()));
    int quebras = 0;
    // The comparison adds 0 or 1 per item, counting the page breaks.
    for (const PrintedItem& item : log.items)
        quebras += item.kind == PrintedItem::PageBreak;
    EXPECT_EQ(quebras, log.pages - 1);
    for (int pagina = 1; pagina <= log.pages; ++pagina) {
        const auto textos = log.TextsOnPage(pagina);
        ASSERT_GE(textos.size(), 2u) << pagina;
        EXPECT_EQ(textos[0].text, kLinhaPrograma) << pagina;
        // Title = page title + three blanks + kArquivoTeste; titulos is indexed from 0 while pages
        // count from 1.
        EXPECT_EQ(textos[1].text, QString::fromUtf8(titulos[static_cast<size_t>(pagina - 1)]) + "   " + kArquivoTeste)
            << pagina;
    }
}

// Reports 4 and 14 each give two pages; 14's second page carries a different title instead of a
// page number.
INSTANTIATE_TEST_SUITE_P(
    Relatorios, Paginas,
    ::testing::Values(CasoPaginas{1, {"CATEGORIA DOS RAMAIS"}}, CasoPaginas{2, {"PLANO DE NUMERAÇÃO"}},
                      CasoPaginas{3, {"CONFIGURAÇÃO DAS VIAS"}},
                      CasoPaginas{4, {"AGENDA GERAL (Pag. 1)", "AGENDA GERAL (Pag. 2)"}},
                      CasoPaginas{6, {"GRUPOS DE RAMAIS"}}, CasoPaginas{7, {"GRUPOS CHEFE-SECRETÁRIA"}},
                      CasoPaginas{8, {"TEMPORIZAÇÕES"}}, CasoPaginas{9, {"EMERGENCIA EXTERNA"}},
                      CasoPaginas{10, {"ATENDEDOR DE PORTEIRO"}}, CasoPaginas{11, {"PROGRAMAÇÕES DIVERSAS"}},
                      CasoPaginas{12, {"BLOQUEIO DE PREFIXOS"}},
                      CasoPaginas{14, {"NOTURNO AUTOMÁTICO", "ATUAÇÃO EXTERNA"}},
                      CasoPaginas{15, {"CODIGOS PARTICULARES"}}, CasoPaginas{17, {"AGENDA INDIVIDUAL"}}),
    PrintedName{});

// Fourteen report numbers give sixteen pages, because 4 and 14 take two each; the order of titles
// proves the reports print in the order given.
TEST(Relatorios, AllFourteenPrintOneDocumentInOrderEachOnANewPage)
{
    const auto imagem = ImagemDoModelo();
    const PrintLog log = Imprime(imagem.data(), {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17});
    EXPECT_EQ(log.begun, 1);
    EXPECT_EQ(log.ended, 1);
    QStringList titulos;
    for (int pagina = 1; pagina <= log.pages; ++pagina)
        titulos << log.TextsOnPage(pagina).at(1).text.section(QStringLiteral("   "), 0, 0);
    EXPECT_EQ(titulos, (QStringList{"CATEGORIA DOS RAMAIS", "PLANO DE NUMERAÇÃO", "CONFIGURAÇÃO DAS VIAS",
                                    "AGENDA GERAL (Pag. 1)", "AGENDA GERAL (Pag. 2)", "GRUPOS DE RAMAIS",
                                    "GRUPOS CHEFE-SECRETÁRIA", "TEMPORIZAÇÕES", "EMERGENCIA EXTERNA",
                                    "ATENDEDOR DE PORTEIRO", "PROGRAMAÇÕES DIVERSAS", "BLOQUEIO DE PREFIXOS",
                                    "NOTURNO AUTOMÁTICO", "ATUAÇÃO EXTERNA", "CODIGOS PARTICULARES",
                                    "AGENDA INDIVIDUAL"}));
}

TEST(Relatorios, NothingSelectedStillMakesAnEmptyDocumentOnlyWhenAsked)
{
    // The dialog never calls with nothing selected; the numbers that have no
    // report print nothing.
    const auto imagem = ImagemDoModelo();
    // Only report numbers that have no report: the log counts one page but holds no item, so the
    // page count alone cannot tell an empty job from a one-page report.
    const PrintLog log = Imprime(imagem.data(), {5, 13, 16, 18, 19, 20});
    EXPECT_EQ(log.pages, 1);
    EXPECT_TRUE(log.items.empty());
}

// Every report over the template and over an image whose every byte is
// set: everything lands on the page, and nothing is read outside the image
// (the sanitizer build checks the reads).
struct CasoImagem {
    // Report number to print.
    int relatorio;
    // True picks ImagemDeTeste, false the template from ImagemDoModelo.
    bool preenchida;
};

void PrintTo(const CasoImagem& caso, std::ostream* os)
{
    *os << "report " << caso.relatorio << (caso.preenchida ? " filled image" : " template");
}

class SobreImagens : public ::testing::TestWithParam<CasoImagem> {};

TEST_P(SobreImagens, EverythingPrintedLiesOnThePage)
{
    // The same report runs over both images, so out-of-range values in the filled one cannot push
    // text off the page unnoticed.
    const auto imagem = GetParam().preenchida ? ImagemDeTeste() : ImagemDoModelo();
    const PrintLog log = Imprime(imagem.data(), {GetParam().relatorio});
    // More than the two header texts, so a report that prints only its header fails here.
    ASSERT_GT(log.Texts().size(), 2u);
    for (const PrintedItem& item : log.Texts()) {
        EXPECT_GE(item.x, 0) << item.text.toStdString();
        // Only where a text starts is bounded on the right, not where it ends; a text must begin
        // left of the rule's end.
        EXPECT_LT(item.x, kLarguraTeste - 2 * kCu) << item.text.toStdString();
        EXPECT_GE(item.y, 0) << item.text.toStdString();
        // One line unit must fit below each text's y, so the last row cannot hang off the page
        // bottom.
        EXPECT_LE(item.y + kLu, kAlturaTeste) << item.text.toStdString();
    }
    for (const PrintedItem& item : log.Lines()) {
        // Lines may reach the full page width, unlike texts, and may be drawn in either direction,
        // hence min and max of both ends.
        EXPECT_GE(std::min(item.x, item.x2), 0);
        EXPECT_LE(std::max(item.x, item.x2), kLarguraTeste);
        EXPECT_GE(std::min(item.y, item.y2), 0);
        EXPECT_LE(std::max(item.y, item.y2), kAlturaTeste);
    }
}

// The cases come from CasosDosRelatorios, one per report and image kind.
INSTANTIATE_TEST_SUITE_P(Relatorios, SobreImagens, ::testing::ValuesIn(CasosDosRelatorios<CasoImagem>()),
                         PrintedName{});

// What a report prints for bytes as the editing windows store them.
struct CasoValor {
    // Case name shown by gtest and by PrintTo.
    const char* nome;
    // Report number printed for this case.
    int relatorio;
    // Writes the bytes under test into the image before printing.
    std::function<void(std::uint8_t*)> grava;
    // Extracts the printed value from the log as a string.
    std::function<QString(const PrintLog&)> le;
    // Expected value; an empty string means a blank cell.
    QString esperado;
};

void PrintTo(const CasoValor& caso, std::ostream* os)
{
    *os << caso.nome;
}

class Valores : public ::testing::TestWithParam<CasoValor> {};

TEST_P(Valores, PrintsWhatTheWindowStored)
{
    // Starts from the filled image, so every byte the case does not write already holds a
    // non-default value and a report reading the wrong byte shows.
    auto imagem = ImagemDeTeste();
    GetParam().grava(imagem.data());
    const PrintLog log = Imprime(imagem.data(), {GetParam().relatorio});
    EXPECT_EQ(GetParam().le(log), GetParam().esperado);
}

// Readers of one cell.
std::function<QString(const PrintLog&)> Linha(const char* rotulo)
{
    // The label text is captured as a const char*, so it must outlive the returned reader; string
    // literals do.
    return [rotulo](const PrintLog& log) { return ValorDe(log, QString::fromUtf8(rotulo)); };
}

// The cell under `cabeca` on the row whose label `linha` is printed at
// x = xLinha CU (the n-th such label, from 0).
std::function<QString(const PrintLog&)> Celula(const char* ancora, const char* cabeca, const char* linha, double xLinha,
                                               int n = 0)
{
    // Captures by value, so the returned reader stays valid after Celula returns.
    return [=](const PrintLog& log) {
        int vistos = 0;
        // The row label must sit exactly at static_cast<int>(kCu * xLinha): 2.5 keeps only the
        // integer part, so the label's recorded x must match that truncated value.
        for (const PrintedItem& item : Todos(log, QString::fromUtf8(linha)))
            if (item.x == static_cast<int>(kCu * xLinha) && vistos++ == n)
                return SobCabeca(log, QString::fromUtf8(ancora), QString::fromUtf8(cabeca), item);
        // A distinct text, so a missing row is not mistaken for a blank cell, whose value is "".
        return QStringLiteral("(no row)");
    };
}

// The value of a labelled line on a page.
std::function<QString(const PrintLog&)> LinhaNaPagina(const char* rotulo, int pagina)
{
    // Same by-value capture as Celula; the page limit keeps labels repeated on other pages from
    // matching.
    return [=](const PrintLog& log) {
        for (const PrintedItem& item : log.TextsOnPage(pagina))
            if (item.text == QString::fromUtf8(rotulo)) {
                // The first text on the label's line is taken as its value.
                const auto resto = NaMesmaLinha(log, item);
                // "(none)" and "(no label)" tell an empty line from a missing label, neither being
                // a value a report prints.
                return resto.empty() ? QStringLiteral("(none)") : resto.front().text;
            }
        return QStringLiteral("(no label)");
    };
}

// Each pair is an offset inside the trunk's record and the byte to store there, so the cases name
// fields by position within the record rather than by absolute offset.
void Via(std::uint8_t* img, int via, std::initializer_list<std::pair<int, std::uint8_t>> bytes)
{
    for (auto [i, v] : bytes)
        img[OffsetVia(via) + i] = v;
}

// The mode byte of trunk 4, and the marks printed for it.
std::function<void(std::uint8_t*)> Modo(std::uint8_t modo)
{
    // Always trunk 4, the row "04" that MarcasDaVia4 reads.
    return [modo](std::uint8_t* img) { img[OffsetModoVia(4)] = modo; };
}

// One character per column, in the order L S E B M D: 'X' where the cell has text and '.' where it
// is empty; "X....X" means L and D are marked.
QString MarcasDaVia4(const PrintLog& log)
{
    QString marcas;
    for (const char* c : {"L", "S", "E", "B", "M", "D"})
        marcas += Celula("VIA", c, "04", 21)(log).isEmpty() ? "." : "X";
    return marcas;
}

const CasoValor kValores[] = {
    // Trunk route and direction: the mode byte as the trunk window stores it.
    {"TrunkRoute4MarkedUnder84", 3, [](std::uint8_t* img) { img[OffsetModoVia(2)] = 0x64; },
     Celula("VIA", "84", "02", 21), "X"},
    {"TrunkRoute4NotUnder83", 3, [](std::uint8_t* img) { img[OffsetModoVia(2)] = 0x64; },
     Celula("VIA", "83", "02", 21), ""},
    {"TrunkRoute0MarkedUnder0", 3, [](std::uint8_t* img) { img[OffsetModoVia(1)] = 0x68; },
     Celula("VIA", "0", "01", 21), "X"},
    {"TrunkRoute5HasNoColumn", 3, [](std::uint8_t* img) { img[OffsetModoVia(3)] = 0x65; },
     [](const PrintLog& log) {
         // Joins every route column of trunk 3; an empty result means the route byte 0x65 marks no
         // column at all.
         QString marcas;
         for (const char* c : {"0", "81", "82", "83", "84"})
             marcas += Celula("VIA", c, "03", 21)(log);
         return marcas;
     },
     ""},
    // "L" only when none of bits 5..7 is set; the marks L, S, E, B, M, D.
    {"Mode00IsALink", 3, Modo(0x00), MarcasDaVia4, "X....X"},
    {"Mode20IsOutgoing", 3, Modo(0x20), MarcasDaVia4, ".X...X"},
    {"Mode40IsIncoming", 3, Modo(0x40), MarcasDaVia4, "..X..X"},
    {"Mode60IsOutgoingAndIncoming", 3, Modo(0x60), MarcasDaVia4, ".XX..X"},
    {"Mode80IsBlockedAndNoLink", 3, Modo(0x80), MarcasDaVia4, "...X.X"},
    {"ModeE0IsEverythingButALink", 3, Modo(0xE0), MarcasDaVia4, ".XXX.X"},
    {"OutgoingMultiFrequencyTrunk", 3, [](std::uint8_t* img) { img[OffsetModoVia(1)] = 0x28; },
     [](const PrintLog& log) {
         QString marcas;
         for (const char* c : {"L", "S", "E", "B", "M", "D"})
             marcas += Celula("VIA", c, "01", 21)(log).isEmpty() ? "." : "X";
         return marcas;
     },
     ".X..X."},
    // Trunk configuration: timings are plain numbers.
    {"OverflowTimeIsAPlainNumber", 3, [](std::uint8_t* img) { Via(img, 1, {{4, 35}}); },
     Celula("VIA", "TTB", "01", 5), "35"},
    {"DialToneTimeIsAPlainNumber", 3, [](std::uint8_t* img) { Via(img, 1, {{5, 0x23}}); },
     Celula("VIA", "TTD", "01", 5), "35"},
    {"BillingStartTimeIsAPlainNumber", 3, [](std::uint8_t* img) { Via(img, 2, {{6, 0x10}}); },
     Celula("VIA", "TIB", "02", 5), "16"},
    {"AttendantDDPrintsNine", 3, [](std::uint8_t* img) { Via(img, 1, {{1, 0xDD}}); },
     Celula("VIA", "ATEND", "01", 5), "9"},
    {"AttendantExtension", 3, [](std::uint8_t* img) { Via(img, 1, {{1, 2}}); }, Celula("VIA", "ATEND", "01", 5),
     "22"},
    {"AttendantNone", 3, [](std::uint8_t* img) { Via(img, 1, {{3, kSemReferencia}}); },
     Celula("VIA", "NOTUR", "01", 5), ""},
    {"AttendantGroupSwitchedOffPrintsNothing", 3,
     [](std::uint8_t* img) {
         // 0x72 refers to group 2, and group 2's first byte is given 0x40, the value the
         // switched-off cases here use, so the reference prints nothing.
         Via(img, 1, {{2, 0x72}});
         img[OffsetGrupo(2)] = 0x40;
     },
     Celula("VIA", "TRANS", "01", 5), ""},
    {"AttendantGroupInUse", 3,
     [](std::uint8_t* img) {
         // 0x73 refers to group 3, and group 3 is put in use with type 0, so the cell prints "63".
         Via(img, 1, {{2, 0x73}});
         img[OffsetGrupo(3)] = 0;
     },
     Celula("VIA", "TRANS", "01", 5), "63"},
    {"AttendantGroupOutsideTheFourIsNotLookedUp", 3, [](std::uint8_t* img) { Via(img, 2, {{1, 0x77}}); },
     Celula("VIA", "ATEND", "02", 5), "67"},
    {"AttendantGroup60", 3, [](std::uint8_t* img) { Via(img, 2, {{1, 0x70}}); }, Celula("VIA", "ATEND", "02", 5),
     "60"},
    {"OneRingToAnswer", 3, [](std::uint8_t* img) { Via(img, 1, {{7, 0x02}}); }, Celula("VIA", "TA", "01", 5), "1"},
    {"NoRingToAnswer", 3, [](std::uint8_t* img) { Via(img, 1, {{7, 0xFD}}); }, Celula("VIA", "TA", "01", 5), "0"},
    {"CallerIdentification", 3, [](std::uint8_t* img) { Via(img, 1, {{7, 0x20}}); }, Celula("VIA", "IA", "01", 5),
     "X"},
    {"FskSignalling", 3, [](std::uint8_t* img) { Via(img, 1, {{7, 0x01}}); }, Celula("VIA", "SL", "01", 5), "FSK"},
    {"LocalDigits8", 3, [](std::uint8_t* img) { Via(img, 1, {{0, 0x02}}); }, Celula("VIA", "NC", "01", 5), "8"},
    {"DigitalAttendant", 3, [](std::uint8_t* img) { Via(img, 1, {{0, 0x80}}); }, Celula("VIA", "AD", "01", 5), "X"},
    // Categories: "Rota 0" is the sub-route byte 0, "Acesso a agenda" the
    // access bit 6.
    {"RouteZeroReadsTheSubRoute", 1,
     [](std::uint8_t* img) {
         // With the sub-route byte 0, route 0 is marked even though the routes byte holds 0x1E.
         img[ofsSubRotaDiurna] = 0;
         img[ofsRotasDiurnas] = 0x1E;
     },
     Celula("RAMAL", "0", "20", 10), "X"},
    {"SubRouteThreeIsNotRouteZero", 1,
     [](std::uint8_t* img) {
         // The reverse of the case above: sub-route 3 with a zero routes byte gives no route-0
         // mark, so a zero routes byte does not imply route 0.
         img[ofsSubRotaDiurna] = 3;
         img[ofsRotasDiurnas] = 0;
     },
     Celula("RAMAL", "0", "20", 10), ""},
    {"NightRouteZeroReadsTheNightSubRoute", 1,
     [](std::uint8_t* img) {
         // Extension 21's night sub-route is 0 while its day sub-route is 0xEE, so the mark on the
         // second row labelled 21 can come only from the night byte.
         img[ofsSubRotaNoturna + 1] = 0;
         img[ofsSubRotaDiurna + 1] = 0xEE;
     },
     Celula("RAMAL", "0", "21", 10, 1), "X"},
    {"AgendaAccessIsAccessBit6", 1,
     [](std::uint8_t* img) {
         // Bit 6 (0x40) of the access byte with the flags byte clear prints the AA mark.
         img[ofsAcessoDiurno] = 0x40;
         img[ofsFlagsRamal] = 0;
     },
     Celula("RAMAL", "AA", "20", 10), "X"},
    {"FlagsBit5IsNoAgendaAccess", 1,
     [](std::uint8_t* img) {
         // The flags byte with bit 5 (0x20) and a clear access byte leaves AA blank.
         img[ofsAcessoDiurno] = 0;
         img[ofsFlagsRamal] = 0x20;
     },
     Celula("RAMAL", "AA", "20", 10), ""},
    {"InternationalAccess", 1, [](std::uint8_t* img) { img[ofsAcessoNoturno + 2] = 0x08; },
     Celula("RAMAL", "I", "22", 10, 1), "X"},
    {"Route83", 1, [](std::uint8_t* img) { img[ofsRotasDiurnas + 3] = 0x08; }, Celula("RAMAL", "83", "23", 10), "X"},
    {"ProtectedExtension", 1, [](std::uint8_t* img) { img[ofsFlagsRamal + 4] = 0x08; },
     Celula("RAMAL", "PT", "24", 10), "X"},
    // Groups: the type byte as the groups window stores it.
    {"GroupType0IsHierarchical", 6, [](std::uint8_t* img) { img[OffsetGrupo(1)] = 0; },
     Celula("GRUPO", "H", "1", 6), "X"},
    {"GroupOwnNumberIsDistributing", 6, [](std::uint8_t* img) { img[OffsetGrupo(3)] = 3; },
     Celula("GRUPO", "D", "3", 6), "X"},
    {"GroupType16IsMultiple", 6, [](std::uint8_t* img) { img[OffsetGrupo(2)] = 16; },
     Celula("GRUPO", "M", "2", 6), "X"},
    {"SwitchedOffGroupHasNoType", 6, [](std::uint8_t* img) { img[OffsetGrupo(4)] = 64; },
     [](const PrintLog& log) {
         // Joins all three type columns of group 4; empty means no type is shown for a
         // switched-off group.
         return Celula("GRUPO", "D", "4", 6)(log) + Celula("GRUPO", "H", "4", 6)(log)
                + Celula("GRUPO", "M", "4", 6)(log);
     },
     ""},
    {"GroupRings", 6, [](std::uint8_t* img) { img[OffsetToquesDesvioGrupo(2)] = 5; }, Celula("GRUPO", "NT", "2", 6),
     "5"},
    {"GroupFirstMember", 6, [](std::uint8_t* img) { img[OffsetGrupo(1) + 1] = 4; },
     Celula("GRUPO", "RAMAL", "1", 6), "24"},
    {"GroupEmptyMember", 6, [](std::uint8_t* img) { img[OffsetGrupo(1) + 1] = kSemReferencia; },
     Celula("GRUPO", "RAMAL", "1", 6), ""},
    // Boss-secretary groups.
    {"SecondSecretary", 7, [](std::uint8_t* img) { img[OffsetSecretariaGrupo(3) + 1] = 11; },
     Celula("GRUPO", "SECR. 2", "3", 16), "31"},
    // Emergency and door-phone references: every code the window shows blank
    // prints "----".
    {"EmergencyInternal7A", 9, [](std::uint8_t* img) { img[3417] = 0x7A; }, Linha("Número interno emergencia 1"),
     "----"},
    {"EmergencyInternal7B", 9, [](std::uint8_t* img) { img[3417] = 0x7B; }, Linha("Número interno emergencia 1"),
     "----"},
    {"EmergencyInternalFF", 9, [](std::uint8_t* img) { img[3417] = 0xFF; }, Linha("Número interno emergencia 1"),
     "----"},
    {"EmergencyInternalNone", 9, [](std::uint8_t* img) { img[3417] = 0xBB; },
     Linha("Número interno emergencia 1"), "----"},
    {"EmergencyInternalExtension", 9, [](std::uint8_t* img) { img[3417] = 3; },
     Linha("Número interno emergencia 1"), "23"},
    {"EmergencyExtensionFF", 9, [](std::uint8_t* img) { img[3403] = 0xFF; }, Linha("Ramal de emergencia"), "----"},
    {"EmergencyExtensionGroup", 9, [](std::uint8_t* img) { img[3403] = 0x71; }, Linha("Ramal de emergencia"), "61"},
    {"EmergencyExtensionInternalBF", 9, [](std::uint8_t* img) { img[3404] = 0xBF; },
     Linha("Número interno emergencia (ramal)"), "----"},
    {"EmergencyExtensionInternal7A", 9, [](std::uint8_t* img) { img[3404] = 0x7A; },
     Linha("Número interno emergencia (ramal)"), "----"},
    {"EmergencyExternalNumber", 9,
     [](std::uint8_t* img) { CompactaNumero("0800123", img + 3418); },
     Linha("Número externo emergencia 1"), "0800123"},
    {"DoorPhoneAnswering79", 10, [](std::uint8_t* img) { img[3443] = 0x79; }, Linha("Ramal atendedor porteiro"),
     "----"},
    {"DoorPhoneAnswering7A", 10, [](std::uint8_t* img) { img[3443] = 0x7A; }, Linha("Ramal atendedor porteiro"),
     "----"},
    {"DoorPhoneAnsweringBF", 10, [](std::uint8_t* img) { img[3443] = 0xBF; }, Linha("Ramal atendedor porteiro"),
     "----"},
    // 0xFF is no "none" code of the door-phone area: the window shows the
    // group number the byte reads as.
    {"DoorPhoneAnsweringFF", 10, [](std::uint8_t* img) { img[3443] = 0xFF; }, Linha("Ramal atendedor porteiro"),
     "75"},
    {"DoorPhoneAnsweringNone", 10, [](std::uint8_t* img) { img[3443] = 0xBB; }, Linha("Ramal atendedor porteiro"),
     "----"},
    {"DoorPhoneAnsweringGroup", 10, [](std::uint8_t* img) { img[3443] = 0x72; }, Linha("Ramal atendedor porteiro"),
     "62"},
    {"DoorPhoneCommandTimeInSeconds", 10, [](std::uint8_t* img) { img[3456] = 150; },
     Linha("Tempo de comando do porteiro (seg.)"), "3"},
    // Night service: the activation the night window writes.
    {"NightOnWorkingDays", 14,
     [](std::uint8_t* img) {
         // Night byte 0x30 with a clear actuation byte prints yes, yes and no for the three page-1
         // questions.
         img[ofsAtivacaoNoturno] = 0x30;
         img[ofsAtivacaoAtuacao] = 0x00;
     },
     [](const PrintLog& log) {
         return LinhaNaPagina("Ativa noturno automático", 1)(log) + LinhaNaPagina("Ativa nos dias úteis", 1)(log)
                + LinhaNaPagina("Ativa todos os dias", 1)(log);
     },
     "SimSimNão"},
    {"NightEveryDay", 14,
     [](std::uint8_t* img) {
         // Differs from the case above in both bytes, and the page-1 answers turn from working
         // days to every day.
         img[ofsAtivacaoNoturno] = 0x20;
         img[ofsAtivacaoAtuacao] = 0x30;
     },
     [](const PrintLog& log) {
         return LinhaNaPagina("Ativa noturno automático", 1)(log) + LinhaNaPagina("Ativa nos dias úteis", 1)(log)
                + LinhaNaPagina("Ativa todos os dias", 1)(log);
     },
     "SimNãoSim"},
    {"NightOffWhateverTheActuationByteHolds", 14,
     [](std::uint8_t* img) {
         // Night byte 0x0C prints night off even though the actuation byte holds 0x30.
         img[ofsAtivacaoNoturno] = 0x0C;
         img[ofsAtivacaoAtuacao] = 0x30;
     },
     LinhaNaPagina("Ativa noturno automático", 1), "Não"},
    {"ActuationOnWorkingDays", 14, [](std::uint8_t* img) { img[ofsAtivacaoAtuacao] = 0x0C; },
     [](const PrintLog& log) {
         // Page 2 holds the actuation section, which reuses the labels of the day questions; the
         // page argument keeps page 1's answers from being read.
         return LinhaNaPagina("Ativa atuação", 2)(log) + LinhaNaPagina("Ativa nos dias úteis", 2)(log)
                + LinhaNaPagina("Ativa todos os dias", 2)(log);
     },
     "SimSimNão"},
    {"NightEntryTimesOnTheLeft", 14,
     [](std::uint8_t* img) {
         // The cell shows the third and fourth bytes as hour and minute: 18 and 5 print "18:05";
         // the first two bytes, 7 and 30, do not appear there.
         const std::uint8_t registro[] = {7, 30, 18, 5};
         std::copy(std::begin(registro), std::end(registro), img + OffsetHorarioNoturno(1));
     },
     Celula("NUM", "HORA", "01", 16), "18:05"},
    {"EmptyActuationTime", 14,
     [](std::uint8_t* img) {
         // Both time bytes set to 0x60 print the blank time "__:__".
         img[OffsetHorarioAtuacao(2)] = 0x60;
         img[OffsetHorarioAtuacao(2) + 1] = 0x60;
     },
     [](const PrintLog& log) {
         // Scans page 2 only, so a row labelled "02" on page 1 cannot be matched first.
         for (const PrintedItem& item : log.TextsOnPage(2))
             if (item.text == "02")
                 return SobCabeca(log, "NUM", "HORA", item);
         return QStringLiteral("(no row)");
     },
     "__:__"},
    // Speed-dial lists.
    {"Code710IsTheListsLastEntry", 17,
     [](std::uint8_t* img) {
         // Entry 10 gets "555" and entry 1 "111"; code 710 shows "555", so 710 is the tenth entry
         // and not the first.
         CompactaNumeroCurto("555", img + OffsetEntradaAgendaIndividual(1, 10));
         CompactaNumeroCurto("111", img + OffsetEntradaAgendaIndividual(1, 1));
     },
     Celula(" Ag.", "Número", "710", 2.5), "555"},
    {"Code711IsTheListsFirstEntry", 17,
     [](std::uint8_t* img) { CompactaNumeroCurto("111", img + OffsetEntradaAgendaIndividual(1, 1)); },
     Celula(" Ag.", "Número", "711", 2.5), "111"},
    {"SpeedDialRouteWithDigits", 17,
     [](std::uint8_t* img) {
         // The route goes into bits 5 and up of the entry's first byte (2 << 5 = 0x40), ORed in to
         // keep the digits written just before.
         CompactaNumeroCurto("111", img + OffsetEntradaAgendaIndividual(1, 1));
         img[OffsetEntradaAgendaIndividual(1, 1)] |= 2 << 5;
     },
     Celula(" Ag.", "RT", "711", 2.5), "2"},
    {"SpeedDialRouteWithoutDigits", 17,
     [](std::uint8_t* img) {
         // Plain assignment after an empty number leaves only the route bits; with no digits the
         // RT cell prints blank.
         CompactaNumeroCurto("", img + OffsetEntradaAgendaIndividual(1, 1));
         img[OffsetEntradaAgendaIndividual(1, 1)] = 2 << 5;
     },
     Celula(" Ag.", "RT", "711", 2.5), ""},
    {"GeneralSpeedDialCategory", 4, [](std::uint8_t* img) { img[OffsetAgendaGeral(1)] = 0x80; },
     Celula("Agenda", "CAT.", "720", 6), "Sim"},
    {"GeneralSpeedDialNumberAndRoute", 4,
     [](std::uint8_t* img) {
         // Route 3 (3 << 5 = 0x60) is ORed into the entry's second byte; the reader joins route
         // and number with one space, giving "3 12345".
         CompactaNumero("12345", img + OffsetAgendaGeral(2));
         img[OffsetAgendaGeral(2) + 1] |= 3 << 5;
     },
     [](const PrintLog& log) {
         return Celula("Agenda", "ROTA", "721", 6)(log) + " " + Celula("Agenda", "NÚMERO", "721", 6)(log);
     },
     "3 12345"},
    // Private codes, numbering plan, timings, miscellaneous.
    {"PrivateCodeWithoutOwner", 15, [](std::uint8_t* img) { img[OffsetDonoCodigo(1)] = kSemReferencia; },
     Celula("COD.", "RAMAL", "00", 25.5), ""},
    {"PrivateCodeOwner", 15, [](std::uint8_t* img) { img[OffsetDonoCodigo(40)] = 2; },
     Celula("COD.", "RAMAL", "39", 25.5), "22"},
    {"NumberingPlanName", 2, [](std::uint8_t*) {}, Celula("POS.", "NOME", "03", 26), "Sala 4"},
    {"FlashTime", 8, [](std::uint8_t* img) { img[3396] = 7; }, Linha("Tempo de geração de flash (x 100 ms)"), "7"},
    {"ParallelPrinter", 11, [](std::uint8_t* img) { img[3473] = 0x80; }, Linha("Tipo de impressora"), "Paralela"},
    {"MusicOnHold", 11, [](std::uint8_t* img) { img[3475] = 0x02; }, Linha("Música para espera"), "Sim"},
    {"PasswordDigits", 11, [](std::uint8_t* img) { img[3476] = 3; }, Linha("Número de dígitos da senha de ramal"),
     "3"},
};

// One test per row of kValores, named by PrintedName.
INSTANTIATE_TEST_SUITE_P(Relatorios, Valores, ::testing::ValuesIn(kValores), PrintedName{});

// Every line of the timings report against the image, each byte of the area
// a value of its own, so that a line printing a neighbour's byte shows.
TEST(Temporizacoes, EachLinePrintsItsOwnByte)
{
    // Each byte of 3396..3402 holds a different value, so any label that prints a neighbour's byte
    // shows a wrong number.
    auto imagem = ImagemDeTeste();
    const std::uint8_t valores[] = {7, 210, 35, 99, 144, 3, 255}; // bytes 3396..3402
    std::copy(std::begin(valores), std::end(valores), imagem.begin() + 3396);
    const PrintLog log = Imprime(imagem.data(), {8});
    const std::pair<const char*, const char*> linhas[] = {
        {"Tempo de geração de flash (x 100 ms)", "7"},      // 3396
        {"Tempo comando atuação 1 (seg.)", "99"},           // 3399
        {"Tempo entre tentativas rechamada (min.)", "255"}, // 3402
        {"Número de toques do despertador", "210"},         // 3397
        {"Número de toques de rechamada", "35"},            // 3398
        {"Número de tentativas rechamada externa", "3"},    // 3401
    };
    // Linha builds a new reader per label; the stream adds the label to a failure message.
    for (const auto& [rotulo, valor] : linhas)
        EXPECT_EQ(Linha(rotulo)(log), valor) << rotulo;
}

// The flag lines of the miscellaneous report and the bit each reads.
struct LinhaDiversas {
    // Label printed on the line.
    const char* rotulo;
    // Image offset of the byte holding the flag.
    int offset;
    // Bit number in that byte, 0 being the lowest.
    int bit;
};

const LinhaDiversas kLinhasDiversas[] = {
    {"Bilhetagem de ligações originadas", 3473, 6},
    {"Bilhetagem de ligações recebidas", 3473, 0},
    {"Bilhetagem de ligações não atendidas", 3473, 5},
    {"Bilhetagem de ligações antes do atendimento", 3473, 4},
    {"Bloqueio de chamadas por alarme de tarifação", 3473, 2},
    {"Apresenta categoria do assinante chamador", 3475, 2},
    {"Habilita conferencia", 3475, 4},
    {"Habilita retorno de chamada transferida", 3475, 5},
    {"Habilita facilidades CPA", 3475, 6},
    {"Chamada interna sem fila", 3475, 0},
    {"Habilita TI a capturar chamada não atendida", 3475, 3},
    {"Música para espera", 3475, 1},
};

// Every line of the miscellaneous report against the image: each flag
// alone set among clear ones, then alone clear among set ones, with the
// printer type (bit 7 of 3473) and the password digits (3476) beside them.
TEST(ProgramacoesDiversas, EachLineReadsItsOwnBit)
{
    // First pass: flag bytes all 0 with one bit flipped to 1; second pass: all 0xFF with one bit
    // flipped to 0.
    for (const bool ligados : {false, true})
        for (const LinhaDiversas& sozinha : kLinhasDiversas) {
            SCOPED_TRACE(std::string(sozinha.rotulo) + (ligados ? " alone clear" : " alone set"));
            auto imagem = ImagemDeTeste();
            // Both flag bytes get the same fill, so every other line reads the fill's answer.
            imagem[3473] = imagem[3475] = ligados ? 0xFF : 0x00;
            // XOR flips only this case's bit and leaves the rest of the fill alone.
            imagem[sozinha.offset] = static_cast<std::uint8_t>(imagem[sozinha.offset] ^ (1 << sozinha.bit));
            imagem[3476] = ligados ? 6 : 4;
            const PrintLog log = Imprime(imagem.data(), {11});
            for (const LinhaDiversas& linha : kLinhasDiversas)
                EXPECT_EQ(Linha(linha.rotulo)(log), (&linha == &sozinha) != ligados ? "Sim" : "Não") << linha.rotulo;
            // No table row flips bit 7 of 3473, so the printer type follows the fill alone: 0xFF
            // prints "Paralela".
            EXPECT_EQ(Linha("Tipo de impressora")(log), ligados ? "Paralela" : "Serial");
            EXPECT_EQ(Linha("Número de dígitos da senha de ramal")(log), ligados ? "6" : "4");
        }
}

// A reference byte prints as its editing window shows it: the report prints
// the combo's text, or `vazio` where the window shows blanks.
struct CasoComoJanela {
    // Case name shown by gtest.
    const char* nome;
    // Writes the reference byte under test.
    std::function<void(std::uint8_t*)> grava;
    // Editing window opened to see how it shows the byte.
    TEntradaModulo entrada;
    // Object name of the combo box read in that window.
    const char* combo;
    QString janela; // the combo's text, trimmed
    // Report number printed for this case.
    int relatorio;
    // Reads the printed value from the log.
    std::function<QString(const PrintLog&)> le;
    // What the report prints when the window shows blank.
    QString vazio;
};

void PrintTo(const CasoComoJanela& caso, std::ostream* os)
{
    *os << caso.nome;
}

class ComoJanela : public ::testing::TestWithParam<CasoComoJanela> {};

TEST_P(ComoJanela, PrintsTheReferenceAsItsWindowShowsIt)
{
    const CasoComoJanela& c = GetParam();
    auto imagem = ImagemDeTeste();
    // Group 1 is hierarchical and group 2 switched off before the case's byte is written, so
    // references to group 2 read as switched off.
    imagem[OffsetTipoGrupo(1)] = kGrupoHierarquico;
    imagem[OffsetTipoGrupo(2)] = kGrupoDesativado;
    c.grava(imagem.data());
    // Stays as this text if the callback never runs, so an unopened window fails the first check.
    QString mostrado = QStringLiteral("(window not shown)");
    // The window works on a copy, so nothing it writes can change the image that gets printed.
    auto copia = imagem;
    AbreEntrada(c.entrada, copia, [&](TForm* w) { mostrado = Find<TComboBox>(w, c.combo)->Text().trimmed(); });
    EXPECT_EQ(mostrado, c.janela);
    const PrintLog log = Imprime(imagem.data(), {c.relatorio});
    // The report must print the combo's text, or the case's blank value when the window shows
    // nothing.
    EXPECT_EQ(c.le(log), c.janela.isEmpty() ? c.vazio : c.janela);
}

std::function<void(std::uint8_t*)> Byte(int ofs, std::uint8_t valor)
{
    // Captures offset and value by value for later use on any image.
    return [=](std::uint8_t* img) { img[ofs] = valor; };
}

// Absolute offset of trunk 1's attendant byte.
constexpr int kAtendenteVia1 = OffsetVia(1) + kViaAtendente;
// What the emergency and door-phone reports print where the window shows blank.
const QString kTracos = QStringLiteral("----");

// One case per window: the byte stored, what the window shows.
CasoComoJanela Emergencia(const char* nome, int ofs, std::uint8_t valor, const char* combo, const char* linha,
                          const char* janela)
{
    // Emergency cases print report 9 and read the value beside the given label.
    return {nome, Byte(ofs, valor), &EmergenciaExterna, combo, janela, 9, Linha(linha), kTracos};
}

CasoComoJanela Porteiro(const char* nome, std::uint8_t valor, const char* janela)
{
    // The door-phone answerer is always byte 3443, read through ComboBox1 and printed on report
    // 10.
    return {nome, Byte(3443, valor), &AtendedoresDePorteiros, "ComboBox1", janela, 10,
            Linha("Ramal atendedor porteiro"), kTracos};
}

CasoComoJanela AtendenteVia(const char* nome, std::uint8_t valor, const char* janela)
{
    // For a trunk attendant the blank value is an empty cell rather than dashes.
    return {nome, Byte(kAtendenteVia1, valor), &ConfiguracaoDasVias, "ComboBox1", janela, 3,
            Celula("VIA", "ATEND", "01", 5), ""};
}

// The same byte can read differently by area: 0x79 is "69" for the emergency area but blank for
// the door-phone answerer.
const CasoComoJanela kComoJanela[] = {
    // The emergency area's own "none" codes; any other byte names what it
    // holds, 0x79 too.
    Emergencia("EmergencyFirstInternal79", 3417, 0x79, "ComboBox1", "Número interno emergencia 1", "69"),
    Emergencia("EmergencyFirstInternal7B", 3417, 0x7B, "ComboBox1", "Número interno emergencia 1", ""),
    Emergencia("EmergencyFirstInternalBF", 3417, 0xBF, "ComboBox1", "Número interno emergencia 1", ""),
    Emergencia("EmergencyExtensionGroup", 3403, 0x71, "ComboBox3", "Ramal de emergencia", "61"),
    Emergencia("EmergencyExtensionInternalBF", 3404, 0xBF, "ComboBox4", "Número interno emergencia (ramal)", ""),
    Emergencia("EmergencyExtensionInternalExtension", 3404, 5, "ComboBox4", "Número interno emergencia (ramal)",
               "25"),
    // The door-phone answerer: its own codes and a switched-off group blank;
    // 0x7B and 0xFF name the groups "71" and "75" there.
    Porteiro("DoorPhoneSwitchedOffGroup", 0x72, ""),
    Porteiro("DoorPhoneProgrammedGroup", 0x71, "61"),
    Porteiro("DoorPhone79", 0x79, ""),
    Porteiro("DoorPhone7B", 0x7B, "71"),
    Porteiro("DoorPhoneFF", 0xFF, "75"),
    // A trunk's attendant: a group byte names the group of its low three
    // bits, nothing when that group is switched off.
    AtendenteVia("TrunkAttendantGroupByte79", 0x79, "61"),
    AtendenteVia("TrunkAttendantSwitchedOffGroup", 0x72, ""),
    AtendenteVia("TrunkAttendantNine", 0xDD, "9"),
    AtendenteVia("TrunkAttendantExtension", 11, "31"),
};

// One test per row of kComoJanela.
INSTANTIATE_TEST_SUITE_P(Relatorios, ComoJanela, ::testing::ValuesIn(kComoJanela), PrintedName{});

} // namespace
