/*
 * Tests the users file: the pair of 4x4 keys and CifraTexto that cipher its text, the 422-byte
 * record that GravaUsuarios and GravaRegistroUsuarios write, and how LeArquivoUsuarios reads files
 * that are good, short, damaged or missing. Expected files are built by Esperado as zero bytes
 * with hex runs laid at offsets, and they are compared as hex dumps so that a failure shows the
 * bytes that differ. The offsets used here follow one layout: names from 0 in 31-byte slots,
 * passwords from 310 in 9-byte slots, rights from 400 in 2-byte slots, and a checksum at 420–421.
 * Each test runs in a PastaUsuarios fixture, whose Arquivo and PoeArquivo read and set that file.
 */
#include "tests/support/filemode.h"
#include "tests/support/scripted.h"
#include "tests/users/pastausuarios.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a byte string from integer codes, so that expected bytes can be written as character
// arithmetic such as 'A' - 19 without going through string literals.
std::string Bytes(std::initializer_list<int> codigos)
{
    std::string texto;
    for (int c : codigos)
        texto.push_back(static_cast<char>(c));
    return texto;
}

// Multiplies the write key by the read key as 4x4 matrices and checks that the product is the
// identity modulo 236, so that a block ciphered with one key comes back with the other.
TEST(ChavesCifra, ReadKeyIsTheInverseOfTheWriteKeyModulo236)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            long long soma = 0;
            for (int t = 0; t < 4; ++t)
                soma += static_cast<long long>(ChaveGravacao[i][t]) * ChaveLeitura[t][j];
            // Row i times column j must leave 1 on the diagonal and 0 elsewhere after the
            // reduction; the stream of i and j names the failing cell.
            EXPECT_EQ(soma % 236, i == j ? 1 : 0) << i << "," << j;
            // Each write key entry must be non-negative, which keeps the products and the sum
            // positive, so the % above is a true residue.
            EXPECT_GE(ChaveGravacao[i][j], 0);
        }
}

// For each of the 4 places in a block and each code from 20 to 255, the block is ciphered and
// deciphered with the other places filled by 20, 128 or 255, which covers both ends of the range
// and a middle value.
TEST(CifraTexto, EveryCode20To255ComesBackInEachPositionOfABlock)
{
    for (int posicao = 0; posicao < 4; ++posicao)
        for (int codigo = 20; codigo <= 255; ++codigo)
            for (int outro : {20, 128, 255}) {
                std::string texto(4, static_cast<char>(outro));
                texto[static_cast<size_t>(posicao)] = static_cast<char>(codigo);
                ASSERT_EQ(CifraTexto(kDecifra, CifraTexto(kCifra, texto)), texto)
                    << "code " << codigo << " at " << posicao << " beside " << outro;
            }
}

// Round trips texts of every length from 1 to 30, which covers whole blocks, short last pieces and
// a text shorter than one block.
TEST(CifraTexto, TextsOf1To30CharactersComeBack)
{
    for (size_t tamanho = 1; tamanho <= 30; ++tamanho) {
        std::string texto;
        for (size_t i = 0; i < tamanho; ++i)
            texto.push_back(static_cast<char>(20 + (i * 37 + tamanho * 11) % 236));
        const std::string cifrado = CifraTexto(kCifra, texto);
        // The cipher keeps the length, so a ciphered field still fits its slot.
        EXPECT_EQ(cifrado.size(), tamanho);
        if (tamanho >= 4) {
            // Once there is a whole block, its first 4 bytes must actually change, which a cipher
            // that returned its input would fail.
            EXPECT_NE(cifrado.substr(0, 4), texto.substr(0, 4));
        }
        EXPECT_EQ(CifraTexto(kDecifra, cifrado), texto) << tamanho;
    }
}

// "ABCDE" has one whole block and one byte left over, and that byte is only lowered by 19; "AB" is
// shorter than a block, so both of its bytes are treated in that way.
TEST(CifraTexto, AShortLastPieceIsOnlyShiftedBy19)
{
    const std::string cifrado = CifraTexto(kCifra, "ABCDE");
    ASSERT_EQ(cifrado.size(), 5u);
    EXPECT_EQ(cifrado[4], 'E' - 19);
    EXPECT_EQ(CifraTexto(kCifra, "AB"), Bytes({'A' - 19, 'B' - 19}));
}

// A record as hex runs at offsets; every other byte is zero.
struct Trecho {
    // Position in the 422-byte file where the run starts.
    size_t offset;
    // Hex digits with spaces between bytes, given to QByteArray::fromHex.
    const char* hex;
};

// One fixture: a case name, the users that GravaUsuarios writes, and the runs that are expected in
// the file.
struct CasoArquivo {
    const char* nome;
    std::vector<UsuarioTeste> usuarios;
    std::vector<Trecho> bytes;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const CasoArquivo& caso, std::ostream* os)
{
    *os << caso.nome;
}

// Starts from 422 zero bytes and overwrites each run in place, replacing as many bytes as it adds,
// so each case lists only the bytes that are not zero.
QByteArray Esperado(const std::vector<Trecho>& trechos)
{
    QByteArray dados(422, '\0');
    for (const Trecho& t : trechos) {
        const QByteArray run = QByteArray::fromHex(t.hex);
        dados.replace(static_cast<qsizetype>(t.offset), run.size(), run);
    }
    return dados;
}

// Three cases, with no user, with one user, and with users 1 and 3 only, where user 3 has a name
// of 30 characters and rights above one byte; the offsets 62, 328 and 404 are user 3's name,
// password and rights slots.
const CasoArquivo kCasosArquivo[] = {
    {"NoUsers", {}, {}},
    {"OneManager",
     {{1, "ADMIN", "senha1", 0x000F}},
     {{0, "05 8a 25 81 9c 3b"}, {310, "06 46 bc 51 b7 4e 1e"}, {400, "0f"}, {420, "c3 03"}}},
    {"GapLongNameAndHighRights",
     {{1, "Jo\xE9", "AB", 0x0001}, {3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "12345678", 0x0103}},
     {{0, "03 37 5c d6"},
      {62, "1e c6 c0 29 b2 8a 34 15 32 4e 94 01 9e 12 08 d9 1e c2 68 c5 8a 86 c8 b1 0a a8 48 66 db 1f 20"},
      {310, "02 2e 2f"},
      {328, "08 ca 2c 79 da 8e 8c 65 5a"},
      {400, "01"},
      {404, "03 01"},
      {420, "9e 0c"}}},
};

// Runs the PastaUsuarios fixture once for each kCasosArquivo entry.
class ArquivoUsuarios : public PastaUsuarios, public ::testing::WithParamInterface<CasoArquivo> {};

// Writes the users, compares the whole file with the expected bytes, then reads it back into
// RegistroUsuarios and checks each user's name, password and rights.
TEST_P(ArquivoUsuarios, IsWrittenByteForByteAndReadBack)
{
    const CasoArquivo& caso = GetParam();
    GravaUsuarios(caso.usuarios);
    EXPECT_EQ(Arquivo().toHex(' '), Esperado(caso.bytes).toHex(' '));

    EXPECT_EQ(LeArquivoUsuarios(), 0);
    for (const UsuarioTeste& u : caso.usuarios) {
        EXPECT_EQ(NomeUsuario(RegistroUsuarios, u.numero), u.nome);
        EXPECT_EQ(SenhaUsuario(RegistroUsuarios, u.numero), u.senha);
        EXPECT_EQ(DireitosDoUsuario(RegistroUsuarios, u.numero), u.direitos);
    }
}

// Names each instance after its case, so a failure reads as
// Fixtures/ArquivoUsuarios.IsWrittenByteForByteAndReadBack/OneManager.
INSTANTIATE_TEST_SUITE_P(Fixtures, ArquivoUsuarios, ::testing::ValuesIn(kCasosArquivo),
                         [](const auto& caso) { return std::string(caso.param.nome); });

using GravacaoUsuarios = PastaUsuarios;

// Ten users, every field filled: names and passwords of every length from
// 0 to their field's whole size, characters up to 255, and rights with high
// bits, so that the last rights byte before the checksum is not zero.
std::vector<UsuarioTeste> DezUsuarios()
{
    return {
        {1, "ADMIN", "senha1", 0x000F},
        {2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "12345678", 0x0001},
        {3, "Jo\xE3o da Concei\xE7\xE3o", "\xFF\xFE\xFD", 0x0103},
        {4, "", "", 0},
        {5, "Bia", "a", 0x0002},
        {6, "x", "abcdefg", 0x0004},
        {7, "Recep\xE7\xE3o ~ ramal 22", "XY z", 0x8008},
        {8, "       ", "    1", 0x00FF},
        {9, "\xC0\xC1\xC2\xFF", "\x20\x21\x7E\x7F", 0x4000},
        {10, "\xDAltimo da lista de usu\xE1rios", "fim2026!", 0xFF0F},
    };
}

// Builds the file by hand with MontaArquivo, which also fills plano with the record before it is
// ciphered, then checks that reading gives exactly plano and that writing it back gives exactly
// the same file.
TEST_F(GravacaoUsuarios, AFileLaidOutByHandIsReadAndWrittenBackByteForByte)
{
    const std::vector<UsuarioTeste> usuarios = DezUsuarios();
    QByteArray plano;
    const QByteArray arquivo = MontaArquivo(usuarios, &plano);
    ASSERT_NE(plano[419], 0) << "the last byte the checksum covers";
    PoeArquivo(arquivo);

    ASSERT_EQ(LeArquivoUsuarios(), kUsuariosLidos);
    // Dumps the 422 bytes of RegistroUsuarios after the read, so the record in memory is checked
    // to be plain, not ciphered.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(RegistroUsuarios.data()), 422).toHex(' ').toStdString(),
              plano.toHex(' ').toStdString());
    for (const UsuarioTeste& u : usuarios) {
        EXPECT_EQ(NomeUsuario(RegistroUsuarios, u.numero), u.nome) << u.numero;
        EXPECT_EQ(SenhaUsuario(RegistroUsuarios, u.numero), u.senha) << u.numero;
        EXPECT_EQ(DireitosDoUsuario(RegistroUsuarios, u.numero), u.direitos) << u.numero;
    }
    // Writing what was just read must reproduce the input byte for byte, including the checksum.
    ASSERT_TRUE(GravaRegistroUsuarios());
    EXPECT_EQ(Arquivo().toHex(' ').toStdString(), arquivo.toHex(' ').toStdString());
}

// Any one byte the checksum covers, changed in the plain record and set
// back into the file, makes the checksum wrong: the first, the last of the
// names, passwords and rights, and the one just before the checksum.
TEST_F(GravacaoUsuarios, TheChecksumCoversEveryByteFrom0To419)
{
    // Each altered copy starts from the untouched file, so exactly one byte differs from a good
    // file in each pass.
    const QByteArray arquivo = MontaArquivo(DezUsuarios());
    for (const int offset : {0, 309, 310, 399, 400, 418, 419}) {
        SCOPED_TRACE(offset);
        QByteArray alterado = arquivo;
        alterado[offset] = static_cast<char>(alterado[offset] ^ (offset < 400 ? 0x01 : 0x40));
        PoeArquivo(alterado);
        EXPECT_EQ(LeArquivoUsuarios(), kUsuariosSomaErrada);
    }
    QByteArray somaTrocada = arquivo;
    // Swapping the two checksum bytes gives the same sum with its bytes in the other order, which
    // must be rejected.
    std::swap(somaTrocada[420], somaTrocada[421]);
    PoeArquivo(somaTrocada);
    EXPECT_EQ(LeArquivoUsuarios(), kUsuariosSomaErrada) << "the checksum is low byte first";
}

// The write must not leave RegistroUsuarios ciphered: the names read from memory after it stay
// plain, and a second write with no change in between gives the same bytes.
TEST_F(GravacaoUsuarios, TheRecordInMemoryStaysPlainSoASecondWriteIsTheSame)
{
    PoeNomeUsuario(RegistroUsuarios, 1, "ADMIN");
    PoeSenhaUsuario(RegistroUsuarios, 1, "senha1");
    PoeDireitosDoUsuario(RegistroUsuarios, 1, 0x000F);
    ASSERT_TRUE(GravaRegistroUsuarios());
    const QByteArray primeiro = Arquivo();
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 1), "ADMIN");
    EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 1), "senha1");
    ASSERT_TRUE(GravaRegistroUsuarios());
    EXPECT_EQ(Arquivo(), primeiro);
}

TEST_F(GravacaoUsuarios, OldTailsAfterALengthNeverReachTheDisk)
{
    // A file from which the length bytes of a longer password and name were
    // cut but whose old characters stayed behind, in plain text.
    QByteArray antigo(422, '\0');
    // A length byte of 2 with stale characters after it: the name field at 0 holds "AB" and 8 more
    // bytes, and the password field at 310 holds "XY" and 6 more bytes.
    antigo.replace(0, 11, QByteArray("\x02" "ABgredo123", 11));
    antigo.replace(310, 9, QByteArray("\x02" "XYsegre1", 9));
    PoeArquivo(antigo);
    // Its result is not checked; only what the next write puts on disk matters here.
    LeArquivoUsuarios();
    ASSERT_TRUE(GravaRegistroUsuarios());
    const QByteArray gravado = Arquivo();
    EXPECT_FALSE(gravado.contains("gredo123"));
    EXPECT_FALSE(gravado.contains("segre1"));
    // Bytes 3 to 31 are the 28 name bytes after "AB" and user 2's empty length byte; 313 to 318
    // are the 6 password bytes after "XY"; all must be zero.
    EXPECT_EQ(gravado.mid(3, 29), QByteArray(29, '\0'));
    EXPECT_EQ(gravado.mid(313, 6), QByteArray(6, '\0'));
    // The cleaned file must still read as valid, so the zeroing kept its checksum right.
    EXPECT_EQ(LeArquivoUsuarios(), 0);
}

TEST_F(GravacaoUsuarios, AFailedWriteShowsAnErrorBoxAndReturnsFalse)
{
    // Points the program folder into a folder that does not exist, so the write cannot open its
    // file.
    DiretorioPrograma = pasta.filePath("missing/dir");
    ScriptedBoxes boxes;
    EXPECT_FALSE(GravaRegistroUsuarios());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].caption, "Erro");
    EXPECT_EQ(boxes.calls[0].flags, MB_ICONSTOP);
    // The box text ends with the reason the system gave, in Portuguese.
    EXPECT_TRUE(boxes.calls[0].text.endsWith(QString::fromUtf8("(arquivo ou pasta não encontrado)."))) << boxes.calls[0].text.toStdString();
}

// The file holds the passwords: a new one is the owner's alone, one that
// exists keeps the mode it has.
TEST_F(GravacaoUsuarios, ANewUsersFileIsTheOwnersAlone)
{
    // Holds a usual umask for this test, so the mode checked comes from the writer and not from a
    // strict mask of the test host.
    UsualUmask umask;
    PoeNomeUsuario(RegistroUsuarios, 1, "ADMIN");
    PoeSenhaUsuario(RegistroUsuarios, 1, "senha1");
    ASSERT_TRUE(GravaRegistroUsuarios());
    EXPECT_EQ(FileMode(CaminhoArquivoUsuarios()), 0600);
    // Widens an existing file by hand; after a read and a new write the file must keep 0640 rather
    // than being reset to 0600.
    SetFileMode(CaminhoArquivoUsuarios(), 0640);
    LeArquivoUsuarios();
    ASSERT_TRUE(GravaRegistroUsuarios());
    EXPECT_EQ(FileMode(CaminhoArquivoUsuarios()), 0640);
}

// One case for reading: a name, a function that makes the file's bytes, the expected
// LeArquivoUsuarios result, and whether user 1 survives.
struct CasoLeitura {
    const char* nome;
    QByteArray (*dados)();
    int resultado;
    bool guardaUsuario1; // user 1 "ADMIN" / "senha1" is still in the file
};

// A record of a file that names no user with a password.
QByteArray SemSenhas()
{
    // The NoUsers case has no runs, so this is 422 zero bytes.
    return Esperado(kCasosArquivo[0].bytes);
}

void PrintTo(const CasoLeitura& caso, std::ostream* os)
{
    *os << caso.nome;
}

// Returns the file of the OneManager case.
QByteArray Valido()
{
    // "ADMIN" / "senha1" with every right to the users list.
    return Esperado(kCasosArquivo[1].bytes);
}

// A file shorter than its record, or one with a wrong checksum and not a
// single password, is not ours to read: it names nobody.
const CasoLeitura kCasosLeitura[] = {
    {"Good", Valido, kUsuariosLidos, true},
    {"Empty", [] { return QByteArray(); }, kUsuariosIlegivel, false},
    {"CutInsideAPassword", [] { return Valido().left(314); }, kUsuariosIlegivel, false},
    {"OneByteShort", [] { return Valido().left(421); }, kUsuariosIlegivel, false},
    {"Longer", [] { return Valido() + QByteArray(100, 'x'); }, kUsuariosLidos, true},
    {"AlteredChecksum", [] { QByteArray d = Valido(); d[420] = char(d[420] ^ 0x55); return d; }, kUsuariosSomaErrada, true},
    {"AllFF", [] { return QByteArray(422, '\xFF'); }, kUsuariosSomaErrada, false},
    {"NoPasswords", SemSenhas, kUsuariosLidos, false},
    {"NoPasswordsAlteredChecksum", [] { QByteArray d = SemSenhas(); d[421] = 1; return d; }, kUsuariosIlegivel, false},
};

class LeituraUsuarios : public PastaUsuarios, public ::testing::WithParamInterface<CasoLeitura> {};

TEST_P(LeituraUsuarios, ReadsAsFarAsTheFileAllowsWithinTheRecord)
{
    PoeArquivo(GetParam().dados());
    // Puts user 2 in memory first, so an unreadable file is seen to clear the whole record rather
    // than leave earlier content in it.
    PoeNomeUsuario(RegistroUsuarios, 2, "antes"); // what memory held before
    PoeSenhaUsuario(RegistroUsuarios, 2, "antes");
    QString motivo;
    EXPECT_EQ(LeArquivoUsuarios(&motivo), GetParam().resultado);
    if (GetParam().resultado == kUsuariosIlegivel) {
        // An unreadable file leaves RegistroUsuarios equal to a default record, so no user and no
        // password is known.
        EXPECT_EQ(RegistroUsuarios, TRegistroUsuarios{}) << "nobody is known";
        EXPECT_TRUE(motivo == "arquivo incompleto" || motivo == "arquivo danificado") << motivo.toStdString();
    }
    // Whatever the file held, each length byte left in memory must fit its field, 30 for names and
    // 8 for passwords, and so must the texts that NomeUsuario and SenhaUsuario derive from it.
    for (int k = 1; k <= kMaxUsuarios; ++k) {
        EXPECT_LE(RegistroUsuarios[kCampoNomes.Slot(k)], 30);
        EXPECT_LE(RegistroUsuarios[kCampoSenhas.Slot(k)], 8);
        EXPECT_LE(NomeUsuario(RegistroUsuarios, k).size(), 30u);
        EXPECT_LE(SenhaUsuario(RegistroUsuarios, k).size(), 8u);
    }
    if (GetParam().guardaUsuario1) {
        EXPECT_EQ(NomeUsuario(RegistroUsuarios, 1), "ADMIN");
        EXPECT_EQ(SenhaUsuario(RegistroUsuarios, 1), "senha1");
        EXPECT_EQ(DireitosDoUsuario(RegistroUsuarios, 1), 0x000F);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LeituraUsuarios, ::testing::ValuesIn(kCasosLeitura),
                         [](const auto& caso) { return std::string(caso.param.nome); });

using LeituraSemArquivo = PastaUsuarios;

// With no file at all, the read returns 2 and keeps the user put in memory before it.
TEST_F(LeituraSemArquivo, AMissingFileLeavesTheRecordAsItWas)
{
    PoeNomeUsuario(RegistroUsuarios, 2, "Maria");
    EXPECT_EQ(LeArquivoUsuarios(), 2);
    EXPECT_EQ(NomeUsuario(RegistroUsuarios, 2), "Maria");
}

} // namespace
