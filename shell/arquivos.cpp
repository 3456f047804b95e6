#include "shell/arquivos.h"

#include "image/assinatura.h"
#include "image/layout.h"
#include "image/padrao.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/formatting.h"
#include "state/registro.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

TJanelaArquivos JanelaArquivos;

namespace {

const char* const kNomePadrao = "PADRAO.PBX";
const char* const kFiltro = "Programações (*.PBX)|*.PBX";
const char* const kExtensao = "PBX";
const char* const kTituloLer = "Ler arquivo de programações";
const char* const kTituloSalvar = "Salvar arquivo de programações";
constexpr int kAjudaLer = 4300;
constexpr int kAjudaSalvar = 4600;

const char* const kCaptionInformacao = "Informação";
const char* const kCaptionErro = "Erro";
const char* const kCaptionConfirmacao = "Confirmação";
const char* const kCaptionAtencao = "Atenção";

enum class TResultadoLeitura { Valido, SemAssinatura, NaoAberto, ErroLeitura };

void Informa(const char* texto)
{
    Application->MessageBox(Texto(texto), Texto(kCaptionInformacao), MB_OK | MB_ICONEXCLAMATION);
}

void InformaErro(const char* texto)
{
    Application->MessageBox(Texto(texto), Texto(kCaptionErro), MB_OK | MB_ICONERROR);
}

void AtualizaMenus()
{
    if (JanelaArquivos.AtualizaMenus)
        JanelaArquivos.AtualizaMenus();
}

void MostraArquivo(const QString& nome)
{
    if (JanelaArquivos.MostraArquivo)
        JanelaArquivos.MostraArquivo(nome);
}

void ReportaErroLeitura(const QString& nome, FileFault falha)
{
    Application->ShowException(QStringLiteral("Erro ao ler o arquivo %1 (%2).").arg(nome, FileFaultText(falha)));
}

// Says what the failed save left: the old file as it was, no new file, or
// a file that may hold part of the new contents.
void ReportaErroGravacao(const QString& nome, FileFault falha, bool existia,
                         FileLeft deixou = FileLeft::Unchanged)
{
    const QString resto = deixou == FileLeft::MayBeDamaged ? QStringLiteral("O arquivo pode estar danificado.")
                          : existia                         ? QStringLiteral("O arquivo não foi alterado.")
                                                            : QStringLiteral("O arquivo não foi criado.");
    Application->ShowException(
        QStringLiteral("Erro ao gravar o arquivo %1 (%2). %3").arg(nome, FileFaultText(falha), resto));
}

// True when the file's own bytes carry the signature; whatever the image
// held before plays no part.
bool DadosAssinados(const QByteArray& dados)
{
    std::vector<std::uint8_t> proprios(kTamanhoImagem, 0);
    std::memcpy(proprios.data(), dados.constData(), static_cast<size_t>(dados.size()));
    return AssinaturaValida(proprios.data());
}

QString CaminhoPadrao()
{
    return DiretorioPrograma + QLatin1Char('/') + QLatin1String(kNomePadrao);
}

// What a new programming holds: the template as it is on disk, and past
// the end of a short or unusable template the factory programming.
std::vector<std::uint8_t> ProgramacaoPadrao()
{
    std::vector<std::uint8_t> padrao(ImagemPadrao(), ImagemPadrao() + kTamanhoImagem);
    QByteArray modelo;
    FileFault falha;
    if (ReadFileStart(CaminhoPadrao(), kTamanhoImagem, modelo, falha) && DadosAssinados(modelo))
        std::memcpy(padrao.data(), modelo.constData(), static_cast<size_t>(modelo.size()));
    return padrao;
}

// Reads up to one image of bytes and takes them into the image only when
// they are a programming. A short file fills its own length and the rest
// comes from the template, never from the programming it replaces; the user
// is told. A file that is refused, or a read that fails, leaves the image as
// it was.
TResultadoLeitura LeArquivo(const QString& nome)
{
    QByteArray dados;
    FileFault falha = FileFault::None;
    const bool lido = Imagem && ReadFileStart(nome, kTamanhoImagem, dados, falha);
    if (!lido && falha != FileFault::IoError && falha != FileFault::Other) {
        Informa("Arquivo não encontrado.");
        return TResultadoLeitura::NaoAberto;
    }
    if (!lido) {
        ReportaErroLeitura(nome, falha);
        return TResultadoLeitura::ErroLeitura;
    }
    if (!DadosAssinados(dados))
        return TResultadoLeitura::SemAssinatura;
    const bool curto = dados.size() < kTamanhoImagem;
    if (curto) {
        const std::vector<std::uint8_t> padrao = ProgramacaoPadrao();
        std::memcpy(Imagem, padrao.data(), padrao.size());
    }
    std::copy(dados.cbegin(), dados.cend(), Imagem);
    ImagemAlterada = false;
    if (curto)
        Application->MessageBox(Texto("O arquivo tem menos bytes que uma programação completa; o restante foi "
                                      "preenchido com a programação padrão."),
                                Texto(kCaptionAtencao), MB_OK | MB_ICONEXCLAMATION);
    return TResultadoLeitura::Valido;
}

TResultadoGravacao GravaArquivo(const QString& nome, bool sobrescrever)
{
    if (!Imagem)
        return TResultadoGravacao::Falhou;
    const bool existia = QFileInfo::exists(nome);
    // A read-only file, one this user may not write, or something that is
    // not a file, under that name: refused before any question.
    FileFault falha = SaveRefusal(nome);
    if (falha != FileFault::None) {
        ReportaErroGravacao(nome, falha, existia);
        return TResultadoGravacao::Falhou;
    }
    if (existia && !sobrescrever
        && Application->MessageBox(Texto("Arquivo já existe. Sobrescrever ?"), Texto(kCaptionConfirmacao),
                                   MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return TResultadoGravacao::NaoGravado;

    GravaAssinatura(Imagem);
    // Whatever a longer file holds after the image stays. A programming may
    // hold the exchange's passwords: a new file is the owner's alone.
    const QByteArray conteudo(reinterpret_cast<const char*>(Imagem), kTamanhoImagem);
    FileLeft deixou = FileLeft::Unchanged;
    if (!SaveFile(nome, conteudo, OldTail::Keep, NewFileAccess::OwnerOnly, falha, &deixou)) {
        ReportaErroGravacao(nome, falha, existia, deixou);
        return TResultadoGravacao::Falhou;
    }
    ImagemAlterada = false;
    return TResultadoGravacao::Gravado;
}

void Limpa(TFlagsItens& flags)
{
    flags.fill(0);
}

void Marca(TFlagsItens& flags)
{
    flags.fill(1);
}

void ItemCalendario(TFlagsItens& flags, std::uint8_t valor)
{
    flags[ipCalendario - 1] = valor;
}

// A good open or new: the whole programming is there and edited.
void ProgramacaoCarregada()
{
    SemProgramacao = false;
    ByteEstado = Imagem[ofsEstadoCentral];
    Marca(ItensDisponiveis);
    Marca(ItensEditados);
}

void PreparaDialogo(TFileDialogBase& dialogo, const char* titulo, int ajuda)
{
    dialogo.Title = Texto(titulo);
    dialogo.Filter = Texto(kFiltro);
    dialogo.DefaultExt = Texto(kExtensao);
    dialogo.FileName = QStringLiteral("*.PBX");
    dialogo.Options = ofHideReadOnly | ofShowHelp;
    dialogo.HelpContext = ajuda;
}

// Before the image is replaced: true when the action may go on.
bool PodeSubstituirImagem()
{
    return !ImagemAlterada || ConfirmaGravacao(ArquivoAtual) != IDCANCEL;
}

} // namespace

bool EArquivoPadrao(const QString& nome)
{
    // A save writes through links, so a name that leads to the template is
    // the template too.
    const auto nomePadrao = [](const QString& caminho) {
        return QFileInfo(caminho).fileName().toUpper() == QLatin1String(kNomePadrao);
    };
    const QString destino = QFileInfo(nome).canonicalFilePath();
    return nomePadrao(nome) || (!destino.isEmpty() && nomePadrao(destino)) || SameFile(nome, CaminhoPadrao());
}

bool LeArquivoProgramacao(const QString& nome)
{
    return LeArquivo(nome) == TResultadoLeitura::Valido;
}

bool GravaArquivoProgramacao(const QString& nome, bool sobrescrever)
{
    return GravaArquivo(nome, sobrescrever) == TResultadoGravacao::Gravado;
}

int ConfirmaGravacao(const QString& nome)
{
    const int resposta = Application->MessageBox(Texto("Deseja salvar as programações ?"), Texto(kCaptionConfirmacao),
                                                 MB_YESNOCANCEL | MB_ICONQUESTION);
    if (resposta != IDYES)
        return resposta;
    if (EArquivoPadrao(nome)) {
        Informa("Arquivo padrão não pode ser alterado");
        return IDCANCEL;
    }
    // Whenever the user asked to save and nothing was saved (the dialog
    // cancelled, the replacement declined, the write failed), the pending
    // action stops and the programming stays in memory.
    if (nome.trimmed().isEmpty())
        return SalvaArquivoComo() == TResultadoGravacao::Gravado ? IDYES : IDCANCEL;
    if (!GravaArquivoProgramacao(nome, true))
        return IDCANCEL;
    Limpa(ItensAlterados);
    ImagemAlterada = false;
    return IDYES;
}

TResultadoGravacao SalvaArquivoComo()
{
    TSaveDialog dialogo;
    PreparaDialogo(dialogo, kTituloSalvar, kAjudaSalvar);
    // The current file's name, or the pattern when the programming has none.
    if (!ArquivoAtual.trimmed().isEmpty())
        dialogo.FileName = ArquivoAtual;
    TResultadoGravacao resultado = TResultadoGravacao::NaoGravado;
    while (dialogo.Execute()) {
        if (EArquivoPadrao(dialogo.FileName)) {
            Informa("Arquivo padrão não pode ser alterado");
            continue;
        }
        resultado = GravaArquivo(dialogo.FileName, false);
        if (resultado == TResultadoGravacao::Gravado) {
            MostraArquivo(dialogo.FileName);
            ArquivoAtual = dialogo.FileName;
            Limpa(ItensAlterados);
            ImagemAlterada = false;
        }
        break;
    }
    AtualizaMenus();
    return resultado;
}

void ComandoLerArquivo()
{
    if (!PodeSubstituirImagem())
        return;
    TOpenDialog dialogo;
    PreparaDialogo(dialogo, kTituloLer, kAjudaLer);
    if (!dialogo.Execute())
        return;
    const QString nome = dialogo.FileName;
    const TResultadoLeitura leitura = LeArquivo(nome);
    if (leitura == TResultadoLeitura::Valido) {
        MostraArquivo(nome);
        Limpa(ItensAlterados);
        ArquivoAtual = nome;
        ProgramacaoCarregada();
        ItemCalendario(ItensAlterados, 1);
        ItemCalendario(ItensEditados, 0);
    } else if (leitura != TResultadoLeitura::ErroLeitura) {
        // The programming in memory, its flags and its file stay as they were.
        InformaErro("Este não é um arquivo de programação do PABX");
    }
    AtualizaMenus();
}

void ComandoNovoArquivo()
{
    if (!PodeSubstituirImagem())
        return;
    const QString padrao = CaminhoPadrao();
    const TResultadoLeitura leitura = LeArquivo(padrao);
    if (leitura == TResultadoLeitura::Valido) {
        ArquivoAtual = padrao;
        MostraArquivo(ArquivoAtual);
        ProgramacaoCarregada();
        Limpa(ItensAlterados);
        ItemCalendario(ItensEditados, 0);
        AtualizaMenus();
    } else if (leitura != TResultadoLeitura::ErroLeitura) {
        InformaErro("Não foi possível abrir arquivo de programações padrão.");
    }
}

void ComandoSalvarArquivo()
{
    if (EArquivoPadrao(ArquivoAtual)) {
        Informa("Arquivo padrão não pode ser alterado");
        return;
    }
    if (ArquivoAtual.trimmed().isEmpty()) {
        SalvaArquivoComo();
        return;
    }
    if (GravaArquivoProgramacao(ArquivoAtual, true)) {
        Limpa(ItensAlterados);
        ImagemAlterada = false;
    }
}

bool PodeFecharPrograma()
{
    return PodeSubstituirImagem();
}
