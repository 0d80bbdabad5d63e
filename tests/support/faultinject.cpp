// SPDX-License-Identifier: MIT
// A fault injector for tests, loaded with LD_PRELOAD: it makes the program see a full disk,
// a read-only folder, a failing read or its own death in the middle of a write, without
// privileges or a special file system. It stays out of the way until VARNHOLT_FAULT is set
// (read on every call, so a test may arm and disarm it in its own process):
//
//   VARNHOLT_FAULT=enospc:N   writes succeed up to N bytes of each file, then fail with ENOSPC
//   VARNHOLT_FAULT=kill:N     the write that would pass N bytes kills the process (SIGKILL)
//                             after writing up to N
//   VARNHOLT_FAULT=eio:N      reads return the first N bytes of each file, then fail with EIO
//   VARNHOLT_FAULT=erofs      opening for writing or creating fails with EROFS
//   VARNHOLT_FAULT=fsync      flushing a file to the disk (fsync, fdatasync) fails with EIO
//
// The fault applies to the descriptors opened while it is armed on a path that contains
// VARNHOLT_FAULT_PATH, and to the descriptor numbered VARNHOLT_FAULT_FD (say 0 or 1).
#undef _FORTIFY_SOURCE

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

enum class Kind { None, NoSpace, Kill, ReadError, ReadOnly, SyncError };

struct Fault {
    Kind kind = Kind::None;
    long long bytes = 0;
};

Fault armed()
{
    const char *text = std::getenv("VARNHOLT_FAULT");
    Fault f;
    if (!text || !*text)
        return f;
    const char *colon = std::strchr(text, ':');
    const std::size_t length = colon ? static_cast<std::size_t>(colon - text) : std::strlen(text);
    auto is = [&](const char *name) {
        return std::strlen(name) == length && std::strncmp(text, name, length) == 0;
    };
    f.kind = is("enospc") ? Kind::NoSpace
        : is("kill")      ? Kind::Kill
        : is("eio")       ? Kind::ReadError
        : is("erofs")     ? Kind::ReadOnly
        : is("fsync")     ? Kind::SyncError
                          : Kind::None;
    f.bytes = colon ? std::atoll(colon + 1) : 0;
    return f;
}

constexpr int kMaxFd = 4096;
std::atomic<bool> g_marked[kMaxFd];
std::atomic<long long> g_written[kMaxFd]; // bytes of each descriptor so far
std::atomic<long long> g_read[kMaxFd];

bool targeted(int fd)
{
    if (fd < 0 || fd >= kMaxFd)
        return false;
    if (fd < kMaxFd && g_marked[fd].load())
        return true;
    const char *number = std::getenv("VARNHOLT_FAULT_FD");
    return number && *number && std::atoi(number) == fd;
}

bool pathMatches(const char *path)
{
    const char *part = std::getenv("VARNHOLT_FAULT_PATH");
    return path && part && *part && std::strstr(path, part) != nullptr;
}

bool writes(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0
        || (flags & O_TMPFILE) == O_TMPFILE;
}

template <typename F> F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Common part of the open calls: refuses a read-only path, marks a matching descriptor.
bool refuseOpen(const char *path, int flags)
{
    const Fault f = armed();
    if (f.kind == Kind::ReadOnly && writes(flags) && pathMatches(path)) {
        errno = EROFS;
        return true;
    }
    return false;
}

int marked(int fd, const char *path)
{
    if (fd >= 0 && fd < kMaxFd) {
        g_marked[fd].store(armed().kind != Kind::None && pathMatches(path));
        g_written[fd].store(0);
        g_read[fd].store(0);
    }
    return fd;
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
        ? static_cast<mode_t>(va_arg(args, int))
        : 0;
}

// How much of a write of `size` bytes may go through; -1 with errno set when none.
ssize_t allowedWrite(int fd, std::size_t size)
{
    if (!targeted(fd))
        return static_cast<ssize_t>(size);
    const Fault f = armed();
    if (f.kind != Kind::NoSpace && f.kind != Kind::Kill)
        return static_cast<ssize_t>(size);
    const long long room = f.bytes - g_written[fd].load();
    if (room >= static_cast<long long>(size))
        return static_cast<ssize_t>(size);
    if (room > 0)
        return static_cast<ssize_t>(room);
    if (f.kind == Kind::Kill)
        raise(SIGKILL);
    errno = ENOSPC;
    return -1;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (refuseOpen(path, flags))
        return -1;
    return marked(next<int (*)(const char *, int, ...)>("open")(path, flags, mode), path);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (refuseOpen(path, flags))
        return -1;
    return marked(next<int (*)(const char *, int, ...)>("open64")(path, flags, mode), path);
}

int openat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (refuseOpen(path, flags))
        return -1;
    return marked(next<int (*)(int, const char *, int, ...)>("openat")(dir, path, flags, mode),
                  path);
}

int openat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (refuseOpen(path, flags))
        return -1;
    return marked(next<int (*)(int, const char *, int, ...)>("openat64")(dir, path, flags, mode),
                  path);
}

int creat(const char *path, mode_t mode)
{
    return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int creat64(const char *path, mode_t mode)
{
    return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int close(int fd)
{
    if (fd >= 0 && fd < kMaxFd) {
        g_marked[fd].store(false);
        g_written[fd].store(0);
        g_read[fd].store(0);
    }
    return next<int (*)(int)>("close")(fd);
}

ssize_t write(int fd, const void *data, std::size_t size)
{
    const ssize_t allowed = allowedWrite(fd, size);
    if (allowed < 0)
        return -1;
    const ssize_t done = next<ssize_t (*)(int, const void *, std::size_t)>("write")(
        fd, data, static_cast<std::size_t>(allowed));
    if (done > 0 && targeted(fd))
        g_written[fd] += done;
    return done;
}

ssize_t pwrite64(int fd, const void *data, std::size_t size, off_t offset)
{
    const ssize_t allowed = allowedWrite(fd, size);
    if (allowed < 0)
        return -1;
    const ssize_t done = next<ssize_t (*)(int, const void *, std::size_t, off_t)>("pwrite64")(
        fd, data, static_cast<std::size_t>(allowed), offset);
    if (done > 0 && targeted(fd))
        g_written[fd] += done;
    return done;
}

ssize_t pwrite(int fd, const void *data, std::size_t size, off_t offset)
{
    return pwrite64(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec *parts, int count)
{
    std::size_t size = 0;
    for (int k = 0; k < count; ++k)
        size += parts[k].iov_len;
    if (allowedWrite(fd, size) != static_cast<ssize_t>(size)) {
        // a short or failing write of the first part only: simple and still honest
        return count > 0 ? write(fd, parts[0].iov_base, parts[0].iov_len) : 0;
    }
    const ssize_t done
        = next<ssize_t (*)(int, const struct iovec *, int)>("writev")(fd, parts, count);
    if (done > 0 && targeted(fd))
        g_written[fd] += done;
    return done;
}

int fsync(int fd)
{
    if (targeted(fd) && armed().kind == Kind::SyncError) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    if (targeted(fd) && armed().kind == Kind::SyncError) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fdatasync")(fd);
}

ssize_t read(int fd, void *data, std::size_t size)
{
    if (targeted(fd)) {
        const Fault f = armed();
        if (f.kind == Kind::ReadError) {
            const long long left = f.bytes - g_read[fd].load();
            if (left <= 0) {
                errno = EIO;
                return -1;
            }
            if (static_cast<long long>(size) > left)
                size = static_cast<std::size_t>(left);
        }
    }
    const ssize_t got = next<ssize_t (*)(int, void *, std::size_t)>("read")(fd, data, size);
    if (got > 0 && targeted(fd))
        g_read[fd] += got;
    return got;
}

} // extern "C"
