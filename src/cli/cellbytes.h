// SPDX-License-Identifier: MIT
// What the output formats do with each byte of a cell: the bytes that make a CSV cell
// quoted, and what a byte is in a JSON string. Tables, so that a cell's bytes are looked at
// with one load each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace varnholt::cli {

// The bytes that a CSV cell must be quoted for wherever they stand.
struct QuotedBytes {
    bool quoted[256] = {};
    constexpr QuotedBytes()
    {
        for (const unsigned char c : { ',', '"', '\r', '\n' })
            quoted[c] = true;
    }
};
inline constexpr QuotedBytes kQuotedBytes;

// What a byte is in a JSON string: written as it is, escaped, or part of a character
// outside ASCII (written as it is once the text is known to be UTF-8).
enum class JsonByte : unsigned char { Plain, Escaped, Wide };
struct JsonBytes {
    JsonByte kinds[256] = {};
    constexpr JsonBytes()
    {
        for (int c = 0; c < 256; ++c)
            kinds[c] = c >= 0x80                    ? JsonByte::Wide
                : c < 0x20 || c == '"' || c == '\\' ? JsonByte::Escaped
                                                    : JsonByte::Plain;
    }
};
inline constexpr JsonBytes kJsonBytes;

// Eight bytes at a time: a word's bytes as an unsigned integer, and whether any of them is
// below `limit` (at most 0x80) or equal to `byte`. Exact as yes-or-no answers (the borrows
// that cross bytes only ever follow a byte that answered yes).
inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
inline std::uint64_t wordAt(const char *p)
{
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}
constexpr bool anyBelow(std::uint64_t w, unsigned char limit)
{
    return ((w - kOnes * limit) & ~w & kHighs) != 0;
}
constexpr bool anyEqual(std::uint64_t w, unsigned char byte)
{
    return anyBelow(w ^ (kOnes * byte), 1);
}

// The first byte from `from` on that a JSON string escapes (a control, '"' or '\\'), or
// text.size(); `wide` becomes true if a byte outside ASCII was passed on the way.
inline std::size_t nextJsonEscaped(std::string_view text, std::size_t from, bool &wide)
{
    std::size_t k = from;
    std::uint64_t passed = 0;
    for (; k + 8 <= text.size(); k += 8) {
        const std::uint64_t w = wordAt(text.data() + k);
        if (anyBelow(w, 0x20) || anyEqual(w, '"') || anyEqual(w, '\\'))
            break;
        passed |= w;
    }
    wide = wide || (passed & kHighs) != 0;
    for (; k < text.size(); ++k) {
        const JsonByte kind = kJsonBytes.kinds[static_cast<unsigned char>(text[k])];
        if (kind == JsonByte::Escaped)
            return k;
        wide = wide || kind == JsonByte::Wide;
    }
    return k;
}

} // namespace varnholt::cli
