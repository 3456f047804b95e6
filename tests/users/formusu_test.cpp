/*
 * Tests the users editor window, titled "Usuários do programa", that EditaUsuarios opens, by
 * driving its grid StringGrid1, password field Edit1 and rights boxes CheckBox1 to CheckBox4 as a
 * person would. The EditorUsuarios fixture writes a two-user file, keeps its bytes in original and
 * grants every right, and Edita opens the editor through a ModalScript that runs one action in it
 * and makes sure the window closes. Parameterized cases check which edits Ok refuses, with the box
 * shown and the row selected, and which ones ask for a restart. Other tests check the bytes that
 * Ok writes, cancelling, unreadable files, and file modes, owners and groups when the test runs as
 * other people.
 */
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "platform/help.h"
#include "tests/support/filemode.h"
#include "tests/support/input.h"
#include "tests/support/scripted.h"
#include "tests/support/unprivileged.h"
#include "tests/support/usuario.h"
#include "tests/users/pastausuarios.h"
#include "users/acesso.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TStringGrid* Grade(QWidget* w)
{
    // Finds the editor's grid by object name; column 0 holds the user codes, column 1 the names,
    // and row k is user k.
    return Find<TStringGrid>(w, "StringGrid1");
}

TEdit* Senha(QWidget* w)
{
    return Find<TEdit>(w, "Edit1");
}

TCheckBox* Caixa(QWidget* w, int i)
{
    // Builds the object name CheckBox1 to CheckBox4 from i; in the tests below, box 1 matches
    // paBasicas, box 2 paRamal and box 4 the right to the users list.
    return Find<TCheckBox>(w, QStringLiteral("CheckBox%1").arg(i).toLatin1().constData());
}

// Moves to a row of the grid as a click on its name does.
void VaiParaLinha(QWidget* w, int linha)
{
    // Focuses the grid before moving the cell, so leaving the password field or a box is handled
    // as it would be after a click.
    Grade(w)->SetFocus();
    Grade(w)->FocusCell(1, linha);
}

// Types a password for the current row in Edit1 and leaves it for the grid.
void DigitaSenha(QWidget* w, const QString& senha)
{
    // The field takes focus first, so the text is set while it is being edited; moving the focus
    // back to the grid then hands it to the current row.
    Senha(w)->SetFocus();
    Senha(w)->SetText(senha);
    Grade(w)->SetFocus();
}

// Types a user into the first row as a person does: the name into its
// cell, the password into its field, and the right to this list ticked.
void DigitaGerente(QWidget* w, const QString& nome, const QString& senha)
{
    DigitaNaCelula(Grade(w), 1, 1, nome);
    DigitaNoCampo(Senha(w), senha);
    // Clicks only when the box is not ticked, since one more click would clear the right.
    if (!Caixa(w, 4)->Checked())
        input::Click(Caixa(w, 4));
    EXPECT_TRUE(Caixa(w, 4)->Checked());
}

class EditorUsuarios : public PastaUsuarios {
protected:
    // Writes user 1, the only one with the right to this list, and user 2, who lacks it; later
    // tests compare the file against original to prove nothing was written.
    void SetUp() override
    {
        PastaUsuarios::SetUp();
        GravaUsuarios({
            {1, "ADMIN", "SEGREDO9", paBasicas | paUsuarios},
            {2, "Bia", "outra123", paRamal},
        });
        original = Arquivo();
        // All rights, so EditaUsuarios does not refuse to open the editor as it does in
        // RefusedWithoutTheRightToTheUsersList.
        DireitosUsuario = kTodosDireitos;
    }

    // Opens the editor through the users command and acts in it.
    void Edita(std::function<void(QWidget*)> acao)
    {
        // The script runs when the editor's modal loop starts; EditaUsuarios below blocks until
        // the window closes.
        ModalScript modal;
        modal.Then([acao = std::move(acao)](QWidget* w) {
            ASSERT_TRUE(input::Activate(w));
            acao(w);
            // Lets queued events run, so a close started by the action finishes before the window
            // is checked.
            QCoreApplication::processEvents();
            if (w->isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                // Cancels a window left open, so the modal loop ends and the test goes on rather
                // than hanging.
                Click(w, "CancButton");
            }
        });
        EditaUsuarios();
        // Exactly one modal window, with the editor's title, must have been shown.
        ASSERT_EQ(modal.shown, std::vector<QString>{"Usuários do programa"});
    }

    QByteArray original;
};

TEST_F(EditorUsuarios, ShowsTheUsersWithRowOneSelected)
{
    // Boxes are scripted because the help button may show one when help cannot be shown.
    ScriptedBoxes boxes; // help is not available here
    Edita([](QWidget* w) {
        TStringGrid* grade = Grade(w);
        EXPECT_EQ(grade->Cells(0, 0), " CÓDIGO");
        EXPECT_EQ(grade->Cells(1, 0), " NOME DO USUÁRIO");
        EXPECT_EQ(grade->Cells(0, 1), "      01");
        EXPECT_EQ(grade->Cells(0, 10), "      10");
        EXPECT_EQ(grade->Cells(1, 2), "Bia");
        EXPECT_EQ(grade->Cells(1, 3), "");
        EXPECT_EQ(grade->Row(), 1);
        EXPECT_EQ(grade->Col(), 1);
        EXPECT_EQ(grade->ColWidths(1), 228);
        // Row 1's password is masked while the field is not being edited; row 3 has no user, so
        // its field is empty.
        EXPECT_EQ(Senha(w)->Text(), "********");
        EXPECT_TRUE(Caixa(w, 1)->Checked());
        EXPECT_FALSE(Caixa(w, 2)->Checked());
        EXPECT_TRUE(Caixa(w, 4)->Checked());
        VaiParaLinha(w, 3);
        EXPECT_EQ(Senha(w)->Text(), "");
        Senha(w)->SetFocus();
        VaiParaLinha(w, 2);
        // Once the field is focused on user 2's row, it shows the stored password as typed.
        Senha(w)->SetFocus();
        EXPECT_EQ(Senha(w)->Text(), "outra123") << "shown in plain text while edited";
        ClearHelpRequests();
        Click(w, "HelpBitBtn");
        ASSERT_EQ(HelpRequests().size(), 1u);
        // The help button asks for context 4900.
        EXPECT_EQ(HelpRequests()[0].context, 4900);
        Click(w, "CancButton");
    });
    EXPECT_EQ(Arquivo(), original);
}

// Without paUsuarios in DireitosUsuario no window opens, and a single "Acesso negado" box is
// shown.
TEST_F(EditorUsuarios, RefusedWithoutTheRightToTheUsersList)
{
    DireitosUsuario = paBasicas | paRamal | paGerais;
    ScriptedBoxes boxes;
    ModalScript modal;
    EditaUsuarios();
    EXPECT_TRUE(modal.shown.empty());
    EXPECT_EQ(boxes.Texts(), QStringList{"Acesso negado"});
}

// One refused edit: its name, the change made in the window, the message expected, and the row
// that must be selected after the refusal.
struct CasoRecusa {
    const char* nome;
    std::function<void(QWidget*)> muda;
    const char* mensagem;
    int linha;
};

void PrintTo(const CasoRecusa& caso, std::ostream* os)
{
    *os << caso.nome;
}

// Runs the editor fixture once for each refusal case.
class RecusaEditor : public EditorUsuarios, public ::testing::WithParamInterface<CasoRecusa> {};

// A refused Ok keeps the window open with the edits, pressed by the mouse and
// then by its accelerator: each press gives one box.
TEST_P(RecusaEditor, OkShowsTheMessageSelectsTheRowAndWritesNothing)
{
    ScriptedBoxes boxes;
    Edita([this](QWidget* w) {
        GetParam().muda(w);
        // Presses Ok first with the mouse and then with its accelerator key 'k', running the same
        // checks after each press.
        const std::function<void()> pressOk[] = {[w] { Click(w, "OkButton"); }, [] { input::Accelerator('k'); }};
        for (const auto& press : pressOk) {
            press();
            input::Settle();
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(Grade(w)->Row(), GetParam().linha);
            EXPECT_EQ(Grade(w)->Col(), 1);
            // The focus ends on the grid or on its in-place editor, which is a child of the grid.
            EXPECT_TRUE(Grade(w)->hasFocus() || Grade(w)->isAncestorOf(QApplication::focusWidget()));
        }
        Click(w, "CancButton");
    });
    // One error box for each press, with the same message, caption and icon.
    ASSERT_EQ(boxes.calls.size(), 2u);
    for (const MessageBoxCall& call : boxes.calls) {
        EXPECT_EQ(call.text, QString::fromUtf8(GetParam().mensagem));
        EXPECT_EQ(call.caption, "Erro");
        EXPECT_EQ(call.flags, MB_ICONSTOP);
    }
    // Neither refused Ok nor the cancel that follows writes the file.
    EXPECT_EQ(Arquivo(), original);
}

const char* const kSemSenha = "Usuário deve ter uma senha definida";
const char* const kSemGerente = "Pelo menos um usuário deve acessar \"Este cadastro de usuários\"";

// The refusals are: a new name with no password, a password of blanks, and the only user with the
// users-list right either losing it or having a name of blanks; in the last two, moving to row 2
// before Ok makes the change in row 1 take effect.
INSTANTIATE_TEST_SUITE_P(Validation, RecusaEditor, ::testing::Values(
    CasoRecusa{"NewNameWithoutPassword", [](QWidget* w) { Grade(w)->SetCells(1, 4, "Carlos"); }, kSemSenha, 4},
    CasoRecusa{"PasswordOfBlanks",
               [](QWidget* w) { VaiParaLinha(w, 2); DigitaSenha(w, "   "); }, kSemSenha, 2},
    CasoRecusa{"OnlyManagerLosesTheRight",
               [](QWidget* w) { input::Click(Caixa(w, 4)); VaiParaLinha(w, 2); }, kSemGerente, 1},
    CasoRecusa{"ManagerRemovedByName",
               [](QWidget* w) { Grade(w)->SetCells(1, 1, "  "); VaiParaLinha(w, 2); }, kSemGerente, 1}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// One accepted change: its name, what is done in the window, and whether a restart box is expected
// after Ok.
struct CasoAviso {
    const char* nome;
    std::function<void(QWidget*)> muda;
    bool avisa;
};

void PrintTo(const CasoAviso& caso, std::ostream* os)
{
    *os << caso.nome;
}

class AvisoReinicio : public EditorUsuarios, public ::testing::WithParamInterface<CasoAviso> {};

// Ok must write a file that reads with result 0, and it shows the restart box only when a right
// changed.
TEST_P(AvisoReinicio, OnlyAChangedRightAsksForARestart)
{
    ScriptedBoxes boxes;
    Edita([this](QWidget* w) {
        GetParam().muda(w);
        Click(w, "OkButton");
    });
    EXPECT_NE(Arquivo(), QByteArray());
    EXPECT_EQ(LeArquivoUsuarios(), 0);
    if (GetParam().avisa) {
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text,
                  "Para que alterações de acesso tenham efeito é necessário reiniciar o programa.");
        EXPECT_EQ(boxes.calls[0].caption, "Informação");
        EXPECT_EQ(boxes.calls[0].flags, MB_ICONINFORMATION);
    } else {
        EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join("|").toStdString();
    }
}

// Name and password changes give no box; ticking a box on the current row, changing row 2 and
// moving away, or clearing user 2's name do, the last because user 2 loses paRamal.
INSTANTIATE_TEST_SUITE_P(Changes, AvisoReinicio, ::testing::Values(
    CasoAviso{"Nothing", [](QWidget*) {}, false},
    CasoAviso{"Name", [](QWidget* w) { Grade(w)->SetCells(1, 2, "Beatriz"); }, false},
    CasoAviso{"Password", [](QWidget* w) { VaiParaLinha(w, 2); DigitaSenha(w, "nova"); }, false},
    CasoAviso{"RightOfTheCurrentRow", [](QWidget* w) { input::Click(Caixa(w, 3)); }, true},
    CasoAviso{"RightLeftByMovingOn",
              [](QWidget* w) {
                  VaiParaLinha(w, 2);
                  input::Click(Caixa(w, 1));
                  VaiParaLinha(w, 1);
              },
              true},
    CasoAviso{"UserRemovedAndRevisited",
              [](QWidget* w) {
                  // Clearing the name removes the user: on return to the row the password is empty
                  // and the paRamal box is cleared.
                  Grade(w)->SetCells(1, 2, "");
                  VaiParaLinha(w, 3);
                  VaiParaLinha(w, 2);
                  EXPECT_EQ(Senha(w)->Text(), "");
                  EXPECT_FALSE(Caixa(w, 2)->Checked());
              },
              true}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(EditorUsuarios, OkWritesWhatTheWindowShows)
{
    ScriptedBoxes boxes;
    Edita([](QWidget* w) {
        // A 36-character name set in the cell is written cut to its first 30 characters.
        Grade(w)->SetCells(1, 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"); // 36 characters
        VaiParaLinha(w, 3);
        // Stored one byte per character: ê becomes 0xEA and € becomes 0x80, as the check on
        // SenhaUsuario below shows.
        DigitaSenha(w, "Três€");
        Caixa(w, 2)->SetChecked(true);
        Click(w, "OkButton");
    });
    EXPECT_EQ(LeArquivoUsuarios(), 0);
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 3), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // Only user 3 changed; user 1's name and password are written back unchanged.
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 3), "Tr\xEAs\x80");
    EXPECT_EQ(DireitosDoUsuario(RegistroUsuarios, 3), paRamal);
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 1), "ADMIN");
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 1), "SEGREDO9");
}

// A name typed longer than its 30 characters is stored cut to them, and
// nothing around it moves: in row 2 the next user's name follows it, in row
// 10 the first password; the file stays one record. The file is laid out by
// hand before and after, so the two are compared byte for byte.
TEST_F(EditorUsuarios, ANameTypedPastItsFieldIsCutAndTouchesNothingElse)
{
    // Users 9 and 10 sit next to the last name slot and the first password slot, which a name that
    // overflowed its field would reach.
    std::vector<UsuarioTeste> usuarios = {
        {1, "ADMIN", "SEGREDO9", paBasicas | paUsuarios},
        {2, "Bia", "outra123", paRamal},
        {3, "Carlos", "c", paGerais},
        {9, "Nove", "n9", paRamal},
        {10, "Dez", "d10", paBasicas},
    };
    const QString longo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"); // 36
    // Row 2 is a slot between names; row 10 is the last name slot before the passwords.
    for (const int linha : {2, 10}) {
        SCOPED_TRACE(linha);
        // Restores the same five-user file before each row, so each pass is compared against one
        // edit only.
        PoeArquivo(MontaArquivo(usuarios));
        Edita([&](QWidget* w) {
            DigitaNaCelula(Grade(w), 1, linha, longo);
            Click(w, "OkButton");
        });
        std::vector<UsuarioTeste> esperados = usuarios;
        for (UsuarioTeste& u : esperados)
            if (u.numero == linha)
                u.nome = longo.left(30).toStdString();
        // The expected file is the same users with only that row's name cut to 30 characters, laid
        // out by MontaArquivo.
        EXPECT_EQ(Arquivo().toHex(' ').toStdString(), MontaArquivo(esperados).toHex(' ').toStdString());
    }
}

// The accelerator presses Ok while Edit1 still has focus, and the text being edited must still be
// saved.
TEST_F(EditorUsuarios, OkByItsAcceleratorTakesTheTextBeingEdited)
{
    Edita([](QWidget* w) {
        VaiParaLinha(w, 2);
        Senha(w)->SetFocus();
        Senha(w)->SetText("tecla");
        input::Accelerator('k');
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(LeArquivoUsuarios(), 0);
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 2), "tecla");
}

TEST_F(EditorUsuarios, EditsKeepOnlyCharactersTheFileCanHold)
{
    Edita([](QWidget* w) {
        VaiParaLinha(w, 2);
        Senha(w)->SetFocus();
        Senha(w)->SetText("");
        // ł, the CJK character and code 1 cannot be stored in the file and are dropped as typed; ñ
        // and € are kept.
        input::Type(QString::fromUtf8("añ\u0142\u20AC\x01z"));
        EXPECT_EQ(Senha(w)->Text(), QString::fromUtf8("añ€z"));
        Grade(w)->SetFocus();
        Grade(w)->FocusCell(1, 2);
        // Opens the grid's in-place editor on user 2's name, so the typing goes through it.
        Grade(w)->ShowEditor();
        ASSERT_NE(Grade(w)->InplaceEditor(), nullptr);
        Grade(w)->InplaceEditor()->SelectAll();
        input::Type(QString::fromUtf8("Zoë\u0142\u4E2Dx"));
        EXPECT_EQ(Grade(w)->Cells(1, 2), QString::fromUtf8("Zoëx"));
        // Presses Ok while the grid's editor still has focus, so the name typed in it must still
        // be saved.
        input::Accelerator('k'); // the focus stays in the grid's editor
        input::Settle();
    });
    EXPECT_EQ(LeArquivoUsuarios(), 0);
    // ñ is stored as 0xF1 and € as 0x80, one byte each.
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 2), "a\xF1\x80z");
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 2), "Zo\xEBx");
}

TEST_F(EditorUsuarios, NoPlainPasswordReachesTheDiskAfterShorteningOrRemoving)
{
    Edita([](QWidget* w) {
        // Shortens user 1's password from 8 characters to 2, and removes user 2 by clearing the
        // name.
        DigitaSenha(w, "AB");                // user 1's "SEGREDO9"
        Grade(w)->SetCells(1, 2, "");        // user 2, "outra123"
        Click(w, "OkButton");
    });
    const QByteArray gravado = Arquivo();
    ASSERT_EQ(gravado.size(), 422);
    // No piece of the old passwords may be left anywhere in the file.
    for (const char* trecho : {"GREDO9", "EGRED", "outra", "tra123"})
        EXPECT_FALSE(gravado.contains(trecho)) << trecho;
    for (int k = 1; k <= kMaxUsuarios; ++k) {
        const auto nome = static_cast<qsizetype>(kCampoNomes.Slot(k));
        const auto senha = static_cast<qsizetype>(kCampoSenhas.Slot(k));
        // Takes the byte at each slot's start as its length and checks that the rest of the field
        // is zero; for a length of 2, that is the 28 name bytes from slot + 3.
        EXPECT_EQ(gravado.mid(nome + 1 + gravado[nome], 30 - gravado[nome]), QByteArray(30 - gravado[nome], '\0'));
        EXPECT_EQ(gravado.mid(senha + 1 + gravado[senha], 8 - gravado[senha]), QByteArray(8 - gravado[senha], '\0'));
    }
    EXPECT_EQ(LeArquivoUsuarios(), 0);
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 1), "AB");
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 2), "");
}

TEST_F(EditorUsuarios, RemovingEveryUserIsAcceptedAndTheNextLoginAsksNothing)
{
    ScriptedBoxes boxes;
    Edita([](QWidget* w) {
        // A name of one blank counts as no user, as in the refusals; it is still stored as typed,
        // but its password is cleared.
        Grade(w)->SetCells(1, 1, "");
        Grade(w)->SetCells(1, 2, " ");
        Click(w, "OkButton");
    });
    EXPECT_EQ(LeArquivoUsuarios(), 0);
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 2), " ") << "names are kept as typed";
    for (int k = 1; k <= kMaxUsuarios; ++k)
        EXPECT_EQ(SenhaUsuario(RegistroUsuarios, k), "");
    ModalScript modal;
    // With no password left in the file, the login check passes without opening any window.
    EXPECT_TRUE(ValidaSenhaUsuario());
    EXPECT_TRUE(modal.shown.empty());
}

TEST_F(EditorUsuarios, CancelAfterChangesWritesNothingAndTheNextOpeningReadsTheFile)
{
    // Changes name, password and a right, then cancels.
    Edita([](QWidget* w) {
        Grade(w)->SetCells(1, 2, "Outro");
        DigitaSenha(w, "x");
        Caixa(w, 2)->SetChecked(true);
        Click(w, "CancButton");
    });
    EXPECT_EQ(Arquivo(), original);
    // Opening again shows the file's data, not the edits that were cancelled.
    Edita([](QWidget* w) {
        EXPECT_EQ(Grade(w)->Cells(1, 2), "Bia");
        EXPECT_FALSE(Caixa(w, 2)->Checked());
        Click(w, "CancButton");
    });
}

const QString kReiniciar = QStringLiteral("Para que alterações de acesso tenham efeito é necessário reiniciar o programa.");

// After a login on a users file that could not be read, the editor knows no
// user: it starts with ten empty rows and asks before it replaces that
// file. No leaves the window open and the file as it was; Yes writes.
TEST_F(EditorUsuarios, AFileThatCouldNotBeReadIsReplacedOnlyAfterAsking)
{
    // 400 bytes is shorter than the record, so the file cannot be read.
    const QByteArray curto = original.left(400);
    PoeArquivo(curto);
    // The first question is answered No and the second Yes.
    ScriptedBoxes boxes({IDNO, IDYES});
    Edita([&](QWidget* w) {
        for (int k = 1; k <= kMaxUsuarios; ++k)
            EXPECT_EQ(Grade(w)->Cells(1, k), "") << k;
        DigitaGerente(w, "Novo", "senha1");
        Click(w, "OkButton");
        input::Settle();
        EXPECT_TRUE(w->isVisible()) << "No leaves the window open";
        EXPECT_EQ(Arquivo(), curto);
        Click(w, "OkButton");
    });
    // Both Ok presses ask first; the restart box after the write comes from the new rights.
    EXPECT_EQ(boxes.Texts(), (QStringList{PerguntaSubstituirUsuarios(), PerguntaSubstituirUsuarios(), kReiniciar}));
    EXPECT_EQ(boxes.calls[0].caption, "Confirmação");
    EXPECT_EQ(boxes.calls[0].flags, MB_YESNO | MB_ICONQUESTION);
    // The replaced file holds only the new user 1, and row 2 is empty.
    EXPECT_EQ(LeArquivoUsuarios(), kUsuariosLidos);
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 1), "Novo");
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 1), "senha1");
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 2), "");
}

// A users file its owner marked read-only is refused on Ok and stays as it
// was, although the user may write the folder; one he may not even read is
// asked about first.
TEST_F(EditorUsuarios, AReadOnlyFileIsRefusedAndKept)
{
    const Person dono = Unprivileged(kFirstPerson);
    // Lets other people reach the test folder; the folder and the file are then given to the
    // unprivileged owner.
    LetOthersThrough(pasta.path());
    ASSERT_EQ(chown(QFile::encodeName(pasta.path()).constData(), dono.uid, dono.gid), 0);
    ASSERT_EQ(chown(QFile::encodeName(CaminhoArquivoUsuarios()).constData(), dono.uid, dono.gid), 0);
    // 0400 leaves the file readable to its owner; 0000 makes it unreadable, so the editor starts
    // empty and asks before it replaces it.
    for (const int modo : {0400, 0000}) {
        SCOPED_TRACE(modo);
        SetFileMode(CaminhoArquivoUsuarios(), modo);
        RunAs(dono, [&] {
            ScriptedBoxes boxes;
            Edita([](QWidget* w) {
                DigitaGerente(w, "Novo", "senha1");
                Click(w, "OkButton");
                input::Settle();
                EXPECT_TRUE(w->isVisible());
                Click(w, "CancButton");
            });
            // The write fails with access denied in both modes; only the unreadable file adds the
            // question before it.
            QStringList esperadas{ErroGravacaoUsuarios("acesso negado")};
            if (modo == 0000)
                esperadas.prepend(PerguntaSubstituirUsuarios());
            EXPECT_EQ(boxes.Texts(), esperadas);
        });
        EXPECT_EQ(FileMode(CaminhoArquivoUsuarios()), modo);
        // Gives the harness read access back, so the content can be compared with original.
        SetFileMode(CaminhoArquivoUsuarios(), 0600);
        EXPECT_EQ(Arquivo(), original);
    }
}

// The README's recipe for sharing the users file: mode 640 and a group of
// its own. After its owner's Ok in the editor the file keeps its group and
// mode, so a member of the group still logs in with his password; anyone
// else meets the login with an error box, where only the recovery password
// enters, and an editor that cannot replace the file.
TEST_F(EditorUsuarios, TheSharingRecipeSurvivesAnOkAndKeepsOutsidersOut)
{
    // Owner and member share one group; the outsider is in none of it.
    const Person dono = Unprivileged(kFirstPerson, {SharedGroup()});
    const Person membro = Unprivileged(kSecondPerson, {SharedGroup()});
    const Person estranho = Unprivileged(kThirdPerson);
    const QString arquivo = CaminhoArquivoUsuarios();
    LetOthersThrough(pasta.path());
    ASSERT_EQ(chown(QFile::encodeName(pasta.path()).constData(), dono.uid, dono.gid), 0);
    // Sets up the sharing recipe: owner dono, the shared group and mode 0640.
    ASSERT_EQ(chown(QFile::encodeName(arquivo).constData(), dono.uid, SharedGroup()), 0);
    SetFileMode(arquivo, 0640);

    RunAs(dono, [&] {
        ScriptedBoxes boxes;
        {
            ModalScript login;
            // The owner logs in with user 1's password, then presses Ok without changes.
            login.Then(DigitaSenhaEConfirma("SEGREDO9"));
            ASSERT_TRUE(ValidaSenhaUsuario());
        }
        Edita([](QWidget* w) { Click(w, "OkButton"); });
        EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join(" | ").toStdString();
    });
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(arquivo).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, dono.uid);
    EXPECT_EQ(info.st_gid, SharedGroup());
    // Owner, group and mode must all survive the rewrite, and the content must be the same.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Arquivo(), original);

    RunAs(membro, [&] {
        ScriptedBoxes boxes;
        ModalScript login;
        // The member reads the file through the group and logs in as user 2, with paRamal.
        login.Then(DigitaSenhaEConfirma("outra123"));
        EXPECT_TRUE(ValidaSenhaUsuario());
        EXPECT_EQ(DireitosUsuario, paRamal);
        EXPECT_TRUE(boxes.calls.empty()) << boxes.Texts().join(" | ").toStdString();
    });

    // Not as root there is only the one user, who owns the file: his own
    // bits then keep him out, as an outsider's would.
    if (!CanBeOtherPeople())
        SetFileMode(arquivo, 0040);
    RunAs(estranho, [&] {
        ScriptedBoxes boxes;
        {
            ModalScript login;
            // The outsider cannot read the file, so user 1's password is refused with "Acesso não
            // autorizado." and only the second password entered opens the program.
            login.Then(DigitaSenhaEConfirma("SEGREDO9")).Then(DigitaSenhaEConfirma("quintalvo"));
            EXPECT_TRUE(ValidaSenhaUsuario());
            EXPECT_EQ(login.shown.size(), 2u);
        }
        // Entering with that second password gives every right.
        EXPECT_EQ(DireitosUsuario, kTodosDireitos);
        Edita([](QWidget* w) {
            for (int k = 1; k <= kMaxUsuarios; ++k)
                EXPECT_EQ(Grade(w)->Cells(1, k), "") << k;
            DigitaGerente(w, "Intruso", "x1");
            Click(w, "OkButton");
            input::Settle();
            EXPECT_TRUE(w->isVisible());
            Click(w, "CancButton");
        });
        // Boxes in order: the read error, the refused password, the question before replacing, and
        // the write error.
        EXPECT_EQ(boxes.Texts(), (QStringList{ErroLeituraUsuarios("acesso negado"), "Acesso não autorizado.",
                                              PerguntaSubstituirUsuarios(), ErroGravacaoUsuarios("acesso negado")}));
    });
    // Restores the group mode so the harness can read the file and check it is unchanged.
    SetFileMode(arquivo, 0640);
    EXPECT_EQ(Arquivo(), original);
}

} // namespace
