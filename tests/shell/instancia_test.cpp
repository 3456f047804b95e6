// The single-instance guard: a second copy of the program brings the first
// one forward and stops without touching any file.
#include "shell/biblioteca.h"
#include "shell/formconfsys.h"
#include "shell/inicio.h"
#include "shell/instancia.h"
#include "shell/propabx.h"
#include "state/registro.h"
#include "tests/shell/principal_fixture.h"
#include "tests/support/filemode.h"
#include "tests/support/unprivileged.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// Names, sizes and modification times of a folder's files.
QStringList Retrato(const QString& pasta)
{
    QStringList retrato;
    for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        retrato << QStringLiteral("%1 %2 %3")
                       .arg(info.fileName())
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    return retrato;
}

// Reads the process's standard error until it holds the text.
bool EsperaSaida(QProcess& processo, QByteArray& lido, const QByteArray& texto, int milissegundos)
{
    QElapsedTimer tempo;
    tempo.start();
    while (!lido.contains(texto) && tempo.elapsed() < milissegundos) {
        processo.waitForReadyRead(100);
        lido += processo.readAllStandardError();
        if (processo.state() == QProcess::NotRunning)
            break;
    }
    lido += processo.readAllStandardError();
    return lido.contains(texto);
}

// A program folder of its own: the program, the library and the template.
bool CopiaPrograma(const QString& destino)
{
    for (const char* nome : {"trivanto", "libprtrivan.so", "PADRAO.PBX"}) {
        const QString origem = QStringLiteral(TRIVANTO_BIN_DIR "/") + QString::fromLatin1(nome);
        const QString copia = destino + QLatin1Char('/') + QString::fromLatin1(nome);
        if (!QFile::copy(origem, copia) || !QFile::setPermissions(copia, QFile::permissions(origem)))
            return false;
    }
    return true;
}

bool ComOutraInstancia(const QString&, QWidget*)
{
    return true;
}

} // namespace

TEST(Instancia, SecondProgramBringsTheFirstForwardAndStopsWithoutTouchingFiles)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(CopiaPrograma(pasta.path()));
    // A copy the user runs holds the program's own instance name; the test's
    // copies use a name of their own and neither sees the other.
    qunsetenv("TRIVANTO_INSTANCIA");
    QLockFile usuario(CaminhoInstancia(QStringLiteral("Programador Trivanto I e Ferinox 1.6 (Out/02)"))
                      + QStringLiteral(".lock"));
    const bool usuarioAtivo = usuario.tryLock(0);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TRIVANTO_INSTANCIA"), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("trivanto.instancia.info=true"));
    const QString programa = pasta.filePath(QStringLiteral("trivanto"));

    QProcess primeiro;
    primeiro.setProcessEnvironment(ambiente);
    primeiro.setWorkingDirectory(pasta.path());
    primeiro.start(programa, {});
    QByteArray saidaPrimeiro;
    ASSERT_TRUE(EsperaSaida(primeiro, saidaPrimeiro, "escutando em", 10000)) << saidaPrimeiro.toStdString();
    const QStringList antes = Retrato(pasta.path());

    QProcess segundo;
    segundo.setProcessEnvironment(ambiente);
    segundo.setWorkingDirectory(pasta.path());
    segundo.start(programa, {});
    ASSERT_TRUE(segundo.waitForFinished(10000));
    EXPECT_EQ(segundo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo.exitCode(), 0);
    const QByteArray saidaSegundo = segundo.readAllStandardError();
    EXPECT_FALSE(saidaSegundo.contains("escutando")) << saidaSegundo.toStdString();
    EXPECT_FALSE(saidaSegundo.contains("libprtrivan")) << saidaSegundo.toStdString(); // stopped before loading
    EXPECT_EQ(Retrato(pasta.path()), antes);

    EXPECT_TRUE(EsperaSaida(primeiro, saidaPrimeiro, "trazida para a frente", 5000)) << saidaPrimeiro.toStdString();
    EXPECT_EQ(primeiro.state(), QProcess::Running);
    // Each entry the library lacks is reported once.
    const std::array<TEntradaModulo, kTotalEntradas>& reais = EntradasReais();
    for (int e = 0; e < kTotalEntradas; ++e) {
        const QByteArray aviso = QByteArray("a entrada ") + kNomesEntradas[e] + " não existe";
        EXPECT_EQ(saidaPrimeiro.count(aviso), reais[static_cast<size_t>(e)] ? 0 : 1) << kNomesEntradas[e];
    }
    primeiro.kill();
    primeiro.waitForFinished(5000);
    if (usuarioAtivo) {
        EXPECT_TRUE(usuario.isLocked()); // the user's copy was left alone
    }
}

// What another user can leave in the shared temporary folder (sticky and
// open to everyone) never stops Ana's start: not a lock under the name the
// guard of her copies once had there, nor anything under the name of the
// folder of her own that the guard now makes there (a folder of his, a
// link, a file). The guard then lives in her session's runtime folder,
// where that is hers alone, or else in her own folder; where she has
// neither, the program starts without a guard.
TEST(Instancia, NothingAnotherUserLeavesInTheTemporaryFolderStopsTheStart)
{
    if (!CanBeOtherPeople())
        GTEST_SKIP() << "needs two other users: run as root, as in CI";
    const Person ana = Unprivileged(kFirstPerson);
    const Person beto = Unprivileged(kSecondPerson);
    const QString titulo = QStringLiteral("Programador Trivanto I e Ferinox 1.6 (Out/02)");
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    LetOthersThrough(raiz.path());
    const auto pasta = [&](const QString& nome, const Person& dono, int modo) {
        const QString caminho = raiz.filePath(nome);
        EXPECT_TRUE(QDir().mkpath(caminho));
        EXPECT_EQ(chown(QFile::encodeName(caminho).constData(), dono.uid, dono.gid), 0);
        SetFileMode(caminho, modo);
        return caminho;
    };
    const QString publica = pasta(QStringLiteral("publica"), {0, 0, {}}, 01777);
    const QString sessaoDaAna = pasta(QStringLiteral("sessao-ana"), ana, 0700);
    const QString sessaoAberta = pasta(QStringLiteral("sessao-aberta"), ana, 0755);
    const QString daAna = publica + QStringLiteral("/trivanto-%1").arg(ana.uid);
    // The name a lock of Ana's copies once had in the temporary folder.
    const QString travaAntiga =
        publica + QStringLiteral("/trivanto-%1-%2.lock")
                      .arg(ana.uid)
                      .arg(QString::fromLatin1(
                          QCryptographicHash::hash((titulo + QStringLiteral("caso")).toUtf8(), QCryptographicHash::Sha1)
                              .toHex()
                              .left(16)));
    struct Caso {
        const char* caso;
        std::function<void()> betoDeixa; // run as Beto
        QString sessao;                  // XDG_RUNTIME_DIR, empty: none
        QString guarda;                  // where the lock must be, empty: no guard
    };
    const auto arquivo = [](const QString& nome) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\ntrivanto\n");
    };
    const Caso casos[] = {
        {"a lock under the old name", [&] { arquivo(travaAntiga); }, QString(), daAna},
        {"a folder of his under her folder's name", [&] { ASSERT_TRUE(QDir().mkdir(daAna)); }, QString(), QString()},
        {"a link under her folder's name",
         [&] { ASSERT_EQ(symlink(QFile::encodeName(sessaoDaAna).constData(), QFile::encodeName(daAna).constData()), 0); },
         QString(), QString()},
        {"a file under her folder's name", [&] { arquivo(daAna); }, QString(), QString()},
        {"a lock under the old name, her session's folder", [&] { arquivo(travaAntiga); }, sessaoDaAna, sessaoDaAna},
        {"a lock under the old name, a session folder open to others", [&] { arquivo(travaAntiga); }, sessaoAberta,
         daAna},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        RunAs(beto, caso.betoDeixa);
        RunAs(ana, [&] {
            qputenv("TMPDIR", QFile::encodeName(publica));
            qputenv("TRIVANTO_INSTANCIA", "caso");
            if (caso.sessao.isEmpty())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(caso.sessao));
            QElapsedTimer tempo;
            tempo.start();
            EXPECT_FALSE(OutraInstanciaAtiva(titulo, nullptr)) << "the start goes on";
            EXPECT_LT(tempo.elapsed(), 1500) << "no copy to ask to come forward";
            EXPECT_EQ(CaminhoInstancia(titulo).isEmpty(), caso.guarda.isEmpty());
            if (!caso.guarda.isEmpty()) {
                EXPECT_TRUE(CaminhoInstancia(titulo).startsWith(caso.guarda + QLatin1Char('/')))
                    << CaminhoInstancia(titulo).toStdString();
                EXPECT_TRUE(QFile::exists(CaminhoInstancia(titulo) + QStringLiteral(".lock")));
            }
        });
        for (const QString& nome : {travaAntiga, daAna})
            if (!QFile::remove(nome))
                QDir(nome).removeRecursively();
        for (const QString& sessao : {sessaoDaAna, sessaoAberta})
            for (const QString& nome : QDir(sessao).entryList(QDir::Files | QDir::System | QDir::Hidden))
                QFile::remove(sessao + QLatin1Char('/') + nome);
    }
}

TEST(Instancia, AnotherInstanceStopsTheStartBeforeAnythingElse)
{
    GuardaInstancia = &ComOutraInstancia;
    DiretorioPrograma = QStringLiteral("/antes");
    {
        TJanelasPrograma janelas;
        EXPECT_FALSE(CriaJanelasPrograma(janelas));
        EXPECT_TRUE(janelas.principal->OutraInstancia());
        EXPECT_EQ(janelas.transferencia, nullptr);
        EXPECT_EQ(janelas.configuracao, nullptr);
        EXPECT_EQ(janelas.senha, nullptr);
        EXPECT_EQ(DiretorioPrograma, "/antes");
        EXPECT_EQ(Imagem, nullptr);
    }
    GuardaInstancia = &OutraInstanciaAtiva;
}
