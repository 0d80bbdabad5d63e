// SPDX-License-Identifier: MIT
// The text encodings of input files: UTF-8 (with or without a byte-order mark) and GB18030,
// of which GBK and GB2312 are subsets, converted to UTF-8 through iconv one cell at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnholt::cli {

enum class Encoding { Utf8, Gb18030 };

// "utf-8", "gb18030", "gbk", ... (any case); throws UsageError naming --encoding and the
// names it takes.
Encoding encodingNamed(std::string_view name);

// The offset of the first byte of `text` that does not belong to well-formed UTF-8 (no
// overlong forms, no surrogates, at most U+10FFFF); npos when there is none.
std::size_t invalidUtf8At(std::string_view text);

// Converts cells from one encoding to UTF-8. Each thread needs its own: the iconv state
// is not shared.
class CellDecoder {
public:
    explicit CellDecoder(Encoding encoding);
    ~CellDecoder();
    CellDecoder(const CellDecoder &) = delete;
    CellDecoder &operator=(const CellDecoder &) = delete;

    Encoding encoding() const { return m_encoding; }

    // Appends `cell` as UTF-8 to `out`. On a byte that does not belong to the encoding,
    // returns false with its offset in the cell in `badByte` (out then holds the part
    // before it).
    bool decode(std::string_view cell, std::string &out, std::size_t &badByte);

    // The encoding's name in messages.
    const char *name() const;

private:
    Encoding m_encoding;
    void *m_iconv = nullptr;
};

} // namespace varnholt::cli
