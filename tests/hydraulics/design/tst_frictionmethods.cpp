// SPDX-License-Identifier: MIT
// The friction formulas of the water-supply standard: Colebrook-White solved to convergence
// against its explicit solution through the Lambert W function and against published
// explicit approximations, the viscosity of water against its tabulated values, and
// Hazen-Williams, Chezy and the local loss against worked cases and the handbook's own
// formulas.
#include "hydraulics/design/frictionmethods.h"
#include "hydraulics/design/methodgradient.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/pressure/frictiongradient.h"

#include <QtTest>

#include <boost/math/special_functions/lambert_w.hpp>

#include <cmath>

using namespace varnholt;

namespace {

double relativeError(double actual, double expected)
{
    return std::fabs(actual - expected) / std::fabs(expected);
}

// The explicit solution of 1/sqrt(l) = -2 log10(k/(3.7 d) + 2.51/(Re sqrt(l))): with
// x = 1/sqrt(l), b = k/(3.7 d), a = 2.51/Re and c = 2/ln 10, x = c W(e^(b/(a c))/(a c)) - b/a
// (e.g. Keady, "Colebrook-White formula for pipe flows", J. Hydraul. Eng. 124, 1998; Sonnad
// and Goudar, J. Hydraul. Eng. 132, 2006).
long double lambertWLambda(long double re, long double relativeRoughness)
{
    const long double a = 2.51L / re;
    const long double b = relativeRoughness / 3.7L;
    const long double c = 2 / std::log(10.0L);
    const long double z = std::exp(b / (a * c)) / (a * c);
    const long double x = c * boost::math::lambert_w0(z) - b / a;
    return 1 / (x * x);
}

// Haaland (J. Fluids Eng. 105, 1983): 1/sqrt(l) = -1.8 log10((k/(3.7 d))^1.11 + 6.9/Re),
// within about 2 % of Colebrook-White.
double haalandLambda(double re, double relativeRoughness)
{
    const double x = -1.8 * std::log10(std::pow(relativeRoughness / 3.7, 1.11) + 6.9 / re);
    return 1 / (x * x);
}

} // namespace

class TestFrictionMethods : public QObject {
    Q_OBJECT

private slots:
    void colebrookMatchesLambertW_data();
    void colebrookMatchesLambertW();
    void colebrookMatchesExplicitApproximations();
    void waterViscosity_data();
    void waterViscosity();
    void hazenWilliams_data();
    void hazenWilliams();
    void chezy();
    void pavlovsky_data();
    void pavlovsky();
    void localLoss();
    void methodRefusals_data();
    void methodRefusals();
    void methodsComposeTheFormulas();
};

// Smooth to rough, transitional to fully turbulent, where the Lambert W argument stays
// finite in extended precision.
void TestFrictionMethods::colebrookMatchesLambertW_data()
{
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("roughness");
    for (const double re : { 4e3, 2e4, 1e5, 1e6, 1e7, 1e8 }) {
        for (const double k : { 0.0, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 5e-2 }) {
            if (k * re < 5000) // e^(b/(a c)) stays in range
                QTest::addRow("Re %g, k/d %g", re, k) << re << k;
        }
    }
}

void TestFrictionMethods::colebrookMatchesLambertW()
{
    QFETCH(double, re);
    QFETCH(double, roughness);
    const ColebrookSolution solved = colebrookLambda(re, roughness);
    const long double exact = lambertWLambda(re, roughness);
    QVERIFY2(relativeError(solved.lambda, static_cast<double>(exact)) < 1e-13,
             qPrintable(QString("%1 against %2")
                            .arg(solved.lambda, 0, 'g', 17)
                            .arg(static_cast<double>(exact), 0, 'g', 17)));
    QVERIFY(solved.iterations < 12);
    // The equation holds at the solution.
    const long double x = 1 / std::sqrt(static_cast<long double>(solved.lambda));
    const long double residual = x + 2 * std::log10(roughness / 3.7L + 2.51L * x / re);
    QVERIFY(std::fabs(residual) < 1e-12L * x);
}

// Beside Haaland's explicit formula (2 %) and, for smooth pipes, Blasius' 0.3164 Re^-0.25
// (Re 4000 to 1E5, about 3 %); and the Moody-chart value 0.0180 of a smooth pipe at Re 1E5.
void TestFrictionMethods::colebrookMatchesExplicitApproximations()
{
    for (const double re : { 4e3, 1e4, 1e5, 1e6, 1e7 }) {
        for (const double k : { 1e-6, 1e-4, 1e-3, 1e-2 })
            QVERIFY(relativeError(colebrookLambda(re, k).lambda, haalandLambda(re, k)) < 0.02);
    }
    for (const double re : { 4e3, 1e4, 3e4, 1e5 })
        QVERIFY(relativeError(colebrookLambda(re, 0).lambda, 0.3164 * std::pow(re, -0.25)) < 0.03);
    QVERIFY(std::fabs(colebrookLambda(1e5, 0).lambda - 0.0180) < 0.0001);
}

// The kinematic viscosity as the dynamic viscosity over the density of the tabulated
// properties of water (e.g. the "水的物理性质" table of the chemical-engineering handbooks:
// 0 C 1.7921 mPa s and 999.9 kg/m3, 10 C 1.3077 and 999.7, 20 C 1.0050 and 998.2, 30 C
// 0.8007 and 995.7, 40 C 0.6560 and 992.2); Poiseuille's formula keeps within 1.2 %.
void TestFrictionMethods::waterViscosity_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<double>("nu");
    QTest::newRow("0 C") << 0.0 << 1.7921e-3 / 999.9;
    QTest::newRow("10 C") << 10.0 << 1.3077e-3 / 999.7;
    QTest::newRow("20 C") << 20.0 << 1.0050e-3 / 998.2;
    QTest::newRow("30 C") << 30.0 << 0.8007e-3 / 995.7;
    QTest::newRow("40 C") << 40.0 << 0.6560e-3 / 992.2;
}

void TestFrictionMethods::waterViscosity()
{
    QFETCH(double, celsius);
    QFETCH(double, nu);
    QVERIFY(relativeError(waterKinematicViscosity(celsius), nu) < 0.012);
    QVERIFY(relativeError(reynoldsNumber(1.0, 0.1, 1e-6), 1e5) < 1e-15);
}

// Worked by hand from i = 10.67 q^1.852 / (C^1.852 d^4.87), and the handbook's own
// Hazen-Williams gradient of steel and cast-iron pipe (C = 100) for the same pipes.
void TestFrictionMethods::hazenWilliams_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("gradient");
    QTest::newRow("q 0.1, d 0.3, C 100") << 0.1 << 0.3 << 100.0 << 0.010437197677;
    QTest::newRow("q 0.05, d 0.2, C 130") << 0.05 << 0.2 << 130.0 << 0.012812022719;
}

void TestFrictionMethods::hazenWilliams()
{
    QFETCH(double, q);
    QFETCH(double, d);
    QFETCH(double, c);
    QFETCH(double, gradient);
    QVERIFY(relativeError(hazenWilliamsGradient(q, d, c), gradient) < 1e-10);
    for (const double flow : { 0.001, 0.02, 0.4 }) {
        for (const double dia : { 0.05, 0.3, 1.2 }) {
            const double handbook
                = *frictionGradient(FrictionFormula::HazenWilliams, 100, 1.0, dia, flow);
            QVERIFY(relativeError(hazenWilliamsGradient(flow, dia, 100), handbook) < 1e-12);
        }
    }
}

// With y = 1/6 Chezy is Manning's formula: for n = 0.013 and R = D/4 it gives the gradient
// of the handbook's full concrete pipe.
void TestFrictionMethods::chezy()
{
    for (const double d : { 0.2, 0.6, 1.5, 3.0 }) {
        for (const double q : { 0.01, 0.3, 2.0 }) {
            const GravityFlow handbook = fullPipeFromFlow(d, q);
            const double i = chezyGradient(handbook.velocity, d / 4, 0.013, 1.0 / 6.0);
            QVERIFY(relativeError(i, handbook.gradient) < 1e-12);
        }
    }
    // v = C sqrt(R i) holds for a Pavlovsky exponent as well.
    const double y = *pavlovskyExponent(0.014, 0.5);
    const double i = chezyGradient(1.2, 0.5, 0.014, y);
    const double chezyC = std::pow(0.5, y) / 0.014;
    QVERIFY(relativeError(chezyC * std::sqrt(0.5 * i), 1.2) < 1e-14);
}

// y = 2.5 sqrt(n) - 0.13 - 0.75 sqrt(R) (sqrt(n) - 0.10), worked by hand; nothing outside
// 0.1 <= R <= 3.0 and 0.011 <= n <= 0.040.
void TestFrictionMethods::pavlovsky_data()
{
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("y"); // -1: refused
    QTest::newRow("n 0.04, R 1: 0.5 - 0.13 - 0.075") << 0.04 << 1.0 << 0.295;
    QTest::newRow("n 0.013, R 0.5") << 0.013 << 0.5 << 0.14760993175;
    QTest::newRow("n 0.014, R 0.1 (lowest R)") << 0.014 << 0.1 << 0.16145864121;
    QTest::newRow("n 0.011, R 3 (highest R)") << 0.011 << 3.0 << 0.12586175668;
    QTest::newRow("R 0.0999") << 0.013 << 0.0999 << -1.0;
    QTest::newRow("R 3.0001") << 0.013 << 3.0001 << -1.0;
    QTest::newRow("n 0.0109") << 0.0109 << 1.0 << -1.0;
    QTest::newRow("n 0.0401") << 0.0401 << 1.0 << -1.0;
}

void TestFrictionMethods::pavlovsky()
{
    QFETCH(double, n);
    QFETCH(double, r);
    QFETCH(double, y);
    const std::optional<double> exponent = pavlovskyExponent(n, r);
    QCOMPARE(exponent.has_value(), y >= 0);
    if (exponent)
        QVERIFY(std::fabs(*exponent - y) < 1e-10);
}

// sum(zeta) v^2 / 2g with g = 9.81: 1 at 1 m/s is 0.050968 m, 3.5 at 2 m/s 0.713558 m.
void TestFrictionMethods::localLoss()
{
    QVERIFY(relativeError(localHeadLoss(1.0, 1.0), 0.0509683995923) < 1e-12);
    QVERIFY(relativeError(localHeadLoss(3.5, 2.0), 0.713557594292) < 1e-12);
    QCOMPARE(localHeadLoss(0.0, 3.0), 0.0);
    const double lambda = 0.02;
    QVERIFY(relativeError(darcyGradient(lambda, 2.0, 0.5), 0.02 * 4 / (2 * 9.81 * 0.5)) < 1e-15);
}

// What each method needs, and where it stops: a flow, its parameters, the turbulent range of
// Colebrook-White, the range of the Pavlovsky exponent.
void TestFrictionMethods::methodRefusals_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("flow");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("refusal"); // a part of it; empty: a gradient

    const int cw = static_cast<int>(FrictionMethod::ColebrookWhite);
    const int hw = static_cast<int>(FrictionMethod::HazenWilliams);
    const int cm = static_cast<int>(FrictionMethod::ChezyManning);
    QTest::newRow("no flow") << hw << 0.0 << 0.0 << 0.3 << "a flow above 0";
    QTest::newRow("negative flow") << cw << -0.01 << -0.1 << 0.3 << "a flow above 0";
    QTest::newRow("Re 3830: laminar to transitional") << cw << 1e-5 << 0.01 << 0.5 << "below 4000";
    QTest::newRow("Re 4600: turbulent") << cw << 2e-5 << 0.012 << 0.5 << "";
    QTest::newRow("Pavlovsky at R 0.075") << cm << 0.1 << 1.4147 << 0.3 << "Pavlovsky";
    QTest::newRow("Pavlovsky at R 0.1") << cm << 0.1 << 0.7958 << 0.4 << "";
}

void TestFrictionMethods::methodRefusals()
{
    QFETCH(int, method);
    QFETCH(double, flow);
    QFETCH(double, velocity);
    QFETCH(double, diameter);
    QFETCH(QString, refusal);
    MethodParameters p;
    p.roughnessMm = 0.01;
    p.hazenWilliamsC = 130;
    p.pavlovsky = true;
    const MethodResult result
        = methodGradient(static_cast<FrictionMethod>(method), p, flow, velocity, diameter);
    if (refusal.isEmpty()) {
        QVERIFY2(result.refusal.empty(), result.refusal.c_str());
        QVERIFY(result.gradient > 0);
    } else {
        QVERIFY2(QString::fromStdString(result.refusal).contains(refusal), result.refusal.c_str());
    }
    // Missing parameters are refused, not guessed.
    MethodParameters none;
    QVERIFY(!methodGradient(FrictionMethod::ColebrookWhite, none, 0.1, 1.0, 0.3).refusal.empty());
    QVERIFY(!methodGradient(FrictionMethod::HazenWilliams, none, 0.1, 1.0, 0.3).refusal.empty());
    none.roughnessMm = 0.01;
    none.celsius = 101;
    QVERIFY(!methodGradient(FrictionMethod::ColebrookWhite, none, 0.1, 1.0, 0.3).refusal.empty());
}

// Each method is its formulas put together: the viscosity at the temperature, Re, lambda and
// Darcy-Weisbach; Hazen-Williams; Chezy at R = d/4.
void TestFrictionMethods::methodsComposeTheFormulas()
{
    MethodParameters p;
    p.roughnessMm = 0.25;
    p.celsius = 20;
    p.hazenWilliamsC = 110;
    p.manningN = 0.014;
    const double q = 0.2, v = 1.1, d = 0.48;
    const double re = reynoldsNumber(v, d, waterKinematicViscosity(20));
    const double lambda = colebrookLambda(re, 0.25 / 1000 / d).lambda;
    QCOMPARE(methodGradient(FrictionMethod::ColebrookWhite, p, q, v, d).gradient,
             darcyGradient(lambda, v, d));
    QCOMPARE(methodGradient(FrictionMethod::HazenWilliams, p, q, v, d).gradient,
             hazenWilliamsGradient(q, d, 110));
    QCOMPARE(methodGradient(FrictionMethod::ChezyManning, p, q, v, d).gradient,
             chezyGradient(v, d / 4, 0.014, 1.0 / 6.0));
    p.pavlovsky = true;
    QCOMPARE(methodGradient(FrictionMethod::ChezyManning, p, q, v, d).gradient,
             chezyGradient(v, d / 4, 0.014, *pavlovskyExponent(0.014, d / 4)));
}

QTEST_GUILESS_MAIN(TestFrictionMethods)
#include "tst_frictionmethods.moc"
