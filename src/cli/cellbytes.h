// SPDX-License-Identifier: MIT
// What the output formats do with each byte of a cell: the bytes that make a CSV cell
// quoted, and what a byte is in a JSON string. Tables, so that a cell's bytes are looked at
// with one load each.
#pragma once

#include <initializer_list>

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

} // namespace varnholt::cli
