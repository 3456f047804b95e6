#pragma once
// Reading and writing whole files with the system's errors mapped to one
// small set, each with one Portuguese wording, so that the same fault reads
// the same wherever it happens.
//
// Only plain files are read or written: a folder, a FIFO or a device under
// the name is refused as "não é um arquivo" before anything waits on it.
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

// Reads up to maxBytes from the start of a plain file.
bool ReadFileStart(const QString& fileName, qint64 maxBytes, QByteArray& contents, FileFault& fault);
// Reads a plain file whole.
bool ReadWholeFile(const QString& fileName, QByteArray& contents, FileFault& fault);

// The fault a save onto the name would meet before writing anything: None
// when nothing is there yet, or when it is a plain file this user may read
// and write and that is not marked read-only (no write permission for
// anyone, which holds for root too). A symbolic link counts as the file it
// leads to.
FileFault SaveRefusal(const QString& fileName);

// Saves the contents as the file of that name; through a symbolic link, as
// the file the link leads to (made there when it does not exist yet).
// A file that exists keeps its owner, group, mode and hard links: a complete
// new copy takes its place only where the copy can be given all of them
// (the folder writable, no other hard link, nothing else attached to the
// file); otherwise the file is written in place, with the bytes about to be
// overwritten kept aside and put back if the write fails. Either way a
// failed save leaves the old contents whole, and nothing of the old file is
// read but the bytes the new contents cover. A new file gets the given
// access.
bool SaveFile(const QString& fileName, const QByteArray& contents, OldTail tail, NewFileAccess access,
              FileFault& fault);

// Adds the bytes at the end of a plain file, creating it with the given
// access.
bool AppendToFile(const QString& fileName, const QByteArray& bytes, NewFileAccess access, FileFault& fault);

// True when both names lead to one file (through links of either kind).
bool SameFile(const QString& a, const QString& b);
