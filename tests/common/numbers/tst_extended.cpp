// SPDX-License-Identifier: MIT
// The software extended type against the x87 long double of the host, bit for bit: the basic
// operations on random operands (exponents near each other and far apart, where the error-free
// transformations of the elementary functions live), exact ties, special values, conversions
// to double and decimal constants. Boost.Multiprecision's binary float of the same format is
// a second reference for the same operands, where it rounds correctly.
#include "common/numbers/softextended.h"

#include "longdouble.h"

#include <QTest>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace varnholt;

namespace {

SoftExtended soft(long double v)
{
    if (std::isnan(v))
        return SoftExtended::quietNaN();
    if (std::isinf(v))
        return v < 0 ? -SoftExtended::infinity() : SoftExtended::infinity();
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

using BoostNumber = boost::multiprecision::number<
    boost::multiprecision::backends::cpp_bin_float<
        64, boost::multiprecision::backends::digit_base_2, void, std::int16_t, -16382, 16383>,
    boost::multiprecision::et_off>;

BoostNumber reference(long double v)
{
    return BoostNumber(v); // exact: the same significand and a wider exponent range
}

bool same(const BoostNumber &a, SoftExtended b)
{
    return same(b, static_cast<long double>(a));
}

// Whether the leading bits of two finite non-zero operands lie 65 or more places apart: Boost
// 1.74 rounds such sums wrongly (it drops the smaller operand before rounding).
bool farApart(long double a, long double b)
{
    if (a == 0 || b == 0)
        return false;
    int ea = 0, eb = 0;
    std::frexp(a, &ea);
    std::frexp(b, &eb);
    return std::abs(ea - eb) >= 65;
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
    void specialValues();
    void exactProductIsDekkers();
    void exactSumIsKnuths_data();
    void exactSumIsKnuths();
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
    for (int n = 0; n < 300000; ++n) {
        const long double a = randomOperand(random, spread);
        const long double b = randomOperand(random, spread);
        const SoftExtended x = soft(a);
        const SoftExtended y = soft(b);
        const BoostNumber p = reference(a), q = reference(b);
        const bool apart = farApart(a, b);
        const struct {
            const char *name;
            SoftExtended ours;
            long double x87;
            BoostNumber boost;
            bool boostRounds;
        } results[] = { { "+", x + y, a + b, p + q, !apart },
                        { "-", x - y, a - b, p - q, !apart },
                        { "*", x * y, a * b, p * q, true },
                        { "/", x / y, a / b, p / q, true },
                        { "sqrt", sqrt(abs(x)), std::sqrt(std::fabs(a)), sqrt(abs(p)), true } };
        for (const auto &r : results) {
            if (!same(r.ours, r.x87))
                QFAIL(qPrintable(
                    QString("%1 %2 %3 = %4").arg(show(a), r.name, show(b), show(r.x87))));
            if (r.boostRounds && !same(r.boost, r.ours))
                QFAIL(qPrintable(
                    QString("%1 %2 %3: Boost gives %4")
                        .arg(show(a), r.name, show(b), show(static_cast<long double>(r.boost)))));
        }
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

// Zeros, infinities and NaNs through every operation, and truncation, as the x87 gives them:
// the signs of zero sums, products and quotients, the invalid operations, the exact
// cancellation.
void TestExtended::specialValues()
{
    const long double inf = HUGE_VALL;
    const long double values[] = { 0.0L,
                                   -0.0L,
                                   inf,
                                   -inf,
                                   NAN,
                                   1.0L,
                                   -1.0L,
                                   0.75L,
                                   -2.5L,
                                   0x1p-16000L,
                                   0x1.fffffffffffffffep16383L,
                                   3.0L,
                                   1e-30L };
    const auto sameBits = [](SoftExtended ours, long double x87) {
        // Below the normal range the type flushes to zero where the x87 keeps a subnormal.
        if (x87 != 0 && std::fabs(x87) < LDBL_MIN)
            return ours == SoftExtended(0) && signBit(ours) == static_cast<bool>(std::signbit(x87));
        if (x87 == 0 && !std::isnan(x87))
            return ours == SoftExtended(0) && signBit(ours) == static_cast<bool>(std::signbit(x87));
        return same(ours, x87);
    };
    for (const long double a : values)
        for (const long double b : values) {
            const SoftExtended x = soft(a), y = soft(b);
            const QString where = show(a) + ", " + show(b);
            QVERIFY2(sameBits(x + y, a + b), qPrintable("+ " + where));
            QVERIFY2(sameBits(x - y, a - b), qPrintable("- " + where));
            QVERIFY2(sameBits(x * y, a * b), qPrintable("* " + where));
            QVERIFY2(sameBits(x / y, a / b), qPrintable("/ " + where));
            QVERIFY2((x < y) == (a < b) && (x == y) == (a == b) && (x <= y) == (a <= b),
                     qPrintable("order " + where));
        }
    for (const long double a : values) {
        QVERIFY2(sameBits(sqrt(soft(a)), std::sqrt(a)), qPrintable("sqrt " + show(a)));
        QVERIFY2(sameBits(trunc(soft(a)), std::trunc(a)), qPrintable("trunc " + show(a)));
    }
    const long double fractions[] = {
        0.5L,      1.5L,    -2.75L, 12345.678L, 0x1.fffffffffffffffep62L, 0x1.fffffffffffffffep63L,
        -0x1p-70L, 0x1.8p0L
    };
    for (const long double a : fractions)
        QVERIFY2(sameBits(trunc(soft(a)), std::trunc(a)), qPrintable("trunc " + show(a)));
    // Overflow of a product and a sum to infinity, and the largest finite value kept.
    const long double big = 0x1.fffffffffffffffep16383L;
    QVERIFY(isInf(soft(big) + soft(big)) && isInf(soft(big) * soft(2.0L)));
    QVERIFY(same(soft(big) * soft(1.0L), big));
}

// The pair of the software type's exact product is the one of Dekker's product on the x87:
// the rounded product and its exact error, signs and zero errors included.
void TestExtended::exactProductIsDekkers()
{
    const auto split = [](long double a, long double &hi, long double &lo) {
        const long double c = 4294967297.0L * a;
        hi = c - (c - a);
        lo = a - hi;
    };
    std::mt19937_64 random(2718);
    for (int n = 0; n < 100000; ++n) {
        const long double a = randomOperand(random, 300);
        const long double b = n % 5 == 0 ? std::ldexp(1.0L, static_cast<int>(random() % 40) - 20)
                                         : randomOperand(random, 300);
        long double ah, al, bh, bl;
        split(a, ah, al);
        split(b, bh, bl);
        const long double p = a * b;
        const long double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
        SoftExtended hi, lo;
        QVERIFY(SoftExtended::exactProduct(soft(a), soft(b), hi, lo));
        QVERIFY2(same(hi, p) && same(lo, e) && signBit(lo) == static_cast<bool>(std::signbit(e)),
                 qPrintable(show(a) + " * " + show(b)));
    }
}

void TestExtended::exactSumIsKnuths_data()
{
    QTest::addColumn<int>("spread");
    QTest::addRow("exponents within 4") << 4;
    QTest::addRow("exponents within 70") << 70;
    QTest::addRow("exponents within 200") << 200;
}

// The pair of the software type's exact sum is Knuth's two-sum on the x87 where it is formed
// (the error and its sign too), for operands near each other, far apart and cancelling.
void TestExtended::exactSumIsKnuths()
{
    QFETCH(int, spread);
    std::mt19937_64 random(3141 + spread);
    int formed = 0;
    for (int n = 0; n < 100000; ++n) {
        const long double a = randomOperand(random, spread);
        const long double b = n % 7 == 0
            ? -a * (1 + std::ldexp(1.0L, -static_cast<int>(random() % 70)))
            : randomOperand(random, spread);
        const long double s = a + b;
        const long double bb = s - a;
        const long double e = (a - (s - bb)) + (b - bb);
        SoftExtended hi, lo;
        if (!SoftExtended::exactSum(soft(a), soft(b), hi, lo))
            continue;
        ++formed;
        const auto sameBits = [](SoftExtended ours, long double x87) {
            return same(ours, x87) && signBit(ours) == static_cast<bool>(std::signbit(x87));
        };
        QVERIFY2(sameBits(hi, s) && sameBits(lo, e), qPrintable(show(a) + " + " + show(b)));
    }
    // The pair is formed wherever the sum's window holds it whole: for close exponents always.
    if (spread == 4)
        QCOMPARE(formed, 100000);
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
        { "-2.5e3", -2.5e3L },
        { "18446744073709551617", 18446744073709551617.0L }, // 2^64 + 1: a tie, to even
        { "18446744073709551619", 18446744073709551619.0L },
        { "1e4000", 1e4000L },
        { "1.18973149535723176502e+4932", 1.18973149535723176502e+4932L },
        { "3.3621031431120935063e-4932", 3.3621031431120935063e-4932L },
        { "123456789012345678901234567890.5", 123456789012345678901234567890.5L },
        { "0.000000000000000000000000000000000001", 1e-36L },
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
