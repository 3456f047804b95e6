#pragma once
// Reading and writing whole files with the system's errors mapped to one
// small set, each with one Portuguese wording, so that the same fault reads
// the same wherever it happens.
//
// Only plain files are read or written: a folder, a FIFO or a device under
// the name is refused as "não é um arquivo" before anything waits on it, and
// no file opened here becomes the program's terminal.
//
// A file may be in a folder that other users can write (a shared folder, the
// temporary folder). No link or file they put there turns a write against
// the user: a symbolic link is followed for a write only where nobody but
// the user could have made it, that is where the link is the user's own or
// root's, or where the folder that holds it may be written by nobody but its
// owner (and root); any other link is refused as "acesso negado" and nothing
// is written anywhere.
#include <QByteArray>
#include <QString>

enum class FileFault {
    None,
    AccessDenied, // no permission, read-only file, folder or medium
    NoSpace,      // the disk or the user's quota is full
    TooLarge,     // larger than the system lets this process write
    NotFound,     // no such file or folder
    NotAFile,     // a folder, a FIFO or a device under that name
    IoError,      // the medium failed
    Other,
};

// What the system's error number means here.
FileFault FileFaultFromErrno(int error);
// The wording shown to the user, e.g. "acesso negado".
QString FileFaultText(FileFault fault);

// Who may read and write a file that is created new.
enum class NewFileAccess {
    OwnerOnly, // mode 0600: files that hold passwords or what is typed
    Everyone,  // mode 0666 less the process's umask
};

// What a save does with the bytes an existing file holds past the new
// contents.
enum class OldTail {
    Cut,  // the file ends where the new contents end
    Keep, // the bytes after the new contents stay, and with them the length
};

// What a save that failed left on disk.
enum class FileLeft {
    Unchanged,    // the old contents whole, or no new file at all
    MayBeDamaged, // the old bytes could not be put back, or the new ones were
                  // written but the system did not confirm them
};

// Reads up to maxBytes from the start of a plain file. A symbolic link is
// followed as the system follows it.
bool ReadFileStart(const QString& fileName, qint64 maxBytes, QByteArray& contents, FileFault& fault);
// Reads a plain file whole when it holds no more than mostBytes; a longer
// one is refused as too large (TooLarge) after reading no more than that.
bool ReadWholeFile(const QString& fileName, qint64 mostBytes, QByteArray& contents, FileFault& fault);

// True when there is nothing at all under the name: no file, no link (not
// even one that leads nowhere), and every folder on the way is a folder.
bool NothingUnderName(const QString& fileName);

// The fault a save onto the name would meet before writing anything: None
// when nothing is there yet, or when it is a plain file this user may read
// and write and that is not marked read-only (no write permission for
// anyone, which holds for root too). A symbolic link counts as the file it
// leads to where it may be followed; one that may not is AccessDenied.
FileFault SaveRefusal(const QString& fileName);

// Saves the contents as the file of that name; through a symbolic link that
// may be followed, as the file the link leads to (made there when it does
// not exist yet). The bytes go to the file that was checked: it is opened
// without following anything more, and written from its descriptor.
// A file that exists keeps its owner, group, mode, access list and hard
// links: a complete new copy takes its place only where the copy can be
// given all of them and gives nobody an access the file did not have (a
// folder only its owner may write, no other hard link, nothing else
// attached to the file, the folder's default access list left off the
// copy); otherwise the file is written in place, with the bytes about to be
// overwritten kept aside and put back if the write fails. Either way a
// failed save leaves the old contents whole, or says in `left` that it could
// not; nothing of the old file is read but the bytes the new contents cover.
// A new copy or a new file has no name until every byte is on disk, and the
// folder is synced once it has one. A new file gets the given access.
bool SaveFile(const QString& fileName, const QByteArray& contents, OldTail tail, NewFileAccess access,
              FileFault& fault, FileLeft* left = nullptr);

// Adds the bytes at the end of the user's own plain file, reached without
// following a symbolic link at its name, and not marked read-only; where
// nothing is under the name, a new file is made with the given access (and
// only where nothing took the name meanwhile). A link, or a file of another
// user (who could read what is added), is refused as AccessDenied.
bool AppendToFile(const QString& fileName, const QByteArray& bytes, NewFileAccess access, FileFault& fault);

// True when the folder is this user's alone: a real folder (not a link),
// his own, mode 0700. When asked to, it is made so first if nothing is
// under the name.
bool UsersOwnFolder(const QString& path, bool create);

// True when both names lead to one file (through links of either kind).
bool SameFile(const QString& a, const QString& b);
