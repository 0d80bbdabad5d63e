// SPDX-License-Identifier: MIT
#include "cli/terminalsafe.h"

namespace varnholt::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::size_t kDrainAt = 16 * 1024;

void appendEscape(std::string &out, const char *prefix, unsigned char c)
{
    out += prefix;
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

} // namespace

ControlEscapingOutput::~ControlEscapingOutput()
{
    finish();
}

void ControlEscapingOutput::put(unsigned char c)
{
    if (m_afterC2) {
        m_afterC2 = false;
        if (c >= 0x80 && c <= 0x9F) {
            appendEscape(m_pending, "\\u00", c);
            return;
        }
        m_pending += '\xC2';
    }
    if (m_afterCarriageReturn) {
        m_afterCarriageReturn = false;
        if (c == '\n') {
            m_pending += "\r\n";
            return;
        }
        appendEscape(m_pending, "\\x", '\r');
    }
    if (c == 0xC2 && m_utf8)
        m_afterC2 = true;
    else if (c == '\r')
        m_afterCarriageReturn = true;
    else if (c == '\n')
        m_pending += '\n';
    else if (c == 0)
        m_pending += "\\0";
    else if (c < 0x20 || c == 0x7F)
        appendEscape(m_pending, "\\x", c);
    else
        m_pending += static_cast<char>(c);
}

bool ControlEscapingOutput::drain()
{
    if (!m_failed && !m_pending.empty()) {
        const auto size = static_cast<std::streamsize>(m_pending.size());
        m_failed = m_target.sputn(m_pending.data(), size) != size;
    }
    m_pending.clear();
    return !m_failed;
}

ControlEscapingOutput::int_type ControlEscapingOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    put(static_cast<unsigned char>(traits_type::to_char_type(c)));
    if (m_pending.size() >= kDrainAt && !drain())
        return traits_type::eof();
    return c;
}

std::streamsize ControlEscapingOutput::xsputn(const char *data, std::streamsize size)
{
    for (std::streamsize k = 0; k < size; ++k)
        put(static_cast<unsigned char>(data[k]));
    if (m_pending.size() >= kDrainAt && !drain())
        return 0;
    return size;
}

int ControlEscapingOutput::sync()
{
    return drain() && m_target.pubsync() == 0 ? 0 : -1;
}

bool ControlEscapingOutput::finish()
{
    if (m_afterC2)
        m_pending += '\xC2';
    if (m_afterCarriageReturn)
        appendEscape(m_pending, "\\x", '\r');
    m_afterC2 = m_afterCarriageReturn = false;
    return sync() == 0;
}

} // namespace varnholt::cli
