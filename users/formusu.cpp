/*
 * Edits the users of the program's users file in a dialog: a grid lists user codes 01 to 10 and
 * their names, four check boxes hold the selected row's rights, and one edit holds its password.
 * FormShow loads the file into RegistroUsuarios, and everything after works on that shared record.
 * Selecting a row shows its password masked and its rights in the boxes. Leaving the edit or the
 * box panel stores them back into the selected row. Ok copies every name from the grid, checks the
 * rules and writes the file; any refusal keeps the dialog open.
 */
#include "users/formusu.h"

#include "modules/grade.h"
#include "modules/recusa.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/lugar.h"

#include <QValidator>

namespace {

// Help topic shared by the window, every control and the help button.
constexpr int kContextoAjuda = 4900;
constexpr int kColunaNome = 1;
constexpr int kLarguraNome = 228;
// Eight asterisks shown while the edit does not have focus. Edit1Exit stores text only after
// Edit1Enter, so the mask is never saved as a password.
const QString kSenhaOculta = QStringLiteral("********");

// Layout of the window and its controls (client coordinates of each parent).
constexpr int kLarguraCliente = 590;
constexpr int kAlturaCliente = 314;
constexpr Lugar kPosPanel2{316, 8, 266, 25};
constexpr Lugar kPosPanel1{316, 33, 266, 124};
constexpr Lugar kPosPanel4{316, 169, 266, 62};
constexpr Lugar kPosLabel1{12, 8, 120, 16};
constexpr Lugar kPosEdit1{12, 28, 120, 22};
// Two columns and kMaxUsuarios + 1 rows: row 0 holds the headings and row k holds user k, with the
// code in column 0 and the name in kColunaNome.
const DadosGrade kGrade{"StringGrid1", {8, 8, 296, 279}, 2, kMaxUsuarios + 1,
                        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected
                            | goEditing,
                        ssNone, {}, {}, 1, 1, 64, 24};

struct Caixa {
    const char* nome;
    const char* legenda; // UTF-8
    TPermissoesAcesso direito;
    Lugar pos;
};

// Same order as CheckBox1..4 and the indices of CaixaDireito; each box's Tag gets its right bit,
// which is how DireitosDasCaixas and MostraDireitos match boxes to bits.
const Caixa kCaixas[] = {
    {"CheckBox1", "Programações básicas do PABX", paBasicas, {12, 10, 246, 20}},
    {"CheckBox2", "Programações de ramal do PABX", paRamal, {12, 38, 246, 20}},
    {"CheckBox3", "Programações gerais do PABX", paGerais, {12, 66, 246, 20}},
    {"CheckBox4", "Este cadastro de usuários", paUsuarios, {12, 94, 246, 20}},
};

// Same order as the botoes array the constructor fills.
const DadosBotao kBotoes[] = {
    {"OkButton", "O&k", {316, 262, 80, 25}, mrOk},
    {"CancButton", "&Cancela", {409, 262, 80, 25}, mrCancel, true},
    {"HelpBitBtn", "&Ajuda", {502, 262, 80, 25}},
};

const QString kSemSenha = QStringLiteral("Usuário deve ter uma senha definida");
const QString kSemGerente = QStringLiteral("Pelo menos um usuário deve acessar \"Este cadastro de usuários\"");
const QString kReiniciar =
    QStringLiteral("Para que alterações de acesso tenham efeito é necessário reiniciar o programa.");

// Refuses any character the users file cannot keep.
class ValidadorTexto : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // The whole text is checked on every change, and Invalid rejects that keystroke or paste
        // outright.
        return TextoParaGuardar(input) ? Acceptable : Invalid;
    }
};

// Drops refused characters one by one instead of refusing the whole text: "Ana\tB" becomes "AnaB",
// since a tab is below code 32.
QString SomenteAceitos(const QString& texto)
{
    QString aceito;
    for (QChar c : texto)
        if (CaractereAceito(c))
            aceito.append(c);
    return aceito;
}

// Blanks (and anything below them) cut from both ends, as a name or a
// password counts as empty.
std::string_view Apara(std::string_view texto)
{
    // " \tAna " trims to "Ana"; a text of only blanks trims to empty, so the name or password
    // counts as absent.
    while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ')
        texto.remove_prefix(1);
    while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ')
        texto.remove_suffix(1);
    return texto;
}

std::string BytesDaCelula(const QString& celula)
{
    // Every character left by SomenteAceitos is accepted, so TextoParaGuardar gives bytes here and
    // the empty fallback is not reached.
    return TextoParaGuardar(SomenteAceitos(celula)).value_or(std::string());
}

} // namespace

TFormUsu::TFormUsu(QWidget* owner) : TForm(owner)
{
    BordaDeDialogo(this);
    SetCaption(QStringLiteral("Usuários do programa"));
    SetClientSize(kLarguraCliente, kAlturaCliente);
    HelpContext = kContextoAjuda;

    StringGrid1 = CriaGrade(this, kGrade, kContextoAjuda);
    StringGrid1->OnSelectCell = [this](int c, int r, bool& pode) { StringGrid1SelectCell(c, r, pode); };
    StringGrid1->OnSetEditText = [this](int c, int r, const QString& v) { StringGrid1SetEditText(c, r, v); };

    Panel2 = new TPanel(this);
    Posiciona(Panel2, "Panel2", kPosPanel2);
    Panel2->SetCaption(QStringLiteral("Permissão de acesso"));

    Panel1 = new TPanel(this);
    Posiciona(Panel1, "Panel1", kPosPanel1);
    Panel1->OnExit = [this] { Panel1Exit(); };
    // Pointers to the members, so the loop fills CheckBox1..4 in kCaixas order.
    std::array<TCheckBox**, 4> caixas{&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
    for (std::size_t i = 0; i < caixas.size(); ++i) {
        const Caixa& caixa = kCaixas[i];
        TCheckBox* box = new TCheckBox(QString::fromUtf8(caixa.legenda), Panel1);
        Posiciona(box, caixa.nome, caixa.pos);
        box->Tag = caixa.direito;
        box->HelpContext = kContextoAjuda;
        *caixas[i] = box;
    }

    Panel4 = new TPanel(this);
    Posiciona(Panel4, "Panel4", kPosPanel4);
    Label1 = new TLabel(QStringLiteral("&Senha de acesso"), Panel4);
    Posiciona(Label1, "Label1", kPosLabel1);
    Edit1 = new TEdit(Panel4);
    Posiciona(Edit1, "Edit1", kPosEdit1);
    // Eight characters, the password field's size, so PoeTexto never cuts a typed password.
    Edit1->SetMaxLength(static_cast<int>(kTamanhoSenhaUsuario));
    Edit1->setValidator(new ValidadorTexto(Edit1));
    Edit1->OnEnter = [this] { Edit1Enter(); };
    Edit1->OnExit = [this] { Edit1Exit(); };
    Label1->SetFocusControl(Edit1);

    std::array<TButton**, 3> botoes{&OkButton, &CancButton, &HelpBitBtn};
    for (std::size_t i = 0; i < botoes.size(); ++i)
        *botoes[i] = CriaBotao(this, kBotoes[i], kContextoAjuda);
    OkButton->OnClick = [this] { OkButtonClick(); };
    CancButton->OnClick = [this] { CancButtonClick(); };
    HelpBitBtn->OnClick = [this] { HelpBitBtnClick(); };

    for (TControl* controle : std::initializer_list<TControl*>{StringGrid1, Panel2, Panel1, Panel4, Label1, Edit1})
        controle->HelpContext = kContextoAjuda;
}

// Must run before the grid is used. When the file cannot be read, LeArquivoUsuarios leaves the
// record all zeros.
void TFormUsu::FormShow()
{
    // A file that could not be read shows ten empty rows.
    arquivoIlegivel_ = LeArquivoUsuarios() == kUsuariosIlegivel;
    StringGrid1->SetColWidths(kColunaNome, kLarguraNome);
    StringGrid1->SetCells(0, 0, QStringLiteral(" CÓDIGO"));
    StringGrid1->SetCells(kColunaNome, 0, QStringLiteral(" NOME DO USUÁRIO"));
    PreencheGradeUsuarios();
    // Moving through row 2 makes the selection handler run for row 1.
    StringGrid1->SetRow(2);
    StringGrid1->SetCol(kColunaNome);
    StringGrid1->SetRow(1);
    StringGrid1->SetFocus();
}

void TFormUsu::PreencheGradeUsuarios()
{
    for (int k = 1; k <= kMaxUsuarios; ++k) {
        // Kept so GravaArquivoUsuarios can tell whether any right changed.
        direitosOriginais_[static_cast<std::size_t>(k - 1)] = DireitosDoUsuario(RegistroUsuarios, k);
        // Six spaces, then the code in two digits: user 3 shows "      03".
        StringGrid1->SetCells(0, k, QStringLiteral("      %1").arg(k, 2, 10, QLatin1Char('0')));
        StringGrid1->SetCells(kColunaNome, k, TextoGuardado(NomeUsuario(RegistroUsuarios, k)));
    }
}

void TFormUsu::StringGrid1SelectCell(int, int ARow, bool&)
{
    if (ARow < 1 || ARow > kMaxUsuarios)
        return;
    // A row with a blank name loses its password and rights, so the edit and boxes show it empty.
    if (Apara(BytesDaCelula(StringGrid1->Cells(kColunaNome, ARow))).empty()) {
        PoeSenhaUsuario(RegistroUsuarios, ARow, {});
        PoeDireitosDoUsuario(RegistroUsuarios, ARow, 0);
    }
    // Until Edit1Enter sets this again, Edit1Exit stores nothing, so the mask set next is never
    // written into this row.
    editandoSenha_ = false;
    Edit1->SetText(SenhaUsuario(RegistroUsuarios, ARow).empty() ? QString() : kSenhaOculta);
    MostraDireitos(DireitosDoUsuario(RegistroUsuarios, ARow));
}

void TFormUsu::StringGrid1SetEditText(int, int, const QString& Value)
{
    // A name keeps only what the users file can hold: the editor drops any
    // other character, and its text reaches the cell again.
    const QString aceito = SomenteAceitos(Value);
    if (aceito != Value && StringGrid1->InplaceEditor())
        StringGrid1->InplaceEditor()->SetText(aceito);
}

void TFormUsu::Edit1Enter()
{
    // Swaps the mask for the real password of the selected row so it can be edited.
    Edit1->SetText(TextoGuardado(SenhaUsuario(RegistroUsuarios, StringGrid1->Row())));
    editandoSenha_ = true;
}

void TFormUsu::Edit1Exit()
{
    if (!editandoSenha_)
        return;
    editandoSenha_ = false;
    // Stored into the row selected now; text the validator refused is not present.
    PoeSenhaUsuario(RegistroUsuarios, StringGrid1->Row(), BytesDaCelula(Edit1->Text()));
    Edit1->SetText(kSenhaOculta);
}

void TFormUsu::Panel1Exit()
{
    // The boxes go to the row the grid has selected when the panel loses focus.
    PoeDireitosDoUsuario(RegistroUsuarios, StringGrid1->Row(), DireitosDasCaixas());
}

void TFormUsu::OkButtonClick()
{
    // Pressed by its accelerator, Ok leaves the focus where it was: what the
    // password edit holds is taken first.
    Edit1Exit();
    Panel1Exit();
    // Names reach the record only here, after the password and rights of the current row.
    for (int k = 1; k <= kMaxUsuarios; ++k)
        PoeNomeUsuario(RegistroUsuarios, k, BytesDaCelula(StringGrid1->Cells(kColunaNome, k)));
    // mrNone cancels the close that the button's mrOk would cause, so the user can correct the
    // row.
    if (!GravaArquivoUsuarios())
        SetModalResult(mrNone);
}

void TFormUsu::CancButtonClick()
{
    SetModalResult(mrCancel);
}

void TFormUsu::HelpBitBtnClick()
{
    ShowHelpContext(Application->HelpFile, kContextoAjuda);
}

bool TFormUsu::GravaArquivoUsuarios()
{
    // Rows without a name lose their password. Each named user needs a password, and at least one
    // named user must have paUsuarios. A grid with no names passes and writes a file with no
    // passwords.
    bool algumDefinido = false;
    bool algumGerente = false;
    for (int k = 1; k <= kMaxUsuarios; ++k) {
        if (Apara(NomeUsuario(RegistroUsuarios, k)).empty()) {
            PoeSenhaUsuario(RegistroUsuarios, k, {});
            continue;
        }
        algumDefinido = true;
        if (Apara(SenhaUsuario(RegistroUsuarios, k)).empty()) {
            RecusaLinha(kSemSenha, k);
            return false;
        }
        if (DireitosDoUsuario(RegistroUsuarios, k) & paUsuarios)
            algumGerente = true;
    }
    if (algumDefinido && !algumGerente) {
        // This refusal points at row 1, since it concerns no particular user.
        RecusaLinha(kSemGerente, 1);
        return false;
    }
    // The users of a file that could not be read are not known here: it is
    // replaced only when the user says so; No leaves the window open.
    if (arquivoIlegivel_ && !ConfirmaSubstituirArquivoUsuarios())
        return false;
    if (!GravaRegistroUsuarios())
        return false;
    // The file is now ours, so a later Ok in this same window does not ask again.
    arquivoIlegivel_ = false;
    // One notice at most, whichever users changed.
    for (int k = 1; k <= kMaxUsuarios; ++k)
        if (DireitosDoUsuario(RegistroUsuarios, k) != direitosOriginais_[static_cast<std::size_t>(k - 1)]) {
            Application->MessageBox(kReiniciar, QStringLiteral("Informação"), MB_OK | MB_ICONINFORMATION);
            break;
        }
    return true;
}

void TFormUsu::RecusaLinha(const QString& mensagem, int linha)
{
    RecusaCelula(mensagem, StringGrid1, kColunaNome, linha);
}

TCheckBox* TFormUsu::CaixaDireito(int indice) const
{
    const std::array<TCheckBox*, 4> caixas{CheckBox1, CheckBox2, CheckBox3, CheckBox4};
    // indice 0..3 selects CheckBox1..4; there is no bounds check.
    return caixas[static_cast<std::size_t>(indice)];
}

TPermissoesAcesso TFormUsu::DireitosDasCaixas() const
{
    TPermissoesAcesso direitos = 0;
    for (int i = 0; i < 4; ++i)
        if (CaixaDireito(i)->Checked())
            direitos |= static_cast<TPermissoesAcesso>(CaixaDireito(i)->Tag);
    return direitos;
}

void TFormUsu::MostraDireitos(TPermissoesAcesso direitos)
{
    for (int i = 0; i < 4; ++i)
        CaixaDireito(i)->SetChecked((direitos & CaixaDireito(i)->Tag) != 0);
}
