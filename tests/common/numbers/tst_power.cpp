// SPDX-License-Identifier: MIT
#include "common/numbers/checked.h"
#include "common/numbers/errors.h"
#include "common/numbers/power.h"
#include "longdouble.h"

#include <QTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace varnholt;
using varnholt::testing::fromLong;
using varnholt::testing::toLong;

namespace {

enum class Fault { InvalidOperation, DivisionByZero, Overflow };

const Extended kNaN = Extended::quietNaN();
const Extended kInf = Extended::infinity();

} // namespace

Q_DECLARE_METATYPE(Extended)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(std::function<Extended()>)

class TestPower : public QObject {
    Q_OBJECT

private slots:
    void exactPowers_data();
    void exactPowers();
    void fractionalExponents_data();
    void fractionalExponents();
    void faults_data();
    void faults();
    void storeRoundsAndPasses();
    void keptPowersAreTheComputedOnes();
};

// Exponent 0, a zero base and whole exponents give exact results: a whole exponent is
// multiplied out, not taken through exp and ln.
void TestPower::exactPowers_data()
{
    QTest::addColumn<Extended>("base");
    QTest::addColumn<Extended>("exponent");
    QTest::addColumn<Extended>("expected");

    QTest::addRow("exponent 0") << Extended(7.5) << Extended(0) << Extended(1);
    QTest::addRow("0^0") << Extended(0) << Extended(0) << Extended(1);
    QTest::addRow("negative base ^0") << Extended(-3) << Extended(0) << Extended(1);
    QTest::addRow("zero base, fractional exponent") << Extended(0) << Extended(2.5) << Extended(0);
    QTest::addRow("zero base, whole exponent") << Extended(0) << Extended(3) << Extended(0);
    QTest::addRow("2^10") << Extended(2) << Extended(10) << Extended(1024);
    QTest::addRow("negative base, odd") << Extended(-2) << Extended(3) << Extended(-8);
    QTest::addRow("negative base, even") << Extended(-3) << Extended(4) << Extended(81);
    QTest::addRow("reciprocal") << Extended(2) << Extended(-2) << Extended(0.25);
    QTest::addRow("negative base reciprocal") << Extended(-2) << Extended(-3) << Extended(-0.125);
    // 3^40 needs all 64 bits of the significand; exp(40 ln 3) would be off in the last bits.
    QTest::addRow("3^40 exact") << Extended(3) << Extended(40)
                                << static_cast<Extended>(12157665459056928801ULL);
    QTest::addRow("1.1^2 as a product")
        << Extended(1.1) << Extended(2) << Extended(1.1) * Extended(1.1);
    QTest::addRow("beyond double, within extended")
        << Extended(2) << Extended(2000) << ldexp(Extended(1), 2000);
    QTest::addRow("reciprocal beyond double")
        << Extended(-2) << Extended(-1999) << -ldexp(Extended(1), -1999);
}

void TestPower::exactPowers()
{
    QFETCH(Extended, base);
    QFETCH(Extended, exponent);
    QFETCH(Extended, expected);
    const Extended result = power(base, exponent);
    QVERIFY2(result == expected, qPrintable(QString::number(static_cast<double>(result), 'g', 17)));
}

void TestPower::fractionalExponents_data()
{
    QTest::addColumn<Extended>("base");
    QTest::addColumn<Extended>("exponent");

    QTest::addRow("square root") << Extended(9) << Extended(0.5);
    QTest::addRow("Hazen-Williams exponent") << Extended(0.0125) << Extended(1.852);
    QTest::addRow("Shevelev exponent") << Extended(0.105) << Extended(1.3);
    QTest::addRow("negative fractional exponent") << Extended(4) << Extended(-0.5);
    QTest::addRow("large exponent beyond int") << Extended(1.0000001) << Extended(5e9);
}

void TestPower::fractionalExponents()
{
    QFETCH(Extended, base);
    QFETCH(Extended, exponent);
    const Extended result = power(base, exponent);
    const long double reference = std::exp(toLong(exponent) * std::log(toLong(base)));
    QVERIFY(std::fabs(toLong(result) - reference) <= std::fabs(reference) * 8 * LDBL_EPSILON);
}

void TestPower::faults_data()
{
    QTest::addColumn<std::function<Extended()>>("call");
    QTest::addColumn<Fault>("fault");

    using F = std::function<Extended()>;
    QTest::addRow("power: fractional exponent of negative base")
        << F([] { return power(-8, fromLong(1.0L / 3)); }) << Fault::InvalidOperation;
    QTest::addRow("power: zero base, negative whole exponent")
        << F([] { return power(0, -1); }) << Fault::DivisionByZero;
    QTest::addRow("power: zero base, negative fraction")
        << F([] { return power(0, -fromLong(0.5L)); }) << Fault::DivisionByZero;
    QTest::addRow("power: overflow by multiplication")
        << F([] { return power(10, 5000); }) << Fault::Overflow;
    QTest::addRow("power: overflow by exp")
        << F([] { return power(10, fromLong(5000.5L)); }) << Fault::Overflow;
    QTest::addRow("power: NaN") << F([] { return power(kNaN, 2); }) << Fault::InvalidOperation;
    QTest::addRow("store: NaN") << F([] { return store(kNaN); }) << Fault::InvalidOperation;
    QTest::addRow("store: beyond double")
        << F([] { return store(fromLong(1e400L)); }) << Fault::Overflow;
    QTest::addRow("store: negative beyond double")
        << F([] { return store(-fromLong(1e309L)); }) << Fault::Overflow;
    QTest::addRow("checked: infinity") << F([] { return checked(-kInf); }) << Fault::Overflow;
    QTest::addRow("divide: by zero") << F([] { return divide(-1, 0); }) << Fault::DivisionByZero;
    QTest::addRow("divide: 0/0") << F([] { return divide(0, 0); }) << Fault::InvalidOperation;
    QTest::addRow("divide: overflow")
        << F([] { return divide(fromLong(LDBL_MAX), 0.5); }) << Fault::Overflow;
    QTest::addRow("squareRoot: negative")
        << F([] { return squareRoot(-1); }) << Fault::InvalidOperation;
    QTest::addRow("naturalLog: zero") << F([] { return naturalLog(0); }) << Fault::DivisionByZero;
    QTest::addRow("naturalLog: negative")
        << F([] { return naturalLog(-1); }) << Fault::InvalidOperation;
    QTest::addRow("exponential: overflow")
        << F([] { return exponential(20000); }) << Fault::Overflow;
    QTest::addRow("arcCos: above 1")
        << F([] { return arcCos(fromLong(1.0000001L)); }) << Fault::InvalidOperation;
    QTest::addRow("arcCos: NaN") << F([] { return arcCos(kNaN); }) << Fault::InvalidOperation;
}

void TestPower::faults()
{
    QFETCH(std::function<Extended()>, call);
    QFETCH(Fault, fault);
    try {
        call();
        QFAIL("no error raised");
    } catch (const InvalidOperationError &e) {
        QCOMPARE(fault, Fault::InvalidOperation);
        QCOMPARE(QString(e.what()), QString("Invalid floating point operation"));
    } catch (const DivisionByZeroError &e) {
        QCOMPARE(fault, Fault::DivisionByZero);
        QCOMPARE(QString(e.what()), QString("Floating point division by zero"));
    } catch (const OverflowError &e) {
        QCOMPARE(fault, Fault::Overflow);
        QCOMPARE(QString(e.what()), QString("Floating point overflow"));
    }
}

// Underflow, denormals and inexact results pass silently.
void TestPower::storeRoundsAndPasses()
{
    QCOMPARE(store(fromLong(1e-400L)), 0.0);
    QCOMPARE(store(Extended(DBL_MAX)), DBL_MAX);
    QCOMPARE(store(fromLong(1.0L / 3)), 1.0 / 3);
    QCOMPARE(store(fromLong(4.9406564584124654e-324L)), 4.9406564584124654e-324);
    QCOMPARE(exponential(-20000), fromLong(0.0L));
    QCOMPARE(toLong(arcCos(-1)), std::acos(-1.0L));
    QCOMPARE(squareRoot(0), fromLong(0.0L));
    QCOMPARE(divide(1, 4), fromLong(0.25L));
}

// The powers kept from one call to the next: bases and exponents that share a mantissa and
// differ in their binary exponent or sign, more of them than are kept, asked for three
// times in turn; each result is the one that exp and ln give, bit for bit, and a fault is
// raised every time it is asked for.
void TestPower::keptPowersAreTheComputedOnes()
{
    std::vector<std::pair<Extended, Extended>> calls;
    for (const long double b : { 2.0L, 4.0L, 0.5L, 3.0L, 6.0L, 0.1L, 0.2L, 100.0L, 110.0L, 600.0L })
        for (const long double e : { 0.5L, -0.5L, 1.5L, 0.25L, 1.3L, 4.774L, -1.852L })
            calls.emplace_back(fromLong(b), fromLong(e));
    auto bits = [](Extended x) {
        const long double v = toLong(x);
        return QByteArray(reinterpret_cast<const char *>(&v), 10); // sign, exponent, mantissa
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto &[base, exponent] : calls) {
            const Extended computed = exponential(checked(exponent * naturalLog(base)));
            QCOMPARE(bits(power(base, exponent)), bits(computed));
        }
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError, power(fromLong(-2.0L), fromLong(0.5L)));
        QVERIFY_THROWS_EXCEPTION(OverflowError, power(fromLong(1e300L), fromLong(1e3L)));
        std::reverse(calls.begin(), calls.end());
    }
}

QTEST_GUILESS_MAIN(TestPower)
#include "tst_power.moc"
