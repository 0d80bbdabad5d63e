// SPDX-License-Identifier: MIT
// Output in the encoding that its reader expects: UTF-8 with a byte-order mark for
// spreadsheet programs that take a CSV file without one for their own code page, GB18030
// (or GBK, GB2312) converted through iconv for a Chinese terminal or spreadsheet. Everything
// the program writes is UTF-8 until it passes through one of these.
#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace varnholt::cli {

// "utf-8", "gb18030", "gbk" or "gb2312" (any case) as iconv names it ("UTF-8", "GB18030",
// ...); throws UsageError naming `option` and the names it takes.
std::string outputEncodingNamed(const std::string &option, std::string_view name);

// The codeset of the user's locale when it is one of the GB family ("GB18030", "GBK",
// "GB2312"): the locale's own (nl_langinfo) when it could be set, else the codeset named by
// LC_ALL, LC_CTYPE or LANG ("zh_CN.GBK"; a bare "zh_CN" is GB2312, as in the C library's
// list of locales). Empty for any other codeset.
std::string chineseLocaleCodeset();

// A stream buffer that converts the UTF-8 written to it into `encoding` and passes it on to
// `target`. A character that the encoding lacks either stops the output (`strict`: nothing
// more is written, and failed() names the character) or, for messages, is written as
// "<U+00B2>". A byte-order mark, when asked for, comes before the first byte.
class EncodedOutput : public std::streambuf {
public:
    EncodedOutput(std::ostream &target, std::string encoding, bool byteOrderMark, bool strict);
    ~EncodedOutput() override;
    EncodedOutput(const EncodedOutput &) = delete;
    EncodedOutput &operator=(const EncodedOutput &) = delete;

    // Converts and writes what is held back (an incomplete last character is an error).
    void finish();
    // The character that could not be converted, as "'²' (U+00B2)"; empty when none failed.
    const std::string &failed() const { return m_failed; }
    const std::string &encoding() const { return m_encoding; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *data, std::streamsize size) override;
    int sync() override;

private:
    bool convert(bool last);

    std::ostream &m_target;
    std::string m_encoding;
    bool m_byteOrderMark;
    bool m_strict;
    bool m_started = false;
    void *m_iconv = nullptr; // null: UTF-8 passed on as it is
    std::string m_pending; // UTF-8 not yet converted
    std::string m_converted;
    std::string m_failed;
};

// The character at text[pos] of a UTF-8 text as "'²' (U+00B2)", for messages.
std::string characterName(std::string_view text, std::size_t pos);

} // namespace varnholt::cli
