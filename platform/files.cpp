#include "platform/files.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    int get() const { return fd_; }
    // Hands the descriptor over to the caller.
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now, reporting whether the last bytes reached the file.
    bool Close()
    {
        const int fd = Release();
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

bool Refuse(FileFault& fault, FileFault why)
{
    fault = why;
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

// A folder that nobody but its owner (and root) may write: nobody else can
// have put a link or a file in it.
bool KeptByItsOwner(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A descriptor opened without waiting, once it is known to be a plain file,
// waits as usual again.
int PlainFileOnly(Descriptor file, FileFault& fault)
{
    struct stat info {};
    if (file.get() < 0 || !Stat(file.get(), info, fault))
        return -1;
    if (!S_ISREG(info.st_mode)) {
        fault = FileFault::NotAFile;
        return -1;
    }
    const int status = ::fcntl(file.get(), F_GETFL);
    if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        Fail(fault);
        return -1;
    }
    return file.Release();
}

// Opens a name that must be a plain file, following links as the system
// does. A FIFO or a device is refused from its status before it is opened,
// and opened without waiting in case it took the name's place meanwhile.
int OpenPlainFile(const QByteArray& path, int flags, FileFault& fault)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        fault = FileFault::NotAFile;
        return -1;
    }
    Descriptor file(::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        Fail(fault);
        return -1;
    }
    return PlainFileOnly(std::move(file), fault);
}

// ---- Following a name by the program's own rule on links -----------------
//
// A write never lets the system follow a link for it: the system's own rule
// (links in a sticky folder) holds only where the machine turns it on, and a
// group folder has none. The name is walked one folder at a time instead,
// each folder held open, and each link met is checked before it is followed.

constexpr int kMostLinks = 40; // as the system's own limit

// A link is followed only where nobody else could have put it there: it is
// the user's own or root's, or its folder may be written by nobody but the
// folder's owner (and root).
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0 || KeptByItsOwner(folder);
}

// Where a name leads: the folder that holds its last name, and what is there.
struct Place {
    Descriptor folder; // held for its path only
    struct stat folderInfo {};
    QByteArray name;
    bool exists = false; // something that is not a link is under the name
    struct stat info {};
};

// What a link says, as it is written.
bool ReadLink(int link, QByteArray& target, FileFault& fault)
{
    for (qsizetype size = 256;; size *= 2) {
        target.resize(size);
        const ssize_t n = ::readlinkat(link, "", target.data(), static_cast<size_t>(size));
        if (n < 0)
            return Fail(fault);
        if (n < size) {
            target.truncate(n);
            return true;
        }
    }
}

// Puts the names of a path on the stack of names still to walk, its first
// name on top. A path that ends in "/" names a folder: its last name is ".".
void PushNames(const QByteArray& path, std::vector<QByteArray>& names)
{
    if (path.endsWith('/'))
        names.push_back(".");
    const QList<QByteArray> parts = path.split('/');
    for (auto part = parts.crbegin(); part != parts.crend(); ++part)
        if (!part->isEmpty())
            names.push_back(*part);
}

int OpenFolderPath(const char* path)
{
    return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Walks the name to its last name. A link met on the way, or at the end
// when `followLast`, is followed where it may be and refused where it may
// not; at the end with `followLast` false, a link is refused too.
bool Walk(const QByteArray& path, bool followLast, Place& place, FileFault& fault)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return Fail(fault);
    }
    std::vector<QByteArray> names;
    PushNames(path, names);
    Descriptor folder(OpenFolderPath(path.startsWith('/') ? "/" : "."));
    int links = 0;
    while (!names.empty()) {
        struct stat folderInfo {};
        if (folder.get() < 0)
            return Fail(fault);
        if (!Stat(folder.get(), folderInfo, fault))
            return false;
        const QByteArray name = names.back();
        names.pop_back();
        const bool last = names.empty();
        Descriptor next(::openat(folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0 && !(last && errno == ENOENT))
            return Fail(fault);
        struct stat info {};
        if (next.get() >= 0 && !Stat(next.get(), info, fault))
            return false;
        if (next.get() >= 0 && S_ISLNK(info.st_mode)) {
            if ((last && !followLast) || !MayFollow(info, folderInfo))
                return Refuse(fault, FileFault::AccessDenied);
            QByteArray target;
            if (++links > kMostLinks) {
                errno = ELOOP;
                return Fail(fault);
            }
            if (!ReadLink(next.get(), target, fault))
                return false;
            PushNames(target, names);
            if (target.startsWith('/'))
                folder = Descriptor(OpenFolderPath("/"));
            continue;
        }
        if (last) {
            place.exists = next.get() >= 0;
            place.info = info;
            place.name = name;
            place.folderInfo = folderInfo;
            place.folder = std::move(folder);
            return true;
        }
        if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return Fail(fault);
        }
        folder = std::move(next);
    }
    return Refuse(fault, FileFault::NotAFile); // the name is a folder: "/"
}

// Opens the plain file the walk found, without following a link that took
// its place since (refused as a link any other user may have made).
int OpenFound(const Place& place, int flags, FileFault& fault)
{
    if (!S_ISREG(place.info.st_mode)) {
        fault = FileFault::NotAFile;
        return -1;
    }
    Descriptor file(
        ::openat(place.folder.get(), place.name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ELOOP)
            fault = FileFault::AccessDenied;
        else
            Fail(fault);
        return -1;
    }
    return PlainFileOnly(std::move(file), fault);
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

// Writes all the contents and waits until they are on disk.
bool WriteAndSync(int fd, const QByteArray& contents, FileFault& fault)
{
    qint64 written = 0;
    return WriteAt(fd, contents, false, written, fault) && (::fsync(fd) == 0 || Fail(fault));
}

// Extended attributes (an access list, a label) would not pass to a copy.
bool HasExtendedAttributes(int fd)
{
    return ::flistxattr(fd, nullptr, 0) > 0;
}

// A new file takes its folder's default access list. A copy that replaces
// a file without one may keep none either, or the save would let in whom the
// folder names; true when nothing is attached to the copy any more.
bool WithoutInheritedEntries(int fd)
{
    if (::fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA && errno != EOPNOTSUPP)
        return false;
    return !HasExtendedAttributes(fd);
}

// A name beside the file that nobody uses, for the moment a copy needs one.
QByteArray PassingName(const QByteArray& beside)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = beside + '.';
    for (int i = 0; i < 8; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) - 1)];
    return name;
}

// A new file in a folder, without a name until it is complete, so that a
// save stopped halfway (a crash, a kill, a power cut) leaves no second copy
// behind. Where the file system makes no nameless file, it has a passing
// name beside the file's, removed on every failure.
class NewFile {
public:
    explicit NewFile(int folder) : folder_(folder) {}
    ~NewFile()
    {
        if (!passingName_.isEmpty())
            ::unlinkat(folder_, passingName_.constData(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool Make(const QByteArray& beside, mode_t mode, FileFault& fault)
    {
        file_.Reset(::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (file_.get() >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Fail(fault);
        return TakePassingName(beside, fault, [&](const QByteArray& name) {
            file_.Reset(::openat(folder_, name.constData(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode));
            return file_.get() >= 0;
        });
    }

    int get() const { return file_.get(); }

    // Gives the complete file its name: in place of the file there
    // (`replace`), or only where nothing is under the name.
    bool Name(const QByteArray& name, bool replace, FileFault& fault)
    {
        if (passingName_.isEmpty() && !replace)
            return LinkNameless(name) || Fail(fault);
        if (passingName_.isEmpty()
            && !TakePassingName(name, fault, [&](const QByteArray& passing) { return LinkNameless(passing); }))
            return false;
        if (::renameat(folder_, passingName_.constData(), folder_, name.constData()) != 0)
            return Fail(fault);
        passingName_.clear();
        return true;
    }

    // Closes the named file, reporting whether the system took the last of it.
    bool Close() { return file_.Close(); }

private:
    // Tries passing names until `make` could make one that was free (false
    // with errno when it could not).
    template <typename Make>
    bool TakePassingName(const QByteArray& beside, FileFault& fault, Make make)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = PassingName(beside);
            if (make(name)) {
                passingName_ = name;
                return true;
            }
            if (errno != EEXIST)
                return Fail(fault);
        }
        return Fail(fault);
    }

    // Links the nameless file under the name, which must still be free.
    bool LinkNameless(const QByteArray& name) const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_.get());
        if (::linkat(AT_FDCWD, self.constData(), folder_, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        // Without /proc, only root may link a descriptor itself.
        return errno == ENOENT && ::linkat(file_.get(), "", folder_, name.constData(), AT_EMPTY_PATH) == 0;
    }

    int folder_;
    Descriptor file_;
    QByteArray passingName_;
};

// Syncs the folder, so that a new name in it survives a power cut.
bool SyncFolder(const Descriptor& folder, FileFault& fault)
{
    return folder.get() < 0 || ::fsync(folder.get()) == 0 || Fail(fault);
}

Descriptor FolderToSync(const Place& place)
{
    return Descriptor(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Once the new contents are the file's, a failure can no longer give the
// old ones back: the file may hold the new contents unconfirmed.
bool NotConfirmed(FileFault& fault, FileLeft& left)
{
    left = FileLeft::MayBeDamaged;
    return Fail(fault);
}

// A file where nothing was: complete before it has its name, which it takes
// only if nothing took it meanwhile. A file of the owner's alone is so
// whatever the umask; for everyone, the system applies the umask (or the
// folder's default access list) as it makes the file.
bool WriteNewFile(const Place& place, const QByteArray& contents, NewFileAccess access, FileFault& fault,
                  FileLeft& left)
{
    const bool ownerOnly = access == NewFileAccess::OwnerOnly;
    const mode_t mode = ownerOnly ? S_IRUSR | S_IWUSR : 0666;
    NewFile file(place.folder.get());
    if (!file.Make(place.name, mode, fault))
        return false;
    if (ownerOnly && ::fchmod(file.get(), mode) != 0)
        return Fail(fault);
    if (!WriteAndSync(file.get(), contents, fault))
        return false;
    const Descriptor folder = FolderToSync(place); // none where the folder may not be read
    if (!file.Name(place.name, false, fault))
        return false;
    if (!SyncFolder(folder, fault) || !file.Close())
        return NotConfirmed(fault, left);
    return true;
}

enum class Route { Done, Untaken, Failed };

// A complete new copy beside the file takes its place once every byte is on
// disk. It has the old file's owner, group and mode and nothing attached,
// or it is not used: an owner may give a file only the groups he belongs
// to, and a folder's default access list would let in whom the old file did
// not. The copy is its owner's alone until it has its final mode.
Route ReplaceWithCopy(const Place& place, const QByteArray& contents, const struct stat& old, FileFault& fault,
                      FileLeft& left)
{
    const Descriptor folder = FolderToSync(place);
    if (folder.get() < 0)
        return Route::Untaken;
    NewFile copy(place.folder.get());
    FileFault untaken = FileFault::None;
    if (!copy.Make(place.name, S_IRUSR | S_IWUSR, untaken) || !WithoutInheritedEntries(copy.get())
        || ::fchown(copy.get(), old.st_uid, old.st_gid) != 0 || ::fchmod(copy.get(), old.st_mode & 07777) != 0
        || !WriteAndSync(copy.get(), contents, untaken) || !copy.Name(place.name, true, untaken))
        return Route::Untaken;
    if (!SyncFolder(folder, fault) || !copy.Close()) {
        NotConfirmed(fault, left);
        return Route::Failed;
    }
    return Route::Done;
}

// After a failed write in place: the overwritten bytes go back and the
// file its old length, so that the old contents are whole again; false when
// that could not be done.
bool PutBack(int fd, const QByteArray& saved, qint64 overwritten, qint64 oldSize)
{
    qint64 written = 0;
    FileFault ignored;
    const bool back = WriteAt(fd, saved.left(std::min<qint64>(overwritten, saved.size())), false, written, ignored);
    struct stat now {};
    const bool length = ::fstat(fd, &now) == 0 && (now.st_size <= oldSize || ::ftruncate(fd, oldSize) == 0);
    return back && length && ::fsync(fd) == 0;
}

// Writes the contents over the start of the open file. Only the bytes the
// contents cover are read and kept aside, whatever the file's length.
bool WriteInPlace(Descriptor& file, const QByteArray& contents, OldTail tail, qint64 oldSize, FileFault& fault,
                  FileLeft& left)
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
        if (!PutBack(fd, saved, written, oldSize))
            left = FileLeft::MayBeDamaged;
        return false;
    }
    // The old tail is gone once the file was cut: from here on the file
    // holds the new contents, confirmed or not.
    if (::fsync(fd) != 0 || !file.Close())
        return NotConfirmed(fault, left);
    return true;
}

// A new file for appending, where nothing was under the name a moment ago
// and nothing took it since.
int CreateToAppend(const Place& place, NewFileAccess access, FileFault& fault)
{
    const bool ownerOnly = access == NewFileAccess::OwnerOnly;
    const mode_t mode = ownerOnly ? S_IRUSR | S_IWUSR : 0666;
    Descriptor file(::openat(place.folder.get(), place.name.constData(),
                             O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    if (file.get() < 0 || (ownerOnly && ::fchmod(file.get(), mode) != 0)) {
        Fail(fault);
        return -1;
    }
    return file.Release();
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
    Descriptor file(OpenPlainFile(Native(fileName), O_RDONLY, fault));
    return file.get() >= 0 && ReadFromStart(file.get(), maxBytes, contents, fault);
}

bool ReadWholeFile(const QString& fileName, qint64 mostBytes, QByteArray& contents, FileFault& fault)
{
    QByteArray read;
    if (!ReadFileStart(fileName, std::min(mostBytes, std::numeric_limits<qint64>::max() - 1) + 1, read, fault))
        return false;
    if (read.size() > mostBytes)
        return Refuse(fault, FileFault::TooLarge);
    contents = read;
    return true;
}

bool NothingUnderName(const QString& fileName)
{
    struct stat info {};
    return ::lstat(Native(fileName).constData(), &info) != 0 && errno == ENOENT;
}

FileFault SaveRefusal(const QString& fileName)
{
    Place place;
    FileFault fault = FileFault::None;
    if (!Walk(Native(fileName), true, place, fault))
        return fault;
    if (!place.exists)
        return FileFault::None;
    if (!S_ISREG(place.info.st_mode))
        return FileFault::NotAFile;
    if (MarkedReadOnly(place.info)
        || ::faccessat(place.folder.get(), place.name.constData(), R_OK | W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return FileFault::AccessDenied;
    return FileFault::None;
}

bool SaveFile(const QString& fileName, const QByteArray& contents, OldTail tail, NewFileAccess access,
              FileFault& fault, FileLeft* left)
{
    fault = FileFault::None;
    FileLeft ignored = FileLeft::Unchanged;
    FileLeft& leftBehind = left ? *left : ignored;
    leftBehind = FileLeft::Unchanged;
    Place place;
    if (!Walk(Native(fileName), true, place, fault))
        return false;
    if (!place.exists)
        return WriteNewFile(place, contents, access, fault, leftBehind);
    // Reading and writing: the bytes about to be overwritten are read first.
    Descriptor file(OpenFound(place, O_RDWR, fault));
    struct stat old {};
    if (file.get() < 0 || !Stat(file.get(), old, fault))
        return false;
    if (MarkedReadOnly(old))
        return Refuse(fault, FileFault::AccessDenied);
    // A new copy where it keeps everything the file has; where it cannot
    // be made (a folder this user may not write, or one others may, a group
    // he is not in, a full disk), the file itself is written.
    const bool keepsTail = tail == OldTail::Keep && old.st_size > contents.size();
    if (!keepsTail && old.st_nlink == 1 && KeptByItsOwner(place.folderInfo) && !HasExtendedAttributes(file.get())) {
        const Route copy = ReplaceWithCopy(place, contents, old, fault, leftBehind);
        if (copy != Route::Untaken)
            return copy == Route::Done;
    }
    return WriteInPlace(file, contents, tail, old.st_size, fault, leftBehind);
}

bool AppendToFile(const QString& fileName, const QByteArray& bytes, NewFileAccess access, FileFault& fault)
{
    fault = FileFault::None;
    Place place;
    if (!Walk(Native(fileName), false, place, fault))
        return false;
    Descriptor file(place.exists ? OpenFound(place, O_WRONLY | O_APPEND, fault) : CreateToAppend(place, access, fault));
    struct stat info {};
    if (file.get() < 0 || !Stat(file.get(), info, fault))
        return false;
    if (info.st_uid != ::geteuid() || MarkedReadOnly(info))
        return Refuse(fault, FileFault::AccessDenied);
    qint64 written = 0;
    return WriteAt(file.get(), bytes, true, written, fault) && (file.Close() || Fail(fault));
}

bool UsersOwnFolder(const QString& path, bool create)
{
    const QByteArray native = Native(path);
    if (create)
        ::mkdir(native.constData(), S_IRWXU); // an error shows in the check
    const Descriptor folder(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    return folder.get() >= 0 && ::fstat(folder.get(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 07777) == S_IRWXU;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(Native(a).constData(), &first) == 0 && ::stat(Native(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
