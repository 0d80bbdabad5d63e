// SPDX-License-Identifier: MIT
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/scaledrounding.h"

#include "longdouble.h"

#include <QTest>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace varnholt;
using varnholt::testing::fromLong;

namespace {

const NumberLocale kPoint; // "." and ","
const NumberLocale kComma{ ",", "." };

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

class TestFormatter : public QObject {
    Q_OBJECT

private slots:
    void pickListPatterns_data();
    void pickListPatterns();
    void rules_data();
    void rules();
    void generalFormat_data();
    void generalFormat();
    void localeSeparators();
    void patternLength();
    void nonFiniteValues();
    void badInputsStayBounded();
    void eighteenDigitsMatchPrintf();
    void eighteenDigitsOfExtendedMatchPrintf();
    void scaledRoundingMatchesExact_data();
    void scaledRoundingMatchesExact();
    void scaledRoundingAtBoundaries_data();
    void scaledRoundingAtBoundaries();
    void scaledRoundingAnswers();
    void keptPatternCountsItsReplacements();
};

// The 21 patterns of the display pick list with three sample numbers; 10 / 3600 is the
// double that a calculation keeps.
void TestFormatter::pickListPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("forDecimals");
    QTest::addColumn<QString>("forTwo");
    QTest::addColumn<QString>("forRatio");

    const char *const fixed[][4] = {
        { "0", "1235", "2", "0" },
        { "0.0", "1234.6", "2.0", "0.0" },
        { "0.00", "1234.57", "2.00", "0.00" },
        { "0.000", "1234.568", "2.000", "0.003" },
        { "0.0000", "1234.5679", "2.0000", "0.0028" },
        { "0.00000", "1234.56789", "2.00000", "0.00278" },
        { "0.000000", "1234.567890", "2.000000", "0.002778" },
        { "0.0000000", "1234.5678900", "2.0000000", "0.0027778" },
        { "0.00000000", "1234.56789000", "2.00000000", "0.00277778" },
        { "0.000000000", "1234.567890000", "2.000000000", "0.002777778" },
        { "0.0000000000", "1234.5678900000", "2.0000000000", "0.0027777778" },
        { "0.#", "1234.6", "2", "0" },
        { "0.##", "1234.57", "2", "0" },
        { "0.###", "1234.568", "2", "0.003" },
        { "0.####", "1234.5679", "2", "0.0028" },
        { "0.#####", "1234.56789", "2", "0.00278" },
        { "0.######", "1234.56789", "2", "0.002778" },
        { "0.#######", "1234.56789", "2", "0.0027778" },
        { "0.########", "1234.56789", "2", "0.00277778" },
        { "0.#########", "1234.56789", "2", "0.002777778" },
        { "0.##########", "1234.56789", "2", "0.0027777778" },
    };
    for (const auto &row : fixed)
        QTest::addRow("%s", row[0]) << row[0] << row[1] << row[2] << row[3];
}

void TestFormatter::pickListPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QString, forDecimals);
    QFETCH(QString, forTwo);
    QFETCH(QString, forRatio);
    const std::string p = pattern.toStdString();
    const double ratio = 10.0 / 3600.0;
    QCOMPARE(q(formatFloat(p, 1234.56789, kPoint)), forDecimals);
    QCOMPARE(q(formatFloat(p, 2.0, kPoint)), forTwo);
    QCOMPARE(q(formatFloat(p, ratio, kPoint)), forRatio);
}

void TestFormatter::rules_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Rounding: 18 significant digits first, then half away from zero on the decimals.
    QTest::addRow("half up") << "0" << 2.5 << "3";
    QTest::addRow("half away from zero, negative") << "0" << -2.5 << "-3";
    QTest::addRow("0.05 to one decimal") << "0.0" << 0.05 << "0.1";
    QTest::addRow("0.15 is below the half in 18 digits") << "0.0" << 0.15 << "0.1";
    QTest::addRow("carry through nines") << "0.00" << 9.999 << "10.00";
    QTest::addRow("carry into a new digit") << "0" << 999.5 << "1000";
    QTest::addRow("0.00005 rounds up") << "0.####" << 0.00005 << "0.0001";
    QTest::addRow("decimals of 1234.56789") << "0.####" << 1234.56789 << "1234.5679";

    // Rounding to zero: an exact zero by the zero section, else by the first without sign.
    QTest::addRow("tiny positive is zero") << "0.####" << 0.00004 << "0";
    QTest::addRow("tiny negative is unsigned zero") << "0.####" << -0.00004 << "0";
    QTest::addRow("negative zero") << "0.00" << -0.0 << "0.00";
    QTest::addRow("second section") << "0.##;(0.##);'zero'" << -2.5 << "(2.5)";
    QTest::addRow("third section for zero") << "0.##;(0.##);'zero'" << 0.0 << "zero";
    QTest::addRow("third section, rounds to zero") << "0.##;(0.##);'zero'" << 0.001 << "zero";
    QTest::addRow("third section, negative rounds to zero")
        << "0.##;(0.##);'zero'" << -0.001 << "zero";
    QTest::addRow("no third section: the first") << "0.##;(0.##)" << -0.001 << "0";
    QTest::addRow("zero section uses its own places") << "0.0;-0.0;0.000" << 0.01 << "0.000";
    QTest::addRow("empty second section: the first, signed") << "0.0;;z" << -1.25 << "-1.3";
    QTest::addRow("empty third section: the first") << "0.0;(0.0);" << 0.0 << "0.0";
    QTest::addRow("sign before literals") << "'$'0.00" << -5.0 << "-$5.00";
    QTest::addRow("positive section for positive") << "0.0;(0.0);z" << 3.25 << "3.3";
    QTest::addRow("text after a third ';' is ignored") << "0;1;2;3" << 5.0 << "5";

    // Digit places.
    QTest::addRow("# writes nothing for zero") << "#" << 0.0 << "";
    QTest::addRow("#.## for a fraction") << "#.##" << 0.5 << ".5";
    QTest::addRow("forced leading zeros") << "000" << 7.0 << "007";
    QTest::addRow("zeros from the leftmost 0") << "#0#.#" << 5.0 << "05";
    QTest::addRow("integer part never cut") << "0" << 123456.0 << "123456";
    QTest::addRow("extra digits before first place") << "0-0" << 123.0 << "12-3";
    QTest::addRow("forced decimals up to the last 0") << "0.0#0#" << 1.5 << "1.500";
    QTest::addRow("# decimals beyond the digits") << "0.0#0#" << 1.23456 << "1.2346";
    QTest::addRow("point only with a digit after it") << "0.#" << 3.0 << "3";
    QTest::addRow("second point ignored") << "0.0.0" << 1.25 << "1.25";
    QTest::addRow("no integer places") << ".00" << 12.5 << "12.50";
    QTest::addRow("literal between decimals") << "0.0-0" << 1.23 << "1.2-3";
    QTest::addRow("trailing unit") << "0.0 m" << 2.25 << "2.3 m";

    // Grouping.
    QTest::addRow("grouping") << "#,##0.00" << 1234567.891 << "1,234,567.89";
    QTest::addRow("grouping, small") << "#,##0.00" << 12.0 << "12.00";
    QTest::addRow("grouping, negative") << "#,##0" << -1234.0 << "-1,234";
    QTest::addRow("grouping, comma at the end") << "0," << 1234567.0 << "1,234,567";
    QTest::addRow("grouping, forced zeros") << "0,000,000" << 1234.0 << "0,001,234";
    QTest::addRow("grouping, accounting")
        << "#,##0.00;(#,##0.00);'zero'" << -9876.5 << "(9,876.50)";

    // Quotes and literals.
    QTest::addRow("quoted digits") << "0 '0.#'" << 4.0 << "4 0.#";
    QTest::addRow("double quotes") << "\"v=\"0.0" << 1.0 << "v=1.0";
    QTest::addRow("quoted ';' does not split") << "0';'0;x" << 12.0 << "1;2";
    QTest::addRow("unclosed quote runs to the end") << "0 'm;x" << 3.0 << "3 m;x";
    QTest::addRow("literal-only section") << "abc" << 42.0 << "abc";
    QTest::addRow("literal-only section, negative: no sign") << "abc" << -5.0 << "abc";
    QTest::addRow("literal-only section drops . and ,") << "a.b,c" << 1.0 << "abc";
    QTest::addRow("literal-only second section") << "0;minus" << -3.0 << "minus";
    QTest::addRow("literal-only, rounds to zero") << "a;b;c" << -0.2 << "c";

    // Scientific notation.
    QTest::addRow("E+00") << "0.00E+00" << 1234.5 << "1.23E+03";
    QTest::addRow("E+ small") << "0.00E+00" << 0.00012345 << "1.23E-04";
    QTest::addRow("E- writes no plus") << "0.00E-00" << 1234.5 << "1.23E03";
    QTest::addRow("E- negative exponent") << "0.0E-0" << 0.05 << "5.0E-2";
    QTest::addRow("lower case e") << "0.0e+0" << 25.0 << "2.5e+1";
    QTest::addRow("exponent digits at most 4") << "0E+000000" << 5.0 << "5E+0000";
    QTest::addRow("exponent wider than its zeros") << "0E+0" << 1e100 << "1E+100";
    QTest::addRow("mantissa integer places") << "00.0E+0" << 1234.5 << "12.3E+2";
    QTest::addRow("mantissa carry") << "0.0E+00" << 9.96 << "1.0E+01";
    QTest::addRow("mantissa # decimals") << "0.##E+0" << 1200.0 << "1.2E+3";
    QTest::addRow("scientific zero") << "0.00E+00" << 0.0 << "0.00E+00";
    QTest::addRow("scientific negative") << "0.0E+0" << -250.0 << "-2.5E+2";
    QTest::addRow("scientific large") << "0.000E+0" << 1e300 << "1.000E+300";
    QTest::addRow("text after exponent is literal") << "0.0E+0 #0" << 25.0 << "2.5E+1 #0";
    QTest::addRow("literal after exponent keeps . and ,") << "0.0E+0 'm'.," << 25.0 << "2.5E+1 m.,";
    QTest::addRow("E without sign is literal") << "0E" << 7.0 << "7E";

    // Very large numbers leave a fixed section for the general format.
    QTest::addRow("1e20 general") << "0.####" << 1e20 << "1E20";
    QTest::addRow("1e20/3.6 general") << "0.####" << 1e20 / 3.6 << "2.77777777777778E19";
    QTest::addRow("-1e20 general") << "0.####;(0.####)" << -1e20 << "-1E20";
    QTest::addRow("below 1E18 stays fixed") << "0" << 1e17 << "100000000000000000";
    QTest::addRow("1E18 general") << "#,##0" << 1e18 << "1E18";
    QTest::addRow("literal section, large") << "abc" << 1e20 << "1E20";
    QTest::addRow("empty first section") << ";0" << 0.5 << "0.5";
    QTest::addRow("empty first section, negative value uses the second") << ";(0)" << -2.0 << "(2)";
}

void TestFormatter::rules()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(q(formatFloat(pattern.toStdString(), value, kPoint)), expected);

    // A parsed pattern kept for many numbers writes each as the one-call form does, whatever
    // it wrote before.
    const ParsedPattern parsed(pattern.toStdString());
    for (const double before : { -value, 0.0, 1e20, 0.000123 })
        QCOMPARE(q(parsed.format(before, kPoint)),
                 q(formatFloat(pattern.toStdString(), before, kPoint)));
    QCOMPARE(q(parsed.format(value, kPoint)), expected);
}

void TestFormatter::generalFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::addRow("ratio") << 10.0 / 3600.0 << "0.00277777777777778";
    QTest::addRow("two") << 2.0 << "2";
    QTest::addRow("zero") << 0.0 << "0";
    QTest::addRow("negative zero") << -0.0 << "0";
    QTest::addRow("1E15") << 1e15 << "1E15";
    QTest::addRow("below 1E15") << 999999999999999.0 << "999999999999999";
    QTest::addRow("rounds up to 1E15") << 999999999999999.9 << "1E15";
    QTest::addRow("0.0001 plain") << 0.0001 << "0.0001";
    QTest::addRow("0.00009") << 0.00009 << "9E-5";
    QTest::addRow("negative") << -1.5 << "-1.5";
    QTest::addRow("negative scientific") << -1.25e-7 << "-1.25E-7";
    QTest::addRow("15 digits, half away") << 0.1234567890123456 << "0.123456789012346";
    QTest::addRow("one third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::addRow("large with fraction") << 1e20 / 3.6 << "2.77777777777778E19";
    QTest::addRow("DBL_MAX") << DBL_MAX << "1.79769313486232E308";
    QTest::addRow("denormal") << 4.9406564584124654e-324 << "4.94065645841247E-324";
}

void TestFormatter::generalFormat()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(q(formatGeneral(value, kPoint)), expected);
    QCOMPARE(q(formatFloat("", value, kPoint)), expected);
}

void TestFormatter::localeSeparators()
{
    QCOMPARE(q(formatFloat("#,##0.00", 1234567.891, kComma)), QString("1.234.567,89"));
    QCOMPARE(q(formatFloat("0.####", 0.5, kComma)), QString("0,5"));
    QCOMPARE(q(formatFloat("", 10.0 / 3600.0, kComma)), QString("0,00277777777777778"));
    QCOMPARE(q(formatGeneral(1.25e-7, kComma)), QString("1,25E-7"));

    // Separators of more than one byte are written whole.
    const NumberLocale wide{ "\xd9\xab", "\xe2\x80\xaf" }; // U+066B, U+202F
    QCOMPARE(q(formatFloat("#,##0.0", 12345.25, wide)),
             QString::fromUtf8("12\xe2\x80\xaf"
                               "345\xd9\xab"
                               "3"));
}

void TestFormatter::patternLength()
{
    const std::string longest(kMaxPatternLength, '0');
    QCOMPARE(formatFloat(longest, 5.0, kPoint), std::string(kMaxPatternLength - 1, '0') + "5");

    const std::string tooLong(kMaxPatternLength + 1, '0');
    for (const double value : { 0.0, 1.0, std::numeric_limits<double>::quiet_NaN() }) {
        try {
            formatFloat(tooLong, value, kPoint);
            QFAIL("a pattern of 225 characters was accepted");
        } catch (const ConversionError &e) {
            QCOMPARE(QString(e.what()), QString("Format string too long"));
        }
    }
}

void TestFormatter::nonFiniteValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const char *pattern : { "", "0.####", "abc", "0.00E+00", "0;(0);z" }) {
        QCOMPARE(q(formatFloat(pattern, nan, kPoint)), QString("NAN"));
        QCOMPARE(q(formatFloat(pattern, inf, kPoint)), QString("INF"));
        QCOMPARE(q(formatFloat(pattern, -inf, kPoint)), QString("-INF"));
    }
}

// Extreme values under extreme patterns: a text within the stated bound, never a crash
// nor an error other than the pattern-length one.
void TestFormatter::badInputsStayBounded()
{
    const double values[] = { 0.0,
                              -0.0,
                              DBL_MAX,
                              -DBL_MAX,
                              DBL_MIN,
                              4.9406564584124654e-324,
                              -4.9406564584124654e-324,
                              999999999999999999.0,
                              9.99999999999999e17,
                              -9.99999999999999e17,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN() };
    const Extended extendedValues[] = { fromLong(LDBL_MAX), fromLong(-LDBL_MAX), fromLong(LDBL_MIN),
                                        fromLong(1e4000L), fromLong(1e-4000L) };
    const std::string patterns[] = {
        "",
        "0",
        "#,##0.00;(#,##0.00);'zero'",
        std::string(kMaxPatternLength, '0'),
        "0." + std::string(kMaxPatternLength - 2, '0'),
        "0." + std::string(kMaxPatternLength - 2, '#'),
        "#," + std::string(kMaxPatternLength - 2, '0'),
        "0," + std::string(kMaxPatternLength - 3, '#') + ".",
        std::string(kMaxPatternLength - 3, '0') + "E+0",
        "." + std::string(kMaxPatternLength - 5, '0') + "E-00",
        "0E+" + std::string(kMaxPatternLength - 3, '0'),
        std::string(kMaxPatternLength, ';'),
        std::string(kMaxPatternLength, '\''),
        "'" + std::string(kMaxPatternLength - 1, 'x'),
    };
    const NumberLocale wide{ "\xd9\xab", "\xe2\x80\xaf" };
    for (const NumberLocale &locale : { kPoint, wide }) {
        const std::size_t bound = maxFormattedLength(locale);
        for (const std::string &pattern : patterns) {
            QVERIFY(pattern.size() <= kMaxPatternLength);
            auto check = [&](Extended value) {
                const std::string out = formatFloat(pattern, value, locale);
                if (out.size() > bound)
                    QFAIL(qPrintable(QString("%1 bytes from a %2-byte pattern")
                                         .arg(out.size())
                                         .arg(pattern.size())));
            };
            for (const double value : values)
                check(value);
            for (const Extended value : extendedValues)
                check(value);
        }
    }
    // The widest output: the largest number below 1E18 with every place grouped.
    const std::string grouped = "#," + std::string(kMaxPatternLength - 2, '0');
    const std::string out = formatFloat(grouped, 9.99999999999999e17, kPoint);
    QCOMPARE(out.size(), std::size_t(kMaxPatternLength - 2 + (kMaxPatternLength - 3) / 3));
    QVERIFY(out.size() <= maxFormattedLength(kPoint));
    // Long double values beyond the double range still get 18 digits.
    QCOMPARE(q(formatFloat("0.00E+0", fromLong(1.5e4000L), kPoint)), QString("1.50E+4000"));
    QCOMPARE(q(formatGeneral(fromLong(-2.5e-4000L), kPoint)), QString("-2.5E-4000"));
}

// The 18 significant digits that every pattern starts from are those of printf's correctly
// rounded "%.17e" (ties to even), over the whole range of doubles: random bit patterns,
// integers around 1E18, and values whose exact expansion has 19 digits ending in 5, which
// tie at the 18th.
void TestFormatter::eighteenDigitsMatchPrintf()
{
    std::setlocale(LC_NUMERIC, "C");
    const std::string pattern = "0.00000000000000000e+00";
    auto check = [&](double value) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.17e", value);
        const std::string actual = formatFloat(pattern, value, kPoint);
        if (actual != expected)
            QFAIL(qPrintable(QString("%1: %2").arg(expected, q(actual))));
    };

    std::mt19937_64 random(1848);
    for (int n = 0; n < 20000; ++n) {
        double value = 0.0;
        std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            check(value);
        check(std::ldexp(static_cast<double>(random() >> 11), -53)
              * std::pow(10.0, static_cast<int>(random() % 40) - 15));
        if (QTest::currentTestFailed())
            return;
    }
    for (std::uint64_t n = 999999999999999000ULL; n < 1000000000000001000ULL; n += 7)
        check(static_cast<double>(n));
    for (int j = 1; j <= 26; ++j) {
        // N * 2^-j has the 19-digit expansion N * 5^j / 10^j when N * 5^j has 19 digits.
        const double fiveToJ = std::pow(5.0, j);
        const auto low = static_cast<std::uint64_t>(std::ceil(1e18 / fiveToJ));
        const auto high = static_cast<std::uint64_t>(1e19 / fiveToJ);
        for (std::uint64_t k = 0; k < 50; ++k) {
            const std::uint64_t odd = (low + k * ((high - low) / 50 + 1)) | 1;
            if (odd < high && odd < (std::uint64_t(1) << 53))
                check(std::ldexp(static_cast<double>(odd), -j));
        }
        if (QTest::currentTestFailed())
            return;
    }
}

// The same for extended values that are no double: random 64-bit mantissas over 1E-12 to
// 1E40 (across the integer path's limits) and over the whole exponent range (the big-integer
// path), and the 19-digit ties N * 2^-j with N above 2^53.
void TestFormatter::eighteenDigitsOfExtendedMatchPrintf()
{
    std::setlocale(LC_NUMERIC, "C");
    const std::string pattern = "0.00000000000000000e+00";
    auto check = [&](long double value) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.17Le", value);
        const std::string actual = formatFloat(pattern, fromLong(value), kPoint);
        if (actual != expected)
            QFAIL(qPrintable(QString("%1: %2").arg(expected, q(actual))));
    };

    std::mt19937_64 random(1931);
    for (int n = 0; n < 20000; ++n) {
        const std::uint64_t mantissa = random() | (std::uint64_t(1) << 63);
        const int decade = static_cast<int>(random() % 53) - 12;
        check(std::ldexp(static_cast<long double>(mantissa), -64) * std::pow(10.0L, decade));
        check(
            std::ldexp(static_cast<long double>(mantissa), static_cast<int>(random() % 200) - 100));
        if (n % 20 == 0)
            check(std::ldexp(static_cast<long double>(mantissa),
                             static_cast<int>(random() % 32700) - 16382 - 63));
        if (QTest::currentTestFailed())
            return;
    }
    for (int j = 1; j <= 27; ++j) {
        const long double fiveToJ = std::pow(5.0L, j);
        const auto low = static_cast<std::uint64_t>(std::ceil(1e18L / fiveToJ));
        const auto high = static_cast<std::uint64_t>(1e19L / fiveToJ);
        for (std::uint64_t k = 0; k < 50; ++k) {
            const std::uint64_t odd = (low + k * ((high - low) / 50 + 1)) | 1;
            if (odd < high && odd > (std::uint64_t(1) << 53))
                check(std::ldexp(static_cast<long double>(odd), -j));
        }
        if (QTest::currentTestFailed())
            return;
    }
}

namespace {

// Random values per pattern for the comparison of the quick way with the exact one; the
// environment's VARNHOLT_FORMATTER_SAMPLES raises it (scripts/check_scaled_rounding.sh runs
// 10^7).
int sampleCount()
{
    const char *text = std::getenv("VARNHOLT_FORMATTER_SAMPLES");
    return text != nullptr && *text != '\0' ? std::atoi(text) : 20000;
}

// The digits the exact way gives: 18 correctly rounded digits, then half away from zero.
Decimal exactRounding(Extended magnitude, int decimals)
{
    Decimal d = toDecimal(magnitude);
    d.roundTo(d.exponent + 1 + decimals);
    return d;
}

bool sameDigits(const Decimal &a, const Decimal &b)
{
    return a.count == b.count && (a.count == 0 || a.exponent == b.exponent)
        && std::memcmp(a.digits, b.digits, static_cast<std::size_t>(a.count)) == 0;
}

QString describe(const Decimal &d)
{
    return QString("%1e%2").arg(QString::fromLatin1(d.digits, d.count)).arg(d.exponent);
}

// Where the quick way answers for value, it must give the exact way's digits, and the
// pattern the exact way's text.
void compareWays(const ParsedPattern &pattern, int decimals, Extended value)
{
    Decimal quick;
    if (roundScaled(abs(value), decimals, quick)) {
        const Decimal exact = exactRounding(abs(value), decimals);
        if (!sameDigits(quick, exact))
            QFAIL(qPrintable(QString("%1 to %2 decimals: %3, exactly %4")
                                 .arg(q(formatFloat("0.00000000000000000e+00", value, kPoint)))
                                 .arg(decimals)
                                 .arg(describe(quick), describe(exact))));
    }
    // A decimal separator of several bytes and a double where the value is one: the plain
    // writing and the double's own way too.
    static const NumberLocale wide{ "\xEF\xBC\x8C", "\xE3\x80\x81" }; // "，" and "、"
    const double asDouble = static_cast<double>(value);
    const bool isDouble = Extended(asDouble) == value;
    for (const NumberLocale *locale : { &kPoint, &wide }) {
        const std::string reference = pattern.formatExactly(value, *locale);
        const std::string text = pattern.format(value, *locale);
        const std::string fromDouble = isDouble ? pattern.format(asDouble, *locale) : reference;
        if (text != reference || fromDouble != reference)
            QFAIL(qPrintable(QString("%1 by \"%2\": %3 (as a double %4), exactly %5")
                                 .arg(q(formatFloat("0.00000000000000000e+00", value, kPoint)),
                                      q(pattern.text()), q(text), q(fromDouble), q(reference))));
    }
}

} // namespace

void TestFormatter::scaledRoundingMatchesExact_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("decimals");
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("0.0") << "0.0" << 1;
    QTest::newRow("0.00") << "0.00" << 2;
    QTest::newRow("0.###") << "0.###" << 3;
    QTest::newRow("0.####") << "0.####" << 4;
    QTest::newRow("0.000000") << "0.000000" << 6;
    QTest::newRow("0.0000000000") << "0.0000000000" << 10;
    QTest::newRow("accounting") << "#,##0.00;(#,##0.00);'zero'" << 2;
    QTest::newRow("19 decimals") << "0.0000000000000000000" << 19;
    // Plain sections of every shape: no forced integer digit, forced ones and forced
    // decimals, more forced zeros than one short copy holds, a point without decimals, a
    // negative section of its own (no minus sign).
    QTest::newRow("#.##") << "#.##" << 2;
    QTest::newRow("000.0#") << "000.0#" << 2;
    QTest::newRow("30 integer zeros") << std::string(30, '0').append(".0#").c_str() << 2;
    QTest::newRow("0.") << "0." << 0;
    QTest::newRow("negative section") << "0.0##;0.00" << 3;
    QTest::newRow("17 decimals") << "0.00000000000000000" << 17;
}

// Random doubles and extended values of every magnitude the quick way can take and beyond:
// random 53- and 64-bit mantissas over 1E-22 to 1E19, and values of few digits (k / 10^j,
// the numbers a page shows) with the last bits disturbed.
void TestFormatter::scaledRoundingMatchesExact()
{
    QFETCH(QString, pattern);
    QFETCH(int, decimals);
    const ParsedPattern parsed(pattern.toStdString());
    std::mt19937_64 random(static_cast<std::uint64_t>(2027 + decimals));
    const int samples = sampleCount();
    for (int n = 0; n < samples && !QTest::currentTestFailed(); ++n) {
        const int decade = static_cast<int>(random() % 42) - 22;
        const std::uint64_t bits = random();
        const double scaled = std::ldexp(static_cast<double>(bits >> 11), -53);
        switch (n % 3) {
        case 0:
            compareWays(parsed, decimals,
                        (n & 8) ? -scaled * std::pow(10.0, decade)
                                : scaled * std::pow(10.0, decade));
            break;
        case 1:
            compareWays(parsed, decimals,
                        fromLong(std::ldexp(static_cast<long double>(bits | (1ULL << 63)), -64)
                                 * std::pow(10.0L, decade)));
            break;
        default: {
            const double shown = static_cast<double>(bits % 100000000)
                / std::pow(10.0, static_cast<int>(random() % 12));
            std::uint64_t near = 0;
            std::memcpy(&near, &shown, sizeof near);
            near += (random() % 7) - 3;
            double value = 0.0;
            std::memcpy(&value, &near, sizeof value);
            compareWays(parsed, decimals, value);
        }
        }
    }
}

void TestFormatter::scaledRoundingAtBoundaries_data()
{
    QTest::addColumn<int>("decimals");
    for (const int decimals : { 0, 1, 2, 3, 4, 5, 8, 10, 15, 19 })
        QTest::newRow(qPrintable(QString::number(decimals))) << decimals;
}

// Next to every kind of rounding boundary: the doubles and extended values nearest to
// (k + 1/2) / 10^decimals and a few units either side, for k of every length up to the
// quick way's limit of 17 digits; values whose 18 digits end in a 5 at the rounding place
// while the value lies below it (the double rounding that the quick way must leave to the
// exact one); the midpoints that are exact binary fractions (x.5, x.25, x.125); and the
// limits 10^17 and 1/4 of the last place.
void TestFormatter::scaledRoundingAtBoundaries()
{
    QFETCH(int, decimals);
    std::string text = "0";
    if (decimals > 0)
        text += "." + std::string(static_cast<std::size_t>(decimals), '0');
    const ParsedPattern parsed(text);
    std::mt19937_64 random(static_cast<std::uint64_t>(77 + decimals));
    const long double scale = std::pow(10.0L, decimals);

    auto around = [&](long double boundary) {
        const double d = static_cast<double>(boundary);
        double below = d;
        double above = d;
        long double belowL = boundary;
        long double aboveL = boundary;
        for (int step = 0; step < 4; ++step) {
            compareWays(parsed, decimals, below);
            compareWays(parsed, decimals, above);
            compareWays(parsed, decimals, fromLong(belowL));
            compareWays(parsed, decimals, fromLong(aboveL));
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
            belowL = std::nextafter(belowL, 0.0L);
            aboveL = std::nextafter(aboveL, 1e300L);
        }
    };
    const int maxDigits = 17;
    for (int length = 1; length <= maxDigits && !QTest::currentTestFailed(); ++length) {
        for (int n = 0; n < 100 && !QTest::currentTestFailed(); ++n) {
            const long double low = std::pow(10.0L, length - 1);
            const auto k
                = static_cast<std::uint64_t>(low) + random() % static_cast<std::uint64_t>(9 * low);
            around((static_cast<long double>(k) + 0.5L) / scale);
            around(static_cast<long double>(k) / scale);
            // 18 digits k 5 0...0 from a value just below: ...49999 9 at the 19th and on.
            const long double tie = (static_cast<long double>(k) + 0.5L) / scale;
            around(tie * (1.0L - std::ldexp(1.0L, -60)));
        }
    }
    for (std::uint64_t k = 0; k < 500 && !QTest::currentTestFailed(); ++k) {
        for (const long double half : { 0.5L, 0.25L, 0.75L, 0.125L, 0.375L })
            around((static_cast<long double>(k) + half) / scale);
    }
    around(1e17L / scale);
    around(0.25L / scale);
    around(0.5L / scale);
}

// The quick way is taken where it should be: values of a page's size away from any
// boundary, rounded to the pattern's decimals, give the right digits directly; a value
// within the 18-digit rounding of a boundary, one beyond 17 digits and a subnormal do not.
void TestFormatter::scaledRoundingAnswers()
{
    struct Case {
        double value;
        int decimals;
        bool answers;
        const char *digits;
        int exponent;
    };
    const Case cases[] = {
        { 1234.56789, 4, true, "12345679", 3 },
        { 2.0, 4, true, "2", 0 },
        { 10.0 / 3600.0, 4, true, "28", -3 },
        { 0.000049, 4, true, "", 0 },
        { 0.00006, 4, true, "1", -4 },
        { 99999.99996, 4, true, "1", 5 },
        { 1e-30, 2, true, "", 0 },
        { 0.0, 3, true, "", 0 },
        { 1.5, 0, false, "", 0 }, // exactly on the boundary
        { 0.125, 2, false, "", 0 },
        { 123456789012345678.0, 0, false, "", 0 },
        { 1234567890.0, 8, false, "", 0 },
        { 4.9e-324, 2, false, "", 0 },
        { 1.0, 20, false, "", 0 },
    };
    for (const Case &c : cases) {
        Decimal d;
        const bool answered = roundScaled(c.value, c.decimals, d);
        QVERIFY2(answered == c.answers, qPrintable(QString::number(c.value, 'g', 17)));
        if (!answered)
            continue;
        const std::string digits = c.digits;
        QCOMPARE(QString::fromLatin1(d.digits, d.count), QString::fromStdString(digits));
        if (!digits.empty())
            QCOMPARE(d.exponent, c.exponent);
    }
}

// The pattern kept for the thread: the same text finds the same parsed pattern without a new
// generation; another text (or one that cannot be parsed) starts a new one, which is what a
// caller holding the reference must see.
void TestFormatter::keptPatternCountsItsReplacements()
{
    const ParsedPattern &first = parsedPattern("0.##");
    const std::uint64_t generation = patternGeneration();
    QCOMPARE(&parsedPattern(std::string("0.##")), &first);
    QCOMPARE(patternGeneration(), generation);
    QCOMPARE(q(formatFloat("0.##", 2.5, kPoint)), QString("2.5"));
    QCOMPARE(patternGeneration(), generation);
    QCOMPARE(q(parsedPattern("0.0").format(1.25, kPoint)), QString("1.3"));
    QVERIFY(patternGeneration() != generation);
    const std::uint64_t second = patternGeneration();
    QVERIFY_THROWS_EXCEPTION(ConversionError,
                             parsedPattern(std::string(kMaxPatternLength + 1, '0')));
    QVERIFY(patternGeneration() != second);
    QCOMPARE(parsedPattern("0.0").text(), std::string("0.0"));
}

QTEST_GUILESS_MAIN(TestFormatter)
#include "tst_formatter.moc"
