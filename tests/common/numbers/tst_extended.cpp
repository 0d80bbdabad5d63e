// SPDX-License-Identifier: MIT
// The software extended type against the x87 long double of the host, bit for bit: the basic
// operations on random operands (exponents near each other and far apart, where the error-free
// transformations of the elementary functions live), exact ties, conversions to double and
// decimal constants.
#include "common/numbers/softextended.h"

#include "longdouble.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace varnholt;

namespace {

SoftExtended soft(long double v)
{
    if (v == 0)
        return SoftExtended(std::signbit(v) ? -0.0 : 0.0);
    int exponent = 0;
    const long double m = std::frexp(std::fabs(v), &exponent);
    return SoftExtended::fromParts(v < 0, static_cast<std::uint64_t>(std::ldexp(m, 64)),
                                   exponent - 64);
}

bool same(SoftExtended a, long double b)
{
    if (std::isnan(b))
        return isNaN(a);
    if (std::isinf(b))
        return isInf(a) && (a < SoftExtended(0)) == (b < 0);
    if (b == 0)
        return a == SoftExtended(0);
    if (a == SoftExtended(0) || isNaN(a) || isInf(a))
        return false;
    const ExtendedParts p = a.parts();
    int exponent = 0;
    const long double m = std::frexp(std::fabs(b), &exponent);
    return p.negative == (b < 0) && p.mantissa == static_cast<std::uint64_t>(std::ldexp(m, 64))
        && p.exponent == exponent - 64;
}

QString show(long double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La", v);
    return QString(text);
}

long double randomOperand(std::mt19937_64 &random, int spread)
{
    const std::uint64_t mantissa = random() | (std::uint64_t(1) << 63);
    // Low bits cleared now and then: short operands round and tie differently.
    const int cut = static_cast<int>(random() % 4) == 0 ? static_cast<int>(random() % 64) : 0;
    const long double m = std::ldexp(static_cast<long double>(mantissa >> cut << cut), -64);
    const int exponent
        = static_cast<int>(random() % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
    return (random() & 1 ? -1 : 1) * std::ldexp(m, exponent);
}

} // namespace

class TestExtended : public QObject {
    Q_OBJECT

private slots:
    void operationsMatchTheX87_data();
    void operationsMatchTheX87();
    void sumsBelowAPowerOfTwo();
    void conversionToDouble();
    void decimalConstants();
};

void TestExtended::operationsMatchTheX87_data()
{
    QTest::addColumn<int>("spread");
    QTest::addRow("exponents within 4") << 4;
    QTest::addRow("exponents within 70") << 70;
    QTest::addRow("exponents within 200") << 200;
}

void TestExtended::operationsMatchTheX87()
{
    QFETCH(int, spread);
    std::mt19937_64 random(4711 + spread);
    for (int n = 0; n < 100000; ++n) {
        const long double a = randomOperand(random, spread);
        const long double b = randomOperand(random, spread);
        const SoftExtended x = soft(a);
        const SoftExtended y = soft(b);
        const struct {
            const char *name;
            SoftExtended ours;
            long double x87;
        } results[] = { { "+", x + y, a + b },
                        { "-", x - y, a - b },
                        { "*", x * y, a * b },
                        { "/", x / y, a / b },
                        { "sqrt", sqrt(abs(x)), std::sqrt(std::fabs(a)) } };
        for (const auto &r : results)
            if (!same(r.ours, r.x87))
                QFAIL(qPrintable(
                    QString("%1 %2 %3 = %4").arg(show(a), r.name, show(b), show(r.x87))));
    }
}

// Sums next to a power of two, where the unit below is half the unit above: the other
// operand 60 to 70 places lower, of either sign, a power of two itself or not.
void TestExtended::sumsBelowAPowerOfTwo()
{
    std::mt19937_64 random(1789);
    for (int gap = 60; gap <= 70; ++gap)
        for (int n = 0; n < 400; ++n) {
            const long double a = std::ldexp(1.0L, static_cast<int>(random() % 40) - 20);
            const std::uint64_t mantissa
                = n % 4 == 0 ? std::uint64_t(1) << 63 : random() | (std::uint64_t(1) << 63);
            int exponent = 0;
            std::frexp(a, &exponent);
            const long double b = (n % 2 ? -1 : 1)
                * std::ldexp(static_cast<long double>(mantissa), exponent - 1 - gap - 63);
            QVERIFY2(same(soft(a) + soft(b), a + b), qPrintable(show(a) + " + " + show(b)));
            QVERIFY2(same(soft(a) - soft(b), a - b), qPrintable(show(a) + " - " + show(b)));
            QVERIFY2(same(soft(b) - soft(a), b - a), qPrintable(show(b) + " - " + show(a)));
        }
}

// Rounded to nearest, ties to even, into the normal and the subnormal range of a double.
void TestExtended::conversionToDouble()
{
    std::mt19937_64 random(1066);
    for (int n = 0; n < 100000; ++n) {
        long double v = randomOperand(random, 1100);
        if (n % 4 == 0) // a tie: 54 significant bits
            v = std::ldexp(static_cast<long double>((random() >> 10) | 1 | (1ULL << 53)),
                           static_cast<int>(random() % 2200) - 1100);
        const double expected = static_cast<double>(v);
        const double actual = static_cast<double>(soft(v));
        QVERIFY2(std::memcmp(&expected, &actual, sizeof expected) == 0, qPrintable(show(v)));
    }
}

// Decimal texts become the nearest value, as the compiler rounds a long double literal.
void TestExtended::decimalConstants()
{
    const struct {
        const char *text;
        long double value;
    } constants[] = {
        { "3.14159", 3.14159L },
        { "76.92307692307692307", 76.92307692307692307L },
        { "71.42857142857142857", 71.42857142857142857L },
        { "0.000912", 0.000912L },
        { "0.867", 0.867L },
        { "1.852", 1.852L },
        { "4.87", 4.87L },
        { "10.67", 10.67L },
        { "0.000561", 0.000561L },
        { "3.51", 3.51L },
        { "0.19", 0.19L },
        { "1.19", 1.19L },
        { "0.000915", 0.000915L },
        { "1.774", 1.774L },
        { "4.774", 4.774L },
        { "3.6", 3.6L },
        { "1e-9", 1e-9L },
        { "0.1", 0.1L },
    };
    for (const auto &c : constants)
        QVERIFY2(same(SoftExtended::fromText(c.text), c.value), c.text);
    // Random decimals of 20 digits against strtold, which rounds correctly.
    std::mt19937_64 random(1492);
    for (int n = 0; n < 20000; ++n) {
        std::string text = std::to_string(random() % 10) + ".";
        for (int k = 0; k < 19; ++k)
            text += static_cast<char>('0' + random() % 10);
        text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
        QVERIFY2(same(SoftExtended::fromText(text.c_str()), std::strtold(text.c_str(), nullptr)),
                 text.c_str());
    }
}

QTEST_GUILESS_MAIN(TestExtended)
#include "tst_extended.moc"
