// SPDX-License-Identifier: MIT
// Velocity, gradients, wall correction and the result block of the pressure pipes.
#include "common/numbers/errors.h"
#include "hydraulics/pressure/frictiongradient.h"
#include "hydraulics/pressure/materialgradients.h"
#include "hydraulics/shared/fullpipe.h"
#include "hydraulics/shared/resultblock.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace varnholt;

// Checks the calculation steps beneath the page one by one: velocity, friction gradient, wall
// factors, the gradients of asbestos-cement, plastic and UPVC, and the block that turns a gradient
// into losses. The velocity feeds the friction gradient and the asbestos-cement formula, while
// plastic and UPVC work from the flow. The wall supplies one factor for the velocity, applied
// before the gradient formula, and one for the gradient, applied after it. Floating-point failures
// are thrown as exceptions, which failureOf turns into values that a data row can hold, whereas a
// refused friction gradient is an empty optional.
Q_DECLARE_METATYPE(varnholt::FrictionFormula)

namespace {

// |actual - expected| within tolerance, with both values in the message.
#define VERIFY_NEAR(actual, expected, tolerance)                                                   \
    QVERIFY2(std::fabs(static_cast<double>(actual) - (expected)) <= (tolerance),                   \
             qPrintable(QStringLiteral("%1 is not within %2 of %3")                                \
                            .arg(static_cast<double>(actual), 0, 'g', 17)                          \
                            .arg(tolerance)                                                        \
                            .arg(expected, 0, 'g', 17)))

// Stands for a thrown error type, so that it can be a data column and be compared with QCOMPARE.
enum class Failure { None, InvalidOperation, DivisionByZero, Overflow };

// Which floating-point error, if any, the call throws.
Failure failureOf(const std::function<void()> &call)
{
    // None means that the call returned normally. An exception that matches none of the three
    // types is not caught here, so it cannot pass for None.
    try {
        call();
    } catch (const InvalidOperationError &) {
        return Failure::InvalidOperation;
    } catch (const DivisionByZeroError &) {
        return Failure::DivisionByZero;
    } catch (const OverflowError &) {
        return Failure::Overflow;
    }
    return Failure::None;
}

// Wraps a fixed thickness in the callable that the wall factors expect. The value is captured by
// copy, as the callable outlives this function's parameter.
WallThickness wall(double mm)
{
    return [mm] { return mm; };
}

} // namespace

// The macro has to stand at global scope, hence outside the unnamed namespace, and before the
// first data column that uses the type.
Q_DECLARE_METATYPE(Failure)

class TestPressureGradients : public QObject {
    Q_OBJECT

private slots:
    void velocity();
    void velocityOfZeroDiameterFails();
    void frictionGradient_data();
    void frictionGradient();
    void shevelevJumpsAtTheBoundary();
    void hazenWilliamsIgnoresVelocity();
    void refusals_data();
    void refusals();
    void wallFactors_data();
    void wallFactors();
    void smallPipesNeverAskForTheWall();
    void wallThicknessIsAskedForByEachFactor();
    void impossibleWalls_data();
    void impossibleWalls();
    void materialGradients_data();
    void materialGradients();
    void materialGradientFaults_data();
    void materialGradientFaults();
    void resultBlock_data();
    void resultBlock();
};

void TestPressureGradients::velocity()
{
    // 0.01 / (pi/4 * 0.105^2) = 1.15487 m/s; flow is in m3/s and diameter in metres.
    VERIFY_NEAR(fullPipeVelocity(0.01, 0.105), 1.15486677568753, 5e-15);
    VERIFY_NEAR(fullPipeVelocity(0.01, 0.1), 1.2732406, 5e-8);
    QCOMPARE(fullPipeVelocity(0.0, 0.1), 0.0);
    // A negative flow gives a negative velocity and no error, so rejecting it is left to the steps
    // that follow.
    VERIFY_NEAR(fullPipeVelocity(-0.04, 0.1), -5.093, 5e-4);
    // The factor is applied before the one rounding to double.
    const double corrected = fullPipeVelocity(0.04, 0.198, 0.960788);
    // 1.2991 * 0.960788 = 1.2482, the velocity of the page's DN200 example with an 8 mm wall.
    VERIFY_NEAR(corrected, 1.2482, 5e-5);
}

void TestPressureGradients::velocityOfZeroDiameterFails()
{
    // A flow over a zero area is a division by zero, but 0 / 0 is an invalid operation, so the two
    // cases throw different types.
    QCOMPARE(failureOf([] { fullPipeVelocity(0.01, 0.0); }), Failure::DivisionByZero);
    QCOMPARE(failureOf([] { fullPipeVelocity(0.0, 0.0); }), Failure::InvalidOperation);
}

// The tolerances follow from the digits of the losses: four decimals over 1000 m leave 0.00005 /
// 1000 = 5e-8, over 500 m 1e-7, and three decimals over 1000 m 5e-7.
void TestPressureGradients::frictionGradient_data()
{
    QTest::addColumn<FrictionFormula>("formula");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("velocityFactor");
    QTest::addColumn<double>("gradient");
    QTest::addColumn<double>("tolerance");
    // The worked examples, gradients recovered from the friction losses over the length.
    QTest::addRow("steel DN100 Shevelev below 1.2 m/s")
        << FrictionFormula::Shevelev << 0.01 << 0.105 << 1.0 << 26.945 / 1000 << 5e-7;
    QTest::addRow("steel DN100 Hazen-Williams")
        << FrictionFormula::HazenWilliams << 0.01 << 0.105 << 1.0 << 24.3766 / 1000 << 5e-8;
    QTest::addRow("steel DN200 Shevelev from 1.2 m/s")
        << FrictionFormula::Shevelev << 0.04 << 0.198 << 1.0 << 7.4126 / 500 << 1e-7;
    // The bore of 99 mm raises the velocity to 1.2991 m/s, above the boundary that steel DN100
    // stays under at 1.1549.
    QTest::addRow("cast iron DN100 Shevelev from 1.2 m/s")
        << FrictionFormula::Shevelev << 0.01 << 0.099 << 1.0 << 36.5038 / 1000 << 5e-8;
    // Wall 8 mm on DN200: the corrected velocity enters the formula, and the gradient factor
    // 0.899421 is applied afterwards by the caller.
    QTest::addRow("steel DN200 wall 8, before the gradient factor")
        << FrictionFormula::Shevelev << 0.04 << 0.198 << 0.960788 << 6.1544 / 500 / 0.899421
        << 2e-7;
}

void TestPressureGradients::frictionGradient()
{
    QFETCH(FrictionFormula, formula);
    QFETCH(double, q);
    QFETCH(double, d);
    QFETCH(double, velocityFactor);
    QFETCH(double, gradient);
    QFETCH(double, tolerance);
    // The velocity is calculated just as the caller would do it, with the wall factor already in
    // it, and then handed to the formula.
    const double v = fullPipeVelocity(q, d, velocityFactor);
    // value() throws when the gradient was refused, so a refusal fails the row and cannot slip
    // through as a number.
    VERIFY_NEAR(varnholt::frictionGradient(formula, kHazenWilliamsC, v, d, q).value(), gradient,
                tolerance);
}

// nextafter gives the largest double below 1.2, so the two calls show that 1.2 itself belongs to
// the upper branch. The gradient steps down there from 0.0015460 to 0.00107 * 1.2^2 = 0.0015408,
// so the curve must not be assumed continuous.
void TestPressureGradients::shevelevJumpsAtTheBoundary()
{
    // With d = 1 m the division by d^1.3 leaves the two formulas as they are.
    const double below = std::nextafter(1.2, 0.0);
    VERIFY_NEAR(
        varnholt::frictionGradient(FrictionFormula::Shevelev, 100, below, 1.0, 0.01).value(),
        0.0015460, 5e-8);
    VERIFY_NEAR(varnholt::frictionGradient(FrictionFormula::Shevelev, 100, 1.2, 1.0, 0.01).value(),
                0.0015408, 5e-8);
}

void TestPressureGradients::hazenWilliamsIgnoresVelocity()
{
    QCOMPARE(kHazenWilliamsC, 100);
    const double reference
        = varnholt::frictionGradient(FrictionFormula::HazenWilliams, 100, 1.1549, 0.105, 0.01)
              .value();
    // The flow stays fixed while the velocity changes. The values are all positive, because zero
    // and negative velocities are refused for this formula too.
    for (double v : { 1e-9, 0.5, 1.2, 3.0, 100.0 })
        QCOMPARE(
            varnholt::frictionGradient(FrictionFormula::HazenWilliams, 100, v, 0.105, 0.01).value(),
            reference);
}

// Input outside the formulas' range gives an empty optional instead of an exception.
void TestPressureGradients::refusals_data()
{
    QTest::addColumn<FrictionFormula>("formula");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("q");
    QTest::addRow("Shevelev, zero velocity") << FrictionFormula::Shevelev << 0.0 << 0.105 << 0.0;
    QTest::addRow("Hazen-Williams, zero velocity")
        << FrictionFormula::HazenWilliams << 0.0 << 0.105 << 0.0;
    QTest::addRow("Shevelev, negative velocity")
        << FrictionFormula::Shevelev << -1.1549 << 0.105 << -0.01;
    QTest::addRow("Hazen-Williams, negative velocity")
        << FrictionFormula::HazenWilliams << -1.1549 << 0.105 << -0.01;
    // Velocity and flow are positive here, so the diameter alone causes the refusal.
    QTest::addRow("zero diameter") << FrictionFormula::Shevelev << 1.0 << 0.0 << 0.01;
    QTest::addRow("negative diameter") << FrictionFormula::HazenWilliams << 1.0 << -0.1 << 0.01;
    // The numbers are those of a valid steel DN100 case, so only the missing formula can be the
    // reason.
    QTest::addRow("no formula") << FrictionFormula::None << 1.1549 << 0.105 << 0.01;
}

void TestPressureGradients::refusals()
{
    QFETCH(FrictionFormula, formula);
    QFETCH(double, v);
    QFETCH(double, d);
    QFETCH(double, q);
    QVERIFY(!varnholt::frictionGradient(formula, kHazenWilliamsC, v, d, q).has_value());
}

void TestPressureGradients::wallFactors_data()
{
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("wallMm");
    QTest::addColumn<double>("gradientFactor");
    QTest::addColumn<double>("velocityFactor");
    // The corrected diameter is D = 0.105 + (20 - 8)/1000 = 0.117. The velocity factor is
    // (0.105/0.117)^2 = 0.805391, and the gradient factor is the same ratio to the power 5.3,
    // 0.563532.
    QTest::addRow("DN100 wall 4") << 0.105 << 4.0 << 0.563532 << 0.805391;
    // A wall thicker than 10 mm narrows the pipe to D = 0.097, so both factors rise above 1.
    QTest::addRow("DN100 wall 14") << 0.105 << 14.0 << 1.521995 << 1.171750;
    QTest::addRow("DN200 wall 8") << 0.198 << 8.0 << 0.899421 << 0.960788;
}

void TestPressureGradients::wallFactors()
{
    QFETCH(double, d);
    QFETCH(double, wallMm);
    QFETCH(double, gradientFactor);
    QFETCH(double, velocityFactor);
    VERIFY_NEAR(wallGradientFactor(d, wall(wallMm)), gradientFactor, 5e-7);
    VERIFY_NEAR(wallVelocityFactor(d, wall(wallMm)), velocityFactor, 5e-7);
    // The standard wall of 10 mm leaves the diameter as it is: exactly 1.
    QCOMPARE(wallGradientFactor(d, wall(10.0)), 1.0);
    QCOMPARE(wallVelocityFactor(d, wall(10.0)), 1.0);
}

void TestPressureGradients::smallPipesNeverAskForTheWall()
{
    int asked = 0;
    // The callable counts before it throws, so a read would show up in the counter even if the
    // exception were swallowed.
    const WallThickness unreadable = [&asked]() -> double {
        ++asked;
        throw invalidFloatText("x");
    };
    // 0.0795 m is the bore of DN80, and 0.1 m is the limit itself, which still belongs to the
    // small pipes.
    for (double d : { 0.0795, 0.1 }) {
        QCOMPARE(wallGradientFactor(d, unreadable), 1.0);
        QCOMPARE(wallVelocityFactor(d, unreadable), 1.0);
    }
    QCOMPARE(asked, 0);
    // Just above the limit the wall is asked for, and the reader's exception leaves the factor
    // unchanged.
    QVERIFY_THROWS_EXCEPTION(ConversionError, wallGradientFactor(0.105, unreadable));
    QCOMPARE(asked, 1);
}

// Nothing is kept between the two factors: each one calls the wall source once. A source that
// changed its answer between the calls would give factors for two different walls.
void TestPressureGradients::wallThicknessIsAskedForByEachFactor()
{
    int asked = 0;
    const WallThickness counting = [&asked] {
        ++asked;
        return 8.0;
    };
    // The results are dropped on purpose, as only the number of calls matters here.
    wallGradientFactor(0.198, counting);
    wallVelocityFactor(0.198, counting);
    QCOMPARE(asked, 2);
}

void TestPressureGradients::impossibleWalls_data()
{
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("wallMm");
    QTest::addColumn<Failure>("failure");
    // D = d + (20 - 2t)/1000 <= 0 from t = 10 + 500 d on.
    // The double nearest 0.105 lies just below it, so the bound itself already gives D < 0.
    QTest::addRow("DN100 wall 62.5: D just below 0") << 0.105 << 62.5 << Failure::InvalidOperation;
    // D = 0.105 + (20 - 126)/1000 = -0.001, clearly below zero and not just by rounding.
    QTest::addRow("DN100 wall 63: D < 0") << 0.105 << 63.0 << Failure::InvalidOperation;
    QTest::addRow("DN100 wall 100: D < 0") << 0.105 << 100.0 << Failure::InvalidOperation;
    // 0.125 has an exact binary form and (20 - 145)/1000 is exactly -0.125, so D is a true zero
    // and the failure changes from invalid operation to division by zero.
    QTest::addRow("DN125 wall 72.5: D = 0") << 0.125 << 72.5 << Failure::DivisionByZero;
}

void TestPressureGradients::impossibleWalls()
{
    QFETCH(double, d);
    QFETCH(double, wallMm);
    QFETCH(Failure, failure);
    QCOMPARE(failureOf([&] { wallGradientFactor(d, wall(wallMm)); }), failure);
}

void TestPressureGradients::materialGradients_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("gradient");
    QTest::addColumn<double>("tolerance");
    QTest::addRow("asbestos-cement 100 mm")
        << "asbestos" << 0.01 << 0.1 << 1.2732406 << 0.01811332 << 5e-9;
    QTest::addRow("plastic DN100 (103 mm)")
        << "plastic" << 0.01 << 0.103 << 1.2001514 << 0.013370147 << 5e-10;
    QTest::addRow("UPVC 110 at 0.63 MPa (103.2 mm)")
        << "upvc" << 0.01 << 0.1032 << 1.1955042 << 0.013058071 << 5e-10;
    // A reverse flow of this size still has a result: 1 + 3.51 / -5.093 is about 0.31, a positive
    // base for the power. The gradient is positive because the velocity enters squared.
    QTest::addRow("asbestos-cement, velocity below -3.51 m/s")
        << "asbestos" << -0.04 << 0.1 << -5.093 << 0.1805 << 5e-5;
    // The tolerance of 0 demands an exact zero.
    QTest::addRow("plastic, zero flow") << "plastic" << 0.0 << 0.103 << 0.0 << 0.0 << 0.0;
    QTest::addRow("UPVC, zero flow") << "upvc" << 0.0 << 0.1032 << 0.0 << 0.0 << 0.0;
}

namespace {

// Hides the difference in parameters: asbestos-cement needs the velocity, the other two the flow.
// The velocity is calculated for each material, so a failure in it would surface before the
// gradient's own. Any name other than asbestos or plastic means UPVC.
double gradientOf(const QString &material, double q, double d)
{
    const double v = fullPipeVelocity(q, d);
    if (material == QLatin1String("asbestos"))
        return asbestosCementGradient(v, d);
    if (material == QLatin1String("plastic"))
        return plasticGradient(q, d);
    return upvcGradient(q, d);
}

} // namespace

void TestPressureGradients::materialGradients()
{
    QFETCH(QString, material);
    QFETCH(double, q);
    QFETCH(double, d);
    QFETCH(double, velocity);
    QFETCH(double, gradient);
    QFETCH(double, tolerance);
    VERIFY_NEAR(fullPipeVelocity(q, d), velocity, 5e-4);
    // The first check is coarse because -5.093 is given to three decimals only. The velocities
    // given to seven decimals are checked again with a tighter tolerance.
    if (velocity != 0.0 && std::fabs(velocity) < 2)
        VERIFY_NEAR(fullPipeVelocity(q, d), velocity, 5e-8);
    VERIFY_NEAR(gradientOf(material, q, d), gradient, tolerance);
}

void TestPressureGradients::materialGradientFaults_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("d");
    QTest::addColumn<Failure>("failure");
    QTest::addRow("asbestos-cement, zero flow: 3.51 / 0")
        << "asbestos" << 0.0 << 0.1 << Failure::DivisionByZero;
    // The velocity is -1.2732 m/s, so 1 + 3.51 / v is about -1.76, and a negative base has no real
    // fractional power.
    QTest::addRow("asbestos-cement, velocity between -3.51 and 0")
        << "asbestos" << -0.01 << 0.1 << Failure::InvalidOperation;
    // The flow itself is raised to a fractional power here, so any negative flow fails, without
    // the lower range that asbestos-cement has.
    QTest::addRow("plastic, negative flow")
        << "plastic" << -0.01 << 0.103 << Failure::InvalidOperation;
    QTest::addRow("UPVC, negative flow") << "upvc" << -0.01 << 0.1032 << Failure::InvalidOperation;
    // The flow, about 2.8e196 m3/s, and its velocity still fit a double; the power in the gradient
    // formula does not.
    QTest::addRow("plastic, 1e200 m3/h") << "plastic" << 1e200 / 3600 << 0.103 << Failure::Overflow;
    QTest::addRow("UPVC, 1e200 m3/h") << "upvc" << 1e200 / 3600 << 0.1032 << Failure::Overflow;
}

void TestPressureGradients::materialGradientFaults()
{
    QFETCH(QString, material);
    QFETCH(double, q);
    QFETCH(double, d);
    QFETCH(Failure, failure);
    QCOMPARE(failureOf([&] { gradientOf(material, q, d); }), failure);
}

// Friction loss is gradient times length, local loss is friction times ratio, and the total is
// their sum: 0.01811332 * 100 = 1.811332, * 0.3 = 0.5433996, together 2.3547316.
void TestPressureGradients::resultBlock_data()
{
    QTest::addColumn<double>("gradient");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("friction");
    QTest::addColumn<double>("local");
    QTest::addColumn<double>("total");
    QTest::addRow("asbestos-cement example")
        << 0.01811332 << 100.0 << 0.3 << 1.811332 << 0.5433996 << 2.3547316;
    QTest::addRow("length 0") << 0.0269 << 0.0 << 0.3 << 0.0 << 0.0 << 0.0;
    QTest::addRow("ratio 0") << 0.0269 << 1000.0 << 0.0 << 26.9 << 0.0 << 26.9;
    // The ratio is not limited to positive values: -0.5 turns the local loss into -13.45 and
    // halves the total.
    QTest::addRow("negative ratio") << 0.0269 << 1000.0 << -0.5 << 26.9 << -13.45 << 13.45;
    // The block treats -1 as any other gradient, which is how the page arrives at -1000, -300 and
    // -1300.
    QTest::addRow("refused gradient -1") << -1.0 << 1000.0 << 0.3 << -1000.0 << -300.0 << -1300.0;
}

void TestPressureGradients::resultBlock()
{
    QFETCH(double, gradient);
    QFETCH(double, length);
    QFETCH(double, ratio);
    QFETCH(double, friction);
    QFETCH(double, local);
    QFETCH(double, total);
    // The velocity takes no part in the losses. It is passed in only to come out as the last
    // value.
    const ResultBlock block{ gradient, length, ratio, 1.25 };
    const auto values = block.inWritingOrder();
    // Gradient and velocity are handed through unchanged and compared without an absolute
    // tolerance, while the three calculated losses get one. The casts give QCOMPARE the two equal
    // types it needs.
    QCOMPARE(static_cast<double>(values[0]), gradient);
    VERIFY_NEAR(values[1], friction, 1e-12);
    VERIFY_NEAR(values[2], local, 1e-12);
    VERIFY_NEAR(values[3], total, 1e-12);
    QCOMPARE(static_cast<double>(values[4]), 1.25);
}

QTEST_GUILESS_MAIN(TestPressureGradients)
#include "tst_pressuregradients.moc"
