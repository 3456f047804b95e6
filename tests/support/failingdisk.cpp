#include "tests/support/failingdisk.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct State {
    bool on = false;
    FailingDisk::Fault fault = FailingDisk::WritesAfter;
    long long bytesLeft = 0;
    int written = -1; // the descriptor last written while on
    int failing = -1; // the descriptor whose writes fail
};

State state;

ssize_t SystemPwrite(int fd, const void* bytes, size_t count, off_t offset)
{
    return static_cast<ssize_t>(::syscall(SYS_pwrite64, fd, bytes, count, offset));
}

} // namespace

FailingDisk::FailingDisk(Fault fault, long long bytes)
{
    state = State{true, fault, bytes, -1, -1};
}

FailingDisk::~FailingDisk()
{
    state = State{};
}

// A positioned write: while on, the descriptor that runs out of bytes fails
// every write from then on, until it is closed.
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset)
{
    if (!state.on)
        return SystemPwrite(fd, bytes, count, offset);
    if (state.fault != FailingDisk::WritesAfter || (state.failing >= 0 && fd != state.failing)) {
        state.written = fd;
        return SystemPwrite(fd, bytes, count, offset);
    }
    state.failing = fd;
    if (state.bytesLeft <= 0) {
        errno = EIO;
        return -1;
    }
    const ssize_t done = SystemPwrite(fd, bytes, std::min<size_t>(count, static_cast<size_t>(state.bytesLeft)), offset);
    if (done > 0)
        state.bytesLeft -= done;
    return done;
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset)
{
    return pwrite(fd, bytes, count, offset);
}

// A close: the fault ends with the descriptor it struck, so that nothing
// the program or the test does afterwards (a message box, a check) meets it.
extern "C" int close(int fd)
{
    const long closed = ::syscall(SYS_close, fd);
    if (!state.on || closed != 0)
        return static_cast<int>(closed);
    if (state.fault == FailingDisk::WritesAfter && fd == state.failing)
        state.on = false;
    if (state.fault == FailingDisk::CloseAfterWrite && fd == state.written) {
        state.on = false;
        errno = EIO;
        return -1;
    }
    return 0;
}

// A sync: a folder's fails once while on.
extern "C" int fsync(int fd)
{
    struct stat info {};
    if (state.on && state.fault == FailingDisk::FolderSync && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        state.on = false;
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
