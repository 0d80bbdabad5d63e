// SPDX-License-Identifier: MIT
// Manning's formula on the concrete pipes: the full pipe forward and backward and the three
// directions of the partly full pipe, with the head losses that follow from their gradients.
#include "common/numbers/errors.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/shared/fullpipe.h"
#include "hydraulics/shared/resultblock.h"

#include "quoted.h"

#include <QtTest>

#include <array>

using namespace varnholt;

namespace {

enum class Direction { FullFromFlow, FullFromGradient, FromFlow, FromGradient, FromVelocity };

GravityFlow solve(Direction direction, double diameter, double ratio, double input)
{
    switch (direction) {
    case Direction::FullFromFlow:
        return fullPipeFromFlow(diameter, input);
    case Direction::FullFromGradient:
        return fullPipeFromGradient(diameter, input);
    case Direction::FromFlow:
        return partialPipeFromFlow(diameter, ratio, input);
    case Direction::FromGradient:
        return partialPipeFromGradient(diameter, ratio, input);
    case Direction::FromVelocity:
        return partialPipeFromVelocity(diameter, ratio, input);
    }
    return {};
}

constexpr double kFull = 1.0; // unused by the full-pipe directions

// Friction, local and total loss.
struct Losses {
    double friction;
    double local;
    double total;
};

} // namespace

Q_DECLARE_METATYPE(Direction)
Q_DECLARE_METATYPE(Losses)

class TestGravityPipe : public QObject {
    Q_OBJECT

private slots:
    void directions_data();
    void directions();
    void negativeGradientIsInvalid_data();
    void negativeGradientIsInvalid();
    void signOfFlowAndVelocity_data();
    void signOfFlowAndVelocity();
    void fullPipeAgainstPartlyFullAtRatioOne();
};

void TestGravityPipe::directions_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("flow");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("gradient");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("gradientDecimals");
    QTest::addColumn<Losses>("losses");

    // Over 100 m with the local loss at 0.3 of the friction loss. The given value comes back
    // unchanged; the others match the quoted figures to the decimals given.
    QTest::addRow("full 500 mm from 0.2 m3/s")
        << Direction::FullFromFlow << 0.5 << kFull << 0.2 << 0.2 << 1.0185925 << 0.0028054829 << 7
        << 10 << Losses{ 0.2805483, 0.0841645, 0.3647128 };
    QTest::addRow("full 500 mm from i 0.0028")
        << Direction::FullFromGradient << 0.5 << kFull << 0.0028 << 0.1998045 << 1.0175967 << 0.0028
        << 7 << 12 << Losses{ 0.28, 0.084, 0.364 };
    QTest::addRow("full 500 mm from i 0") << Direction::FullFromGradient << 0.5 << kFull << 0.0
                                          << 0.0 << 0.0 << 0.0 << 12 << 12 << Losses{ 0, 0, 0 };
    QTest::addRow("1000 mm at 0.50 from 1 m3/s")
        << Direction::FromFlow << 1.0 << 0.50 << 1.0 << 1.0 << 2.546479 << 0.00807018 << 6 << 8
        << Losses{ 0.807018, 0.242105, 1.049123 };
    QTest::addRow("1000 mm at 1.00 from i 0.001")
        << Direction::FromGradient << 1.0 << 1.00 << 0.001 << 0.704025 << 0.896393 << 0.001 << 6
        << 12 << Losses{ 0.1, 0.03, 0.13 };
    QTest::addRow("1000 mm at 0.80 from 1 m/s")
        << Direction::FromVelocity << 1.0 << 0.80 << 1.0 << 0.673574 << 1.0 << 0.00095805 << 6 << 8
        << Losses{ 0.095805, 0.028742, 0.124547 };
    QTest::addRow("1000 mm at 0.50 from i 0") << Direction::FromGradient << 1.0 << 0.50 << 0.0
                                              << 0.0 << 0.0 << 0.0 << 12 << 12 << Losses{ 0, 0, 0 };
}

void TestGravityPipe::directions()
{
    QFETCH(Direction, direction);
    QFETCH(double, diameter);
    QFETCH(double, ratio);
    QFETCH(double, input);
    QFETCH(double, flow);
    QFETCH(double, velocity);
    QFETCH(double, gradient);
    QFETCH(int, decimals);
    QFETCH(int, gradientDecimals);
    QFETCH(Losses, losses);

    const GravityFlow result = solve(direction, diameter, ratio, input);
    QUOTED_COMPARE(result.flow, flow, decimals);
    QUOTED_COMPARE(result.velocity, velocity, decimals);
    QUOTED_COMPARE(result.gradient, gradient, gradientDecimals);

    const ResultBlock block{ result.gradient, 100.0, 0.3, result.velocity };
    const std::array<Extended, 5> written = block.inWritingOrder();
    QUOTED_COMPARE(double(written[1]), losses.friction, decimals);
    QUOTED_COMPARE(double(written[2]), losses.local, decimals);
    QUOTED_COMPARE(double(written[3]), losses.total, decimals);
}

void TestGravityPipe::negativeGradientIsInvalid_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<double>("ratio");

    QTest::addRow("full pipe") << Direction::FullFromGradient << kFull;
    QTest::addRow("partly full, lower branch") << Direction::FromGradient << 0.50;
    QTest::addRow("partly full, upper branch") << Direction::FromGradient << 0.95;
}

void TestGravityPipe::negativeGradientIsInvalid()
{
    QFETCH(Direction, direction);
    QFETCH(double, ratio);

    QVERIFY_THROWS_EXCEPTION(InvalidOperationError, solve(direction, 0.5, ratio, -0.001));
}

void TestGravityPipe::signOfFlowAndVelocity_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("input");

    QTest::addRow("full pipe, negative flow") << Direction::FullFromFlow << kFull << -0.2;
    QTest::addRow("partly full, negative flow") << Direction::FromFlow << 0.50 << -1.0;
    QTest::addRow("partly full, negative velocity") << Direction::FromVelocity << 0.80 << -1.0;
}

void TestGravityPipe::signOfFlowAndVelocity()
{
    QFETCH(Direction, direction);
    QFETCH(double, ratio);
    QFETCH(double, input);

    // The gradient is a square: a reversed flow has the same gradient, and the flow and the
    // velocity keep their sign.
    const GravityFlow reversed = solve(direction, 1.0, ratio, input);
    const GravityFlow forward = solve(direction, 1.0, ratio, -input);
    QCOMPARE(reversed.gradient, forward.gradient);
    QVERIFY(reversed.gradient > 0);
    QCOMPARE(reversed.velocity, -forward.velocity);
    QCOMPARE(reversed.flow, -forward.flow);
    QVERIFY(reversed.flow < 0);
}

void TestGravityPipe::fullPipeAgainstPartlyFullAtRatioOne()
{
    // Same section, n = 0.013 against n = 0.014; the partly full section at 1.00 uses pi as
    // 3.14159 just as the full pipe's flow does.
    const GravityFlow full = fullPipeFromGradient(1.0, 0.001);
    const GravityFlow partial = partialPipeFromGradient(1.0, 1.0, 0.001);
    QVERIFY(qFuzzyCompare(partial.velocity, full.velocity * 0.013 / 0.014));
    QVERIFY(qFuzzyCompare(partial.flow, full.flow * 0.013 / 0.014));
}

QTEST_GUILESS_MAIN(TestGravityPipe)
#include "tst_gravitypipe.moc"
