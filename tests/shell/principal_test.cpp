// The main window at start: its captions, menus, buttons and image, the
// program entry's order, the missing template, the login at its first
// activation, the screenshot.
#include "image/layout.h"
#include "image/registro.h"
#include "link/formcomun.h"
#include "platform/application.h"
#include "shell/formconfsys.h"
#include "shell/inicio.h"
#include "tests/shell/principal_fixture.h"
#include "tests/support/scripted.h"
#include "tests/support/unprivileged.h"
#include "users/arquivousuarios.h"
#include "users/senhausdlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

// One expected menu entry: its caption and the help context its action should carry.
struct EntradaEsperada {
    const char* legenda; // "-" is a separator line
    int ajuda;
};

// Checks the count first, with ASSERT, so the indexing below stays in range. A separator is
// checked only with isSeparator(), so its help context in the table is never compared.
void EsperaMenu(QMenu* menu, const std::vector<EntradaEsperada>& esperado)
{
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> acoes = menu->actions();
    // ASSERT inside this void helper leaves only the helper. The calling test goes on, and its
    // failure is still recorded.
    ASSERT_EQ(acoes.size(), static_cast<qsizetype>(esperado.size())) << menu->title().toStdString();
    for (size_t k = 0; k < esperado.size(); ++k) {
        QAction* acao = acoes[static_cast<qsizetype>(k)];
        // Compared as std::string because legenda is a const char*. Comparing the pointers would
        // compare addresses, not text.
        if (std::string(esperado[k].legenda) == "-") {
            EXPECT_TRUE(acao->isSeparator()) << k;
            continue;
        }
        EXPECT_EQ(acao->text(), QString::fromUtf8(esperado[k].legenda));
        // The context is read from the dynamic "HelpContext" property. An action with no such
        // property gives an invalid QVariant, whose toInt() is 0, so the 0 entries also match
        // actions that carry no context.
        EXPECT_EQ(acao->property("HelpContext").toInt(), esperado[k].ajuda) << esperado[k].legenda;
    }
}

// Captions of the commands that do not depend on the item flags.
const char* const kSempreHabilitados[][2] = {
    {"&Arquivo", "&Ler arquivo"},
    {"&Arquivo", "&Novo arquivo"},
    {"&Arquivo", "Salvar arquivo &como"},
    {"&Arquivo", "&Usuários do programa"},
    {"&Arquivo", "Sai&r do programa"},
    {"&Comunicação", "&Configuração"},
    {"&Comunicação", "R&eceber programações"},
    {"&Comunicação", "&Transmitir programações"},
    {"A&juda", "&Conteúdo"},
    {"A&juda", "&Sobre"},
};

} // namespace

TEST_F(JanelaPrincipalTest, ProgramEntrySetsTitleAndHelpFileAfterCreatingItsWindows)
{
    TJanelasPrograma janelas;
    // Creating the windows must fill the program's global window pointers, and the checks below
    // compare each of them with the object janelas now owns.
    ASSERT_TRUE(CriaJanelasPrograma(janelas));
    EXPECT_EQ(Application->Title, QString::fromUtf8("Sorvadine S/A - Programação de micro PABX Trivanto I"));
    EXPECT_EQ(Application->HelpFile, "Trivanto.hlp");
    EXPECT_EQ(FormConfSys, janelas.configuracao.get());
    EXPECT_EQ(SenhaUsDlg, janelas.senha.get());
    EXPECT_EQ(FormPrinc, janelas.principal.get());
    EXPECT_EQ(FormComun, janelas.transferencia.get());
    // The transfer window and the communication window are one object reached through two globals.
    EXPECT_EQ(FormTransferencia, FormComun);
    // The help file name is checked twice. Right after creation it is "Trivanto.hlp". Once the
    // main window is shown and its events have run, it is "TRIVANTO.HLP", so showing the window
    // replaces it.
    DiretorioPrograma = pasta.path();
    janelas.principal->Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Application->HelpFile, "TRIVANTO.HLP");
}

TEST_F(JanelaPrincipalTest, StartsWithTheTemplateAndEveryFlagDependentCommandDisabled)
{
    UsaEntradasFalsas(); // every entry present: only the flags decide
    TFormPrinc& j = Abre();

    EXPECT_EQ(j.Caption(), "Programador Trivanto I e Ferinox 1.6 (Out/02)");
    EXPECT_EQ(j.size(), QSize(648, 460));
    EXPECT_TRUE(j.isVisible());
    // Extension p is captioned p + 19, so p = 1 gives "20" and p = 12 gives "31". The image must
    // hold the same number as a plan word at that extension's offset, and an empty name (first
    // byte 0).
    for (int p = 1; p <= 12; ++p) {
        QToolButton* botao = j.findChild<QToolButton*>(QStringLiteral("BotaoRamal%1").arg(p));
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(botao->text(), QString::number(p + 19));
        EXPECT_FALSE(botao->isEnabled()) << p;
        EXPECT_EQ(LeU16(Imagem + OffsetPalavraRamal(p)), TextoParaPalavraRamal(std::to_string(p + 19)));
        EXPECT_EQ(Imagem[OffsetNomeRamal(p)], 0);
    }
    // The four trunk buttons read "01" to "04". They start disabled, like the extension buttons.
    for (int v = 1; v <= 4; ++v) {
        QToolButton* botao = j.findChild<QToolButton*>(QStringLiteral("BotaoVia%1").arg(v));
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(botao->text(), QStringLiteral("0%1").arg(v));
        EXPECT_FALSE(botao->isEnabled());
    }
    EXPECT_FALSE(ImagemAlterada);
    EXPECT_TRUE(SemProgramacao);
    EXPECT_EQ(ByteEstado, 6);
    EXPECT_TRUE(ArquivoAtual.isEmpty());
    EXPECT_TRUE(j.PainelArquivo->text().isEmpty());

    // Saving is off both in the menu and on the tool bar while ArquivoAtual is empty.
    EXPECT_FALSE(AcaoMenu(j, {"&Arquivo", "&Salvar arquivo"})->isEnabled());
    EXPECT_FALSE(BotaoFerramenta(j, "Salvar")->isEnabled());
    EXPECT_FALSE(AcaoMenu(j, {" &Relatórios"})->isEnabled());
    // Each pair is a menu heading and a command under it. These stay enabled even though every
    // item flag is clear.
    for (const auto& [cabecalho, legenda] : kSempreHabilitados)
        EXPECT_TRUE(AcaoMenu(j, {QString::fromUtf8(cabecalho), QString::fromUtf8(legenda)})->isEnabled()) << legenda;
    // Only entries with their own submenu are walked, which skips separators. Every command inside
    // those submenus must be disabled.
    for (QAction* sub : AcaoMenu(j, {QString::fromUtf8("&Programações")})->menu()->actions()) {
        if (!sub->menu())
            continue;
        for (QAction* acao : sub->menu()->actions())
            EXPECT_FALSE(acao->isEnabled()) << acao->text().toStdString();
    }
    // The pop-up menu's commands are all disabled at start as well.
    for (QAction* acao : j.PopupMenu1->actions())
        EXPECT_FALSE(acao->isEnabled()) << acao->text().toStdString();
}

TEST_F(JanelaPrincipalTest, MenusAndToolBarCarryTheirCaptionsHintsAndHelpContexts)
{
    TFormPrinc& j = Abre();
    std::vector<QString> cabecalhos;
    for (QAction* acao : j.MainMenu1->actions()) {
        cabecalhos.push_back(acao->text());
        // Every menu bar heading carries help context 4100.
        EXPECT_EQ(acao->property("HelpContext").toInt(), 4100);
    }
    EXPECT_EQ(cabecalhos, (std::vector<QString>{"&Arquivo", QString::fromUtf8("&Comunicação"),
                                                 QString::fromUtf8("&Programações"),
                                                 QString::fromUtf8(" &Relatórios"), "A&juda"}));
    EXPECT_EQ(AcaoMenu(j, {" &Relatórios"})->menu(), nullptr); // a command of the menu bar itself

    // Two commands, "&Novo arquivo" and "Salvar arquivo &como", expect context 0. That means
    // either no context or a zero one.
    EsperaMenu(AcaoMenu(j, {"&Arquivo"})->menu(), {{"&Ler arquivo", 4100},
                                                   {"&Novo arquivo", 0},
                                                   {"&Salvar arquivo", 4600},
                                                   {"Salvar arquivo &como", 0},
                                                   {"&Usuários do programa", 4900},
                                                   {"-", 0},
                                                   {"Sai&r do programa", 4100}});
    EsperaMenu(AcaoMenu(j, {"&Comunicação"})->menu(), {{"&Configuração", 4200},
                                                       {"-", 0},
                                                       {"R&eceber programações", 4400},
                                                       {"&Transmitir programações", 4700}});
    EsperaMenu(AcaoMenu(j, {"&Programações"})->menu(), {{"Programações &básicas do PABX", 4500},
                                                        {"-", 0},
                                                        {"Programações de &ramal", 4500},
                                                        {"-", 0},
                                                        {"Programações gerais do &PABX", 4500}});
    EsperaMenu(AcaoMenu(j, {"A&juda"})->menu(), {{"&Conteúdo", 4100}, {"&Sobre", 4100}});

    // Pairs of tool bar text and tool tip, in the tool bar's order from its first action to its
    // last.
    const std::pair<const char*, const char*> kBotoes[] = {
        {"Sair", "Sair do programador"},
        {"Novo", "Novo arquivo de programações"},
        {"Abrir", "Ler programações de arquivo"},
        {"Salvar", "Salvar arquivo de programações"},
        {"Configurar", "Configuração da comunicação"},
        {"Receber", "Receber programações"},
        {"Transmitir", "Transmitir programções"},
        {"Usuários", "Cadastro de usuários"},
    };
    const QList<QAction*> botoes = j.ToolBar1->actions();
    ASSERT_EQ(botoes.size(), static_cast<qsizetype>(std::size(kBotoes)));
    for (size_t k = 0; k < std::size(kBotoes); ++k) {
        EXPECT_EQ(botoes[static_cast<qsizetype>(k)]->text(), QString::fromUtf8(kBotoes[k].first));
        EXPECT_EQ(botoes[static_cast<qsizetype>(k)]->toolTip(), QString::fromUtf8(kBotoes[k].second));
    }
}

TEST_F(JanelaPrincipalTest, MissingTemplateIsReportedAndStartGoesOn)
{
    // The fixture's folder loses its template before the window opens, so the start finds no file
    // to load.
    QFile::remove(pasta.filePath("PADRAO.PBX"));
    ScriptedBoxes boxes;
    TFormPrinc& j = Abre();
    // Exactly one message box is expected, and the start goes on after it.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, QString::fromUtf8("Arquivo não encontrado."));
    EXPECT_EQ(boxes.calls[0].caption, QString::fromUtf8("Informação"));
    EXPECT_TRUE(j.isVisible());
    ASSERT_NE(Imagem, nullptr);
    // The first and last extension buttons still read "20" and "31", so the numbering plan is in
    // the image without a template.
    EXPECT_EQ(j.BotoesRamais[0]->text(), "20");
    EXPECT_EQ(j.BotoesRamais[11]->text(), "31");
    // Without a template the image is still defined: zeros, but for the plan.
    EXPECT_TRUE(std::all_of(Imagem, Imagem + OffsetPalavraRamal(1), [](std::uint8_t b) { return b == 0; }));
    EXPECT_FALSE(ImagemAlterada);
    // The folder is empty afterwards: the start does not write a template in place of the missing
    // one.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{}); // nothing written
}

TEST_F(JanelaPrincipalTest, ExtensionButtonsFollowTheNumberingPlan)
{
    struct Linha {
        std::uint16_t palavra;
        const char* legenda;
        bool habilitado;
    };
    // Each row is the plan word written for one extension, and the caption and enabled state its
    // button must then show. For example, 0x00BB leaves the button blank and disabled, and 0x0045
    // gives "45" but disabled.
    const Linha kLinhas[] = {
        {0x002A, "20", true}, {0x1023, "231", true}, {0x0071, "31", true},  {0xFAFF, "68", false},
        {0xFCFF, "87", false}, {0xF1FF, "81", false}, {0x00BB, "", false}, {0x0045, "45", false},
    };
    TFormPrinc& j = Abre();
    // The fake entries are put in place after Abre(), so the start itself ran without them. Only
    // the AtualizaMenus calls below see them.
    UsaEntradasFalsas();
    // Items are numbered from 1, hence the - 1 when indexing the flags.
    ItensDisponiveis[ipCategoriaRamais - 1] = 1;
    for (size_t k = 0; k < std::size(kLinhas); ++k)
        GravaU16(Imagem + OffsetPalavraRamal(static_cast<int>(k) + 1), kLinhas[k].palavra);
    j.AtualizaMenus();
    for (size_t k = 0; k < std::size(kLinhas); ++k) {
        EXPECT_EQ(j.BotoesRamais[k]->text(), kLinhas[k].legenda) << k;
        EXPECT_EQ(j.BotoesRamais[k]->isEnabled(), kLinhas[k].habilitado) << kLinhas[k].legenda;
    }
    for (QToolButton* via : j.BotoesVias)
        EXPECT_FALSE(via->isEnabled()); // item 4 not available

    // The flags are swapped: the extensions go off and the trunks come on. Each flag drives only
    // its own group of buttons.
    ItensDisponiveis[ipCategoriaRamais - 1] = 0;
    ItensDisponiveis[ipConfiguracaoVias - 1] = 1;
    j.AtualizaMenus();
    EXPECT_FALSE(j.BotoesRamais[0]->isEnabled());
    for (QToolButton* via : j.BotoesVias)
        EXPECT_TRUE(via->isEnabled());
}

// A cancelled login ends the program, and the login runs only once.
class LoginTest : public JanelaPrincipalTest {
protected:
    // One user is registered before each test, so opening the window asks for a password.
    void SetUp() override
    {
        JanelaPrincipalTest::SetUp();
        RegistraUmUsuario();
    }
};

TEST_F(LoginTest, CancelledLoginClosesTheProgramWithoutAsking)
{
    ModalScript modal; // the password dialog is cancelled
    ScriptedBoxes boxes;
    TFormPrinc& j = Abre();
    QCoreApplication::processEvents();
    EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("Senha do usuário")});
    EXPECT_FALSE(j.isVisible());
    // After the cancel the image is released and Imagem is null again.
    EXPECT_EQ(Imagem, nullptr);
    // No box is shown: the program closes without a confirmation.
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(LoginTest, LoginRunsOnceThoughTheWindowIsActivatedAgain)
{
    ModalScript modal;
    // The steps run in order on each modal dialog. The first fills the password dialog and clicks
    // Button2. The second clicks OK on the About box.
    modal.Then([](QWidget* w) {
        Find<QLineEdit>(w, "Password")->setText("abc");
        Click(w, "Button2");
    });
    modal.Then([](QWidget* w) { Click(w, "OKButton"); });
    TFormPrinc& j = Abre();
    AcaoMenu(j, {"A&juda", "&Sobre"})->trigger(); // closing it activates the main window again
    QCoreApplication::processEvents();
    // The password dialog appears once, then the About box, whose caption ends in a space.
    // Activating the window again does not ask for the password again.
    EXPECT_EQ(modal.shown, (std::vector<QString>{QString::fromUtf8("Senha do usuário"), "Sobre "}));
    EXPECT_TRUE(j.isVisible());
}

// A FIFO in place of the users file: the start says so and asks for a
// password at once, instead of waiting for ever with no window.
TEST_F(JanelaPrincipalTest, AFifoAsTheUsersFileIsSaidAndTheLoginFollows)
{
    // The program folder is set before the FIFO is made, so CaminhoArquivoUsuarios() names a path
    // inside the fixture's folder.
    DiretorioPrograma = pasta.path();
    ASSERT_EQ(mkfifo(QFile::encodeName(CaminhoArquivoUsuarios()).constData(), 0600), 0);
    // The scripts, the window and the checks are all made inside the lambda given to RunInChild.
    RunInChild([this] {
        ModalScript modal; // the password dialog is cancelled
        ScriptedBoxes boxes;
        TFormPrinc& j = Abre();
        QCoreApplication::processEvents();
        // Exactly one message is expected, and the path in it uses the platform's native
        // separators.
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Não foi possível ler o arquivo de usuários %1 (não é um arquivo).")
                                                 .arg(QDir::toNativeSeparators(CaminhoArquivoUsuarios()))});
        EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("Senha do usuário")});
        EXPECT_FALSE(j.isVisible());
    });
}

TEST_F(JanelaPrincipalTest, ScreenshotOfTheMainWindow)
{
    TFormPrinc& j = Abre();
    // A file name is shown in the panel so that the picture includes it.
    j.MostraArquivo(QStringLiteral("/home/instalador/cliente.PBX"));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(TRIVANTO_TEST_OUT)));
    const QString arquivo = QStringLiteral(TRIVANTO_TEST_OUT "/janela_principal.png");
    ASSERT_TRUE(j.grab().save(arquivo));
    // The saved PNG must not be empty.
    EXPECT_GT(QFileInfo(arquivo).size(), 0);
}

TEST(DiretorioPrograma, LosesOneTrailingSeparatorOnly)
{
    // Only one separator is removed: "//" keeps one, and "/" becomes the empty string.
    const std::pair<const char*, const char*> kCasos[] = {
        {"/opt/trivanto", "/opt/trivanto"},
        {"/opt/trivanto/", "/opt/trivanto"},
        {"/opt/trivanto//", "/opt/trivanto/"},
        {"/", ""},
    };
    for (const auto& [diretorio, esperado] : kCasos)
        EXPECT_EQ(DiretorioSemSeparadorFinal(QString::fromLatin1(diretorio)), QString::fromLatin1(esperado));
}
