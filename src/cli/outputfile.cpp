// SPDX-License-Identifier: MIT
#include "cli/outputfile.h"

#include "cli/messages.h"
#include "cli/usage.h"

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>

namespace varnholt::cli {

namespace {

// The temporary file that a signal must remove, for the handler: a fixed buffer (nothing is
// allocated in a handler), set while the file exists.
char g_tempPath[4096];
std::atomic<bool> g_tempSet{ false };

constexpr int kCleanupSignals[] = {
    SIGINT,
    SIGTERM,
#ifndef _WIN32
    SIGHUP,
#endif
};

extern "C" void removeTempAndDie(int signal)
{
    if (g_tempSet.load())
#ifdef _WIN32
        std::remove(g_tempPath);
#else
        ::unlink(g_tempPath); // async-signal-safe
#endif
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The handlers in place while a temporary file exists; the ones before are put back after.
class SignalCleanup {
public:
    explicit SignalCleanup(const std::string &temp)
    {
        if (temp.size() >= sizeof g_tempPath)
            return; // no path this long gets here: mkstemp's name fitted PATH_MAX
        std::memcpy(g_tempPath, temp.c_str(), temp.size() + 1);
        g_tempSet.store(true);
        for (std::size_t k = 0; k < std::size(kCleanupSignals); ++k) {
#ifdef _WIN32
            m_before[k] = std::signal(kCleanupSignals[k], &removeTempAndDie);
#else
            struct sigaction action { };
            action.sa_handler = &removeTempAndDie;
            sigemptyset(&action.sa_mask);
            ::sigaction(kCleanupSignals[k], &action, &m_before[k]);
            // A signal ignored when the program started (nohup, a background job) stays so.
            if (m_before[k].sa_handler == SIG_IGN)
                ::sigaction(kCleanupSignals[k], &m_before[k], nullptr);
#endif
        }
        m_installed = true;
    }
    ~SignalCleanup()
    {
        if (!m_installed)
            return;
        for (std::size_t k = 0; k < std::size(kCleanupSignals); ++k)
#ifdef _WIN32
            std::signal(kCleanupSignals[k], m_before[k]);
#else
            ::sigaction(kCleanupSignals[k], &m_before[k], nullptr);
#endif
        g_tempSet.store(false);
    }
    SignalCleanup(const SignalCleanup &) = delete;
    SignalCleanup &operator=(const SignalCleanup &) = delete;

private:
#ifdef _WIN32
    void (*m_before[std::size(kCleanupSignals)])(int) = {};
#else
    struct sigaction m_before[std::size(kCleanupSignals)] = {};
#endif
    bool m_installed = false;
};

std::unique_ptr<SignalCleanup> g_cleanup;

UsageError outputError(const std::string &path, int error)
{
    return UsageError("--output", path + ": " + std::strerror(error));
}

// What stands at `path`, its links followed: not there, a regular file, or anything else
// (written directly).
enum class Target { Missing, Regular, Special, Directory };

Target targetAt(const std::string &path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return Target::Missing;
    if (S_ISDIR(st.st_mode))
        return Target::Directory;
    return S_ISREG(st.st_mode) ? Target::Regular : Target::Special;
}

int flushToDisk(int fd)
{
#ifdef _WIN32
    return ::_commit(fd) == 0 ? 0 : errno;
#else
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // A file system without fsync (EINVAL) has nothing more to write.
        return errno == EINVAL || errno == EROFS ? 0 : errno;
    }
    return 0;
#endif
}

} // namespace

std::string followLinks(const std::string &path)
{
#ifdef _WIN32
    return path;
#else
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t got = ::readlink(current.c_str(), target.data(), target.size());
        if (got < 0)
            return current;
        target.resize(static_cast<std::size_t>(got));
        if (target.empty() || target[0] != '/') {
            const std::size_t slash = current.rfind('/');
            target = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1))
                + target;
        }
        current = target;
    }
    throw outputError(path, ELOOP);
#endif
}

OutputFile::OutputFile(const std::string &path) : m_path(path)
{
    // What the path leads to, as opening it would find it (the links of /dev/stdout and
    // /proc/self/fd included, whose targets are no paths).
    const Target target = targetAt(path);
    if (target == Target::Directory)
        throw outputError(path, EISDIR);
    if (target == Target::Special) {
        // A FIFO, a device, a terminal: written as they are, never replaced.
#ifdef _WIN32
        m_fd = ::open(path.c_str(), O_WRONLY | O_BINARY);
#else
        m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
#endif
        if (m_fd < 0)
            throw outputError(path, errno);
    } else {
        m_path = followLinks(path);
        std::string pattern = m_path + ".XXXXXX";
        m_fd = ::mkstemp(pattern.data());
        if (m_fd < 0)
            throw outputError(path, errno);
        m_temp = pattern;
        g_cleanup = std::make_unique<SignalCleanup>(m_temp);
#ifndef _WIN32
        // The permissions of a new file (or of the file replaced), not mkstemp's 0600.
        struct stat existing { };
        mode_t mode = 0;
        if (::stat(m_path.c_str(), &existing) == 0) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(m_fd, mode);
#else
        _setmode(m_fd, _O_BINARY); // bytes as they are, no LF turned into CRLF
#endif
    }
    m_buffer = std::make_unique<CheckedOutput>(m_fd);
    m_stream.rdbuf(m_buffer.get());
}

OutputFile::~OutputFile()
{
    m_buffer->finish(); // closed before it is removed (Windows removes no open file)
    if (!m_temp.empty()) {
        std::remove(m_temp.c_str());
        g_cleanup.reset();
    }
}

int OutputFile::commit()
{
    m_stream.flush();
    if (m_buffer->error() != 0)
        return m_buffer->finish();
    // Written to the disk before the rename: after a crash the file is the old one or the
    // whole new one, never an empty one under the new name.
    if (!m_temp.empty())
        if (const int error = flushToDisk(m_fd); error != 0) {
            m_buffer->finish();
            return error;
        }
    if (const int error = m_buffer->finish(); error != 0)
        return error;
    if (m_temp.empty())
        return 0;
#ifdef _WIN32
    std::remove(m_path.c_str()); // rename does not replace a file there
#endif
    if (std::rename(m_temp.c_str(), m_path.c_str()) != 0)
        throw outputError(m_path, errno);
    m_temp.clear();
    g_cleanup.reset();
    return 0;
}

} // namespace varnholt::cli
