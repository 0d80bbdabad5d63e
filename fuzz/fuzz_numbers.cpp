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
#include "tests/common/numbers/longdouble.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace varnholt;
using varnholt::testing::toLong;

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
        for (const Extended other : { -value, value * Extended(10), value / Extended(1000) }) {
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
    if (!isFinite(x))
        fail(what, "not finite");
    return x;
}

// Relative agreement with the C library's long double function (this target is built on
// x86, where long double is the extended format), where both lie well inside the normal
// range.
void agrees(Extended ours, long double library, long double tolerance, const char *what)
{
    constexpr long double kFloor = 1e-4000L;
    constexpr long double kCeiling = 1e4000L;
    const long double size = std::fabs(library);
    if (!std::isfinite(library) || size < kFloor || size > kCeiling)
        return;
    if (std::fabs(toLong(ours) - library) > tolerance * size)
        fail(what, "differs from the library");
}

// The project's log, exp and acos are correctly rounded nearly everywhere, the C library's
// x87 ones within about an ulp: they may differ by up to two units in the last place.
constexpr long double kTwoUlps = 0x1p-62L;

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
    const long double la = toLong(a);
    const long double lb = toLong(b);
    arithmetic([&] { agrees(finite(divide(a, b), "divide"), la / lb, 0.0L, "divide"); });
    // The calculations pass only stored values, which are finite, to the functions below.
    if (!isFinite(a) || !isFinite(b))
        return;
    arithmetic(
        [&] { agrees(finite(squareRoot(a), "squareRoot"), std::sqrt(la), 0.0L, "squareRoot"); });
    arithmetic([&] { agrees(finite(naturalLog(a), "naturalLog"), std::log(la), kTwoUlps, "log"); });
    arithmetic(
        [&] { agrees(finite(exponential(b), "exponential"), std::exp(lb), kTwoUlps, "exp"); });
    arithmetic([&] { agrees(finite(arcCos(a), "arcCos"), std::acos(la), kTwoUlps, "arcCos"); });
    // The power function: exponent 0 gives 1, a positive base the library's value (binary
    // powering and exp(y ln x) both stay within a few ulps times the exponent's size).
    arithmetic([&] {
        const Extended ours = finite(power(a, b), "power");
        if (b == Extended(0) && ours != Extended(1))
            fail("power", "x^0 is not 1");
        if (a > Extended(0))
            agrees(ours, std::pow(la, lb), 1e-15L * (1.0L + std::fabs(lb)), "power");
    });
    arithmetic([&] {
        const auto n = static_cast<long long>(std::fmod(lb, 4096.0L));
        agrees(finite(intPower(a, n), "intPower"), std::pow(la, static_cast<long double>(n)),
               1e-15L * (1.0L + std::fabs(static_cast<long double>(n))), "intPower");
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
            formatChecked(pattern, Extended(value) * Extended(1e300) * Extended(1e300), locale);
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
