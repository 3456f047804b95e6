// Extension categories: each box writes its bit of the position shown, the
// sub-route and "Rota 0" rules, Ok's check of sub-routes against routes, the
// defaults, the copy to other extensions, and stepping over special numbers.
#include "modules/entradas.h"
#include "tests/modules/janelas.h"
#include "tests/modules/ramaisteste.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Imagem = std::vector<std::uint8_t>;

// Offset in the image of one area's byte for a position, with positions counted from 1 to
// kPosicoesRamal. Every test below reads, prepares and expects bytes only through it, so the tests
// never hold a raw address.
int Cat(const char* area, int posicao)
{
    return OffsetCategoria(Area(area), posicao);
}

// The test image with every sub-route "none", so that Ok passes unless a
// case says otherwise.
Imagem ImagemCategorias()
{
    // The sub-route bytes are set after ImagemDeTeste, so whatever that image holds there cannot
    // make Ok refuse a case that never touches sub-routes.
    Imagem imagem = ImagemDeTeste();
    for (int p = 1; p <= kPosicoesRamal; ++p) {
        // 0xEE is the value the load cases below treat as no sub-route: CheckBox13 shows unchecked
        // but enabled, and the combo shows empty text.
        imagem[Cat("SubRotaDiurna", p)] = 0xEE;
        imagem[Cat("SubRotaNoturna", p)] = 0xEE;
    }
    return imagem;
}

// Expected-image helper for a box click that flips a single bit. For example, Inverte(i,
// "AcessoDiurno", 1, 0) flips mask 0x01 of position 1's day byte, which is what CheckBox1 is
// expected to write at "20".
void Inverte(Imagem& i, const char* area, int posicao, int bit)
{
    i[Cat(area, posicao)] ^= static_cast<std::uint8_t>(1 << bit);
}

// One Ok case. prepara edits the image before the window opens. espera turns a copy of that
// prepared image into what Ok must leave. atos runs in the window before Ok.
struct CasoEdicao {
    const char* caso;
    // A null start text lets the window open where it chooses. The cases show that this is
    // position 1, the same as "20".
    const char* inicio; // start text, or null
    std::function<void(Imagem&)> prepara;
    Atos atos; // before Ok
    std::function<void(Imagem&)> espera;
};

void PrintTo(const CasoEdicao& caso, std::ostream* os)
{
    *os << caso.caso;
}

void Nada(Imagem&) {}

class CategoriaEdicao : public ::testing::TestWithParam<CasoEdicao> {};

// The case passes only if no box is shown and the bytes that espera names are the only ones that
// differ. Any stray write, even to bits no box shows, fails the test.
TEST_P(CategoriaEdicao, OkGravaSomenteOQueFoiMudado)
{
    const CasoEdicao& caso = GetParam();
    Imagem imagem = ImagemCategorias();
    caso.prepara(imagem);
    // The copy is taken after prepara, so the bytes a case prepares are not counted as changes
    // made by the window.
    Imagem esperado = imagem;
    caso.espera(esperado);
    ScriptedBoxes boxes;
    AbreRamais(&CategoriaDosRamais, imagem, caso.inicio, [&](QWidget* w) {
        caso.atos(w);
        Clica(w, "ButtonOk");
        EXPECT_FALSE(w->isVisible());
    });
    // An empty list of texts also proves Ok was not refused, because a refusal shows a box and
    // keeps the window open.
    EXPECT_EQ(boxes.Texts(), QStringList{});
    EXPECT_EQ(Diferencas(esperado, imagem), std::vector<int>{});
}

// With the default numbering, "20" is position 1, "21" is position 2, and so on up to "31" at
// position 12. The expected offsets below follow this mapping.
const CasoEdicao kEdicoes[] = {
    {"NadaMudado", nullptr, Nada, [](QWidget*) {}, Nada},
    {"RecebeExternaDaPrimeiraPosicao", nullptr, Nada, [](QWidget* w) { Clica(w, "CheckBox1"); },
     [](Imagem& i) { Inverte(i, "AcessoDiurno", 1, 0); }},
    {"DdiNoturnoDoRamal21", "21", Nada,
     [](QWidget* w) {
         // ButtonCat shows the night page first, so the same kind of box writes to AcessoNoturno:
         // bit 3 of position 2.
         Clica(w, "ButtonCat");
         Clica(w, "CheckBox10");
     },
     [](Imagem& i) { Inverte(i, "AcessoNoturno", 2, 3); }},
    {"AgendaMudaOsDoisPeriodos", "23", [](Imagem& i) { i[Cat("AcessoDiurno", 4)] &= 0xBF; i[Cat("AcessoNoturno", 4)] |= 0x40; },
     [](QWidget* w) { Clica(w, "CheckBox43"); },
     [](Imagem& i) { i[Cat("AcessoDiurno", 4)] |= 0x40; }},
    {"Rota0GuardadaNaSubRota", "24", Nada, [](QWidget* w) { Clica(w, "CheckBox13"); },
     [](Imagem& i) { i[Cat("SubRotaDiurna", 5)] = 0; }},
    {"Rota0DesmarcadaFicaSemSubRota", "24", [](Imagem& i) { i[Cat("SubRotaNoturna", 5)] = 0; },
     [](QWidget* w) {
         // SubRotaNoturna 0 shows "Rota 0" checked by night. Unchecking it stores 0xEE, the value
         // for no sub-route, and not any route.
         Clica(w, "ButtonCat");
         Clica(w, "CheckBox21");
     },
     [](Imagem& i) { i[Cat("SubRotaNoturna", 5)] = 0xEE; }},
    {"Rota1a4", "25", [](Imagem& i) { i[Cat("RotasDiurnas", 6)] = 0xE1; },
     [](QWidget* w) {
         // 0xE1 is 1110 0001. The four boxes add bits 1 to 4 (0x1E), which gives 0xFF. So "Rota 1"
         // to "Rota 4" are bits 1 to 4 of the byte.
         for (const char* caixa : {"CheckBox14", "CheckBox15", "CheckBox16", "CheckBox17"})
             Clica(w, caixa);
     },
     [](Imagem& i) { i[Cat("RotasDiurnas", 6)] = 0xFF; }},
    {"SubRota3ComRota3TiraARota0", "20", [](Imagem& i) { i[Cat("SubRotaDiurna", 1)] = 0; i[Cat("RotasDiurnas", 1)] = 0; },
     [](QWidget* w) {
         // "Rota 3" sets bit 3 (0x08). Choosing sub-route 3 then unchecks and disables "Rota 0",
         // so the stored 0 becomes 3.
         Clica(w, "CheckBox16");
         Escolhe(w, "ComboBox1", "3");
         EXPECT_FALSE(Marcada(w, "CheckBox13"));
         EXPECT_FALSE(Habilitada(w, "CheckBox13"));
     },
     [](Imagem& i) { i[Cat("SubRotaDiurna", 1)] = 3; i[Cat("RotasDiurnas", 1)] = 0x08; }},
    {"SubRotaDigitada", "20", [](Imagem& i) { i[Cat("RotasNoturnas", 1)] = 0x04; },
     [](QWidget* w) {
         // RotasNoturnas 0x04 holds bit 2, so the typed sub-route 2 has its route and Ok passes.
         Clica(w, "ButtonCat");
         Digita(w, "ComboBox2", "2");
     },
     [](Imagem& i) { i[Cat("SubRotaNoturna", 1)] = 2; }},
    {"SubRotaApagadaVoltaARota0", "20", [](Imagem& i) { i[Cat("SubRotaDiurna", 1)] = 0; i[Cat("RotasDiurnas", 1)] = 0x04; },
     [](QWidget* w) {
         // Choosing 2 takes "Rota 0" away. Emptying the combo enables it again, and checking it
         // stores 0 once more, so this byte ends as it was prepared.
         Escolhe(w, "ComboBox1", "2");
         Escolhe(w, "ComboBox1", "");
         EXPECT_TRUE(Habilitada(w, "CheckBox13"));
         Clica(w, "CheckBox13");
     },
     [](Imagem& i) { i[Cat("SubRotaDiurna", 1)] = 0; }},
    {"SubRota5DaImagemPassa", "29", [](Imagem& i) { i[Cat("SubRotaNoturna", 10)] = 5; i[Cat("RotasNoturnas", 10)] = 0x20; },
     [](QWidget*) {}, Nada},
    // Sub-routes the image holds without their routes, on every position
    // and both periods, "81" included: looked at and left alone, they go
    // back as they were.
    {"SubRotasGuardadasSemRotaVoltamComoEstavam", nullptr,
     [](Imagem& i) {
         // 0xF1FF is the same word as k81 below, so one position shows as "81" during the walk.
         Numera(i, 11, 0xF1FF);
         for (int p = 1; p <= kPosicoesRamal; ++p)
             for (bool noite : {false, true}) {
                 // The sub-route varies with position and period but stays between 1 and
                 // kMaiorSubRota. Clearing its bit on the next line leaves each one without its
                 // route.
                 const int subRota = 1 + (p + noite) % kMaiorSubRota;
                 i[Cat(noite ? "SubRotaNoturna" : "SubRotaDiurna", p)] = static_cast<std::uint8_t>(subRota);
                 i[Cat(noite ? "RotasNoturnas" : "RotasDiurnas", p)] &= static_cast<std::uint8_t>(~(1 << subRota));
             }
     },
     [](QWidget* w) {
         // kPosicoesRamal minus 1 steps forward visit every position by day. The night page and
         // the jump back to the first position then show the night values as well.
         for (int p = 2; p <= kPosicoesRamal; ++p)
             Clica(w, "SpeedButton3");
         Clica(w, "ButtonCat");
         Clica(w, "SpeedButton1");
     },
     Nada},
    // Another route of the period is not the sub-route's: that box is
    // written, the stored sub-route goes back as it was.
    {"OutraRotaMudadaDeixaASubRotaGuardada", "20",
     [](Imagem& i) { i[Cat("SubRotaDiurna", 1)] = 3; i[Cat("RotasDiurnas", 1)] = 0; },
     [](QWidget* w) { Clica(w, "CheckBox14"); }, // "Rota 1"
     [](Imagem& i) { i[Cat("RotasDiurnas", 1)] = 0x02; }},
    {"FacilidadesDeDiaEDeNoite", "22",
     [](Imagem& i) { i[Cat("FacilidadesDiurnas", 3)] = 0; i[Cat("FacilidadesNoturnas", 3)] = 0; },
     [](QWidget* w) {
         // From 0, the five day boxes give 0x9D, which is 0x80, 0x10, 0x08, 0x04 and 0x01. The
         // night box alone gives 0x80.
         for (const char* caixa : {"CheckBox29", "CheckBox30", "CheckBox31", "CheckBox32", "CheckBox34"})
             Clica(w, caixa);
         Clica(w, "ButtonCat");
         Clica(w, "CheckBox41");
     },
     [](Imagem& i) { i[Cat("FacilidadesDiurnas", 3)] = 0x9D; i[Cat("FacilidadesNoturnas", 3)] = 0x80; }},
    {"CaracteristicasGerais", "21", [](Imagem& i) { i[Cat("FlagsRamal", 2)] = 0x37; },
     [](QWidget* w) {
         // 0x37 lacks 0x08, 0x40 and 0x80. The three boxes add exactly those bits, which gives
         // 0xFF.
         for (const char* caixa : {"CheckBox44", "CheckBox45", "CheckBox20"})
             Clica(w, caixa);
     },
     [](Imagem& i) { i[Cat("FlagsRamal", 2)] = 0xFF; }},
    // A group number or an unknown number names no position: the first is
    // shown, and only it is written.
    {"Grupo61MostraAPrimeira", "61", Nada, [](QWidget* w) { Clica(w, "CheckBox2"); },
     [](Imagem& i) { Inverte(i, "AcessoDiurno", 1, 1); }},
    {"NumeroDesconhecidoMostraAPrimeira", "99", Nada, [](QWidget* w) { Clica(w, "CheckBox2"); },
     [](Imagem& i) { Inverte(i, "AcessoDiurno", 1, 1); }},
    {"GrupoDigitadoMostraAPrimeira", "25",
     Nada,
     [](QWidget* w) {
         // The window was opened at "25", but typing the group number brings back position 1. So
         // CheckBox3 writes bit 2 there and not at position 6.
         Digita(w, "MaskEdit1", "64");
         Clica(w, "CheckBox3");
     },
     [](Imagem& i) { Inverte(i, "AcessoDiurno", 1, 2); }},
    {"UltimoPelaNavegacao", nullptr, Nada,
     [](QWidget* w) {
         // The last position of the default numbering is position 12, which shows "31".
         Clica(w, "SpeedButton4");
         EXPECT_EQ(Texto(w, "MaskEdit1"), "31");
         Clica(w, "CheckBox1");
     },
     [](Imagem& i) { Inverte(i, "AcessoDiurno", 12, 0); }},
};

// PrintedName{} builds each test name from the case's text, as the PrintTo overloads do for
// failure output.
INSTANTIATE_TEST_SUITE_P(Casos, CategoriaEdicao, ::testing::ValuesIn(kEdicoes), PrintedName{});

// Showing positions writes nothing: every position is shown, by the
// buttons and by typing, over bytes that no box shows whole.
TEST(CategoriaMostrar, PercorrerTodasAsPosicoesNaoMudaNada)
{
    // Positions cycle through the sub-routes 0xEE, 7 and 0: p=1 gives 0xEE, p=2 gives 7, p=3 gives
    // 0. The value 7 is one the combo does not list, as the SubRota7ForaDaLista load case shows.
    Imagem imagem = ImagemCategorias();
    for (int p = 1; p <= kPosicoesRamal; ++p) {
        imagem[Cat("SubRotaDiurna", p)] = static_cast<std::uint8_t>(p % 3 == 0 ? 0 : p % 3 == 1 ? 0xEE : 7);
        // Bit 7 of the day routes has no box in these cases. A window that rebuilt the byte from
        // its boxes would clear it and fail this test.
        imagem[Cat("RotasDiurnas", p)] |= 0x80;
        imagem[Cat("AcessoNoturno", p)] ^= 0x40; // "Acesso a agenda" differs by night
    }
    const Imagem antes = imagem;
    ScriptedBoxes boxes;
    AbreRamais(&CategoriaDosRamais, imagem, nullptr, [&](QWidget* w) {
        // kPosicoesRamal minus 1 steps from "20" reach "31". The typed "27" then shows one more
        // position by text.
        for (int p = 2; p <= kPosicoesRamal; ++p)
            Clica(w, "SpeedButton3");
        EXPECT_EQ(Texto(w, "MaskEdit1"), "31");
        Clica(w, "SpeedButton1");
        Digita(w, "MaskEdit1", "27");
        Clica(w, "ButtonOk");
    });
    EXPECT_EQ(Diferencas(antes, imagem), std::vector<int>{});
}

// A sub-route that is not a number ends in the conversion error's box,
// captioned as every error box, and leaves the stored sub-route as it was.
TEST(CategoriaSubRota, TextoQueNaoENumeroNaoMudaASubRota)
{
    Imagem imagem = ImagemCategorias();
    imagem[Cat("SubRotaDiurna", 1)] = 0;
    const Imagem antes = imagem;
    ScriptedBoxes boxes;
    AbreRamais(&CategoriaDosRamais, imagem, nullptr, [&](QWidget* w) {
        // The text "x" leaves "Rota 0" checked, because the stored 0 is kept. The error comes only
        // when Ok converts the combo text.
        Digita(w, "ComboBox1", "x");
        EXPECT_TRUE(Marcada(w, "CheckBox13"));
        Clica(w, "ButtonOk");
    });
    // The text is the integer-conversion message itself, shown in a box with the caption "Erro"
    // and the hand icon.
    EXPECT_EQ(boxes.Texts(), QStringList{"'x' is not a valid integer value"});
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].caption, "Erro");
    EXPECT_EQ(boxes.calls[0].flags, MB_ICONHAND);
    EXPECT_EQ(Diferencas(antes, imagem), std::vector<int>{});
}

// How the window loads one position. Every position gets the same day sub-route, and the box and
// day combo of the start position are then checked.
struct CasoCarga {
    const char* caso;
    const char* inicio;
    std::uint8_t subRota; // of the position shown, by day
    const char* caixa;
    bool marcada;
    bool habilitada;
    const char* combo; // the day sub-route combo's text
};

void PrintTo(const CasoCarga& caso, std::ostream* os)
{
    *os << caso.caso;
}

class CategoriaCarga : public ::testing::TestWithParam<CasoCarga> {};

TEST_P(CategoriaCarga, CaixasECombosMostramAPosicao)
{
    const CasoCarga& caso = GetParam();
    Imagem imagem = ImagemCategorias();
    for (int p = 1; p <= kPosicoesRamal; ++p) {
        imagem[Cat("SubRotaDiurna", p)] = caso.subRota;
        // FlagsRamal is cleared so CheckBox20 shows unchecked, and the cases about it can check
        // only whether it is enabled.
        imagem[Cat("FlagsRamal", p)] = 0;
    }
    AbreRamais(&CategoriaDosRamais, imagem, caso.inicio, [&](QWidget* w) {
        EXPECT_EQ(Marcada(w, caso.caixa), caso.marcada);
        EXPECT_EQ(Habilitada(w, caso.caixa), caso.habilitada);
        EXPECT_EQ(Texto(w, "ComboBox1"), caso.combo);
    });
}

// Sub-route 0 checks "Rota 0". 0xEE leaves it unchecked and enabled. Both 3 and 7 disable it,
// though only 3 shows in the combo. CheckBox20 is enabled at position 2 and disabled at positions
// 3 and 12.
INSTANTIATE_TEST_SUITE_P(Casos, CategoriaCarga, ::testing::Values(
    CasoCarga{"Rota0", "20", 0, "CheckBox13", true, true, ""},
    CasoCarga{"SemSubRota", "20", 0xEE, "CheckBox13", false, true, ""},
    CasoCarga{"SubRota3", "20", 3, "CheckBox13", false, false, "3"},
    CasoCarga{"SubRota7ForaDaLista", "20", 7, "CheckBox13", false, false, ""},
    CasoCarga{"RamalInternetNaPosicao2", "21", 0xEE, "CheckBox20", false, true, ""},
    CasoCarga{"RamalInternetNaoNaPosicao3", "22", 0xEE, "CheckBox20", false, false, ""},
    CasoCarga{"RamalInternetNaoNaPosicao12", "31", 0xEE, "CheckBox20", false, false, ""}), PrintedName{});

// A sub-route without its route that the user set: chosen, its route taken
// away, or copied from another extension. Ok refuses it and shows the first
// position and period at fault, whatever the image held elsewhere.
struct CasoRecusa {
    // atos edits the window and needs no Ok of its own. The test presses Ok and expects the
    // refusal.
    const char* caso;
    std::function<void(Imagem&)> prepara;
    Atos atos;
    // The expected extension text and page name, "Diurno" or "Noturno", after the refusal has
    // moved the window there.
    const char* ramal; // shown afterwards
    const char* pagina;
    // One script for each copy picker, run in the order in which the pickers open.
    std::vector<Atos> seletores = {};
};

void PrintTo(const CasoRecusa& caso, std::ostream* os)
{
    *os << caso.caso;
}

// Clicks the picker's cell that shows that extension.
void ClicaCelulaDoRamal(QWidget* seletor, const char* ramal)
{
    // Cells are found by caption, not by name, because their order depends on how positions are
    // numbered. The click goes through the object name that was found.
    for (const TPanel* celula : seletor->findChildren<TPanel*>())
        if (celula->Caption() == QLatin1String(ramal)) {
            Clica(seletor, celula->objectName().toLatin1().constData());
            return;
        }
    ADD_FAILURE() << "no cell shows " << ramal;
}

class CategoriaRecusa : public ::testing::TestWithParam<CasoRecusa> {};

// A refused Ok keeps the window open on the faulty position and page. The image stays unchanged,
// including edits at positions that were not at fault.
TEST_P(CategoriaRecusa, SubRotaSemRotaMostraAPosicaoEOPeriodo)
{
    const CasoRecusa& caso = GetParam();
    Imagem imagem = ImagemCategorias();
    caso.prepara(imagem);
    const Imagem antes = imagem;
    ScriptedBoxes boxes;
    AbreRamais(
        &CategoriaDosRamais, imagem, nullptr,
        [&](QWidget* w) {
            caso.atos(w);
            Clica(w, "ButtonOk");
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(Texto(w, "MaskEdit1"), caso.ramal);
            EXPECT_EQ(Find<TTabbedNotebook>(w, "TabbedNotebook1")->ActivePage(), caso.pagina);
            // The period button names the page that is not shown: "&Noturno" while the day page
            // shows.
            EXPECT_EQ(Find<QAbstractButton>(w, "ButtonCat")->text(),
                      QString::fromLatin1(caso.pagina) == "Diurno" ? "&Noturno" : "&Diurno");
        },
        caso.seletores);
    ConfereUmErro(boxes, QString::fromUtf8("A rota deverá estar definida para permitir acesso a sub-rota"));
    EXPECT_EQ(Diferencas(antes, imagem), std::vector<int>{});
}

// A stored sub-route without its route at the first position: it passes,
// the one the user sets does not.
void SubRota3GuardadaSemRota(Imagem& i)
{
    // Sub-route 3 with an empty day route byte is stored at the first position before the window
    // opens.
    i[Cat("SubRotaDiurna", 1)] = 3;
    i[Cat("RotasDiurnas", 1)] = 0;
}

INSTANTIATE_TEST_SUITE_P(Casos, CategoriaRecusa, ::testing::Values(
    CasoRecusa{"SubRota3EscolhidaSemRota3",
               [](Imagem& i) { i[Cat("RotasDiurnas", 1)] = 0; },
               [](QWidget* w) { Escolhe(w, "ComboBox1", "3"); }, "20", "Diurno"},
    CasoRecusa{"AGuardadaPassaAEscolhidaNao",
               [](Imagem& i) { SubRota3GuardadaSemRota(i); i[Cat("RotasDiurnas", 2)] = 0; },
               [](QWidget* w) {
                   // Position 1 holds the stored sub-route 3 without its route and passes.
                   // Position 2 gets 3 chosen by the user and is refused, so "21" is shown even
                   // though the window went back to the first position.
                   Clica(w, "SpeedButton3");
                   Escolhe(w, "ComboBox1", "3");
                   Clica(w, "SpeedButton1");
               },
               "21", "Diurno"},
    CasoRecusa{"SubRota5QueNenhumaCaixaLiga",
               [](Imagem& i) { i[Cat("RotasNoturnas", 5)] = 0x1E; },
               [](QWidget* w) {
                   // 0x1E holds routes 1 to 4 and not route 5, so the night sub-route 5 at "24"
                   // has no route.
                   Digita(w, "MaskEdit1", "24");
                   Clica(w, "ButtonCat");
                   Escolhe(w, "ComboBox2", "5");
               },
               "24", "Noturno"},
    CasoRecusa{"RotaDaSubRotaDesmarcadaNaPosicaoDoze",
               [](Imagem& i) { i[Cat("SubRotaDiurna", 12)] = 2; i[Cat("RotasDiurnas", 12)] = 0x04; },
               [](QWidget* w) {
                   // Position 12 had sub-route 2 with its route (0x04). Unchecking "Rota 2" takes
                   // the route away. Moving back to the first position and to the night page does
                   // not change which position is reported.
                   Clica(w, "SpeedButton4");
                   Clica(w, "CheckBox15"); // "Rota 2"
                   Clica(w, "SpeedButton1");
                   Clica(w, "ButtonCat");
               },
               "31", "Diurno"},
    CasoRecusa{"DiaAntesDaNoite",
               [](Imagem& i) {
                   // The faults are position 4 by day and position 3 by night. The expected "22"
                   // and "Noturno" show that the lower position is reported, even though its fault
                   // is by night.
                   i[Cat("SubRotaNoturna", 3)] = 1; i[Cat("RotasNoturnas", 3)] = 0x02;
                   i[Cat("SubRotaDiurna", 4)] = 1; i[Cat("RotasDiurnas", 4)] = 0x02;
               },
               [](QWidget* w) {
                   Digita(w, "MaskEdit1", "23");
                   Clica(w, "CheckBox14"); // "Rota 1" by day
                   Digita(w, "MaskEdit1", "22");
                   Clica(w, "ButtonCat");
                   Clica(w, "CheckBox22"); // "Rota 1" by night
                   Clica(w, "ButtonCat");
               },
               "22", "Noturno"},
    // Copied alone, a sub-route reaches "68", which the edit steps over.
    CasoRecusa{"CopiadaParaUmaPosicaoQueANavegacaoPula",
               [](Imagem& i) {
                   // Position 8 is renumbered with the k68 word, and only it lacks route 4.
                   // Position 1's sub-route 4 has its route (0x10).
                   Numera(i, 8, 0xFAFF);
                   i[Cat("SubRotaDiurna", 1)] = 4; i[Cat("RotasDiurnas", 1)] = 0x10;
                   i[Cat("RotasDiurnas", 8)] = 0;
               },
               [](QWidget* w) { Clica(w, "CopButton"); }, "68", "Diurno",
               {[](QWidget* seletor) {
                   // The day preset checks boxes 1 to 4 and 9. Unchecking 1, 2, 3 and 9 leaves
                   // CheckBox4, so only the sub-route is copied.
                   for (const char* parte : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox9"})
                       Clica(seletor, parte);
                   ClicaCelulaDoRamal(seletor, "68");
                   Clica(seletor, "OkButton");
               }}}), PrintedName{});

// Ok pressed by its accelerator leaves the focus in the box last clicked;
// showing the position at fault must still store nothing.
TEST(CategoriaRecusaPeloAtalho, MostrarAPosicaoComFocoNumaCaixaNaoMudaNada)
{
    Imagem imagem = ImagemCategorias();
    imagem[Cat("RotasNoturnas", 5)] = 0;
    imagem[Cat("AcessoNoturno", 5)] ^= 0x40; // "Acesso a agenda" differs by night
    ScriptedBoxes boxes;
    QString subRota;
    AbreRamais(&CategoriaDosRamais, imagem, nullptr, [&](QWidget* w) {
        // Sub-route 4 by night at "24", without its route.
        Digita(w, "MaskEdit1", "24");
        // The period button is used twice around the combo, so the day page shows again when the
        // first position is reached.
        Clica(w, "ButtonCat");
        Escolhe(w, "ComboBox2", "4");
        Clica(w, "ButtonCat");
        Clica(w, "SpeedButton1");
        Clica(w, "CheckBox43");
        // Ok is pressed by its accelerator while the focus is still on CheckBox43. Settle lets the
        // refusal box and the move to "24" finish before the text is read.
        input::Accelerator('k');
        input::Settle();
        EXPECT_EQ(Texto(w, "MaskEdit1"), "24");
        // Stepping forward and back shows "24" again, and its night combo must still hold the 4
        // chosen before the refusal.
        Clica(w, "SpeedButton3");
        Clica(w, "SpeedButton2");
        subRota = Texto(w, "ComboBox2");
        Clica(w, "CheckBox25"); // "Rota 4" by night: now Ok passes
        Clica(w, "ButtonOk");
    });
    EXPECT_EQ(boxes.Texts(), QStringList{"A rota deverá estar definida para permitir acesso a sub-rota"});
    EXPECT_EQ(subRota, "4");
    // Expected result: position 5 gets sub-route 4 with route 4 (0x10), and its earlier night
    // difference is kept.
    Imagem esperado = ImagemCategorias();
    esperado[Cat("SubRotaNoturna", 5)] = 4;
    esperado[Cat("RotasNoturnas", 5)] = 0x10;
    esperado[Cat("AcessoNoturno", 5)] ^= 0x40;
    esperado[Cat("AcessoDiurno", 1)] ^= 0x40; // the click at the first position
    // CheckBox43 writes both periods, as the AgendaMudaOsDoisPeriodos case shows. The night bit 6
    // therefore copies the day bit 6 that was just flipped.
    esperado[Cat("AcessoNoturno", 1)] = static_cast<std::uint8_t>((esperado[Cat("AcessoNoturno", 1)] & ~0x40)
                                                                  | (esperado[Cat("AcessoDiurno", 1)] & 0x40));
    EXPECT_EQ(Diferencas(esperado, imagem), std::vector<int>{});
}

// The answer given to the defaults question, and the positions it must reset.
struct CasoPadrao {
    const char* caso;
    int resposta;
    std::vector<int> posicoes; // that get the defaults
};

void PrintTo(const CasoPadrao& caso, std::ostream* os)
{
    *os << caso.caso;
}

class CategoriaPadrao : public ::testing::TestWithParam<CasoPadrao> {};

TEST_P(CategoriaPadrao, SimTodasNaoAAtualCancelaNenhuma)
{
    // Positions 8, 11 and 12 get the special words, so answering yes is also shown to reset
    // positions that navigation skips.
    Imagem imagem = ImagemCategorias();
    Numera(imagem, 8, 0xFAFF); // "68", "81" and "83" get them too
    Numera(imagem, 11, 0xF1FF);
    Numera(imagem, 12, 0xF3FF);
    Imagem esperado = imagem;
    for (int p : GetParam().posicoes) {
        // Defaults: both access bytes become 0xB7, each route byte keeps only bit 0, and the
        // remaining areas become 0.
        esperado[Cat("AcessoDiurno", p)] = 0xB7;
        esperado[Cat("AcessoNoturno", p)] = 0xB7;
        esperado[Cat("RotasDiurnas", p)] &= 0x01;
        esperado[Cat("RotasNoturnas", p)] &= 0x01;
        for (const char* area : {"FacilidadesDiurnas", "FacilidadesNoturnas", "SubRotaDiurna", "SubRotaNoturna", "FlagsRamal"})
            esperado[Cat(area, p)] = 0;
    }
    ScriptedBoxes boxes({GetParam().resposta});
    AbreRamais(&CategoriaDosRamais, imagem, "22", [&](QWidget* w) {
        Clica(w, "PadButton");
        // 0xB7 has bit 0 set, so CheckBox1 is checked after any default. With Cancel, it shows the
        // image's own bit 0 of position 3.
        EXPECT_EQ(Marcada(w, "CheckBox1"), GetParam().resposta != IDCANCEL || (imagem[Cat("AcessoDiurno", 3)] & 1));
        Clica(w, "ButtonOk");
    });
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Usar padrão para todos os ramais ?");
    EXPECT_EQ(boxes.calls[0].caption, "Confirma");
    EXPECT_EQ(boxes.calls[0].flags, 35);
    EXPECT_EQ(Diferencas(esperado, imagem), std::vector<int>{});
}

// Yes resets all twelve positions, No resets only position 3 (the "22" shown), and Cancel resets
// none.
INSTANTIATE_TEST_SUITE_P(Respostas, CategoriaPadrao, ::testing::Values(
    CasoPadrao{"Sim", IDYES, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    CasoPadrao{"Nao", IDNO, {3}},
    CasoPadrao{"Cancela", IDCANCEL, {}}), PrintedName{});

// Cancel drops every edit, default and copy made in the window.
TEST(CategoriaCancela, NadaChegaAImagem)
{
    Imagem imagem = ImagemCategorias();
    const Imagem antes = imagem;
    // Yes lets the defaults reach every position, so the test proves that Cancel drops changes
    // made everywhere and not only at "20".
    ScriptedBoxes boxes({IDYES});
    AbreRamais(
        &CategoriaDosRamais, imagem, "20",
        [&](QWidget* w) {
            Clica(w, "CheckBox1");
            Clica(w, "PadButton");
            Clica(w, "CopButton");
            Clica(w, "BtnCancela");
            EXPECT_FALSE(w->isVisible());
        },
        {[](QWidget* seletor) {
            Clica(seletor, "SelButton");
            Clica(seletor, "OkButton");
        }});
    EXPECT_EQ(Diferencas(antes, imagem), std::vector<int>{});
}

// Copy case: the page shown decides the preset of the picker's boxes, which partes then toggle.
struct CasoCopia {
    const char* caso;
    bool noturno;                 // the page shown when copying
    std::vector<const char*> partes; // picker boxes clicked (toggled)
    std::vector<const char*> areas;  // copied
};

void PrintTo(const CasoCopia& caso, std::ostream* os)
{
    *os << caso.caso;
}

class CategoriaCopia : public ::testing::TestWithParam<CasoCopia> {};

// Position 2 ("21") is copied to the cells of "23" and "30".
TEST_P(CategoriaCopia, CopiaAsPartesEscolhidasParaOsRamaisEscolhidos)
{
    const CasoCopia& caso = GetParam();
    Imagem imagem = ImagemCategorias();
    Imagem esperado = imagem;
    // Positions 4 and 11 are the cells clicked in the picker. Each copied area takes position 2's
    // byte, and every other byte must stay unchanged.
    for (int destino : {4, 11})
        for (const char* area : caso.areas)
            esperado[Cat(area, destino)] = imagem[Cat(area, 2)];
    ScriptedBoxes boxes;
    AbreRamais(
        &CategoriaDosRamais, imagem, "21",
        [&](QWidget* w) {
            if (caso.noturno)
                Clica(w, "ButtonCat");
            Clica(w, "CopButton");
            Clica(w, "ButtonOk");
        },
        {[&](QWidget* seletor) {
            for (const char* parte : caso.partes)
                Clica(seletor, parte);
            for (const char* celula : {"Panel4", "Panel11"})
                Clica(seletor, celula);
            Clica(seletor, "OkButton");
        }});
    EXPECT_EQ(Diferencas(esperado, imagem), std::vector<int>{});
}

// The day preset copies the four day areas and FlagsRamal. The night preset copies the night ones.
// Toggling from the day preset down to CheckBox6 alone copies only the night routes. Unchecking
// all five preset boxes copies nothing.
INSTANTIATE_TEST_SUITE_P(Casos, CategoriaCopia, ::testing::Values(
    CasoCopia{"DiaEGerais", false, {}, {"AcessoDiurno", "RotasDiurnas", "FacilidadesDiurnas", "SubRotaDiurna", "FlagsRamal"}},
    CasoCopia{"NoiteEGerais", true, {}, {"AcessoNoturno", "RotasNoturnas", "FacilidadesNoturnas", "SubRotaNoturna", "FlagsRamal"}},
    CasoCopia{"SoAcesso2DeNoite", false, {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox6", "CheckBox9"},
              {"RotasNoturnas"}},
    CasoCopia{"NadaEscolhido", false, {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox9"}, {}}),
    PrintedName{});

// The picker is opened once from each page and cancelled each time, so only its preset is read.
TEST(CategoriaCopia, SeletorPreparaAsPartesDaPaginaMostrada)
{
    Imagem imagem = ImagemCategorias();
    std::vector<bool> dia, noite;
    const auto le = [](QWidget* s, std::vector<bool>& marcadas) {
        for (const char* caixa : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6",
                                  "CheckBox7", "CheckBox8", "CheckBox9"})
            marcadas.push_back(Marcada(s, caixa));
    };
    AbreRamais(
        &CategoriaDosRamais, imagem, nullptr,
        [&](QWidget* w) {
            Clica(w, "CopButton");
            Clica(w, "ButtonCat");
            Clica(w, "CopButton");
        },
        {[&](QWidget* s) { le(s, dia); Clica(s, "CancButton"); }, [&](QWidget* s) { le(s, noite); Clica(s, "CancButton"); }});
    // Day checks boxes 1 to 4 and night checks 5 to 8. CheckBox9 is checked on both, matching
    // FlagsRamal, which the copy case lists for both periods.
    EXPECT_EQ(dia, (std::vector<bool>{true, true, true, true, false, false, false, false, true}));
    EXPECT_EQ(noite, (std::vector<bool>{false, false, false, false, true, true, true, true, true}));
}

// Navigation case: renumbered positions, the start text, the steps taken, and the text that must
// show at the end.
struct CasoNavegacao {
    const char* caso;
    std::vector<std::pair<int, std::uint16_t>> plano; // positions renumbered
    const char* inicio;
    // A step beginning with '=' types the rest into MaskEdit1. Any other step is the name of a
    // button to click.
    std::vector<const char*> passos; // buttons clicked, or "=nn" typed
    const char* mostrado;
};

void PrintTo(const CasoNavegacao& caso, std::ostream* os)
{
    *os << caso.caso;
}

class CategoriaNavegacao : public ::testing::TestWithParam<CasoNavegacao> {};

TEST_P(CategoriaNavegacao, PulaOsNumerosEspeciaisEParaSempre)
{
    const CasoNavegacao& caso = GetParam();
    Imagem imagem = ImagemCategorias();
    for (const auto& [posicao, palavra] : caso.plano)
        Numera(imagem, posicao, palavra);
    AbreRamais(&CategoriaDosRamais, imagem, caso.inicio, [&](QWidget* w) {
        for (const char* passo : caso.passos) {
            if (passo[0] == '=')
                Digita(w, "MaskEdit1", QString::fromLatin1(passo + 1));
            else
                Clica(w, passo);
        }
        EXPECT_EQ(Texto(w, "MaskEdit1"), caso.mostrado);
    });
}

// These are the words the cases write with Numera to show "68", "81" and "83".
constexpr std::uint16_t k68 = 0xFAFF, k81 = 0xF1FF, k83 = 0xF3FF;

// "68" at position 8 is skipped both ways between "26" and "28". With 11 and 12 special, the last
// position shown is "29". With 1 and 2 special, the first shown is "22". When every position is
// special, navigation stops at the first one.
INSTANTIATE_TEST_SUITE_P(Casos, CategoriaNavegacao, ::testing::Values(
    CasoNavegacao{"ProximoPulaOBuscaPessoa", {{8, k68}}, "26", {"SpeedButton3"}, "28"},
    CasoNavegacao{"AnteriorPulaOBuscaPessoa", {{8, k68}}, "28", {"SpeedButton2"}, "26"},
    CasoNavegacao{"UltimoVoltaDosPorteiros", {{11, k81}, {12, k83}}, nullptr, {"SpeedButton4"}, "29"},
    CasoNavegacao{"PrimeiroPassaDosEspeciais", {{1, k68}, {2, k81}}, "24", {"SpeedButton1"}, "22"},
    CasoNavegacao{"InicioNumEspecial", {{11, k81}}, "81", {}, "21"},
    // Typing "8" shows the first position (no extension is "8"); from there
    // "83" steps on forward.
    CasoNavegacao{"DigitadoEspecialSegueAoProximo", {{5, k83}}, "23", {"=83"}, "21"},
    CasoNavegacao{"TudoEspecialParaNaPrimeira",
                  {{1, k81}, {2, k81}, {3, k81}, {4, k81}, {5, k81}, {6, k81}, {7, k81}, {8, k81}, {9, k81},
                   {10, k81}, {11, k81}, {12, k81}},
                  nullptr, {"SpeedButton4", "SpeedButton1"}, "81"}), PrintedName{});

} // namespace

namespace {

// A picker cell's caption and enabled state, compared as one value so that the whole row is
// checked in a single expectation.
struct CelulaVista {
    QString legenda;
    bool habilitada;
    bool operator==(const CelulaVista&) const = default;
};

void PrintTo(const CelulaVista& celula, std::ostream* os)
{
    *os << celula.legenda.toStdString() << (celula.habilitada ? "" : " (disabled)");
}

// Reads cells Panel1 to Panel12 in order, so the result follows the picker's own cell order.
std::vector<CelulaVista> Celulas(QWidget* seletor)
{
    std::vector<CelulaVista> celulas;
    for (int k = 1; k <= 12; ++k) {
        auto* celula = Find<TPanel>(seletor, ("Panel" + std::to_string(k)).c_str());
        celulas.push_back({celula->Caption(), celula->isEnabled()});
    }
    return celulas;
}

// The cells follow the numbers' order; "81" to "84" and "87" are "*****",
// never chosen, not even by a click or by inverting; a pressed cell is teal
// and sunk.
TEST(CategoriaSeletor, CelulasPelaOrdemDosNumerosSemOsEspeciais)
{
    // "35", "84", "87" and "210" mixed among the default numbers test both the order and the
    // special cells.
    Imagem imagem = ImagemCategorias();
    Numera(imagem, 1, "35");
    Numera(imagem, 3, 0xF4FF); // "84"
    Numera(imagem, 5, 0xFCFF); // "87"
    Numera(imagem, 9, "210");
    Imagem esperado = imagem;
    // The day page's preset copies four day areas and FlagsRamal to each position except 3 and 5,
    // which show "84" and "87" and are never chosen.
    for (int p : {1, 2, 4, 6, 7, 8, 9, 10, 11, 12})
        for (const char* area : {"AcessoDiurno", "RotasDiurnas", "FacilidadesDiurnas", "SubRotaDiurna", "FlagsRamal"})
            esperado[Cat(area, p)] = imagem[Cat(area, 2)];
    std::vector<CelulaVista> vistas;
    AbreRamais(
        &CategoriaDosRamais, imagem, "21",
        [&](QWidget* w) {
            Clica(w, "CopButton");
            Clica(w, "ButtonOk");
        },
        {[&](QWidget* s) {
            vistas = Celulas(s);
            ConfereCelulaEspecial(s, "Panel10", "Panel1");
            auto* celula = Find<TPanel>(s, "Panel2");
            // A first click presses the cell (teal, lowered), and a second click releases it
            // (button face, raised).
            Clica(s, "Panel2");
            EXPECT_EQ(celula->Color(), clTeal);
            EXPECT_EQ(celula->BevelOuter(), bvLowered);
            Clica(s, "Panel2");
            EXPECT_EQ(celula->Color(), clBtnFace);
            EXPECT_EQ(celula->BevelOuter(), bvRaised);
            // Selecting all still leaves out the special cells, as the expected bytes show.
            Clica(s, "SelButton");
            Clica(s, "OkButton");
        }});
    // Cells are in numeric order: "35" follows "31", the two "*****" cells take the places of "84"
    // and "87", and "210" comes last.
    EXPECT_EQ(vistas, (std::vector<CelulaVista>{{"21", true}, {"23", true}, {"25", true}, {"26", true},
                                                {"27", true}, {"29", true}, {"30", true}, {"31", true},
                                                {"35", true}, {"*****", false}, {"*****", false}, {"210", true}}));
    EXPECT_EQ(Diferencas(esperado, imagem), std::vector<int>{});
}

} // namespace
