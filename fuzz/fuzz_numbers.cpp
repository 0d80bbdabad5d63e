// SPDX-License-Identifier: MIT
// Fuzzes the reader, the formatter and the checked arithmetic. Input: 8 bytes of a double's
// bits, then a pattern, a zero byte and a text. Every call must end in a result or a
// CalcError; a result must stay within the stated length bound, a pattern parsed once must
// write what the one-call form writes, a double written with 18 digits must read back as
// itself, and the checked operations and the power function either give a finite value that
// agrees with the plain library function or raise a floating-point error.
#include "common/numbers/checked.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/power.h"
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

// A result of the checked arithmetic: never a NaN or an infinity.
Extended finite(Extended x, const char *what)
{
    if (!std::isfinite(x))
        fail(what, "not finite");
    return x;
}

// Relative agreement with the library, where both lie well inside the normal range.
void agrees(Extended ours, Extended library, Extended tolerance, const char *what)
{
    constexpr Extended kFloor = 1e-4000L;
    constexpr Extended kCeiling = 1e4000L;
    const Extended size = std::fabs(library);
    if (!std::isfinite(library) || size < kFloor || size > kCeiling)
        return;
    if (std::fabs(ours - library) > tolerance * size)
        fail(what, "differs from the library");
}

// Every operation ends in a finite value or a floating-point error, nothing else.
template <class F> void arithmetic(F &&operation)
{
    try {
        operation();
    } catch (const FloatingPointError &) {
    }
}

void checkedOperations(Extended a, Extended b)
{
    arithmetic([&] { (void)store(a); });
    arithmetic([&] { finite(checked(a), "checked"); });
    arithmetic([&] { agrees(finite(divide(a, b), "divide"), a / b, 0.0L, "divide"); });
    // The calculations pass only stored values, which are finite, to the functions below.
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    arithmetic(
        [&] { agrees(finite(squareRoot(a), "squareRoot"), std::sqrt(a), 0.0L, "squareRoot"); });
    arithmetic([&] { agrees(finite(naturalLog(a), "naturalLog"), std::log(a), 0.0L, "log"); });
    arithmetic([&] { agrees(finite(exponential(b), "exponential"), std::exp(b), 0.0L, "exp"); });
    arithmetic([&] { agrees(finite(arcCos(a), "arcCos"), std::acos(a), 0.0L, "arcCos"); });
    // The power function: exponent 0 gives 1, a positive base the library's value (binary
    // powering and exp(y ln x) both stay within a few ulps times the exponent's size).
    arithmetic([&] {
        const Extended ours = finite(power(a, b), "power");
        if (b == 0.0L && ours != 1.0L)
            fail("power", "x^0 is not 1");
        if (a > 0.0L)
            agrees(ours, std::pow(a, b), 1e-15L * (1.0L + std::fabs(b)), "power");
    });
    arithmetic([&] {
        const auto n = static_cast<long long>(std::fmod(b, 4096.0L));
        agrees(finite(intPower(a, n), "intPower"), std::pow(a, static_cast<Extended>(n)),
               1e-15L * (1.0L + std::fabs(Extended(n))), "intPower");
    });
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
        checkedOperations(value, value);
        for (const NumberLocale &locale : kLocales) {
            formatChecked(pattern, value, locale);
            // Beyond the double range: the long double paths.
            formatChecked(pattern, static_cast<Extended>(value) * 1e300L * 1e300L, locale);
            roundTrip(value, locale);
            try {
                const double read = readFloat(text, locale);
                if (&locale == kLocales) {
                    checkedOperations(value, read);
                    checkedOperations(read, value);
                }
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
