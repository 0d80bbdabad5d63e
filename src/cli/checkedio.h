// SPDX-License-Identifier: MIT
// Standard streams over file descriptors that check every read and write: a write that
// fails (a full disk, a closed or broken pipe) is kept, later output is dropped, and the
// caller learns of it when it finishes the stream; a read that fails throws, so that it is
// never taken for the end of the input.
#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>
#include <system_error>

namespace varnholt::cli {

// Output to a file descriptor, buffered. The first failing write is recorded (error()); from
// then on the buffer reports failure to its stream, so the stream turns bad and writes
// nothing more. finish() flushes and closes the descriptor and returns the first error.
class CheckedOutput : public std::streambuf {
public:
    explicit CheckedOutput(int fd) : m_fd(fd) { setp(m_buffer.data(), m_buffer.data() + kSize); }
    ~CheckedOutput() override;
    CheckedOutput(const CheckedOutput &) = delete;
    CheckedOutput &operator=(const CheckedOutput &) = delete;

    // Flushes what is buffered and closes the descriptor (once); the errno of the first write
    // or close that failed, or 0. Closing a descriptor that was never open is no error when
    // nothing was written to it (as coreutils treat a closed standard output).
    int finish();
    int error() const noexcept { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *data, std::streamsize size) override;
    int sync() override;

private:
    static constexpr std::size_t kSize = 64 * 1024;
    bool writeAll(const char *data, std::size_t size);
    bool drain();

    int m_fd;
    int m_error = 0;
    bool m_wrote = false;
    bool m_closed = false;
    std::array<char, kSize> m_buffer{};
};

// Input from a file descriptor. A failing read throws std::system_error with its errno (a
// directory gives "Is a directory", a closed descriptor "Bad file descriptor"); an input
// stream over it turns bad and, if asked to (exceptions(badbit)), passes the error on.
class CheckedInput : public std::streambuf {
public:
    // With `owned`, the descriptor is closed with the buffer.
    explicit CheckedInput(int fd, bool owned = false) : m_fd(fd), m_owned(owned)
    {
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
    }
    ~CheckedInput() override;
    CheckedInput(const CheckedInput &) = delete;
    CheckedInput &operator=(const CheckedInput &) = delete;

protected:
    int_type underflow() override;

private:
    static constexpr std::size_t kSize = 64 * 1024;
    int m_fd;
    bool m_owned;
    std::array<char, kSize> m_buffer{};
};

// "read error: Input/output error" for what a failing input threw.
std::string readErrorText(const std::system_error &error);

// "varnholt-calc: write error: No space left on device\n" for an output error's errno.
std::string writeErrorText(int error);

} // namespace varnholt::cli
