// SPDX-License-Identifier: MIT
// Cost of one number through the reader and the formatter, beside the standard library's
// conversions on the same inputs. Each iteration handles one number; the reported time is
// nanoseconds per number. The formatter's yardstick is to_chars at the same precision plus
// building the std::string that the formatter returns; the reader's is from_chars.
// For steady figures: --benchmark_repetitions=9 --benchmark_report_aggregates_only=true and
// compare the medians.
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace varnholt;

namespace {

constexpr std::size_t kInputCount = 1024; // a power of two, for the index mask

// Values like a calculation's results: magnitudes from 1E-4 to 1E5, a fifth negative.
const std::vector<double> &values()
{
    static const std::vector<double> v = [] {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> exponent(-4.0, 5.0);
        std::vector<double> out;
        for (std::size_t i = 0; i < kInputCount; ++i) {
            const double x = std::pow(10.0, exponent(random));
            out.push_back(i % 5 == 0 ? -x : x);
        }
        return out;
    }();
    return v;
}

// The same magnitudes as extended values that are no double, like the results that a page
// computes in the extended type (a loss i L (1 + ratio), say).
const std::vector<Extended> &extendedValues()
{
    static const std::vector<Extended> v = [] {
        std::vector<Extended> out;
        for (const double x : values())
            out.push_back(Extended(x) * (Extended(1) + ldexp(Extended(1), -60)));
        return out;
    }();
    return v;
}

// The same as long doubles, for to_chars.
const std::vector<long double> &longDoubleValues()
{
    static const std::vector<long double> v = [] {
        std::vector<long double> out;
        for (const double x : values())
            out.push_back(static_cast<long double>(x) * (1.0L + std::ldexp(1.0L, -60)));
        return out;
    }();
    return v;
}

// Texts as a user types them or as the window shows them: up to four decimals.
const std::vector<std::string> &shortTexts()
{
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        for (const double x : values())
            out.push_back(formatFloat("0.####", x, NumberLocale()));
        return out;
    }();
    return v;
}

// Texts with every digit a double needs (17 significant digits).
const std::vector<std::string> &longTexts()
{
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        char buffer[64];
        for (const double x : values()) {
            const auto end
                = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17)
                      .ptr;
            out.emplace_back(buffer, end);
        }
        return out;
    }();
    return v;
}

// The window's way: the pattern parsed once, then one number after another.
void formatWith(benchmark::State &state, const char *pattern)
{
    const NumberLocale locale;
    const ParsedPattern parsed(pattern);
    const std::vector<double> &input = values();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = parsed.format(input[i++ & (kInputCount - 1)], locale);
        benchmark::DoNotOptimize(text.data());
    }
}

// The one-call form, patterns taking turns, so that each call parses its pattern.
void formatParsingEachTime(benchmark::State &state, const char *pattern)
{
    const NumberLocale locale;
    const std::vector<double> &input = values();
    std::size_t i = 0;
    const std::string other = std::string(pattern) + " ";
    for (auto _ : state) {
        std::string text = formatFloat((i & 1) != 0 ? other : std::string_view(pattern),
                                       input[i & (kInputCount - 1)], locale);
        ++i;
        benchmark::DoNotOptimize(text.data());
    }
}

// The one-call form with one pattern throughout, as a caller writing a column of numbers.
void formatOneCall(benchmark::State &state, const char *pattern)
{
    const NumberLocale locale;
    const std::vector<double> &input = values();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = formatFloat(pattern, input[i++ & (kInputCount - 1)], locale);
        benchmark::DoNotOptimize(text.data());
    }
}

void toCharsWith(benchmark::State &state, std::chars_format format, int precision)
{
    const std::vector<double> &input = values();
    char buffer[400];
    std::size_t i = 0;
    for (auto _ : state) {
        const double x = input[i++ & (kInputCount - 1)];
        const auto result = precision < 0
            ? std::to_chars(buffer, buffer + sizeof buffer, x, format)
            : std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
        std::string text(buffer, result.ptr);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_FormatFloat_4Decimals_Extended(benchmark::State &state)
{
    const NumberLocale locale;
    const ParsedPattern parsed("0.####");
    const std::vector<Extended> &input = extendedValues();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = parsed.format(input[i++ & (kInputCount - 1)], locale);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_ToChars_Fixed4_Extended(benchmark::State &state)
{
    const std::vector<long double> &input = longDoubleValues();
    char buffer[400];
    std::size_t i = 0;
    for (auto _ : state) {
        const long double x = input[i++ & (kInputCount - 1)];
        const auto result
            = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 4);
        std::string text(buffer, result.ptr);
        benchmark::DoNotOptimize(text.data());
    }
}

void readTexts(benchmark::State &state, const std::vector<std::string> &input)
{
    const NumberLocale locale;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(readFloat(input[i++ & (kInputCount - 1)], locale));
}

void fromCharsTexts(benchmark::State &state, const std::vector<std::string> &input)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string &text = input[i++ & (kInputCount - 1)];
        double x = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), x);
        benchmark::DoNotOptimize(x);
    }
}

void BM_FormatFloat_4Decimals(benchmark::State &state)
{
    formatWith(state, "0.####");
}
void BM_ToChars_Fixed4(benchmark::State &state)
{
    toCharsWith(state, std::chars_format::fixed, 4);
}
void BM_FormatFloat_10FixedDecimals(benchmark::State &state)
{
    formatWith(state, "0.0000000000");
}
void BM_ToChars_Fixed10(benchmark::State &state)
{
    toCharsWith(state, std::chars_format::fixed, 10);
}
void BM_FormatFloat_4Decimals_ParsingEachTime(benchmark::State &state)
{
    formatParsingEachTime(state, "0.####");
}
void BM_FormatFloat_4Decimals_OneCall(benchmark::State &state)
{
    formatOneCall(state, "0.####");
}
void BM_FormatFloat_General(benchmark::State &state)
{
    formatWith(state, "");
}
void BM_ToChars_General15(benchmark::State &state)
{
    toCharsWith(state, std::chars_format::general, 15);
}
void BM_ToChars_Shortest(benchmark::State &state)
{
    toCharsWith(state, std::chars_format::general, -1);
}
void BM_FormatFloat_Accounting(benchmark::State &state)
{
    formatWith(state, "#,##0.00;(#,##0.00);'zero'");
}
void BM_ToChars_Fixed2(benchmark::State &state)
{
    toCharsWith(state, std::chars_format::fixed, 2);
}
void BM_ReadFloat_Short(benchmark::State &state)
{
    readTexts(state, shortTexts());
}
void BM_FromChars_Short(benchmark::State &state)
{
    fromCharsTexts(state, shortTexts());
}
void BM_ReadFloat_17Digits(benchmark::State &state)
{
    readTexts(state, longTexts());
}
void BM_FromChars_17Digits(benchmark::State &state)
{
    fromCharsTexts(state, longTexts());
}

} // namespace

BENCHMARK(BM_FormatFloat_4Decimals);
BENCHMARK(BM_ToChars_Fixed4);
BENCHMARK(BM_FormatFloat_4Decimals_Extended);
BENCHMARK(BM_ToChars_Fixed4_Extended);
BENCHMARK(BM_FormatFloat_10FixedDecimals);
BENCHMARK(BM_ToChars_Fixed10);
BENCHMARK(BM_FormatFloat_4Decimals_ParsingEachTime);
BENCHMARK(BM_FormatFloat_4Decimals_OneCall);
BENCHMARK(BM_FormatFloat_General);
BENCHMARK(BM_ToChars_General15);
BENCHMARK(BM_ToChars_Shortest);
BENCHMARK(BM_FormatFloat_Accounting);
BENCHMARK(BM_ToChars_Fixed2);
BENCHMARK(BM_ReadFloat_Short);
BENCHMARK(BM_FromChars_Short);
BENCHMARK(BM_ReadFloat_17Digits);
BENCHMARK(BM_FromChars_17Digits);

BENCHMARK_MAIN();
