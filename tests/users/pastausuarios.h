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

#include <functional>
#include <string>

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
