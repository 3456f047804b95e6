/*
 * Tests, with Google Test, the commands that open, create, save, save as and close the programming
 * image held in the global Imagem buffer, with its file name, item flags and dirty flag. Each test
 * sets that global state through the Arquivos fixture, scripts the answers to message boxes and
 * file dialogs with ScriptedBoxes and ScriptedFileDialogs, runs a command, and then checks the
 * boxes shown, the dialogs asked for, the bytes in memory and the bytes on disk. Helpers in the
 * support headers supply failing disks, size limits, other users and child processes for the cases
 * that need them.
 */
#include "shell/arquivos.h"

#include "image/layout.h"
#include "image/padrao.h"
#include "state/registro.h"
#include "tests/support/dialogs_script.h"
#include "tests/support/failingdisk.h"
#include "tests/support/filemode.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/printqstring.h"
#include "tests/support/scripted.h"
#include "tests/support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <vector>

namespace {

// The tests compare whole box texts with these strings, so each one must match the text the
// commands show, accents and spacing included.
const QString kNaoEncontrado = QStringLiteral("Arquivo não encontrado.");
const QString kNaoPrograma = QStringLiteral("Este não é um arquivo de programação do PABX");
const QString kSemPadrao = QStringLiteral("Não foi possível abrir arquivo de programações padrão.");
const QString kSobrescrever = QStringLiteral("Arquivo já existe. Sobrescrever ?");
const QString kDesejaSalvar = QStringLiteral("Deseja salvar as programações ?");
const QString kPadraoProtegido = QStringLiteral("Arquivo padrão não pode ser alterado");
const QString kCurto = QStringLiteral(
    "O arquivo tem menos bytes que uma programação completa; o restante foi preenchido com a programação padrão.");

// Ten bytes that a loadable programming holds at offsets 1 to 10: a byte of 9 and then nine
// letters. The LengthByteNot9 and OtherLetters cases below each break one part of it.
const QByteArray kAssinatura("\x09SORVADINE", 10);

// legenda is kept as a UTF-8 literal and converted with fromUtf8 when compared, because the
// captions carry accented letters.
struct Mensagem {
    QString texto;
    const char* legenda;
    int flags;
};

// The boxes of the file commands, each with its caption, buttons and icon.
const Mensagem kMensagens[] = {
    {kNaoEncontrado, "Informação", MB_OK | MB_ICONEXCLAMATION},
    {kNaoPrograma, "Erro", MB_OK | MB_ICONERROR},
    {kSemPadrao, "Erro", MB_OK | MB_ICONERROR},
    {kSobrescrever, "Confirmação", MB_YESNO | MB_ICONQUESTION},
    {kDesejaSalvar, "Confirmação", MB_YESNOCANCEL | MB_ICONQUESTION},
    {kPadraoProtegido, "Informação", MB_OK | MB_ICONEXCLAMATION},
    {kCurto, "Atenção", MB_OK | MB_ICONEXCLAMATION},
};

// Every box shown carries the caption and flags its text goes with.
void EsperaLegendasEIcones(const ScriptedBoxes& boxes)
{
    // Only boxes whose text matches an entry of kMensagens are checked. Error boxes, whose text
    // includes a path and a cause, pass unchecked here and are tested by prefix in their own
    // tests.
    for (const MessageBoxCall& call : boxes.calls)
        for (const Mensagem& m : kMensagens)
            if (call.text == m.texto) {
                EXPECT_EQ(call.caption, QString::fromUtf8(m.legenda)) << call.text.toStdString();
                EXPECT_EQ(call.flags, m.flags) << call.text.toStdString();
            }
}

TFlagsItens Todos(std::uint8_t valor)
{
    TFlagsItens flags;
    flags.fill(valor);
    return flags;
}

TFlagsItens Com(TFlagsItens flags, int item, std::uint8_t valor)
{
    flags[item - 1] = valor;
    return flags;
}

// A programming of the given length whose bytes tell it apart from others,
// signed unless told otherwise.
QByteArray Programacao(int semente, int tamanho = kTamanhoImagem, bool assinada = true)
{
    // The bytes follow seed + 7·i modulo 256, so programmings built from different seeds differ at
    // almost every offset. With seed 0x10, byte 0 is 0x10 and byte 3 is 0x25.
    QByteArray bytes(tamanho, '\0');
    for (int i = 0; i < tamanho; ++i)
        bytes[i] = static_cast<char>((semente + i * 7) & 0xFF);
    // Byte 0 is never overwritten, so it keeps the seed; loaded files copy it into ByteEstado.
    // Below 11 bytes no signature fits, so Programacao(3, 8) stays unsigned even when asked to
    // sign.
    if (assinada && tamanho >= 11)
        bytes.replace(1, 10, kAssinatura);
    return bytes;
}

// Each test starts with a fresh temporary folder as DiretorioPrograma, holding a signed template
// PADRAO.PBX built from seed 0x10. The image is filled with 0xEE and the file name is empty. The
// window callbacks are redirected to count menu updates and record the status text.
class Arquivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The global Imagem points into this vector, so the vector must not be resized while a
        // test runs.
        imagem.assign(kTamanhoImagem, 0xEE);
        Imagem = imagem.data();
        DiretorioPrograma = dir.path();
        Grava("PADRAO.PBX", Programacao(0x10));
        ArquivoAtual.clear();
        ImagemAlterada = false;
        SemProgramacao = true;
        // 6 differs from byte 0 of every seed the tests load, so EsperaCarregada can tell that a
        // load really set ByteEstado from the file.
        ByteEstado = 6;
        ItensAlterados.fill(0);
        ItensEditados.fill(0);
        ItensDisponiveis.fill(0);
        // Both lambdas capture this, which is why TearDown clears JanelaArquivos before the
        // fixture goes away.
        JanelaArquivos.AtualizaMenus = [this] { ++menus; };
        JanelaArquivos.MostraArquivo = [this](const QString& nome) { status = nome; };
    }

    // Clearing the global pointer and the callbacks stops later code from reaching the destroyed
    // vector or a fixture that no longer exists through them.
    void TearDown() override
    {
        Imagem = nullptr;
        JanelaArquivos = {};
    }

    QString Caminho(const QString& nome) const { return dir.filePath(nome); }

    // Overwrites the file, or creates it, in the temporary folder. ASSERT makes a failed write end
    // the test at once.
    void Grava(const QString& nome, const QByteArray& bytes)
    {
        QFile arquivo(Caminho(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(arquivo.write(bytes), bytes.size());
    }

    // A missing or unreadable file reads as an empty array, so tests can assert that a refused
    // save created nothing.
    QByteArray Le(const QString& nome) const
    {
        QFile arquivo(Caminho(nome));
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    // Copies exactly kTamanhoImagem bytes from the global image, so comparisons see the whole
    // programming and nothing past it.
    QByteArray ImagemAtual() const { return QByteArray(reinterpret_cast<const char*>(Imagem), kTamanhoImagem); }

    // Copies over the start of the image. Every caller passes exactly kTamanhoImagem bytes, so no
    // old byte survives.
    void PoeImagem(const QByteArray& bytes) { std::copy(bytes.begin(), bytes.end(), imagem.begin()); }

    // A programming open and modified since: what every save starts from.
    void ProgramacaoAlterada(const QString& arquivo)
    {
        // The image is left unsigned on purpose: after a save, ImagemAssinada shows that the save
        // wrote the signature into memory as well as into the file.
        PoeImagem(Programacao(0x55, kTamanhoImagem, false));
        ArquivoAtual = arquivo.isEmpty() ? QString() : Caminho(arquivo);
        SemProgramacao = false;
        ItensDisponiveis = Todos(1);
        // Every item is edited except the calendar, the same shape EsperaCarregada expects after a
        // load, so a refused load that keeps these flags is easy to check.
        ItensEditados = Com(Todos(1), ipCalendario, 0);
        ItensAlterados = Com(Todos(0), ipFeriados, 1);
        ImagemAlterada = true;
    }

    // The image as a save writes it: with its signature.
    QByteArray ImagemAssinada() const { return Programacao(0x55, kTamanhoImagem, false).replace(1, 10, kAssinatura); }

    // The state every successful open or New leaves: a programming present and unmodified,
    // ByteEstado taken from byte 0 of the image, every item available, and every item edited
    // except the calendar.
    void EsperaCarregada()
    {
        EXPECT_FALSE(SemProgramacao);
        EXPECT_FALSE(ImagemAlterada);
        // ByteEstado is compared with the first byte of the image now in memory, not with a fixed
        // value.
        EXPECT_EQ(ByteEstado, Imagem[0]);
        EXPECT_EQ(ItensDisponiveis, Todos(1));
        EXPECT_EQ(ItensEditados, Com(Todos(1), ipCalendario, 0));
    }

    // Only the first kTamanhoImagem bytes of the file are compared, because a save keeps whatever
    // a longer file held after the image.
    void EsperaSalva(const QString& arquivo)
    {
        // The in-memory image must equal the signed one too: the save signs the buffer itself as
        // well as the file.
        EXPECT_EQ(Le(arquivo).left(kTamanhoImagem), ImagemAssinada());
        EXPECT_EQ(ImagemAtual(), ImagemAssinada());
        EXPECT_EQ(ItensAlterados, Todos(0));
        EXPECT_FALSE(ImagemAlterada);
    }

    // The flags ProgramacaoAlterada set, unchanged, mean no save completed.
    void EsperaNaoSalva()
    {
        EXPECT_EQ(ItensAlterados, Com(Todos(0), ipFeriados, 1));
        EXPECT_TRUE(ImagemAlterada);
    }

    // Hidden files are listed and the list is sorted by name, so a temporary file left behind by a
    // save would show up and break an exact comparison.
    QStringList ArquivosNaPasta() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
    std::vector<std::uint8_t> imagem;
    int menus = 0;
    QString status;
};

// Checks the exact open dialog request: title, filter, default extension, initial name, help
// context 4300 and options. It also checks that a good file replaces the image byte for byte and
// updates the file name, the status bar and the menus once.
TEST_F(Arquivos, OpeningAGoodFileLoadsItAndMakesEveryItemAvailable)
{
    const QByteArray bytes = Programacao(0x21);
    Grava("central.pbx", bytes);
    ScriptedBoxes boxes;
    ScriptedFileDialogs files({Caminho("central.pbx")});

    // No boxes are scripted and the image is not modified, so the command must not ask to save
    // first.
    ComandoLerArquivo();

    EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join(" | ").toStdString();
    ASSERT_EQ(files.calls.size(), 1u);
    const FileDialogCall& call = files.calls[0];
    EXPECT_EQ(call.kind, TFileDialogKind::Open);
    EXPECT_EQ(call.title, "Ler arquivo de programações");
    EXPECT_EQ(call.filter, "Programações (*.PBX)|*.PBX");
    EXPECT_EQ(call.defaultExt, "PBX");
    EXPECT_EQ(call.fileName, "*.PBX");
    EXPECT_EQ(call.helpContext, 4300);
    EXPECT_EQ(call.options, ofHideReadOnly | ofShowHelp);
    EXPECT_EQ(ImagemAtual(), bytes);
    EXPECT_EQ(ArquivoAtual, Caminho("central.pbx"));
    EXPECT_EQ(status, Caminho("central.pbx"));
    EsperaCarregada();
    // After an open, only the calendar item is marked changed, unlike after New, which clears all
    // changes.
    EXPECT_EQ(ItensAlterados, Com(Todos(0), ipCalendario, 1));
    EXPECT_EQ(menus, 1);
}

// A short signed file fills its own length; the rest is what a new
// programming holds (the template, and past a short template the factory
// programming), never the programming it replaces, and the user is told.
TEST_F(Arquivos, AShortSignedFileIsCompletedFromTheTemplate)
{
    // The factory programming from ImagemPadrao, the last fallback for bytes neither the file nor
    // the template covers.
    const QByteArray fabrica(reinterpret_cast<const char*>(ImagemPadrao()), kTamanhoImagem);
    struct Caso {
        const char* caso;
        QByteArray modelo; // null: no template
        QByteArray restoEsperado; // image bytes 100.. after the open
    };
    // Worked cases for bytes 100 onward of a 100-byte file. A full template gives the template's
    // bytes 100 onward. A 3000-byte template gives its bytes 100 to 2999, then factory bytes from
    // 3000. An unsigned template or no template gives the factory bytes from 100.
    const Caso casos[] = {
        {"template", Programacao(0x10), Programacao(0x10).mid(100)},
        {"short template", Programacao(0x10, 3000), Programacao(0x10, 3000).mid(100) + fabrica.mid(3000)},
        {"unsigned template", Programacao(0x10, kTamanhoImagem, false), fabrica.mid(100)},
        {"no template", QByteArray(), fabrica.mid(100)},
    };
    // 100 bytes is long enough to carry the signature at offsets 1 to 10, so the file is accepted
    // as a programming, only short.
    Grava("curto.pbx", Programacao(0x33, 100));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The template is rebuilt for each case, and removed for the case with none.
        QFile::remove(Caminho("PADRAO.PBX"));
        if (!caso.modelo.isNull())
            Grava("PADRAO.PBX", caso.modelo);
        // The image in memory differs from every expected byte, so a leftover from it would show
        // in bytes 100 onward.
        PoeImagem(Programacao(0x77));
        ScriptedBoxes boxes;
        ScriptedFileDialogs files({Caminho("curto.pbx")});

        ComandoLerArquivo();

        // A missing or unusable template shows only the short-file notice here, with no "not
        // found" or "no template" box.
        EXPECT_EQ(boxes.Texts(), QStringList{kCurto});
        EsperaLegendasEIcones(boxes);
        EXPECT_EQ(ImagemAtual().left(100), Programacao(0x33, 100));
        EXPECT_EQ(ImagemAtual().mid(100), caso.restoEsperado);
        EXPECT_EQ(ArquivoAtual, Caminho("curto.pbx"));
        EsperaCarregada();
    }
}

// One refused file: conteudo null means the file is not written at all, and mensagens are the
// boxes expected after the save question.
struct ArquivoRecusado {
    const char* caso;
    QByteArray conteudo; // null: no such file
    QStringList mensagens;
};

// Lets Google Test print a case by its name instead of dumping the struct's bytes.
void PrintTo(const ArquivoRecusado& caso, std::ostream* os)
{
    *os << caso.caso;
}

class ArquivosRecusados : public Arquivos, public ::testing::WithParamInterface<ArquivoRecusado> {};

// A refused file leaves the programming in memory (signed, maybe unsaved),
// its flags, its file name and the status bar exactly as they were, and
// the refused file untouched.
TEST_P(ArquivosRecusados, LeaveTheProgrammingInMemoryAsItWas)
{
    const ArquivoRecusado& caso = GetParam();
    const QString nome = Caminho("outro.PBX");
    // For the Missing case no file is written, so the dialog returns a name that does not exist.
    if (!caso.conteudo.isNull())
        Grava("outro.PBX", caso.conteudo);
    ProgramacaoAlterada("anterior.pbx");
    // The image is signed here, unlike the one ProgramacaoAlterada leaves, so a refused load that
    // rewrote it would show.
    PoeImagem(Programacao(0x55));
    status = Caminho("anterior.pbx");
    // 3 differs from byte 0 of every refused file, so a refused load that touched ByteEstado would
    // show.
    ByteEstado = 3;
    const QByteArray antes = ImagemAtual();
    const auto disponiveis = ItensDisponiveis;
    const auto editados = ItensEditados;
    const auto alterados = ItensAlterados;
    ScriptedBoxes boxes({IDNO}); // not saved first: nothing but memory holds it
    ScriptedFileDialogs files({nome});

    ComandoLerArquivo();

    // The save question comes first because the image is modified, and answering No lets the open
    // go on to the dialog and the refusal.
    EXPECT_EQ(boxes.Texts(), QStringList{kDesejaSalvar} + caso.mensagens);
    EsperaLegendasEIcones(boxes);
    EXPECT_EQ(ImagemAtual(), antes);
    EXPECT_TRUE(ImagemAlterada);
    EXPECT_EQ(ArquivoAtual, Caminho("anterior.pbx"));
    EXPECT_EQ(status, Caminho("anterior.pbx"));
    EXPECT_FALSE(SemProgramacao);
    EXPECT_EQ(ByteEstado, 3);
    EXPECT_EQ(ItensDisponiveis, disponiveis);
    EXPECT_EQ(ItensEditados, editados);
    EXPECT_EQ(ItensAlterados, alterados);
    if (!caso.conteudo.isNull()) {
        // The refused file is read back to show that the open never writes to what it rejects.
        EXPECT_EQ(Le("outro.PBX"), caso.conteudo);
    }
}

// The test names come from each case's caso field. Missing shows two boxes, "not found" and then
// "not a programming"; every other case shows only the second.
INSTANTIATE_TEST_SUITE_P(
    Arquivos, ArquivosRecusados,
    ::testing::Values(
        ArquivoRecusado{"OtherLetters", Programacao(1).replace(2, 1, "X"), {kNaoPrograma}},
        ArquivoRecusado{"LengthByteNot9", Programacao(2).replace(1, 1, "\x08"), {kNaoPrograma}},
        ArquivoRecusado{"Empty", QByteArray(""), {kNaoPrograma}},
        ArquivoRecusado{"ShorterThanTheSignature", Programacao(3, 6), {kNaoPrograma}},
        ArquivoRecusado{"SignatureCutShort", Programacao(3, 8), {kNaoPrograma}},
        ArquivoRecusado{"Missing", QByteArray(), {kNaoEncontrado, kNaoPrograma}}),
    [](const auto& row) { return std::string(row.param.caso); });

// Read-only permissions must not stop an open, so the open must not ask for write access.
TEST_F(Arquivos, AReadOnlyProgrammingOpens)
{
    Grava("protegido.pbx", Programacao(4));
    // The owner's write bit is cleared too, so the file is read-only even for its owner.
    QFile::setPermissions(Caminho("protegido.pbx"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ProgramacaoAlterada("anterior.pbx");
    // Marked unmodified so no save question is shown and the box list stays empty.
    ImagemAlterada = false;
    ScriptedBoxes boxes;
    ScriptedFileDialogs files({Caminho("protegido.pbx")});
    ComandoLerArquivo();
    EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join(' ').toStdString();
    EXPECT_EQ(ImagemAtual(), Programacao(4));
    EXPECT_EQ(ArquivoAtual, Caminho("protegido.pbx"));
}

// The short file is loaded with its gap filled from the template (seed 0x10), and a plain save
// then writes the whole image. The file grows from 100 bytes to kTamanhoImagem, with the
// template's bytes from 100 onward.
TEST_F(Arquivos, ASavedShortFileIsAWholeProgrammingAgain)
{
    Grava("curto.pbx", Programacao(3, 100));
    ScriptedBoxes boxes;
    ScriptedFileDialogs files({Caminho("curto.pbx")});
    ComandoLerArquivo();
    ComandoSalvarArquivo();
    EXPECT_EQ(boxes.Texts(), QStringList{kCurto});
    // The signature at offsets 1 to 10 already lies within the 100 bytes of the file, so the saved
    // bytes equal the file's start followed by the template's rest.
    EXPECT_EQ(Le("curto.pbx"), Programacao(3, 100) + Programacao(0x10).mid(100));
}

// A cancelled open dialog leaves the image, the file name and the flags as they were, and does not
// update the menus.
TEST_F(Arquivos, CancellingTheOpenDialogChangesNothing)
{
    ProgramacaoAlterada("atual.pbx");
    ImagemAlterada = false;
    const QByteArray antes = ImagemAtual();
    ScriptedBoxes boxes;
    // A null entry makes the scripted dialog report a cancel.
    ScriptedFileDialogs files({std::nullopt});
    ComandoLerArquivo();
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(ImagemAtual(), antes);
    EXPECT_EQ(ArquivoAtual, Caminho("atual.pbx"));
    EXPECT_EQ(ItensAlterados, Com(Todos(0), ipFeriados, 1));
    EXPECT_EQ(menus, 0);
}

// New, answered No to the save question, loads the template as the programming and takes the
// template's path as the current file name. Every item is left unchanged.
TEST_F(Arquivos, NewLoadsTheTemplateAndNamesIt)
{
    ProgramacaoAlterada("atual.pbx");
    ScriptedBoxes boxes({IDNO});

    ComandoNovoArquivo();

    EXPECT_EQ(boxes.Texts(), QStringList{kDesejaSalvar});
    EXPECT_EQ(ImagemAtual(), Programacao(0x10));
    EXPECT_EQ(ArquivoAtual, Caminho("PADRAO.PBX"));
    EXPECT_EQ(status, Caminho("PADRAO.PBX"));
    EsperaCarregada();
    EXPECT_EQ(ItensAlterados, Todos(0));
    EXPECT_EQ(menus, 1);
    // atual.pbx never existed, so any write to it would make the read non-empty.
    EXPECT_EQ(Le("atual.pbx"), QByteArray()) << "answering No saves nothing";
}

// A template that is no programming leaves the one in memory, its flags
// and its file name as they were.
TEST_F(Arquivos, NewWithoutAGoodTemplateSaysSoAndChangesNothing)
{
    // modelo null means no template file at all. mensagens are the boxes New must show for that
    // template.
    struct Caso {
        const char* caso;
        QByteArray modelo; // null: no template
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"missing", QByteArray(), {kNaoEncontrado, kSemPadrao}},
        {"unsigned", Programacao(0x10, kTamanhoImagem, false), {kSemPadrao}},
        {"empty", QByteArray(""), {kSemPadrao}},
        {"shorter than the signature", Programacao(0x10, 8), {kSemPadrao}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The template is rebuilt for each case, and removed for the case with none.
        QFile::remove(Caminho("PADRAO.PBX"));
        if (!caso.modelo.isNull())
            Grava("PADRAO.PBX", caso.modelo);
        ProgramacaoAlterada("atual.pbx");
        PoeImagem(Programacao(0x33));
        status = Caminho("atual.pbx");
        // Marked unmodified so New asks nothing before it tries the template, and the box list
        // holds only the refusal.
        ImagemAlterada = false;
        menus = 0;
        ScriptedBoxes boxes;
        ComandoNovoArquivo();
        EXPECT_EQ(boxes.Texts(), caso.mensagens);
        EsperaLegendasEIcones(boxes);
        EXPECT_EQ(ImagemAtual(), Programacao(0x33));
        EXPECT_EQ(ArquivoAtual, Caminho("atual.pbx"));
        EXPECT_EQ(status, Caminho("atual.pbx"));
        EXPECT_FALSE(SemProgramacao);
        EXPECT_EQ(ItensDisponiveis, Todos(1));
        EXPECT_EQ(ItensAlterados, Com(Todos(0), ipFeriados, 1));
        EXPECT_EQ(menus, 0);
    }
}

// A read-only template is still read, and New then names the programming after it.
TEST_F(Arquivos, NewUsesAReadOnlyTemplate)
{
    QFile::setPermissions(Caminho("PADRAO.PBX"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ProgramacaoAlterada("atual.pbx");
    ImagemAlterada = false;
    ScriptedBoxes boxes;
    ComandoNovoArquivo();
    EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join(' ').toStdString();
    EXPECT_EQ(ImagemAtual(), Programacao(0x10));
    EXPECT_EQ(ArquivoAtual, Caminho("PADRAO.PBX"));
}

// Saving over a file longer than the image writes the signed image over its start and keeps its
// tail. It also leaves no temporary file beside it.
TEST_F(Arquivos, SaveWritesTheSignedImageAndKeepsALongerFilesTail)
{
    const QByteArray cauda("tail after the image");
    Grava("atual.pbx", Programacao(0x01) + cauda);
    ProgramacaoAlterada("atual.pbx");
    ScriptedBoxes boxes;

    ComandoSalvarArquivo();

    EXPECT_TRUE(boxes.calls.empty());
    EsperaSalva("atual.pbx");
    // The tail lies past kTamanhoImagem and must come back byte for byte.
    EXPECT_EQ(Le("atual.pbx").mid(kTamanhoImagem), cauda);
    // Only the template and the saved file remain in the folder.
    EXPECT_EQ(ArquivosNaPasta(), (QStringList{"PADRAO.PBX", "atual.pbx"})) << "no temporary file left";
}

// Saving is refused for any name that matches PADRAO.PBX without regard to letter case, in the
// program folder or any other. The file stays as it was and the image stays unsaved.
TEST_F(Arquivos, SaveRefusesTheTemplateNameInAnyFolderAndCase)
{
    QDir(dir.path()).mkdir("outra");
    for (const char* nome : {"PADRAO.PBX", "outra/padrao.pbx", "outra/Padrao.Pbx"}) {
        SCOPED_TRACE(nome);
        // outra/padrao.pbx and outra/Padrao.Pbx do not exist, so antes is empty and must stay
        // empty: the refusal creates nothing.
        const QByteArray antes = Le(nome);
        ProgramacaoAlterada(nome);
        ScriptedBoxes boxes;
        ComandoSalvarArquivo();
        ASSERT_EQ(boxes.Texts(), QStringList{kPadraoProtegido});
        EsperaLegendasEIcones(boxes);
        EXPECT_EQ(Le(nome), antes);
        EsperaNaoSalva();
    }
}

// With no current file, Save opens the save-as dialog (help context 4600). Saving to a name
// without an extension adds .PBX, and the new file is exactly kTamanhoImagem bytes.
TEST_F(Arquivos, SaveWithoutACurrentFileRunsSaveAs)
{
    ProgramacaoAlterada("");
    ScriptedBoxes boxes;
    ScriptedFileDialogs files({Caminho("novo")});

    ComandoSalvarArquivo();

    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].kind, TFileDialogKind::Save);
    EXPECT_EQ(files.calls[0].title, "Salvar arquivo de programações");
    EXPECT_EQ(files.calls[0].helpContext, 4600);
    EXPECT_EQ(files.calls[0].filter, "Programações (*.PBX)|*.PBX");
    EXPECT_EQ(files.calls[0].defaultExt, "PBX");
    EXPECT_EQ(files.calls[0].options, ofHideReadOnly | ofShowHelp);
    EXPECT_EQ(files.calls[0].fileName, "*.PBX");
    EXPECT_TRUE(boxes.calls.empty());
    // "novo" was chosen, so the file written and the name kept are "novo.PBX".
    EXPECT_EQ(ArquivoAtual, Caminho("novo.PBX")) << "the default extension is added";
    EXPECT_EQ(status, Caminho("novo.PBX"));
    EsperaSalva("novo.PBX");
    EXPECT_EQ(Le("novo.PBX").size(), kTamanhoImagem);
    EXPECT_EQ(menus, 1);
}

// Saving as over an existing file asks to replace it first. Yes writes the image and keeps the old
// tail; No leaves the old file, the current name, the status bar and the unsaved state untouched.
TEST_F(Arquivos, SaveAsOntoAnExistingFileAsksFirst)
{
    const QByteArray antigo = Programacao(0x01) + QByteArray("tail");
    for (const int resposta : {IDYES, IDNO}) {
        SCOPED_TRACE(resposta == IDYES ? "Yes" : "No");
        Grava("existe.pbx", antigo);
        ProgramacaoAlterada("atual.pbx");
        // Cleared so that the No branch can show the status bar was never set.
        status.clear();
        ScriptedBoxes boxes({resposta});
        ScriptedFileDialogs files({Caminho("existe.pbx")});

        SalvaArquivoComo();

        // With a current file, the dialog opens on that file's path instead of the "*.PBX"
        // pattern.
        EXPECT_EQ(files.calls[0].fileName, Caminho("atual.pbx"));
        ASSERT_EQ(boxes.Texts(), QStringList{kSobrescrever});
        EsperaLegendasEIcones(boxes);
        if (resposta == IDYES) {
            EsperaSalva("existe.pbx");
            EXPECT_EQ(Le("existe.pbx").mid(kTamanhoImagem), "tail");
            EXPECT_EQ(ArquivoAtual, Caminho("existe.pbx"));
            EXPECT_EQ(status, Caminho("existe.pbx"));
        } else {
            // With No, the old file, tail included, must read back unchanged.
            EXPECT_EQ(Le("existe.pbx"), antigo);
            EXPECT_EQ(ArquivoAtual, Caminho("atual.pbx"));
            EXPECT_EQ(status, "");
            EsperaNaoSalva();
        }
    }
}

// Choosing a template name in save as shows the refusal and then the dialog again. Cancelling that
// second dialog returns NaoGravado, creates no file and leaves the image unsaved.
TEST_F(Arquivos, SaveAsRefusesTheTemplateAndShowsTheDialogAgain)
{
    QDir(dir.path()).mkdir("outra");
    ProgramacaoAlterada("atual.pbx");
    ScriptedBoxes boxes;
    // The first choice is refused as the template; the null entry cancels the dialog shown again.
    ScriptedFileDialogs files({Caminho("outra/padrao.pbx"), std::nullopt});

    EXPECT_EQ(SalvaArquivoComo(), TResultadoGravacao::NaoGravado);

    EXPECT_EQ(boxes.Texts(), QStringList{kPadraoProtegido});
    EsperaLegendasEIcones(boxes);
    EXPECT_EQ(files.calls.size(), 2u);
    EXPECT_FALSE(QFile::exists(Caminho("outra/padrao.pbx")));
    EsperaNaoSalva();
    // The menus are updated once even though nothing was saved.
    EXPECT_EQ(menus, 1);
}

// One close scenario: arquivo is the current file name, empty for none; respostas are the box
// answers in order; dialogos are the save-as choices, null for a cancel. fecha is what
// PodeFecharPrograma must return and salva whether the image must end up saved.
struct Fechamento {
    const char* caso;
    const char* arquivo; // current file, "" none
    std::deque<int> respostas;
    std::deque<std::optional<QString>> dialogos;
    bool fecha;
    bool salva;
    QStringList mensagens;
};

// Lets Google Test print a case by its name instead of dumping the struct's bytes.
void PrintTo(const Fechamento& caso, std::ostream* os)
{
    *os << caso.caso;
}

class Fechamentos : public Arquivos, public ::testing::WithParamInterface<Fechamento> {};

// Closing a modified programming asks whether to save first. The close goes on only when the user
// answers No or the asked-for save succeeds.
TEST_P(Fechamentos, CloseWithChangesAsksToSave)
{
    const Fechamento& caso = GetParam();
    const QByteArray existente = Programacao(0x01);
    Grava("existe.pbx", existente);
    ProgramacaoAlterada(caso.arquivo);
    ScriptedBoxes boxes(caso.respostas);
    // Dialog choices are made relative to the test folder here, because the case table is built
    // before any fixture exists.
    std::deque<std::optional<QString>> dialogos;
    for (const auto& nome : caso.dialogos)
        dialogos.push_back(nome ? std::optional<QString>(Caminho(*nome)) : std::nullopt);
    ScriptedFileDialogs files(dialogos);

    EXPECT_EQ(PodeFecharPrograma(), caso.fecha);

    EXPECT_EQ(boxes.Texts(), caso.mensagens);
    EsperaLegendasEIcones(boxes);
    // Every scripted dialog answer must be used and none asked beyond them, so the number of
    // dialog requests equals the number of scripted choices.
    EXPECT_EQ(files.calls.size(), caso.dialogos.size());
    if (caso.salva) {
        // With no current file, the save went through save as to salvo.PBX, the only save-as
        // choice in those cases.
        EsperaSalva(QString::fromUtf8(*caso.arquivo ? caso.arquivo : "salvo.PBX"));
    } else {
        EsperaNaoSalva();
        EXPECT_EQ(ImagemAtual(), Programacao(0x55, kTamanhoImagem, false)) << "the programming stays in memory";
    }
    // existe.pbx must never change, even when the user declined to replace it.
    EXPECT_EQ(Le("existe.pbx"), existente);
}

// YesAfterNewRefusesTheTemplate covers a programming still named after the template, as New leaves
// it: Yes hits the template refusal and the close stops.
INSTANTIATE_TEST_SUITE_P(
    Arquivos, Fechamentos,
    ::testing::Values(
        Fechamento{"Yes", "atual.pbx", {IDYES}, {}, true, true, {kDesejaSalvar}},
        Fechamento{"No", "atual.pbx", {IDNO}, {}, true, false, {kDesejaSalvar}},
        Fechamento{"Cancel", "atual.pbx", {IDCANCEL}, {}, false, false, {kDesejaSalvar}},
        Fechamento{"YesAfterNewRefusesTheTemplate", "PADRAO.PBX", {IDYES}, {}, false, false,
                   {kDesejaSalvar, kPadraoProtegido}},
        Fechamento{"YesWithoutAFileSavesAs", "", {IDYES}, {{"salvo.PBX"}}, true, true, {kDesejaSalvar}},
        Fechamento{"YesWithoutAFileThenCancelStaysOpen", "", {IDYES}, {std::nullopt}, false, false,
                   {kDesejaSalvar}},
        Fechamento{"YesWithoutAFileOntoAnExistingOneThenNoStaysOpen", "", {IDYES, IDNO}, {{"existe.pbx"}}, false,
                   false, {kDesejaSalvar, kSobrescrever}}),
    [](const auto& row) { return std::string(row.param.caso); });

// An unmodified image lets the program close with no question asked.
TEST_F(Arquivos, AnUnmodifiedImageClosesAndOpensWithoutAsking)
{
    ProgramacaoAlterada("atual.pbx");
    ImagemAlterada = false;
    ScriptedBoxes boxes;
    EXPECT_TRUE(PodeFecharPrograma());
    EXPECT_TRUE(boxes.calls.empty());
}

// A modified programming makes open ask first. Cancel stops the open before its dialog, and Yes
// saves the current file and then opens the chosen one.
TEST_F(Arquivos, OpenAfterChangesSavesFirstOrStopsOnCancel)
{
    Grava("outro.pbx", Programacao(0x44));
    {
        ProgramacaoAlterada("atual.pbx");
        ScriptedBoxes boxes({IDCANCEL});
        ScriptedFileDialogs files({Caminho("outro.pbx")});
        ComandoLerArquivo();
        EXPECT_TRUE(files.calls.empty()) << "Cancel stops before the dialog";
        EXPECT_EQ(ArquivoAtual, Caminho("atual.pbx"));
        EsperaNaoSalva();
    }
    {
        // The second block relies on the first: the image is still modified and still named
        // atual.pbx, because the cancelled open changed nothing.
        ScriptedBoxes boxes({IDYES});
        ScriptedFileDialogs files({Caminho("outro.pbx")});
        ComandoLerArquivo();
        EXPECT_EQ(Le("atual.pbx"), ImagemAssinada());
        EXPECT_EQ(ImagemAtual(), Programacao(0x44));
        EXPECT_EQ(ArquivoAtual, Caminho("outro.pbx"));
    }
}

// Yes to the save question with no current file, and then nothing saved:
// neither the open nor the new goes on, and the programming stays in memory.
TEST_F(Arquivos, OpenAndNewStopWhenTheAskedForSaveDidNotHappen)
{
    // comando is the command run. respostas are the box answers in order, escolhido is the name
    // chosen in the save dialog, and mensagens are the boxes expected.
    struct Caso {
        const char* caso;
        void (*comando)();
        std::deque<int> respostas;
        std::optional<QString> escolhido; // in the save dialog; none: cancelled
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"open, save dialog cancelled", &ComandoLerArquivo, {IDYES}, std::nullopt, {kDesejaSalvar}},
        {"open, replacement declined", &ComandoLerArquivo, {IDYES, IDNO}, "existe.pbx", {kDesejaSalvar, kSobrescrever}},
        {"new, save dialog cancelled", &ComandoNovoArquivo, {IDYES}, std::nullopt, {kDesejaSalvar}},
        {"new, replacement declined", &ComandoNovoArquivo, {IDYES, IDNO}, "existe.pbx", {kDesejaSalvar, kSobrescrever}},
    };
    Grava("outro.pbx", Programacao(0x44));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Grava("existe.pbx", Programacao(0x01));
        // No current file, so answering Yes opens the save-as dialog instead of saving in place.
        ProgramacaoAlterada("");
        ScriptedBoxes boxes(caso.respostas);
        // The second scripted name would answer an open dialog. It must stay unused, because
        // neither command may go on after the save failed.
        ScriptedFileDialogs files({caso.escolhido ? std::optional<QString>(Caminho(*caso.escolhido)) : std::nullopt,
                                   Caminho("outro.pbx")});

        caso.comando();

        EXPECT_EQ(boxes.Texts(), caso.mensagens);
        // Only the save dialog is shown; an open dialog after it would make this two.
        ASSERT_EQ(files.calls.size(), 1u) << "no open dialog after the save dialog";
        EXPECT_EQ(files.calls[0].kind, TFileDialogKind::Save);
        EXPECT_EQ(ImagemAtual(), Programacao(0x55, kTamanhoImagem, false));
        EXPECT_EQ(ArquivoAtual, "");
        EXPECT_FALSE(SemProgramacao);
        EXPECT_EQ(Le("existe.pbx"), Programacao(0x01));
        EsperaNaoSalva();
    }
}

// The address space this process takes now, in bytes.
rlim_t MemoriaDoProcesso()
{
    // The first field of /proc/self/statm is the process's total size in pages, so it is
    // multiplied by the page size to give bytes.
    QFile statm(QStringLiteral("/proc/self/statm"));
    const bool aberto = statm.open(QIODevice::ReadOnly);
    // EXPECT is used rather than ASSERT, because Google Test's fatal assertions only compile in
    // functions returning void.
    EXPECT_TRUE(aberto);
    // An unreadable or empty file gives a first field of 0, and so a size of 0.
    return static_cast<rlim_t>(statm.readAll().split(' ').value(0).toLongLong()) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// The bytes this process has read from files so far.
qint64 BytesLidos()
{
    // rchar in /proc/self/io counts every byte this process received from read calls, whatever the
    // source, so the difference across a call bounds what that call read.
    QFile io(QStringLiteral("/proc/self/io"));
    EXPECT_TRUE(io.open(QIODevice::ReadOnly));
    // "rchar:" is six characters long, so the number starts at offset 6 and is trimmed of the
    // spaces around it.
    for (const QByteArray& linha : io.readAll().split('\n'))
        if (linha.startsWith("rchar:"))
            return linha.mid(6).trimmed().toLongLong();
    // Reached only when no rchar line is present; the test then fails instead of silently
    // reporting 0 bytes read.
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

// A save cut short by a file size limit reports an error and leaves the old file unchanged, or no
// file at all when there was none. It also leaves no temporary file, and a close afterwards does
// not go on.
TEST_F(Arquivos, AWriteThatFailsPartWaySaysSoAndKeepsTheOldFile)
{
    const QByteArray antigo = Programacao(0x01) + QByteArray(5000, 'T');
    for (const bool existe : {true, false}) {
        SCOPED_TRACE(existe ? "existing file" : "new file");
        // Removed first so the "new file" pass really starts without the file.
        QFile::remove(Caminho("atual.pbx"));
        if (existe)
            Grava("atual.pbx", antigo);
        ProgramacaoAlterada("atual.pbx");
        ScriptedBoxes boxes;
        bool fecha = true;
        {
            // The limit lasts only for this block, covering both the save and the close attempt
            // that follows it.
            FileSizeLimit limite(4096);
            ComandoSalvarArquivo();
            fecha = PodeFecharPrograma();
        }
        // The first box is the write error and the second the close's save question; the test
        // checks the count of 3 but not the third box.
        ASSERT_EQ(boxes.calls.size(), 3u) << boxes.Texts().join(" | ").toStdString();
        EXPECT_TRUE(boxes.calls[0].text.startsWith("Erro ao gravar o arquivo")) << boxes.calls[0].text.toStdString();
        EXPECT_EQ(boxes.calls[0].flags & MB_ICONERROR, MB_ICONERROR);
        EXPECT_EQ(boxes.calls[1].text, kDesejaSalvar);
        EXPECT_FALSE(fecha) << "a close whose save failed does not go on";
        EXPECT_EQ(Le("atual.pbx"), existe ? antigo : QByteArray());
        EXPECT_EQ(QFile::exists(Caminho("atual.pbx")), existe);
        // The folder holds the template, plus the old file when one existed, and nothing else.
        EXPECT_EQ(ArquivosNaPasta().size(), existe ? 2 : 1) << ArquivosNaPasta().join(' ').toStdString();
        EsperaNaoSalva();
    }
}

// A save that could not leave the old file whole says so, rather than
// that the file was not changed: the old bytes could not be put back, or the
// system did not confirm the last of a complete write (the file's close, or
// the sync of its folder that makes its new name last through a power cut).
TEST_F(Arquivos, AFailedSaveThatMayHaveTouchedTheFileSaysItMayBeDamaged)
{
    // ligacaoDura gives the file a second name by a hard link before the save; falha is the step
    // at which the disk fails, starting after the byte count handed to FailingDisk.
    struct Caso {
        const char* caso;
        bool ligacaoDura; // a file with two names is written in place
        FailingDisk::Fault falha;
    };
    const Caso casos[] = {
        {"old bytes not put back", true, FailingDisk::WritesAfter},
        {"close fails after writing in place", true, FailingDisk::CloseAfterWrite},
        {"close fails after the new copy took the name", false, FailingDisk::CloseAfterWrite},
        {"the folder is not synced after the new copy took the name", false, FailingDisk::FolderSync},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // link() fails when the new name already exists, so the second name from an earlier case
        // is removed first.
        QFile::remove(Caminho("outro.pbx"));
        Grava("atual.pbx", Programacao(0x01));
        if (caso.ligacaoDura) {
            // With two names the save must write the file in place; the other cases replace it
            // through a new copy.
            ASSERT_EQ(link(QFile::encodeName(Caminho("atual.pbx")).constData(),
                           QFile::encodeName(Caminho("outro.pbx")).constData()),
                      0);
        }
        ProgramacaoAlterada("atual.pbx");
        ScriptedBoxes boxes;
        {
            // The failure is active only while the command runs.
            FailingDisk disco(caso.falha, 100);
            ComandoSalvarArquivo();
        }
        ASSERT_EQ(boxes.calls.size(), 1u) << boxes.Texts().join(" | ").toStdString();
        EXPECT_TRUE(boxes.calls[0].text.startsWith("Erro ao gravar o arquivo " + Caminho("atual.pbx")))
            << boxes.calls[0].text.toStdString();
        // Each of these failures must end the error with the warning that the file may be damaged,
        // not with a claim that it is unchanged.
        EXPECT_TRUE(boxes.calls[0].text.endsWith("O arquivo pode estar danificado.")) << boxes.calls[0].text.toStdString();
        EsperaNaoSalva();
    }
}

// Folders that others may write: a sticky one open to everyone (as the
// temporary folder) and one of a group (mode 2775). Beto, who shares the
// group with Ana, leaves a link where Ana saves, aimed at a programming in
// her own folder; neither "Salvar arquivo" nor "Salvar arquivo como" write
// through it: "acesso negado", and her file stays as it was. A link of her
// own is followed as before.
TEST_F(Arquivos, ALinkAnotherUserLeftIsNeverSavedThrough)
{
    // The test needs to act as two other users and is skipped when it cannot.
    if (!CanBeOtherPeople())
        GTEST_SKIP() << "needs two other users: run as root, as in CI";
    const Person ana = Ana();
    const Person beto = Beto();
    // MakeSharedFolders creates the folders the cases use, among them publica and grupo.
    MakeSharedFolders(dir.path());
    struct Caso {
        const char* caso;
        const char* ligacao;
        bool daAna;
        bool salvarComo;
    };
    const Caso casos[] = {
        {"Beto's, sticky folder, save", "publica/loja.pbx", false, false},
        {"Beto's, sticky folder, save as", "publica/loja.pbx", false, true},
        {"Beto's, group folder, save", "grupo/loja.pbx", false, false},
        {"Beto's, group folder, save as", "grupo/loja.pbx", false, true},
        {"Ana's own, sticky folder, save", "publica/minha.pbx", true, false},
        {"Ana's own, group folder, save as", "grupo/minha.pbx", true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Rewritten for each case and owned by the saving user, so every case starts from the same
        // target.
        Grava("casa/alvo.pbx", Programacao(0x01));
        ASSERT_EQ(chown(QFile::encodeName(Caminho("casa/alvo.pbx")).constData(), ana.uid, ana.gid), 0);
        // The link is made by whichever user the case names, so its owner is either the saving
        // user or the other user.
        RunAs(caso.daAna ? ana : beto, [&] {
            ASSERT_EQ(symlink(QFile::encodeName(Caminho("casa/alvo.pbx")).constData(),
                              QFile::encodeName(Caminho(caso.ligacao)).constData()),
                      0);
        });
        RunAs(ana, [&] {
            ProgramacaoAlterada(caso.salvarComo ? "casa/outra.pbx" : caso.ligacao);
            // Ana answers Yes when asked whether to replace the file her
            // own link leads to.
            ScriptedBoxes boxes(caso.daAna && caso.salvarComo ? std::deque<int>{IDYES} : std::deque<int>{});
            // For plain save the current file is the link itself, so this dialog choice is used
            // only by save as.
            ScriptedFileDialogs files({Caminho(caso.ligacao)});
            if (caso.salvarComo)
                SalvaArquivoComo();
            else
                ComandoSalvarArquivo();
            // A link the saving user made is followed: the target holds the save, and the current
            // name stays the link's name.
            if (caso.daAna) {
                EsperaSalva("casa/alvo.pbx");
                EXPECT_EQ(ArquivoAtual, Caminho(caso.ligacao));
                // This return leaves only the lambda; the checks after RunAs still run.
                return;
            }
            ASSERT_EQ(boxes.calls.size(), 1u) << boxes.Texts().join(" | ").toStdString();
            EXPECT_TRUE(boxes.calls[0].text.startsWith(
                QStringLiteral("Erro ao gravar o arquivo %1 (acesso negado).").arg(Caminho(caso.ligacao))))
                << boxes.calls[0].text.toStdString();
            // A refused save as keeps the previous current name; a refused plain save keeps the
            // link's name.
            EXPECT_EQ(ArquivoAtual, Caminho(caso.salvarComo ? "casa/outra.pbx" : caso.ligacao));
            EsperaNaoSalva();
        });
        if (!caso.daAna) {
            EXPECT_EQ(Le("casa/alvo.pbx"), Programacao(0x01));
        }
        // symlink() fails when the name already exists, so each case removes its link for the next
        // one.
        ASSERT_TRUE(QFile::remove(Caminho(caso.ligacao)));
    }
}

// Save as onto a file its owner may not write returns Falhou, not NaoGravado. The only box is the
// error, and the old file, the current name and the unsaved state stay.
TEST_F(Arquivos, SaveAsOntoAReadOnlyFileFailsAndKeepsIt)
{
    const QByteArray antigo = Programacao(0x01);
    Grava("protegido.pbx", antigo);
    // Only read bits are given, so the file cannot be written.
    QFile::setPermissions(Caminho("protegido.pbx"), QFile::ReadOwner | QFile::ReadGroup);
    ProgramacaoAlterada("atual.pbx");
    ScriptedBoxes boxes;
    ScriptedFileDialogs files({Caminho("protegido.pbx")});

    // The single box shows that no replace question was asked for this file.
    EXPECT_EQ(SalvaArquivoComo(), TResultadoGravacao::Falhou);

    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.calls[0].text.startsWith("Erro ao gravar o arquivo"));
    EXPECT_EQ(Le("protegido.pbx"), antigo);
    EXPECT_EQ(ArquivoAtual, Caminho("atual.pbx"));
    EsperaNaoSalva();
}

// A programming may hold the exchange's passwords: a new file is the
// owner's alone; a file that exists keeps the mode its owner gave it.
TEST_F(Arquivos, ANewProgrammingFileIsTheOwnersAlone)
{
    // UsualUmask holds the process umask for the test's length, so the 0600 result comes from the
    // save and not from the umask.
    UsualUmask umask;
    ProgramacaoAlterada("");
    ScriptedBoxes boxes;
    ScriptedFileDialogs files({Caminho("nova.pbx")});
    ComandoSalvarArquivo();
    // A file the save creates gets 0600, owner read and write only.
    EXPECT_EQ(FileMode(Caminho("nova.pbx")), 0600);
    // Each later save must keep the mode set just before it, 0644 and then 0640.
    for (const int modo : {0644, 0640}) {
        SetFileMode(Caminho("nova.pbx"), modo);
        ProgramacaoAlterada("nova.pbx");
        ComandoSalvarArquivo();
        EXPECT_EQ(FileMode(Caminho("nova.pbx")), modo);
        EsperaSalva("nova.pbx");
    }
    EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join(" | ").toStdString();
}

// A save that the system refuses says why in one wording, whatever the
// refusal came from. The user is an unprivileged one, for whom permissions
// hold.
TEST_F(Arquivos, ARefusedSaveNamesItsCauseInOneWording)
{
    // arquivo is the name chosen in the save-as dialog, relative to the test folder; motivo is the
    // cause in parentheses that the error must contain.
    struct Caso {
        const char* caso;
        const char* arquivo;
        const char* motivo;
    };
    const Caso casos[] = {
        {"read-only file", "protegido.pbx", "(acesso negado)"},
        {"file of another user", "alheio.pbx", "(acesso negado)"},
        {"folder without write permission", "fechada/nova.pbx", "(acesso negado)"},
        {"missing folder", "falta/nova.pbx", "(arquivo ou pasta não encontrado)"},
        {"a folder under that name", "pasta.pbx", "(não é um arquivo)"},
        {"a FIFO under that name", "fifo.pbx", "(não é um arquivo)"},
    };
    const Person usuario = Unprivileged(kFirstPerson);
    LetOthersThrough(dir.path());
    // The unprivileged user owns the test folder, so only the permissions set below refuse his
    // saves.
    ASSERT_EQ(chown(QFile::encodeName(dir.path()).constData(), usuario.uid, usuario.gid), 0);
    Grava("protegido.pbx", Programacao(0x01));
    SetFileMode(Caminho("protegido.pbx"), 0444);
    Grava("alheio.pbx", Programacao(0x02));
    // When the test can act as other users, a 0644 file owned by the test process is not his to
    // write; otherwise 0444 gives the same refusal.
    SetFileMode(Caminho("alheio.pbx"), CanBeOtherPeople() ? 0644 : 0444); // not his when he can be another
    QDir(dir.path()).mkdir("fechada");
    // A folder of 0555 can be listed but nothing can be created in it.
    SetFileMode(Caminho("fechada"), 0555);
    QDir(dir.path()).mkdir("pasta.pbx");
    // A FIFO under a programming's name must be refused as "not a file" like a folder.
    ASSERT_EQ(mkfifo(QFile::encodeName(Caminho("fifo.pbx")).constData(), 0644), 0);
    RunAs(usuario, [&] {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.caso);
            ProgramacaoAlterada("");
            ScriptedBoxes boxes;
            ScriptedFileDialogs files({Caminho(caso.arquivo)});
            ComandoSalvarArquivo();
            ASSERT_EQ(boxes.calls.size(), 1u) << boxes.Texts().join(" | ").toStdString();
            EXPECT_TRUE(boxes.calls[0].text.startsWith("Erro ao gravar o arquivo " + Caminho(caso.arquivo)));
            EXPECT_TRUE(boxes.calls[0].text.contains(QString::fromUtf8(caso.motivo))) << boxes.calls[0].text.toStdString();
            EsperaNaoSalva();
        }
    });
    // Write permission is given back so the temporary folder can delete what it holds.
    SetFileMode(Caminho("fechada"), 0755);
    EXPECT_EQ(Le("protegido.pbx"), Programacao(0x01));
    EXPECT_EQ(Le("alheio.pbx"), Programacao(0x02));
}

// Whatever the file is on disk stays so after a save: a symbolic link
// stays a link and its target is written, a hard link is not split, a file
// in a folder the user may not write is written in place, and the file's
// owner, group and mode stay.
TEST_F(Arquivos, ASaveWritesTheFileTheUserNamedAndKeepsWhatItIsOnDisk)
{
    // The owner belongs to SharedGroup too, so the test can check that the group is kept as well
    // as the owner.
    const Person dono = Unprivileged(kFirstPerson, {SharedGroup()});
    LetOthersThrough(dir.path());
    QDir(dir.path()).mkdir("links");
    QDir(dir.path()).mkdir("fechada");
    struct Caso {
        const char* caso;
        const char* escolhido; // in the save-as dialog
        const char* gravado;   // the file that holds the save
        const char* cauda;     // what it holds after the image
    };
    const Caso casos[] = {
        {"symbolic link", "links/simbolico.pbx", "alvo.pbx", ""},
        {"hard link", "links/duro.pbx", "duro.pbx", "cauda"},
        {"folder the user may not write", "fechada/dentro.pbx", "fechada/dentro.pbx", ""},
    };
    for (const Caso& caso : casos) {
        // Each target starts with the old programming plus its own tail, owned by the owner with
        // group SharedGroup and mode 0640.
        Grava(caso.gravado, Programacao(0x01) + caso.cauda);
        EXPECT_EQ(chown(QFile::encodeName(Caminho(caso.gravado)).constData(), dono.uid, SharedGroup()), 0);
        SetFileMode(Caminho(caso.gravado), 0640);
    }
    // A relative link, resolved from the links folder, so the save must follow it as the system
    // does.
    ASSERT_TRUE(QFile::link("../alvo.pbx", Caminho("links/simbolico.pbx")));
    // links/duro.pbx becomes a second name of duro.pbx.
    ASSERT_EQ(link(QFile::encodeName(Caminho("duro.pbx")).constData(), QFile::encodeName(Caminho("links/duro.pbx")).constData()), 0);
    // The owner may write these two folders, but not fechada, which stays with the test process at
    // mode 0555; there the save can only write the file in place.
    for (const char* pasta : {".", "links"})
        ASSERT_EQ(chown(QFile::encodeName(Caminho(pasta)).constData(), dono.uid, dono.gid), 0);
    // Read and search only, so nothing new can be created in fechada.
    SetFileMode(Caminho("fechada"), 0555);

    RunAs(dono, [&] {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.caso);
            ProgramacaoAlterada("atual.pbx");
            ScriptedBoxes boxes({IDYES});
            ScriptedFileDialogs files({Caminho(caso.escolhido)});
            // Every choice names an existing file, so the replace question comes and is answered
            // Yes.
            EXPECT_EQ(SalvaArquivoComo(), TResultadoGravacao::Gravado);
            EXPECT_EQ(boxes.Texts(), QStringList{kSobrescrever});
            EXPECT_EQ(ArquivoAtual, Caminho(caso.escolhido));
            EsperaSalva(caso.gravado);
            EXPECT_EQ(Le(caso.gravado).mid(kTamanhoImagem), caso.cauda);
        }
    });
    SetFileMode(Caminho("fechada"), 0755);
    struct stat info {};
    // lstat does not follow the link, so it shows whether the chosen name is still a link after
    // the save.
    ASSERT_EQ(lstat(QFile::encodeName(Caminho("links/simbolico.pbx")).constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    EXPECT_EQ(Le("links/duro.pbx"), Le("duro.pbx"));
    for (const Caso& caso : casos) {
        ASSERT_EQ(stat(QFile::encodeName(Caminho(caso.gravado)).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, dono.uid) << caso.caso;
        EXPECT_EQ(info.st_gid, SharedGroup()) << caso.caso;
        // Only the permission bits, 07777, are compared, not the file type bits.
        EXPECT_EQ(info.st_mode & 07777, 0640u) << caso.caso;
    }
    // The temporary folder's top level holds only regular files here, since links and fechada are
    // folders; no leftover temporary file may appear among them.
    EXPECT_EQ(ArquivosNaPasta(), (QStringList{"PADRAO.PBX", "alvo.pbx", "duro.pbx"})) << "no temporary file left";
}

// A save writes through links, so a link to the template is the template:
// refused as it is by its own name.
TEST_F(Arquivos, ALinkToTheTemplateIsRefusedAsTheTemplate)
{
    // An absolute symbolic link and a hard link to the template, each a second way to reach its
    // bytes.
    ASSERT_TRUE(QFile::link(Caminho("PADRAO.PBX"), Caminho("simbolico.pbx")));
    ASSERT_EQ(link(QFile::encodeName(Caminho("PADRAO.PBX")).constData(), QFile::encodeName(Caminho("duro.pbx")).constData()), 0);
    for (const char* nome : {"simbolico.pbx", "duro.pbx"}) {
        SCOPED_TRACE(nome);
        ProgramacaoAlterada(nome);
        ScriptedBoxes boxes;
        ScriptedFileDialogs files({Caminho(nome)});
        // Plain save with the link as the current file is refused first; save as then uses the
        // scripted dialog choice and is refused again.
        ComandoSalvarArquivo();
        EXPECT_EQ(SalvaArquivoComo(), TResultadoGravacao::NaoGravado);
        // Two refusals per name, one from each command.
        EXPECT_EQ(boxes.Texts(), (QStringList{kPadraoProtegido, kPadraoProtegido}));
        EsperaNaoSalva();
    }
    EXPECT_EQ(Le("PADRAO.PBX"), Programacao(0x10));
}

// Saving onto a file of a few gigabytes (sparse here) writes the image over
// its start and keeps the rest, reading no more of it than the image: in a
// process with little memory to spare, and counting the bytes it read.
TEST_F(Arquivos, SavingOverAHugeFileReadsOnlyWhatTheImageCovers)
{
    // 3 GiB, made by resize so that it is sparse and needs no real disk space.
    constexpr qint64 kTamanho = qint64{3} << 30;
    const QByteArray cauda("fim do arquivo");
    Grava("enorme.pbx", Programacao(0x01));
    {
        QFile arquivo(Caminho("enorme.pbx"));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        // The file is grown after the image was written, so its first kTamanhoImagem bytes stay
        // the signed-free seed-0x01 programming until the save replaces them.
        ASSERT_TRUE(arquivo.resize(kTamanho));
        ASSERT_TRUE(arquivo.seek(kTamanho - cauda.size()));
        ASSERT_EQ(arquivo.write(cauda), cauda.size());
    }
    ProgramacaoAlterada("enorme.pbx");
    RunInChild([&] {
        // The address space is capped at its current size plus 256 MiB, so reading the 3 GiB file
        // into memory would fail.
        const rlim_t limite = MemoriaDoProcesso() + (rlim_t{256} << 20);
        const rlimit memoria{limite, limite};
        ASSERT_EQ(setrlimit(RLIMIT_AS, &memoria), 0);
        ScriptedBoxes boxes;
        const qint64 antes = BytesLidos();
        ComandoSalvarArquivo();
        // The save must read less than 64 KiB, counted by rchar, far below the file's size.
        EXPECT_LT(BytesLidos() - antes, 64 * 1024) << "bytes read by the save";
        EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join(" | ").toStdString();
        EXPECT_FALSE(ImagemAlterada);
    });
    QFile arquivo(Caminho("enorme.pbx"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The save must not truncate the file or change its size.
    EXPECT_EQ(arquivo.size(), kTamanho);
    EXPECT_EQ(arquivo.read(kTamanhoImagem), ImagemAssinada());
    ASSERT_TRUE(arquivo.seek(kTamanho - cauda.size()));
    EXPECT_EQ(arquivo.readAll(), cauda);
}

// A FIFO under the name of a programming file or of the template is no
// file: the commands say so at once instead of waiting for a writer.
TEST_F(Arquivos, AFifoIsNoProgrammingFileAndNothingWaitsOnIt)
{
    // The template itself becomes a FIFO, so New must refuse it as well.
    ASSERT_TRUE(QFile::remove(Caminho("PADRAO.PBX")));
    for (const char* nome : {"PADRAO.PBX", "fifo.pbx"})
        ASSERT_EQ(mkfifo(QFile::encodeName(Caminho(nome)).constData(), 0600), 0);
    // No process writes to either FIFO, so the commands must refuse them without waiting for one.
    RunInChild([&] {
        ProgramacaoAlterada("");
        ImagemAlterada = false;
        const QByteArray antes = ImagemAtual();
        ScriptedBoxes boxes;
        ScriptedFileDialogs files({Caminho("fifo.pbx")});
        ComandoLerArquivo();
        ComandoNovoArquivo();
        // Open shows "not found" and then "not a programming"; New shows "not found" and then "no
        // template".
        EXPECT_EQ(boxes.Texts(), (QStringList{kNaoEncontrado, kNaoPrograma, kNaoEncontrado, kSemPadrao}));
        EXPECT_EQ(ImagemAtual(), antes);

        ImagemAlterada = true;
        boxes.calls.clear();
        // The next dialog answer is scripted again after the open used the first.
        files.Choose(Caminho("fifo.pbx"));
        // Save as onto a FIFO returns Falhou with the "not a file" cause.
        EXPECT_EQ(SalvaArquivoComo(), TResultadoGravacao::Falhou);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_TRUE(boxes.calls[0].text.contains(QStringLiteral("(não é um arquivo)"))) << boxes.calls[0].text.toStdString();
    });
}

TEST_F(Arquivos, AReadErrorAfterOpeningIsReportedAndChangesNothing)
{
    // Reading the first bytes of this process's memory file fails although
    // it opens.
    const QString arquivo = Caminho("ruim.PBX");
    // The link lets the open dialog return a name whose open succeeds while its first read fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), arquivo));
    ProgramacaoAlterada("atual.pbx");
    ImagemAlterada = false;
    const QByteArray antes = ImagemAtual();
    ScriptedBoxes boxes;
    ScriptedFileDialogs files({arquivo});

    ComandoLerArquivo();

    ASSERT_EQ(boxes.calls.size(), 1u) << boxes.Texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes.calls[0].text.startsWith("Erro ao ler o arquivo")) << boxes.calls[0].text.toStdString();
    EXPECT_EQ(ImagemAtual(), antes);
    EXPECT_EQ(ArquivoAtual, Caminho("atual.pbx"));
    EXPECT_FALSE(SemProgramacao);
    EXPECT_EQ(ItensDisponiveis, Todos(1));
    EXPECT_EQ(ItensAlterados, Com(Todos(0), ipFeriados, 1));
    // The status bar was never set, so an open that stopped on the read error left it empty.
    EXPECT_EQ(status, "");
}

// The open dialog itself, shown for real: *.PBX lists files of either case.
TEST_F(Arquivos, TheOpenDialogListsPbxFilesOfAnyLetterCase)
{
    // Three names in different cases match *.PBX, and d.txt must not be listed.
    for (const char* nome : {"a.PBX", "b.pbx", "c.Pbx", "d.txt"})
        Grava(nome, "x");
    QStringList listados;
    // A zero timer fires only once the dialog's own event loop runs, so the dialog is already the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        // Finding the dialog by type and its model as a child relies on the open dialog being a
        // QFileDialog.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QElapsedTimer tempo;
        tempo.start();
        const QModelIndex pasta = model->index(dir.path());
        // QFileSystemModel fills in its rows from the disk asynchronously, so events are processed
        // and the rows counted again for up to five seconds.
        while (tempo.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            listados.clear();
            for (int row = 0; row < model->rowCount(pasta); ++row)
                listados << model->index(row, 0, pasta).data().toString();
            // Four rows are expected: the three .PBX files and the template from SetUp.
            if (listados.size() >= 4)
                break;
        }
        // Rejecting the dialog makes Execute return false, which the test checks below.
        dialog->reject();
    });
    TOpenDialog dialogo;
    dialogo.Filter = "Programações (*.PBX)|*.PBX";
    dialogo.FileName = Caminho("a.PBX");
    // FileName points at the test folder, so the dialog lists that folder.
    EXPECT_FALSE(dialogo.Execute());
    listados.sort();
    // The list is compared after sorting, because the model's row order is not fixed.
    EXPECT_EQ(listados, (QStringList{"PADRAO.PBX", "a.PBX", "b.pbx", "c.Pbx"}));
    EXPECT_EQ(QtNameFilters("Programações (*.PBX)|*.PBX|Todos|*.A;*.B"),
              (QStringList{"Programações (*.PBX)", "Todos (*.A *.B)"}));
}

} // namespace
