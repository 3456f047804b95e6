// Fuzz target: the prefix-blocking area of an image (area code, root table,
// nodes: image bytes 3478..3829) read back into the prefix list, and that
// list built again; the printed report's walk of the same bytes too.
// Whatever the bytes (nodes shared by several entries included):
// - the read ends and lists well-formed entries in order, none nested in
//   another, at most 10000;
// - a list that misses numbers (the walk stopped short) is never built: Ok
//   with it changed is refused and leaves the image as it was;
// - a list that covers every number builds whenever the table's own nodes
//   did (counted as the builder must lay them out, see NosDaTabela), and
//   the tree built decides every number as the list;
// - what that tree reads back as builds into a tree deciding the same,
//   which reads and builds back into itself byte for byte.
#include "image/layout.h"
#include "image/prefixos.h"
#include "reports/prefixos.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

void Exige(bool condicao)
{
    if (!condicao)
        std::abort();
}

bool Comeca(std::string_view texto, std::string_view inicio) { return texto.substr(0, inicio.size()) == inicio; }

bool Sobrepoem(std::string_view a, std::string_view b) { return Comeca(a, b) || Comeca(b, a); }

void VerificaEntradas(const std::vector<std::string>& lista)
{
    Exige(lista.size() <= 10000);
    for (size_t i = 0; i < lista.size(); ++i) {
        const std::string_view prefixo = PrefixoDaEntrada(lista[i]);
        Exige(!prefixo.empty() && prefixo.size() <= static_cast<size_t>(kDigitosPrefixoMaximo));
        Exige(std::all_of(prefixo.begin(), prefixo.end(), [](char c) { return c >= '0' && c <= '9'; }));
        Exige(CategoriaDaEntrada(lista[i]) >= '0' && CategoriaDaEntrada(lista[i]) <= '4');
        const std::string_view operadora = OperadoraDaEntrada(lista[i]);
        Exige(operadora == "0" || operadora == "2" || operadora == "4" || operadora == "6");
        if (i > 0) {
            Exige(lista[i - 1] < lista[i]);
            Exige(!Sobrepoem(PrefixoDaEntrada(lista[i - 1]), prefixo));
        }
    }
}

// The report's walk: two to four digits each, a category or, on four digits
// only, none; no prefix begins another.
void VerificaRelatorio(const std::vector<TPrefixoImpresso>& impressos)
{
    for (size_t i = 0; i < impressos.size(); ++i) {
        const std::string& digitos = impressos[i].digitos;
        Exige(digitos.size() >= 2 && digitos.size() <= 4);
        Exige(std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; }));
        const int categoria = impressos[i].categoria;
        Exige((categoria >= 0 && categoria <= 4) || (categoria == kCategoriaMaisFundo && digitos.size() == 4));
        if (i > 0) {
            Exige(impressos[i - 1].digitos < digitos);
            Exige(!Sobrepoem(impressos[i - 1].digitos, digitos));
        }
    }
}

// Prefixes that cover every number exactly once (they do not overlap).
bool CobreTudo(const std::vector<std::string>& lista)
{
    long long cobertos = 0;
    for (const std::string& entrada : lista) {
        long long parte = 1;
        for (size_t i = PrefixoDaEntrada(entrada).size(); i < static_cast<size_t>(kDigitosPrefixoMaximo); ++i)
            parte *= 10;
        cobertos += parte;
    }
    return cobertos == 10'000'000;
}

// The numbers a prefix begins, as a range of seven-digit numbers.
struct Faixa {
    long long inicio;
    long long fim;
    std::string_view decisao;
};

std::vector<Faixa> Faixas(const std::vector<std::string>& lista)
{
    std::vector<Faixa> faixas;
    for (const std::string& entrada : lista) {
        const std::string_view prefixo = PrefixoDaEntrada(entrada);
        long long inicio = 0;
        long long tamanho = 1;
        for (char c : prefixo)
            inicio = inicio * 10 + (c - '0');
        for (size_t i = prefixo.size(); i < static_cast<size_t>(kDigitosPrefixoMaximo); ++i) {
            inicio *= 10;
            tamanho *= 10;
        }
        faixas.push_back({inicio, inicio + tamanho, std::string_view(entrada).substr(prefixo.size())});
    }
    return faixas;
}

// Every pair of overlapping prefixes of the two lists (each in order, none
// nested) carries the same category and carrier.
void MesmasDecisoes(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    const std::vector<Faixa> fa = Faixas(a);
    const std::vector<Faixa> fb = Faixas(b);
    for (size_t i = 0, j = 0; i < fa.size() && j < fb.size();) {
        if (std::max(fa[i].inicio, fb[j].inicio) < std::min(fa[i].fim, fb[j].fim))
            Exige(fa[i].decisao == fb[j].decisao);
        if (fa[i].fim <= fb[j].fim)
            ++i;
        else
            ++j;
    }
}

// The nodes a table whose walk covers every number holds, as the builder
// must lay its decisions out: once for each kind of place a node is met in
// (below "90" and its digits, below "00" and "0800" the fixed prefixes mark
// leaves; elsewhere not), the nodes at "00", "08" and "080" not counted,
// since they have reserved places of their own.
char Lugar(const std::string& caminho)
{
    if (caminho == "90")
        return 'A';
    const bool marcado = (caminho.size() == 3 && (Comeca(caminho, "90") || Comeca(caminho, "00"))) || caminho == "0800";
    return marcado ? 'B' : 'P';
}

void ContaNos(const ArvorePrefixos& arvore, std::uint8_t referencia, const std::string& caminho,
              std::set<std::pair<int, char>>& nos)
{
    const int no = NoDaReferencia(referencia);
    Exige(no >= 0 && caminho.size() < static_cast<size_t>(kDigitosPrefixoMaximo));
    if (caminho != "00" && caminho != "08" && caminho != "080")
        nos.insert({no, Lugar(caminho)});
    for (int d = 0; d < kEntradasNoPrefixo; ++d) {
        const std::uint8_t entrada = arvore.nos[kEntradasNoPrefixo * no + d];
        if (EhReferenciaNo(entrada))
            ContaNos(arvore, entrada, caminho + static_cast<char>('0' + d), nos);
    }
}

size_t NosDaTabela(const ArvorePrefixos& arvore)
{
    std::set<std::pair<int, char>> nos;
    for (int r = 0; r < kEntradasRaizPrefixo; ++r)
        if (EhReferenciaNo(arvore.raiz[r]))
            ContaNos(arvore, arvore.raiz[r], {static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)}, nos);
    return nos.size();
}

constexpr size_t kNosLivres = kNosPrefixo - 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> imagem(kTamanhoImagem, 0);
    const std::size_t area = ofsPrefixosNos + kNosPrefixo * kEntradasNoPrefixo - ofsCodigoDdd;
    std::copy_n(data, std::min(size, area), imagem.begin() + ofsCodigoDdd);

    const std::string codigo = CodigoDddParaTexto(LeU16(imagem.data() + ofsCodigoDdd));
    Exige(codigo.size() <= 4);
    const std::vector<std::string> lida = CarregaArvorePrefixos(imagem.data());
    VerificaEntradas(lida);
    VerificaRelatorio(PrefixosDaTabela(imagem.data()));

    if (!CobreTudo(lida)) {
        auto depois = imagem;
        Exige(ConstroiArvorePrefixos(lida, " 0", depois.data()) == TResultadoPrefixos::ExcessoDePrefixos);
        Exige(depois == imagem);
        return 0;
    }
    const auto arvore = MontaArvorePrefixos(lida);
    if (NosDaTabela(LeArvorePrefixos(imagem.data())) <= kNosLivres)
        Exige(arvore.has_value());
    if (!arvore)
        return 0;
    const std::vector<std::string> relida = ListaDaArvore(*arvore);
    VerificaEntradas(relida);
    Exige(CobreTudo(relida));
    MesmasDecisoes(lida, relida);

    const auto segunda = MontaArvorePrefixos(relida);
    Exige(segunda.has_value());
    const std::vector<std::string> terceira = ListaDaArvore(*segunda);
    Exige(CobreTudo(terceira));
    MesmasDecisoes(lida, terceira);
    Exige(MontaArvorePrefixos(terceira) == segunda);
    return 0;
}
