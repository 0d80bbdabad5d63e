// SPDX-License-Identifier: MIT
// Fuzzes the reader and the formatter. Input: 8 bytes of a double's bits, then a pattern, a
// zero byte and a text. Every call must end in a result or a CalcError; a result must stay
// within the stated length bound, a pattern parsed once must write what the one-call form
// writes, and a double written with 18 digits must read back as itself.
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace varnholt;

namespace {

const NumberLocale kLocales[] = {
    { ".", "," }, { ",", "." }, { "\xd9\xab", "\xe2\x80\xaf" }, // two- and three-byte separators
};

[[noreturn]] void fail(const char *what, std::string_view detail)
{
    std::fprintf(stderr, "%s: [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void formatChecked(std::string_view pattern, Extended value, const NumberLocale &locale)
{
    try {
        const std::string out = formatFloat(pattern, value, locale);
        if (pattern.size() > kMaxPatternLength)
            fail("long pattern accepted", pattern);
        if (out.size() > maxFormattedLength(locale))
            fail("output beyond the bound", out);
        // The window's way: one parsed pattern, then several numbers with it.
        const ParsedPattern parsed(pattern);
        if (parsed.format(value, locale) != out)
            fail("parsed pattern writes otherwise", pattern);
        for (const Extended other : { -value, value * 10.0L, value / 1000.0L }) {
            if (parsed.format(other, locale) != formatFloat(pattern, other, locale))
                fail("parsed pattern writes otherwise", pattern);
        }
    } catch (const ConversionError &e) {
        if (pattern.size() <= kMaxPatternLength)
            fail("pattern refused", pattern);
        if (std::string_view(e.what()) != "Format string too long")
            fail("wrong message", e.what());
    }
    const std::string general = formatGeneral(value, locale);
    if (general.size() > maxFormattedLength(locale))
        fail("general output beyond the bound", general);
}

// 18 significant digits identify a double: writing and reading back gives it again.
void roundTrip(double value, const NumberLocale &locale)
{
    if (!std::isfinite(value))
        return;
    const std::string text = formatFloat("0.00000000000000000E+000", value, locale);
    double back = 0.0;
    try {
        back = readFloat(text, locale);
    } catch (const CalcError &) {
        fail("written number not readable", text);
    }
    if (!(back == value))
        fail("round trip changed the number", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    double value = 0.0;
    const std::size_t head = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, head);
    const std::string_view rest(reinterpret_cast<const char *>(data) + head, size - head);
    const std::size_t split = rest.find('\0');
    const std::string_view pattern = rest.substr(0, split);
    const std::string_view text
        = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

    try {
        for (const NumberLocale &locale : kLocales) {
            formatChecked(pattern, value, locale);
            // Beyond the double range: the long double paths.
            formatChecked(pattern, static_cast<Extended>(value) * 1e300L * 1e300L, locale);
            roundTrip(value, locale);
            try {
                const double read = readFloat(text, locale);
                formatChecked(pattern, read, locale);
                roundTrip(read, locale);
            } catch (const ConversionError &) {
            } catch (const OverflowError &) {
            }
        }
        try {
            readInteger(text);
        } catch (const ConversionError &) {
        }
    } catch (const CalcError &e) {
        fail("unexpected error", e.what());
    }
    return 0;
}
