// SPDX-License-Identifier: MIT
#include "common/numbers/errors.h"
#include "common/numbers/exactdecimal.h"
#include "common/numbers/reader.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

using namespace varnholt;

namespace {

const NumberLocale kPoint;
const NumberLocale kComma{ ",", "." };
const NumberLocale kArabic{ "\xd9\xab", "\xd9\xac" }; // U+066B and U+066C

const NumberLocale &localeNamed(const QString &name)
{
    if (name == ",")
        return kComma;
    if (name == "arabic")
        return kArabic;
    return kPoint;
}

// The double from_chars reads; false when the text is beyond the range of a double.
bool referenceValue(const std::string &canonical, double &value)
{
    const auto result
        = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return false;
    if (result.ec != std::errc() || result.ptr != canonical.data() + canonical.size())
        qFatal("bad reference text %s", canonical.c_str());
    return true;
}

// Same bits, so that -0.0 and 0.0 are told apart.
bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A random decimal text of 1 to maxDigits digits with the point anywhere (or nowhere),
// after the sign given.
std::string randomDigits(std::mt19937_64 &random, const char *sign, int maxDigits)
{
    std::string text = sign;
    const int count = std::uniform_int_distribution<int>(1, maxDigits)(random);
    const int point = std::uniform_int_distribution<int>(0, count)(random);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < count; ++i) {
        if (i == point)
            text += '.';
        text += static_cast<char>('0' + digit(random));
    }
    return text;
}

} // namespace

class TestReader : public QObject {
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void overflow_data();
    void overflow();
    void correctlyRounded();
    void shortTextsCorrectlyRounded();
    void digitRunsMatchExactConversion();
    void integers_data();
    void integers();
    void badIntegers_data();
    void badIntegers();
};

void TestReader::accepted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<double>("expected");

    QTest::addRow("integer") << QByteArray("1") << "." << 1.0;
    QTest::addRow("blanks around") << QByteArray("  12.5  ") << "." << 12.5;
    QTest::addRow("minus") << QByteArray("-3") << "." << -3.0;
    QTest::addRow("plus") << QByteArray("+4") << "." << 4.0;
    QTest::addRow("blank before sign") << QByteArray(" -4") << "." << -4.0;
    QTest::addRow("leading zeros") << QByteArray("00012") << "." << 12.0;
    QTest::addRow("trailing separator") << QByteArray("5.") << "." << 5.0;
    QTest::addRow("leading separator") << QByteArray(".25") << "." << 0.25;
    QTest::addRow("lone separator") << QByteArray(".") << "." << 0.0;
    QTest::addRow("lone separator in blanks") << QByteArray(" . ") << "." << 0.0;
    QTest::addRow("signed lone separator") << QByteArray("-.") << "." << -0.0;
    QTest::addRow("negative zero") << QByteArray("-0") << "." << -0.0;
    QTest::addRow("exponent") << QByteArray("2e3") << "." << 2000.0;
    QTest::addRow("signed exponent") << QByteArray("2.5E+3") << "." << 2500.0;
    QTest::addRow("negative exponent") << QByteArray("1.5e-3") << "." << 0.0015;
    QTest::addRow("exponent without digits") << QByteArray("1e") << "." << 1.0;
    QTest::addRow("exponent sign without digits") << QByteArray("1e+") << "." << 1.0;
    QTest::addRow("exponent minus without digits") << QByteArray("7E-") << "." << 7.0;
    QTest::addRow("exponent after lone separator") << QByteArray(".e") << "." << 0.0;
    QTest::addRow("exponent leading zeros") << QByteArray("1e0005") << "." << 1e5;
    QTest::addRow("exponent 499 of zero") << QByteArray("0e499") << "." << 0.0;
    QTest::addRow("exponent -499 underflows") << QByteArray("1e-499") << "." << 0.0;
    QTest::addRow("negative underflow") << QByteArray("-1e-400") << "." << -0.0;
    QTest::addRow("denormal") << QByteArray("1e-320") << "." << 1e-320;
    QTest::addRow("smallest denormal")
        << QByteArray("4.9406564584124654e-324") << "." << 4.9406564584124654e-324;
    QTest::addRow("largest double")
        << QByteArray("1.7976931348623157e308") << "." << 1.7976931348623157e308;
    QTest::addRow("many digits and exponent")
        << QByteArray("0." + QByteArray(400, '0') + "1e400") << "." << 0.1;
    QTest::addRow("long integer part") << QByteArray("1" + QByteArray(300, '0')) << "." << 1e300;
    QTest::addRow("comma locale") << QByteArray("1,5") << "," << 1.5;
    QTest::addRow("comma locale, exponent") << QByteArray(" -2,5e2 ") << "," << -250.0;
    QTest::addRow("two-byte separator") << QByteArray("1\xd9\xab"
                                                      "5")
                                        << "arabic" << 1.5;
    QTest::addRow("two-byte lone separator") << QByteArray("\xd9\xab") << "arabic" << 0.0;
}

void TestReader::accepted()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, separator);
    QFETCH(double, expected);
    const double value = readFloat(text.toStdString(), localeNamed(separator));
    QVERIFY2(sameDouble(value, expected),
             qPrintable(QString("read %1, expected %2").arg(value, 0, 'g', 17).arg(expected)));
}

void TestReader::rejected_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("separator");

    const char *const pointTexts[] = {
        "",      " ",    "   ",   "abc",    "1,000", "1 000",  "\t1",
        "1\t",   "1\n",  "1e500", "1e-500", "0e500", "1e0500", "1e99999999999999999999",
        "+",     "-",    " - ",   "e5",     "E",     "1..2",   "1.2.3",
        "--1",   "+-1",  "- 1",   "1 e5",   "1e 5",  "1e5.5",  "1e--5",
        "1e+-5", "0x10", "inf",   "nan",    "1f",    "1d",     "\xd9\xa1"
    }; // an Arabic-Indic digit
    for (const char *text : pointTexts)
        QTest::addRow("'%s'", text) << QByteArray(text) << ".";
    QTest::addRow("point in comma locale") << QByteArray("1.5") << ",";
    QTest::addRow("point in two-byte locale") << QByteArray("1.5") << "arabic";
    QTest::addRow("half a two-byte separator") << QByteArray("1\xd9") << "arabic";
}

void TestReader::rejected()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, separator);
    const std::string s = text.toStdString();
    try {
        const double value = readFloat(s, localeNamed(separator));
        QFAIL(qPrintable(QString("read as %1").arg(value)));
    } catch (const ConversionError &e) {
        QCOMPARE(QByteArray(e.what()), "'" + text + "' is not a valid floating point value");
    }
}

void TestReader::overflow_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("1e499") << QByteArray("1e499");
    QTest::addRow("-1e400") << QByteArray("-1e400");
    QTest::addRow("just above the largest double") << QByteArray("1.7976931348623159e308");
    QTest::addRow("many digits") << QByteArray("9" + QByteArray(320, '0'));
    QTest::addRow("digits and exponent") << QByteArray("0.000001e315");
}

void TestReader::overflow()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(OverflowError, readFloat(text.toStdString(), kPoint));
    try {
        readFloat(text.toStdString(), kPoint);
    } catch (const OverflowError &e) {
        QCOMPARE(QString(e.what()), QString("Floating point overflow"));
    }
}

// Random and hard decimal texts, rewritten with blanks, a '+' and other separators, must
// give the correctly rounded double that from_chars gives for the plain text.
void TestReader::correctlyRounded()
{
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> exponent(-340, 320);
    std::uniform_int_distribution<std::uint64_t> bits;

    auto check = [](const std::string &canonical) {
        double expected = 0.0;
        if (!referenceValue(canonical, expected)) {
            // The random texts have at most 30 digits, so only a large exponent overflows;
            // a small one underflows to a signed zero.
            const bool negative = canonical[0] == '-';
            if (canonical.find("e-") == std::string::npos) {
                QVERIFY_THROWS_EXCEPTION(OverflowError, readFloat(canonical, kPoint));
                return;
            }
            expected = negative ? -0.0 : 0.0;
        }
        std::string variant = "  " + canonical + " ";
        if (variant[2] != '-')
            variant.insert(2, "+");
        std::string comma = canonical;
        std::string arabic;
        for (const char c : canonical) {
            if (c == '.')
                arabic += "\xd9\xab";
            else
                arabic += c;
        }
        for (char &c : comma)
            if (c == '.')
                c = ',';
        QVERIFY2(sameDouble(readFloat(canonical, kPoint), expected), canonical.c_str());
        QVERIFY2(sameDouble(readFloat(variant, kPoint), expected), variant.c_str());
        QVERIFY2(sameDouble(readFloat(comma, kComma), expected), comma.c_str());
        QVERIFY2(sameDouble(readFloat(arabic, kArabic), expected), canonical.c_str());
    };

    for (int n = 0; n < 3000; ++n) {
        std::string text = randomDigits(random, n % 2 ? "-" : "", 30);
        text += 'e' + std::to_string(exponent(random));
        check(text);
        if (QTest::currentTestFailed())
            return;
    }

    // Exact midpoints between neighbouring doubles, and one digit either side of them:
    // the texts where a careless conversion rounds the wrong way. A long double holds the
    // midpoint exactly, and printf writes its exact decimal expansion.
    for (int n = 0; n < 600; ++n) {
        double a = 0.0;
        const std::uint64_t pattern = bits(random) & 0x7fefffffffffffffULL;
        std::memcpy(&a, &pattern, sizeof a);
        const double b = std::nextafter(a, 2.0 * a + 1.0);
        const long double mid = (static_cast<long double>(a) + b) / 2;
        char text[1200];
        const int length = std::snprintf(text, sizeof text, "%.800Le", mid);
        QVERIFY(length > 0 && length < static_cast<int>(sizeof text));
        std::string exact(text, static_cast<std::size_t>(length));
        const std::size_t e = exact.find('e');
        std::string mantissa = exact.substr(0, e);
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.find('.') == std::string::npos)
            continue; // a C locale that writes ',' would need another test
        const std::string tail = exact.substr(e);
        check(mantissa + tail);
        check(mantissa + "1" + tail);
        std::string below = mantissa;
        if (below.back() > '1') {
            --below.back();
            check(below + "9" + tail);
        }
        if (QTest::currentTestFailed())
            return;
    }
}

// Texts of up to 19 significant digits with small exponents, the range that is converted
// without from_chars: random ones, and 17 to 19 digit roundings of midpoints between
// neighbouring doubles, where an extended product can end up on the wrong side.
void TestReader::shortTextsCorrectlyRounded()
{
    std::mt19937_64 random(20251222);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_real_distribution<double> magnitude(-12.0, 20.0);

    auto check = [](const std::string &text) {
        double expected = 0.0;
        QVERIFY(referenceValue(text, expected));
        QVERIFY2(sameDouble(readFloat(text, kPoint), expected), text.c_str());
    };
    for (int n = 0; n < 20000 && !QTest::currentTestFailed(); ++n) {
        std::string text = randomDigits(random, n % 3 ? "" : "-", 19);
        if (n % 2)
            text += 'e' + std::to_string(exponent(random));
        check(text);
    }
    for (int n = 0; n < 20000 && !QTest::currentTestFailed(); ++n) {
        const double a = std::pow(10.0, magnitude(random));
        const long double mid = (static_cast<long double>(a) + std::nextafter(a, 2 * a)) / 2;
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%.*Le", 16 + n % 3, mid);
        QVERIFY(length > 0 && length < static_cast<int>(sizeof text));
        check(text);
    }
}

// The direct conversion of up to 19 significant digits against the big-integer one, on the
// same digits and scale: random mantissas of every length with the point anywhere, digit
// runs that straddle the eight- and four-at-a-time steps (leading and trailing zeros, runs
// of 9s), and the largest mantissas that still fit 64 bits.
void TestReader::digitRunsMatchExactConversion()
{
    std::mt19937_64 random(20270103);
    std::uniform_int_distribution<int> scaleOf(-48, 48);
    std::uniform_int_distribution<int> lengthOf(1, 19);
    std::uniform_int_distribution<int> digit(0, 9);

    // digits with the point placed so that `fraction` of them follow it, times 10^exponent.
    auto check = [](const std::string &digits, int fraction, int exponent) {
        std::string text = digits;
        if (fraction > 0)
            text.insert(text.size() - static_cast<std::size_t>(fraction), ".");
        text += 'e' + std::to_string(exponent);
        bool overflow = false;
        const double expected = exact::toDouble(digits, exponent - fraction, overflow);
        QVERIFY(!overflow);
        QVERIFY2(sameDouble(readFloat(text, kPoint), expected), text.c_str());
        QVERIFY2(sameDouble(readFloat("-" + text, kPoint), -expected), text.c_str());
    };

    for (int n = 0; n < 40000 && !QTest::currentTestFailed(); ++n) {
        const int length = lengthOf(random);
        std::string digits;
        for (int i = 0; i < length; ++i)
            digits += static_cast<char>('0' + digit(random));
        const int fraction = std::uniform_int_distribution<int>(0, length)(random);
        check(digits, fraction, scaleOf(random));
    }
    const char *const runs[] = { "1",
                                 "00000001",
                                 "000000000001",
                                 "10000000",
                                 "100000000000",
                                 "99999999",
                                 "999999999999",
                                 "9999999999999999999",
                                 "18446744073709551615",
                                 "1844674407370955161",
                                 "9007199254740993",
                                 "9007199254740992",
                                 "12345678901234567",
                                 "0000000000000000000000012345678901234567890",
                                 "4503599627370497" };
    for (const char *run : runs) {
        const std::string digits = run;
        const int size = static_cast<int>(digits.size());
        for (int fraction = 0; fraction <= size && !QTest::currentTestFailed(); ++fraction)
            for (int exponent = -40; exponent <= 40; exponent += 4)
                check(digits, fraction, exponent);
    }
}

void TestReader::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addRow("plain") << "42" << 42;
    QTest::addRow("blanks and minus") << " -7 " << -7;
    QTest::addRow("plus") << "+3" << 3;
    QTest::addRow("leading zeros") << "0010" << 10;
    QTest::addRow("largest") << "2147483647" << 2147483647;
    QTest::addRow("smallest") << "-2147483648" << (-2147483647 - 1);
}

void TestReader::integers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(readInteger(text.toStdString()), expected);
}

void TestReader::badIntegers_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : { "", " ", "+", "-", "2147483648", "-2147483649", "1.0", "1e3", "12a",
                              "- 1", "1 2", "\t5", "99999999999999999999999", "0x10" })
        QTest::addRow("'%s'", text) << text;
}

void TestReader::badIntegers()
{
    QFETCH(QString, text);
    try {
        const int value = readInteger(text.toStdString());
        QFAIL(qPrintable(QString("read as %1").arg(value)));
    } catch (const ConversionError &e) {
        QCOMPARE(QString(e.what()), "'" + text + "' is not a valid integer value");
    }
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
