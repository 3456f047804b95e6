#pragma once
// A program directory of its own for each test, with the users record in
// memory back at its start value.
#include "state/registro.h"
#include "tests/support/input.h"
#include "tests/support/scripted.h"
#include "users/arquivousuarios.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The boxes about a users file that cannot be read or written, naming it.
inline QString ErroLeituraUsuarios(const char* motivo)
{
    return QStringLiteral("Não foi possível ler o arquivo de usuários %1 (%2).")
        .arg(QDir::toNativeSeparators(CaminhoArquivoUsuarios()), QString::fromUtf8(motivo));
}

inline QString ErroGravacaoUsuarios(const char* motivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo de usuários %1 (%2).")
        .arg(QDir::toNativeSeparators(CaminhoArquivoUsuarios()), QString::fromUtf8(motivo));
}

inline QString PerguntaSubstituirUsuarios()
{
    return QStringLiteral("O arquivo de usuários %1 não pôde ser lido. Deseja substituí-lo ?")
        .arg(QDir::toNativeSeparators(CaminhoArquivoUsuarios()));
}

// In the login dialog: types the text where the dialog put the focus and
// clicks "&Ok".
inline std::function<void(QWidget*)> DigitaSenhaEConfirma(const QString& texto)
{
    return [texto](QWidget* w) {
        ASSERT_TRUE(input::Activate(w));
        input::Type(texto);
        Click(w, "Button2");
    };
}

struct UsuarioTeste {
    int numero;
    std::string nome; // cp1252
    std::string senha;
    TPermissoesAcesso direitos;
};

// A users file laid out by hand as the format gives it: names at 31(k-1)
// and passwords at 310 + 9(k-1), each a length byte and its characters,
// shifted down by 19 and, four at a time, multiplied by the write key modulo
// 236; rights at 400 + 2(k-1) and the checksum at 420, low byte first; the
// checksum the sum of the plain bytes 0..419.

inline std::string CifraAMao(std::string texto)
{
    for (char& c : texto)
        c = static_cast<char>(static_cast<std::uint8_t>(c) - 19);
    for (std::size_t inicio = 0; inicio + 4 <= texto.size(); inicio += 4) {
        std::uint8_t bloco[4];
        for (std::size_t j = 0; j < 4; ++j)
            bloco[j] = static_cast<std::uint8_t>(texto[inicio + j]);
        for (std::size_t i = 0; i < 4; ++i) {
            long long soma = 0;
            for (std::size_t j = 0; j < 4; ++j)
                soma += static_cast<long long>(ChaveGravacao[i][j]) * bloco[j];
            texto[inicio + i] = static_cast<char>(soma % 236);
        }
    }
    return texto;
}

// The file of these users, and in `plano` the record as it reads in memory.
inline QByteArray MontaArquivo(const std::vector<UsuarioTeste>& usuarios, QByteArray* plano = nullptr)
{
    QByteArray claro(422, '\0');
    QByteArray cifrado(422, '\0');
    const auto poe = [&](int offset, const std::string& texto) {
        claro[offset] = cifrado[offset] = static_cast<char>(texto.size());
        const std::string fechado = CifraAMao(texto);
        for (std::size_t i = 0; i < texto.size(); ++i) {
            claro[offset + 1 + static_cast<int>(i)] = texto[i];
            cifrado[offset + 1 + static_cast<int>(i)] = fechado[i];
        }
    };
    for (const UsuarioTeste& u : usuarios) {
        const int n = u.numero - 1;
        poe(31 * n, u.nome);
        poe(310 + 9 * n, u.senha);
        for (QByteArray* r : {&claro, &cifrado}) {
            (*r)[400 + 2 * n] = static_cast<char>(u.direitos & 0xFF);
            (*r)[401 + 2 * n] = static_cast<char>(u.direitos >> 8);
        }
    }
    unsigned soma = 0;
    for (int i = 0; i <= 419; ++i)
        soma += static_cast<std::uint8_t>(claro[i]);
    for (QByteArray* r : {&claro, &cifrado}) {
        (*r)[420] = static_cast<char>(soma & 0xFF);
        (*r)[421] = static_cast<char>((soma >> 8) & 0xFF);
    }
    if (plano)
        *plano = claro;
    return cifrado;
}

class PastaUsuarios : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        DiretorioPrograma = pasta.path();
        RegistroUsuarios = {};
        DireitosUsuario = 0;
    }

    // Writes a users file holding these users, as the program writes it.
    void GravaUsuarios(const std::vector<UsuarioTeste>& usuarios)
    {
        RegistroUsuarios = {};
        for (const UsuarioTeste& u : usuarios) {
            PoeNomeUsuario(RegistroUsuarios, u.numero, u.nome);
            PoeSenhaUsuario(RegistroUsuarios, u.numero, u.senha);
            PoeDireitosDoUsuario(RegistroUsuarios, u.numero, u.direitos);
        }
        ASSERT_TRUE(GravaRegistroUsuarios());
        RegistroUsuarios = {};
    }

    QByteArray Arquivo() const
    {
        QFile arquivo(CaminhoArquivoUsuarios());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    void PoeArquivo(const QByteArray& dados) const
    {
        QFile arquivo(CaminhoArquivoUsuarios());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(dados);
    }

    QTemporaryDir pasta;
};
