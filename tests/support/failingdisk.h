#pragma once
// A disk that fails where no real one fails on demand. The test program
// stands in for the system's positioned write, sync and close, which the
// program's own file layer (linked into the test) calls, so that a case can
// make a write fail part way, the close after a complete write, or the sync
// of a folder, and see what the program tells the user. Only the first file written while a
// FailingDisk lives meets the fault, and only until it is closed; every
// other call goes straight to the system.
//
//   FailingDisk disk(FailingDisk::WritesAfter, 100); // 100 bytes, then EIO
//   ... save ...
class FailingDisk {
public:
    enum Fault {
        WritesAfter,     // positioned writes: `bytes` more bytes pass, then every write of that file fails (EIO)
        CloseAfterWrite, // the close of the file last written fails (EIO), though it is closed
        FolderSync,      // the next sync of a folder fails (EIO)
    };

    explicit FailingDisk(Fault fault, long long bytes = 0);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
};
