// SPDX-License-Identifier: MIT
// Instructions per number, for callgrind: runs one case of bench_numbers a given number of
// times on the same inputs, inside runCase, so that
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*runCase*'
//     count_numbers CASE N
// counts only the conversions (and building their strings). scripts/bench_numbers.sh runs it
// for each case beside its yardstick.
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace varnholt;

namespace {

constexpr std::size_t kInputCount = 1024;

// The inputs of bench_numbers: magnitudes from 1E-4 to 1E5, a fifth negative.
std::vector<double> values()
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-4.0, 5.0);
    std::vector<double> out;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const double x = std::pow(10.0, exponent(random));
        out.push_back(i % 5 == 0 ? -x : x);
    }
    return out;
}

volatile std::size_t g_sink = 0;

void keep(const std::string &s)
{
    g_sink = g_sink + s.size();
}

void toChars(const std::vector<double> &input, std::size_t count, std::chars_format format,
             int precision)
{
    char buffer[400];
    for (std::size_t i = 0; i < count; ++i) {
        const auto result = precision < 0
            ? std::to_chars(buffer, buffer + sizeof buffer, input[i & (kInputCount - 1)], format)
            : std::to_chars(buffer, buffer + sizeof buffer, input[i & (kInputCount - 1)], format,
                            precision);
        keep(std::string(buffer, result.ptr));
    }
}

void formatWith(const std::vector<double> &input, std::size_t count, const char *pattern)
{
    const NumberLocale locale;
    const ParsedPattern parsed(pattern);
    for (std::size_t i = 0; i < count; ++i)
        keep(parsed.format(input[i & (kInputCount - 1)], locale));
}

void readTexts(const std::vector<std::string> &input, std::size_t count)
{
    const NumberLocale locale;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += readFloat(input[i & (kInputCount - 1)], locale);
    g_sink = g_sink + static_cast<std::size_t>(sum);
}

void fromChars(const std::vector<std::string> &input, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string &text = input[i & (kInputCount - 1)];
        double x = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), x);
        sum += x;
    }
    g_sink = g_sink + static_cast<std::size_t>(sum);
}

struct Inputs {
    std::vector<double> numbers = values();
    std::vector<std::string> shortTexts;
    std::vector<std::string> longTexts;
    Inputs()
    {
        char buffer[64];
        for (const double x : numbers) {
            shortTexts.push_back(formatFloat("0.####", x, NumberLocale()));
            const auto end
                = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17)
                      .ptr;
            longTexts.emplace_back(buffer, end);
        }
    }
};

// Kept out of line: callgrind counts from its entry to its return.
[[gnu::noinline]] bool runCase(const std::string &name, const Inputs &in, std::size_t n)
{
    if (name == "FormatFloat_4Decimals")
        formatWith(in.numbers, n, "0.####");
    else if (name == "ToChars_Fixed4")
        toChars(in.numbers, n, std::chars_format::fixed, 4);
    else if (name == "FormatFloat_10FixedDecimals")
        formatWith(in.numbers, n, "0.0000000000");
    else if (name == "ToChars_Fixed10")
        toChars(in.numbers, n, std::chars_format::fixed, 10);
    else if (name == "FormatFloat_Accounting")
        formatWith(in.numbers, n, "#,##0.00;(#,##0.00);'zero'");
    else if (name == "ToChars_Fixed2")
        toChars(in.numbers, n, std::chars_format::fixed, 2);
    else if (name == "FormatFloat_General")
        formatWith(in.numbers, n, "");
    else if (name == "ToChars_General15")
        toChars(in.numbers, n, std::chars_format::general, 15);
    else if (name == "ReadFloat_Short")
        readTexts(in.shortTexts, n);
    else if (name == "FromChars_Short")
        fromChars(in.shortTexts, n);
    else if (name == "ReadFloat_17Digits")
        readTexts(in.longTexts, n);
    else if (name == "FromChars_17Digits")
        fromChars(in.longTexts, n);
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: count_numbers CASE COUNT\n");
        return 2;
    }
    const Inputs inputs;
    if (!runCase(argv[1], inputs, std::strtoull(argv[2], nullptr, 10))) {
        std::fprintf(stderr, "count_numbers: no case %s\n", argv[1]);
        return 2;
    }
    return 0;
}
