// SPDX-License-Identifier: MIT
#include "cli/checkedio.h"

#include "cli/messages.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace varnholt::cli {

CheckedOutput::~CheckedOutput()
{
    finish();
}

bool CheckedOutput::writeAll(const char *data, std::size_t size)
{
    if (m_error != 0)
        return false;
    while (size > 0) {
        const ssize_t done = ::write(m_fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            m_error = done < 0 ? errno : EIO;
            return false;
        }
        m_wrote = true;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool CheckedOutput::drain()
{
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    setp(m_buffer.data(), m_buffer.data() + kSize);
    return pending == 0 || writeAll(m_buffer.data(), pending);
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize CheckedOutput::xsputn(const char *data, std::streamsize size)
{
    const auto room = static_cast<std::streamsize>(epptr() - pptr());
    if (size <= room) {
        std::memcpy(pptr(), data, static_cast<std::size_t>(size));
        pbump(static_cast<int>(size));
        return size;
    }
    if (!drain())
        return 0;
    if (size < static_cast<std::streamsize>(kSize)) {
        std::memcpy(pptr(), data, static_cast<std::size_t>(size));
        pbump(static_cast<int>(size));
        return size;
    }
    return writeAll(data, static_cast<std::size_t>(size)) ? size : 0;
}

int CheckedOutput::sync()
{
    return drain() ? 0 : -1;
}

int CheckedOutput::finish()
{
    if (m_closed)
        return m_error;
    drain();
    m_closed = true;
    if (::close(m_fd) != 0 && m_error == 0 && (errno != EBADF || m_wrote))
        m_error = errno;
    return m_error;
}

CheckedInput::~CheckedInput()
{
    if (m_owned)
        ::close(m_fd);
}

CheckedInput::int_type CheckedInput::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), kSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "read");
        if (got == 0)
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
        return traits_type::to_int_type(*gptr());
    }
}

std::string readErrorText(const std::system_error &error)
{
    const std::error_code code = error.code();
    const bool system
        = code.category() == std::generic_category() || code.category() == std::system_category();
    return tr("read error: ")
        + (system ? std::string(std::strerror(code.value())) : code.message());
}

std::string writeErrorText(int error)
{
    return std::string("varnholt-calc: ") + tr("write error: ") + std::strerror(error) + '\n';
}

} // namespace varnholt::cli
