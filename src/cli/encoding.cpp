// SPDX-License-Identifier: MIT
#include "cli/encoding.h"

#include "cli/cellbytes.h"
#include "cli/messages.h"
#include "cli/names.h"

#include "cli/usage.h"

#if __has_include(<iconv.h>)
#include <iconv.h>
#define VARNHOLT_HAS_ICONV 1
#else
#define VARNHOLT_HAS_ICONV 0 // MinGW: GB18030 files are refused
#endif

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace varnholt::cli {

namespace {

std::string lowered(std::string_view text)
{
    std::string s(text);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

Encoding encodingNamed(std::string_view name)
{
    const std::string n = lowered(name);
    if (n == "utf-8" || n == "utf8")
        return Encoding::Utf8;
    if (n == "gb18030" || n == "gbk" || n == "gb2312" || n == "cp936")
        return Encoding::Gb18030;
    throw refusedName("--encoding", name, plainEntries({ "utf-8", "gb18030", "gbk", "gb2312" }));
}

std::size_t invalidUtf8At(std::string_view text)
{
    std::size_t k = 0;
    while (k < text.size()) {
        if (k + 8 <= text.size() && (wordAt(text.data() + k) & kHighs) == 0) {
            k += 8; // eight ASCII bytes
            continue;
        }
        const auto b = static_cast<unsigned char>(text[k]);
        if (b < 0x80) {
            ++k;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07u;
        } else {
            return k;
        }
        if (k + extra >= text.size())
            return k;
        for (std::size_t j = 1; j <= extra; ++j) {
            const auto t = static_cast<unsigned char>(text[k + j]);
            if ((t & 0xC0u) != 0x80u)
                return k;
            c = (c << 6) | (t & 0x3Fu);
        }
        const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return k;
        k += extra + 1;
    }
    return std::string_view::npos;
}

CellDecoder::CellDecoder(Encoding encoding) : m_encoding(encoding)
{
    if (encoding == Encoding::Utf8)
        return;
#if VARNHOLT_HAS_ICONV
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw UsageError("--encoding",
                         std::string(tr("GB18030 cannot be converted: ")) + std::strerror(errno));
    m_iconv = cd;
#else
    throw UsageError("--encoding", tr("GB18030 cannot be converted in this build (no iconv)"));
#endif
}

CellDecoder::~CellDecoder()
{
#if VARNHOLT_HAS_ICONV
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
#endif
}

const char *CellDecoder::name() const
{
    return m_encoding == Encoding::Utf8 ? "UTF-8" : "GB18030";
}

bool CellDecoder::decode(std::string_view cell, std::string &out, std::size_t &badByte)
{
    std::size_t ascii = 0;
    while (ascii < cell.size() && static_cast<unsigned char>(cell[ascii]) < 0x80)
        ++ascii;
    if (m_encoding == Encoding::Utf8 || ascii == cell.size()) {
        const std::size_t bad = m_encoding == Encoding::Utf8 ? invalidUtf8At(cell.substr(ascii))
                                                             : std::string_view::npos;
        if (bad != std::string_view::npos) {
            badByte = ascii + bad;
            out.append(cell.substr(0, badByte));
            return false;
        }
        out.append(cell);
        return true;
    }
#if VARNHOLT_HAS_ICONV
    auto cd = static_cast<iconv_t>(m_iconv);
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // a fresh shift state for every cell
    out.append(cell.substr(0, ascii));
    // A GB18030 character takes at most 4 bytes and becomes at most 4 of UTF-8.
    const std::size_t start = out.size();
    const std::size_t rest = cell.size() - ascii;
    out.resize(start + 2 * rest + 4);
    char *in = const_cast<char *>(cell.data() + ascii);
    std::size_t inLeft = rest;
    char *to = out.data() + start;
    std::size_t toLeft = out.size() - start;
    const std::size_t converted = iconv(cd, &in, &inLeft, &to, &toLeft);
    out.resize(static_cast<std::size_t>(to - out.data()));
    if (converted == static_cast<std::size_t>(-1)) {
        badByte = static_cast<std::size_t>(in - cell.data());
        return false;
    }
    return true;
#else
    badByte = ascii;
    return false;
#endif
}

} // namespace varnholt::cli
