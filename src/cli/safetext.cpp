// SPDX-License-Identifier: MIT
#include "cli/safetext.h"

namespace varnholt::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

bool isC0(unsigned char b)
{
    return b < 0x20 || b == 0x7F;
}

// U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
bool isC1At(std::string_view text, std::size_t k)
{
    return static_cast<unsigned char>(text[k]) == 0xC2 && k + 1 < text.size()
        && static_cast<unsigned char>(text[k + 1]) >= 0x80
        && static_cast<unsigned char>(text[k + 1]) <= 0x9F;
}

} // namespace

bool hasControls(std::string_view text)
{
    for (std::size_t k = 0; k < text.size(); ++k)
        if (isC0(static_cast<unsigned char>(text[k])) || isC1At(text, k))
            return true;
    return false;
}

std::string escapeControls(std::string_view text)
{
    if (!hasControls(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (b == 0) {
            out += "\\0";
        } else if (isC0(b)) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else if (isC1At(text, k)) {
            const auto c = static_cast<unsigned char>(text[++k]);
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string guardFormula(std::string_view cell)
{
    return needsFormulaGuard(cell) ? "'" + std::string(cell) : std::string(cell);
}

} // namespace varnholt::cli
