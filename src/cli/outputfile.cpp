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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>

namespace varnholt::cli {

OutputFile::OutputFile(const std::string &path) : m_path(path)
{
    std::string pattern = path + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw UsageError("--output", path + ": " + std::strerror(errno));
    m_temp = pattern;
#ifndef _WIN32
    // The permissions of a new file (or of the file replaced), not mkstemp's 0600.
    struct stat existing { };
    mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
#else
    _setmode(fd, _O_BINARY); // bytes as they are, no LF turned into CRLF
#endif
    m_buffer = std::make_unique<CheckedOutput>(fd);
    m_stream.rdbuf(m_buffer.get());
}

OutputFile::~OutputFile()
{
    m_buffer->finish(); // closed before it is removed (Windows removes no open file)
    if (!m_temp.empty())
        std::remove(m_temp.c_str());
}

int OutputFile::commit()
{
    m_stream.flush();
    if (const int error = m_buffer->finish(); error != 0)
        return error;
#ifdef _WIN32
    std::remove(m_path.c_str()); // rename does not replace a file there
#endif
    if (std::rename(m_temp.c_str(), m_path.c_str()) != 0)
        throw UsageError("--output", m_path + ": " + std::strerror(errno));
    m_temp.clear();
    return 0;
}

} // namespace varnholt::cli
