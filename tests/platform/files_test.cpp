#include "platform/files.h"

#include "tests/support/filemode.h"
#include "tests/support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Every umask the program sets while a case watches: a moment with none
// would let any other thread of the program make files open to everyone.
bool watchingUmask = false;
std::vector<mode_t> umasksSet;

} // namespace

extern "C" mode_t umask(mode_t mask) noexcept
{
    if (watchingUmask)
        umasksSet.push_back(mask);
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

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
// waits for a writer or a reader that never comes. An append follows no
// link at all, so a link to a FIFO is refused there as a link.
TEST_F(Files, WhatIsNotAPlainFileIsRefusedWithoutWaiting)
{
    struct Call {
        const char* name;
        std::function<bool(const QString&, FileFault&)> call;
        bool followsLinks = true;
    };
    const Call calls[] = {
        {"ReadFileStart", [](const QString& p, FileFault& f) { QByteArray b; return ReadFileStart(p, 10, b, f); }},
        {"ReadWholeFile", [](const QString& p, FileFault& f) { QByteArray b; return ReadWholeFile(p, 10, b, f); }},
        {"SaveFile", [](const QString& p, FileFault& f) { return SaveFile(p, "x", OldTail::Cut, NewFileAccess::OwnerOnly, f); }},
        {"SaveFile keeping the tail", [](const QString& p, FileFault& f) { return SaveFile(p, "x", OldTail::Keep, NewFileAccess::OwnerOnly, f); }},
        {"AppendToFile", [](const QString& p, FileFault& f) { return AppendToFile(p, "x", NewFileAccess::OwnerOnly, f); }, false},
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
                const bool link = name == Path("elo");
                EXPECT_EQ(fault, link && !call.followsLinks ? FileFault::AccessDenied : FileFault::NotAFile);
            }
    });
    EXPECT_TRUE(S_ISFIFO(StatusOf(Path("fifo")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatusOf(Path("elo"), false).st_mode));
}

// No save or append ever takes the umask away, not even for a moment: the
// system applies it to a new file for everyone, and a file of the owner's
// alone needs none.
TEST_F(Files, NoWriteEverSetsTheUmask)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        UsualUmask usual(mask);
        QFile::remove(Path("comum"));
        QFile::remove(Path("privado"));
        QFile::remove(Path("registro"));
        umasksSet.clear();
        watchingUmask = true;
        FileFault fault;
        EXPECT_TRUE(SaveFile(Path("comum"), "a", OldTail::Cut, NewFileAccess::Everyone, fault));
        EXPECT_TRUE(SaveFile(Path("privado"), "a", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
        EXPECT_TRUE(AppendToFile(Path("registro"), "a", NewFileAccess::Everyone, fault));
        watchingUmask = false;
        EXPECT_EQ(std::count(umasksSet.begin(), umasksSet.end(), mode_t{0}), 0);
        EXPECT_EQ(FileMode(Path("comum")), static_cast<int>(0666 & ~mask));
        EXPECT_EQ(FileMode(Path("registro")), static_cast<int>(0666 & ~mask));
        EXPECT_EQ(FileMode(Path("privado")), 0600);
    }
}

// A file its owner marked read-only (no write permission for anyone) is
// not written, also by root, whom the system would let write it: run as
// root, this case shows the program's own refusal.
TEST_F(Files, AFileMarkedReadOnlyIsRefusedAlsoForRoot)
{
    struct Call {
        const char* name;
        std::function<bool(const QString&, FileFault&)> call;
    };
    const Call calls[] = {
        {"SaveRefusal", [](const QString& p, FileFault& f) { f = SaveRefusal(p); return f == FileFault::None; }},
        {"SaveFile", [](const QString& p, FileFault& f) { return SaveFile(p, "novo", OldTail::Cut, NewFileAccess::OwnerOnly, f); }},
        {"SaveFile keeping the tail", [](const QString& p, FileFault& f) { return SaveFile(p, "novo", OldTail::Keep, NewFileAccess::OwnerOnly, f); }},
        {"AppendToFile", [](const QString& p, FileFault& f) { return AppendToFile(p, "novo", NewFileAccess::OwnerOnly, f); }},
    };
    for (const int mode : {0444, 0400, 0440, 0000}) {
        Write(Path("protegido"), "antigo, mais longo");
        SetFileMode(Path("protegido"), mode);
        for (const Call& call : calls) {
            SCOPED_TRACE(std::to_string(mode) + " " + call.name);
            FileFault fault;
            EXPECT_FALSE(call.call(Path("protegido"), fault));
            EXPECT_EQ(fault, FileFault::AccessDenied);
            EXPECT_EQ(FileMode(Path("protegido")), mode);
        }
        EXPECT_EQ(Entries(), QStringList{"protegido"});
        SetFileMode(Path("protegido"), 0600);
        EXPECT_EQ(Conteudo(Path("protegido")), "antigo, mais longo") << mode;
    }
}

// Runs the body in a child process that is expected to be killed by the
// signal midway.
void KilledBy(int signal, const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(100);
        body();
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed";
    EXPECT_EQ(WTERMSIG(status), signal);
}

// A save killed halfway (by the file size limit here, as by the user or a
// crash elsewhere) leaves the old file whole and nothing beside it: the new
// copy had no name yet.
TEST_F(Files, ASaveKilledMidwayLeavesNoSecondCopy)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "a file there" : "a new file");
        if (exists)
            Write(Path("arquivo"), QByteArray(3000, 'a'));
        KilledBy(SIGXFSZ, [&] {
            const rlimit noCore{0, 0};
            const rlimit size{4096, 4096};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &size);
            signal(SIGXFSZ, SIG_DFL);
            FileFault fault;
            SaveFile(Path("arquivo"), QByteArray(6000, 'b'), OldTail::Cut, NewFileAccess::OwnerOnly, fault);
        });
        EXPECT_EQ(Entries(), exists ? QStringList{"arquivo"} : QStringList{});
        EXPECT_EQ(Conteudo(Path("arquivo")), exists ? QByteArray(3000, 'a') : QByteArray());
        QFile::remove(Path("arquivo"));
    }
}

// Two users who share a group: Ana saves, Beto plants links where Ana's
// files are, in the folders others may write: one open to everyone with the
// sticky bit (as the temporary folder) and one of their group (mode 2775).
// What Beto aims at is Ana's own ".bashrc", in a folder of hers.
class SharedFolders : public Files {
protected:
    void SetUp() override
    {
        Files::SetUp();
        if (!CanBeOtherPeople())
            GTEST_SKIP() << "needs two other users: run as root, as in CI";
        SetFileMode(dir.path(), 0755);
        MakeSharedFolders(dir.path());
        MakeFolderOf(Path("beto"), beto.uid, beto.gid, 0755); // Beto's own, that only he writes
        MakeFolderOf(Path("acl"), ana.uid, ana.gid, 0755);
    }

    // A file of that person's with the bytes and mode.
    void FileOf(const Person& who, const char* name, const QByteArray& bytes, int mode)
    {
        Write(Path(name), bytes);
        ASSERT_EQ(chown(QFile::encodeName(Path(name)).constData(), who.uid, who.gid), 0);
        SetFileMode(Path(name), mode);
    }

    // A symbolic link made by that person, as he makes it.
    void LinkOf(const Person& who, const QString& target, const char* name)
    {
        RunAs(who, [&] { ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(Path(name)).constData()), 0); });
    }

    const Person ana = Ana();
    const Person beto = Beto();
};

struct PlantedLink {
    const char* name;
    const char* link;    // the link's own name
    const char* saved;   // the name Ana saves under
    bool byAna;          // else Beto made it
    const char* leadsTo; // "@" stands for the test's folder
    const char* target;  // the file a followed link writes
    bool followed;
};

// A link is followed only where nobody but Ana could have put it there: it
// is hers, or its folder is written by its owner alone. Every other link,
// also one on the way to the file or one that leads nowhere, is refused
// and nothing is written anywhere. Whatever the machine's own protection of
// links says: the program's rule decides.
TEST_F(SharedFolders, ASaveFollowsOnlyALinkNobodyElseCouldHavePlanted)
{
    const PlantedLink cases[] = {
        {"Beto's, sticky folder", "publica/loja.pbx", "publica/loja.pbx", false, "@/casa/.bashrc", "casa/.bashrc", false},
        {"Beto's, group folder", "grupo/loja.pbx", "grupo/loja.pbx", false, "@/casa/.bashrc", "casa/.bashrc", false},
        {"Beto's to nothing, sticky folder", "publica/nova.pbx", "publica/nova.pbx", false, "@/casa/plantado",
         "casa/plantado", false},
        {"Beto's to nothing, group folder", "grupo/nova.pbx", "grupo/nova.pbx", false, "../casa/plantado",
         "casa/plantado", false},
        {"Beto's folder link on the way", "publica/sub", "publica/sub/.bashrc", false, "@/casa", "casa/.bashrc", false},
        {"Ana's own, sticky folder", "publica/minha.pbx", "publica/minha.pbx", true, "@/casa/.bashrc", "casa/.bashrc",
         true},
        {"Ana's own, group folder", "grupo/minha.pbx", "grupo/minha.pbx", true, "../casa/.bashrc", "casa/.bashrc", true},
        {"Ana's own to nothing", "publica/nova.pbx", "publica/nova.pbx", true, "@/casa/nova", "casa/nova", true},
        {"Beto's, in his own folder", "beto/dele.pbx", "beto/dele.pbx", false, "@/casa/.bashrc", "casa/.bashrc", true},
    };
    const QByteArray bashrc = "export PATH=$HOME/bin:$PATH\n";
    for (const PlantedLink& c : cases) {
        SCOPED_TRACE(c.name);
        FileOf(ana, "casa/.bashrc", bashrc, 0644);
        LinkOf(c.byAna ? ana : beto, QString::fromLatin1(c.leadsTo).replace("@", dir.path()), c.link);
        RunAs(ana, [&] {
            const QString name = Path(c.saved);
            EXPECT_EQ(SaveRefusal(name), c.followed ? FileFault::None : FileFault::AccessDenied);
            FileFault fault;
            EXPECT_EQ(SaveFile(name, "programação", OldTail::Cut, NewFileAccess::OwnerOnly, fault), c.followed);
            EXPECT_EQ(fault, c.followed ? FileFault::None : FileFault::AccessDenied);
            EXPECT_FALSE(AppendToFile(name, "registro", NewFileAccess::OwnerOnly, fault)) << "an append follows no link";
        });
        const QString target = Path(c.target);
        if (c.followed) {
            EXPECT_EQ(Conteudo(target), "programação");
            EXPECT_EQ(StatusOf(target).st_uid, ana.uid);
        } else {
            EXPECT_EQ(Conteudo(target), QString::fromLatin1(c.target).endsWith(".bashrc") ? bashrc : QByteArray());
            EXPECT_EQ(QFile::exists(target), QString::fromLatin1(c.target).endsWith(".bashrc"));
        }
        EXPECT_TRUE(S_ISLNK(StatusOf(Path(c.link), false).st_mode)) << "the link stays a link";
        QFile::remove(Path(c.link));
        QFile::remove(Path("casa/nova"));
    }
    for (const char* folder : {"publica", "grupo", "casa"})
        for (const QString& name : QDir(Path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_EQ(name, ".bashrc") << folder << " holds no other file";
}

// In a folder that others may write, Ana's file is written in place, never
// replaced by a copy: what was checked is what is written.
TEST_F(SharedFolders, AFileInAFolderOthersMayWriteIsWrittenInPlace)
{
    for (const char* name : {"publica/loja.pbx", "grupo/loja.pbx"}) {
        SCOPED_TRACE(name);
        FileOf(ana, name, "antigo, mais longo", 0640);
        const ino_t inode = StatusOf(Path(name)).st_ino;
        RunAs(ana, [&] {
            FileFault fault;
            EXPECT_TRUE(SaveFile(Path(name), "novo", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
        });
        EXPECT_EQ(Conteudo(Path(name)), "novo");
        EXPECT_EQ(StatusOf(Path(name)).st_ino, inode);
        EXPECT_EQ(FileMode(Path(name)), 0640);
    }
}

// A default access list in the binary form the system keeps: the owner,
// one more user with read and write, the group, the mask and others.
QByteArray DefaultAccessFor(uid_t user)
{
    struct Entry {
        std::uint16_t tag;
        std::uint16_t perm;
        std::uint32_t id;
    };
    constexpr std::uint32_t kNone = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 7, kNone}, // the owner
        {0x02, 6, user},  // the named user
        {0x04, 5, kNone}, // the owning group
        {0x10, 7, kNone}, // the mask
        {0x20, 0, kNone}, // others
    };
    QByteArray bytes;
    const auto add = [&bytes](auto value) {
        for (size_t i = 0; i < sizeof value; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    add(std::uint32_t{2}); // the format's version
    for (const Entry& e : entries) {
        add(e.tag);
        add(e.perm);
        add(e.id);
    }
    return bytes;
}

// A save never gives anyone an access the file did not have: a 0640 file
// without an access list, in a folder whose default list names Beto, stays
// closed to him after Ana saves it.
TEST_F(SharedFolders, ASaveLetsInNobodyTheFolderDefaultNames)
{
    FileOf(ana, "acl/loja.pbx", "antigo", 0640);
    const QByteArray list = DefaultAccessFor(beto.uid);
    if (setxattr(QFile::encodeName(Path("acl")).constData(), "system.posix_acl_default", list.constData(),
                 static_cast<size_t>(list.size()), 0)
        != 0) {
        ASSERT_EQ(errno, EOPNOTSUPP) << "the default access list could not be set";
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
    }
    const auto betoCannotRead = [&] {
        RunAs(beto, [&] {
            errno = 0;
            EXPECT_LT(open(QFile::encodeName(Path("acl/loja.pbx")).constData(), O_RDONLY), 0) << "Beto reads Ana's file";
            EXPECT_EQ(errno, EACCES);
        });
    };
    betoCannotRead();
    RunAs(ana, [&] {
        FileFault fault;
        EXPECT_TRUE(SaveFile(Path("acl/loja.pbx"), "novo", OldTail::Cut, NewFileAccess::OwnerOnly, fault));
    });
    EXPECT_EQ(Conteudo(Path("acl/loja.pbx")), "novo");
    EXPECT_EQ(FileMode(Path("acl/loja.pbx")), 0640);
    EXPECT_EQ(StatusOf(Path("acl/loja.pbx")).st_gid, ana.gid);
    betoCannotRead();
}

} // namespace
