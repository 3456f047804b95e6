/*
 * Simulates the exchange on the far end of a pseudo-terminal, so a program opened on the slave
 * path talks to it byte for byte. A background thread polls the master side and a wake-up pipe,
 * gathers input into frames (0xFF, little-endian length, command, block, data, FCS) and answers
 * read requests from block data and write requests with an acknowledgement. Block data lives in a
 * fixed image plus per-block spare bytes, joined through the run table, and callers read or set it
 * under trava_. Replies can be altered by queued failure rules, and delayed or split into pieces
 * that wait in pendentes_ until due, timed in milliseconds or in manual ticks. Setters wake the
 * thread through the pipe so it recomputes its poll timeout.
 */
#include "tests/link/centralsimulada.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <random>
#include <termios.h>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

// 9600 bit/s, start + 8 data + stop bits.
constexpr std::chrono::nanoseconds kTempoByte{1041667};
// Largest frame accepted, header and FCS included; a length field implying more is treated as
// noise rather than awaited.
constexpr std::size_t kMaiorQuadro = 1600;

// Pairs a block number with its data length; blocks absent from kTamanhos get length 0 from
// Tamanho.
struct TamanhoBlocoCentral {
    int bloco;
    std::uint16_t tamanho;
};

// The exchange's blocks and their data sizes.
constexpr TamanhoBlocoCentral kTamanhos[] = {
    {0, 8}, {1, 117}, {2, 4}, {3, 32}, {4, 26}, {5, 2}, {6, 960}, {7, 36},
    {8, 16}, {10, 7}, {11, 10}, {12, 30}, {13, 2}, {14, 350}, {15, 2},
    {16, 1430}, {17, 40}, {18, 49}, {19, 34}, {20, 25}, {21, 25}, {22, 1},
    {23, 15}, {24, 2}, {25, 2}, {26, 40}, {27, 53}, {28, 3}, {29, 66},
    {30, 24}, {32, 5}, {33, 48}, {34, 128}, {36, 2}, {128, 12}, {129, 12},
    {130, 12}, {131, 12}, {132, 26}, {133, 12}, {134, 12}, {135, 12},
    {136, 12}, {137, 12}, {138, 12}, {139, 80}, {141, 120}, {200, 320},
    {201, 2}, {202, 17}, {203, 47}, {204, 5},
};

// One run: tamanho bytes starting at offset dado of a block's data sit at offset imagem of the
// image, e.g. {4, 24, 6608, 2} puts bytes 24 and 25 of block 4 at 6608 and 6609.
struct TrechoCentral {
    int bloco;
    int dado;
    int imagem;
    int tamanho;
};

// Where the exchange keeps each block's data bytes in its image; bytes not
// listed are kept apart. The clock block's bytes are scattered over the
// clock fields, the area code travels high byte first.
constexpr TrechoCentral kTrechos[] = {
    {0, 0, 0, 1}, {0, 1, 17, 1}, {0, 2, 16, 1}, {0, 3, 15, 1},
    {0, 4, 12, 1}, {0, 5, 13, 1}, {0, 6, 14, 1}, {0, 7, 11, 1},
    {1, 0, 18, 117}, {2, 0, 394, 4}, {3, 0, 136, 32},
    {4, 0, 426, 24}, {4, 24, 6608, 2}, {5, 0, 702, 2}, {6, 0, 704, 960},
    {7, 0, 3344, 36}, {8, 0, 3380, 16}, {10, 0, 3396, 7}, {12, 0, 3443, 30},
    {13, 0, 3475, 2}, {14, 0, 3480, 350}, {15, 0, 3830, 2},
    {16, 0, 3941, 1320}, {17, 0, 5261, 40}, {18, 0, 3892, 49},
    {19, 0, 3833, 34}, {20, 0, 3867, 25}, {22, 0, 3473, 1},
    {24, 0, 3479, 1}, {24, 1, 3478, 1}, {26, 0, 3403, 40},
    {27, 0, 6141, 48}, {27, 52, 6189, 1}, {30, 0, 6535, 24}, {33, 0, 6559, 48},
    {128, 0, 6190, 12}, {129, 0, 6202, 12}, {130, 0, 6214, 12}, {131, 0, 6226, 12},
    {132, 0, 6238, 24}, {133, 0, 6262, 12}, {134, 0, 6274, 12}, {135, 0, 6286, 12},
    {136, 0, 6298, 12}, {137, 0, 6310, 12}, {138, 0, 6322, 12}, {139, 0, 6334, 80},
    {141, 0, 6414, 120},
};

// CRC-16/X-25 by table: reflected polynomial 0x1021, register 0xFFFF.
std::array<std::uint16_t, 256> TabelaCrc()
{
    std::array<std::uint16_t, 256> tabela{};
    // Each entry is the register after its index is shifted out bit by bit, so Fcs handles a whole
    // byte with one lookup.
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t r = static_cast<std::uint16_t>(i);
        for (int k = 0; k < 8; ++k)
            r = (r & 1) ? static_cast<std::uint16_t>((r >> 1) ^ 0x8408) : static_cast<std::uint16_t>(r >> 1);
        tabela[i] = r;
    }
    return tabela;
}

} // namespace

// If openpty or pipe2 fails it returns before the thread starts, so the destructor finds nothing
// to join and closes only the descriptors that were opened.
CentralSimulada::CentralSimulada()
{
    char nome[128] = {};
    if (openpty(&mestre_, &escravo_, nome, nullptr, nullptr) != 0)
        return;
    caminho_ = nome;
    termios t{};
    tcgetattr(escravo_, &t);
    // Raw mode on the slave so frame bytes such as 0xFF and line ends pass through unchanged.
    cfmakeraw(&t);
    tcsetattr(escravo_, TCSANOW, &t);
    // Non-blocking master so reads in Executa never stall and Escreve sees EAGAIN when the buffer
    // is full.
    fcntl(mestre_, F_SETFL, fcntl(mestre_, F_GETFL) | O_NONBLOCK);
    if (pipe2(acordar_, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    // Every spare buffer gets the block's full length so BlocoSemTrava can start from it; unknown
    // blocks get empty buffers.
    for (int b = 0; b < 256; ++b)
        sobras_[static_cast<std::size_t>(b)].assign(Tamanho(b), 0);
    thread_ = std::thread([this] { Executa(); });
}

CentralSimulada::~CentralSimulada()
{
    // Clearing the flag and then waking makes the thread's poll or Dorme return and see it; the
    // descriptors are closed only after the join so the thread never uses a closed one.
    rodando_ = false;
    Acorda();
    if (thread_.joinable())
        thread_.join();
    for (int fd : {mestre_, escravo_, acordar_[0], acordar_[1]})
        if (fd >= 0)
            ::close(fd);
}

std::uint16_t CentralSimulada::Tamanho(int bloco)
{
    for (const auto& t : kTamanhos)
        if (t.bloco == bloco)
            return t.tamanho;
    return 0;
}

// In kTamanhos order, one entry per listed block.
std::vector<int> CentralSimulada::BlocosConhecidos()
{
    std::vector<int> blocos;
    for (const auto& t : kTamanhos)
        blocos.push_back(t.bloco);
    return blocos;
}

std::uint16_t CentralSimulada::Fcs(const std::uint8_t* bytes, std::size_t tamanho)
{
    // Built once on first use.
    static const std::array<std::uint16_t, 256> tabela = TabelaCrc();
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < tamanho; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ tabela[(crc ^ bytes[i]) & 0xFF]);
    // The register is inverted at the end; MontaQuadro appends it low byte first.
    return static_cast<std::uint16_t>(~crc);
}

const std::vector<CentralSimulada::Trecho>& CentralSimulada::Trechos(int bloco)
{
    // Built once on first call: the runs of each block, kept in kTrechos order.
    static const std::array<std::vector<Trecho>, 256> porBloco = [] {
        std::array<std::vector<Trecho>, 256> tabela;
        for (const auto& t : kTrechos)
            tabela[static_cast<std::size_t>(t.bloco)].push_back({t.dado, t.imagem, t.tamanho});
        return tabela;
    }();
    // The block number is masked to 0–255, so -1 gives block 255's list.
    return porBloco[static_cast<std::size_t>(bloco & 0xFF)];
}

std::array<std::uint8_t, CentralSimulada::kTamanhoImagem> CentralSimulada::Imagem() const
{
    std::lock_guard<std::mutex> lock(trava_);
    return imagem_;
}

void CentralSimulada::DefineImagem(const std::array<std::uint8_t, kTamanhoImagem>& imagem)
{
    std::lock_guard<std::mutex> lock(trava_);
    imagem_ = imagem;
}

std::vector<std::uint8_t> CentralSimulada::Bloco(int bloco) const
{
    std::lock_guard<std::mutex> lock(trava_);
    return BlocoSemTrava(bloco);
}

void CentralSimulada::DefineBloco(int bloco, const std::vector<std::uint8_t>& dados)
{
    std::lock_guard<std::mutex> lock(trava_);
    GravaBlocoSemTrava(bloco, dados);
}

void CentralSimulada::PreencheAleatorio(unsigned semente)
{
    // The same seed always gives the same contents, as the image is drawn first and then each
    // spare buffer in block order.
    std::mt19937 gerador(semente);
    std::lock_guard<std::mutex> lock(trava_);
    for (auto& byte : imagem_)
        byte = static_cast<std::uint8_t>(gerador());
    for (auto& sobra : sobras_)
        for (auto& byte : sobra)
            byte = static_cast<std::uint8_t>(gerador());
}

std::vector<std::uint8_t> CentralSimulada::BlocoSemTrava(int bloco) const
{
    // Starts from the spare bytes and overlays each run from the image, so bytes in no run come
    // from the spare buffer; e.g. block 2 yields image bytes 394–397. The caller holds trava_.
    std::vector<std::uint8_t> dados = sobras_[static_cast<std::size_t>(bloco & 0xFF)];
    for (const Trecho& t : Trechos(bloco))
        std::copy_n(imagem_.begin() + t.imagem, t.tamanho, dados.begin() + t.dado);
    return dados;
}

void CentralSimulada::GravaBlocoSemTrava(int bloco, const std::vector<std::uint8_t>& dados)
{
    auto& sobra = sobras_[static_cast<std::size_t>(bloco & 0xFF)];
    // Both stores get written: the spare buffer takes as much of dados as fits, and only runs that
    // end within dados reach the image, so a 24-byte write to block 4 stores run {0, 24} but skips
    // {24, 2}.
    std::copy_n(dados.begin(), std::min(dados.size(), sobra.size()), sobra.begin());
    for (const Trecho& t : Trechos(bloco))
        if (static_cast<std::size_t>(t.dado + t.tamanho) <= dados.size())
            std::copy_n(dados.begin() + t.dado, t.tamanho, imagem_.begin() + t.imagem);
}

void CentralSimulada::InjetaFalha(Falha falha, int vezes, int bloco)
{
    std::lock_guard<std::mutex> lock(trava_);
    // Rules are kept in order and ConsomeFalha takes the first that matches, so earlier rules win;
    // a negative vezes never runs out and a negative bloco matches every block.
    falhas_.push_back({falha, vezes, bloco});
}

void CentralSimulada::AtrasoResposta(int unidades)
{
    std::lock_guard<std::mutex> lock(trava_);
    // Used only for RespostaAtrasada replies; latencia_ delays the rest. Units are those of Agora.
    atraso_ = unidades;
}

void CentralSimulada::LatenciaResposta(int unidades)
{
    std::lock_guard<std::mutex> lock(trava_);
    latencia_ = unidades;
}

void CentralSimulada::PedacosResposta(int bytes, int intervalo)
{
    std::lock_guard<std::mutex> lock(trava_);
    // Replies are split into pieces of bytes bytes, each due intervalo units after the previous;
    // bytes of 0 or less sends one piece.
    bytesPedaco_ = bytes;
    intervaloPedacos_ = intervalo;
}

void CentralSimulada::PoeNaLinha(int quando, std::vector<std::uint8_t> bytes)
{
    {
        std::lock_guard<std::mutex> lock(travaPendentes_);
        // Due quando units from now, in milliseconds or ticks as Agora counts.
        const std::int64_t devida = Agora() + quando;
        pendentes_.push_back({devida, std::move(bytes)});
        // Lowered here so the thread, once woken, computes its timeout from this reply.
        if (devida < proximaDevida_)
            proximaDevida_ = devida;
    }
    Acorda();
}

void CentralSimulada::UsaTicks(bool ticks)
{
    // The tick counter keeps its value across switches.
    usaTicks_ = ticks;
    Acorda();
}

void CentralSimulada::AvancaTick()
{
    ++tick_;
    Acorda();
}

std::int64_t CentralSimulada::Agora() const
{
    if (usaTicks_)
        return tick_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio_).count();
}

// Compares what the program says it sent and received with the thread's own counts.
bool CentralSimulada::Ocupada(std::uint64_t programaEnviou, std::uint64_t programaRecebeu) const
{
    // In this order: a byte read is handled (ocupada_) before the thread
    // rests, and a reply is counted as sent before it stops being due or
    // the thread rests.
    if (bytesRecebidos_ < programaEnviou)
        return true;
    // A reply already due counts as busy even before the thread picks it up.
    if (ocupada_ || proximaDevida_ <= Agora())
        return true;
    // More sent than the program has read means replies are still in the pty buffer.
    return bytesEnviados_ > programaRecebeu;
}

void CentralSimulada::IgnoraBloco36(bool ignora)
{
    std::lock_guard<std::mutex> lock(trava_);
    // Read requests for block 36 are still counted but get no reply.
    ignora36_ = ignora;
}

void CentralSimulada::VelocidadeLinha(bool ritmada)
{
    std::lock_guard<std::mutex> lock(trava_);
    // When set, incoming frames are held and outgoing bytes released at 9600 bit/s.
    ritmada_ = ritmada;
}

void CentralSimulada::PausaLeitura(bool pausada)
{
    // While paused the thread stops polling the master for input, so bytes sent by the program
    // stay in the pty buffer.
    pausada_ = pausada;
    Acorda();
}

int CentralSimulada::PedidosLeitura(int bloco) const
{
    std::lock_guard<std::mutex> lock(trava_);
    // Counts every read request with a valid FCS, including ignored ones.
    return pedidos_[static_cast<std::size_t>(bloco & 0xFF)];
}

int CentralSimulada::Escritas(int bloco) const
{
    std::lock_guard<std::mutex> lock(trava_);
    // Counts write frames with a valid FCS, whether acknowledged or refused.
    return escritas_[static_cast<std::size_t>(bloco & 0xFF)];
}

int CentralSimulada::QuadrosInvalidos() const
{
    std::lock_guard<std::mutex> lock(trava_);
    // Counts bad lengths, FCS mismatches and frames that are neither a bare read request nor a
    // write.
    return invalidos_;
}

std::vector<std::uint8_t> CentralSimulada::UltimoQuadro() const
{
    std::lock_guard<std::mutex> lock(trava_);
    // The last frame whose FCS checked.
    return ultimoQuadro_;
}

void CentralSimulada::AguardaOcioso()
{
    // Returns once two checks 2 ms apart both find the thread idle, no unread input and no reply
    // due, or after one second either way.
    const auto limite = Relogio::now() + std::chrono::seconds(1);
    int calmas = 0;
    while (calmas < 2 && Relogio::now() < limite) {
        pollfd p{mestre_, POLLIN, 0};
        const bool pendente = ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
        // On ticks, a reply due at a later tick waits for it.
        const bool devida = usaTicks_ ? proximaDevida_ <= Agora() : proximaDevida_ != kNunca;
        calmas = (!ocupada_ && !pendente && !devida) ? calmas + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CentralSimulada::Acorda()
{
    // One byte in the pipe is enough; if the pipe is full the write fails, but the read end is
    // already readable so the wake still happens.
    if (acordar_[1] >= 0) {
        const char c = 0;
        [[maybe_unused]] ssize_t r = ::write(acordar_[1], &c, 1);
    }
}

// Waits until ate, draining wake bytes as they come; a wake only restarts the wait. Returns true
// once the time passed and false if rodando_ was cleared.
bool CentralSimulada::Dorme(Relogio::time_point ate)
{
    while (rodando_) {
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(ate - Relogio::now());
        if (falta.count() < 0)
            return true;
        pollfd p{acordar_[0], POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(falta.count()) + 1);
        char lixo[16];
        while (::read(acordar_[0], lixo, sizeof lixo) > 0) {
        }
    }
    return false;
}

// Milliseconds the thread may sleep before the next reply is due: -1 when
// none is, or when on ticks (AvancaTick wakes it).
int CentralSimulada::EsperaAteProximaDevida() const
{
    // Read once so the check and the difference use the same value.
    const std::int64_t proxima = proximaDevida_;
    if (proxima == kNunca)
        return -1;
    const std::int64_t falta = proxima - Agora();
    if (falta <= 0)
        return 0;
    return usaTicks_ ? -1 : static_cast<int>(falta);
}

// With travaPendentes_ held.
void CentralSimulada::AtualizaProximaDevida()
{
    // With nothing pending the thread sleeps until woken.
    std::int64_t proxima = kNunca;
    for (const RespostaPendente& r : pendentes_)
        proxima = std::min(proxima, r.quando);
    proximaDevida_ = proxima;
}

// Sends the replies that are due, in the order they fell due.
void CentralSimulada::EnviaDevidas()
{
    // Each pass takes the earliest due reply; on equal times the one queued first wins, so the
    // pieces of one reply leave in order.
    for (;;) {
        std::vector<std::uint8_t> bytes;
        {
            std::lock_guard<std::mutex> lock(travaPendentes_);
            const std::int64_t agora = Agora();
            auto proxima = pendentes_.end();
            for (auto r = pendentes_.begin(); r != pendentes_.end(); ++r)
                if (r->quando <= agora && (proxima == pendentes_.end() || r->quando < proxima->quando))
                    proxima = r;
            if (proxima == pendentes_.end()) {
                AtualizaProximaDevida();
                break;
            }
            bytes = std::move(proxima->bytes);
            pendentes_.erase(proxima);
        }
        // Counted as sent before it stops being due (Ocupada).
        Escreve(bytes.data(), bytes.size());
        std::lock_guard<std::mutex> lock(travaPendentes_);
        AtualizaProximaDevida();
    }
}

void CentralSimulada::Executa()
{
    std::uint8_t pedaco[4096];
    while (rodando_) {
        // While paused, no events are asked on the master, so poll waits only on the pipe and due
        // replies.
        pollfd fds[2] = {{acordar_[0], POLLIN, 0}, {mestre_, static_cast<short>(pausada_ ? 0 : POLLIN), 0}};
        const int espera = EsperaAteProximaDevida();
        // Idle only while poll may really block; a zero timeout means a reply is due, so it stays
        // busy.
        ocupada_ = espera == 0;
        ::poll(fds, 2, espera);
        ocupada_ = true;
        // Runs after every return from poll, whether by timeout, wake or input.
        EnviaDevidas();
        if (fds[0].revents & POLLIN) {
            while (::read(acordar_[0], pedaco, sizeof pedaco) > 0) {
            }
        }
        if (!(fds[1].revents & POLLIN))
            continue;
        const ssize_t lidos = ::read(mestre_, pedaco, sizeof pedaco);
        if (lidos <= 0)
            continue;
        // The first byte of a new frame sets the time its paced arrival is measured from.
        if (entrada_.empty())
            inicioQuadro_ = Relogio::now();
        entrada_.insert(entrada_.end(), pedaco, pedaco + lidos);
        bytesRecebidos_ += static_cast<std::uint64_t>(lidos);
        ProcessaEntrada();
    }
}

void CentralSimulada::ProcessaEntrada()
{
    while (rodando_) {
        // Resynchronises by dropping everything before the next 0xFF.
        const auto inicio = std::find(entrada_.begin(), entrada_.end(), 0xFF);
        entrada_.erase(entrada_.begin(), inicio);
        if (entrada_.size() < 3)
            return;
        // Length is little-endian and covers command, block and data; e.g. 03 00 gives total 8
        // with FCS and header.
        const std::size_t comprimento = entrada_[1] | (entrada_[2] << 8);
        const std::size_t total = comprimento + 5;
        // Below 2 there is no room for command and block; only the 0xFF is dropped so the search
        // resumes at the next byte.
        if (comprimento < 2 || total > kMaiorQuadro) {
            entrada_.erase(entrada_.begin());
            std::lock_guard<std::mutex> lock(trava_);
            ++invalidos_;
            continue;
        }
        if (entrada_.size() < total)
            return;
        std::vector<std::uint8_t> quadro(entrada_.begin(), entrada_.begin() + static_cast<long>(total));
        entrada_.erase(entrada_.begin(), entrada_.begin() + static_cast<long>(total));
        bool ritmada = false;
        {
            std::lock_guard<std::mutex> lock(trava_);
            ritmada = ritmada_;
        }
        // At line speed the frame is complete only once its last byte arrived.
        if (ritmada && !Dorme(inicioQuadro_ + kTempoByte * static_cast<long>(total)))
            return;
        AtendeQuadro(quadro);
        // The next frame is timed from when this one was answered.
        inicioQuadro_ = Relogio::now();
    }
}

// Caller holds trava_. Rules with Nenhuma or no uses left are skipped.
CentralSimulada::Falha CentralSimulada::ConsomeFalha(int bloco)
{
    for (RegraFalha& regra : falhas_) {
        if (regra.falha == Falha::Nenhuma || regra.vezes == 0 || (regra.bloco >= 0 && regra.bloco != bloco))
            continue;
        if (regra.vezes > 0)
            --regra.vezes;
        return regra.falha;
    }
    return Falha::Nenhuma;
}

std::vector<std::uint8_t> CentralSimulada::MontaQuadro(std::uint8_t comando, std::uint8_t bloco,
                                                       const std::vector<std::uint8_t>& dados) const
{
    // Counts command and block besides the data; one data byte gives comprimento 3 and an 8-byte
    // frame.
    const std::size_t comprimento = dados.size() + 2;
    std::vector<std::uint8_t> quadro(dados.size() + 7);
    quadro[0] = 0xFF;
    quadro[1] = static_cast<std::uint8_t>(comprimento & 0xFF);
    quadro[2] = static_cast<std::uint8_t>(comprimento >> 8);
    quadro[3] = comando;
    quadro[4] = bloco;
    std::copy(dados.begin(), dados.end(), quadro.begin() + 5);
    // Trims the vector to header and data, so the FCS covers 0xFF through the last data byte
    // before being appended low byte first.
    quadro.resize(dados.size() + 5);
    const std::uint16_t fcs = Fcs(quadro.data(), quadro.size());
    quadro.push_back(static_cast<std::uint8_t>(fcs & 0xFF));
    quadro.push_back(static_cast<std::uint8_t>(fcs >> 8));
    return quadro;
}

void CentralSimulada::AtendeQuadro(const std::vector<std::uint8_t>& quadro)
{
    // Data length; ProcessaEntrada guarantees at least 7 bytes.
    const std::size_t n = quadro.size() - 7;
    const std::uint16_t fcs = static_cast<std::uint16_t>(quadro[quadro.size() - 2] | (quadro.back() << 8));
    std::unique_lock<std::mutex> lock(trava_);
    if (Fcs(quadro.data(), quadro.size() - 2) != fcs) {
        ++invalidos_;
        return;
    }
    ultimoQuadro_ = quadro;
    const std::uint8_t comando = quadro[3];
    const std::uint8_t bloco = quadro[4];
    // A read request is command 8 with no data; command 8 with data falls through and counts as
    // invalid.
    if (comando == 8 && n == 0) {
        ++pedidos_[bloco];
        if (bloco == 36 && ignora36_)
            return;
        const Falha falha = ConsomeFalha(bloco);
        std::uint8_t respondido = bloco;
        std::vector<std::uint8_t> dados = BlocoSemTrava(bloco);
        // The reply carries the next block's number; its data go along only when both blocks have
        // the same length, else the requested block's data travel under the other number.
        if (falha == Falha::OutroBloco) {
            respondido = static_cast<std::uint8_t>(bloco + 1);
            if (Tamanho(respondido) == dados.size())
                dados = BlocoSemTrava(respondido);
        }
        std::vector<std::uint8_t> resposta = MontaQuadro(8, respondido, dados);
        // Released before Responde, which takes trava_ and travaPendentes_ itself.
        lock.unlock();
        Responde(std::move(resposta), falha);
        return;
    }
    if (comando != 9) {
        ++invalidos_;
        return;
    }
    ++escritas_[bloco];
    Falha falha = ConsomeFalha(bloco);
    std::uint8_t confirmacao = kAck;
    // A wrong length or ConfirmacaoErrada gives NAK, and the failure is cleared so the NAK goes
    // out unaltered; SemResposta leaves the data unstored and Responde sends nothing.
    if (n != Tamanho(bloco) || falha == Falha::ConfirmacaoErrada) {
        confirmacao = kNak;
        falha = Falha::Nenhuma;
    } else if (falha != Falha::SemResposta) {
        GravaBlocoSemTrava(bloco, std::vector<std::uint8_t>(quadro.begin() + 5, quadro.end() - 2));
    }
    // The acknowledgement: FF 03 00 09 FF, ACK or NAK, FCS.
    std::vector<std::uint8_t> resposta = MontaQuadro(9, 0xFF, {confirmacao});
    lock.unlock();
    Responde(std::move(resposta), falha);
}

// Applies the failure, then writes the reply at once or queues it in pieces.
void CentralSimulada::Responde(std::vector<std::uint8_t> resposta, Falha falha)
{
    const std::size_t meio = resposta.size() / 2;
    int espera = 0;
    {
        std::lock_guard<std::mutex> lock(trava_);
        espera = falha == Falha::RespostaAtrasada ? atraso_ : latencia_;
    }
    switch (falha) {
    case Falha::SemResposta: return;
    case Falha::BitInvertido: resposta[meio] ^= 0x08; break;
    case Falha::ByteOmitido: resposta.erase(resposta.begin() + static_cast<long>(meio)); break;
    case Falha::BytesExtras: resposta.insert(resposta.end(), {0x00, 0x55, 0xAA}); break;
    case Falha::FcsErrada: resposta.back() ^= 0x01; break;
    case Falha::ComprimentoAlto: {
        // Raising the high length byte and recomputing the FCS leaves a frame whose FCS checks but
        // whose length claims 256 more bytes.
        resposta[2] = static_cast<std::uint8_t>(resposta[2] + 1);
        const std::uint16_t fcs = Fcs(resposta.data(), resposta.size() - 2);
        resposta[resposta.size() - 2] = static_cast<std::uint8_t>(fcs & 0xFF);
        resposta.back() = static_cast<std::uint8_t>(fcs >> 8);
        break;
    }
    case Falha::RespostaDuplicada: {
        const std::vector<std::uint8_t> copia = resposta;
        resposta.insert(resposta.end(), copia.begin(), copia.end());
        break;
    }
    default: break;
    }
    int bytesPedaco = 0;
    int intervaloPedacos = 0;
    {
        std::lock_guard<std::mutex> lock(trava_);
        bytesPedaco = bytesPedaco_;
        intervaloPedacos = intervaloPedacos_;
    }
    // No delay and no splitting: written from this thread right away.
    if (espera <= 0 && bytesPedaco <= 0) {
        Escreve(resposta.data(), resposta.size());
        return;
    }
    const std::size_t pedaco = bytesPedaco > 0 ? static_cast<std::size_t>(bytesPedaco) : resposta.size();
    std::lock_guard<std::mutex> lock(travaPendentes_);
    // The first piece is due after espera, each later one intervaloPedacos later; an 8-byte reply
    // with pieces of 3, interval 5 and espera 10 leaves 3, 3 and 2 bytes at now+10, +15 and +20.
    std::int64_t quando = Agora() + std::max(espera, 0);
    for (std::size_t inicio = 0; inicio < resposta.size(); inicio += pedaco, quando += intervaloPedacos) {
        const auto de = resposta.begin() + static_cast<long>(inicio);
        const auto ate = resposta.begin() + static_cast<long>(std::min(inicio + pedaco, resposta.size()));
        pendentes_.push_back({quando, std::vector<std::uint8_t>(de, ate)});
    }
    // Recomputed here rather than lowered, since travaPendentes_ is held and the thread is the
    // caller.
    AtualizaProximaDevida();
}

void CentralSimulada::Escreve(const std::uint8_t* bytes, std::size_t tamanho)
{
    bool ritmada = false;
    {
        std::lock_guard<std::mutex> lock(trava_);
        ritmada = ritmada_;
    }
    const auto inicio = Relogio::now();
    std::size_t enviados = 0;
    while (enviados < tamanho && rodando_) {
        std::size_t ate = tamanho;
        if (ritmada) {
            // Bytes whose time on the line has begun.
            const auto decorrido = Relogio::now() - inicio;
            // After 2.5 ms, 2.5 / 1.0417 truncates to 2, plus 1 gives 3 bytes.
            ate = std::min(tamanho, static_cast<std::size_t>(decorrido / kTempoByte) + 1);
        }
        if (ate > enviados) {
            const ssize_t escritos = ::write(mestre_, bytes + enviados, ate - enviados);
            if (escritos > 0) {
                enviados += static_cast<std::size_t>(escritos);
                bytesEnviados_ += static_cast<std::uint64_t>(escritos);
                continue;
            }
            // Any other error abandons the rest of the reply.
            if (escritos < 0 && errno != EAGAIN && errno != EINTR)
                return;
            pollfd p[2] = {{mestre_, POLLOUT, 0}, {acordar_[0], POLLIN, 0}};
            ::poll(p, 2, 10);
            continue;
        }
        // All bytes whose time has begun are out; sleeps until the next one begins.
        if (!Dorme(inicio + kTempoByte * static_cast<long>(enviados)))
            return;
    }
}
