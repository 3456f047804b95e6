/*
 * Draws report pages on a printer. TPagina holds the printer, the page's measures and a pen
 * position (X, Y), and the free functions below write text, lines and the page header through it.
 * LeTamanhoPagina reads W, H, LU and CU from the printer's page, so they hold their values only
 * after it has run. Text that could overflow shrinks the font one step at a time, never below
 * kFonteMinima, and gets its size back after drawing. The header cuts the file's path from its
 * start, behind "...", so that it fits beside the title.
 */
#include "reports/pagina.h"

#include "platform/formatting.h"

#include <algorithm>
#include <optional>

// Indexed by report number from 1. Entry 0 is empty, and ImprimeCabecalho reads only 1 to
// kTotalTitulos.
const char* const kTitulosRelatorios[kTotalTitulos + 1] = {
    "",
    "CATEGORIA DOS RAMAIS",
    "PLANO DE NUMERAÇÃO",
    "CONFIGURAÇÃO DAS VIAS",
    "AGENDA GERAL",
    "PROGRAMAÇÕES DE RAMAL",
    "GRUPOS DE RAMAIS",
    "GRUPOS CHEFE-SECRETÁRIA",
    "TEMPORIZAÇÕES",
    "EMERGENCIA EXTERNA",
    "ATENDEDOR DE PORTEIRO",
    "PROGRAMAÇÕES DIVERSAS",
    "BLOQUEIO DE PREFIXOS",
    "FERIADOS",
    "NOTURNO AUTOMÁTICO",
    "ATUAÇÃO EXTERNA",
    "CODIGOS PARTICULARES",
    "AGENDA INDIVIDUAL",
};

// Indexed by subtitulo; subtitle 0 adds nothing to the title.
const char* const kSubtitulosRelatorios[kTotalSubtitulos] = {
    "", "  (DIURNO)", "  (NOTURNO)", " (Pag. 1)", " (Pag. 2)",
};

namespace {

constexpr int kFonteCabecalho = 16;
constexpr int kFonteTitulo = 10;
const char* const kFonteRelatorios = "Ms San Serif";
const char* const kLinhaPrograma = "Trivanto I e Ferinox - Programação de PABX";

} // namespace

TPagina::TPagina(TPrinter& impressora, const std::uint8_t* imagem, const QString& arquivo, const QDate& data)
    : Impressora(impressora), Imagem(imagem), Arquivo(arquivo), Data(data)
{
}

void TPagina::LeTamanhoPagina()
{
    W = Impressora.PageWidth();
    H = Impressora.PageHeight();
    // LU and CU are a hundredth of the page's height and width; a page 4800 units high gives LU
    // 48.
    LU = H / 100;
    CU = W / 100;
    MeiaPagina = W / 2;
}

void TPagina::Fonte(int tamanho, bool negrito)
{
    Impressora.Font.Size = tamanho;
    Impressora.Font.Style = negrito ? fsBold : 0u;
}

void TPagina::Caneta(int largura)
{
    Impressora.Pen.Width = largura;
}

void TPagina::Texto(int x, int y, const QString& texto)
{
    Impressora.TextOut(x, y, texto);
}

void TPagina::Linha(int x1, int y1, int x2, int y2)
{
    Impressora.MoveTo(x1, y1);
    Impressora.LineTo(x2, y2);
}

namespace {

// Shrinks the font until the text is at most `largura` wide and `altura`
// high (no limit for altura < 0); the size it had before.
int EncolheFonte(TPagina& p, const QString& texto, int largura, int altura)
{
    // The caller must put back the returned size after drawing. The loop stops at kFonteMinima
    // even when the text is still too wide or too high.
    const int tamanho = p.Impressora.Font.Size;
    while (p.Impressora.Font.Size > kFonteMinima
           && (p.LarguraTexto(texto) > largura || (altura >= 0 && p.AlturaTexto() > altura)))
        --p.Impressora.Font.Size;
    return tamanho;
}

const QString kReticencias = QStringLiteral("...");

// The path as the title's line shows it after `inicio` within `largura`, in
// the current font: whole when it fits, else its longest end behind "...";
// none when not even its last character fits.
std::optional<QString> CaminhoQueCabe(const TPagina& p, const QString& inicio, const QString& caminho, int largura)
{
    const auto cabe = [&](const QString& texto) { return p.LarguraTexto(inicio + texto) <= largura; };
    if (caminho.isEmpty() || cabe(caminho))
        return caminho;
    // The search keeps two counts: an end of cabem characters fits, and one of naoCabem does not.
    // With a 10-character path it probes 5 characters, then 2 or 7, until the counts differ by
    // one.
    qsizetype cabem = 0; // characters of the end known to fit
    qsizetype naoCabem = caminho.size(); // and known not to
    while (naoCabem - cabem > 1) {
        const qsizetype meio = (cabem + naoCabem) / 2;
        if (cabe(kReticencias + caminho.right(meio)))
            cabem = meio;
        else
            naoCabem = meio;
    }
    // No end, not even one character behind "...", fits beside the start.
    if (cabem == 0)
        return std::nullopt;
    return kReticencias + caminho.right(cabem);
}

} // namespace

void TextoAte(TPagina& p, int x, int y, int direita, const QString& texto)
{
    const int tamanho = EncolheFonte(p, texto, direita - x - kFolgaRegua, -1);
    p.Texto(x, y, texto);
    p.Impressora.Font.Size = tamanho;
}

void TextoNaCelula(TPagina& p, int x, int topo, int altura, int direita, const QString& texto)
{
    const int tamanho = EncolheFonte(p, texto, direita - x - kFolgaRegua, altura - 2 * kFolgaRegua);
    // The text is centred in the cell's height at the size it was shrunk to.
    p.Texto(x, topo + (altura - p.AlturaTexto()) / 2, texto);
    p.Impressora.Font.Size = tamanho;
}

void AvancaTexto(TPagina& p, double k)
{
    // Moves down at least k line units, or further when the current font's text is taller.
    p.Y += std::max(p.Lu(k), p.AlturaTexto() + p.Lu(0.25));
}

void AvancaLinhas(TPagina& p, double k)
{
    p.Y += p.Lu(k);
}

void TracaLinhaHorizontal(TPagina& p, int largura)
{
    p.Caneta(largura);
    p.Linha(p.X, p.Y, p.W - 2 * p.CU, p.Y);
}

QString MarcaX(bool marcado)
{
    return marcado ? QStringLiteral("X") : QStringLiteral(" ");
}

void ImprimeCabecalho(TPagina& p, int relatorio, int subtitulo)
{
    // The header's lines end two column units short of the page's right edge.
    const int direita = p.W - 2 * p.CU;
    p.Fonte(kFonteCabecalho);
    p.X = 1;
    p.Y = 1;
    TextoAte(p, p.X, p.Y, direita,
             QString::fromUtf8(kLinhaPrograma) + QString(18, QLatin1Char(' ')) + QStringLiteral("Data: ")
                 + DateToStr(p.Data));
    AvancaTexto(p, 2);
    p.Fonte(kFonteTitulo);
    p.Impressora.Font.Name = QString::fromLatin1(kFonteRelatorios);
    const QString titulo = relatorio >= 1 && relatorio <= kTotalTitulos
                               ? QString::fromUtf8(kTitulosRelatorios[relatorio]) : QString();
    const QString sub = subtitulo >= 0 && subtitulo < kTotalSubtitulos
                            ? QString::fromUtf8(kSubtitulosRelatorios[subtitulo]) : QString();
    const QString inicio = titulo + sub + QStringLiteral("   ");
    const int largura = direita - p.X - kFolgaRegua;
    std::optional<QString> arquivo = CaminhoQueCabe(p, inicio, p.Arquivo, largura);
    if (!arquivo) {
        // Not even the path's last character stands beside the title at the
        // line's size: the line shrinks, its path cut for the smallest size.
        p.Impressora.Font.Size = kFonteMinima;
        // The path is measured again at the smallest size. The title's size is then restored,
        // because TextoAte below does the shrinking.
        arquivo = CaminhoQueCabe(p, inicio, p.Arquivo, largura);
        p.Fonte(kFonteTitulo);
    }
    // TextoAte shrinks the font until the whole line fits, so a path cut at the smallest size is
    // drawn at that size. When even that fails, only "..." follows the title.
    TextoAte(p, p.X, p.Y, direita, inicio + arquivo.value_or(kReticencias));
    AvancaTexto(p, 2);
    TracaLinhaHorizontal(p, 4);
}
