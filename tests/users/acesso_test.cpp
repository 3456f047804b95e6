/*
 * Tests the login and the rights checks. Each case writes a users file through the PastaUsuarios
 * fixture, then runs ValidaSenhaUsuario against a ModalScript that plays one step per password
 * dialog shown, and a ScriptedBoxes that records every message box. The cases cover the case of
 * the letters, the three-try limit, cancel, ownership of the start-up dialog, files that grant
 * everything without asking, and unreadable files. The unreadable files run in a child as an
 * unprivileged user. TemAcesso is checked level by level.
 */
#include "tests/support/casenames.h"
#include "tests/support/filemode.h"
#include "tests/support/scripted.h"
#include "tests/support/unprivileged.h"
#include "tests/users/pastausuarios.h"
#include "users/acesso.h"
#include "users/senhausdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Types a text in the login dialog and presses "&Ok".
std::function<void(QWidget*)> Digita(const QString& texto)
{
    return [texto](QWidget* w) {
        auto* senha = Find<QLineEdit>(w, "Password");
        ASSERT_NE(senha, nullptr);
        // Each showing, including the second and third try on the same dialog, must start empty;
        // text left over from a try fails here.
        EXPECT_TRUE(senha->text().isEmpty()) << "the dialog opens empty";
        senha->setText(texto);
        // Button2 is Ok; Button1, used in the cancel case, cancels.
        Click(w, "Button2");
    };
}

class Login : public PastaUsuarios {
protected:
    void SetUp() override
    {
        PastaUsuarios::SetUp();
        // Ana and Cid share "abc", so the accepted "ABC" with paBasicas shows that the first user
        // in file order wins; Eva's empty password belongs to no one.
        GravaUsuarios({
            {1, "Ana", "abc", paBasicas},
            {2, "Bia", "XyZ", paRamal},
            {3, "Cid", "abc", paGerais},
            {4, "Dan", "\xE7\xE3o1", paUsuarios}, // "ção1"
            {5, "Eva", "", paGerais | paRamal},
        });
    }
};

// The typed password shows as "*", whatever the style's own character.
TEST_F(Login, TypedPasswordShowsAsStars)
{
    // TRIVANTO_TEST_OUT may not exist yet; the grab below is saved there.
    ASSERT_TRUE(QDir().mkpath(TRIVANTO_TEST_OUT));
    const QString arquivo = QStringLiteral(TRIVANTO_TEST_OUT "/login_senha.png");
    ScriptedBoxes boxes;
    ModalScript modal;
    modal.Then([&](QWidget* w) {
        auto* senha = Find<QLineEdit>(w, "Password");
        ASSERT_NE(senha, nullptr);
        input::Type(QStringLiteral("abc"), senha);
        // displayText is what the field draws: three typed characters give three stars.
        EXPECT_EQ(senha->displayText(), "***");
        EXPECT_TRUE(w->grab().save(arquivo)) << arquivo.toStdString();
        Click(w, "Button2");
    });
    EXPECT_TRUE(ValidaSenhaUsuario());
    EXPECT_TRUE(boxes.calls.empty());
}

struct CasoSenha {
    const char* digitada; // UTF-8
    bool aceita;
    TPermissoesAcesso direitos;
};

// PrintedName names the case from this print: {"aBc", true} prints "aBc" accepted, with its
// quotes, which TestNamePart turns into aBc_accepted. {"", false} gives just refused.
void PrintTo(const CasoSenha& caso, std::ostream* os)
{
    *os << '"' << caso.digitada << "\" " << (caso.aceita ? "accepted" : "refused");
}

class LoginSenha : public Login, public ::testing::WithParamInterface<CasoSenha> {};

TEST_P(LoginSenha, OneTry)
{
    ScriptedBoxes boxes;
    ModalScript modal;
    modal.Then(Digita(QString::fromUtf8(GetParam().digitada)));
    EXPECT_EQ(ValidaSenhaUsuario(), GetParam().aceita);
    if (GetParam().aceita) {
        EXPECT_EQ(DireitosUsuario, GetParam().direitos);
        EXPECT_TRUE(boxes.calls.empty());
    } else {
        // The second try is cancelled by the script: the program ends silently.
        EXPECT_EQ(boxes.Texts(), QStringList{"Acesso não autorizado."});
        // One showing for the refused try, a second that the script, having no more steps,
        // cancels.
        EXPECT_EQ(modal.shown.size(), 2u);
    }
}

// "xyz" matches Bia's "XyZ" and "quintalvo" in either case gives every right, with no user of that
// password.
INSTANTIATE_TEST_SUITE_P(Typed, LoginSenha, ::testing::Values(
    CasoSenha{"ABC", true, paBasicas},        // the first of two users with it
    CasoSenha{"aBc", true, paBasicas},
    CasoSenha{"xyz", true, paRamal},
    CasoSenha{"quintalvo", true, kTodosDireitos},
    CasoSenha{"QUINTALVO", true, kTodosDireitos},
    CasoSenha{"ção1", true, paUsuarios},
    CasoSenha{"çãO1", true, paUsuarios},
    CasoSenha{"ÇÃO1", false, 0},               // only a..z become capitals
    CasoSenha{" abc", false, 0},               // nothing is trimmed
    CasoSenha{"abcabcabc", false, 0},
    CasoSenha{"", false, 0}), PrintedName{});                 // an empty password is no user's

TEST_F(Login, ThreeWrongTriesEndTheProgram)
{
    ScriptedBoxes boxes;
    ModalScript modal;
    modal.Then(Digita("x")).Then(Digita("y")).Then(Digita("z"));
    EXPECT_FALSE(ValidaSenhaUsuario());
    // Three error boxes, one per wrong try, then the closing notice; the dialog is shown exactly
    // three times.
    ASSERT_EQ(boxes.calls.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes.calls[i].text, "Acesso não autorizado.");
        EXPECT_EQ(boxes.calls[i].caption, "Erro");
        EXPECT_EQ(boxes.calls[i].flags, MB_ICONSTOP);
    }
    EXPECT_EQ(boxes.calls[3].text, "Programa será finalizado.");
    EXPECT_EQ(boxes.calls[3].caption, "Informação");
    EXPECT_EQ(boxes.calls[3].flags, MB_ICONINFORMATION);
    EXPECT_EQ(modal.shown, (std::vector<QString>(3, "Senha do usuário")));
}

TEST_F(Login, TheThirdTryMayStillSucceed)
{
    ScriptedBoxes boxes;
    ModalScript modal;
    modal.Then(Digita("x")).Then(Digita("y")).Then(Digita("xYz"));
    EXPECT_TRUE(ValidaSenhaUsuario());
    EXPECT_EQ(DireitosUsuario, paRamal);
    // The two wrong tries each leave an error box; success adds none, and no closing notice
    // follows.
    EXPECT_EQ(boxes.calls.size(), 2u);
}

TEST_F(Login, CancelEndsSilentlyAndEnterClosesNothing)
{
    ScriptedBoxes boxes;
    ModalScript modal;
    modal.Then([](QWidget* w) {
        auto* senha = Find<QLineEdit>(w, "Password");
        senha->setText("abc");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return in the password field must not accept the dialog: after the events are processed
        // it is still shown.
        QCoreApplication::sendEvent(senha, &enter);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        Click(w, "Button1");
    });
    // A cancel refuses with no box at all.
    EXPECT_FALSE(ValidaSenhaUsuario());
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(modal.shown.size(), 1u);
}

// Counts the password dialogs still alive as top-level widgets, so a dialog the login made and did
// not free is seen.
int DialogosDeSenha()
{
    int quantos = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        quantos += qobject_cast<TSenhaUsDlg*>(w) != nullptr;
    return quantos;
}

// The login shows the dialog made at start-up and keeps it; without one it
// makes its own and frees it afterwards.
TEST_F(Login, KeepsTheStartUpDialogAndFreesOnlyItsOwn)
{
    for (const bool comInicial : {true, false}) {
        std::unique_ptr<TSenhaUsDlg> inicial;
        if (comInicial)
            inicial = std::make_unique<TSenhaUsDlg>();
        // The global is set to the start-up dialog or to nullptr before each round.
        SenhaUsDlg = inicial.get();
        QWidget* mostrado = nullptr;
        ModalScript modal;
        modal.Then([&mostrado](QWidget* w) {
            mostrado = w;
            Digita("abc")(w);
        });
        EXPECT_TRUE(ValidaSenhaUsuario());
        // The login must not replace the global with a dialog of its own.
        EXPECT_EQ(SenhaUsDlg, inicial.get());
        if (comInicial) {
            EXPECT_EQ(mostrado, inicial.get());
        }
        EXPECT_EQ(DialogosDeSenha(), comInicial ? 1 : 0);
        // Cleared before inicial is destroyed at the end of the round, so no later code sees a
        // freed dialog.
        SenhaUsDlg = nullptr;
    }
}

struct CasoSemPergunta {
    const char* nome;
    std::vector<UsuarioTeste> usuarios; // empty: no users file at all
};

void PrintTo(const CasoSemPergunta& caso, std::ostream* os)
{
    *os << caso.nome;
}

// PastaUsuarios, not Login: no users file exists unless the case writes one.
class LoginSemPergunta : public PastaUsuarios, public ::testing::WithParamInterface<CasoSemPergunta> {};

TEST_P(LoginSemPergunta, GrantsEveryRightWithoutTheDialog)
{
    // An empty list writes no file, the first-start case.
    if (!GetParam().usuarios.empty())
        GravaUsuarios(GetParam().usuarios);
    ScriptedBoxes boxes;
    ModalScript modal;
    EXPECT_TRUE(ValidaSenhaUsuario());
    EXPECT_EQ(DireitosUsuario, kTodosDireitos);
    EXPECT_TRUE(modal.shown.empty());
    EXPECT_TRUE(boxes.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, LoginSemPergunta, ::testing::Values(
    CasoSemPergunta{"NoFile", {}},
    CasoSemPergunta{"NoPasswords", {{1, "Ana", "", paBasicas}, {2, "Bia", "", 0}}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// A users file that is there but cannot be read whole, as it is made.
struct CasoIlegivel {
    const char* nome;
    // Runs as root before the child starts; motivo is the reason given to ErroLeituraUsuarios.
    void (*prepara)(const QString& arquivo, const Person& usuario); // as the test's own user
    const char* motivo;
};

void PrintTo(const CasoIlegivel& caso, std::ostream* os)
{
    *os << caso.nome;
}

void DoUsuario(const QString& arquivo, const Person& usuario, int modo)
{
    // The file goes to the case's person, so that the mode decides what that person may do.
    ASSERT_EQ(chown(QFile::encodeName(arquivo).constData(), usuario.uid, usuario.gid), 0);
    SetFileMode(arquivo, modo);
}

void Corta(const QString& arquivo, qint64 tamanho)
{
    ASSERT_TRUE(QFile::resize(arquivo, tamanho));
}

const CasoIlegivel kCasosIlegiveis[] = {
    {"NoReadPermission", [](const QString& a, const Person& u) { DoUsuario(a, u, 0000); }, "acesso negado"},
    {"AFolder", [](const QString& a, const Person&) { QFile::remove(a); QDir().mkdir(a); }, "não é um arquivo"},
    {"AFifo",
     [](const QString& a, const Person&) {
         QFile::remove(a);
         // Opening a FIFO for reading blocks until a writer comes; should the program open it,
         // RunAs's alarm ends the case.
         ASSERT_EQ(mkfifo(QFile::encodeName(a).constData(), 0666), 0);
     },
     "não é um arquivo"},
    // A device reads as endless zeros: a record of no users, were it read.
    {"ADevice",
     [](const QString& a, const Person&) {
         QFile::remove(a);
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), a));
     },
     "não é um arquivo"},
    // A link to a share that is not mounted: the users file is somewhere,
    // only not to be read now.
    {"ALinkToNothing",
     [](const QString& a, const Person&) {
         QFile::remove(a);
         // The link points to a path that does not exist, under a ".montado" name.
         ASSERT_TRUE(QFile::link(a + QStringLiteral(".montado/TRIVANTO.DAD"), a));
     },
     "arquivo ou pasta não encontrado"},
    // The program folder's path goes through a file.
    {"APathThroughAFile", [](const QString& a, const Person&) { DiretorioPrograma = a; },
     "arquivo ou pasta não encontrado"},
    {"ShorterThanARecord", [](const QString& a, const Person& u) { Corta(a, 400); DoUsuario(a, u, 0600); },
     "arquivo incompleto"},
    {"NoPasswordAndAWrongChecksum",
     [](const QString& a, const Person& u) {
         QFile arquivo(a);
         ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
         // All zero bytes but a last byte of 1, so that, as the case's name says, no password is
         // set and the checksum does not hold.
         arquivo.write(QByteArray(421, '\0') + '\x01');
         arquivo.close();
         DoUsuario(a, u, 0600);
     },
     "arquivo danificado"},
};

// Built on Login, so a valid users file is written first and then spoiled by prepara.
class LoginArquivoIlegivel : public Login, public ::testing::WithParamInterface<CasoIlegivel> {};

// Only a missing users file is a first start (nothing at all under its
// name). One that is there but cannot be read is said so, and no user is
// known: the login asks, a user's password opens nothing, the recovery
// password opens everything. The user is an unprivileged one, for whom
// permissions hold.
TEST_P(LoginArquivoIlegivel, SaysWhyAndOnlyTheRecoveryPasswordEnters)
{
    const Person usuario = Unprivileged(kFirstPerson);
    // The child needs search permission on the folders above the users file to reach it at all.
    LetOthersThrough(pasta.path());
    GetParam().prepara(CaminhoArquivoUsuarios(), usuario);
    RunAs(usuario, [&] {
        ScriptedBoxes boxes;
        ModalScript modal;
        // "abc" is Ana's password but is refused because no user is known; the recovery password
        // then enters.
        modal.Then(DigitaSenhaEConfirma("abc")).Then(DigitaSenhaEConfirma("quintalvo"));
        EXPECT_TRUE(ValidaSenhaUsuario());
        EXPECT_EQ(DireitosUsuario, kTodosDireitos);
        EXPECT_EQ(modal.shown.size(), 2u);
        // On a count mismatch every text is printed.
        ASSERT_EQ(boxes.calls.size(), 2u) << boxes.Texts().join(" | ").toStdString();
        EXPECT_EQ(boxes.calls[0].text, ErroLeituraUsuarios(GetParam().motivo));
        EXPECT_EQ(boxes.calls[0].caption, "Erro");
        EXPECT_EQ(boxes.calls[0].flags, MB_ICONSTOP);
        EXPECT_EQ(boxes.calls[1].text, "Acesso não autorizado.");
    });
}

INSTANTIATE_TEST_SUITE_P(Files, LoginArquivoIlegivel, ::testing::ValuesIn(kCasosIlegiveis),
                         [](const auto& caso) { return std::string(caso.param.nome); });

struct CasoAcesso {
    TPermissoesAcesso direitos;
    int nivel;
    bool permitido;
};

// A minus sign would be lost in the name: with "level -1", TestNamePart gives "level_1", the same
// as level 1 with the same rights; "minus1" keeps the names apart.
void PrintTo(const CasoAcesso& caso, std::ostream* os)
{
    *os << "rights 0x" << std::hex << caso.direitos << std::dec << " level "
        << (caso.nivel < 0 ? "minus" : "") << std::abs(caso.nivel);
}

// No users file: TemAcesso reads only DireitosUsuario.
class Acesso : public ::testing::TestWithParam<CasoAcesso> {};

TEST_P(Acesso, ChecksTheLevelsRightOrRefusesWithStop)
{
    DireitosUsuario = GetParam().direitos;
    ScriptedBoxes boxes;
    EXPECT_EQ(TemAcesso(GetParam().nivel), GetParam().permitido);
    if (GetParam().permitido) {
        EXPECT_TRUE(boxes.calls.empty());
    } else {
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, "Acesso negado");
        EXPECT_EQ(boxes.calls[0].caption, "PARE");
        EXPECT_EQ(boxes.calls[0].flags, MB_ICONSTOP);
    }
}

// Each of levels 1 to 4 needs its own right; 0, 5 and -1 are refused even with every right, and no
// rights refuse level 1.
INSTANTIATE_TEST_SUITE_P(Levels, Acesso, ::testing::Values(
    CasoAcesso{kTodosDireitos, 0, false},
    CasoAcesso{kTodosDireitos, 5, false},
    CasoAcesso{kTodosDireitos, -1, false},
    CasoAcesso{kTodosDireitos, 1, true},
    CasoAcesso{kTodosDireitos, 4, true},
    CasoAcesso{paBasicas, 1, true},
    CasoAcesso{paBasicas, 2, false},
    CasoAcesso{paRamal, 2, true},
    CasoAcesso{paGerais, 3, true},
    CasoAcesso{paGerais, 4, false},
    CasoAcesso{paUsuarios, 4, true},
    CasoAcesso{paUsuarios, 1, false},
    CasoAcesso{0, 1, false}), PrintedName{});

} // namespace
