/*
 * Holds what the module dialogs share. It asks the user to confirm applying a window's default,
 * then applies it to a whole range of items or to the current one, depending on the answer. It
 * opens help from each form's own help file, and it builds buttons whose role sets the caption,
 * modal result and click handler. MostraModulo stores the image pointer in the global ImagemAtual
 * before calling PreparaModulo, so preparation and confirmation read the same image.
 * ConfirmaModulo runs only when the modal loop ends with mrOk.
 */
#include "modules/modulo.h"

#include "platform/help.h"

std::uint8_t* ImagemAtual = nullptr;

namespace {

struct PerguntaPadrao {
    TPadrao janela;
    const char* texto;
    const char* legenda;
    int tipo;
};

// There is one row per window that has a default: the question, the box's caption, and whether the
// box offers Cancel as well as Yes and No.
const PerguntaPadrao kPerguntasPadrao[] = {
    {TPadrao::CatRam, "Usar padrão para todos os ramais ?", "Confirma", kCaixaSimNaoCancela},
    {TPadrao::ProgInd, "Usar padrão para todos os ramais ?", "Confirma", kCaixaSimNaoCancela},
    {TPadrao::ConfigVias, "Usar padrão para todas as vias ?", "Confirma", kCaixaSimNaoCancela},
    {TPadrao::CancProg, "Confirma o padrão ? ", "Confirma", kCaixaSimNao},
    {TPadrao::Tempor, "Deseja mesmo aplicar o padrão ?", "Confirma", kCaixaSimNao},
    {TPadrao::Emergenc, "Deseja mesmo aplicar o padrão ?", "Confirma", kCaixaSimNao},
    {TPadrao::AtdPort, "Deseja mesmo aplicar o padrão ?", "Confirma", kCaixaSimNao},
    {TPadrao::ProgDiv, "Deseja mesmo aplicar o padrão ?", "Confirma", kCaixaSimNao},
    {TPadrao::Pref, "Confirma aplicação do padrão ?", "Confirmação", kCaixaSimNao},
    {TPadrao::PlanoNum, "Aplicar padrão a todas as posições ?", "Atenção", kCaixaSimNaoCancela},
    {TPadrao::RamalEco, "Aplicar o padrão a todos os ramais ?", "Atenção", kCaixaSimNaoCancela},
    {TPadrao::HoraOper, "Aplicar o padrão a todos os horários ?", "Atenção", kCaixaSimNaoCancela},
};

// The caption of each role's button.
struct LegendaPapel {
    TPapelBotao papel;
    const char* legenda;
};

const LegendaPapel kLegendasPapel[] = {
    {TPapelBotao::Ok, "O&k"},         {TPapelBotao::OkModal, "O&k"},   {TPapelBotao::Cancela, "&Cancela"},
    {TPapelBotao::Padrao, "&Padrão"}, {TPapelBotao::Ajuda, "&Ajuda"}, {TPapelBotao::Copia, "C&opia"},
};

const char* LegendaDoPapel(TPapelBotao papel)
{
    for (const LegendaPapel& linha : kLegendasPapel)
        if (linha.papel == papel)
            return linha.legenda;
    // A role without a row, such as Outro, gets an empty caption.
    return "";
}

} // namespace

int ConfirmaPadrao(TPadrao janela)
{
    for (const PerguntaPadrao& pergunta : kPerguntasPadrao)
        if (pergunta.janela == janela)
            return Application->MessageBox(QString::fromUtf8(pergunta.texto),
                                           QString::fromUtf8(pergunta.legenda), pergunta.tipo);
    // A window missing from the table gets IDCANCEL without any box being shown, so AplicaPadrao
    // then changes nothing.
    return IDCANCEL;
}

int AplicaPadrao(TPadrao janela, int primeiro, int ultimo, int atual, const std::function<void(int)>& padraoDe)
{
    const int resposta = ConfirmaPadrao(janela);
    // Yes applies the default to every item from primeiro to ultimo, both included. No applies it
    // to atual only. Cancel, or any other answer, applies it to none. The answer is returned to
    // the caller either way.
    if (resposta == IDYES)
        for (int item = primeiro; item <= ultimo; ++item)
            padraoDe(item);
    else if (resposta == IDNO)
        padraoDe(atual);
    return resposta;
}

void AbreAjuda(int contexto, const char* arquivo)
{
    // The application's help file is switched to this form's file before the context is shown, and
    // it stays pointing there afterwards.
    Application->HelpFile = QString::fromLatin1(arquivo);
    ShowHelpContext(Application->HelpFile, contexto);
}

TFormModulo::TFormModulo(QWidget* owner, const char* arquivoAjuda)
    : TForm(owner), arquivoAjuda_(arquivoAjuda)
{
    BordaSemBotoes(this);
}

void TFormModulo::MostraModulo(std::uint8_t* imagem)
{
    ImagemAtual = imagem;
    PreparaModulo();
    if (ShowModal() == mrOk)
        ConfirmaModulo();
}

void TFormModulo::ShowHelp(int context)
{
    AbreAjuda(context, arquivoAjuda_);
}

void TFormModulo::AbreAjudaJanela()
{
    AbreAjuda(HelpContext, arquivoAjuda_);
}

TButton* TFormModulo::CriaBotaoModulo(TPapelBotao papel, const char* nome, CantoBotao canto, const char* legenda)
{
    // A caller's caption is used only for the Outro role. Every other role takes its fixed caption
    // and ignores legenda.
    const DadosBotao dados{nome, legenda && papel == TPapelBotao::Outro ? legenda : LegendaDoPapel(papel),
                           {canto.x, canto.y, kLarguraBotao, kAlturaBotao}};
    TButton* botao = CriaBotao(this, dados, HelpContext);
    switch (papel) {
    case TPapelBotao::Ok:
        botao->OnClick = [this] { OkButtonClick(); };
        break;
    case TPapelBotao::OkModal:
        // OkModal also sets mrOk as the button's modal result. Plain Ok leaves any closing to
        // OkButtonClick.
        botao->ModalResult = mrOk;
        botao->OnClick = [this] { OkButtonClick(); };
        break;
    case TPapelBotao::Cancela:
        botao->ModalResult = mrCancel;
        botao->Cancel = true;
        break;
    case TPapelBotao::Padrao:
        botao->OnClick = [this] { PadButtonClick(); };
        break;
    case TPapelBotao::Ajuda:
        botao->OnClick = [this] { AbreAjudaJanela(); };
        break;
    case TPapelBotao::Copia:
    case TPapelBotao::Outro:
        break;
    }
    return botao;
}
