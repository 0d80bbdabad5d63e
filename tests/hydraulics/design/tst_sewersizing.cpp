// SPDX-License-Identifier: MIT
// Sewer sizing and the two depths of a flow above the full-pipe flow: the smallest passing
// diameter of a worked case, the failing ones below it, and depths that carry the flow.
#include "hydraulics/design/sewersizing.h"
#include "hydraulics/gravity/fillratio.h"

#include <QtTest>

#include <cmath>

using namespace varnholt;

namespace {

const SewerSizeRow *rowOf(const SewerSizing &sizing, int dn)
{
    for (const SewerSizeRow &row : sizing.rows) {
        if (row.diameterMm == dn)
            return &row;
    }
    return nullptr;
}

} // namespace

class TestSewerSizing : public QObject {
    Q_OBJECT

private slots:
    void smallestPassingDiameter_data();
    void smallestPassingDiameter();
    void diametersBelowTheSmallestFail();
    void bothDepths_data();
    void bothDepths();
};

// Q 0.03 m3/s at i 0.003: DN 300 runs at h/D 0.5641 (above 0.55), DN 350 at h/D 0.4425 and
// 0.730 m/s passes every check. Q 0.3 m3/s at i 0.002: DN 650 runs at h/D 0.7784 (above
// 0.70), DN 700 at 0.6643 and 1.1052 m/s. A flow so small that the velocity falls below
// 0.6 m/s at every diameter leaves none. (Depths and velocities cross-checked with a
// separate evaluation of the segment and Manning's formula, n = 0.014.)
void TestSewerSizing::smallestPassingDiameter_data()
{
    QTest::addColumn<double>("flow");
    QTest::addColumn<double>("gradient");
    QTest::addColumn<int>("dn"); // 0: none passes
    QTest::addColumn<double>("fill");
    QTest::addColumn<double>("velocity");

    QTest::newRow("Q 0.03, i 0.003") << 0.03 << 0.003 << 350 << 0.4425 << 0.730;
    QTest::newRow("Q 0.3, i 0.002") << 0.3 << 0.002 << 700 << 0.6643 << 1.1052;
    QTest::newRow("Q 0.001, i 0.001: too slow everywhere") << 0.001 << 0.001 << 0 << 0.0 << 0.0;
}

void TestSewerSizing::smallestPassingDiameter()
{
    QFETCH(double, flow);
    QFETCH(double, gradient);
    QFETCH(int, dn);
    QFETCH(double, fill);
    QFETCH(double, velocity);
    const SewerSizing sizing = sizeSewer(flow, gradient);
    if (dn == 0) {
        QVERIFY(!sizing.smallest);
        return;
    }
    QVERIFY(sizing.smallest);
    const SewerSizeRow &row = sizing.rows[*sizing.smallest];
    QCOMPARE(row.diameterMm, dn);
    QVERIFY(row.passes);
    QVERIFY(std::fabs(row.fillRatio - fill) < 5e-5);
    QVERIFY(std::fabs(row.velocity - velocity) < 5e-4);
    // The depth carries the flow.
    const double carried = flowAtFillRatio(dn / 1000.0, row.fillRatio, gradient);
    QVERIFY(std::fabs(carried - flow) <= 1e-9 * flow);
}

void TestSewerSizing::diametersBelowTheSmallestFail()
{
    const SewerSizing sizing = sizeSewer(0.03, 0.003);
    const SewerSizeRow *dn300 = rowOf(sizing, 300);
    QVERIFY(dn300 && dn300->carried && !dn300->passes);
    QVERIFY(std::fabs(dn300->fillRatio - 0.5641) < 5e-5);
    QCOMPARE(failedChecksText(dn300->checks),
             std::string("GB 50014-2021 5.2.4: h/D 0.5641 > 0.55 (unconfirmed)"));
    // DN 150 cannot carry it at all; DN 250 carries it too full and is below DN 300.
    QVERIFY(!rowOf(sizing, 150)->carried);
    QVERIFY(rowOf(sizing, 150)->checks.empty());
    QVERIFY(!rowOf(sizing, 250)->passes);
    for (std::size_t k = 0; k < *sizing.smallest; ++k)
        QVERIFY(!sizing.rows[k].passes);
    QCOMPARE(sizing.rows.size(), std::size_t(42));
}

// DN 300 at i 0.003 carries 0.05 m3/s at 0.8355 and again close under the crown; below the
// full-pipe flow there is one depth only.
void TestSewerSizing::bothDepths_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("gradient");
    QTest::addColumn<double>("flow");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper"); // 0: none

    QTest::newRow("DN 300, Q 0.05") << 0.3 << 0.003 << 0.05 << 0.8355 << 0.9985;
    QTest::newRow("DN 300, Q 0.04") << 0.3 << 0.003 << 0.04 << 0.6849 << 0.0;
    QTest::newRow("DN 800, Q 0.4") << 0.8 << 0.002 << 0.4 << 0.6333 << 0.0;
}

void TestSewerSizing::bothDepths()
{
    QFETCH(double, diameter);
    QFETCH(double, gradient);
    QFETCH(double, flow);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const FillDepths depths = fillDepths(diameter, gradient, flow);
    QVERIFY2(std::fabs(depths.lower - lower) < 5e-5, QByteArray::number(depths.lower, 'g', 10));
    QCOMPARE(depths.upper.has_value(), upper != 0.0);
    QVERIFY(depths.fullFlow < depths.peak.flow);
    if (!depths.upper)
        return;
    QVERIFY2(std::fabs(*depths.upper - upper) < 5e-4, QByteArray::number(*depths.upper, 'g', 10));
    QVERIFY(*depths.upper > depths.peak.ratio);
    const double carried = flowAtFillRatio(diameter, *depths.upper, gradient);
    QVERIFY(std::fabs(carried - flow) <= 1e-9 * flow);
}

QTEST_GUILESS_MAIN(TestSewerSizing)
#include "tst_sewersizing.moc"
