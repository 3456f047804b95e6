// The lines of every grid of every window, found in the window's picture at
// the screen's scale: between each two cells in view the same lines and
// bevels as the window drawn at 96 dpi shows, and a line wherever the grid
// draws lines. The suite runs once at 96 dpi and again at the scales of
// desktops with large text (tests/CMakeLists.txt: 120, 144 and 192 dpi, and
// device pixel ratios 1.25, 1.5 and 2).
#include "platform/grids.h"
#include "tests/modules/entradasteste.h"
#include "tests/modules/imagemteste.h"
#include "tests/modules/janelas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// What lies between two neighbouring cells of a grid in a picture of the
// window: the cells' logical rectangles in the window.
struct Fronteira {
    QRect antes;  // the cell above or on the left
    QRect depois; // the cell below or on the right
    bool abaixo;  // the second cell is below the first
    bool comLinha;
};

// A picture of the window, read in logical pixels.
class Quadro {
public:
    explicit Quadro(const QImage& Imagem) : imagem_(Imagem), escala_(Imagem.devicePixelRatio()) {}
    double Escala() const { return escala_; }

    // The colour of the whole pixel line (a row when Linha, else a column)
    // across the logical pixels A0 to A1 at logical line L, when one device
    // pixel line of those that L covers is all of one colour; every such
    // colour, first that of the line most inside L.
    std::vector<QRgb> CoresInteiras(bool linha, int L, int a0, int a1) const
    {
        const int de = static_cast<int>(std::floor(L * escala_));
        const int ate = static_cast<int>(std::ceil((L + 1) * escala_));
        const int b0 = static_cast<int>(std::ceil(a0 * escala_));
        const int b1 = static_cast<int>(std::floor((a1 + 1) * escala_)) - 1;
        std::vector<QRgb> cores;
        for (int d = de; d < ate && d < (linha ? imagem_.height() : imagem_.width()); ++d) {
            const QRgb primeira = Pixel(linha, d, b0);
            bool inteira = true;
            for (int b = b0; b <= b1 && inteira; ++b)
                inteira = Pixel(linha, d, b) == primeira;
            if (inteira)
                cores.push_back(primeira);
        }
        return cores;
    }

private:
    QRgb Pixel(bool linha, int d, int b) const { return linha ? imagem_.pixel(b, d) : imagem_.pixel(d, b); }

    QImage imagem_;
    double escala_;
};

std::string Cor(QRgb cor)
{
    return QStringLiteral("%1").arg(cor & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString();
}

// Checks that each whole pixel line of the edge between the two cells at
// 96 dpi (the last line of the first cell, the grid's lines, the first line
// of the second: the bevels and the lines) shows in the picture at the
// screen's scale in its colour; and, where the grid draws lines, that a
// line lies between the cells at 96 dpi.
void ConfereFronteira(const Quadro& em96, const Quadro& tela, const Fronteira& f, const QString& grade)
{
    const int primeira = f.abaixo ? f.antes.bottom() : f.antes.right();
    const int ultima = f.abaixo ? f.depois.top() : f.depois.left();
    // Three pixels short of the cells' sides, past the bevels and lines
    // across.
    const int a0 = (f.abaixo ? f.antes.left() : f.antes.top()) + 3;
    const int a1 = (f.abaixo ? f.antes.right() : f.antes.bottom()) - 3;
    const std::string onde = QStringLiteral("%1, the edge %2 the cell at (%3,%4): ")
                                 .arg(grade, f.abaixo ? QStringLiteral("below") : QStringLiteral("right of"))
                                 .arg(f.antes.x())
                                 .arg(f.antes.y())
                                 .toStdString();
    for (int L = primeira; L <= ultima; ++L) {
        const std::vector<QRgb> esperadas = em96.CoresInteiras(f.abaixo, L, a0, a1);
        const bool linhaDaGrade = L != primeira && L != ultima;
        if (linhaDaGrade && f.comLinha) {
            EXPECT_FALSE(esperadas.empty()) << onde << "no whole line at 96 dpi, " << L - primeira << " pixels in";
        }
        if (esperadas.empty())
            continue;
        const std::vector<QRgb> vistas = tela.CoresInteiras(f.abaixo, L, a0, a1);
        std::string achadas;
        for (const QRgb cor : vistas)
            achadas += ' ' + Cor(cor);
        const bool mostrada = std::find(vistas.begin(), vistas.end(), esperadas.front()) != vistas.end();
        EXPECT_TRUE(mostrada) << onde << L - primeira << " pixels in, " << Cor(esperadas.front()) << " at 96 dpi, at a scale of "
            << tela.Escala() << " whole lines of" << (achadas.empty() ? std::string(" nothing") : achadas);
    }
}

// Every pair of neighbouring cells wholly in view in the grid, in window
// coordinates, but for cells under a control (the cell editor).
std::vector<Fronteira> Fronteiras(TStringGrid* grade, QWidget* janela)
{
    const QRect vista = grade->viewport()->rect();
    const QPoint origem = grade->viewport()->mapTo(janela, QPoint(0, 0));
    const auto celula = [&](int c, int r) { return grade->CellRect(c, r).ToQRect(); };
    const auto livre = [&](const QRect& r) {
        if (r.isEmpty() || !vista.contains(r))
            return false;
        for (QWidget* filho : grade->viewport()->findChildren<QWidget*>())
            if (filho->isVisible() && filho->geometry().intersects(r))
                return false;
        return true;
    };
    std::vector<Fronteira> fronteiras;
    for (int r = 0; r < grade->RowCount(); ++r)
        for (int c = 0; c < grade->ColCount(); ++c) {
            const QRect aqui = celula(c, r);
            if (!livre(aqui))
                continue;
            const bool fixa = c < grade->FixedCols() || r < grade->FixedRows();
            const TGridOptions opcoes = grade->Options();
            const bool horizontais = opcoes & (fixa ? goFixedHorzLine : goHorzLine);
            const bool verticais = opcoes & (fixa ? goFixedVertLine : goVertLine);
            if (r + 1 < grade->RowCount() && livre(celula(c, r + 1)))
                fronteiras.push_back({aqui.translated(origem), celula(c, r + 1).translated(origem), true, horizontais});
            if (c + 1 < grade->ColCount() && livre(celula(c + 1, r)))
                fronteiras.push_back({aqui.translated(origem), celula(c + 1, r).translated(origem), false, verticais});
        }
    return fronteiras;
}

class LinhasDasGrades : public ::testing::TestWithParam<EntradaNomeada> {};

TEST_P(LinhasDasGrades, CadaLinhaECadaRelevoNaEscalaDaTela)
{
    auto imagem = ImagemDoModelo();
    int grades = 0;
    AbreEntrada(GetParam().abre, imagem, [&](TForm* janela) {
        // The window on the screen, and drawn once more at 96 dpi.
        const Quadro tela(janela->grab().toImage());
        QImage em96(janela->size(), QImage::Format_ARGB32);
        em96.fill(Qt::black);
        janela->render(&em96);
        const Quadro quadro96(em96);
        for (TStringGrid* grade : janela->findChildren<TStringGrid*>()) {
            if (!grade->isVisible())
                continue;
            ++grades;
            for (const Fronteira& f : Fronteiras(grade, janela))
                ConfereFronteira(quadro96, tela, f, grade->objectName());
        }
    });
    EXPECT_GT(grades, 0) << "no grid in view";
}

// The windows that show a grid.
std::vector<EntradaNomeada> JanelasComGrade()
{
    const std::string comGrade[] = {"PlanoDeNumeracao", "RamaisEconomicos",   "HorariosOperadoras", "CodigosParticulares",
                                    "AgendaColetiva",   "AgendasIndividuais", "NoturnoAutomatico",  "AtuacaoExterna",
                                    "CfgDoDespertador", "TeclasTerminais"};
    std::vector<EntradaNomeada> janelas;
    for (const EntradaNomeada& entrada : kEntradasDaBiblioteca)
        if (std::find(std::begin(comGrade), std::end(comGrade), entrada.nome) != std::end(comGrade))
            janelas.push_back(entrada);
    return janelas;
}

INSTANTIATE_TEST_SUITE_P(Janelas, LinhasDasGrades, ::testing::ValuesIn(JanelasComGrade()),
                         [](const auto& linha) { return std::string(linha.param.nome); });

} // namespace
