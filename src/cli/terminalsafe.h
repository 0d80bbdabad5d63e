// SPDX-License-Identifier: MIT
// Output to a terminal with no control character acting: a cell copied from the input could
// otherwise retitle the window or clear the screen with an escape sequence.
#pragma once

#include <streambuf>
#include <string>

namespace varnholt::cli {

// Passes everything written to it on to `target`, with every control character written out
// as escapeControls writes it ("\x1b", "\u009b", NUL as "\0") except the line ends, a line
// feed or a carriage return right before one. finish() (or the destructor) writes what is
// held back: a carriage return or the first byte of a C1 control, until the next byte tells.
class ControlEscapingOutput : public std::streambuf {
public:
    // `utf8`: the text is UTF-8, whose C1 controls (C2 80 to C2 9F) are written out too.
    explicit ControlEscapingOutput(std::streambuf &target, bool utf8 = true)
        : m_target(target), m_utf8(utf8)
    {
    }
    ~ControlEscapingOutput() override;
    ControlEscapingOutput(const ControlEscapingOutput &) = delete;
    ControlEscapingOutput &operator=(const ControlEscapingOutput &) = delete;

    // Writes what is held back and flushes the target; false when the target failed.
    bool finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *data, std::streamsize size) override;
    int sync() override;

private:
    void put(unsigned char c);
    bool drain();

    std::streambuf &m_target;
    std::string m_pending;
    bool m_afterCarriageReturn = false;
    bool m_afterC2 = false; // the lead byte of U+0080 to U+00BF
    bool m_failed = false;
    bool m_utf8 = true;
};

} // namespace varnholt::cli
