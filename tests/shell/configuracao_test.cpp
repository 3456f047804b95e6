// The settings file and the link settings dialog.
#include "platform/help.h"
#include "platform/inifiles.h"
#include "shell/formconfsys.h"
#include "state/configuracao.h"
#include "state/registro.h"
#include "tests/support/filemode.h"
#include "tests/support/input.h"
#include "tests/support/scripted.h"
#include "tests/support/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture giving each test a fresh temporary folder as the program folder. The globals start at
// values the defaults never have, so a test can see that showing the dialog reloads them: with no
// file, Ok leaves them false, false and 3.
class Configuracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The settings file is looked up in this folder, so each test starts with no file. The
        // failed-write test depends on this when it puts a TRIVANTO.INI folder here.
        DiretorioPrograma = dir.path();
        CfgGravar = true;
        CfgIsolados = true;
        CfgTentativas = 0;
    }

    // Replaces the settings file with exactly these bytes. A failed ASSERT here only leaves this
    // helper, and the calling test goes on.
    void Grava(const QByteArray& bytes)
    {
        QFile arquivo(ArquivoConfiguracao());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(bytes);
    }

    // Gives an empty array when the file cannot be opened, so a missing file and an empty one
    // compare alike.
    QByteArray Le() const
    {
        QFile arquivo(ArquivoConfiguracao());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    // Shows the dialog; inside it records which port is selected, then
    // selects `escolhe` (0: leaves it) and presses the button.
    std::optional<int> Mostra(TFormConfSys& dialogo, int escolhe, const char* botao)
    {
        // Stays nullopt when no button is checked. If several were checked, the loop keeps the
        // highest number.
        std::optional<int> selecionada;
        ModalScript modal;
        // The script must be queued before ShowModal, which blocks until the dialog closes. It
        // then runs on the shown dialog.
        modal.Then([&](QWidget* w) {
            for (int p = 1; p <= 4; ++p)
                if (Find<QRadioButton>(w, QStringLiteral("RadioButton%1").arg(p).toLatin1().constData())->isChecked())
                    selecionada = p;
            if (escolhe) {
                auto* radio = Find<QRadioButton>(w, QStringLiteral("RadioButton%1").arg(escolhe).toLatin1().constData());
                input::Click(radio, QPoint(6, radio->height() / 2)); // on its round box
            }
            Click(w, botao);
        });
        // Returns once the pressed button has closed the dialog.
        dialogo.ShowModal();
        return selecionada;
    }

    QTemporaryDir dir;
};

// With no file, port 2 is checked and the flags are cleared. Ok then writes only the Serial
// section, with CRLF endings.
TEST_F(Configuracao, WithoutAFileTheDefaultsHoldAndOkCreatesIt)
{
    TFormConfSys dialogo;
    EXPECT_EQ(dialogo.Caption(), QStringLiteral("Configuração do sistema"));
    EXPECT_EQ(dialogo.HelpContext, 4200);
    EXPECT_EQ(Mostra(dialogo, 0, "OkButton"), 2);
    EXPECT_FALSE(CfgGravar);
    EXPECT_FALSE(CfgIsolados);
    EXPECT_EQ(CfgTentativas, 3);
    EXPECT_EQ(Le(), QByteArray("[Serial]\r\nPort=2\r\n"));
}

// One file content, and what the dialog and the globals must show after Ok.
struct Leitura {
    const char* caso;
    QByteArray arquivo;
    std::optional<int> porta; // radio button selected, none for nullopt
    bool gravar;
    bool isolados;
    int tentativas;
};

// Gives gtest the case name for its failure messages.
void PrintTo(const Leitura& caso, std::ostream* os)
{
    *os << caso.caso;
}

class Leituras : public Configuracao, public ::testing::WithParamInterface<Leitura> {};

TEST_P(Leituras, TheDialogShowsWhatTheFileHolds)
{
    const Leitura& caso = GetParam();
    Grava(caso.arquivo);
    TFormConfSys dialogo;
    // A file with Port=5 leaves every port unchecked.
    EXPECT_EQ(Mostra(dialogo, 0, "OkButton"), caso.porta);
    EXPECT_EQ(CfgGravar, caso.gravar);
    EXPECT_EQ(CfgIsolados, caso.isolados);
    EXPECT_EQ(CfgTentativas, caso.tentativas);
    // With no port checked, Ok must leave the file byte for byte.
    if (!caso.porta) {
        EXPECT_EQ(Le(), caso.arquivo) << "Ok with no port selected writes nothing";
    }
}

// Section and key names match in any case, and spaces around '=' are ignored. Isolados=-7 counts
// as set. Non-numeric or empty values, commented keys and keys of another section all give the
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Configuracao, Leituras,
    ::testing::Values(
        Leitura{"Port5", "[Serial]\r\nPort=5\r\n", std::nullopt, false, false, 3},
        Leitura{"Port258", "[Serial]\r\nPort=258\r\n", 2, false, false, 3},
        Leitura{"Tentativas259", "[Blocos]\r\nTentativas=259\r\n", 2, false, false, 3},
        Leitura{"AllSet", "[serial]\nport = 4\n[COMUNICA]\nGRAVAR=1\n[Blocos]\nIsolados=-7\nTentativas=5\n", 4, true,
                true, 5},
        Leitura{"BadValuesGiveDefaults", "[Serial]\nPort=3x\n[Comunica]\nGravar=sim\n[Blocos]\nTentativas=\n", 2,
                false, false, 3},
        Leitura{"CommentedKeyIsNoKey", "[Serial]\n;Port=4\n", 2, false, false, 3},
        Leitura{"KeyOfAnotherSection", "[Outra]\nPort=4\n[Serial]\n", 2, false, false, 3}),
    [](const auto& row) { return std::string(row.param.caso); });

// The Help button asks once for topic 4200 in the application's help file. Cancel then closes the
// dialog.
TEST_F(Configuracao, HelpOpensTheDialogsTopic)
{
    ClearHelpRequests();
    ScriptedBoxes boxes;
    TFormConfSys dialogo;
    ModalScript modal;
    modal.Then([](QWidget* w) {
        Click(w, "HelpBitBtn");
        Click(w, "CancButton");
    });
    dialogo.ShowModal();
    ASSERT_EQ(HelpRequests().size(), 1u);
    EXPECT_EQ(HelpRequests()[0].context, 4200);
    EXPECT_EQ(HelpRequests()[0].file, Application->HelpFile);
}

// Cancel drops the choice of port 1 and leaves the file alone. A second showing of the same dialog
// object checks port 3 again, so the file is read at each showing, not at construction.
TEST_F(Configuracao, CancelLeavesTheFileAndTheNextShowingRereadsIt)
{
    Grava("[Serial]\r\nPort=3\r\n");
    TFormConfSys dialogo;
    EXPECT_EQ(Mostra(dialogo, 1, "CancButton"), 3);
    EXPECT_EQ(Le(), QByteArray("[Serial]\r\nPort=3\r\n"));
    EXPECT_EQ(Mostra(dialogo, 0, "CancButton"), 3);
}

// Ok changes only the first Port key of the Serial section. That key keeps its case but loses its
// spaces. A missing key goes after the section's last non-blank line, and a missing section goes
// at the end. Added lines take the line ending of the file around them, and an unterminated last
// line gets one first.
TEST_F(Configuracao, OkKeepsEveryOtherByteOfTheFile)
{
    struct Caso {
        const char* caso;
        QByteArray antes;
        QByteArray depois;
    };
    const Caso casos[] = {
        {"key replaced",
         "; Trivanto\r\n[Comunica]\r\nGravar=1\r\n\r\n[serial]\r\n  PORT = 1  \r\nBaud=9600\r\n[Blocos]\r\nTentativas=4",
         "; Trivanto\r\n[Comunica]\r\nGravar=1\r\n\r\n[serial]\r\nPORT=4\r\nBaud=9600\r\n[Blocos]\r\nTentativas=4"},
        {"key added to its section", "[Serial]\nBaud=9600\n\n; outros\n[Blocos]\nIsolados=0\n",
         "[Serial]\nBaud=9600\nPort=4\n\n; outros\n[Blocos]\nIsolados=0\n"},
        {"section added", "[Blocos]\r\nIsolados=0", "[Blocos]\r\nIsolados=0\r\n[Serial]\r\nPort=4\r\n"},
        {"key added before a last line without ending", "[Serial]\nBaud=9600\n[Blocos]\nIsolados=0",
         "[Serial]\nBaud=9600\nPort=4\n[Blocos]\nIsolados=0"},
        {"only the first of two keys", "[Serial]\nPort=1\nPort=3\n", "[Serial]\nPort=4\nPort=3\n"},
        {"key added in a file of mixed line endings", "; x\r[Serial]\rBaud=9600\n\n[Blocos]\r",
         "; x\r[Serial]\rBaud=9600\nPort=4\n\n[Blocos]\r"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Grava(caso.antes);
        TFormConfSys dialogo;
        Mostra(dialogo, 4, "OkButton");
        EXPECT_EQ(Le(), caso.depois);
        // The port is read back from the rewritten file.
        EXPECT_EQ(LePortaSerial(), 4);
    }
}

// A folder in the file's place makes Ok fail. One message box names the file, the dialog stays
// open, and Cancel gives mrCancel.
TEST_F(Configuracao, AFailedWriteKeepsTheDialogOpenWithAnError)
{
    // A folder in place of the settings file cannot be replaced.
    QDir(dir.path()).mkdir("TRIVANTO.INI");
    TFormConfSys dialogo;
    ScriptedBoxes boxes;
    ModalScript modal;
    bool abertoDepois = false;
    modal.Then([&](QWidget* w) {
        Click(w, "OkButton");
        // Lets any close that Ok queued take effect before visibility is checked.
        QCoreApplication::processEvents();
        abertoDepois = w->isVisible();
        Click(w, "CancButton");
    });
    EXPECT_EQ(dialogo.ShowModal(), mrCancel);
    EXPECT_TRUE(abertoDepois);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.calls[0].text.contains("TRIVANTO.INI"));
}

// A settings file that cannot be read: a FIFO in its place, a file the
// user may write but not read, or one far larger than any settings file (a
// terabyte, sparse here), which is neither read whole nor lets the start
// fail. The dialog opens at once with the defaults, and its Ok says why it
// cannot write rather than writing over the other settings. The user is an
// unprivileged one, for whom permissions hold.
TEST_F(Configuracao, AFileThatCannotBeReadIsNeitherWaitedOnNorWrittenOver)
{
    struct Caso {
        const char* caso;
        int modo;
        bool fifo;
        const char* motivo;
        // Zero keeps the file at the size Grava wrote.
        qint64 tamanho = 0; // the file grown to this size past its settings
    };
    const Caso casos[] = {
        {"FIFO", 0600, true, "(não é um arquivo)"},
        {"write-only file", 0200, false, "(acesso negado)"},
        {"a terabyte", 0600, false, "(arquivo grande demais)", qint64{1} << 40},
    };
    // The file and its folder belong to an unprivileged user, so that mode 0200 really denies
    // reading.
    const Person usuario = Unprivileged(kFirstPerson);
    LetOthersThrough(dir.path());
    ASSERT_EQ(chown(QFile::encodeName(dir.path()).constData(), usuario.uid, usuario.gid), 0);
    const QByteArray antes("[Comunica]\r\nGravar=1\r\n[Serial]\r\nPort=3\r\n");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Clears the previous case's file, or FIFO, before the next one is made.
        QFile::remove(ArquivoConfiguracao());
        if (caso.fifo)
            ASSERT_EQ(mkfifo(QFile::encodeName(ArquivoConfiguracao()).constData(), 0600), 0);
        else
            Grava(antes);
        if (caso.tamanho) {
            // Grows the file with zeros past the settings, without writing them.
            ASSERT_TRUE(QFile::resize(ArquivoConfiguracao(), caso.tamanho));
        }
        ASSERT_EQ(chown(QFile::encodeName(ArquivoConfiguracao()).constData(), usuario.uid, usuario.gid), 0);
        SetFileMode(ArquivoConfiguracao(), caso.modo);
        RunAs(usuario, [&] {
            TFormConfSys dialogo;
            ScriptedBoxes boxes;
            ModalScript modal;
            bool abertoDepois = false;
            modal.Then([&](QWidget* w) {
                // Port 2 is checked although the file says Port=3, which shows the file was not
                // read.
                EXPECT_TRUE(Find<QRadioButton>(w, "RadioButton2")->isChecked()) << "the default port";
                auto* com4 = Find<QRadioButton>(w, "RadioButton4");
                input::Click(com4, QPoint(6, com4->height() / 2));
                Click(w, "OkButton");
                QCoreApplication::processEvents();
                abertoDepois = w->isVisible();
                Click(w, "CancButton");
            });
            dialogo.ShowModal();
            EXPECT_TRUE(abertoDepois) << "the choice is not lost";
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_TRUE(boxes.calls[0].text.contains(ArquivoConfiguracao())) << boxes.calls[0].text.toStdString();
            EXPECT_TRUE(boxes.calls[0].text.contains(QString::fromUtf8(caso.motivo))) << boxes.calls[0].text.toStdString();
        });
        // A FIFO has no content to compare. For the other cases the file keeps its size and its
        // first bytes. In the terabyte case the byte after the settings is the first zero of the
        // grown part.
        if (!caso.fifo) {
            SetFileMode(ArquivoConfiguracao(), 0600);
            QFile arquivo(ArquivoConfiguracao());
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
            EXPECT_EQ(arquivo.size(), caso.tamanho ? caso.tamanho : antes.size());
            EXPECT_EQ(arquivo.read(antes.size() + 1), caso.tamanho ? antes + '\0' : antes);
        }
    }
}

// Lookups ignore the case of sections and keys, and values lose surrounding spaces and double
// quotes. An empty value reads as empty, not as the default. A missing key or a missing file gives
// the default.
TEST(IniFile, ReadsStringsWithoutRegardToCaseAndQuotes)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath("x.ini");
    QFile arquivo(nome);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[Geral]\r\nNome = \"Central 1\" \r\nVazio=\r\n");
    arquivo.close();
    const TIniFile ini(nome);
    EXPECT_EQ(ini.ReadString("GERAL", "nome", "?"), "Central 1");
    EXPECT_EQ(ini.ReadString("Geral", "Vazio", "?"), "");
    EXPECT_EQ(ini.ReadString("Geral", "Falta", "?"), "?");
    EXPECT_EQ(TIniFile(dir.filePath("nenhum.ini")).ReadInteger("Geral", "Nome", 7), 7);
}

} // namespace
