// Exchange password: three digits, each stored as its value (0 as 10); an
// empty field keeps the stored password; only digits get in.
#include "modules/entradas.h"
#include "platform/controls.h"
#include "tests/modules/imagemteste.h"
#include "tests/modules/janelas.h"
#include "tests/support/casenames.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// One parameter row: the keys typed into the Senha field and the bytes expected at image offsets
// 3830 and 3831 after Ok. A negative byte3830 means the whole image must come out unchanged, and
// byte3831 is then not read.
struct CasoSenha {
    const char* digitado;
    int byte3830; // -1: the stored byte stays
    int byte3831;
};

// Gives gtest a readable name for each case; an empty digitado prints as "nada" rather than as
// nothing.
void PrintTo(const CasoSenha& caso, std::ostream* os)
{
    *os << "digitado " << (*caso.digitado ? caso.digitado : "nada");
}

class Senha : public ::testing::TestWithParam<CasoSenha> {};

TEST_P(Senha, OkGravaTresDigitosOuNadaComOCampoVazio)
{
    // esperado starts as a copy of the image, so any change outside the two password bytes shows
    // up in the final comparison.
    auto imagem = ImagemDeTeste();
    auto esperado = imagem;
    if (GetParam().byte3830 >= 0) {
        esperado[3830] = static_cast<std::uint8_t>(GetParam().byte3830);
        esperado[3831] = static_cast<std::uint8_t>(GetParam().byte3831);
    }
    AbreEntrada(&SenhaGeral, imagem, [&](TForm* w) {
        auto* senha = Find<TEdit>(w, "Senha");
        EXPECT_EQ(senha->Text(), "");
        // Each character goes in as a key event whose Qt key code is Key_0 plus the digit's offset
        // from '0'; every case here types only digits.
        for (QChar c : QString::fromLatin1(GetParam().digitado))
            Tecla(senha, Qt::Key_0 + (c.unicode() - '0'), QString(c));
        Click(w, "OkButton");
        // Passes if the window is hidden or has a modal result other than mrNone.
        EXPECT_FALSE(w->isVisible() && w->ModalResult() == mrNone) << "Ok must close the window";
    });
    // Diferencas yields the offsets at which the two images differ; an empty list means the image
    // equals esperado exactly.
    EXPECT_EQ(Diferencas(esperado, imagem), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Casos, Senha, ::testing::Values(
    CasoSenha{"105", 0x21, 0xA5},
    CasoSenha{"000", 0x2A, 0xAA},
    CasoSenha{"987", 0x29, 0x87},
    CasoSenha{"", -1, -1},
    CasoSenha{"1234", 0x21, 0x23}), // the fourth digit does not get in
    PrintedName{});

// Two digits are refused: one error box appears, the window stays open with the cursor back in
// Senha, and nothing is written.
TEST(SenhaRecusas, DoisDigitosMantemAJanelaAbertaComOFocoNaSenha)
{
    auto imagem = ImagemDeTeste();
    const auto antes = imagem;
    // Collects the message-box calls made while the window is open, so their text, flags and
    // caption can be checked below.
    ScriptedBoxes boxes;
    AbreEntrada(&SenhaGeral, imagem, [&](TForm* w) {
        auto* senha = Find<TEdit>(w, "Senha");
        Tecla(senha, Qt::Key_4, "4");
        Tecla(senha, Qt::Key_2, "2");
        Click(w, "OkButton");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Focado(w), "Senha");
    });
    EXPECT_EQ(boxes.Texts(), QStringList{"A senha deve possuir 3 dígitos."});
    EXPECT_EQ(boxes.calls[0].flags, 16);
    EXPECT_EQ(boxes.calls[0].caption, "Erro");
    EXPECT_EQ(Diferencas(antes, imagem), std::vector<int>{});
}

TEST(SenhaRecusas, LetraDigitadaOuColadaNaoEntra)
{
    auto imagem = ImagemDeTeste();
    auto esperado = imagem;
    // The bytes expected for "456": the 4 and 5 kept from the paste plus the 6 typed afterwards.
    esperado[3830] = 0x24;
    esperado[3831] = 0x56;
    ScriptedBoxes boxes;
    AbreEntrada(&SenhaGeral, imagem, [&](TForm* w) {
        auto* senha = Find<TEdit>(w, "Senha");
        // A typed letter is refused with a message; the field stays empty and keeps the focus.
        Tecla(senha, Qt::Key_A, "a");
        EXPECT_EQ(senha->Text(), "");
        EXPECT_EQ(Focado(w), "Senha");
        QGuiApplication::clipboard()->setText("4x5");
        // A Ctrl+V key press carrying the control character that Ctrl+V produces. Pasting "4x5"
        // keeps only the digits "45" and raises the message a second time.
        QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
        QCoreApplication::sendEvent(senha, &colar);
        EXPECT_EQ(senha->Text(), "45");
        Tecla(senha, Qt::Key_6, "6");
        Click(w, "OkButton");
    });
    // Two identical messages: one for the typed "a" and one for the "x" in the paste.
    EXPECT_EQ(boxes.Texts(), (QStringList{"Somente números são permitdos.", "Somente números são permitdos."}));
    EXPECT_EQ(Diferencas(esperado, imagem), std::vector<int>{});
}

TEST(SenhaRecusas, EscNaSenhaFechaSemMensagem)
{
    auto imagem = ImagemDeTeste();
    const auto antes = imagem;
    ScriptedBoxes boxes;
    AbreEntrada(&SenhaGeral, imagem, [&](TForm* w) {
        auto* senha = Find<TEdit>(w, "Senha");
        Tecla(senha, Qt::Key_1, "1");
        // Esc in the field closes the window. processEvents lets the close take effect before
        // visibility is checked.
        Tecla(senha, Qt::Key_Escape, "\x1b");
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    });
    // No message appears and the image is untouched, so the typed "1" is dropped.
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(Diferencas(antes, imagem), std::vector<int>{});
}

// The typed password shows as "#", whatever the style's own character.
TEST(SenhaTela, DigitosAparecemComoCerquilha)
{
    // The output directory must exist before the screenshot can be saved into it.
    ASSERT_TRUE(QDir().mkpath(TRIVANTO_TEST_OUT));
    const QString arquivo = QStringLiteral(TRIVANTO_TEST_OUT "/senha_geral.png");
    auto imagem = ImagemDeTeste();
    AbreEntrada(&SenhaGeral, imagem, [&](TForm* w) {
        auto* senha = Find<TEdit>(w, "Senha");
        input::Type(QStringLiteral("123"), senha);
        EXPECT_EQ(senha->Text(), "123");
        // Text() holds the real digits while displayText() shows the echo character, so the two
        // differ.
        EXPECT_EQ(senha->displayText(), "###");
        // The screenshot is kept as an artifact; only the success of the save is checked.
        EXPECT_TRUE(w->grab().save(arquivo)) << arquivo.toStdString();
    });
}

} // namespace
