// Pictures of each window over the template image, to look at, in a folder
// of the font set they are drawn with.
#include "tests/modules/entradasteste.h"
#include "tests/modules/imagemteste.h"
#include "tests/modules/janelas.h"
#include "tests/modules/ramaisteste.h"
#include "tests/support/testfonts.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The font set's folder; at another screen scale than 96 dpi, a folder of
// that scale in it ("120dpi").
QString Pasta()
{
    const QString pasta = QStringLiteral(TRIVANTO_TEST_OUT "/") + QString::fromStdString(TestFontSet());
    const int dpi = qRound(96 * qApp->devicePixelRatio());
    return dpi == 96 ? pasta : pasta + QStringLiteral("/%1dpi").arg(dpi);
}

TEST(Capturas, CadaJanelaSobreOModelo)
{
    ASSERT_TRUE(QDir().mkpath(Pasta()));
    for (const EntradaNomeada& entrada : kEntradasDaBiblioteca) {
        auto imagem = ImagemDoModelo();
        const QString arquivo = Pasta() + QStringLiteral("/modulo_%1.png").arg(entrada.nome);
        AbreEntrada(entrada.abre, imagem, [&](TForm* w) {
            EXPECT_TRUE(w->grab().save(arquivo)) << arquivo.toStdString();
        });
        EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    }
}

// The copy pickers, as their windows open them (a cell chosen).
TEST(Capturas, SeletoresDeCopia)
{
    ASSERT_TRUE(QDir().mkpath(Pasta()));
    struct Seletor {
        const char* entrada;
        TEntradaModulo abre;
        const char* botaoCopia;
    };
    for (const Seletor& seletor : {Seletor{"CategoriaDosRamais", &CategoriaDosRamais, "CopButton"},
                                   Seletor{"ProgramacaoIndividual", &ProgramacaoIndividual, "Button2"}}) {
        auto imagem = ImagemDoModelo();
        const QString arquivo = Pasta() + QStringLiteral("/modulo_%1_copia.png").arg(seletor.entrada);
        AbreRamais(
            seletor.abre, imagem, nullptr, [&](QWidget* w) { Clica(w, seletor.botaoCopia); },
            {[&](QWidget* s) {
                Clica(s, "Panel3");
                EXPECT_TRUE(s->grab().save(arquivo)) << arquivo.toStdString();
                Clica(s, "CancButton");
            }});
        EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    }
}

// Message boxes speak Portuguese: the question before a "Padrão" shows "Sim"
// and "Não" and "Cancelar".
TEST(Capturas, CaixaDeMensagemEmPortugues)
{
    ASSERT_TRUE(QDir().mkpath(Pasta()));
    const QString arquivo = Pasta() + QStringLiteral("/caixa_mensagem.png");
    auto imagem = ImagemDoModelo();
    ScriptedBoxes boxes({IDNO});
    boxes.look = [&](QWidget* caixa) { EXPECT_TRUE(caixa->grab().save(arquivo)) << arquivo.toStdString(); };
    AbreEntrada(&PlanoDeNumeracao, imagem, [&](TForm* w) { Click(w, "PadButton"); });
    ASSERT_EQ(boxes.buttons.size(), 1u);
    EXPECT_EQ(boxes.buttons[0], (QStringList{"&Sim", "&Não", "Cancelar"}));
    EXPECT_TRUE(QFile::exists(arquivo));
}

} // namespace
