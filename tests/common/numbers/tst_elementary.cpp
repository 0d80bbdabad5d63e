// SPDX-License-Identifier: MIT
// The elementary functions against MPFR: on random arguments (10^6 for each main range, 10^5
// for the others), every result lies within one unit in the last place of the exact value
// (MPFR at 160 bits) and at least 99.9 % are the correctly rounded one (MPFR at 64 bits,
// round to nearest).
#include "common/numbers/elementary.h"
#include "common/numbers/elementarytables.h"

#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <mpfr.h>

#include <cstdint>
#include <functional>
#include <random>

using namespace varnholt;

namespace {

constexpr int kMain = 1000000;
constexpr int kOther = 100000;

// An MPFR number of `bits` bits, freed at the end of its scope.
class Real {
public:
    explicit Real(mpfr_prec_t bits) { mpfr_init2(m_value, bits); }
    ~Real() { mpfr_clear(m_value); }
    Real(const Real &) = delete;
    Real &operator=(const Real &) = delete;
    mpfr_ptr get() { return m_value; }

private:
    mpfr_t m_value;
};

void setExact(mpfr_ptr target, Extended x)
{
    if (x == Extended(0)) {
        mpfr_set_zero(target, 1);
        return;
    }
    const ExtendedParts p = x.parts();
    mpfr_set_uj_2exp(target, p.mantissa, p.exponent, MPFR_RNDN);
    if (p.negative)
        mpfr_neg(target, target, MPFR_RNDN);
}

struct Accuracy {
    int correctlyRounded = 0;
    int withinOneUlp = 0;
    double worstUlps = 0.0;
};

using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Accuracy measure(const std::function<Extended(std::mt19937_64 &)> &argument,
                 Extended (*function)(Extended), Reference reference, int count)
{
    std::mt19937_64 random(20261222);
    Accuracy a;
    Real x(64), rounded(64), exact(160), ours(64), error(160);
    for (int n = 0; n < count; ++n) {
        const Extended arg = argument(random);
        const Extended result = function(arg);
        setExact(x.get(), arg);
        reference(rounded.get(), x.get(), MPFR_RNDN);
        reference(exact.get(), x.get(), MPFR_RNDN);
        setExact(ours.get(), result);
        if (mpfr_equal_p(ours.get(), rounded.get()))
            ++a.correctlyRounded;
        // |ours - exact| in units of the last place of the correctly rounded result.
        mpfr_sub(error.get(), ours.get(), exact.get(), MPFR_RNDN);
        const long lastPlace = mpfr_get_exp(rounded.get()) - 64;
        mpfr_mul_2si(error.get(), error.get(), -lastPlace, MPFR_RNDN);
        const double ulps = std::abs(mpfr_get_d(error.get(), MPFR_RNDN));
        if (ulps < 1.0)
            ++a.withinOneUlp;
        a.worstUlps = std::max(a.worstUlps, ulps);
    }
    return a;
}

Extended randomMantissa(std::mt19937_64 &random, int exponent)
{
    return Extended::fromParts(false, random() | (std::uint64_t(1) << 63), exponent);
}

// Uniform in [low, high).
Extended uniform(std::mt19937_64 &random, Extended low, Extended high)
{
    return low + (high - low) * randomMantissa(random, -64);
}

} // namespace

Q_DECLARE_METATYPE(std::function<Extended(std::mt19937_64 &)>)
Q_DECLARE_METATYPE(Reference)
using ExtendedFunction = Extended (*)(Extended);
Q_DECLARE_METATYPE(ExtendedFunction)

class TestElementary : public QObject {
    Q_OBJECT

private slots:
    void againstMpfr_data();
    void againstMpfr();
    void exactCases();
    void tablesAreTheirSeries();
};

void TestElementary::againstMpfr_data()
{
    using Argument = std::function<Extended(std::mt19937_64 &)>;
    QTest::addColumn<Argument>("argument");
    QTest::addColumn<ExtendedFunction>("function");
    QTest::addColumn<Reference>("reference");
    QTest::addColumn<int>("count");

    QTest::addRow("log, 2^-200 to 2^200") << Argument([](std::mt19937_64 &r) {
        return randomMantissa(r, static_cast<int>(r() % 400) - 263);
    }) << ExtendedFunction(elementary::log)
                                          << Reference(mpfr_log) << kMain;
    QTest::addRow("log, next to 1") << Argument([](std::mt19937_64 &r) {
        return Extended(1) + uniform(r, Extended(-1) / 64, Extended(1) / 64);
    }) << ExtendedFunction(elementary::log)
                                    << Reference(mpfr_log) << kOther;
    QTest::addRow("exp, -40 to 40")
        << Argument([](std::mt19937_64 &r) { return uniform(r, Extended(-40), Extended(40)); })
        << ExtendedFunction(elementary::exp) << Reference(mpfr_exp) << kMain;
    QTest::addRow("exp, the whole range") << Argument([](std::mt19937_64 &r) {
        return uniform(r, Extended(-11350), Extended(11350));
    }) << ExtendedFunction(elementary::exp)
                                          << Reference(mpfr_exp) << kOther;
    QTest::addRow("acos, -1 to 1")
        << Argument([](std::mt19937_64 &r) { return uniform(r, Extended(-1), Extended(1)); })
        << ExtendedFunction(elementary::acos) << Reference(mpfr_acos) << kMain;
    QTest::addRow("acos, next to 1") << Argument([](std::mt19937_64 &r) {
        return Extended(1) - randomMantissa(r, -64 - static_cast<int>(r() % 60));
    }) << ExtendedFunction(elementary::acos)
                                     << Reference(mpfr_acos) << kOther;
    QTest::addRow("sin, 0 to 3.2")
        << Argument([](std::mt19937_64 &r) { return uniform(r, Extended(0), Extended(3.2)); })
        << ExtendedFunction(elementary::sin) << Reference(mpfr_sin) << kOther;
    QTest::addRow("cos, 0 to 3.2")
        << Argument([](std::mt19937_64 &r) { return uniform(r, Extended(0), Extended(3.2)); })
        << ExtendedFunction(elementary::cos) << Reference(mpfr_cos) << kOther;
    QTest::addRow("sin, -1000 to 1000")
        << Argument([](std::mt19937_64 &r) { return uniform(r, Extended(-1000), Extended(1000)); })
        << ExtendedFunction(elementary::sin) << Reference(mpfr_sin) << kOther;
}

void TestElementary::againstMpfr()
{
    using Argument = std::function<Extended(std::mt19937_64 &)>;
    QFETCH(Argument, argument);
    QFETCH(ExtendedFunction, function);
    QFETCH(Reference, reference);
    QFETCH(int, count);
    const Accuracy a = measure(argument, function, reference, count);
    qInfo("%d of %d correctly rounded, %d within 1 ulp, worst %.3f ulp", a.correctlyRounded, count,
          a.withinOneUlp, a.worstUlps);
    QCOMPARE(a.withinOneUlp, count);
    QVERIFY(a.correctlyRounded >= count - count / 1000);
}

// Values that are exact, and the ends of the ranges.
void TestElementary::exactCases()
{
    QCOMPARE(elementary::log(Extended(1)), Extended(0));
    QCOMPARE(elementary::exp(Extended(0)), Extended(1));
    QCOMPARE(elementary::acos(Extended(1)), Extended(0));
    QCOMPARE(elementary::sin(Extended(0)), Extended(0));
    QCOMPARE(elementary::cos(Extended(0)), Extended(1));
    QVERIFY(isInf(elementary::exp(Extended(11357))));
    QCOMPARE(elementary::exp(Extended(-11357)), Extended(0));
    // e^x for the largest x that stays finite, and ln of the largest value.
    QVERIFY(isFinite(elementary::exp(Extended(11356.5))));
    const Extended largest = Extended::fromParts(false, ~std::uint64_t(0), 16383 - 63);
    Real x(64), expected(64);
    setExact(x.get(), largest);
    mpfr_log(expected.get(), x.get(), MPFR_RNDN);
    Real ours(64);
    setExact(ours.get(), elementary::log(largest));
    QVERIFY(mpfr_equal_p(ours.get(), expected.get()));
    // pi, from arccos(-1), is pi rounded to 64 bits.
    Real pi(64);
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    setExact(ours.get(), elementary::acos(Extended(-1)));
    QVERIFY(mpfr_equal_p(ours.get(), pi.get()));
}

// The tables' constants are the values that their series give, bit for bit, on this build's
// extended type (the x87 or the software one). VARNHOLT_TABLES_UPDATE=1 writes the constants
// anew from the series, after a change of a table.
void TestElementary::tablesAreTheirSeries()
{
    const elementary::Tables computed = elementary::tablesFromSeries();
    if (const char *update = std::getenv("VARNHOLT_TABLES_UPDATE"); update && *update == '1') {
        const std::string path = VARNHOLT_SOURCE_DIR "/src/common/numbers/elementarytables.inc";
        std::FILE *file = std::fopen(path.c_str(), "wb");
        QVERIFY(file);
        const std::string text = elementary::tablesSource(computed);
        QCOMPARE(std::fwrite(text.data(), 1, text.size(), file), text.size());
        QCOMPARE(std::fclose(file), 0);
        return;
    }
    std::vector<Extended> series, constants;
    elementary::forEachValue(computed, [&](const Extended &x) { series.push_back(x); });
    elementary::forEachValue(elementary::tables(),
                             [&](const Extended &x) { constants.push_back(x); });
    QCOMPARE(constants.size(), series.size());
    for (std::size_t k = 0; k < series.size(); ++k) {
        const Extended a = constants[k], b = series[k];
        const bool same = a == Extended(0)
            ? b == Extended(0) && signBit(a) == signBit(b)
            : b != Extended(0) && a.parts().mantissa == b.parts().mantissa
                && a.parts().exponent == b.parts().exponent
                && a.parts().negative == b.parts().negative;
        QVERIFY2(same, qPrintable(QString("value %1 of the tables").arg(k)));
    }
}

QTEST_GUILESS_MAIN(TestElementary)
#include "tst_elementary.moc"
