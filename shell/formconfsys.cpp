/*
 * A serial-port dialog: a raised caption label, four radio buttons for ports 1 to 4, and Ok,
 * Cancela and Ajuda buttons, each placed from a constant table. LeConfiguracao loads the transfer
 * configuration and checks the radio of the stored port. Ok writes back the first checked port,
 * and a write that throws keeps the dialog open.
 */
#include "shell/formconfsys.h"

#include "platform/application.h"
#include "platform/help.h"
#include "platform/lugar.h"
#include "state/configuracao.h"

#include <QLabel>
#include <QRadioButton>

TFormConfSys* FormConfSys = nullptr;

namespace {

// Help context shared by the form and every control that Cria builds.
constexpr int kAjuda = 4200;

struct Posicao {
    const char* nome;
    const char* legenda;
    int x, y, largura, altura;
};

// The controls of the dialog, as laid out: wide enough for a window
// manager to show the whole caption beside the icon and the close button.
constexpr Posicao kPainel = {"Panel1", "Porta serial", 8, 8, 249, 25};
constexpr Posicao kRadios[] = {
    {"RadioButton1", "COM 1", 40, 44, 80, 17},
    {"RadioButton2", "COM 2", 152, 44, 80, 17},
    {"RadioButton3", "COM 3", 40, 72, 80, 17},
    {"RadioButton4", "COM 4", 152, 72, 80, 17},
};
constexpr Posicao kOk = {"OkButton", "O&k", 8, 108, 81, 25};
constexpr Posicao kCancela = {"CancButton", "&Cancela", 92, 108, 81, 25};
constexpr Posicao kAjudaBotao = {"HelpBitBtn", "&Ajuda", 176, 108, 81, 25};
// The client size adds an 8-pixel margin past the farthest controls: the Ajuda button ends at 176
// + 81 = 257, so the width is 265; the button row ends at 108 + 25 = 133, so the height is 141.
constexpr int kLargura = 265;
constexpr int kAltura = 141;

// Builds a control with the entry's caption and dono as its parent, gives it the entry's name and
// rectangle, and tags it with the dialog's help context.
template <typename T>
T* Cria(QWidget* dono, const Posicao& p)
{
    auto* controle = new T(QString::fromUtf8(p.legenda), dono);
    Posiciona(controle, p.nome, {p.x, p.y, p.largura, p.altura});
    controle->setProperty("HelpContext", kAjuda);
    return controle;
}

} // namespace

TFormConfSys::TFormConfSys(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FormConfSys"));
    SetCaption(QStringLiteral("Configuração do sistema"));
    BordaDeDialogo(this);
    HelpContext = kAjuda;
    SetClientSize(kLargura, kAltura);

    Panel1 = Cria<QLabel>(this, kPainel);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    // Pointers to the four fields let one loop fill them in the same order as kRadios.
    QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4};
    for (size_t i = 0; i < std::size(radios); ++i)
        *radios[i] = Cria<QRadioButton>(this, kRadios[i]);

    OkButton = Cria<TButton>(this, kOk);
    OkButton->ModalResult = mrOk;
    OkButton->Default = true;
    OkButton->OnClick = [this] { OkButtonClick(); };
    CancButton = Cria<TButton>(this, kCancela);
    CancButton->ModalResult = mrCancel;
    CancButton->Cancel = true;
    CancButton->OnClick = [this] { CancButtonClick(); };
    HelpBitBtn = Cria<TButton>(this, kAjudaBotao);
    HelpBitBtn->OnClick = [this] { HelpBitBtnClick(); };
}

// Maps port 1..4 to its radio button; any other number, such as 0 or 5, gives null.
QRadioButton* TFormConfSys::RadioDaPorta(int porta) const
{
    QRadioButton* const radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    return porta >= 1 && porta <= 4 ? radios[porta - 1] : nullptr;
}

void TFormConfSys::LeConfiguracao()
{
    LeConfiguracaoTransferencia();
    // A port outside 1..4 leaves the buttons as they are.
    if (QRadioButton* radio = RadioDaPorta(LePortaSerial()))
        radio->setChecked(true);
}

void TFormConfSys::FormShow()
{
    LeConfiguracao();
}

void TFormConfSys::OkButtonClick()
{
    // Only the first checked port is written. With no radio checked nothing is written, and the
    // button's mrOk closes the dialog.
    for (int porta = 1; porta <= 4; ++porta) {
        if (!RadioDaPorta(porta)->isChecked())
            continue;
        // On failure the modal result goes back to mrNone, so the Ok button's mrOk does not close
        // the dialog.
        try {
            GravaPortaSerial(porta);
        } catch (const std::exception& erro) {
            // The dialog stays open so that the choice is not lost.
            SetModalResult(mrNone);
            Application->ShowException(erro);
        }
        return;
    }
}

void TFormConfSys::CancButtonClick()
{
    // Closing is all: the file is left as it was.
}

void TFormConfSys::HelpBitBtnClick()
{
    ShowHelp(HelpContext);
}

void TFormConfSys::ShowHelp(int context)
{
    ShowHelpContext(Application->HelpFile, context);
}
