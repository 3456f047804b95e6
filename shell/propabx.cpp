/*
 * The main window. It builds the menu bar, a tool bar, a panel of trunk and extension buttons and
 * a status bar that shows the current file, all from constant tables. Every action runs its
 * handler through Application->Guard. The editing commands call library entries on the shared
 * image and mark the command's item as altered. After each command AtualizaMenus works out what is
 * enabled from the item flags and from which library entries are available. The window also owns
 * the image: FormShow allocates it and fills it from the template, and closing or destroying the
 * window frees it.
 */
#include "shell/propabx.h"

#include "image/layout.h"
#include "image/padrao.h"
#include "image/registro.h"
#include "link/formcomun.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/formatting.h"
#include "platform/help.h"
#include "shell/aboutbox.h"
#include "shell/arquivos.h"
#include "shell/biblioteca.h"
#include "shell/formconfsys.h"
#include "shell/instancia.h"
#include "state/configuracao.h"
#include "state/registro.h"
#include "users/acesso.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

// Set by each window's constructor; the destructor clears it only while it still points at that
// window.
TFormPrinc* FormPrinc = nullptr;
// Both stay null until assigned elsewhere; while null, receiving and transmitting do nothing and
// the reports entry stays disabled.
TForm* FormTransferencia = nullptr;
void (*MostraRelatorios)() = nullptr;

// Values index the submenus array in CriaMenus, 0 to 2, in the order of kSubmenus.
enum TSubmenu { smBasicas, smRamal, smGerais };

// An editing command: its captions, where it lies, its help context, the
// access level it asks (0 none), the library entry it calls and the item
// that enables it and that it marks.
struct TComandoEdicao {
    const char* legenda;
    TSubmenu submenu;
    const char* legendaPopup; // null: not in the popup menu
    int ajuda;
    // 0 skips the access check; any other level must pass TemAcesso.
    int nivel;
    TEntradaBiblioteca entrada;
    TItemProgramacao item;
    // 0 means none, since ComandoHabilitado tests it before use.
    int itemAlternativo = 0; // another item that also enables the command
    // Checked again on click. Senhas is enabled by ipItem22 alone, but while ipSenhaGeral is
    // unavailable a click only refreshes the menus.
    bool exigeItem = false;  // runs only while its own item is available
};

namespace {

// Also the caption that FormCreate passes to the instance guard, so changing it changes the lock
// and socket names.
const char* const kLegendaJanela = "Programador Trivanto I e Ferinox 1.6 (Out/02)";
constexpr int kAjudaMenu = 4100;
constexpr int kAjudaSubmenu = 4500;

// Table order gives the order inside each submenu and in the popup menu. Noturno automático and
// Atuação externa share ipServicosAutomaticos, so they are enabled together and mark the same
// item.
const TComandoEdicao kComandosEdicao[] = {
    {"&Senhas", smBasicas, "&Senhas", 1500, 1, ebSenhaGeral, ipSenhaGeral, ipItem22, true},
    {"Configuração das &vias", smBasicas, nullptr, 300, 1, ebConfiguracaoDasVias, ipConfiguracaoVias},
    {"&Plano de numeração", smBasicas, nullptr, 500, 1, ebPlanoDeNumeracao, ipPlanoNumeracao},
    {"Categoria dos &ramais", smBasicas, nullptr, 200, 1, ebCategoriaDosRamais, ipCategoriaRamais},
    {"Código &particular", smRamal, nullptr, 0, 0, ebCodigosParticulares, ipCodigoParticular},
    {"&Grupos de ramais", smRamal, nullptr, 800, 2, ebGruposDeRamais, ipGruposRamais},
    {"Grupo c&hefe-secretária", smRamal, nullptr, 900, 2, ebGruposChefeSecretaria, ipChefeSecretaria},
    {"&Ramais com agenda individual", smRamal, nullptr, 0, 0, ebAgendasIndividuais, ipAgendaIndividual},
    {"Programação de &despertador", smRamal, nullptr, 2300, 2, ebCfgDoDespertador, ipDespertador},
    {"Ramais &econômicos", smRamal, nullptr, 0, 2, ebRamaisEconomicos, ipRamalEconomico},
    {"Programações &individuais de ramal", smRamal, nullptr, 0, 0, ebProgramacaoIndividual,
     ipProgramacoesIndividuais},
    {"Teclas dos terminais &inteligentes", smRamal, nullptr, 0, 2, ebTeclasTerminais, ipTeclasTerminais},
    {"&Calendário", smGerais, "&Calendário", 100, 0, ebCalendario, ipCalendario, 0, true},
    {"A&genda geral", smGerais, "A&genda geral", 700, 3, ebAgendaColetiva, ipAgendaGeral},
    {"Te&mporizações", smGerais, "Te&mporizações", 1000, 3, ebTemporizacoes, ipTemporizacoes},
    {"&Emergência externa", smGerais, "Emergência externa", 1600, 3, ebEmergenciaExterna, ipEmergenciaExterna},
    {"Atendedores dos &porteiros", smGerais, "Atendedores dos &porteiros", 1100, 3, ebAtendedoresDePorteiros,
     ipAtendedoresPorteiros},
    {"Pr&ogramações diversas", smGerais, "Pr&ogramações diversas", 1200, 3, ebProgramacoesDiversas,
     ipProgramacoesDiversas},
    {"&Bloqueio de prefixos", smGerais, "&Bloqueio de prefixos", 1400, 3, ebBloqueioDePrefixos, ipBloqueioPrefixos},
    {"&Noturno automático", smGerais, "&Noturno automático", 1900, 3, ebNoturnoAutomatico, ipServicosAutomaticos},
    {"&Feriados", smGerais, "&Feriados", 2000, 3, ebFeriados, ipFeriados},
    {"&Atuação externa", smGerais, "&Atuação externa", 2100, 3, ebAtuacaoExterna, ipServicosAutomaticos},
    {"Con&trole atendedor digital", smGerais, "Con&trole atendedor digital", 600, 2, ebControleAtendedorDigital,
     ipAtendedorDigital},
    {"&Horários para operadoras telefônica", smGerais, "&Horários para operadoras telefônica", 0, 3,
     ebHorariosOperadoras, ipHorariosOperadoras},
};

struct TLegendaSubmenu {
    TSubmenu submenu;
    const char* legenda;
};

// A separator goes before every submenu except the basic one.
const TLegendaSubmenu kSubmenus[] = {
    {smBasicas, "Programações &básicas do PABX"},
    {smRamal, "Programações de &ramal"},
    {smGerais, "Programações gerais do &PABX"},
};

// A command of the menus other than the editing ones; a null caption is a
// separator line.
struct TItemMenu {
    const char* legenda;
    int ajuda;
    // The handler that the action triggers.
    void (TFormPrinc::*acao)();
    // The window field that receives the created action, so filling the menu also fills the named
    // QAction members. For a separator row both are null and ignored.
    QAction* TFormPrinc::*membro;
};

const TItemMenu kMenuArquivo[] = {
    {"&Ler arquivo", 4100, &TFormPrinc::LerArquivo1Click, &TFormPrinc::LerArquivo1},
    {"&Novo arquivo", 0, &TFormPrinc::NovoArquivo1Click, &TFormPrinc::NovoArquivo1},
    {"&Salvar arquivo", 4600, &TFormPrinc::SalvarArquivo1Click, &TFormPrinc::SalvarArquivo1},
    {"Salvar arquivo &como", 0, &TFormPrinc::SalvarArquivoComo1Click, &TFormPrinc::SalvarArquivoComo1},
    {"&Usuários do programa", 4900, &TFormPrinc::UsuariosPrograma1Click, &TFormPrinc::UsuariosPrograma1},
    {nullptr, 0, nullptr, nullptr},
    {"Sai&r do programa", 4100, &TFormPrinc::SairPrograma1Click, &TFormPrinc::SairPrograma1},
};

const TItemMenu kMenuComunicacao[] = {
    {"&Configuração", 4200, &TFormPrinc::Configuracao1Click, &TFormPrinc::Configuracao1},
    {nullptr, 0, nullptr, nullptr},
    {"R&eceber programações", 4400, &TFormPrinc::ReceberProgramacoes1Click, &TFormPrinc::ReceberProgramacoes1},
    {"&Transmitir programações", 4700, &TFormPrinc::TransmitirProgramacoes1Click,
     &TFormPrinc::TransmitirProgramacoes1},
};

const TItemMenu kMenuAjuda[] = {
    {"&Conteúdo", 4100, &TFormPrinc::Conteudo1Click, &TFormPrinc::Conteudo1},
    {"&Sobre", 4100, &TFormPrinc::Sobre1Click, &TFormPrinc::Sobre1},
};

// The tool bar's buttons, in order, with their hints.
struct TBotaoFerramenta {
    const char* legenda;
    const char* dica;
    void (TFormPrinc::*acao)();
    QAction* TFormPrinc::*membro;
};

// Tool bar buttons are actions separate from the menu ones. AtualizaMenus enables SalvarArquivo1
// and BotaoSalvar one by one, and the other buttons are not touched by it.
const TBotaoFerramenta kBarraFerramentas[] = {
    {"Sair", "Sair do programador", &TFormPrinc::SairPrograma1Click, &TFormPrinc::BotaoSair},
    {"Novo", "Novo arquivo de programações", &TFormPrinc::NovoArquivo1Click, &TFormPrinc::BotaoNovo},
    {"Abrir", "Ler programações de arquivo", &TFormPrinc::LerArquivo1Click, &TFormPrinc::BotaoAbrir},
    {"Salvar", "Salvar arquivo de programações", &TFormPrinc::SalvarArquivo1Click, &TFormPrinc::BotaoSalvar},
    {"Configurar", "Configuração da comunicação", &TFormPrinc::Configuracao1Click, &TFormPrinc::BotaoConfigurar},
    {"Receber", "Receber programações", &TFormPrinc::ReceberProgramacoes1Click, &TFormPrinc::BotaoReceber},
    {"Transmitir", "Transmitir programções", &TFormPrinc::TransmitirProgramacoes1Click,
     &TFormPrinc::BotaoTransmitir},
    {"Usuários", "Cadastro de usuários", &TFormPrinc::UsuariosPrograma1Click, &TFormPrinc::BotaoUsuarios},
};

void DefineAjuda(QObject* objeto, int contexto)
{
    objeto->setProperty("HelpContext", contexto);
}

bool Disponivel(int item)
{
    return ItemMarcado(ItensDisponiveis, item);
}

// Enabled when its own item, or a nonzero alternative item, is available, and its library entry is
// available too.
bool ComandoHabilitado(const TComandoEdicao& comando)
{
    const bool porItem = Disponivel(comando.item) || (comando.itemAlternativo && Disponivel(comando.itemAlternativo));
    return porItem && EntradaDisponivel(comando.entrada);
}

} // namespace

// Stacks the menu bar, tool bar, button panel, a stretch and the status bar from top to bottom. It
// then publishes this window to the file commands before FormCreate runs the instance guard.
TFormPrinc::TFormPrinc(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FormPrinc"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    SetCaption(Texto(kLegendaJanela));
    SetClientSize(648, 460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CriaMenus();
    layout->setMenuBar(MainMenu1);
    CriaBarraFerramentas();
    layout->addWidget(ToolBar1);
    CriaPainelBotoes();
    layout->addWidget(Panel1);
    layout->addStretch(1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    PainelArquivo = new TPathPanel(StatusBar1);
    PainelArquivo->setObjectName(QStringLiteral("PainelArquivo"));
    StatusBar1->addWidget(PainelArquivo, 1);
    layout->addWidget(StatusBar1);

    FormPrinc = this;
    JanelaArquivos.AtualizaMenus = [this] { AtualizaMenus(); };
    JanelaArquivos.MostraArquivo = [this](const QString& nome) { MostraArquivo(nome); };
    FormCreate();
}

// Checking FormPrinc first lets an older window be destroyed without clearing the callbacks and
// image now in use by a newer one.
TFormPrinc::~TFormPrinc()
{
    if (FormPrinc == this) {
        FormPrinc = nullptr;
        JanelaArquivos = {};
        // A window destroyed without being closed still frees the image.
        delete[] Imagem;
        Imagem = nullptr;
    }
}

void TFormPrinc::CriaMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The popup and each menu below get this window as event filter, so F1 works on their entries.
    PopupMenu1->installEventFilter(this);

    // Adds the rows of a TItemMenu table and stores each action in the member the row names.
    auto adicionaMenu = [this](QMenu* menu, const auto& itens) {
        for (const TItemMenu& item : itens) {
            if (!item.legenda) {
                menu->addSeparator();
                continue;
            }
            QAction* acao = CriaAcao(item.legenda, item.ajuda, item.acao);
            menu->addAction(acao);
            this->*item.membro = acao;
        }
    };
    auto cabecalho = [this](const char* legenda) {
        QMenu* menu = MainMenu1->addMenu(Texto(legenda));
        DefineAjuda(menu->menuAction(), kAjudaMenu);
        menu->installEventFilter(this);
        return menu;
    };

    adicionaMenu(cabecalho("&Arquivo"), kMenuArquivo);
    adicionaMenu(cabecalho("&Comunicação"), kMenuComunicacao);

    QMenu* programacoes = cabecalho("&Programações");
    std::array<QMenu*, 3> submenus{};
    for (const TLegendaSubmenu& sub : kSubmenus) {
        if (sub.submenu != smBasicas)
            programacoes->addSeparator();
        QMenu* submenu = programacoes->addMenu(Texto(sub.legenda));
        DefineAjuda(submenu->menuAction(), kAjudaSubmenu);
        submenu->installEventFilter(this);
        submenus[sub.submenu] = submenu;
    }
    // Each editing command gets a menu action and, when it has a popup caption, a second action
    // with the same handler. acoesEdicao_ keeps both so AtualizaMenus can enable them together.
    for (const TComandoEdicao& comando : kComandosEdicao) {
        AcaoEdicao acao{&comando, nullptr, nullptr};
        // Captures the command by reference into kComandosEdicao, a namespace-level constant that
        // lives for the whole program.
        auto cria = [this, &comando](const char* legenda) {
            auto* a = new QAction(Texto(legenda), this);
            DefineAjuda(a, comando.ajuda);
            connect(a, &QAction::triggered, this,
                    [this, &comando] { Application->Guard([&] { ComandoEdicaoClick(comando); }); });
            return a;
        };
        acao.menu = cria(comando.legenda);
        submenus[comando.submenu]->addAction(acao.menu);
        if (comando.legendaPopup) {
            acao.popup = cria(comando.legendaPopup);
            PopupMenu1->addAction(acao.popup);
        }
        acoesEdicao_.push_back(acao);
    }

    // Reports sit directly on the menu bar as a plain action, between Programações and Ajuda.
    Relatorios1 = CriaAcao(" &Relatórios", kAjudaMenu, &TFormPrinc::Relatorios1Click);
    MainMenu1->addAction(Relatorios1);
    adicionaMenu(cabecalho("A&juda"), kMenuAjuda);
}

QAction* TFormPrinc::CriaAcao(const char* legenda, int ajuda, void (TFormPrinc::*acao)())
{
    auto* a = new QAction(Texto(legenda), this);
    DefineAjuda(a, ajuda);
    connect(a, &QAction::triggered, this, [this, acao] { Application->Guard([&] { (this->*acao)(); }); });
    return a;
}

// Text-only buttons with help context 0; each hint becomes the tool tip.
void TFormPrinc::CriaBarraFerramentas()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setMovable(false);
    for (const TBotaoFerramenta& botao : kBarraFerramentas) {
        QAction* acao = CriaAcao(botao.legenda, 0, botao.acao);
        acao->setToolTip(Texto(botao.dica));
        ToolBar1->addAction(acao);
        this->*botao.membro = acao;
    }
}

void TFormPrinc::CriaPainelBotoes()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(4, 4, 4, 4);
    linha->setSpacing(2);
    auto criaBotao = [this, linha](const QString& nome, const QString& legenda) {
        auto* botao = new QToolButton(Panel1);
        botao->setObjectName(nome);
        botao->setText(legenda);
        botao->setFixedSize(34, 28);
        linha->addWidget(botao);
        return botao;
    };
    for (int via = 1; via <= 4; ++via) {
        // Trunk captions are two digits with a leading zero: via 3 gives "03".
        QToolButton* botao = criaBotao(QStringLiteral("BotaoVia%1").arg(via), QStringLiteral("%1").arg(via, 2, 10, QLatin1Char('0')));
        connect(botao, &QToolButton::clicked, this, [this, via] { Application->Guard([&] { BotaoViaClick(via); }); });
        BotoesVias[static_cast<size_t>(via - 1)] = botao;
    }
    auto* separador = new QFrame(Panel1);
    separador->setFrameShape(QFrame::VLine);
    separador->setFrameShadow(QFrame::Sunken);
    linha->addSpacing(8);
    linha->addWidget(separador);
    linha->addSpacing(8);
    // Captions start as the default extension numbers; AtualizaBotoesRamais later replaces them
    // with the numbers held in the image.
    for (int posicao = 1; posicao <= kPosicoesRamal; ++posicao) {
        QToolButton* botao = criaBotao(QStringLiteral("BotaoRamal%1").arg(posicao),
                                       QString::number(NumeroRamalPadrao(posicao)));
        connect(botao, &QToolButton::clicked, this,
                [this, posicao] { Application->Guard([&] { BotaoRamalClick(posicao); }); });
        BotoesRamais[static_cast<size_t>(posicao - 1)] = botao;
    }
    linha->addStretch(1);
}

void TFormPrinc::FormCreate()
{
    // A null GuardaInstancia skips the guard. When another instance answers, outraInstancia_
    // records it, and the program folder and the library are left unset.
    if (GuardaInstancia && GuardaInstancia(Caption(), this)) {
        outraInstancia_ = true;
        return;
    }
    DiretorioPrograma = DiretorioSemSeparadorFinal(QCoreApplication::applicationDirPath());
    ArquivoAtual.clear();
    CarregaBiblioteca(ArquivoBiblioteca());
}

// Clears every item flag, then allocates a zeroed image and reads the template into it, ignoring
// the result.
void TFormPrinc::FormShow()
{
    ItensDisponiveis.fill(0);
    ItensAlterados.fill(0);
    ItensEditados.fill(0);
    ByteEstado = 9;
    // The image starts zeroed, so that a missing template leaves it defined.
    delete[] Imagem;
    Imagem = new std::uint8_t[kTamanhoImagem]();
    LeArquivoProgramacao(DiretorioPrograma + QStringLiteral("/PADRAO.PBX"));
    // Every extension position then gets its default number and an empty name (first byte 0),
    // whatever the template held.
    for (int p = 1; p <= kPosicoesRamal; ++p) {
        GravaU16(Imagem + OffsetPalavraRamal(p), TextoParaPalavraRamal(std::to_string(NumeroRamalPadrao(p))));
        Imagem[OffsetNomeRamal(p)] = 0;
    }
    // Cleared after those writes, so the defaults do not count as unsaved changes.
    ImagemAlterada = false;
    // The open dialog, when it exists, reads the configuration itself and also checks its port
    // radio.
    if (FormConfSys)
        FormConfSys->LeConfiguracao();
    else
        LeConfiguracaoTransferencia();
    ArquivoAtual.clear();
    Application->HelpFile = QStringLiteral("TRIVANTO.HLP");
    AtualizaMenus();
}

void TFormPrinc::FormActivate()
{
    // The login runs once, at the first activation only.
    if (loginFeito_)
        return;
    // Set before the password check, so an activation during the login dialog does not start a
    // second login.
    loginFeito_ = true;
    SemProgramacao = true;
    ByteEstado = 6;
    // A failed login closes the window from a zero-delay timer, after this activation handler
    // returns.
    if (!ValidaSenhaUsuario())
        QTimer::singleShot(0, this, [this] { Close(); });
}

void TFormPrinc::FormCloseQuery(bool& canClose)
{
    // With unsaved changes the user is asked to save. Cancel, or a save that does not happen,
    // keeps the window open.
    canClose = PodeFecharPrograma();
}

void TFormPrinc::FormClose()
{
    // Nulling the pointer makes the destructor's later delete[] act on null, which does nothing.
    delete[] Imagem;
    Imagem = nullptr;
}

void TFormPrinc::ShowHelp(int context)
{
    ShowHelpContext(Application->HelpFile, context);
}

void TFormPrinc::contextMenuEvent(QContextMenuEvent* event)
{
    // Right-clicking anywhere in the window opens the popup. Its entries share the enabled state
    // of their menu twins.
    PopupMenu1->popup(event->globalPos());
}

bool TFormPrinc::eventFilter(QObject* objeto, QEvent* evento)
{
    // F1 over a highlighted menu entry opens that entry's topic.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        // The menu closes before help opens. Returning true keeps the key from reaching the menu.
        if (auto* menu = qobject_cast<QMenu*>(objeto); menu && menu->activeAction()) {
            const int contexto = menu->activeAction()->property("HelpContext").toInt();
            menu->close();
            ShowHelp(contexto);
            return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

// Without an image the buttons keep their old captions and states.
void TFormPrinc::AtualizaBotoesRamais()
{
    if (!Imagem)
        return;
    const bool categorias = Disponivel(ipCategoriaRamais) && EntradaDisponivel(ebCategoriaDosRamais);
    for (int p = 1; p <= kPosicoesRamal; ++p) {
        QToolButton* botao = BotoesRamais[static_cast<size_t>(p - 1)];
        const QString legenda = QString::fromStdString(PalavraRamalParaTexto(LeU16(Imagem + OffsetPalavraRamal(p))));
        botao->setText(legenda);
        // A button is enabled only while extension categories are available and its number starts
        // with 2 or 3: "201" is enabled, "401" is not.
        botao->setEnabled(categorias && (legenda.startsWith(QLatin1Char('2')) || legenda.startsWith(QLatin1Char('3'))));
    }
}

void TFormPrinc::AtualizaMenus()
{
    AtualizaBotoesRamais();
    // Save is enabled only when some item is marked altered.
    const bool salvar = AlgumItemMarcado(ItensAlterados);
    SalvarArquivo1->setEnabled(salvar);
    BotaoSalvar->setEnabled(salvar);
    // Reports also need at least one available item.
    Relatorios1->setEnabled(AlgumItemMarcado(ItensDisponiveis) && MostraRelatorios);
    for (const AcaoEdicao& acao : acoesEdicao_) {
        const bool habilitado = ComandoHabilitado(*acao.comando);
        acao.menu->setEnabled(habilitado);
        if (acao.popup)
            acao.popup->setEnabled(habilitado);
    }
    const bool vias = Disponivel(ipConfiguracaoVias) && EntradaDisponivel(ebConfiguracaoDasVias);
    for (QToolButton* botao : BotoesVias)
        botao->setEnabled(vias);
}

void TFormPrinc::MostraArquivo(const QString& nome)
{
    PainelArquivo->setText(nome);
}

void TFormPrinc::ComandoEdicaoClick(const TComandoEdicao& comando)
{
    // Level 0 commands skip TemAcesso. Whatever happens, the menus are refreshed afterwards.
    const bool permitido = comando.nivel == 0 || TemAcesso(comando.nivel);
    if (permitido && (!comando.exigeItem || Disponivel(comando.item))) {
        if (ChamaEntrada(comando.entrada, Imagem))
            MarcaItemAlterado(comando.item); // the entries return nothing: Ok or Cancel alike
    }
    AtualizaMenus();
}

void TFormPrinc::BotaoViaClick(int via)
{
    // The button's caption, such as "02", is kept in ViaSelecionada before the trunk window opens.
    ViaSelecionada = BotoesVias[static_cast<size_t>(via - 1)]->text();
    ChamaComBotao(ebConfiguracaoDasVias, ipConfiguracaoVias, ViaSelecionada);
}

void TFormPrinc::BotaoRamalClick(int posicao)
{
    RamalSelecionado = BotoesRamais[static_cast<size_t>(posicao - 1)]->text();
    ChamaComBotao(ebCategoriaDosRamais, ipCategoriaRamais, RamalSelecionado);
}

void TFormPrinc::ChamaComBotao(int entrada, int item, const QString& legenda)
{
    // Every button call needs access level 1, whichever entry it opens.
    if (TemAcesso(1)) {
        // The window shows first the trunk or extension named by the button:
        // at most 4 characters, zero-terminated.
        std::array<char, 5> textoInicial{};
        // Only the first 4 Latin-1 bytes are copied. The fifth byte stays zero, so "01" arrives as
        // '0', '1' followed by three zeros.
        const QByteArray texto = legenda.toLatin1().left(4);
        std::memcpy(textoInicial.data(), texto.constData(), static_cast<size_t>(texto.size()));
        if (ChamaEntrada(static_cast<TEntradaBiblioteca>(entrada), Imagem, textoInicial.data()))
            MarcaItemAlterado(item);
    }
    AtualizaMenus();
}

void TFormPrinc::LerArquivo1Click()
{
    ComandoLerArquivo();
}

void TFormPrinc::NovoArquivo1Click()
{
    ComandoNovoArquivo();
}

void TFormPrinc::SalvarArquivo1Click()
{
    ComandoSalvarArquivo();
}

void TFormPrinc::SalvarArquivoComo1Click()
{
    SalvaArquivoComo();
}

void TFormPrinc::UsuariosPrograma1Click()
{
    EditaUsuarios();
}

void TFormPrinc::SairPrograma1Click()
{
    Close();
}

void TFormPrinc::Configuracao1Click()
{
    // The shared dialog is used when it exists; otherwise a temporary one is built for this call
    // and destroyed when it returns.
    if (FormConfSys) {
        FormConfSys->ShowModal();
        return;
    }
    TFormConfSys dialogo;
    dialogo.ShowModal();
}

void TFormPrinc::ReceberProgramacoes1Click()
{
    if (FormTransferencia)
        MostraFormComun(*FormTransferencia, kDirecaoRecepcao);
    // Reception refreshes the menus afterwards; transmission does not.
    AtualizaMenus();
}

void TFormPrinc::TransmitirProgramacoes1Click()
{
    if (FormTransferencia)
        MostraFormComun(*FormTransferencia, kDirecaoTransmissao);
}

void TFormPrinc::Relatorios1Click()
{
    if (MostraRelatorios)
        MostraRelatorios();
}

void TFormPrinc::Conteudo1Click()
{
    // Context 0 opens the help file's contents.
    ShowHelpContext(Application->HelpFile, 0);
}

void TFormPrinc::Sobre1Click()
{
    TAboutBox sobre;
    sobre.ShowModal();
}
