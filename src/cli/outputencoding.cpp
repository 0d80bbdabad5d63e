// SPDX-License-Identifier: MIT
#include "cli/outputencoding.h"

#include "cli/messages.h"
#include "cli/usage.h"

#if __has_include(<iconv.h>)
#include <iconv.h>
#define VARNHOLT_HAS_ICONV 1
#else
#define VARNHOLT_HAS_ICONV 0 // MinGW: UTF-8 only
#endif
#if __has_include(<langinfo.h>)
#include <langinfo.h>
#define VARNHOLT_HAS_LANGINFO 1
#else
#define VARNHOLT_HAS_LANGINFO 0
#endif

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace varnholt::cli {

namespace {

constexpr std::size_t kChunk = 16 * 1024; // UTF-8 bytes converted at a time

std::string folded(std::string_view text)
{
    std::string s;
    for (const char c : text)
        if (c != '-' && c != '_')
            s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

// The iconv name of a GB codeset as a locale or an option names it, or empty.
std::string gbCodeset(std::string_view name)
{
    const std::string n = folded(name);
    if (n == "gb18030")
        return "GB18030";
    if (n == "gbk" || n == "cp936")
        return "GBK";
    if (n == "gb2312" || n == "euccn")
        return "GB2312";
    return {};
}

} // namespace

std::string outputEncodingNamed(const std::string &option, std::string_view name)
{
    const std::string n = folded(name);
    if (n == "utf8")
        return "UTF-8";
    std::string codeset = gbCodeset(name);
    if (codeset.empty())
        throw UsageError(option, trf("'%s' is not one of utf-8, gb18030, gbk, gb2312", { name }));
#if !VARNHOLT_HAS_ICONV
    throw UsageError(option, trf("%s cannot be written in this build (no iconv)", { codeset }));
#endif
    return codeset;
}

std::string chineseLocaleCodeset()
{
#if VARNHOLT_HAS_LANGINFO
    // The environment's character locale, when it is installed.
    const char *ctype = std::setlocale(LC_CTYPE, "");
    if (ctype)
        return gbCodeset(nl_langinfo(CODESET));
#endif
    // The locale could not be set (not generated on this system): its name still says what
    // the terminal shows.
    for (const char *variable : { "LC_ALL", "LC_CTYPE", "LANG" }) {
        const char *value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string_view name = value;
        name = name.substr(0, name.find('@'));
        const std::size_t dot = name.find('.');
        if (dot != std::string_view::npos)
            return gbCodeset(name.substr(dot + 1));
        return name == "zh_CN" || name == "zh_SG" ? "GB2312" : "";
    }
    return {};
}

std::string characterName(std::string_view text, std::size_t pos)
{
    static const char kHex[] = "0123456789ABCDEF";
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead >= 0x80 && (lead < 0xC0 || pos + length > text.size())) {
        std::string byte = std::string(tr("the byte ")) + "0x";
        byte += kHex[lead >> 4];
        byte += kHex[lead & 0xF];
        return byte;
    }
    char32_t c = length == 4 ? lead & 0x07u
        : length == 3        ? lead & 0x0Fu
        : length == 2        ? lead & 0x1Fu
                             : lead;
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3Fu);
    std::string code;
    for (char32_t rest = c; rest > 0 || code.size() < 4; rest >>= 4)
        code.insert(code.begin(), kHex[rest & 0xF]);
    std::string name = "'";
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))
        name.append(text.substr(pos, length));
    return name + "' (U+" + code + ")";
}

EncodedOutput::EncodedOutput(std::ostream &target, std::string encoding, bool byteOrderMark,
                             bool strict)
    : m_target(target), m_encoding(std::move(encoding)), m_byteOrderMark(byteOrderMark),
      m_strict(strict)
{
#if VARNHOLT_HAS_ICONV
    if (m_encoding != "UTF-8") {
        iconv_t cd = iconv_open(m_encoding.c_str(), "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw UsageError("--output-encoding",
                             trf("%s cannot be written: %s", { m_encoding, std::strerror(errno) }));
        m_iconv = cd;
    }
#endif
}

EncodedOutput::~EncodedOutput()
{
#if VARNHOLT_HAS_ICONV
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
#endif
}

std::streambuf::int_type EncodedOutput::overflow(int_type c)
{
    if (!m_failed.empty())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    m_pending += traits_type::to_char_type(c);
    if (m_pending.size() >= kChunk && !convert(false))
        return traits_type::eof();
    return c;
}

std::streamsize EncodedOutput::xsputn(const char *data, std::streamsize size)
{
    if (!m_failed.empty())
        return 0;
    m_pending.append(data, static_cast<std::size_t>(size));
    if (m_pending.size() >= kChunk && !convert(false))
        return 0;
    return size;
}

int EncodedOutput::sync()
{
    if (!convert(false))
        return -1;
    m_target.flush();
    return m_target.bad() ? -1 : 0;
}

void EncodedOutput::finish()
{
    convert(true);
    m_target.flush();
}

bool EncodedOutput::convert(bool last)
{
    if (!m_failed.empty())
        return false;
    if (!m_started && (m_byteOrderMark || !m_pending.empty())) {
        m_started = true;
        if (m_byteOrderMark)
            m_target.write("\xEF\xBB\xBF", 3);
    }
    if (!m_iconv) {
        m_target.write(m_pending.data(), static_cast<std::streamsize>(m_pending.size()));
        m_pending.clear();
        return true;
    }
#if VARNHOLT_HAS_ICONV
    auto cd = static_cast<iconv_t>(m_iconv);
    std::size_t done = 0; // bytes of m_pending converted or skipped
    while (done < m_pending.size()) {
        m_converted.resize(2 * (m_pending.size() - done) + 16);
        char *in = m_pending.data() + done;
        std::size_t inLeft = m_pending.size() - done;
        char *out = m_converted.data();
        std::size_t outLeft = m_converted.size();
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        m_target.write(m_converted.data(), static_cast<std::streamsize>(out - m_converted.data()));
        done = static_cast<std::size_t>(in - m_pending.data());
        if (error == 0 || error == E2BIG)
            continue;
        if (error == EINVAL && !last)
            break; // a character cut by the end of the chunk: kept for the next
        if (m_strict || error == EINVAL) {
            m_failed = characterName(m_pending, done);
            m_pending.clear();
            return false;
        }
        // A message: the character written as its code, which every encoding has.
        std::string code = characterName(m_pending, done);
        const std::size_t at = code.find("U+");
        code = at == std::string::npos ? "<" + code.substr(code.find("0x")) + ">"
                                       : "<" + code.substr(at, code.size() - at - 1) + ">";
        m_target.write(code.data(), static_cast<std::streamsize>(code.size()));
        const auto lead = static_cast<unsigned char>(m_pending[done]);
        done += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    m_pending.erase(0, std::min(done, m_pending.size()));
    if (last && !m_pending.empty()) {
        m_failed = characterName(m_pending, 0);
        m_pending.clear();
        return false;
    }
    return true;
#else
    (void)last;
    return true;
#endif
}

} // namespace varnholt::cli
