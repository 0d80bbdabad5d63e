// SPDX-License-Identifier: MIT
// The number check that runs on every CPU the command line is built for, with no Qt: the
// reader against the C library's correctly rounded conversion (strtod, where the C library is
// one that rounds correctly) and against the exact big-integer conversion, and the 18 digits
// of doubles and extended values against the exact big-integer digit generation. The
// pseudo-random numbers are the same on every CPU (std::mt19937_64 is fully specified).
//
//   varnholt-numbercheck [COUNT]     (default 20000 texts and values of each kind)
#include "common/numbers/decimaldigits.h"
#include "common/numbers/exactdecimal.h"
#include "common/numbers/extended.h"
#include "common/numbers/reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using namespace varnholt;

namespace {

// glibc and musl round strtod correctly; the Windows C library need not.
#if defined(_WIN32)
constexpr bool kStrtodIsExact = false;
#else
constexpr bool kStrtodIsExact = true;
#endif

long failures = 0;
long checks = 0;

void fail(const std::string &what)
{
    if (++failures <= 20)
        std::printf("FAIL %s\n", what.c_str());
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string randomText(std::mt19937_64 &random, int kind)
{
    std::string text;
    if (random() % 3 == 0)
        text += '-';
    const int digits = kind == 0 ? 1 + static_cast<int>(random() % 6)
        : kind == 1              ? 15 + static_cast<int>(random() % 5)
                                 : 20 + static_cast<int>(random() % 40);
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    for (int i = 0; i < digits; ++i) {
        if (i == point)
            text += '.';
        text += static_cast<char>('0' + random() % 10);
    }
    if (kind != 0 && random() % 2 == 0)
        text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    return text;
}

// The digits of a Decimal against the exact conversion of mantissa * 2^exponent.
void compareDigits(const Decimal &d, std::uint64_t mantissa, int exponent, const char *what)
{
    ++checks;
    char exact[kSignificantDigits];
    const int power = exact::toDigits(mantissa, exponent, kSignificantDigits, exact);
    int count = kSignificantDigits;
    while (count > 0 && exact[count - 1] == '0')
        --count;
    if (d.count != count || d.exponent != power || std::memcmp(d.digits, exact, count) != 0)
        fail(std::string(what) + ": " + std::string(d.digits, d.count) + " e"
             + std::to_string(d.exponent) + " instead of " + std::string(exact, count) + " e"
             + std::to_string(power));
}

} // namespace

int main(int argc, char **argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    std::mt19937_64 random(19770101);
    const NumberLocale point;

    // The reader.
    for (long n = 0; n < count; ++n) {
        const std::string text = randomText(random, static_cast<int>(n % 3));
        double ours = 0.0;
        bool overflow = false;
        try {
            ours = readFloat(text, point);
        } catch (...) {
            overflow = true;
        }
        if (kStrtodIsExact) {
            ++checks;
            const double expected = std::strtod(text.c_str(), nullptr);
            const bool expectedOverflow = expected == HUGE_VAL || expected == -HUGE_VAL;
            if (overflow != expectedOverflow || (!overflow && !sameBits(ours, expected)))
                fail("read " + text);
        }
    }

    // The digits of doubles: random bit patterns over the whole range.
    for (long n = 0; n < count; ++n) {
        std::uint64_t bits = random() & 0x7fffffffffffffffULL;
        if ((bits >> 52) == 0x7ff)
            continue;
        double x = 0.0;
        std::memcpy(&x, &bits, sizeof x);
        if (x == 0.0)
            continue;
        const int biased = static_cast<int>(bits >> 52);
        const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
        compareDigits(toDecimal(x), biased == 0 ? fraction : fraction | (std::uint64_t(1) << 52),
                      biased == 0 ? -1074 : biased - 1075, "double");
        // And a decade where the 128-bit path works.
        const double y = std::ldexp(static_cast<double>((random() >> 11) | 1),
                                    static_cast<int>(random() % 160) - 90);
        int e = 0;
        const double m = std::frexp(y, &e);
        compareDigits(toDecimal(y), static_cast<std::uint64_t>(std::ldexp(m, 53)), e - 53,
                      "double");
    }

    // The digits of extended values that are no double, over the whole exponent range.
    for (long n = 0; n < count; ++n) {
        const std::uint64_t mantissa = random() | (std::uint64_t(1) << 63) | 1;
        const int exponent = n % 2 ? static_cast<int>(random() % 32700) - 16382 - 63
                                   : static_cast<int>(random() % 200) - 100 - 63;
        compareDigits(toDecimal(Extended::fromParts(false, mantissa, exponent)), mantissa, exponent,
                      "extended");
    }

    std::printf("%ld passed, %ld failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
