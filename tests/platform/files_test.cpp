#include "platform/files.h"

#include "tests/support/filemode.h"
#include "tests/support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Conteudo(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every kind of refusal reads the same, whichever call met it.
TEST(FileFaults, EachSystemErrorHasOneWording)
{
    struct Row {
        int error;
        const char* text;
    };
    const Row rows[] = {
        {EACCES, "acesso negado"},
        {EPERM, "acesso negado"},
        {EROFS, "acesso negado"},
        {ENOSPC, "disco cheio"},
        {EDQUOT, "disco cheio"},
        {EFBIG, "arquivo grande demais"},
        {ENOENT, "arquivo ou pasta não encontrado"},
        {ENOTDIR, "arquivo ou pasta não encontrado"},
        {EISDIR, "não é um arquivo"},
        {EIO, "erro de leitura ou gravação no disco"},
        {EBADF, "erro do sistema"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FileFaultText(FileFaultFromErrno(row.error)), QString::fromUtf8(row.text)) << row.error;
}

class Files : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    UsualUmask umask;
};

TEST_F(Files, ANewFileGetsTheAccessAskedAndAnOldOneKeepsItsMode)
{
    FileFault fault;
    ASSERT_TRUE(SaveFile(Path("privado"), "abc", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
    ASSERT_TRUE(SaveFile(Path("comum"), "abc", OldTail::Cut, NewFileAccess::Everyone, fault));
    ASSERT_TRUE(AppendToFile(Path("registro"), "abc", NewFileAccess::OwnerOnly, fault));
    EXPECT_EQ(FileMode(Path("privado")), 0600);
    EXPECT_EQ(FileMode(Path("comum")), 0644);
    EXPECT_EQ(FileMode(Path("registro")), 0600);

    for (const int mode : {0640, 0664}) {
        SetFileMode(Path("privado"), mode);
        SetFileMode(Path("registro"), mode);
        ASSERT_TRUE(SaveFile(Path("privado"), "defg", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
        ASSERT_TRUE(AppendToFile(Path("registro"), "d", NewFileAccess::OwnerOnly, fault));
        EXPECT_EQ(FileMode(Path("privado")), mode);
        EXPECT_EQ(FileMode(Path("registro")), mode);
    }
    EXPECT_EQ(Conteudo(Path("privado")), "defg");
    EXPECT_EQ(Conteudo(Path("registro")), "abcdd");
    EXPECT_EQ(Entries(), (QStringList{"comum", "privado", "registro"})) << "no temporary file left";
}

TEST_F(Files, AReplacementThatCannotHappenLeavesTheOldFile)
{
    FileFault fault;
    ASSERT_TRUE(SaveFile(Path("velho"), "antigo", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    EXPECT_FALSE(SaveFile(Path("pasta"), "x", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
    EXPECT_EQ(fault, FileFault::NotAFile);
    EXPECT_FALSE(SaveFile(Path("falta/velho"), "x", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
    EXPECT_EQ(fault, FileFault::NotFound);
    EXPECT_EQ(Conteudo(Path("velho")), "antigo");
    EXPECT_EQ(Entries(), (QStringList{"pasta", "velho"}));
}

TEST_F(Files, ReadingTakesAtMostTheBytesAsked)
{
    FileFault fault;
    ASSERT_TRUE(SaveFile(Path("dados"), "0123456789", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
    QByteArray read;
    ASSERT_TRUE(ReadFileStart(Path("dados"), 4, read, fault));
    EXPECT_EQ(read, "0123");
    ASSERT_TRUE(ReadFileStart(Path("dados"), 100, read, fault));
    EXPECT_EQ(read, "0123456789");
    EXPECT_FALSE(ReadFileStart(Path("nada"), 4, read, fault));
    EXPECT_EQ(fault, FileFault::NotFound);
    EXPECT_FALSE(ReadFileStart(dir.path(), 4, read, fault));
    EXPECT_EQ(fault, FileFault::NotAFile);
}

struct stat StatusOf(const QString& path, bool followLink = true)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if ((followLink ? stat(native.constData(), &info) : lstat(native.constData(), &info)) != 0)
        ADD_FAILURE() << "no " << path.toStdString();
    return info;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A save through a symbolic link writes the file it leads to; the link
// stays a link, and a file made at its end is the owner's alone.
TEST_F(Files, ASaveThroughASymbolicLinkWritesItsTarget)
{
    struct Link {
        const char* name;
        const char* leadsTo; // "@" stands for the test's folder
    };
    struct Case {
        const char* name;
        std::vector<Link> links; // made in order; the save goes through the first
        const char* target;
        bool targetExists;
    };
    const Case cases[] = {
        {"absolute link", {{"links/a", "@/alvo1"}}, "alvo1", true},
        {"relative link", {{"links/b", "../alvo2"}}, "alvo2", true},
        {"link to a link", {{"links/c", "c2"}, {"links/c2", "../alvo3"}}, "alvo3", true},
        {"dangling link", {{"links/d", "../novo"}}, "novo", false},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("links"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = Path(c.target);
        if (c.targetExists) {
            Write(target, "conteúdo antigo, mais longo que o novo");
            SetFileMode(target, 0640);
        }
        for (const Link& l : c.links)
            ASSERT_TRUE(QFile::link(QString::fromLatin1(l.leadsTo).replace("@", dir.path()), Path(l.name)));
        const QString link = Path(c.links.front().name);

        FileFault fault;
        ASSERT_TRUE(SaveFile(link, "novo", OldTail::Cut, NewFileAccess::OwnerOnly, fault))
            << FileFaultText(fault).toStdString();

        for (const Link& l : c.links)
            EXPECT_TRUE(S_ISLNK(StatusOf(Path(l.name), false).st_mode)) << l.name << " stays a link";
        EXPECT_EQ(Conteudo(target), "novo");
        EXPECT_EQ(FileMode(target), c.targetExists ? 0640 : 0600);
    }
    EXPECT_EQ(Entries(), (QStringList{"alvo1", "alvo2", "alvo3", "links", "novo"})) << "no temporary file left";
}

// Every name of a file with hard links sees what a save through any of them
// wrote, whether it makes the file longer or shorter or keeps its tail.
TEST_F(Files, HardLinksStayOneFile)
{
    struct Case {
        QByteArray contents;
        OldTail tail;
        QByteArray expected;
    };
    const Case cases[] = {
        {"mais longo que antes", OldTail::Cut, "mais longo que antes"},
        {"curto", OldTail::Cut, "curto"},
        {"CUR", OldTail::Keep, "CURto"},
        {"longo outra vez", OldTail::Keep, "longo outra vez"},
    };
    Write(Path("um"), "antigo");
    SetFileMode(Path("um"), 0640);
    ASSERT_EQ(link(QFile::encodeName(Path("um")).constData(), QFile::encodeName(Path("dois")).constData()), 0);
    const ino_t inode = StatusOf(Path("um")).st_ino;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents.constData());
        FileFault fault;
        ASSERT_TRUE(SaveFile(Path("um"), c.contents, c.tail, NewFileAccess::OwnerOnly, fault));
        EXPECT_EQ(Conteudo(Path("dois")), c.expected);
        EXPECT_EQ(StatusOf(Path("um")).st_ino, inode);
        EXPECT_EQ(StatusOf(Path("um")).st_nlink, 2u);
        EXPECT_EQ(FileMode(Path("dois")), 0640);
    }
    EXPECT_EQ(Entries(), (QStringList{"dois", "um"})) << "no temporary file left";
}

// Permission cases: the saving user is an unprivileged one, in a folder of
// the test that others may pass through.
class FilesOfAUser : public Files {
protected:
    void SetUp() override
    {
        Files::SetUp();
        LetOthersThrough(dir.path());
        SetFileMode(dir.path(), 0755);
    }

    // A file of that person's, in a folder he may write unless told.
    QString FileOf(const Person& who, const char* name, const QByteArray& bytes, int mode, gid_t group)
    {
        const QString path = Path(name);
        Write(path, bytes);
        EXPECT_EQ(chown(QFile::encodeName(path).constData(), who.uid, group), 0);
        SetFileMode(path, mode);
        return path;
    }

    void FolderWritableBy(const Person& who, bool writable)
    {
        EXPECT_EQ(chown(QFile::encodeName(dir.path()).constData(), writable ? who.uid : geteuid(), getegid()), 0);
        SetFileMode(dir.path(), writable ? 0755 : 0555);
    }
};

// The sharing recipe: a file of mode 640 in a group its owner belongs to
// keeps both after its owner saves it; so does a file he may write in a
// folder he may not, which is written in place.
TEST_F(FilesOfAUser, ASaveKeepsOwnerGroupAndModeAndNeedsNoWritableFolder)
{
    const Person owner = Unprivileged(kFirstPerson, {SharedGroup()});
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "folder writable" : "folder not writable");
        const QString path = FileOf(owner, "compartilhado", "usuários antigos", 0640, SharedGroup());
        FolderWritableBy(owner, folderWritable);
        RunAs(owner, [&] {
            FileFault fault;
            EXPECT_TRUE(SaveFile(path, "novos", OldTail::Cut, NewFileAccess::OwnerOnly, fault))
                << FileFaultText(fault).toStdString();
        });
        FolderWritableBy(owner, true);
        const struct stat info = StatusOf(path);
        EXPECT_EQ(Conteudo(path), "novos");
        EXPECT_EQ(info.st_uid, owner.uid);
        EXPECT_EQ(info.st_gid, SharedGroup());
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(Entries(), QStringList{"compartilhado"}) << "no temporary file left";
    }
}

// A file its owner marked read-only, or one the user may not write, is
// refused and left as it was, although the user may write the folder.
TEST_F(FilesOfAUser, AFileTheUserMayNotWriteIsRefusedAndKept)
{
    const Person user = Unprivileged(kFirstPerson);
    for (const int mode : {0400, 0000, 0444, 0440}) {
        SCOPED_TRACE(mode);
        const QString path = FileOf(user, "protegido", "antigo", mode, user.gid);
        FolderWritableBy(user, true);
        RunAs(user, [&] {
            EXPECT_EQ(SaveRefusal(path), FileFault::AccessDenied);
            FileFault fault;
            EXPECT_FALSE(SaveFile(path, "novo", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
            EXPECT_EQ(fault, FileFault::AccessDenied);
        });
        EXPECT_EQ(FileMode(path), mode);
        SetFileMode(path, 0600);
        EXPECT_EQ(Conteudo(path), "antigo");
        EXPECT_EQ(Entries(), QStringList{"protegido"});
        QFile::remove(path);
    }
}

// A write that stops midway (the file size limit of the process here, a
// full disk elsewhere) leaves the old contents whole, whichever way the
// file was being written.
TEST_F(Files, AWriteThatFailsMidwayLeavesTheOldContentsWhole)
{
    struct Case {
        const char* name;
        int oldSize;
        int newSize;
        OldTail tail;
        bool hardLink;
    };
    const Case cases[] = {
        {"new copy", 3000, 6000, OldTail::Cut, false},
        {"in place, hard link", 3000, 6000, OldTail::Cut, true},
        {"in place, shorter than before", 9000, 5000, OldTail::Cut, true},
        {"in place, tail kept", 9000, 5000, OldTail::Keep, false},
    };
    constexpr rlim_t kLimit = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray old(c.oldSize, 'a');
        old.back() = 'z';
        Write(Path("arquivo"), old);
        if (c.hardLink) {
            ASSERT_EQ(link(QFile::encodeName(Path("arquivo")).constData(), QFile::encodeName(Path("elo")).constData()), 0);
        }
        RunInChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLimit, kLimit};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            FileFault fault;
            EXPECT_FALSE(SaveFile(Path("arquivo"), QByteArray(c.newSize, 'b'), c.tail,
                                  NewFileAccess::OwnerOnly, fault));
            EXPECT_EQ(fault, FileFault::TooLarge);
        });
        EXPECT_EQ(Conteudo(Path("arquivo")), old);
        EXPECT_EQ(Entries().size(), c.hardLink ? 2 : 1) << Entries().join(' ').toStdString();
        QFile::remove(Path("arquivo"));
        QFile::remove(Path("elo"));
    }
}

// A FIFO or a device where a file is expected is refused at once: nothing
// waits for a writer or a reader that never comes.
TEST_F(Files, WhatIsNotAPlainFileIsRefusedWithoutWaiting)
{
    struct Call {
        const char* name;
        std::function<bool(const QString&, FileFault&)> call;
    };
    const Call calls[] = {
        {"ReadFileStart", [](const QString& p, FileFault& f) { QByteArray b; return ReadFileStart(p, 10, b, f); }},
        {"ReadWholeFile", [](const QString& p, FileFault& f) { QByteArray b; return ReadWholeFile(p, b, f); }},
        {"SaveFile", [](const QString& p, FileFault& f) { return SaveFile(p, "x", OldTail::Cut, NewFileAccess::OwnerOnly, f); }},
        {"SaveFile keeping the tail", [](const QString& p, FileFault& f) { return SaveFile(p, "x", OldTail::Keep, NewFileAccess::OwnerOnly, f); }},
        {"AppendToFile", [](const QString& p, FileFault& f) { return AppendToFile(p, "x", NewFileAccess::OwnerOnly, f); }},
        {"SaveRefusal", [](const QString& p, FileFault& f) { f = SaveRefusal(p); return f == FileFault::None; }},
    };
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("fifo"), Path("elo")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    const QString names[] = {Path("fifo"), Path("elo"), Path("pasta"), QStringLiteral("/dev/null")};
    RunInChild([&] {
        for (const QString& name : names)
            for (const Call& call : calls) {
                SCOPED_TRACE(name.toStdString() + " " + call.name);
                FileFault fault;
                EXPECT_FALSE(call.call(name, fault));
                EXPECT_EQ(fault, FileFault::NotAFile);
            }
    });
    EXPECT_TRUE(S_ISFIFO(StatusOf(Path("fifo")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatusOf(Path("elo"), false).st_mode));
}

} // namespace
