#include "platform/files.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

struct FaultText {
    FileFault fault;
    const char* text;
};

const FaultText kFaultTexts[] = {
    {FileFault::None, ""},
    {FileFault::AccessDenied, "acesso negado"},
    {FileFault::NoSpace, "disco cheio"},
    {FileFault::TooLarge, "arquivo grande demais"},
    {FileFault::NotFound, "arquivo ou pasta não encontrado"},
    {FileFault::NotAFile, "não é um arquivo"},
    {FileFault::IoError, "erro de leitura ou gravação no disco"},
    {FileFault::Other, "erro do sistema"},
};

struct ErrnoFault {
    int error;
    FileFault fault;
};

const ErrnoFault kErrnoFaults[] = {
    {EACCES, FileFault::AccessDenied}, {EPERM, FileFault::AccessDenied},  {EROFS, FileFault::AccessDenied},
    {ETXTBSY, FileFault::AccessDenied}, {ENOSPC, FileFault::NoSpace},     {EDQUOT, FileFault::NoSpace},
    {EFBIG, FileFault::TooLarge},       {ENOENT, FileFault::NotFound},    {ENOTDIR, FileFault::NotFound},
    {EISDIR, FileFault::NotAFile},      {ENXIO, FileFault::NotAFile},     {ENODEV, FileFault::NotAFile},
    {EIO, FileFault::IoError},
};

QByteArray Native(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over to the caller.
    int Release() { return std::exchange(fd_, -1); }
    // Closes now, reporting whether the last bytes reached the file.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool Fail(FileFault& fault)
{
    fault = FileFaultFromErrno(errno);
    return false;
}

bool Stat(int fd, struct stat& info, FileFault& fault)
{
    return ::fstat(fd, &info) == 0 || Fail(fault);
}

// A file nobody may write is one its owner marked read-only: it is not
// written, whoever runs the program.
bool MarkedReadOnly(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Opens a name that must be a plain file. A FIFO or a device is refused
// from its status before it is opened, and opened without waiting in case
// it took the name's place meanwhile; the descriptor then waits as usual.
int OpenPlainFile(const QByteArray& path, int flags, mode_t newMode, FileFault& fault)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        fault = FileFault::NotAFile;
        return -1;
    }
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, newMode);
    if (fd < 0) {
        Fail(fault);
        return -1;
    }
    Descriptor file(fd);
    if (!Stat(fd, info, fault))
        return -1;
    if (!S_ISREG(info.st_mode)) {
        fault = FileFault::NotAFile;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        Fail(fault);
        return -1;
    }
    return file.Release();
}

// Reads up to maxBytes from the start of the file, fewer where it ends,
// growing the buffer as the bytes come, so that a short file costs only its
// own length.
bool ReadFromStart(int fd, qint64 maxBytes, QByteArray& contents, FileFault& fault)
{
    constexpr qint64 kChunk = 64 * 1024;
    QByteArray read;
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        read.reserve(std::min<qint64>(maxBytes, info.st_size));
    qint64 total = 0;
    while (total < maxBytes) {
        const qint64 want = std::min(kChunk, maxBytes - total);
        read.resize(total + want);
        const ssize_t n = ::pread(fd, read.data() + total, static_cast<size_t>(want), total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(fault);
        }
        if (n == 0)
            break;
        total += n;
    }
    read.truncate(total);
    contents = read;
    return true;
}

// Writes every byte from the start of the file, or at its end when
// appending; `written` counts what reached the file, also after a failure.
bool WriteAt(int fd, const QByteArray& bytes, bool appending, qint64& written, FileFault& fault)
{
    written = 0;
    while (written < bytes.size()) {
        const char* next = bytes.constData() + written;
        const auto left = static_cast<size_t>(bytes.size() - written);
        const ssize_t n = appending ? ::write(fd, next, left) : ::pwrite(fd, next, left, written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(fault);
        }
        written += n;
    }
    return true;
}

mode_t NewFileMode(NewFileAccess access)
{
    if (access == NewFileAccess::OwnerOnly)
        return S_IRUSR | S_IWUSR;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Where a name leads: the name itself, or the end of its chain of symbolic
// links, also when nothing is there yet (the save then makes it there). A
// link inside a folder's path needs no resolving: only the last name is
// replaced or written.
QByteArray FinalTarget(QByteArray path)
{
    constexpr int kMostLinks = 40; // as the system's own limit
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n <= 0 || n >= link.size())
            return path; // the open reports it
        link.truncate(n);
        if (!link.startsWith('/'))
            link.prepend(path.left(path.lastIndexOf('/') + 1));
        path = link;
    }
    return path;
}

// Extended attributes (an access list, a label) would not pass to a copy.
bool HasExtendedAttributes(int fd)
{
    return ::flistxattr(fd, nullptr, 0) > 0;
}

// A complete new file beside the target takes its place once every byte is
// on disk. It has the old file's owner and group, or it is not used: an
// owner may give a file only the groups he belongs to. mkstemp creates it
// readable and writable by its owner only, so no other user sees the new
// contents before it has its final mode.
bool WriteNewCopy(const QByteArray& target, const QByteArray& contents, const struct stat* old, mode_t mode,
                  FileFault& fault)
{
    QByteArray temporary = target + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return Fail(fault);
    qint64 written = 0;
    const bool done = (!old || ::fchown(file.get(), old->st_uid, old->st_gid) == 0 || Fail(fault))
                      && (::fchmod(file.get(), mode) == 0 || Fail(fault))
                      && WriteAt(file.get(), contents, false, written, fault)
                      && (::fsync(file.get()) == 0 || Fail(fault)) && (file.Close() || Fail(fault))
                      && (::rename(temporary.constData(), target.constData()) == 0 || Fail(fault));
    if (!done)
        ::unlink(temporary.constData());
    return done;
}

// After a failed write in place: the overwritten bytes go back and the
// file its old length, so that the old contents are whole again.
void PutBack(int fd, const QByteArray& saved, qint64 overwritten, qint64 oldSize)
{
    qint64 written = 0;
    FileFault ignored;
    WriteAt(fd, saved.left(std::min<qint64>(overwritten, saved.size())), false, written, ignored);
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_size > oldSize)
        static_cast<void>(::ftruncate(fd, oldSize));
    ::fsync(fd);
}

// Writes the contents over the start of the open file. Only the bytes the
// contents cover are read and kept aside, whatever the file's length.
bool WriteInPlace(Descriptor& file, const QByteArray& contents, OldTail tail, qint64 oldSize, FileFault& fault)
{
    const int fd = file.get();
    QByteArray saved;
    if (!ReadFromStart(fd, std::min<qint64>(contents.size(), oldSize), saved, fault))
        return false;
    qint64 written = 0;
    const bool cut = tail == OldTail::Cut && oldSize > contents.size();
    const bool done = WriteAt(fd, contents, false, written, fault) && (::fsync(fd) == 0 || Fail(fault))
                      && (!cut || ::ftruncate(fd, contents.size()) == 0 || Fail(fault));
    if (!done) {
        PutBack(fd, saved, written, oldSize);
        return false;
    }
    return (::fsync(fd) == 0 || Fail(fault)) && (file.Close() || Fail(fault));
}

} // namespace

FileFault FileFaultFromErrno(int error)
{
    if (error == 0)
        return FileFault::None;
    for (const ErrnoFault& entry : kErrnoFaults)
        if (entry.error == error)
            return entry.fault;
    return FileFault::Other;
}

QString FileFaultText(FileFault fault)
{
    for (const FaultText& entry : kFaultTexts)
        if (entry.fault == fault)
            return QString::fromUtf8(entry.text);
    return QString::fromUtf8("erro do sistema");
}

bool ReadFileStart(const QString& fileName, qint64 maxBytes, QByteArray& contents, FileFault& fault)
{
    fault = FileFault::None;
    Descriptor file(OpenPlainFile(Native(fileName), O_RDONLY, 0, fault));
    return file.get() >= 0 && ReadFromStart(file.get(), maxBytes, contents, fault);
}

bool ReadWholeFile(const QString& fileName, QByteArray& contents, FileFault& fault)
{
    return ReadFileStart(fileName, std::numeric_limits<qsizetype>::max(), contents, fault);
}

FileFault SaveRefusal(const QString& fileName)
{
    const QByteArray target = FinalTarget(Native(fileName));
    struct stat info {};
    if (::stat(target.constData(), &info) != 0)
        return errno == ENOENT ? FileFault::None : FileFaultFromErrno(errno);
    if (!S_ISREG(info.st_mode))
        return FileFault::NotAFile;
    if (MarkedReadOnly(info) || ::faccessat(AT_FDCWD, target.constData(), R_OK | W_OK, AT_EACCESS) != 0)
        return FileFault::AccessDenied;
    return FileFault::None;
}

bool SaveFile(const QString& fileName, const QByteArray& contents, OldTail tail, NewFileAccess access,
              FileFault& fault)
{
    fault = FileFault::None;
    const QByteArray target = FinalTarget(Native(fileName));
    struct stat old {};
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return Fail(fault);
        return WriteNewCopy(target, contents, nullptr, NewFileMode(access), fault);
    }
    // Reading and writing: the bytes about to be overwritten are read first.
    Descriptor file(OpenPlainFile(target, O_RDWR, 0, fault));
    if (file.get() < 0 || !Stat(file.get(), old, fault))
        return false;
    if (MarkedReadOnly(old)) {
        fault = FileFault::AccessDenied;
        return false;
    }
    // A new copy where it keeps everything the file has; where it cannot
    // be made (a folder this user may not write, a group he is not in, a
    // full disk), the file itself is written.
    const bool keepsTail = tail == OldTail::Keep && old.st_size > contents.size();
    FileFault copyFault = FileFault::None;
    if (!keepsTail && old.st_nlink == 1 && !HasExtendedAttributes(file.get())
        && WriteNewCopy(target, contents, &old, old.st_mode & 07777, copyFault))
        return true;
    return WriteInPlace(file, contents, tail, old.st_size, fault);
}

bool AppendToFile(const QString& fileName, const QByteArray& bytes, NewFileAccess access, FileFault& fault)
{
    fault = FileFault::None;
    Descriptor file(OpenPlainFile(Native(fileName), O_WRONLY | O_APPEND | O_CREAT, NewFileMode(access), fault));
    if (file.get() < 0)
        return false;
    qint64 written = 0;
    return WriteAt(file.get(), bytes, true, written, fault) && (file.Close() || Fail(fault));
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(Native(a).constData(), &first) == 0 && ::stat(Native(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
