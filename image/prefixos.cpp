#include "image/prefixos.h"

#include "image/conversao.h"
#include "image/layout.h"

#include <algorithm>
#include <map>

namespace {

static_assert(Area("PrefixosRaiz").tamanho == kEntradasRaizPrefixo);
static_assert(Area("PrefixosNos").tamanho == kNosPrefixo * kEntradasNoPrefixo);
static_assert(Area("PrefixosNos").tamanhoRegistro == kEntradasNoPrefixo);
static_assert(Area("CodigoDdd").tamanho == 2);

// Reserved nodes: the fixed prefixes always lead through them.
constexpr int kNo080 = 0;  // below "08"
constexpr int kNo0800 = 1; // below "080"
constexpr int kNo00 = 2;   // below "00"
constexpr int kPrimeiroNoLivre = 3;

constexpr int Referencia(int no) { return kReferenciaNoPrefixo + no; }

// The root entry every number not listed falls into: local, carrier table 1.
constexpr std::uint8_t kRaizInicial = 0x02;

// Category digits and their bits, in the order they are tested when read.
struct Categoria {
    char digito;
    std::uint8_t bits;
};
constexpr Categoria kCategorias[] = {
    {'1', kCategoriaRegional},
    {'2', kCategoriaDdd},
    {'3', kCategoriaDdi},
    {'4', kPrefixoBloqueado},
};

std::uint8_t BitsDaCategoria(char digito)
{
    for (const Categoria& categoria : kCategorias)
        if (categoria.digito == digito)
            return categoria.bits;
    return kCategoriaLocal;
}

// The carrier digits are the decimal value of bits 1..2; anything else
// counts only for those bits.
std::uint8_t BitsDaOperadora(std::string_view digitos)
{
    int valor = 0;
    for (char c : digitos) {
        if (!IsDigit(c))
            return 0;
        valor = (valor * 10 + (c - '0')) & 0xFF;
    }
    return static_cast<std::uint8_t>(valor & kBitsOperadora);
}

int Digito(char c) { return c - '0'; }

constexpr long long kNumerosDeSeteDigitos = 10'000'000;

// A prefix the tree can hold: 1 to 7 digits.
bool PrefixoValido(std::string_view prefixo)
{
    return !prefixo.empty() && prefixo.size() <= static_cast<size_t>(kDigitosPrefixoMaximo) && SoDigitos(prefixo);
}

// An entry while a tree is built: a leaf value (below 128) or 128 plus a
// node number, which may run past the pool until the tree is laid out in it.
using NoConstrucao = std::array<int, kEntradasNoPrefixo>;

constexpr bool EhReferencia(int entrada) { return entrada >= kReferenciaNoPrefixo; }
constexpr int NoDe(int referencia) { return referencia - kReferenciaNoPrefixo; }

// One build: the working root table, which root entries it has stored, and
// the nodes in the order they were allocated (the three reserved ones
// first). Nodes are allocated without a limit; whether the tree fits in the
// pool is decided when it is laid out.
class Construcao {
public:
    Construcao() : nos_(kPrimeiroNoLivre, NoConstrucao{})
    {
        raiz_.fill(kRaizInicial);
        escrita_.fill(false);
    }

    void InserePrefixo(std::string_view digitos, int valor);
    void RecolheNosUniformes();
    void MarcaPrefixosEspeciais();

    // The nodes where they were allocated, when they fit in the pool.
    std::optional<ArvorePrefixos> Arvore() const;
    // Equal nodes stored once, when that fits in the pool.
    std::optional<ArvorePrefixos> ArvoreCompartilhada() const;

private:
    void EscreveRaiz(int indice, int valor)
    {
        raiz_[indice] = valor;
        escrita_[indice] = true;
    }
    void InsereDigitosPrefixo(std::string_view resto, int referencia, int valor);
    // A new node filled with `valor`; its reference.
    int AlocaNoPrefixo(int valor);
    void RemoveNoPrefixo(int referencia);
    // Moves the node `referencia` into the reserved node and returns the
    // reserved node's reference.
    int MoveParaNoReservado(int referencia, int reservado);
    void MarcaEntrada(int& entrada);
    void Recolhe(int& entrada);

    std::array<int, kEntradasRaizPrefixo> raiz_{};
    std::array<bool, kEntradasRaizPrefixo> escrita_{};
    std::vector<NoConstrucao> nos_;
};

void Construcao::InserePrefixo(std::string_view digitos, int valor)
{
    const int d1 = Digito(digitos[0]);
    if (digitos.size() == 1) {
        for (int d2 = 0; d2 < kEntradasNoPrefixo; ++d2)
            EscreveRaiz(10 * d1 + d2, valor);
        return;
    }
    const int r = 10 * d1 + Digito(digitos[1]);
    if (digitos.size() == 2) {
        EscreveRaiz(r, valor);
        return;
    }
    // The first longer prefix under two digits no entry has stored yet
    // widens to the whole two-digit range; later ones refine it. It is
    // stored even when it equals the initial value, or a later prefix under
    // the same digits would widen over it.
    if (!escrita_[r]) {
        EscreveRaiz(r, valor);
        return;
    }
    const int x = raiz_[r];
    if (x == valor)
        return;
    if (!EhReferencia(x))
        raiz_[r] = AlocaNoPrefixo(x);
    InsereDigitosPrefixo(digitos.substr(2), raiz_[r], valor);
}

void Construcao::InsereDigitosPrefixo(std::string_view resto, int referencia, int valor)
{
    const int no = NoDe(referencia);
    const int d = Digito(resto[0]);
    if (resto.size() == 1) {
        nos_[no][d] = valor;
        return;
    }
    const int y = nos_[no][d];
    if (y == valor)
        return;
    if (!EhReferencia(y)) {
        const int novo = AlocaNoPrefixo(y);
        nos_[no][d] = novo;
    }
    InsereDigitosPrefixo(resto.substr(1), nos_[no][d], valor);
}

int Construcao::AlocaNoPrefixo(int valor)
{
    NoConstrucao no;
    no.fill(valor);
    nos_.push_back(no);
    return Referencia(static_cast<int>(nos_.size()) - 1);
}

// Closes the gap a node leaves: the nodes above it move down one place and
// every reference above it, in the root and in every node, follows.
void Construcao::RemoveNoPrefixo(int referencia)
{
    nos_.erase(nos_.begin() + NoDe(referencia));
    const auto renumera = [referencia](int& entrada) {
        if (entrada > referencia)
            --entrada;
    };
    std::for_each(raiz_.begin(), raiz_.end(), renumera);
    for (NoConstrucao& no : nos_)
        std::for_each(no.begin(), no.end(), renumera);
}

int Construcao::MoveParaNoReservado(int referencia, int reservado)
{
    if (referencia != Referencia(reservado)) {
        nos_[reservado] = nos_[NoDe(referencia)];
        RemoveNoPrefixo(referencia);
    }
    return Referencia(reservado);
}

// The mark goes on a leaf; below a reference it goes on the leaves of the
// node referred to, and a reference itself is never altered.
void Construcao::MarcaEntrada(int& entrada)
{
    if (!EhReferencia(entrada)) {
        entrada |= kMarcaPrefixo;
        return;
    }
    for (int& folha : nos_[NoDe(entrada)])
        if (!EhReferencia(folha))
            folha |= kMarcaPrefixo;
}

void Construcao::MarcaPrefixosEspeciais()
{
    // "90": its leaves, one level of nodes deep.
    if (EhReferencia(raiz_[90])) {
        for (int& entrada : nos_[NoDe(raiz_[90])])
            MarcaEntrada(entrada);
    } else {
        raiz_[90] |= kMarcaPrefixo;
    }

    // "08" leads through node 0 and "080" through node 1; "0800" is marked.
    if (EhReferencia(raiz_[8])) {
        raiz_[8] = MoveParaNoReservado(raiz_[8], kNo080);
        const int entrada080 = nos_[kNo080][0];
        if (EhReferencia(entrada080)) {
            nos_[kNo080][0] = MoveParaNoReservado(entrada080, kNo0800);
        } else {
            nos_[kNo0800].fill(entrada080);
            nos_[kNo080][0] = Referencia(kNo0800);
        }
    } else {
        nos_[kNo080].fill(raiz_[8]);
        nos_[kNo0800].fill(raiz_[8]);
        nos_[kNo080][0] = Referencia(kNo0800);
        raiz_[8] = Referencia(kNo080);
    }
    MarcaEntrada(nos_[kNo0800][0]);

    // "00" leads through node 2; a split "00" marks all its entries, a
    // whole one only "000".
    if (EhReferencia(raiz_[0])) {
        raiz_[0] = MoveParaNoReservado(raiz_[0], kNo00);
        for (int& entrada : nos_[kNo00])
            MarcaEntrada(entrada);
    } else {
        nos_[kNo00].fill(raiz_[0]);
        nos_[kNo00][0] |= kMarcaPrefixo;
        raiz_[0] = Referencia(kNo00);
    }
}

// A node whose ten entries are one leaf decides as that leaf: the entry
// that refers to it becomes the leaf. Run before the fixed prefixes are
// marked, so that the reserved nodes are still free.
void Construcao::RecolheNosUniformes()
{
    for (int& entrada : raiz_)
        Recolhe(entrada);
}

void Construcao::Recolhe(int& entrada)
{
    if (!EhReferencia(entrada))
        return;
    NoConstrucao& no = nos_[NoDe(entrada)];
    for (int& filho : no)
        Recolhe(filho);
    if (!EhReferencia(no[0]) && std::all_of(no.begin() + 1, no.end(), [&no](int e) { return e == no[0]; }))
        entrada = no[0];
}

ArvorePrefixos ArvoreDosNos(const std::array<int, kEntradasRaizPrefixo>& raiz, const std::vector<NoConstrucao>& nos)
{
    ArvorePrefixos arvore;
    std::copy(raiz.begin(), raiz.end(), arvore.raiz.begin());
    for (size_t no = 0; no < nos.size(); ++no)
        std::copy(nos[no].begin(), nos[no].end(), arvore.nos.begin() + kEntradasNoPrefixo * no);
    return arvore;
}

std::optional<ArvorePrefixos> Construcao::Arvore() const
{
    if (nos_.size() > static_cast<size_t>(kNosPrefixo))
        return std::nullopt;
    return ArvoreDosNos(raiz_, nos_);
}

// The tree laid out again with every node of the same contents (its leaves,
// marks included, and the nodes it refers to) stored once, the reserved
// nodes in their places. The tree walked is the build's own, where each node
// has one entry referring to it, so each node is visited once.
class Compartilhamento {
public:
    explicit Compartilhamento(const std::vector<NoConstrucao>& nos) : nos_(nos), saida_(kPrimeiroNoLivre) {}

    int Entrada(int entrada)
    {
        if (!EhReferencia(entrada))
            return entrada;
        NoConstrucao conteudo;
        const NoConstrucao& no = nos_[NoDe(entrada)];
        std::transform(no.begin(), no.end(), conteudo.begin(), [this](int e) { return Entrada(e); });
        if (NoDe(entrada) < kPrimeiroNoLivre) {
            saida_[NoDe(entrada)] = conteudo;
            return entrada;
        }
        const auto [lugar, novo] = lugares_.try_emplace(conteudo, static_cast<int>(saida_.size()));
        if (novo)
            saida_.push_back(conteudo);
        return Referencia(lugar->second);
    }

    const std::vector<NoConstrucao>& nos() const { return saida_; }

private:
    const std::vector<NoConstrucao>& nos_;
    std::vector<NoConstrucao> saida_;
    std::map<NoConstrucao, int> lugares_;
};

std::optional<ArvorePrefixos> Construcao::ArvoreCompartilhada() const
{
    Compartilhamento compartilhamento(nos_);
    std::array<int, kEntradasRaizPrefixo> raiz{};
    std::transform(raiz_.begin(), raiz_.end(), raiz.begin(), [&](int e) { return compartilhamento.Entrada(e); });
    if (compartilhamento.nos().size() > static_cast<size_t>(kNosPrefixo))
        return std::nullopt;
    return ArvoreDosNos(raiz, compartilhamento.nos());
}

// Reading the tree back: a working copy with the reserved nodes folded, and
// the walk that lists its leaves.
class Leitura {
public:
    explicit Leitura(const ArvorePrefixos& arvore) : arvore_(arvore) {}

    void RecolheNo00();
    std::vector<std::string> Lista();

private:
    std::uint8_t* No(int no) { return arvore_.nos.data() + kEntradasNoPrefixo * no; }
    // The leaf value `no` holds in all ten entries (mark of entry 0
    // ignored), if it does.
    std::optional<std::uint8_t> ValorUnico(int no);
    void ExpandeNoPrefixo(std::uint8_t referencia, const std::string& prefixo);
    void AdicionaFolha(std::uint8_t valor, const std::string& prefixo);

    ArvorePrefixos arvore_;
    // The nodes on the way from the root to the one being walked.
    std::array<bool, kNosPrefixo> noCaminho_{};
    std::vector<std::string> lista_;
};

// The most entries a list holds. Shared nodes list again under every entry
// that reaches them, so a table can decide more prefixes than this; its list
// then stops here and misses numbers, and is never built back as it stands.
constexpr std::size_t kFolhasLidasMaximas = 10000;

std::optional<std::uint8_t> Leitura::ValorUnico(int no)
{
    const std::uint8_t* entradas = No(no);
    if (EhReferenciaNo(entradas[0]))
        return std::nullopt;
    const std::uint8_t valor = entradas[0] & ~kMarcaPrefixo;
    for (int d = 1; d < kEntradasNoPrefixo; ++d)
        if (entradas[d] != valor)
            return std::nullopt;
    return valor;
}

// A reserved node that holds one decision folds back into the entry that
// leads to it, so "08", "080" and "00" list as one prefix again. Only an
// entry that does lead to the reserved node is replaced: a leaf stored there
// is the decision.
void Leitura::RecolheNo00()
{
    std::uint8_t& entrada080 = No(kNo080)[0];
    if (entrada080 == Referencia(kNo0800)) {
        if (const auto valor = ValorUnico(kNo0800)) {
            entrada080 = *valor;
            if (arvore_.raiz[8] == Referencia(kNo080) && ValorUnico(kNo080) == *valor)
                arvore_.raiz[8] = *valor;
        }
    }
    if (arvore_.raiz[0] == Referencia(kNo00))
        if (const auto valor = ValorUnico(kNo00))
            arvore_.raiz[0] = *valor;
}

std::vector<std::string> Leitura::Lista()
{
    for (int d1 = 0; d1 < 10; ++d1) {
        const std::uint8_t* linha = arvore_.raiz.data() + 10 * d1;
        const std::uint8_t f = linha[0];
        const bool umDigito = !EhReferenciaNo(f) && std::all_of(linha + 1, linha + 10, [f](std::uint8_t e) {
            return e == (f & ~kMarcaPrefixo);
        });
        if (umDigito) {
            AdicionaFolha(f, std::string(1, static_cast<char>('0' + d1)));
            continue;
        }
        for (int d2 = 0; d2 < 10; ++d2) {
            const std::string prefixo{static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
            if (EhReferenciaNo(linha[d2]))
                ExpandeNoPrefixo(linha[d2], prefixo);
            else
                AdicionaFolha(linha[d2], prefixo);
        }
    }
    return std::move(lista_);
}

// A node reached from several entries is a node shared, which is legal: it
// is walked under every prefix that reaches it. A stored tree with a
// reference back up its own way (a cycle) or a chain deeper than the seventh
// digit lists nothing more from there instead of walking without end.
void Leitura::ExpandeNoPrefixo(std::uint8_t referencia, const std::string& prefixo)
{
    const int no = NoDaReferencia(referencia);
    if (no < 0 || noCaminho_[no] || prefixo.size() >= static_cast<size_t>(kDigitosPrefixoMaximo))
        return;
    noCaminho_[no] = true;
    const std::uint8_t* entradas = No(no);
    for (int d = 0; d < kEntradasNoPrefixo; ++d) {
        const std::string maior = prefixo + static_cast<char>('0' + d);
        if (EhReferenciaNo(entradas[d]))
            ExpandeNoPrefixo(entradas[d], maior);
        else
            AdicionaFolha(entradas[d], maior);
    }
    noCaminho_[no] = false;
}

void Leitura::AdicionaFolha(std::uint8_t valor, const std::string& prefixo)
{
    if (lista_.size() >= kFolhasLidasMaximas)
        return;
    const char operadora[] = {static_cast<char>('0' + (valor & kBitsOperadora)), '\0'};
    lista_.push_back(MontaEntradaPrefixo(prefixo, CategoriaDoValor(valor), operadora));
}

// Area-code nibbles: digit 0 is 10, 15 is no digit.
constexpr int kNibbleZero = 10;
constexpr int kNibbleVazio = 15;

std::string NibbleParaTexto(int nibble)
{
    if (nibble == kNibbleZero)
        return "0";
    if (nibble >= 1 && nibble <= 9)
        return std::string(1, static_cast<char>('0' + nibble));
    return {};
}

// One character of the code edit; a blank is no number.
int DigitoParaNibble(std::string_view digito)
{
    if (digito.empty())
        return kNibbleVazio;
    const int valor = StrToInt(digito);
    return valor == 0 ? kNibbleZero : valor;
}

} // namespace

char CategoriaDoValor(std::uint8_t valor)
{
    char digito = '0';
    for (const Categoria& categoria : kCategorias)
        if (valor & categoria.bits)
            digito = categoria.digito;
    return digito;
}

ArvorePrefixos LeArvorePrefixos(const std::uint8_t* imagem)
{
    ArvorePrefixos arvore;
    std::copy_n(imagem + ofsPrefixosRaiz, arvore.raiz.size(), arvore.raiz.begin());
    std::copy_n(imagem + ofsPrefixosNos, arvore.nos.size(), arvore.nos.begin());
    return arvore;
}

void GravaArvorePrefixos(std::uint8_t* imagem, const ArvorePrefixos& arvore)
{
    std::copy(arvore.raiz.begin(), arvore.raiz.end(), imagem + ofsPrefixosRaiz);
    std::copy(arvore.nos.begin(), arvore.nos.end(), imagem + ofsPrefixosNos);
}

std::string MontaEntradaPrefixo(std::string_view prefixo, char categoria, std::string_view operadora)
{
    std::string entrada(prefixo);
    entrada += '-';
    entrada += categoria;
    entrada += '-';
    entrada += operadora;
    return entrada;
}

std::string_view PrefixoDaEntrada(std::string_view entrada)
{
    return entrada.substr(0, entrada.find('-'));
}

char CategoriaDaEntrada(std::string_view entrada)
{
    const size_t traco = entrada.find('-');
    return traco != std::string_view::npos && traco + 1 < entrada.size() ? entrada[traco + 1] : '\0';
}

std::string_view OperadoraDaEntrada(std::string_view entrada)
{
    const size_t traco = entrada.find('-');
    if (traco == std::string_view::npos)
        return {};
    const size_t segundo = entrada.find('-', traco + 1);
    return segundo == std::string_view::npos ? std::string_view{} : entrada.substr(segundo + 1);
}

namespace {

Construcao InsereLista(const std::vector<std::string>& lista)
{
    Construcao construcao;
    for (const std::string& entrada : lista) {
        const std::string_view prefixo = PrefixoDaEntrada(entrada);
        if (!PrefixoValido(prefixo))
            continue;
        const std::uint8_t valor =
            BitsDaCategoria(CategoriaDaEntrada(entrada)) | BitsDaOperadora(OperadoraDaEntrada(entrada));
        construcao.InserePrefixo(prefixo, valor);
    }
    return construcao;
}

std::optional<ArvorePrefixos> ComoAlocada(Construcao construcao)
{
    construcao.MarcaPrefixosEspeciais();
    return construcao.Arvore();
}

std::optional<ArvorePrefixos> Compartilhada(Construcao construcao)
{
    construcao.RecolheNosUniformes();
    construcao.MarcaPrefixosEspeciais();
    return construcao.ArvoreCompartilhada();
}

} // namespace

// The nodes as they were allocated, when that fits. Else the same
// decisions with nodes that decide alike folded and equal nodes stored
// once, so that a list needs no more nodes than its decisions do; and when
// the list that tree reads as fits allocated, that: either way the tree
// built reads back into a list that builds into the same tree.
std::optional<ArvorePrefixos> MontaArvorePrefixos(const std::vector<std::string>& lista)
{
    const Construcao construcao = InsereLista(lista);
    if (auto arvore = ComoAlocada(construcao))
        return arvore;
    const auto compartilhada = Compartilhada(construcao);
    if (!compartilhada)
        return std::nullopt;
    const std::vector<std::string> lida = ListaDaArvore(*compartilhada);
    if (CobreTodosOsNumeros(lida))
        if (auto arvore = ComoAlocada(InsereLista(lida)))
            return arvore;
    return compartilhada;
}

std::vector<std::string> ListaDaArvore(const ArvorePrefixos& arvore)
{
    Leitura leitura(arvore);
    leitura.RecolheNo00();
    return leitura.Lista();
}

std::vector<std::string> CarregaArvorePrefixos(const std::uint8_t* imagem)
{
    return ListaDaArvore(LeArvorePrefixos(imagem));
}

std::string CodigoDddParaTexto(std::uint16_t palavra)
{
    const int nibbles[] = {palavra >> 12, (palavra >> 8) & 0xF, (palavra >> 4) & 0xF, palavra & 0xF};
    std::string texto;
    for (int nibble : nibbles) {
        if (nibble >= kNibbleVazio)
            break;
        texto += NibbleParaTexto(nibble);
    }
    return texto;
}

std::optional<std::uint16_t> LeCodigoDdd(std::string_view texto)
{
    const std::string_view t = Trim(texto);
    if (t.size() <= 1)
        return kSemCodigoDdd;
    if (t.size() == 2 || t.size() > 4)
        return std::nullopt;
    const auto nibble = [t](size_t i) { return DigitoParaNibble(t.substr(i, 1)); };
    const int alto = nibble(1) * 16 + nibble(2);
    const int baixo = t.size() == 4 ? nibble(3) * 16 + kNibbleVazio : 0xFF;
    return static_cast<std::uint16_t>(alto << 8 | baixo);
}

bool CobreTodosOsNumeros(const std::vector<std::string>& lista)
{
    std::vector<std::string_view> prefixos;
    for (const std::string& entrada : lista)
        prefixos.push_back(PrefixoDaEntrada(entrada));
    std::sort(prefixos.begin(), prefixos.end());
    long long cobertos = 0;
    for (size_t i = 0; i < prefixos.size(); ++i) {
        const std::string_view prefixo = prefixos[i];
        if (!PrefixoValido(prefixo))
            return false;
        if (i + 1 < prefixos.size() && prefixos[i + 1].substr(0, prefixo.size()) == prefixo)
            return false;
        long long parte = 1;
        for (size_t d = prefixo.size(); d < static_cast<size_t>(kDigitosPrefixoMaximo); ++d)
            parte *= 10;
        cobertos += parte;
    }
    return cobertos == kNumerosDeSeteDigitos;
}

TResultadoPrefixos ConstroiArvorePrefixos(const std::vector<std::string>& lista, std::string_view textoDdd,
                                          std::uint8_t* imagem, TPrefixosIntactos intactos)
{
    // A list that misses numbers was read from a tree whose walk stopped
    // short; built, it would decide the numbers it misses anew.
    std::optional<ArvorePrefixos> arvore;
    if (!intactos.lista) {
        if (CobreTodosOsNumeros(lista))
            arvore = MontaArvorePrefixos(lista);
        if (!arvore)
            return TResultadoPrefixos::ExcessoDePrefixos;
    }
    std::optional<std::uint16_t> codigo;
    if (!intactos.codigoDdd) {
        codigo = LeCodigoDdd(textoDdd);
        if (!codigo)
            return TResultadoPrefixos::CodigoDddIncorreto;
    }
    if (codigo)
        GravaU16(imagem + ofsCodigoDdd, *codigo);
    if (arvore)
        GravaArvorePrefixos(imagem, *arvore);
    return TResultadoPrefixos::Gravado;
}
